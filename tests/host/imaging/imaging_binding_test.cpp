// GRUser's lookup procedure, the entry procedures of table "TYV", the
// unregister counter and the library's test hooks.
#include "imaging_support.h"
#include "runtime/assert.h"
#include "testkit/host_hooks.h"

namespace imaging_test {
namespace {

using ImagingBindingTest = ImagingTest;

// These texts serve as short name and as long name alike: table "TYV" knows its entry procedures
// by one text in both forms, unlike "ZEBPathInterface", where "Transform" stands beside
// "ZEBPathTransformProc".
constexpr const char* kEntryNames[] = {"TYVRegisterProcAddress", "TYVReportError", "TYVUnregisterInterface",
                                       "TYVGetUnregisterCountAddr", "TYVIsMultiThreaded"};

// Binds anew on each call and returns the procedure, not the address it answers. Callers therefore
// write CounterProc()(): the first pair of parentheses looks the procedure up, the second asks it
// for the counter.
TYVGetUnregisterCountAddrProc CounterProc() {
    return Bind<TYVGetUnregisterCountAddrProc>("TYV", "TYVGetUnregisterCountAddr", "TYVGetUnregisterCountAddr");
}

TEST_F(ImagingBindingTest, EntryProceduresAnswerUnderTableTYV) {
    for (const char* name : kEntryNames) {
        SCOPED_TRACE(name);
        void* entry = Lookup("TYV", name, name);
        ASSERT_NE(entry, nullptr);
        // Either form alone must lead to the same pointer as both together, so a client may pass
        // nil for the form it does not have.
        EXPECT_EQ(Lookup("TYV", name, nullptr), entry);
        EXPECT_EQ(Lookup("TYV", nullptr, name), entry);
        // The same names under another table answer nil: a name counts only within its own table.
        EXPECT_EQ(Lookup("TYVContainerInterface", name, name), nullptr);
    }
}

TEST_F(ImagingBindingTest, UnregisterCounterIsNeverZeroAndChangesWhenBumped) {
    volatile uint32_t* counter = CounterProc()();
    ASSERT_NE(counter, nullptr);
    // A copy of the number is needed, because *counter is read afresh through the volatile pointer
    // and changes in place.
    uint32_t before = *counter;
    EXPECT_NE(before, 0u);
    qvh::test::BumpImagingUnregisterCount();
    EXPECT_NE(*counter, before);
    EXPECT_NE(*counter, 0u);
    // The bump alters the value, not the address, so a client may fetch the pointer once and keep
    // polling it.
    EXPECT_EQ(CounterProc()(), counter);
}

TEST_F(ImagingBindingTest, CounterAddressCanBeMadeNilAndRestored) {
    // Taken before the hook is set, as afterwards the procedure answers nil and there would be
    // nothing to compare the restored address with.
    volatile uint32_t* counter = CounterProc()();
    qvh::test::SetImagingUnregisterCountAddrNil(true);
    EXPECT_EQ(CounterProc()(), nullptr);
    qvh::test::RestoreImagingHooks();
    EXPECT_EQ(CounterProc()(), counter);
}

TEST_F(ImagingBindingTest, UnregisteringAKnownTableChangesTheCount) {
    auto unregister = Bind<TYVUnregisterInterfaceProc>("TYV", "TYVUnregisterInterface", "TYVUnregisterInterface");
    volatile uint32_t* counter = CounterProc()();
    uint32_t before = *counter;
    // An unknown table answers 0 and must leave the count alone; otherwise clients watching the
    // counter would see a change where nothing was unregistered.
    EXPECT_EQ(unregister("NoSuchInterface"), 0);
    EXPECT_EQ(*counter, before);
    EXPECT_EQ(unregister("ZEBPathInterface"), 1);
    // Compared for being different, not for being one higher: the size of the step is no part of
    // what clients may rely on here.
    EXPECT_NE(*counter, before);
}

TEST_F(ImagingBindingTest, OtherEntryProcedures) {
    EXPECT_EQ(Bind<TYVIsMultiThreadedProc>("TYV", "TYVIsMultiThreaded", "TYVIsMultiThreaded")(), 1);
    // The stand-in's tables are fixed: registering is refused.
    int dummy = 0;
    // The address of `dummy` is just a pointer the library cannot already hold. The 0 shows the
    // refusal, and the lookup after it shows that the table entry was not replaced all the same.
    EXPECT_EQ(Bind<TYVRegisterProcAddressProc>("TYV", "TYVRegisterProcAddress", "TYVRegisterProcAddress")(
                  "ZEBPathInterface", "GetPathType", &dummy),
              0);
    EXPECT_NE(Lookup("ZEBPathInterface", "GetPathType", "ZEBPathGetPathTypeProc"), &dummy);

    // A reported error reaches the assertion service with its message; the caller keeps its count.
    qvh::AssertionLog::Clear();
    TYVErrorPtr error = base.newError(7, 8, "disk on fire");
    Bind<TYVReportErrorProc>("TYV", "TYVReportError", "TYVReportError")(error);
    EXPECT_EQ(qvh::AssertionLog::Count("disk on fire"), 1);
    // newError gave the test one count. A result of 0 here proves that reporting neither kept a
    // count of its own nor used up the caller's.
    EXPECT_EQ(base.errorRelease(error), 0u);
}

TEST_F(ImagingBindingTest, OmittedNameAnswersNilInBothFormsUntilRestored) {
    // Both pointers are fetched before the omission, so that the checks can tell the neighbouring
    // entry from a changed one and the restored entry from a new one.
    void* path = Lookup("ZEBPathInterface", "Transform", "ZEBPathTransformProc");
    void* next = Lookup("ZEBPathInterface", "Compound", "ZEBPathCompoundProc");
    ASSERT_TRUE(qvh::test::OmitImagingName("ZEBPathInterface", "ZEBPathTransformProc"));
    EXPECT_EQ(Lookup("ZEBPathInterface", "Transform", "ZEBPathTransformProc"), nullptr);
    EXPECT_EQ(Lookup("ZEBPathInterface", "Transform", nullptr), nullptr);
    EXPECT_EQ(Lookup("ZEBPathInterface", nullptr, "ZEBPathTransformProc"), nullptr);
    EXPECT_EQ(Lookup("ZEBPathInterface", "Compound", "ZEBPathCompoundProc"), next);
    qvh::test::RestoreImagingHooks();
    EXPECT_EQ(Lookup("ZEBPathInterface", "Transform", "ZEBPathTransformProc"), path);
}

TEST_F(ImagingBindingTest, OmittingAnEntryProcedure) {
    void* entry = Lookup("TYV", "TYVIsMultiThreaded", "TYVIsMultiThreaded");
    ASSERT_TRUE(qvh::test::OmitImagingName("TYV", "TYVIsMultiThreaded"));
    EXPECT_EQ(Lookup("TYV", "TYVIsMultiThreaded", "TYVIsMultiThreaded"), nullptr);
    EXPECT_NE(Lookup("TYV", "TYVReportError", "TYVReportError"), nullptr);
    qvh::test::RestoreImagingHooks();
    EXPECT_EQ(Lookup("TYV", "TYVIsMultiThreaded", "TYVIsMultiThreaded"), entry);
}

TEST_F(ImagingBindingTest, OmittingAClientClassMethodMakesGetMethodFail) {
    // The object exists before the name is omitted, so the omission has to take effect when a
    // method is asked for, not when an object is made.
    TYVObjectPtr port = qvh::test::NewImagingTestObject("ZEBPort");
    ASSERT_TRUE(qvh::test::OmitImagingName("ZEBPort", "ZEBPortRectProc"));
    TYVErrorPtr error = nullptr;
    EXPECT_EQ(ResolveMethod(port, "Rect", "ZEBPortRectProc", &error), nullptr);
    EXPECT_NE(TakeMessage(error).find("ZEBPortRectProc"), std::string::npos);
    qvh::test::RestoreImagingHooks();
    EXPECT_NE(ResolveMethod(port, "Rect", "ZEBPortRectProc", &error), nullptr);
    EXPECT_EQ(error, nullptr);
    base.release(port);
}

// Tests that omit a name assert a true answer first. This refusal is what makes a misspelt name
// fail there instead of quietly omitting nothing.
TEST_F(ImagingBindingTest, OmittingAnUnknownNameIsRefused) {
    EXPECT_FALSE(qvh::test::OmitImagingName("ZEBPathInterface", "NoSuchProc"));
    EXPECT_FALSE(qvh::test::OmitImagingName("NoSuchInterface", "ZEBPathTransformProc"));
    EXPECT_FALSE(qvh::test::OmitImagingName("ZEBPathInterface", "Transform"));   // a short name is not a long name
    EXPECT_FALSE(qvh::test::OmitImagingName(nullptr, nullptr));
}

// Stands in as a recognisable address; the test compares it and does not call it.
void* FakeLookup(const char*, const char*, const char*) { return nullptr; }

TEST_F(ImagingBindingTest, GRUserAnswersTheLibraryLookupOrATestOverride) {
    TYVGetAddrProc library = GRUser::Instance()->GetAddrProc();
    ASSERT_NE(library, nullptr);
    qvh::test::SetGRUserAddrProc(&FakeLookup);
    EXPECT_EQ(GRUser::Instance()->GetAddrProc(), &FakeLookup);
    // Nil is an override like any other: the getter then answers nil. Going back to the library's
    // own procedure takes ClearGRUserAddrProc.
    qvh::test::SetGRUserAddrProc(nullptr);
    EXPECT_EQ(GRUser::Instance()->GetAddrProc(), nullptr);
    qvh::test::ClearGRUserAddrProc();
    EXPECT_EQ(GRUser::Instance()->GetAddrProc(), library);
}

} // namespace
} // namespace imaging_test
