// Per-class method tables: lookup, filling by name, the port attachments
// and the dictionary lists.
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "imaging_glue_fake.h"

namespace {

using namespace TYV_NT_MT;
using imaging_fake::ImagingGlueTest;

// Runs class lookups against the list of the port terminator. The list outlives a single object,
// so the exact counts below rely on it being empty when a test begins.
class ClassTableTest : public ImagingGlueTest {
protected:
    void SetUp() override {
        ImagingGlueTest::SetUp();
        ASSERT_EQ(Load(), 1);
        fake().ClearRecords();
    }
    static TYVVTabListGeneric& PortList() { return ZEBPortTerminator().List(); }
    static const TYVMethodSlot* LookUpPort(TYVObjectPtr object) {
        // FillMethods is handed over as a callback and is run only when the object's class has no
        // table filled at the current counter value.
        return LookupClassVTab(PortList(), object, &ZEBPortTraits::FillMethods);
    }
};

TEST_F(ClassTableTest, ObjectsOfOneClassShareOneTable) {
    TYVObjectPtr first = Object("FakeRasterPort");
    TYVObjectPtr second = Object("FakeRasterPort");
    const TYVMethodSlot* methods = LookUpPort(first);
    ASSERT_NE(methods, nullptr);
    // Tables are keyed by class name, not by object, so a second object of the class gets the very
    // same pointer.
    EXPECT_EQ(LookUpPort(second), methods);
    EXPECT_EQ(PortList().Count(), 1);
    EXPECT_EQ(fake().MethodCalls().size(), ZEBPortTraits::kMethodCount);   // filled once
    for (std::size_t i = 0; i < ZEBPortTraits::kMethodCount; ++i) EXPECT_NE(methods[i].load(), nullptr) << i;
    EXPECT_STREQ(PortList().Head()->ClassNameText(), "FakeRasterPort");
    EXPECT_TRUE(PortList().Head()->Complete());
}

TEST_F(ClassTableTest, EachClassGetsItsOwnTable) {
    const TYVMethodSlot* a = LookUpPort(Object("FakeRasterPort"));
    const TYVMethodSlot* b = LookUpPort(Object("FakeWindowPort"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(PortList().Count(), 2);
}

TEST_F(ClassTableTest, FillsByShortAndLongNameInTableOrderWithFlagZero) {
    ASSERT_NE(LookUpPort(Object("FakeRasterPort")), nullptr);
    std::vector<imaging_fake::MethodCall> calls = fake().MethodCalls();
    ASSERT_EQ(calls.size(), ZEBPortTraits::kMethodCount);
    // Methods are fetched from index 0 upwards, the reverse of the named procedure tables, which
    // bind from the last entry down.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].shortName, ZEBPortTraits::kNames.Procs()[i].shortName);
        EXPECT_EQ(calls[i].longName, ZEBPortTraits::kNames.Procs()[i].longName);
        EXPECT_EQ(calls[i].flag, 0);   // the glue fills with flag 1
    }
    // Every name atom made for GetMethod was given back; the class-name atom is the table's.
    EXPECT_EQ(fake().AtomRefs("ZEBPortGetPortTypeProc"), 0);
    // Both the long and the short name are turned into atoms for a lookup, so both must be back at
    // zero references.
    EXPECT_EQ(fake().AtomRefs("GetPortType"), 0);
    EXPECT_EQ(fake().AtomRefs("FakeRasterPort"), 2);   // the object's and the table's
}

TEST_F(ClassTableTest, NilObjectOrNilClassNameYieldsNilWithoutTakingTheLock) {
    EXPECT_EQ(LookUpPort(nullptr), nullptr);
    TYVObjectPtr nameless = Object(nullptr);
    // Another thread holds the lock: a lookup that tried to take it would never return.
    const TYVMethodSlot* result = reinterpret_cast<const TYVMethodSlot*>(1);
    PortList().Lock().Enter();
    // The lookup needs a thread of its own: if the lock lets its owner enter again, a lookup on
    // this thread would pass even though it took the lock.
    std::thread lookup([&] { result = LookUpPort(nameless); });
    lookup.join();
    PortList().Lock().Leave();
    // The result started as the non-null value 1, so null here proves that the lookup ran and
    // wrote its answer.
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(PortList().Count(), 0);
    EXPECT_TRUE(fake().MethodCalls().empty());
}

TEST_F(ClassTableTest, IncompleteClassStaysAndYieldsNilUntilTheCountChanges) {
    TYVObjectPtr port = Object("FakeRasterPort");
    fake().OmitMethod("FakeRasterPort", "Fill");
    EXPECT_EQ(LookUpPort(port), nullptr);
    // The entry stays in the list as a record of the failure. That spares later lookups from
    // asking for the methods of this class again.
    EXPECT_EQ(PortList().Count(), 1);
    EXPECT_FALSE(PortList().Head()->Complete());

    fake().RestoreMethod("FakeRasterPort", "Fill");
    fake().ClearRecords();
    EXPECT_EQ(LookUpPort(port), nullptr);   // not filled again at the same count
    EXPECT_TRUE(fake().MethodCalls().empty());

    // Only a new counter value makes the entry stale and gets it filled again; restoring the
    // method was not enough.
    fake().BumpCounter();
    const TYVMethodSlot* methods = LookUpPort(port);
    EXPECT_NE(methods, nullptr);
    EXPECT_EQ(PortList().Count(), 1);
    // The retry completed the existing entry in place, so the list did not grow and the answer is
    // that entry's own method array.
    EXPECT_EQ(methods, PortList().Head()->Methods());
}

TEST_F(ClassTableTest, ACountChangeFillsTheSameTableAgain) {
    TYVObjectPtr port = Object("FakeRasterPort");
    const TYVMethodSlot* methods = LookUpPort(port);
    fake().BumpCounter();
    fake().ClearRecords();
    // The address stays the same across a refill, so a client that kept the pointer reaches the
    // refilled slots through it.
    EXPECT_EQ(LookUpPort(port), methods);
    EXPECT_EQ(fake().MethodCalls().size(), ZEBPortTraits::kMethodCount);
    EXPECT_EQ(PortList().Head()->BoundAt(), fake().Counter());
    // Each fill takes a reference on the class-name atom. If the refill kept the earlier one as
    // well, this would be 3.
    EXPECT_EQ(fake().AtomRefs("FakeRasterPort"), 2);   // the previous atom was given back
}

TEST_F(ClassTableTest, NoMemoryForATableYieldsNil) {
    // Switched on after SetUp(), so the load is not affected and only the class table's allocation
    // fails.
    fake().allocFails = true;
    EXPECT_EQ(LookUpPort(Object("FakeRasterPort")), nullptr);
    // A failed allocation leaves no entry behind in the list.
    EXPECT_EQ(PortList().Count(), 0);
}

TEST_F(ClassTableTest, ErrorFromGetMethodGoesToTheHostOnce) {
    fake().FailMethodWithError("FakeRasterPort", "MoveTo");
    EXPECT_NE(LookUpPort(Object("FakeRasterPort")), nullptr);   // the method itself was found
    // Comparing the whole list of texts also catches a second report of the same error, which
    // finding the text in it would not.
    EXPECT_EQ(qvh::ImagingErrorLog::Texts(), std::vector<std::string>{"method lookup failed"});
}

TEST_F(ClassTableTest, ResolvingStopsAtTheFirstMissingMethod) {
    TYVObjectPtr port = Object("FakeRasterPort");
    fake().OmitMethod("FakeRasterPort", "SetTransfer");   // index 8
    TYVMethodSlot methods[ZEBPortTraits::kMethodCount];
    EXPECT_FALSE(ResolveMethodsByName(ZEBPortTraits::kNames.Procs(), ZEBPortTraits::kMethodCount, port, 1, methods));
    // Index 8 is the ninth method, and the failing lookup counts too: indexes 0 to 8 make nine
    // calls.
    EXPECT_EQ(fake().MethodCalls().size(), 9u);
    EXPECT_NE(methods[7].load(), nullptr);
    EXPECT_EQ(methods[8].load(), nullptr);
    // A count of zero succeeds without asking for anything, so the number of calls stays at nine.
    EXPECT_TRUE(ResolveMethodsByName(ZEBPortTraits::kNames.Procs(), 0, port, 1, methods));
    EXPECT_EQ(fake().MethodCalls().size(), 9u);
}

TEST_F(ClassTableTest, DictionaryListsResolveTheirOwnMethods) {
    TYVObjectPtr dictionary = Object("FakeDictionary");
    const TYVMethodSlot* set = QXODictionaryVTabList().Lookup(dictionary);
    ASSERT_NE(set, nullptr);
    // The set list needs a single method. The constant list below adds three more, which makes the
    // four calls checked further down.
    EXPECT_EQ(fake().MethodCalls().size(), 1u);
    const TYVMethodSlot* constant = ConstQXODictionaryVTabList().Lookup(dictionary);
    ASSERT_NE(constant, nullptr);
    // Same object and same class, but each list keeps its own table, because the two resolve
    // different methods.
    EXPECT_NE(constant, set);
    std::vector<imaging_fake::MethodCall> calls = fake().MethodCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].longName, "QXODictionarySetProc");
    EXPECT_EQ(calls[1].shortName, "Clone");
    EXPECT_EQ(calls[3].shortName, "Get");
    EXPECT_EQ(QXODictionaryVTabList().Count(), 1);
}

