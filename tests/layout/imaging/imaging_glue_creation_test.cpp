// The creation wrappers over the graphics manager's factory tables.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "imaging_glue_fake.h"

namespace {

using namespace TYV_NT_MT;
using imaging_fake::FactoryCall;
using imaging_fake::ImagingGlueTest;
using imaging_fake::Widen;

// Runs each test against a glue already loaded from the complete fake. Factory tables are still
// bound on first use after that, which is why tests below can call Omit in their bodies and see it
// take effect.
class CreationTest : public ImagingGlueTest {
protected:
    void SetUp() override {
        ImagingGlueTest::SetUp();
        // Fatal on purpose: googletest skips the test body when SetUp fails this way, so no
        // wrapper runs against a glue that did not load.
        ASSERT_EQ(Load(), 1);
        // Drops whatever loading recorded, so the records hold just the calls the test makes.
        // Omissions, switches and live objects are not touched.
        fake().ClearRecords();
    }
    // Expects exactly one recorded factory call and returns it. The record is not cleared, so a
    // test that calls a second factory must call ClearRecords first. EXPECT is used because ASSERT
    // cannot appear in a function that returns a value; with no call at all an empty FactoryCall
    // comes back.
    static FactoryCall OnlyCall() {
        std::vector<FactoryCall> calls = fake().FactoryCalls();
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? FactoryCall{} : calls.front();
    }
    // Turns a small number into a recognisable pointer argument. The fake just widens such
    // pointers into its record and never dereferences them.
    static void* P(uintptr_t value) { return reinterpret_cast<void*>(value); }
};

// One row of flag input and the byte the factory must receive: base with 2, 4, 8 and 16 or-ed in
// for the bools of those names.
struct FlagsCase {
    uint8_t base;
    bool bit2, bit4, bit8, bit16;
    uint8_t flags;
};

class ColorSpaceFlagsTest : public CreationTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(ColorSpaceFlagsTest, BaseColorSpacePassesFamilyAndFlags) {
    const FlagsCase& c = GetParam();
    TYVRef space = NewZEBBaseColorSpace(1, c.base, c.bit2, c.bit4, c.bit8, c.bit16);
    EXPECT_NE(space.Get(), nullptr);
    FactoryCall call = OnlyCall();
    EXPECT_EQ(call.name, "NewBaseColorSpace");
    // The family comes first and the four bools have been folded into one byte, so five inputs
    // after the family arrive as a single argument.
    EXPECT_EQ(call.args, (std::vector<uint64_t>{1, c.flags}));
}

TEST_P(ColorSpaceFlagsTest, CalColorSpacePassesTheProfileAndFlags) {
    const FlagsCase& c = GetParam();
    TYVRef profile = TYVRef::Adopt(Object("FakeProfile"));
    TYVRef space = NewZEBCalColorSpace(profile, c.base, c.bit2, c.bit4, c.bit8, c.bit16);
    EXPECT_NE(space.Get(), nullptr);
    FactoryCall call = OnlyCall();
    EXPECT_EQ(call.name, "NewCalColorSpace");
    EXPECT_EQ(call.args, (std::vector<uint64_t>{Widen(profile.Get()), c.flags}));
}

// The bases set bits outside the bools' own range or bit 1, so a wrapper that overwrote base
// instead of or-ing into it would fail. For example 0x20 with bit8 and bit16 is 0x20 | 0x08 | 0x10
// = 0x38, and 1 with all four is 0x1F.
INSTANTIATE_TEST_SUITE_P(Flags, ColorSpaceFlagsTest,
                         ::testing::Values(FlagsCase{0, false, false, false, false, 0x00},
                                           FlagsCase{1, true, false, false, false, 0x03},
                                           FlagsCase{0x40, false, true, false, false, 0x44},
                                           FlagsCase{0x20, false, false, true, true, 0x38},
                                           FlagsCase{1, true, true, true, true, 0x1F}));

TEST_F(CreationTest, PathPassesItsValuesWithTheFlags) {
    const uint32_t values[6] = {1, 2, 3, 4, 5, 6};
    int extra = 0;
    // The values are given as a begin and end pair; the factory gets their distance, 6, as its
    // count.
    ZEBPathData data{true, values, values + 6, &extra};
    TYVRef owner = TYVRef::Adopt(Object("FakeGraphic"));
    // Three different bools cannot be told apart by value alone, so the middle one is false here
    // and has its own test below. Base 0x40 with the first (4) and third (2) set gives 0x46.
    TYVRef path = NewZEBPath(data, 0x40, P(0x77), true, false, true, 9, owner);
    EXPECT_NE(path.Get(), nullptr);
    FactoryCall call = OnlyCall();
    EXPECT_EQ(call.name, "NewPath");
    // count, further pointer, values, x, flags (base | b3 -> 2 | b1 -> 4), int32, object
    EXPECT_EQ(call.args, (std::vector<uint64_t>{6, Widen(&extra), Widen(&values[0]), 0x77, 0x46, 9, Widen(owner.Get())}));
}

TEST_F(CreationTest, PathFlagBitsFollowTheirBools) {
    ZEBPathData none;
    // Just the second bool is set and base is 0, so the flags byte, the fifth argument at index 4,
    // must be exactly 8.
    NewZEBPath(none, 0, nullptr, false, true, false, 0, TYVRef());   // b2 -> 8
    EXPECT_EQ(OnlyCall().args[4], 0x08u);
}

TEST_F(CreationTest, PathWithItsFlagClearPassesZeroAndTwoNils) {
    const uint32_t values[2] = {1, 2};
    int extra = 0;
    // The range and the further pointer are filled in although the leading flag is false, which
    // shows that the flag decides and not the pointers being null.
    ZEBPathData data{false, values, values + 2, &extra};
    NewZEBPath(data, 0, nullptr, false, false, false, 3, TYVRef());
    FactoryCall call = OnlyCall();
    EXPECT_EQ(call.args[0], 0u);
    EXPECT_EQ(call.args[1], 0u);
    EXPECT_EQ(call.args[2], 0u);
}

TEST_F(CreationTest, GraphicGroupPassesZeroFirstAndLast) {
    // Each pointer has its own value so that a swapped pair would show. The integer 7 is the
    // wrapper's first argument but the factory's third, after the fixed zero and 0x2.
    TYVRef group = NewZEBGraphicGroup(7, P(0x2), P(0x3), P(0x4), P(0x5), P(0x6));
    EXPECT_NE(group.Get(), nullptr);
    FactoryCall call = OnlyCall();
    EXPECT_EQ(call.name, "NewGroup");
    EXPECT_EQ(call.args, (std::vector<uint64_t>{0, 0x2, 7, 0x3, 0x4, 0x5, 0x6, 0}));
}

TEST_F(CreationTest, TheNewObjectCarriesTheFactorysCountOnly) {
    TYVRef area = NewZEBChangedArea(4);
    ASSERT_NE(area.Get(), nullptr);
    // The fake creates objects with a count of 1, and the returned reference must take that one
    // over. An extra AddRef in the wrapper would leave the object one count too high after its
    // last release.
    EXPECT_EQ(fake().ObjectRefs(area.Get()), 1);
    EXPECT_TRUE(fake().AddRefs().empty());
    EXPECT_EQ(OnlyCall().args, std::vector<uint64_t>{4});
}

TEST_F(CreationTest, AReportedErrorGoesToTheHostAndYieldsNil) {
    // The switch is read when a factory is called, so it works after loading. This factory form
    // returns the error and leaves its result pointer unwritten.
    fake().factoryReportsError = true;
    EXPECT_EQ(NewZEBChangedArea(4).Get(), nullptr);
    EXPECT_EQ(qvh::ImagingErrorLog::Texts(), std::vector<std::string>{"factory failed"});
}

// Covers factories that return the object directly and write an error through a pointer. Here an
// object and an error can arrive together; the wrapper must keep the object and still report the
// error.
TEST_F(CreationTest, ResultAndErrorFormAnswersWhatTheFactoryAnswered) {
    TYVRef image = TYVRef::Adopt(Object("FakeImage"));
    TYVRef port = NewZEBImagePort(image);
    ASSERT_NE(port.Get(), nullptr);
    EXPECT_EQ(OnlyCall().args, std::vector<uint64_t>{Widen(image.Get())});
    EXPECT_EQ(qvh::ImagingErrorLog::Size(), 0u);

    // OnlyCall expects a single record, so the image port's call has to go before the second
    // factory runs. The host's error log is separate and was just checked to be empty, which makes
    // the size of 1 below the composite port's own error.
    fake().ClearRecords();
    fake().factoryReportsError = true;
    TYVRef other = TYVRef::Adopt(Object("FakeImage"));
    TYVRef composite = NewZEBCompositePort(image, other);
    EXPECT_NE(composite.Get(), nullptr);   // answered along with the error
    EXPECT_EQ(OnlyCall().args, (std::vector<uint64_t>{Widen(image.Get()), Widen(other.Get())}));
    EXPECT_EQ(qvh::ImagingErrorLog::Size(), 1u);
}

// Every wrapper, called with harmless arguments; answers what it made.
std::vector<std::pair<std::string, std::function<TYVRef()>>> AllWrappers() {
    // The lambdas capture this nil reference by value because they run after the function has
    // returned.
    const TYVRef nil;
    return {
        {"NewZEBFullLeaf",
         [nil] {
             return NewZEBFullLeaf(nil, nullptr, nil, nullptr, 0.5f, 0, nil, nullptr, 0, 0, 0, 0, 0, 0, nil, nil, nil,
                                   nil, 0);
         }},
        {"NewZEBBaseColorSpace", [] { return NewZEBBaseColorSpace(1, 1, true, false, false, false); }},
        {"NewZEBCalColorSpace", [nil] { return NewZEBCalColorSpace(nil, 0, false, false, false, false); }},
        {"NewZEBPath", [nil] { return NewZEBPath(ZEBPathData{}, 0, nullptr, false, false, false, 0, nil); }},
        {"NewZEBChangedArea", [] { return NewZEBChangedArea(0); }},
        {"NewZEBCompositorWindow", [] { return NewZEBCompositorWindow(nullptr, 1, 2, nullptr, nullptr, 0, 1); }},
        {"NewZEBConstantServer", [nil] { return NewZEBConstantServer(nil, nullptr); }},
        {"NewZEBCompositeServer", [nil] { return NewZEBCompositeServer(nil, nullptr); }},
        {"NewZEBImageServer", [nil] { return NewZEBImageServer(nil, nullptr, 0, 0); }},
        {"NewZEBDictionary", [] { return NewZEBDictionary(); }},
        {"NewZEBICCProfile", [] { return NewZEBICCProfile(0, nullptr, 0, 0); }},
        {"NewZEBProfileSequence", [nil] { return NewZEBProfileSequence(nil, nil, 0); }},
        {"NewZEBImage", [nil] { return NewZEBImage(nil, nullptr, 0, nil, 0, 0, nullptr, nullptr, nil, nullptr); }},
        {"NewZEBImageAlloc", [nil] { return NewZEBImageAlloc(nil, nullptr, 0, 0, 0, nullptr, nullptr, nil, nullptr); }},
        {"NewZEBImageList", [] { return NewZEBImageList(nullptr); }},
        {"NewZEBGraphixRasterPort", [nil] { return NewZEBGraphixRasterPort(nil); }},
        {"NewZEBGraphicGroup", [] { return NewZEBGraphicGroup(0, nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"NewZEBRenderOptions", [] { return NewZEBRenderOptions(0); }},
        {"NewZEBImagePort", [nil] { return NewZEBImagePort(nil); }},
        {"NewZEBCompositePort", [nil] { return NewZEBCompositePort(nil, nil); }},
        {"MakeZEBGraphicIteratorRef",
         [nil] {
             // This maker fills a value instead of returning a reference. Moving the reference out
             // lets callers treat it like the other wrappers; the procs pointer is dropped with
             // the local.
             ZEBGraphicIteratorRef value;
             MakeZEBGraphicIteratorRef(value, nil, nullptr, nullptr);
             return std::move(value.ref);
         }},
    };
}

TEST_F(CreationTest, UnboundFactoriesYieldNilWithoutCallingAnything) {
    // Every factory table misses its first procedure (its last to be looked up).
    for (const auto& [table, size] : imaging_fake::TableSizes(false))
        if (table.rfind("ZEBNew", 0) == 0)
            for (const imaging_fake::NameEntry& entry : imaging_fake::AllNames())
                if (entry.table == table) {
                    // One missing name is enough: the wrappers expect a whole table or none, so a
                    // factory whose own name is still available must yield nil too.
                    fake().Omit(table, entry.shortName);
                    break;
                }
    // The wrapper's name is streamed so that a failure inside the loop says which one it was.
    for (const auto& [name, make] : AllWrappers()) EXPECT_EQ(make().Get(), nullptr) << name;
    EXPECT_TRUE(fake().FactoryCalls().empty());
    // A missing factory is answered by nil alone and is not reported to the host as an error.
    EXPECT_EQ(qvh::ImagingErrorLog::Size(), 0u);
}

TEST_F(CreationTest, NothingIsCalledBeforeLoad) {
    // Undoes the load done by the fixture. The base class versions are named explicitly because
    // CreationTest::SetUp would load the glue again. The TearDown that googletest runs afterwards
    // simply resets once more.
    ImagingGlueTest::TearDown();
    ImagingGlueTest::SetUp();
    for (const auto& [name, make] : AllWrappers()) EXPECT_EQ(make().Get(), nullptr) << name;
    EXPECT_TRUE(fake().FactoryCalls().empty());
}

// Shared buffers.
int gFreed = 0;
// Free function handed to the shared buffers. It counts its calls so that tests can tell no free,
// one free and a double free apart, and it uses std::free because the tests allocate with
// std::malloc.
void CountingFree(void* data) {
    ++gFreed;
    std::free(data);
}

class SharedBufferTest : public CreationTest {
protected:
    void SetUp() override {
        CreationTest::SetUp();
        // The counter is a global and keeps its value between tests in the same process.
        gFreed = 0;
    }
};

TEST_F(SharedBufferTest, PassesItsFiveArgumentsAndTheBufferOwnsTheData) {
    void* data = std::malloc(16);
    int reserved = 0;
    TYVSharedBufferPtr buffer = NewTYVSharedBuffer(16, data, &CountingFree, 3, &reserved);
    ASSERT_NE(buffer, nullptr);
    // The outer vector has one element, so this also checks that the library was called once.
    EXPECT_EQ(fake().BufferCalls(),
              (std::vector<std::vector<uint64_t>>{{16, Widen(data), Widen(reinterpret_cast<void*>(&CountingFree)), 3,
                                                   Widen(&reserved)}}));
    // Creation must not free the data: from here on the buffer owns it until its count reaches 0.
    EXPECT_EQ(gFreed, 0);
    ReleaseTYVSharedBuffer(buffer);   // the library frees the data with the buffer
    EXPECT_EQ(gFreed, 1);
}

TEST_F(SharedBufferTest, AFailedBufferFreesTheDataWhenGivenAFreeFunction) {
    fake().newBufferFails = true;
    // The fake's NewBuffer returns nil without touching the data, so the one free counted below
    // can only come from the wrapper. Callers that pass a free function give up the data whether
    // or not a buffer results.
    EXPECT_EQ(NewTYVSharedBuffer(16, std::malloc(16), &CountingFree, 0, nullptr), nullptr);
    EXPECT_EQ(gFreed, 1);
}

TEST_F(SharedBufferTest, AFailedBufferLeavesTheDataAloneWithoutAFreeFunction) {
    fake().newBufferFails = true;
    // An array on the stack, which must not be freed. With a null free function the data stays the
    // caller's, also on failure.
    char data[4] = {1, 2, 3, 4};
    EXPECT_EQ(NewTYVSharedBuffer(sizeof data, data, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(gFreed, 0);
}

TEST_F(SharedBufferTest, AnUnboundTableFreesTheDataAndCallsNothing) {
    // NewBuffer itself remains available; leaving out another name of the same table is what makes
    // the table unusable. The data must be freed once here as well, although the library is never
    // reached.
    fake().Omit("TYVSharedBuffInterface", "GetSize");
    EXPECT_FALSE(HasTYVSharedBuffProcs());
    EXPECT_EQ(NewTYVSharedBuffer(16, std::malloc(16), &CountingFree, 0, nullptr), nullptr);
    EXPECT_EQ(gFreed, 1);
    EXPECT_TRUE(fake().BufferCalls().empty());
}

// Client values of graphic iterators and graphic bases.
TEST_F(CreationTest, GraphicIteratorValueHoldsTheNewIteratorAndItsTable) {
    TYVRef graphic = TYVRef::Adopt(Object("FakeGroup"));
    ZEBGraphicIteratorRef iterator;
    MakeZEBGraphicIteratorRef(iterator, graphic, P(0x5), P(0x6));
    EXPECT_NE(iterator.ref.Get(), nullptr);
    // Compares addresses: the value points at the glue's shared table and does not carry a copy.
    EXPECT_EQ(iterator.procs, &ZEBGraphicIteratorProcTable());
    FactoryCall call = OnlyCall();
    EXPECT_EQ(call.name, "NewZEBGraphicIterator");
    EXPECT_EQ(call.args, (std::vector<uint64_t>{Widen(graphic.Get()), 0x5, 0x6}));
}

TEST_F(CreationTest, GraphicIteratorWithoutItsTableIsReleased) {
    // The factory's table is complete, so an iterator does get created. Only afterwards does its
    // procedure table turn out to be missing, and the new iterator must not leak.
    fake().Omit("ZEBGraphicIteratorInterface", "SetMatrix");
    ZEBGraphicIteratorRef iterator;
    MakeZEBGraphicIteratorRef(iterator, TYVRef(), nullptr, nullptr);
    EXPECT_EQ(iterator.ref.Get(), nullptr);
    EXPECT_EQ(iterator.procs, nullptr);
    // The fake records a release before it checks for nil, so nil entries are filtered out before
    // counting.
    std::vector<TYVObjectPtr> released;
    for (TYVObjectPtr object : fake().Releases())
        if (object) released.push_back(object);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(fake().ObjectRefs(released.front()), 0);   // the new iterator was given back
}

TEST_F(CreationTest, GraphicIteratorWithoutItsFactoryStillGetsItsTable) {
    // The opposite case: no object can be made but the procedure table binds. The two halves of
    // the value are independent, so code must test ref and not procs to know whether there is an
    // iterator.
    fake().Omit("ZEBNewGraphicIteratorInterface", "NewZEBGraphicIterator");
    ZEBGraphicIteratorRef iterator;
    MakeZEBGraphicIteratorRef(iterator, TYVRef(), nullptr, nullptr);
    EXPECT_EQ(iterator.ref.Get(), nullptr);
    EXPECT_EQ(iterator.procs, &ZEBGraphicIteratorProcTable());
    EXPECT_TRUE(fake().FactoryCalls().empty());
}

TEST_F(CreationTest, GraphicBaseValueCountsUnlessHandedOver) {
    TYVObjectPtr object = Object("FakeGraphic");
    ZEBGraphicBaseRef counted;
    MakeZEBGraphicBaseRef(counted, object, false);
    EXPECT_EQ(counted.ref.Get(), object);
    EXPECT_EQ(counted.procs, &ZEBGraphicBaseProcTable());
    // The count goes from the creator's 1 to 2. Handing over then leaves it at 2, because the
    // value takes an existing reference instead of adding its own.
    EXPECT_EQ(fake().ObjectRefs(object), 2);
    ZEBGraphicBaseRef handedOver;
    MakeZEBGraphicBaseRef(handedOver, object, true);
    EXPECT_EQ(fake().ObjectRefs(object), 2);
    EXPECT_EQ(fake().AddRefs().size(), 1u);
    handedOver.ref.Detach();
}

TEST_F(CreationTest, GraphicBaseValueWithAFailedAddRefIsNil) {
    // A container AddRef that answers 0 counts as failed, and the value must not keep a pointer it
    // holds no reference to.
    fake().addRefFails = true;
    ZEBGraphicBaseRef value;
    MakeZEBGraphicBaseRef(value, Object("FakeGraphic"), false);
    EXPECT_EQ(value.ref.Get(), nullptr);
}

TEST_F(CreationTest, GraphicBaseValueWithoutItsTableIsReleased) {
    TYVObjectPtr object = Object("FakeGraphic");
    fake().Omit("ZEBGraphicBaseInterface", "ReplaceThisGraphic");
    ZEBGraphicBaseRef value;
    // With true the value receives the object's only reference. As the table is missing it must
    // give that reference back, taking the count from 1 to 0.
    MakeZEBGraphicBaseRef(value, object, true);
    EXPECT_EQ(value.ref.Get(), nullptr);
    EXPECT_EQ(value.procs, nullptr);
    EXPECT_EQ(fake().ObjectRefs(object), 0);
}

} // namespace
