// The selection tool's tracker on the hit-test fixture: what a press hands
// over to (or does itself, or leaves to the host's selection tracking) from
// the keys, what lies under the point and the embedded flag; the flags and
// handler classes it hits with; what the move tracker data holds after.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools_test_support.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "doc/page_item.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "doc/adornment_objects.h"
#include "session/presentation_mode.h"
#include "session/session_switch.h"
#include "widgets/handle_shape.h"
#include "tracking/resize_tracking.h"
#include "tracking/selection_tracker.h"
#include "testkit/host_hooks.h"

namespace {

using namespace tools_test;
using hit_test_fixture::kBlue;
using hit_test_fixture::kGroup;
using hit_test_fixture::kMember;
using hit_test_fixture::kSecondSpreadRect;
using hit_test_fixture::kSpread1;
using hit_test_fixture::kSpread2;
using hit_test_fixture::kTop;
using hit_test_fixture::kUnfilled;

// Where 212 (top layer) lies over 200; inside 200; on the left edge of 201
// (it has no fill); inside 204 of the group; the empty page; on the image
// placed in 207.
constexpr ZQPoint kOverlap{225, 175}, kOnBlue{120, 100}, kOnUnfilled{300, 120}, kOnMember{330, 280},
    kEmptyPage{550, 320}, kOnImage{54, 403};

struct Case {
    const char* name;
    std::vector<UID> before;      // selected before the press
    ZQPoint at;                   // on the first spread
    uint32_t keys;
    std::vector<std::string> started;  // trackers that began
    std::vector<UID> after;       // selected after the press
    int32 flags;                  // the move data's flags; 0: the data was not set
    bool16 flag;                  // the move data's flag
    std::vector<UID> moved;       // the move data's items
    bool16 answer;                // BeginTracking's answer
};

class PointerTrackerTest : public ToolPressTest {};

TEST_F(PointerTrackerTest, APressHandsOverFromTheKeysAndWhatLiesUnderThePoint) {
    const UID frame = hit_test_fixture::kImageFrame;
    const Case cases[] = {
        {"an unselected item: selected alone, moved", {}, kOnBlue, kNone, {"MoveTracker"}, {kBlue}, 1, 0, {kBlue}, 0},
        {"a selected item: the selection stays and moves", {kBlue, kUnfilled}, kOnBlue, kNone, {"MoveTracker"},
         {kBlue, kUnfilled}, 1, 1, {kBlue, kUnfilled}, 0},
        {"Shift adds the item and moves both", {kBlue}, kOnUnfilled, kShift, {"MoveTracker"}, {kBlue, kUnfilled}, 1, 0,
         {kBlue, kUnfilled}, 0},
        {"a group is pressed as a whole", {}, kOnMember, kNone, {"MoveTracker"}, {kGroup}, 1, 0, {kGroup}, 0},
        {"the front item of two is the one pressed", {}, kOverlap, kNone, {"MoveTracker"}, {kTop}, 1, 0, {kTop}, 0},
        {"empty page: the host's selection tracking", {kBlue}, kEmptyPage, kNone, {"PointerTracker"}, {kBlue}, 0, 0,
         {}, 1},
        {"Command selects through into the group", {}, kOnMember, kCommand, {"MoveTracker"}, {kMember}, 1, 1,
         {kMember}, 0},
        {"Command on two items: the front one first", {}, kOverlap, kCommand, {"MoveTracker"}, {kTop}, 1, 1, {kTop}, 0},
        {"Command again: the one behind", {kTop}, kOverlap, kCommand, {"MoveTracker"}, {kBlue}, 1, 1, {kBlue}, 0},
        {"Command after the last: the front one again", {kBlue}, kOverlap, kCommand, {"MoveTracker"}, {kTop}, 1, 1,
         {kTop}, 0},
        {"Command on the empty page: the host's tracking", {}, kEmptyPage, kCommand, {"PointerTracker"}, {}, 0, 0, {},
         1},
        {"Shift and Command: select-through flags, no select-through step", {}, kOnBlue, kShift | kCommand,
         {"MoveTracker"}, {kBlue}, 521, 0, {kBlue}, 0},
        {"Shift, Command and Option: plain flags", {}, kOnBlue, kShift | kCommand | kOption, {"MoveTracker"},
         {kBlue}, 1, 0, {kBlue}, 0},
        {"a placed image: its frame", {}, kOnImage, kNone, {"MoveTracker"}, {frame}, 1, 0, {frame}, 0},
        {"Shift on a placed image adds its frame", {kBlue}, kOnImage, kShift, {"MoveTracker"}, {kBlue, frame}, 1, 0,
         {kBlue, frame}, 0},
        {"Shift on a placed image, nothing selected: its frame", {}, kOnImage, kShift, {"MoveTracker"}, {frame}, 1,
         0, {frame}, 0},
        {"Shift on a placed image while one inner item is selected: pressed as it is", {kMember}, kOnImage, kShift,
         {"MoveTracker"}, {kMember, frame}, 1, 0, {kMember, frame}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.before);
        MoveData()->ExchangeIsSet();
        EXPECT_EQ(Press(c.at, c.keys), c.answer);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(Selection(), c.after);
        const bool set = MoveData()->ExchangeIsSet();
        EXPECT_EQ(set, c.flags != 0);
        if (set) {
            EXPECT_EQ(MoveData()->GetValue(), c.flags);
            EXPECT_EQ(MoveData()->GetFlag(), c.flag);
            EXPECT_EQ(ListOf(MoveData()->GetItemList()), c.moved);
            EXPECT_EQ(MoveData()->GetSecondItemList(), nullptr);
            const ZQPoint p = MoveData()->GetStartPoint(), want = OnPasteboard(kSpread1, c.at);
            EXPECT_NEAR(p.x, want.x, 1.0);
            EXPECT_NEAR(p.y, want.y, 1.0);
        }
    }
}

TEST_F(PointerTrackerTest, TheFlagsAndHandlerClassFollowTheKeysHeldAndTheEventAddsSelectThrough) {
    struct Keys {
        uint32_t held;
        int32 flags;
        ClassID handler;
    };
    const Keys table[] = {
        {kNone, 1, kPtrHitTestHandlerBoss},
        {kShift, 1, kPtrHitTestHandlerBoss},
        {kCommand, 1, kPtrHitTestHandlerBoss},
        {kShift | kCommand, 521, kPtrSelectThroughHitTestHandlerBoss},
        {kShift | kCommand | kOption, 1, kPtrHitTestHandlerBoss},
    };
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<ITracker> tracker(factory->QueryTracker(kLayoutWidgetBoss, kPointerToolBoss));
    auto* pointer = dynamic_cast<CSelectionTracker*>(tracker.get());
    ASSERT_TRUE(pointer);
    for (const Keys& k : table) {
        SCOPED_TRACE(k.held);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyShift, k.held & kShift);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, k.held & kCommand);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyAlt, k.held & kOption);
        EXPECT_EQ(pointer->GetHitTestFlags(), k.flags);
        EXPECT_EQ(pointer->GetHitTestHandlerBossClass(), k.handler);
    }
    // Only the event reports Shift and Command: the press adds select-through
    // to the keyboard's plain flags (9).
    Press(kOnBlue, kShift | kCommand, kSpread1, kPointerToolBoss, /*eventOnly=*/true);
    EXPECT_EQ(MoveData()->GetValue(), 9);
}

