// Load and unload of the imaging glue against a fake lookup procedure.
#include <string>
#include <vector>

#include "imaging_glue_fake.h"

namespace {

using namespace TYV_NT_MT;
using imaging_fake::Fake;
using imaging_fake::FakeGetAddrProc;
using imaging_fake::ImagingGlueTest;

// A terminate-list node that records what the glue asks of it.
class RecordingNode : public LazyTerminate {
public:
    // The base constructor puts the node at the head of the terminate list, so the node
    // constructed last runs first. The log is held by reference and must be declared before the
    // nodes that write to it.
    RecordingNode(std::vector<std::string>& log, std::string name, bool initializes = true,
                  int32_t level = kTYVGlueTerminateLevel)
        : LazyTerminate(level), fLog(log), fName(std::move(name)), fInitializes(initializes) {}
    // The call is logged before the answer is given, so a node told to fail still shows its init
    // entry.
    bool Initialize() override {
        fLog.push_back("init " + fName);
        return fInitializes;
    }
    void Terminate() override { fLog.push_back("term " + fName); }
    void Forget() override { fLog.push_back("forget " + fName); }

private:
    std::vector<std::string>& fLog;
    std::string fName;
    bool fInitializes;
};

template <typename Table>
void ExpectEntriesFromFake(const Table& table) {
    // Entries are compared by position: entry i must be the address the fake gives for name i of
    // the same table. Two procedures bound in each other's place would fail here even though both
    // are non-nil.
    const TYVProcName* names = Table::kNames.Procs();
    for (std::size_t i = 0; i < Table::kCount; ++i)
        EXPECT_EQ(table.Entry(i), imaging_fake::FakeImaging::AddressOf(Table::Name(), names[i].shortName))
            << Table::Name() << " " << names[i].shortName;
}

using LoadTest = ImagingGlueTest;

TEST_F(LoadTest, BindsTheFourBaseTablesAndNothingElse) {
    ASSERT_EQ(Load(), 1);
    EXPECT_TRUE(IsImagingGlueLoaded());
    EXPECT_TRUE(TYVContainerProcTable().IsBound());
    EXPECT_TRUE(TYVErrorProcTable().IsBound());
    EXPECT_TRUE(TYVStringProcTable().IsBound());
    EXPECT_TRUE(TYVMemoryProcTable().IsBound());
    ExpectEntriesFromFake(TYVContainerProcTable());
    ExpectEntriesFromFake(TYVErrorProcTable());
    ExpectEntriesFromFake(TYVStringProcTable());
    ExpectEntriesFromFake(TYVMemoryProcTable());
    // BoundAt answers 0 for a table that no bind has filled. The empty lookup list below adds that
    // the raster port names were not even asked for.
    EXPECT_EQ(TYVSharedBuffProcTable().BoundAt(), 0u);
    EXPECT_EQ(NIVProcTable().BoundAt(), 0u);
    EXPECT_EQ(ZEBRasterPortProcTable().BoundAt(), 0u);
    EXPECT_TRUE(fake().LookedUp("ZEBRasterPortInterface").empty());
}

TEST_F(LoadTest, LooksUpTheEntryProceduresFirstByTheirOwnNameTwice) {
    ASSERT_EQ(Load(), 1);
    std::vector<imaging_fake::Lookup> lookups = fake().Lookups();
    ASSERT_GE(lookups.size(), 5u);
    // The five entry procedures are asked for under the table name TYV, with the same text as
    // short and long name, in the order of kEntryNames.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lookups[i].table, "TYV");
        EXPECT_EQ(lookups[i].shortName, imaging_fake::kEntryNames[i]);
        EXPECT_EQ(lookups[i].longName, imaging_fake::kEntryNames[i]);
    }
    EXPECT_EQ(lookups[5].table, "TYVContainerInterface");
}

TEST_F(LoadTest, NilLookupProcedureFails) {
    EXPECT_EQ(LoadImagingGlue(nullptr), 0);
    EXPECT_FALSE(IsImagingGlueLoaded());
    EXPECT_EQ(fake().LookupCount(), 0);
}

class MissingEntryProcTest : public ImagingGlueTest, public ::testing::WithParamInterface<const char*> {};

// Runs once for each entry name, so each of them is shown to be required. The container table is
// the first one bound, so no lookup for it means the load stopped before binding began.
TEST_P(MissingEntryProcTest, FailsBeforeBindingAnyTable) {
    fake().Omit("TYV", GetParam());
    EXPECT_EQ(Load(), 0);
    EXPECT_FALSE(IsImagingGlueLoaded());
    EXPECT_TRUE(fake().LookedUp("TYVContainerInterface").empty());
}

INSTANTIATE_TEST_SUITE_P(EachEntryProc, MissingEntryProcTest, ::testing::ValuesIn(imaging_fake::kEntryNames));

