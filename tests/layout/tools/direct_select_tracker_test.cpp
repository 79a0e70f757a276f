// The direct selection tool's tracker on the hit-test fixture: which
// tracker a press hands to from the keys and what lies under the point,
// what it selects itself, and its flags and handler classes.
#include <gtest/gtest.h>

#include <optional>

#include "tools_test_support.h"
#include "cmd/undo_history.h"
#include "doc/adornment_objects.h"
#include "widgets/input_services.h"
#include "tracking/path_point_tracking.h"
#include "tracking/selection_tracker.h"
#include "widgets/rollover_state.h"
#include "om/registry.h"
#include "om/utils.h"
#include "testkit/host_hooks.h"

namespace {

using namespace tools_test;
using hit_test_fixture::kBlue;
using hit_test_fixture::kGroup;
using hit_test_fixture::kMember;
using hit_test_fixture::kTop;
using hit_test_fixture::kUnfilled;

// 205: another member of the group.
constexpr UID kOtherMember{205};
// On 200's left edge away from its handles.
constexpr ZQPoint kOverlap{225, 175}, kOnBlue{120, 100}, kOnMember{330, 280}, kEmptyPage{550, 320},
    kBlueEdge{50, 100};

// Makes the direct selection tool the active one before each test, since the tracker's choices
// depend on the active tool as well as on the tool a press is sent to.
class DirectSelectTrackerTest : public ToolPressTest {
protected:
    void SetUp() override {
        ToolPressTest::SetUp();
        Utils<IToolboxUtils> toolbox;
        ASSERT_TRUE(toolbox->SetActiveTool(kDirectSelectToolBoss));
    }
};

// Each row sets a selection, presses once and compares three results: the trackers started, the
// selection left behind and the flags handed to the move. Shift shows how the earlier selection
// matters: the same member is taken alone when nothing or a lone member is selected, but its whole
// group joins when another item is.
TEST_F(DirectSelectTrackerTest, APressHandsOverFromTheKeysAndWhatLiesUnderThePoint) {
    struct Case {
        const char* name;
        std::vector<UID> before;
        ZQPoint at;
        uint32_t keys;
        // Names of the trackers the press started; empty means that the press was finished without
        // any tracking.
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
        {"Shift on a member with nothing selected: the member", {}, kOnMember, kShift, {"MoveTracker"}, {kMember}, 2},
        {"Shift on a member beside another item: its group joins", {kBlue}, kOnMember, kShift, {"MoveTracker"},
         {kBlue, kGroup}, 2},
        {"Shift on a member beside a lone member: the member joins", {kOtherMember}, kOnMember, kShift,
         {"MoveTracker"}, {kOtherMember, kMember}, 2},
        // The selection is asked before the item under the press.
        {"Command on the outline of a selected item: it moves with the others", {kBlue, kUnfilled}, kBlueEdge,
         kCommand, {"MoveTracker"}, {kBlue, kUnfilled}, 2},
        {"a selected item's outline: its points replace the selection, nothing tracks", {kBlue, kUnfilled},
         kBlueEdge, kNone, {}, {kBlue}, 0},
        {"inside a selected item: the selection moves", {kBlue, kUnfilled}, kOnBlue, kNone, {"MoveTracker"},
         {kBlue, kUnfilled}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.before);
        // Reads and clears the mark in one call. Without this an earlier row's move would still
        // look set after the press, and the rows that expect no move would fail.
        MoveData()->ExchangeIsSet();
        Press(c.at, c.keys, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(Selection(), c.after);
        const bool set = MoveData()->ExchangeIsSet();
        EXPECT_EQ(set, c.flags != 0);
        // The value is compared only when this press set it, since otherwise it could be left from
        // an earlier row.
        if (set) {
            EXPECT_EQ(MoveData()->GetValue(), c.flags);
        }
    }
}

// Both adornments get the same shape implementation and lie on the same item, so the class ID
// alone accounts for the different outcome.
TEST_F(DirectSelectTrackerTest, TheSecondAdornmentsClickLetsTheHostsSelectionTrackingRunAfterIt) {
    // The first kind's click ends the press; the second's is followed by
    // the host's selection tracking.
    struct Adornment {
        ClassID adornment;
        std::vector<std::string> started;
    };
    for (const Adornment& a : {Adornment{ClassID{138514}, {}}, Adornment{ClassID{11446}, {"DirectSelectTracker"}}}) {
        SCOPED_TRACE(a.adornment.Get());
        // The boss must be defined before an item is adorned with it, because the shape is found
        // through this definition.
        fBosses.Define({{a.adornment, std::nullopt, {{IID_IADORNMENTSHAPE, kCoveringAdornmentImpl}}}});
        Adorn(kBlue, a.adornment);
        // Empties the click record, so the count of one below belongs to this press.
        qvh::AdornmentObjects::Clear();
        Press(kOnBlue, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
        EXPECT_EQ(started, a.started);
        ASSERT_EQ(qvh::AdornmentObjects::Clicks().size(), 1u);
        EXPECT_EQ(qvh::AdornmentObjects::Clicks()[0].item.GetUID(), kBlue);
        InterfacePtr<IPageItemAdornmentList> list(
            static_cast<IPageItemAdornmentList*>(db->Instantiate(kBlue, IID_IPAGEITEMADORNMENTLIST)));
        // Taken off again, or the second pass would press an item carrying both adornments and its
        // click could come from either.
        list->RemoveAdornment(a.adornment);
    }
}

// The open path 202 runs from (50, 260) to (250, 340) on spread 1.
class PathPointDragTest : public DirectSelectTrackerTest {
protected:
    // Reads the anchors of the item's first path straight from the database. A missing geometry
    // gives an empty list, so a comparison fails instead of the test crashing.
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
        // Needs a press that left a tracker running. The assertion returns from this helper alone,
        // so the calling test still goes on to its own checks.
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        ASSERT_TRUE(running);
        const POINT g = GlobalAt(hit_test_fixture::kSpread1, inner);
        // The mouse position is set as well as the event's, so a tracker gets the same point
        // whether it polls the mouse or reads the event.
        qvh::test::SetGlobalMouseLocation(g);
        QLEvent move(IEvent::kMouseMove, g);
        // Marks the left button as held during the move, as in a real drag.
        move.buttons = IEvent::kLeftButton;
        running->HandleContinueTracking(&move);
        if (abort) {
            running->AbortTracking(nullptr);
            return;
        }
        // The button state goes up before the release event is delivered, so the two agree when
        // the tracker ends.
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, false);
        QLEvent up(IEvent::kLButtonUp, g);
        running->EndTracking(&up);
    }
    size_t Steps() { return qvh::UndoHistory(db).StepNames().size(); }
    // The anchors are where `expected` says, to the point that whole window
    // pixels of the fixture's zoom reach.
    void ExpectAnchorsNear(const std::vector<ZQPoint>& expected) {
        const std::vector<ZQPoint> anchors = Anchors();
        // Fatal on purpose in effect: a differing count stops here, before the loop could index
        // past the end of the expected points.
        ASSERT_EQ(anchors.size(), expected.size());
        for (size_t i = 0; i < anchors.size(); ++i) {
            EXPECT_NEAR(anchors[i].x, expected[i].x, 1.0) << i;
            EXPECT_NEAR(anchors[i].y, expected[i].y, 1.0) << i;
        }
    }
};

// The press lands exactly on the second anchor, so the move is that point's alone: (250, 340) goes
// to (270, 300) while (50, 260) stays.
TEST_F(PathPointDragTest, APressOnAnAnchorDragsThatPointAloneAsOneUndoStep) {
    const size_t before = Steps();
    Press({250, 340}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    EXPECT_EQ(started, std::vector<std::string>{"PathPointTracker"});
    DragTo({270, 300});
    ExpectAnchorsNear({{50, 260}, {270, 300}});
    // An exact comparison, stricter than the one-point tolerance above: the other anchor must not
    // shift even by rounding.
    EXPECT_EQ(Anchors()[0], (ZQPoint{50, 260}));
    ASSERT_EQ(Steps(), before + 1);
    EXPECT_EQ(qvh::UndoHistory(db).StepNames().back(), "Move Points");
    // Undo must restore the exact coordinates, so here too no tolerance is allowed.
    ASSERT_TRUE(qvh::UndoHistory(db).Undo());
    EXPECT_EQ(Anchors(), (std::vector<ZQPoint>{{50, 260}, {250, 340}}));
}

// The first pass moves the pointer and then aborts, the second lets go where it pressed. Neither
// changes the path, so the second pass can start from the same anchors without any reset.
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

// (150, 300) is the midpoint between (50, 260) and (250, 340), away from both anchors. The drag to
// (170, 260) is a shift of (20, -40), which takes the anchors to (70, 220) and (270, 300) and
// keeps the segment's length and slope.
TEST_F(PathPointDragTest, APressOnASegmentOfAnUnselectedPathDragsItsTwoAnchors) {
    const size_t before = Steps();
    Press({150, 300}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    EXPECT_EQ(started, std::vector<std::string>{"PathPointTracker"});
    DragTo({170, 260});
    ExpectAnchorsNear({{70, 220}, {270, 300}});
    ASSERT_EQ(Steps(), before + 1);
    EXPECT_EQ(qvh::UndoHistory(db).StepNames().back(), "Move Points");
}

TEST_F(PathPointDragTest, APointSelectedWithAnotherMovesWithIt) {
    // Shift adds the second point; a press on a selected point keeps both.
    Press({50, 260}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    // A drag to the place of the press ends the tracker without moving anything, so the point
    // stays selected for the next press.
    DragTo({50, 260});
    Press({250, 340}, kShift, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    DragTo({250, 340});
    // No Shift here: a press on a point already selected keeps the other one too. The shift of
    // (10, 10) then reaches both, giving (60, 270) and (260, 350).
    Press({250, 340}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    DragTo({260, 350});
    ExpectAnchorsNear({{60, 270}, {260, 350}});
}

// The host taking every press's Option key for a gesture of its own.
class OptionTakingEventValues : public CZQUnknown<IEventValueUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int16 GetEventValue(IEvent*) const override { return 0; }
    // Answers yes for any event, whatever keys are held. The detail pointer may be null, so it is
    // written only when given.
    bool16 TakesOptionKey(IEvent*, int32* detail, int32) const override {
        if (detail) *detail = 1;
        return 1;
    }
};

class SelectedPathTest : public DirectSelectTrackerTest {
protected:
    // Fetched from the view's selection manager on first use and kept for the rest of the test, so
    // callers need the window that SetUp opens.
    IPathSelectionSuite* Paths() {
        if (!fPaths) {
            Utils<ISelectionUtils> utils;
            InterfacePtr<ISelectionManager> manager(utils->QueryViewSelectionManager(view));
            fPaths.reset(static_cast<IPathSelectionSuite*>(manager->QuerySuite(IID_IPATHSELECTIONSUITE)));
        }
        return fPaths.get();
    }
    // The open path selected, its points shown, with none, one or all of
    // its two anchors selected.
    void SelectPath(int32 anchors) {
        Select({hit_test_fixture::kOpenPath});
        ASSERT_TRUE(Paths());
        Paths()->SetPathSelectionMode(1);
        const UIDList path(db, hit_test_fixture::kOpenPath);
        // Points left selected by an earlier row are cleared first, so the count asked for does
        // not depend on what ran before.
        Paths()->DeselectPointsOfItems(path, 0);
        // Selects the anchor of the first point on the item's first path; the segment's other
        // anchor stays unselected.
        if (anchors == 1) Paths()->SelectPathPoint(path.GetRef(0), PointSelector{0, 0, PointSelector::kAnchorPoint}, 0);
        if (anchors == 2) Paths()->SelectAllPoints(path, 0);
    }
    // Asks the suite and not the geometry, so it counts points that are selected, from 0 to the
    // open path's 2.
    size_t SelectedAnchors() {
        std::vector<PointSelector> points;
        Paths()->GetSelectedPoints(UIDRef(db, hit_test_fixture::kOpenPath), &points);
        return points.size();
    }

private:
    // Private, so derived fixtures go through Paths(), which fills it; used directly it could
    // still be empty.
    InterfacePtr<IPathSelectionSuite> fPaths;
};

// A press on the middle of the path's one segment, away from both anchors.
struct OutlineCase {
    const char* name;
    // Passed to SelectPath, which knows 0, 1 and 2; another number would leave no point selected.
    int32 anchorsBefore;  // none, one or both selected
    uint32_t keys;
    std::vector<std::string> started;
    size_t anchorsAfter;
    int32 moveFlag;  // the move data's flag; -1: no move
};

class PathOutlineTest : public SelectedPathTest {
protected:
    // Shared by the two tables below, which differ in whether the host takes the Option key. Every
    // row presses the same spot, so points selected before and the keys held are the only things
    // that vary.
    void Run(const std::vector<OutlineCase>& cases) {
        for (const OutlineCase& c : cases) {
            SCOPED_TRACE(c.name);
            SelectPath(c.anchorsBefore);
            MoveData()->ExchangeIsSet();
            // Press answers false in all rows, with or without a tracker started, so the started
            // list is what tells them apart.
            EXPECT_FALSE(Press({150, 300}, c.keys, hit_test_fixture::kSpread1, kDirectSelectToolBoss));
            EXPECT_EQ(started, c.started);
            EXPECT_EQ(SelectedAnchors(), c.anchorsAfter);
            // Whatever happens to its points, the path itself stays the one selected item.
            EXPECT_EQ(Selection(), std::vector<UID>{hit_test_fixture::kOpenPath});
            const bool moved = MoveData()->ExchangeIsSet();
            EXPECT_EQ(moved, c.moveFlag >= 0);
            if (moved) {
                // The flag is 1 where both anchors were selected before the press, and 0 where the
                // press itself had to complete the selection.
                EXPECT_EQ(MoveData()->GetFlag(), c.moveFlag);
            }
            // A row may leave its tracker running; it is ended here so the next press starts with
            // none.
            EndRunningTracker();
        }
    }
};

// Without Shift, a press with no point selected spends itself on selecting both anchors, and a
// further press is needed to move. With one already selected, the same press completes the
// selection and moves at once. Shift works as a toggle: two selected become none, fewer become
// two.
TEST_F(PathOutlineTest, APressOnTheOutlineOfASelectedPathTakesItsPointsAsAWholeFirst) {
    Run({
        {"no point selected: all are, and nothing tracks", 0, kNone, {}, 2, -1},
        {"some selected: all are, and the path moves", 1, kNone, {"MoveTracker"}, 2, 0},
        {"all selected: the path moves as a whole", 2, kNone, {"MoveTracker"}, 2, 1},
        {"Shift with all selected: they are taken out, nothing tracks", 2, kShift, {}, 0, -1},
        {"Shift with some selected: all are added, the path moves", 1, kShift, {"MoveTracker"}, 2, 0},
        {"Shift with none selected: all are added, the path moves", 0, kShift, {"MoveTracker"}, 2, 0},
    });
}

// The host's event values replaced before the host builds its utilities.
class OptionTakenPathOutlineTest : public PathOutlineTest {
protected:
    // The replacement goes in before the base SetUp runs, because utilities built there would
    // otherwise already hold the usual implementation.
    void SetUp() override {
        fOptionTaken.emplace(kHostEventValueUtilsImpl, &CreateImplementation<OptionTakingEventValues>,
                             &DestroyImplementation<OptionTakingEventValues>);
        PathOutlineTest::SetUp();
    }
    void TearDown() override {
        PathOutlineTest::TearDown();
        // Put back after the base fixture is gone, so objects made from the replacement can still
        // be destroyed through it.
        fOptionTaken.reset();
    }
    // Optional, so that its life starts and ends inside SetUp and TearDown and not with the
    // fixture object.
    std::optional<qvh::test::ScopedImplementationOverride> fOptionTaken;
};

// Two rows turn out differently from the table above. With none selected the press now moves at
// once, and Shift with both selected keeps them where it would otherwise take them out.
TEST_F(OptionTakenPathOutlineTest, WhenTheHostTakesTheOptionKeyTheOutlineOnlyAddsThePoints) {
    Run({
        {"none selected: all are added, the path moves", 0, kNone, {"MoveTracker"}, 2, 0},
        {"Shift with all selected: they stay, the path moves", 2, kShift, {"MoveTracker"}, 2, 1},
    });
}

// No point is selected, yet a press on an anchor of the selected path starts the point tracker and
// not the outline's handling. Ending it without a drag must add no undo step.
TEST_F(SelectedPathTest, AnAnchorOfTheSelectedPathIsFoundAmongTheSelectionsHandles) {
    SelectPath(0);
    const size_t steps = qvh::UndoHistory(db).StepNames().size();
    Press({250, 340}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    EXPECT_EQ(started, std::vector<std::string>{"PathPointTracker"});
    EndRunningTracker();
    EXPECT_EQ(qvh::UndoHistory(db).StepNames().size(), steps);
}

TEST_F(DirectSelectTrackerTest, ALockedSelectedItemsHandleOnlyMoves) {
    // A press on a handle of a selected locked item goes to the move
    // tracker, which a locked item refuses: nothing moves or resizes.
    InterfacePtr<IPageItemData> top(static_cast<IPageItemData*>(db->Instantiate(kTop, IID_IPAGEITEMDATA)));
    ASSERT_TRUE(top);
    Select({kTop});
    // Locked after it is selected, so the test does not rely on a locked item being selectable.
    top->SetLocked(1);
    MoveData()->ExchangeIsSet();
    Press({350, 230}, kNone, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    EXPECT_EQ(started, std::vector<std::string>{"MoveTracker"});
    // The tracker was started but the move data stayed unset, which is how the refusal shows.
    EXPECT_FALSE(MoveData()->ExchangeIsSet());
    EXPECT_EQ(Selection(), std::vector<UID>{kTop});
}

TEST_F(DirectSelectTrackerTest, ALockIconInFrontOfTheItemPressedUnlocksAndSelectsItsItem) {
    // 212 (top layer) lies over 200; both show their lock icon.
    InterfacePtr<IPageItemData> top(static_cast<IPageItemData*>(db->Instantiate(kTop, IID_IPAGEITEMDATA)));
    ASSERT_TRUE(top);
    Adorn(kTop, kLockAdornment);
    Adorn(kBlue, kLockAdornment);
    for (uint32_t keys : {kNone, kShift}) {
        SCOPED_TRACE(keys);
        // Another item is selected beforehand so that replacing and adding give different results:
        // {kTop} without Shift, {kUnfilled, kTop} with it.
        Select({kUnfilled});
        // Locked anew in each pass, because the press in the pass before unlocked it.
        top->SetLocked(1);
        // The press is used up by the icon: it answers false and starts no tracker, so unlocking
        // cannot turn into a drag.
        EXPECT_FALSE(Press(kOverlap, keys, hit_test_fixture::kSpread1, kDirectSelectToolBoss));
        EXPECT_TRUE(started.empty());
        EXPECT_FALSE(top->IsLocked());
        const std::vector<UID> expected = keys ? std::vector<UID>{kUnfilled, kTop} : std::vector<UID>{kTop};
        EXPECT_EQ(Selection(), expected);
    }
}

// The press is sent to the direct selection tool in both passes. The active tool is what differs,
// and it decides between the rollover tracker and the ordinary move.
TEST_F(DirectSelectTrackerTest, UnderARolloverToolACommandPressOnAHandleGoesToItsRolloverTracker) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    // The rollover tool's tracker for an item's general press.
    const ClassID rolloverTracker{0xF0F601};
    // Registered under the item drag type, the entry this press is expected to look up; the name
    // derived from this class is what the started list must show.
    factory->InstallTracker(ClassID{551}, kItemDragTrackerType, rolloverTracker);
    fBosses.Define({{ClassID{119555}, std::nullopt, {{IID_ITOOL, kHostToolImpl}}, "RolloverTool"}});
    Utils<IToolboxUtils> toolbox;
    Select({kBlue});
    InterfacePtr<IRolloverState> rollover(view, IID_IROLLOVERSTATE);
    ASSERT_TRUE(rollover);
    struct Tool {
        ClassID tool;
        std::vector<std::string> started;
    };
    // The direct selection tool itself: Command on the handle is no
    // rollover press.
    for (const Tool& t : {Tool{ClassID{119555}, {qvh::BossDefinitions::ClassName(rolloverTracker)}},
                          Tool{kDirectSelectToolBoss, {"MoveTracker"}}}) {
        SCOPED_TRACE(t.tool.Get());
        ASSERT_TRUE(toolbox->SetActiveTool(t.tool));
        Select({kBlue});
        rollover->SetRolloverItem(UIDRef(db, kBlue));
        // 200's top left handle.
        Press({50, 50}, kCommand, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
        EXPECT_EQ(started, t.started);
        // Cleared so the second pass sets its rollover item from an empty state, and none is left
        // over after the loop.
        rollover->SetRolloverItem(UIDRef{});
    }
    // The active tool and the tracker entry are put back, since the factory belongs to the session
    // and not to this test.
    ASSERT_TRUE(toolbox->SetActiveTool(kDirectSelectToolBoss));
    factory->RemoveTracker(ClassID{551}, kItemDragTrackerType);
}

TEST_F(DirectSelectTrackerTest, TheFlagsAndHandlerClassFollowTheKeysHeld) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    // Queried once, before any key is set. The answers still change from row to row, so the
    // tracker works them out from the keys at the time of the call.
    InterfacePtr<ITracker> tracker(factory->QueryTracker(kLayoutWidgetBoss, kDirectSelectToolBoss));
    auto* direct = dynamic_cast<CSelectionTracker*>(tracker.get());
    ASSERT_TRUE(direct);
    struct Keys {
        uint32_t held;
        int32 flags;
        ClassID handler;
    };
    // Shift and Command together switch to the select-through handler and flags 522; adding Option
    // brings back the plain pair, so the full combination counts and not just two of its keys.
    for (const Keys& k : {Keys{kNone, 2, kDirSelHitTestHandlerBoss}, Keys{kShift, 2, kDirSelHitTestHandlerBoss},
                          Keys{kShift | kCommand, 522, kDirSelSelectThroughHitTestHandlerBoss},
                          Keys{kShift | kCommand | kOption, 2, kDirSelHitTestHandlerBoss}}) {
        SCOPED_TRACE(k.held);
        // All three keys are set in every pass, pressed or not, so a key held in the row before is
        // released.
        qvh::test::SetVirtualKeyPressed(kVirtualKeyShift, k.held & kShift);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, k.held & kCommand);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyAlt, k.held & kOption);
        EXPECT_EQ(direct->GetHitTestFlags(), k.flags);
        EXPECT_EQ(direct->GetHitTestHandlerBossClass(), k.handler);
        EXPECT_EQ(direct->GetSelectThroughIterateFlags(), 61);
    }
}

// Without the group selection's tracker an Option press has nothing to hand over to. It must
// report that once and fall back to the tool's own tracking, not drop the press.
TEST_F(DirectSelectTrackerTest, AMissingGroupSelectTrackerIsReportedAndThePressGoesToTheHostsTracking) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    // Kept so the same class can be registered again at the end.
    const ClassID registered = factory->GetTrackerClass(kLayoutWidgetBoss, kGroupSelectToolBoss);
    factory->RemoveTracker(kLayoutWidgetBoss, kGroupSelectToolBoss);
    qvh::AssertionLog::Clear();
    Press(kOnMember, kOption, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    EXPECT_EQ(qvh::AssertionLog::Count("DirectSelectTracker - can't find a group select tracker"), 1);
    EXPECT_EQ(started, std::vector<std::string>{"DirectSelectTracker"});
    // The checks above do not stop the test when they fail, so this line is reached and later
    // tests find the tracker registered.
    factory->InstallTracker(kLayoutWidgetBoss, kGroupSelectToolBoss, registered);
}

} // namespace