TEST_F(PointerTrackerTest, AnEmbeddedClickOnEmptySpaceClearsTheSelectionOrReportsADrag) {
    for (bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "a drag" : "a click");
        Select({kBlue});
        InterfacePtr<ITracker> tracker;
        ITracker* raw = nullptr;
        // The drawing tool's way: the flag set around BeginTracking.
        InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
        tracker.reset(factory->QueryTracker(kLayoutWidgetBoss, kPointerToolBoss));
        InterfacePtr<IBoolData> embedded(tracker.get(), IID_IEMBEDDEDSELECTIONCLICK);
        InterfacePtr<IBoolData> emptyDrag(tracker.get(), IID_IEMPTYAREADRAG);
        ASSERT_TRUE(embedded && emptyDrag);
        emptyDrag->Set(1);  // cleared by every press
        embedded->Set(1);
        QLEvent press(IEvent::kLButtonDn, GlobalAt(kSpread1, kEmptyPage));
        press.buttons = IEvent::kLeftButton;
        qvh::test::SetMouseButtonDown(IEvent::kLeftButton, true);
        qvh::test::SetGlobalMouseLocation(POINT{press.global.x + (drag ? 5 : 0), press.global.y});
        tracker->SetupTracker(view, nullptr, nullptr);
        started.clear();
        EXPECT_FALSE(tracker->BeginTracking(&press));
        embedded->Set(0);
        (void)raw;
        EXPECT_TRUE(started.empty());
        EXPECT_EQ(emptyDrag->GetBool(), drag ? 1 : 0);
        EXPECT_EQ(Selection(), drag ? std::vector<UID>{kBlue} : std::vector<UID>{});
    }
}

