// Clearing and copying selected path points on the editing fixture: 330 an
// open path of five points P0..P4, 331 a closed square A, B, C, D.
#include "editing_fixture.h"

#include "doc/page_item.h"
#include "doc/page_item_notices.h"

namespace {

using namespace editing_fixture;

// The SelectPoints helper addresses path 0 of an item, so each of these is used as an item with
// one path.
constexpr UID kOpen{330}, kClosed{331};
// Segment k runs from point k to the next one; on the closed square segment 3 leads from D back to
// A.
constexpr int32 kA = PointSelector::kAnchorPoint, kS = PointSelector::kSegment;

// Selects single points through the path selection suite, runs Clear or Copy on the scrap suite,
// and compares the resulting paths as text. The suite comes from the selection manager, so it is
// queried after the base set-up and released before the base tear-down.
class PathPointsScrapTest : public EditingTest {
protected:
    std::string DocumentFile() const override { return EditingFixturePath(); }
    void SetUp() override {
        EditingTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before the manager is used.
        if (HasFatalFailure()) return;
        path.reset(static_cast<IPathSelectionSuite*>(manager->QuerySuite(IID_IPATHSELECTIONSUITE)));
        ASSERT_TRUE(path);
    }
    void TearDown() override {
        path.reset();
        EditingTest::TearDown();
    }
    // Selects the points (path 0) of the items, in path-selection mode.
    void SelectPoints(const std::vector<std::pair<UID, std::vector<std::pair<int32, int32>>>>& points) {
        // The order matters: the items are selected first, then path-selection mode is switched
        // on, and only then are the points put in place of whatever path selection there was.
        UIDList items(db);
        for (auto& [item, selectors] : points) items.Append(item);
        suite->SelectPageItems(items, Selection::kReplace, Selection::kDontScroll);
        path->SetPathSelectionMode(1);
        PathSelectionList list(db);
        for (auto& [item, selectors] : points) {
            std::vector<PointSelector> s;
            // The leading 0 is the path index; a pair from the caller supplies the point's index
            // and whether its anchor or its segment is meant.
            for (auto [point, kind] : selectors) s.push_back({0, point, kind, 0});
            list.Add(item, s);
        }
        // A failure here ends only this helper; the calling test runs on with the wrong selection,
        // though it is marked as failed.
        ASSERT_EQ(path->ReplacePathSelection(list, 0), kSuccess);
    }
    // The item's paths as "x,y x,y ... open|closed", one per path.
    static std::vector<std::string> Paths(IDataBase* database, UID item) {
        InterfacePtr<IPathGeometry> g(static_cast<IPathGeometry*>(database->Instantiate(item, IID_IPATHGEOMETRY)));
        std::vector<std::string> out;
        // An item without path geometry gives an empty list instead of a crash.
        for (int32 p = 0; g && p < g->GetNumPaths(); ++p) {
            std::string text;
            for (int32 k = 0; k < g->GetNumPoints(p); ++k) {
                // Coordinates are cut to whole numbers, so a shift of less than one unit can go
                // unnoticed.
                const ZQPoint a = g->GetPathPoint(p, k).anchor;
                text += std::to_string(static_cast<int>(a.x)) + "," + std::to_string(static_cast<int>(a.y)) + " ";
            }
            out.push_back(text + (g->IsPathOpen(p) ? "open" : "closed"));
        }
        return out;
    }
    InterfacePtr<IPathSelectionSuite> path;
};

// Each ends in a space, as Paths writes after every point, so that a sum such as A + B + "open"
// equals its output exactly.
const std::string A = "300,600 ", B = "400,600 ", C = "400,700 ", D = "300,700 ";
const std::string P0 = "50,600 ", P1 = "100,650 ", P2 = "150,600 ", P3 = "200,650 ", P4 = "250,600 ";

TEST_F(PathPointsScrapTest, ClearOpensSplitsAndDeletesPathByPath) {
    struct Case {
        const char* what;
        UID item;
        std::vector<std::pair<int32, int32>> points;
        std::vector<std::string> after;  // the item's paths; empty: deleted
        std::vector<std::string> copy;   // the second item's paths, when split off
    };
    // Opening a closed path moves its start behind the gap: without segment 1 (B to C) the square
    // reads C, D, A, B, and without anchor 2 (C) it reads D, A, B. An open path breaks in two
    // instead: without P2, P0 and P1 stay in the item while P3 and P4 go to a new one.
    const std::vector<Case> cases = {
        {"closing segment: the path only opens", kClosed, {{3, kS}}, {A + B + C + D + "open"}, {}},
        {"segment of a closed path: opened there", kClosed, {{1, kS}}, {C + D + A + B + "open"}, {}},
        {"inner anchor of a closed path", kClosed, {{2, kA}}, {D + A + B + "open"}, {}},
        {"end point of an open path", kOpen, {{0, kA}}, {P1 + P2 + P3 + P4 + "open"}, {}},
        {"inner anchor of an open path: two items", kOpen, {{2, kA}}, {P0 + P1 + "open"}, {P3 + P4 + "open"}},
        {"segment of an open path: two items", kOpen, {{1, kS}}, {P0 + P1 + "open"}, {P2 + P3 + P4 + "open"}},
        {"anchor with its segments: only the anchor", kOpen, {{1, kS}, {2, kA}, {2, kS}}, {P0 + P1 + "open"},
         {P3 + P4 + "open"}},
        {"every point: the item goes", kClosed, {{0, kA}, {1, kA}, {2, kA}, {3, kA}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = Json();
        // Counted before the clear, as the layer should lose one item on a deletion, gain one on a
        // split and otherwise stay the same.
        const size_t items = ItemsOfLayer(kSpread1, kArtLayer).size();
        SelectPoints({{c.item, c.points}});
        ASSERT_TRUE(scrap->CanCopySelection());
        EXPECT_EQ(scrap->Clear(), kSuccess);
        EXPECT_EQ(db->IsValidUID(c.item), !c.after.empty());
        if (!c.after.empty()) { EXPECT_EQ(Paths(db, c.item), c.after); }
        const std::vector<UID> art = ItemsOfLayer(kSpread1, kArtLayer);
        if (c.copy.empty()) {
            EXPECT_EQ(art.size(), items - (c.after.empty() ? 1 : 0));
        } else {
            ASSERT_EQ(art.size(), items + 1);
            // The split-off item is expected last in the layer's list.
            EXPECT_EQ(Paths(db, art.back()), c.copy);
            EXPECT_TRUE(target->IsItemSelected(art.back()));  // joins the selection
        }
        EXPECT_EQ(History().StepNames().back(), "Clear");
        // One undo must restore the whole document, split or deletion included; the next case
        // relies on that state.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Json(), before);
    }
}

TEST_F(PathPointsScrapTest, ALockedItemKeepsItsPoints) {
    {
        // The scope closes before the snapshot below, so the lock is already part of the state
        // compared.
        qvh::model::BuildingScope building(document);
        InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(kOpen, IID_IPAGEITEMDATA)));
        data->SetLocked(1);
    }
    const std::string before = Json();
    SelectPoints({{kOpen, {{2, kA}}}});
    // The result is left unchecked: what counts is that the document stays as it was.
    scrap->Clear();
    EXPECT_EQ(Json(), before);
}

TEST_F(PathPointsScrapTest, CopyPutsTheSelectedRunsIntoTheScrap) {
    struct Case {
        const char* what;
        std::vector<std::pair<UID, std::vector<std::pair<int32, int32>>>> points;
        std::vector<std::vector<std::string>> scrapItems;  // the paths of each item on the scrap
    };
    // Segments decide what is copied: neighbouring ones join into one open run, even across the
    // start of a closed path, where segments 3 and 0 give D, A, B. Anchors alone give nothing,
    // unless all of them are selected, which copies the item still closed.
    const std::vector<Case> cases = {
        {"a run of two segments", {{kOpen, {{1, kS}, {2, kA}, {2, kS}}}}, {{P1 + P2 + P3 + "open"}}},
        {"a closed path's segment round its start", {{kClosed, {{3, kS}, {0, kA}, {0, kS}}}}, {{D + A + B + "open"}}},
        {"only anchors: nothing", {{kOpen, {{1, kA}, {3, kA}}}}, {}},
        {"a whole item goes whole", {{kClosed, {{0, kA}, {1, kA}, {2, kA}, {3, kA}}}}, {{A + B + C + D + "closed"}}},
        // The first copy replaces the scrap, the next ones add to it.
        {"two items", {{kOpen, {{0, kS}}}, {kClosed, {{1, kS}}}}, {{P0 + P1 + "open"}, {B + C + "open"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Something on the scrap before, which every copy replaces.
        Select({UID{300}});
        ASSERT_EQ(scrap->Copy(clipboard.get()), kSuccess);
        const std::string before = Json();
        SelectPoints(c.points);
        // Success is expected even when the selection yields nothing to copy.
        EXPECT_EQ(scrap->Copy(clipboard.get()), kSuccess);
        const UIDList onScrap = qvh::Scrap::Items();
        std::vector<std::vector<std::string>> got;
        if (c.scrapItems.empty()) {
            EXPECT_EQ(onScrap.Length(), 1);  // the earlier copy, untouched
        } else {
            for (UID uid : onScrap.Items()) got.push_back(Paths(onScrap.GetDataBase(), uid));
            EXPECT_EQ(got, c.scrapItems);
        }
        EXPECT_EQ(Json(), before);
        // SelectPoints left this mode on; it is switched off before the next round selects item
        // 300 as a whole.
        path->SetPathSelectionMode(0);
    }
}

TEST_F(PathPointsScrapTest, PartsOfALockedItemGoToTheScrapUnlocked) {
    {
        qvh::model::BuildingScope building(document);
        InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(kOpen, IID_IPAGEITEMDATA)));
        data->SetLocked(1);
    }
    // A single segment, so that a part is copied and not the whole item.
    SelectPoints({{kOpen, {{1, kS}}}});
    ASSERT_EQ(scrap->Copy(clipboard.get()), kSuccess);
    const UIDList onScrap = qvh::Scrap::Items();
    ASSERT_EQ(onScrap.Length(), 1);
    InterfacePtr<IPageItemData> copy(
        static_cast<IPageItemData*>(onScrap.GetDataBase()->Instantiate(onScrap.At(0), IID_IPAGEITEMDATA)));
    EXPECT_FALSE(copy->IsLocked());
}

} // namespace

namespace {

using namespace editing_fixture;

// Takes over the set-up and helpers unchanged, under a suite name of its own.
class PathPointsDeleteTest : public PathPointsScrapTest {};

TEST_F(PathPointsDeleteTest, ADeleteCommandWithoutItsIntegerIsNotRun) {
    // The host's delete command as a host without its integer data would have it.
    fBosses.Define({{kDeleteCmdBoss, std::nullopt, {{IID_ICOMMAND, kDeletePageItemsCmdImpl}}}});
    const std::string before = Json();
    // With every point selected, Clear has to delete the item itself, which is what brings the
    // delete command into play.
    SelectPoints({{kClosed, {{0, kA}, {1, kA}, {2, kA}, {3, kA}}}});
    EXPECT_NE(scrap->Clear(), kSuccess);
    EXPECT_GE(qvh::AssertionLog::Count("Missing private IntData on delete command"), 1);
    EXPECT_TRUE(db->IsValidUID(kClosed));
    // Resets the global error code after the refused command, so that it does not carry over into
    // what follows.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(Json(), before);
}

} // namespace