TEST_F(ClassTableTest, UnloadDeletesEveryClassTable) {
    ASSERT_NE(LookUpPort(Object("FakeRasterPort")), nullptr);
    ASSERT_NE(QXODictionaryVTabList().Lookup(Object("FakeDictionary")), nullptr);
    // Adopt takes over the reference that Object() returned instead of adding one.
    ZEBGraphixPortRef graphix{TYVRef::Adopt(Object("FakeGraphixPort"))};
    AttachZEBGraphixPortMethods(graphix);
    // Makes sure there is something to free; without it, zero blocks after the unload would prove
    // nothing.
    ASSERT_GT(fake().LiveBlocks(), 0);
    UnloadImagingGlue();
    EXPECT_EQ(PortList().Count(), 0);
    EXPECT_EQ(QXODictionaryVTabList().Count(), 0);
    // Each terminator has its own list, so the unload has to reach the graphix port list as well
    // as the port and dictionary lists.
    EXPECT_EQ(ZEBGraphixPortTerminator().List().Count(), 0);
    EXPECT_EQ(fake().LiveBlocks(), 0);
    EXPECT_EQ(fake().AtomRefs("FakeRasterPort"), 1);   // only the object's own
}

TEST_F(ClassTableTest, ForgetDropsTablesWithoutDeletingThem) {
    ASSERT_NE(LookUpPort(Object("FakeRasterPort")), nullptr);
    // Fetched before Forget(), since afterwards the list no longer leads to the table.
    TYVVTabGeneric* table = PortList().Head();
    ZEBPortTerminator().Forget();
    EXPECT_EQ(PortList().Head(), nullptr);
    // The one block still alive is the forgotten table: Forget() unlinks, whereas
    // UnloadImagingGlue() also frees.
    EXPECT_EQ(fake().LiveBlocks(), 1);
    delete table;   // by hand, so the test leaks nothing
}