TEST_F(PointerTrackerTest, APressOnAnotherSpreadMakesItCurrentBeforeTheItemIsPressed) {
    InterfacePtr<ILayoutControlData> data(view, IID_ILAYOUTCONTROLDATA);
    ASSERT_EQ(data->GetSpreadRef().GetUID(), kSpread1);
    Press({150, 150}, kNone, kSpread2);
    EXPECT_EQ(data->GetSpreadRef().GetUID(), kSpread2);
    EXPECT_EQ(started, std::vector<std::string>{"MoveTracker"});
    EXPECT_EQ(Selection(), std::vector<UID>{kSecondSpreadRect});
}

TEST_F(PointerTrackerTest, ALockIconUnlocksAndSelectsItsItemWhenItLiesInFront) {
    // 212 (top layer, in front) and 200 (under it) both show their lock icon.
    InterfacePtr<IPageItemData> top(static_cast<IPageItemData*>(db->Instantiate(kTop, IID_IPAGEITEMDATA)));
    ASSERT_TRUE(top);
    top->SetLocked(1);
    Adorn(kTop, kLockAdornment);
    Adorn(kBlue, kLockAdornment);
    Select({kUnfilled});
    // A lock icon under the point of an item in front of the item hit.
    EXPECT_FALSE(Press(kOverlap));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Selection(), std::vector<UID>{kTop});
    EXPECT_FALSE(top->IsLocked());
    // With Shift the item is added.
    Select({kUnfilled});
    top->SetLocked(1);
    EXPECT_FALSE(Press(kOverlap, kShift));
    EXPECT_EQ(Selection(), (std::vector<UID>{kUnfilled, kTop}));
    // The lock icon of a selected item wins before anything else.
    Select({kBlue});
    EXPECT_FALSE(Press(kOnBlue));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Selection(), std::vector<UID>{kBlue});
}

TEST_F(PointerTrackerTest, EveryBoxHandleResizesInAndOutOfTouchModeButNoneOfALockedItem) {
    InterfacePtr<IPageItemData> blue(static_cast<IPageItemData*>(db->Instantiate(kBlue, IID_IPAGEITEMDATA)));
    InterfacePtr<IGeometry> geometry(UIDRef(db, kBlue), IID_IGEOMETRY);
    ASSERT_TRUE(blue && geometry);
    // The handles sit on the box the item's stroke reaches, in its inner
    // coordinates (Press places them through the item's own transform).
    const ZQRect box = geometry->GetStrokeBoundingBox();
    // The trackers' classes: the fixture's names leave the resize tracker's
    // class unnamed.
    std::vector<ClassID> classes;
    qvh::SetTrackerStartedListener([&](const qvh::TrackerStarted& s) {
        classes.push_back(s.trackerClass);
        started.push_back(s.className);
    });
    for (const bool touch : {false, true}) {
        qvh::test::SetTouchMode(touch);
        for (const bool locked : {false, true}) {
            for (int32 handle = 0; handle < 8; ++handle) {
                SCOPED_TRACE(::testing::Message() << "handle " << handle << (touch ? ", touch" : "")
                                                  << (locked ? ", locked" : ""));
                // Selected, then locked (or unlocked) as it stays selected.
                blue->SetLocked(0);
                Select({kBlue});
                blue->SetLocked(locked ? 1 : 0);
                EXPECT_EQ(Selection(), std::vector<UID>{kBlue});
                classes.clear();
                Press(HandlePoints::GetPoint(box, HandlePoints::IndexToPointIndex(handle)), kNone, kBlue,
                      kPointerToolBoss);
                const bool resized =
                    std::find(classes.begin(), classes.end(), kPageItemResizeTrackerBoss) != classes.end();
                EXPECT_EQ(resized, !locked);
            }
        }
    }
    qvh::test::SetTouchMode(false);
    EndRunningTracker();
    blue->SetLocked(0);
}