struct MissingTableCase {
    const char* table;
    const char* missing;          // a short name of that table
    // For the first three cases this is the next table in load order. For the memory table, the
    // last of the four, it is one that a successful load does not look up either.
    const char* notLookedUp;      // a table the load never reaches
};

class MissingBaseTableTest : public ImagingGlueTest, public ::testing::WithParamInterface<MissingTableCase> {};

TEST_P(MissingBaseTableTest, FailsAndGoesNoFurther) {
    // One missing short name is enough to fail the table, and with it the whole load. The tables
    // are bound in the order container, error, string, memory, so each case stops one step later
    // than the one before.
    fake().Omit(GetParam().table, GetParam().missing);
    EXPECT_EQ(Load(), 0);
    EXPECT_FALSE(IsImagingGlueLoaded());
    EXPECT_TRUE(fake().LookedUp(GetParam().notLookedUp).empty());
    // No node was initialised: the option keys were never interned.
    EXPECT_EQ(fake().AtomRefs(ZEB_CCO_keys::kKeyTexts[0]), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachLoadTable, MissingBaseTableTest,
    ::testing::Values(MissingTableCase{"TYVContainerInterface", "GetMethod", "TYVErrorInterface"},
                      MissingTableCase{"TYVErrorInterface", "GetCoreError", "TYVStringInterface"},
                      MissingTableCase{"TYVStringInterface", "NewStringAtom", "TYVMemoryInterface"},
                      MissingTableCase{"TYVMemoryInterface", "Free", "ZEBRasterPortInterface"}));

TEST_F(LoadTest, NilCoreErrorZeroFails) {
    // The container and error tables bind normally here, but core error zero comes back nil. As no
    // string table lookup follows, the load must fetch that error between binding the error table
    // and the string table.
    fake().nilCoreError0 = true;
    EXPECT_EQ(Load(), 0);
    EXPECT_TRUE(fake().LookedUp("TYVStringInterface").empty());
}

TEST_F(LoadTest, TerminateListRunsInTheReverseOfConstructionOrder) {
    const LazyTerminateList& list = TYVTerminateList();
    std::vector<const LazyTerminate*> nodes;
    // Nodes are linked in at the head, so walking from it gives the latest constructed first. The
    // expected list therefore fixes the order in which the glue's own nodes are initialised. Six
    // nodes also means that stack nodes of other tests have left the list.
    for (const LazyTerminate* node = list.head; node; node = node->Next()) nodes.push_back(node);
    const std::vector<const LazyTerminate*> expected = {
        &ZEBCCOKeys(),          &QXODictionaryVTabList(),   &ConstQXODictionaryVTabList(),
        &ZEBPortTerminator(), &ZEBGraphixPortTerminator(), &ZEBGStatePortTerminator()};
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(list.count, 6);
    for (const LazyTerminate* node : nodes) EXPECT_EQ(node->Level(), 8);
}

TEST_F(LoadTest, FirstNodeFailingTerminatesNothing) {
    std::vector<std::string> log;
    // This node stands ahead of the option keys in the list. Its failure ends the load before they
    // are interned, and since nothing was initialised before it, there is nothing to terminate.
    RecordingNode first(log, "first", false);   // constructed last: the head
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"init first"}));
    EXPECT_EQ(fake().AtomRefs(ZEB_CCO_keys::kKeyTexts[0]), 0);
}

TEST_F(LoadTest, ThirdNodeFailingTerminatesTheFirstTwoInListOrder) {
    std::vector<std::string> log;
    // Declared in reverse, because each new node becomes the head: the list then reads first,
    // second, third. When third fails, the two initialised before it are terminated, going forward
    // from the head and not backward. The failing node gets no Terminate call.
    RecordingNode third(log, "third", false);
    RecordingNode second(log, "second");
    RecordingNode first(log, "first");
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"init first", "init second", "init third", "term first", "term second"}));
}

TEST_F(LoadTest, NodesOutsideTheLevelRangeAreNotInitialised) {
    std::vector<std::string> log;
    // Both out-of-range nodes would answer false, so initialising either would fail the load. A
    // load that answers 1 proves they were skipped, and the edge node shows that level 65000 still
    // belongs to the range.
    RecordingNode below(log, "below", false, -1);
    RecordingNode above(log, "above", false, 65001);
    RecordingNode edge(log, "edge", true, 65000);
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"init edge"}));
}

TEST_F(LoadTest, SecondLoadAfterSuccessAnswersOneWithoutBinding) {
    ASSERT_EQ(Load(), 1);
    fake().ClearRecords();
    EXPECT_EQ(Load(), 1);
    // Once the glue is loaded the argument no longer matters: even a nil procedure is answered
    // with 1, and no name is looked up.
    EXPECT_EQ(LoadImagingGlue(nullptr), 1);
    EXPECT_EQ(fake().LookupCount(), 0);
}

