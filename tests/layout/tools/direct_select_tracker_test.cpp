// The direct selection tool's tracker on the hit-test fixture: which
// tracker a press hands to from the keys and what lies under the point,
// what it selects itself, and its flags and handler classes.
#include <gtest/gtest.h>

#include "tools_test_support.h"
#include "cmd/undo_history.h"
#include "doc/adornment_objects.h"
#include "widgets/path_point_tracking.h"

namespace {

using namespace tools_test;
using hit_test_fixture::kBlue;
using hit_test_fixture::kGroup;
using hit_test_fixture::kMember;
using hit_test_fixture::kTop;

constexpr ZQPoint kOverlap{225, 175}, kOnBlue{120, 100}, kOnMember{330, 280}, kEmptyPage{550, 320};

class DirectSelectTrackerTest : public ToolPressTest {
protected:
    void SetUp() override {
        ToolPressTest::SetUp();
        Utils<IToolboxUtils> toolbox;
        ASSERT_TRUE(toolbox->SetActiveTool(kDirectSelectToolBoss));
    }
};

TEST_F(DirectSelectTrackerTest, APressHandsOverFromTheKeysAndWhatLiesUnderThePoint) {
    struct Case {
        const char* name;
        std::vector<UID> before;
        ZQPoint at;
        uint32_t keys;
        std::vector<std::string> started;
        std::vector<UID> after;
        int32 flags;  // the move data's; 0: not set
    };
    const Case cases[] = {
        // The group selection takes the innermost item under the point and
        // hands the press to the move tracker with the group flags.
        {"Option: the group selection, before any hit test", {}, kOnMember, kOption, {"MoveTracker"}, {kMember}, 4},
        {"Command and Option: the direction of a point", {}, kOnMember, kCommand | kOption,
         {"ConvertDirectionToolTracker"}, {}, 0},
        {"a member of a group: the member alone", {}, kOnMember, kNone, {"MoveTracker"}, {kMember}, 2},
        {"a member of a selected group: the group leaves the selection", {kGroup}, kOnMember, kNone,
         {"MoveTracker"}, {kMember}, 2},
        {"a plain item", {}, kOnBlue, kNone, {"MoveTracker"}, {kBlue}, 2},
        {"Command selects through: the front one", {}, kOverlap, kCommand, {"MoveTracker"}, {kTop}, 2},
        {"Command again: the one behind", {kTop}, kOverlap, kCommand, {"MoveTracker"}, {kBlue}, 2},
        {"Shift and Command: select-through flags", {}, kOnBlue, kShift | kCommand, {"MoveTracker"}, {kBlue}, 522},
        {"the empty page: the host's selection tracking", {kBlue}, kEmptyPage, kNone, {"DirectSelectTracker"},
         {kBlue}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.before);
        MoveData()->ExchangeIsSet();
        Press(c.at, c.keys, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(Selection(), c.after);
        const bool set = MoveData()->ExchangeIsSet();
        EXPECT_EQ(set, c.flags != 0);
        if (set) {
            EXPECT_EQ(MoveData()->GetValue(), c.flags);
        }
    }
}

TEST_F(DirectSelectTrackerTest, TheSecondAdornmentsClickLetsTheHostsSelectionTrackingRunAfterIt) {
    // The first kind's click ends the press; the second's is followed by
    // the host's selection tracking.
    struct Adornment {
        ClassID adornment;
        std::vector<std::string> started;
    };
    for (const Adornment& a : {Adornment{ClassID{138514}, {}}, Adornment{ClassID{11446}, {"DirectSelectTracker"}}}) {
        SCOPED_TRACE(a.adornment.Get());
        fBosses.Define({{a.adornment, std::nullopt, {{IID_IADORNMENTSHAPE, kCoveringAdornmentImpl}}}});
        Adorn(kBlue, a.adornment);
        qvh::AdornmentObjects::Clear();
        Press(kOnBlue, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
        EXPECT_EQ(started, a.started);
        ASSERT_EQ(qvh::AdornmentObjects::Clicks().size(), 1u);
        EXPECT_EQ(qvh::AdornmentObjects::Clicks()[0].item.GetUID(), kBlue);
        InterfacePtr<IPageItemAdornmentList> list(
            static_cast<IPageItemAdornmentList*>(db->Instantiate(kBlue, IID_IPAGEITEMADORNMENTLIST)));
        list->RemoveAdornment(a.adornment);
    }
}

// The open path 202 runs from (50, 260) to (250, 340) on spread 1.
class PathPointDragTest : public DirectSelectTrackerTest {
protected:
    std::vector<ZQPoint> Anchors() {
        InterfacePtr<IPathGeometry> path(static_cast<IPathGeometry*>(db->Instantiate(hit_test_fixture::kOpenPath,
                                                                                     IID_IPATHGEOMETRY)));
        std::vector<ZQPoint> out;
        for (int32 i = 0; path && i < path->GetNumPoints(0); ++i) out.push_back(path->GetPathPoint(0, i).anchor);
        return out;
    }
    // Moves the running tracker's pointer to `inner` (spread 1) and lets the
    // button go there unless `abort`, which presses Escape instead.
    void DragTo(ZQPoint inner, bool abort = false) {
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        ASSERT_TRUE(running);
        const POINT g = GlobalAt(hit_test_fixture::kSpread1, inner);
        qvh::test::SetGlobalMouseLocation(g);
        QLEvent move(IEvent::kMouseMove, g);
        move.buttons = IEvent::kLeftButton;
        running->HandleContinueTracking(&move);
        if (abort) {
            running->AbortTracking(nullptr);
            return;
        }
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
        QLEvent up(IEvent::kLButtonUp, g);
        running->EndTracking(&up);
    }
    size_t Steps() { return qvh::UndoHistory(db).StepNames().size(); }
    // The anchors are where `expected` says, to the point that whole window
    // pixels of the fixture's zoom reach.
    void ExpectAnchorsNear(const std::vector<ZQPoint>& expected) {
        const std::vector<ZQPoint> anchors = Anchors();
        ASSERT_EQ(anchors.size(), expected.size());
        for (size_t i = 0; i < anchors.size(); ++i) {
            EXPECT_NEAR(anchors[i].x, expected[i].x, 1.0) << i;
            EXPECT_NEAR(anchors[i].y, expected[i].y, 1.0) << i;
        }
    }
};

TEST_F(PathPointDragTest, APressOnAnAnchorDragsThatPointAloneAsOneUndoStep) {
    const size_t before = Steps();
    Press({250, 340}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    EXPECT_EQ(started, std::vector<std::string>{"PathPointTracker"});
    DragTo({270, 300});
    ExpectAnchorsNear({{50, 260}, {270, 300}});
    EXPECT_EQ(Anchors()[0], (ZQPoint{50, 260}));
    ASSERT_EQ(Steps(), before + 1);
    EXPECT_EQ(qvh::UndoHistory(db).StepNames().back(), "Move Points");
    ASSERT_TRUE(qvh::UndoHistory(db).Undo());
    EXPECT_EQ(Anchors(), (std::vector<ZQPoint>{{50, 260}, {250, 340}}));
}

TEST_F(PathPointDragTest, EscapeOrNoMoveLeavesThePathAndTheHistoryAsTheyWere) {
    const size_t before = Steps();
    for (bool abort : {true, false}) {
        SCOPED_TRACE(abort);
        Press({250, 340}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
        DragTo(abort ? ZQPoint{290, 310} : ZQPoint{250, 340}, abort);
        EXPECT_EQ(Anchors(), (std::vector<ZQPoint>{{50, 260}, {250, 340}}));
        EXPECT_EQ(Steps(), before);
    }
}

TEST_F(PathPointDragTest, APointSelectedWithAnotherMovesWithIt) {
    // Shift adds the second point; a press on a selected point keeps both.
    Press({50, 260}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    DragTo({50, 260});
    Press({250, 340}, kShift, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    DragTo({250, 340});
    Press({250, 340}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    DragTo({260, 350});
    ExpectAnchorsNear({{60, 270}, {260, 350}});
}

TEST_F(DirectSelectTrackerTest, TheFlagsAndHandlerClassFollowTheKeysHeld) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<ITracker> tracker(factory->QueryTracker(kLayoutWidgetBoss, kDirectSelectToolBoss));
    auto* direct = dynamic_cast<CSelectionTracker*>(tracker.get());
    ASSERT_TRUE(direct);
    struct Keys {
        uint32_t held;
        int32 flags;
        ClassID handler;
    };
    for (const Keys& k : {Keys{kNone, 2, kDirSelHitTestHandlerBoss}, Keys{kShift, 2, kDirSelHitTestHandlerBoss},
                          Keys{kShift | kCommand, 522, kDirSelSelectThroughHitTestHandlerBoss},
                          Keys{kShift | kCommand | kOption, 2, kDirSelHitTestHandlerBoss}}) {
        SCOPED_TRACE(k.held);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyShift, k.held & kShift);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, k.held & kCommand);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyAlt, k.held & kOption);
        EXPECT_EQ(direct->GetHitTestFlags(), k.flags);
        EXPECT_EQ(direct->GetHitTestHandlerBossClass(), k.handler);
        EXPECT_EQ(direct->GetSelectThroughIterateFlags(), 61);
    }
}

TEST_F(DirectSelectTrackerTest, AMissingGroupSelectTrackerIsReportedAndThePressGoesToTheHostsTracking) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    const ClassID registered = factory->GetTrackerClass(kLayoutWidgetBoss, kGroupSelectToolBoss);
    factory->RemoveTracker(kLayoutWidgetBoss, kGroupSelectToolBoss);
    qvh::AssertionLog::Clear();
    Press(kOnMember, kOption, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    EXPECT_EQ(qvh::AssertionLog::Count("DirectSelectTracker - can't find a group select tracker"), 1);
    EXPECT_EQ(started, std::vector<std::string>{"DirectSelectTracker"});
    factory->InstallTracker(kLayoutWidgetBoss, kGroupSelectToolBoss, registered);
}

} // namespace