TEST_F(PointerTrackerTest, AnAltTextIconOfASelectedItemSelectsItAloneOrAddsItWithShift) {
    Adorn(kBlue, kAltTextOverlayAdornmentBoss);
    // The icon of an unselected item under the rollover of the item
    // pressed: the icon's click action, Shift adding the item.
    Select({kUnfilled});
    EXPECT_FALSE(Press(kOnBlue, kShift));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Selection(), (std::vector<UID>{kUnfilled, kBlue}));
    // The icon of a selected item: the click action, no tracker.
    EXPECT_FALSE(Press(kOnBlue, kOption));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Selection(), std::vector<UID>{kBlue});
    Select({kUnfilled, kBlue});
    EXPECT_FALSE(Press(kOnBlue, kShift));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Selection(), (std::vector<UID>{kUnfilled, kBlue}));
}

TEST_F(PointerTrackerTest, TheOutlineOfASelectedItemUnderAnotherItemMovesTheSelection) {
    // 200's right edge runs under 212 (in front): a press there keeps 200,
    // selected, and moves it; inside 212 away from the edge 212 is pressed.
    const ZQPoint onEdgeUnderTop{250, 190}, insideTop{300, 190};
    Select({kBlue});
    MoveData()->ExchangeIsSet();
    Press(onEdgeUnderTop);
    EXPECT_EQ(started, std::vector<std::string>{"MoveTracker"});
    EXPECT_EQ(Selection(), std::vector<UID>{kBlue});
    ASSERT_TRUE(MoveData()->ExchangeIsSet());
    EXPECT_EQ(ListOf(MoveData()->GetItemList()), std::vector<UID>{kBlue});
    EXPECT_EQ(MoveData()->GetFlag(), 1);
    Select({kBlue});
    Press(insideTop);
    EXPECT_EQ(Selection(), std::vector<UID>{kTop});
}

TEST_F(PointerTrackerTest, AClickOnEitherAdornmentGoesToItsServiceAndEndsThePress) {
    struct Adornment {
        ClassID adornment;
        ZQIID service;
    };
    for (const Adornment& a : {Adornment{ClassID{138514}, IID_IADORNMENTCLICKHANDLER},
                               Adornment{ClassID{11446}, IID_IADORNMENTCLICKHANDLERALT}}) {
        SCOPED_TRACE(a.adornment.Get());
        fBosses.Define({{a.adornment, std::nullopt, {{IID_IADORNMENTSHAPE, kCoveringAdornmentImpl}}}});
        Adorn(kBlue, a.adornment);
        Select({});
        qvh::AdornmentObjects::Clear();
        EXPECT_FALSE(Press(kOnBlue, kShift | kOption));
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(Selection().empty());
        const auto clicks = qvh::AdornmentObjects::Clicks();
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].service, a.service);
        EXPECT_EQ(clicks[0].item.GetUID(), kBlue);
        EXPECT_TRUE(clicks[0].shift && clicks[0].option);
        InterfacePtr<IPageItemAdornmentList> list(
            static_cast<IPageItemAdornmentList*>(db->Instantiate(kBlue, IID_IPAGEITEMADORNMENTLIST)));
        list->RemoveAdornment(a.adornment);
    }
    // Without an adornment object under the press the activation service
    // hears of none, every press.
    qvh::AdornmentObjects::Clear();
    Press(kOnBlue);
    ASSERT_EQ(qvh::AdornmentObjects::Activations().size(), 1u);
    EXPECT_EQ(qvh::AdornmentObjects::Activations()[0].GetUID(), kInvalidUID);
}