TEST_F(LoadTest, SecondLoadAfterFailureDoesNotClaimSuccess) {
    fake().Omit("TYVStringInterface", "GetCString");
    ASSERT_EQ(Load(), 0);
    // The lookup procedure stays recorded, but that is no binding.
    EXPECT_EQ(Load(), 0);
    // The same nil argument that is accepted after a successful load is refused here, since an
    // earlier failed attempt does not count as loaded.
    EXPECT_EQ(LoadImagingGlue(nullptr), 0);
    EXPECT_FALSE(IsImagingGlueLoaded());
}

TEST_F(LoadTest, SecondLoadAfterFailureBindsEverythingAgain) {
    fake().Omit("TYVStringInterface", "GetCString");
    ASSERT_EQ(Load(), 0);
    fake().Restore("TYVStringInterface", "GetCString");
    // Dropping the records of the failed attempt makes the lookup count below belong to the second
    // load alone. One full set of kCount names means that the container table was gone through
    // once more from the start.
    fake().ClearRecords();
    EXPECT_EQ(Load(), 1);
    EXPECT_TRUE(IsImagingGlueLoaded());
    // The container table, already bound by the failed attempt, was bound again.
    EXPECT_EQ(fake().LookedUp("TYVContainerInterface").size(), TYVContainerProcs::kCount);
    EXPECT_EQ(fake().AtomRefs(ZEB_CCO_keys::kKeyTexts[27]), 1);
}

TEST_F(LoadTest, UnloadTerminatesNodesInListOrderAndForgetsTheProcedure) {
    std::vector<std::string> log;
    RecordingNode second(log, "second");
    RecordingNode first(log, "first");
    ASSERT_EQ(Load(), 1);
    // Removes the init entries, so the comparison below sees just what the unload asks of the
    // nodes. Unloading walks the list from the head, in the same direction as loading.
    log.clear();
    UnloadImagingGlue();
    EXPECT_EQ(log, (std::vector<std::string>{"term first", "term second"}));
    EXPECT_FALSE(IsImagingGlueLoaded());
    // The option keys were released.
    for (const char* key : ZEB_CCO_keys::kKeyTexts) EXPECT_EQ(fake().AtomRefs(key), 0) << key;
    EXPECT_TRUE(ZEBCCOKeys().Key(0).Empty());
}

TEST_F(LoadTest, UnloadReleasesThePresetErrors) {
    // The counts are compared with their values before the load, so holds that exist apart from
    // the glue do not matter. The load adds one count to each of the two preset errors, and the
    // unload takes that one back.
    const int before0 = fake().ErrorRefs(fake().CoreError(0));
    const int before1 = fake().ErrorRefs(fake().CoreError(1));
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(fake().ErrorRefs(fake().CoreError(0)), before0 + 1);
    EXPECT_EQ(fake().ErrorRefs(fake().CoreError(1)), before1 + 1);
    UnloadImagingGlue();
    EXPECT_EQ(fake().ErrorRefs(fake().CoreError(0)), before0);
    EXPECT_EQ(fake().ErrorRefs(fake().CoreError(1)), before1);
}

TEST_F(LoadTest, TablesKeepTheirEntriesAfterUnloadButBindNothingMore) {
    ASSERT_EQ(Load(), 1);
    ASSERT_NE(BindZEBPathProcs(), nullptr);
    UnloadImagingGlue();
    ExpectEntriesFromFake(TYVContainerProcTable());
    ExpectEntriesFromFake(ZEBPathProcTable());
    // The moved counter makes the path table stale, so the next bind cannot answer from the
    // entries it kept. It would have to look the names up again, and without a lookup procedure it
    // gives nil after zero lookups.
    fake().BumpCounter();
    fake().ClearRecords();
    EXPECT_EQ(BindZEBPathProcs(), nullptr);
    EXPECT_EQ(fake().LookupCount(), 0);
}

TEST_F(LoadTest, UnloadWithoutLoadDoesNothing) {
    std::vector<std::string> log;
    RecordingNode node(log, "node");
    UnloadImagingGlue();
    // The unload checks for a loaded glue before it walks the list, so a node that was never
    // initialised is not terminated.
    EXPECT_TRUE(log.empty());
}

TEST_F(LoadTest, LoadsAgainAfterUnload) {
    ASSERT_EQ(Load(), 1);
    UnloadImagingGlue();
    EXPECT_EQ(Load(), 1);
    EXPECT_TRUE(IsImagingGlueLoaded());
    // One count after load, unload and load: the first round gave its count back, and the second
    // interned the keys afresh.
    EXPECT_EQ(fake().AtomRefs(ZEB_CCO_keys::kKeyTexts[0]), 1);
}

} // namespace