// Attaching a port kind's methods to a client value.
struct AttachCase {
    const char* name;
    // Left out of the fake class to make the attach fail, so it has to be a name that this kind's
    // attach looks up.
    const char* missing;   // a method of the kind's class
    // Attaches to a value over `object`; answers (methods set, reference left).
    std::function<std::pair<bool, TYVObjectPtr>(TYVObjectPtr)> attach;
};

class AttachTest : public ClassTableTest, public ::testing::WithParamInterface<AttachCase> {
protected:
    // Counts how often this one object appears in the release log, so releases of other objects
    // don't disturb the result.
    static long ReleasesOf(TYVObjectPtr object) {
        std::vector<TYVObjectPtr> releases = fake().Releases();
        return std::count(releases.begin(), releases.end(), object);
    }
};

TEST_P(AttachTest, SetsTheMethodsAndKeepsTheReference) {
    TYVObjectPtr port = Object("FakePort");
    auto [attached, ref] = GetParam().attach(port);
    EXPECT_TRUE(attached);
    EXPECT_EQ(ref, port);
    // The attach function hands the reference back by Detach(), so a release seen here would come
    // from the attach itself.
    EXPECT_EQ(ReleasesOf(port), 0);
}

TEST_P(AttachTest, ReleasesTheReferenceWhenTheClassMissesAMethod) {
    TYVObjectPtr port = Object("FakePort");
    fake().OmitMethod("FakePort", GetParam().missing);
    auto [attached, ref] = GetParam().attach(port);
    EXPECT_FALSE(attached);
    EXPECT_EQ(ref, nullptr);
    // Exactly one release holds for the pair too, where two attach calls run over a single
    // reference: the failure must not give it back twice.
    EXPECT_EQ(ReleasesOf(port), 1);
    EXPECT_EQ(fake().ObjectRefs(port), 0);
}

INSTANTIATE_TEST_SUITE_P(
    PortKinds, AttachTest,
    ::testing::Values(
        AttachCase{"Port", "EOFill",
                   [](TYVObjectPtr object) {
                       ZEBPortRef value{TYVRef::Adopt(object)};
                       AttachZEBPortMethods(ZEBPortTerminator(), value);
                       // Detach() empties the value before it is destroyed. Otherwise its
                       // destructor would release the port and upset the count of releases.
                       return std::pair(value.portMethods != nullptr, value.ref.Detach());
                   }},
        AttachCase{"GStatePortPair", "GetMatrix",
                   [](TYVObjectPtr object) {
                       ZEBGStatePortRef value;
                       value.ref = TYVRef::Adopt(object);
                       AttachZEBPortMethods(value);
                       AttachZEBGStatePortMethods(value);
                       // The pair counts as attached only when both method pointers are set; one
                       // alone reports false.
                       return std::pair(value.portMethods && value.gStatePortMethods, value.ref.Detach());
                   }},
        AttachCase{"GraphixPort", "DrawGraphic",
                   [](TYVObjectPtr object) {
                       ZEBGraphixPortRef value{TYVRef::Adopt(object)};
                       AttachZEBGraphixPortMethods(ZEBGraphixPortTerminator(), value);
                       return std::pair(value.graphixPortMethods != nullptr, value.ref.Detach());
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