TEST_F(PointerTrackerTest, InRolloverToolModeThePressTurnsTheSessionSwitchOff) {
    InterfacePtr<IBoolData> sessionSwitch(GetExecutionContextSession(), IID_ISESSIONSWITCH);
    ASSERT_TRUE(sessionSwitch);
    EXPECT_EQ(sessionSwitch->GetBool(), 0);
    // Under the selection tool itself the switch is none of the press's business.
    sessionSwitch->Set(1);
    Press(kOnBlue);
    EXPECT_EQ(sessionSwitch->GetBool(), 1);
    // A rollover tool of another module is active: the press turns it off,
    // and leaves it off when the switch was off.
    fBosses.Define({{ClassID{119555}, std::nullopt, {{IID_ITOOL, kHostToolImpl}}, "RolloverTool"}});
    Utils<IToolboxUtils> toolbox;
    ASSERT_TRUE(toolbox->SetActiveTool(ClassID{119555}));
    for (bool16 on : {1, 0}) {
        sessionSwitch->Set(on);
        Press(kOnBlue);
        EXPECT_EQ(sessionSwitch->GetBool(), 0);
    }
    ASSERT_TRUE(toolbox->SetActiveTool(kPointerToolBoss));
}

// The containers fixture (tests/host/doc/fixtures/containers.qvdoc.json):
// 300 a container of 302 (300, 100)-(400, 200), 301 (100, 100)-(200, 200)
// and 303; 340 and 350 two frames one story runs through, more than both
// can show.
class ContainerPressTest : public ToolPressTest {
protected:
    std::string DocumentFile() const override {
        return std::string(QV_TEST_HOST_FIXTURES_DIR) + "/containers.qvdoc.json";
    }
};

TEST_F(ContainerPressTest, APressOnAnItemInAContainerTakesTheContainerUntilTheSelectionIsInsideIt) {
    constexpr UID kContainer{300}, kLeft{301}, kMiddle{302};
    constexpr ZQPoint kOnLeft{150, 150};
    struct Row {
        const char* name;
        std::vector<UID> before;
        bool drag;
        std::vector<std::string> started;
        std::vector<UID> after;
        std::vector<UID> moved;  // the move data's items; empty: not set
    };
    const Row rows[] = {
        {"a click with nothing inside selected: the container", {}, false, {}, {kContainer}, {}},
        {"a click with the container selected: the child", {kContainer}, false, {}, {kLeft}, {}},
        {"a drag with nothing inside selected: the container moves", {}, true, {"MoveTracker"}, {kContainer},
         {kContainer}},
        {"a drag with another child selected: the child moves", {kMiddle}, true, {"MoveTracker"}, {kLeft}, {kLeft}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Select(r.before);
        MoveData()->ExchangeIsSet();
        EXPECT_FALSE(Press(kOnLeft, kNone, kSpread1, kPointerToolBoss, false, r.drag));
        EXPECT_EQ(started, r.started);
        EXPECT_EQ(Selection(), r.after);
        const bool set = MoveData()->ExchangeIsSet();
        EXPECT_EQ(set, !r.moved.empty());
        if (set) {
            EXPECT_EQ(ListOf(MoveData()->GetItemList()), r.moved);
        }
    }
}

TEST_F(ContainerPressTest, TheStoryEndHandleOfAFrameWhoseTextRunsOnIsAskedOfItsShapeBeforeTheFrameMoves) {
    // 350 is where the story runs out with text left over; the host's
    // shapes give its handle no tracker of its own, so the frame is pressed.
    constexpr UID kLastOfStory{350};
    const ZQPoint leftMiddle{500, 520};
    Select({});
    MoveData()->ExchangeIsSet();
    EXPECT_FALSE(Press(leftMiddle));
    EXPECT_EQ(started, std::vector<std::string>{"MoveTracker"});
    EXPECT_EQ(Selection(), std::vector<UID>{kLastOfStory});
    EXPECT_TRUE(MoveData()->ExchangeIsSet());
}

} // namespace
