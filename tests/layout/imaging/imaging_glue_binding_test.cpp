// Binding of named procedure tables: order, failure, rebinding and the
// once-bound variants.
#include <functional>
#include <string>
#include <vector>

#include "imaging_glue_binders.h"
#include "imaging_glue_fake.h"

namespace {

using namespace TYV_NT_MT;
using imaging_fake::FakeImaging;
using imaging_fake::ImagingGlueTest;

// Builds the expected lookup log for a binding that runs from index last down to index first, both
// included. With last 16 and first 9 it gives eight names, those of entries 16 to 9.
template <typename Table>
std::vector<std::string> ShortNamesFromLast(std::size_t last, std::size_t first) {
    std::vector<std::string> names;
    // The test compares i before decreasing it, so the body sees last first and still reaches
    // index 0. A plain i >= first with an unsigned i would never end when first is 0.
    for (std::size_t i = last + 1; i-- > first;) names.push_back(Table::kNames.Procs()[i].shortName);
    return names;
}

// Every test starts with the glue loaded and an empty call log. A test that needs another starting
// state has to tear this one down itself.
class BindingTest : public ImagingGlueTest {
protected:
    void SetUp() override {
        ImagingGlueTest::SetUp();
        ASSERT_EQ(Load(), 1);
        // Loading already binds the container table, so lookups made by Load() must not count
        // towards what a test expects.
        fake().ClearRecords();
    }
};

TEST_F(BindingTest, BindsFromTheLastProcedureToTheFirst) {
    const ZEBPathProcs* procs = BindZEBPathProcs();
    ASSERT_EQ(procs, &ZEBPathProcTable());
    // Index 16 is the last entry, so the expected log holds all 17 names, in reverse table order.
    EXPECT_EQ(fake().LookedUp("ZEBPathInterface"), ShortNamesFromLast<ZEBPathProcs>(16, 0));
    // The table keeps the counter value it was bound at. Comparing that with the current value is
    // how a stale table is noticed later.
    EXPECT_EQ(procs->BoundAt(), fake().Counter());
    EXPECT_EQ(procs->Entry(ZEBPathProcs::IndexOf("Stroke")), FakeImaging::AddressOf("ZEBPathInterface", "Stroke"));
}

TEST_F(BindingTest, StopsAtTheFirstMissingProcedureAndTriesAgainAtTheNextUse) {
    const std::size_t missing = ZEBPathProcs::IndexOf("Union");   // 9
    fake().Omit("ZEBPathInterface", "Union");
    EXPECT_EQ(BindZEBPathProcs(), nullptr);
    // The missing name is itself looked up, then the binding stops: entries 16 to 9 are in the
    // log, entries 8 to 0 are not.
    EXPECT_EQ(fake().LookedUp("ZEBPathInterface"), ShortNamesFromLast<ZEBPathProcs>(16, missing));
    const ZEBPathProcs& table = ZEBPathProcTable();
    EXPECT_EQ(table.Entry(16), FakeImaging::AddressOf("ZEBPathInterface", "InPath"));   // fetched entries stay
    EXPECT_EQ(table.Entry(missing), nullptr);
    // Zero marks a table that is not bound, although entries 16 to 10 are filled by now. A single
    // non-null entry therefore says nothing about the table as a whole.
    EXPECT_EQ(table.BoundAt(), 0u);

    // The counter is left alone here, so the success below shows that a failure is not remembered.
    fake().Restore("ZEBPathInterface", "Union");
    EXPECT_EQ(BindZEBPathProcs(), &table);
    EXPECT_EQ(table.BoundAt(), fake().Counter());
}

TEST_F(BindingTest, ABoundTableCostsNoLookup) {
    ASSERT_NE(BindZEBRasterPortProcs(), nullptr);
    fake().ClearRecords();
    EXPECT_NE(BindZEBRasterPortProcs(), nullptr);
    EXPECT_EQ(fake().LookupCount(), 0);
}

TEST_F(BindingTest, AChangedUnregisterCountRebindsAtTheNextUse) {
    ASSERT_NE(BindZEBRasterPortProcs(), nullptr);
    fake().BumpCounter();
    // Staleness shows at once, before any binder runs, because IsBound() depends on the current
    // counter value.
    EXPECT_FALSE(ZEBRasterPortProcTable().IsBound());
    fake().ClearRecords();
    EXPECT_NE(BindZEBRasterPortProcs(), nullptr);
    EXPECT_EQ(fake().LookedUp("ZEBRasterPortInterface"), ShortNamesFromLast<ZEBRasterPortProcs>(34, 0));
    EXPECT_EQ(ZEBRasterPortProcTable().BoundAt(), fake().Counter());
}

TEST_F(BindingTest, BaseTablesRebindAfterACountChangeToo) {
    // Load() has bound the container table already; without a new counter value the binder would
    // make no lookup and the log would stay empty.
    fake().BumpCounter();
    EXPECT_TRUE(BindTYVContainerProcs());
    EXPECT_EQ(fake().LookedUp("TYVContainerInterface").size(), TYVContainerProcs::kCount);
}

// A failed binding clears entry 0 of the graphics manager's and colour
// engine's tables and keeps it in the base library's.
struct FirstEntryCase {
    const char* name;
    // Wraps binders that return bool and binders that return a pointer as one yes or no.
    std::function<bool()> bind;
    // A callable, not a stored value, because the entry is read both before and after the failed
    // binding.
    std::function<void*()> entry0;
    const char* table;
    const char* lastShortName;   // looked up first
    bool clears;
};

class FirstEntryOnFailureTest : public BindingTest, public ::testing::WithParamInterface<FirstEntryCase> {};

TEST_P(FirstEntryOnFailureTest, IsClearedOnlyForGraphicsTables) {
    const FirstEntryCase& c = GetParam();
    ASSERT_TRUE(c.bind());
    ASSERT_NE(c.entry0(), nullptr);
    // Makes the bound table stale. Otherwise the second bind would succeed without looking
    // anything up, and the omitted name would go unnoticed.
    fake().BumpCounter();
    // Binding starts at the last entry, so it fails on its first lookup and never gets to entry 0.
    // A null found there afterwards comes from clearing, not from a failed lookup.
    fake().Omit(c.table, c.lastShortName);
    EXPECT_FALSE(c.bind());
    if (c.clears) EXPECT_EQ(c.entry0(), nullptr);
    else EXPECT_NE(c.entry0(), nullptr);
}

// The name field becomes the test name's suffix, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tables, FirstEntryOnFailureTest,
    ::testing::Values(
        FirstEntryCase{"ZEBObjectTable", [] { return BindZEBPathProcs() != nullptr; },
                       [] { return ZEBPathProcTable().Entry(0); }, "ZEBPathInterface", "InPath", true},
        FirstEntryCase{"ZEBFactoryTable", [] { return BindZEBNewPaintProcs(); },
                       [] { return ZEBNewPaintProcTable().Entry(0); }, "ZEBNewPaintInterface", "NewEPSServer3", true},
        FirstEntryCase{"TYVContainer", [] { return BindTYVContainerProcs(); },
                       [] { return TYVContainerProcTable().Entry(0); }, "TYVContainerInterface",
                       "GetOffsetToPrimaryInstance", false},
        FirstEntryCase{"TYVString", [] { return BindTYVStringProcs() != nullptr; },
                       [] { return TYVStringProcTable().Entry(0); }, "TYVStringInterface", "AddRef", false},
        FirstEntryCase{"TYVSharedBuff", [] { return BindTYVSharedBuffProcs(); },
                       [] { return TYVSharedBuffProcTable().Entry(0); }, "TYVSharedBuffInterface", "GetSize",
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BindingTest, NilCounterAddressBindsOnceAndNeverAgain) {
    // The fixture has already loaded the glue with a real counter. Going back to the base SetUp()
    // gives an unloaded state, in which nilCounter can be set before Load() reads it.
    ImagingGlueTest::TearDown();
    ImagingGlueTest::SetUp();
    fake().nilCounter = true;
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(TYVContainerProcTable().BoundAt(), kTYVNoUnregisterCounter);
    ASSERT_NE(BindZEBImageProcs(), nullptr);
    // With no counter to read, this constant takes the place of a count in BoundAt(), and a table
    // that carries it does not go stale.
    EXPECT_EQ(ZEBImageProcTable().BoundAt(), kTYVNoUnregisterCounter);
    fake().BumpCounter();
    fake().ClearRecords();
    EXPECT_NE(BindZEBImageProcs(), nullptr);
    EXPECT_TRUE(BindTYVContainerProcs());
    EXPECT_EQ(fake().LookupCount(), 0);
}

TEST_F(BindingTest, ColourEngineTableIsKeptOnceBound) {
    // The bound pointer is null until a binding succeeds, so it can be asked for without setting
    // off any lookup.
    EXPECT_EQ(NIVProcsBound(), nullptr);
    ASSERT_TRUE(BindNIVProcs());
    EXPECT_EQ(NIVProcsBound(), &NIVProcTable());
    EXPECT_EQ(fake().LookedUp("NIVInterface2").size(), NIVProcs::kCount);
    // Unlike the path and raster port tables, this one ignores a new counter value once it is
    // bound.
    fake().BumpCounter();
    fake().ClearRecords();
    EXPECT_TRUE(BindNIVProcs());
    EXPECT_EQ(fake().LookupCount(), 0);
}

TEST_F(BindingTest, ColourEngineTableFailingLeavesNoBoundPointerAndTriesAgain) {
    fake().Omit("NIVInterface2", "ProfileFromCode");
    EXPECT_FALSE(BindNIVProcs());
    // A failed binding leaves this pointer null, so a caller who goes through it does not meet a
    // partly filled table.
    EXPECT_EQ(NIVProcsBound(), nullptr);
    EXPECT_EQ(NIVProcTable().Entry(0), nullptr);
    fake().Restore("NIVInterface2", "ProfileFromCode");
    EXPECT_TRUE(BindNIVProcs());
    EXPECT_EQ(NIVProcsBound(), &NIVProcTable());
}

TEST_F(BindingTest, SharedBufferTableBindsOnceSuccessfullyPerProcess) {
    fake().Omit("TYVSharedBuffInterface", "GetBuffer");
    EXPECT_FALSE(GetTYVSharedBuffProcs());
    // Emptied between the two failing calls, so the lookups found below can only come from the
    // second.
    fake().ClearRecords();
    EXPECT_FALSE(GetTYVSharedBuffProcs());   // tried again
    EXPECT_FALSE(fake().LookedUp("TYVSharedBuffInterface").empty());
    fake().Restore("TYVSharedBuffInterface", "GetBuffer");
    EXPECT_TRUE(GetTYVSharedBuffProcs());
    // After a success the counter no longer matters on this path, though BindTYVSharedBuffProcs()
    // would look up the same table again.
    fake().BumpCounter();
    fake().ClearRecords();
    EXPECT_TRUE(GetTYVSharedBuffProcs());
    EXPECT_TRUE(HasTYVSharedBuffProcs());
    EXPECT_EQ(fake().LookupCount(), 0);
}

TEST_F(BindingTest, NothingBindsWithoutALookupProcedure) {
    ImagingGlueTest::TearDown();
    // Sets up the base fixture only and leaves out Load(), so there is no lookup procedure to
    // call.
    ImagingGlueTest::SetUp();
    EXPECT_EQ(BindZEBPathProcs(), nullptr);
    EXPECT_FALSE(BindZEBNewPathProcs());
    EXPECT_FALSE(BindNIVProcs());
    EXPECT_FALSE(GetTYVSharedBuffProcs());
    EXPECT_EQ(fake().LookupCount(), 0);
}

// Every binder binds its table completely against a library that has every
// name, each entry being what the library answers for that table's names.
template <typename Table>
void ExpectComplete(const Table& table) {
    EXPECT_TRUE(table.IsBound()) << Table::Name();
    // ASSERT_EQ returns from this helper alone: the first wrong entry ends the check of its table,
    // and the remaining tables are still checked.
    for (std::size_t i = 0; i < Table::kCount; ++i)
        ASSERT_EQ(table.Entry(i), FakeImaging::AddressOf(Table::Name(), Table::kNames.Procs()[i].shortName))
            << Table::Name() << " entry " << i;
}

TEST_F(BindingTest, EveryBinderBindsItsWholeTable) {
    ExpectEveryBinderBinds();
// The stem is pasted onto the accessor's name, so ZEBPath becomes ZEBPathProcTable(). The table
// list thus drives the check, and a table added there is covered without a change here.
#define EXPECT_TABLE_COMPLETE(stem) ExpectComplete(stem##ProcTable());
    TYV_GLUE_ALL_TABLES(EXPECT_TABLE_COMPLETE)
#undef EXPECT_TABLE_COMPLETE
    // The binders cover every named table of the names file.
    std::size_t named = 0;
    // Class tables are left out, as they are filled per object class through method lookup and
    // have no binder.
    for (const TYVTableNames& table : kTYVTableNames) named += table.isClass ? 0 : 1;
    // ExpectEveryBinderBinds() makes 39 calls, two of them for the shared buffer table, which
    // gives 38 tables. A new named table breaks this number and so calls for a new line in that
    // function.
    EXPECT_EQ(named, 38u);
}

} // namespace
