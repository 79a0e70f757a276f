// The marquee (ILayoutSelectionSuite::SelectItemsInRect) in a layout window:
// what a rectangle meets replaces the selection or, with toggle, leaves and
// joins it; in direct selection the anchors and segments inside it are
// selected, or whole paths. And the layout hit-test suite's handler-class
// flags.
#include <gtest/gtest.h>

#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/ILayoutHitTestSuite.h"
#include "public/interfaces/IPageHitTestSuite.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "host/host.h"
#include "widgets/selection_box_touch_handle.h"
#include "runtime/assert.h"
#include "runtime/event_loop.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "testkit/doc_builder.h"
#include "tracking/resize_tracking.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "widgets/tools.h"
#include "widgets/selection_box.h"
#include "win/document_window.h"
#include "tracking/tracking.h"
#include "testkit/host_hooks.h"

namespace {

using namespace open_window_test;

class MarqueeTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        qvh::test::DocBuilder builder("Marquee");
        builder.PageSize({560, 560}).Layer("Layer 1").Spread(1);
        builder.Rect({100, 100, 200, 160}, &a).Rect({240, 100, 300, 160}, &b);
        qvh::model::ItemSpec path;
        path.kind = "path";
        path.closed = false;
        path.points = {ZQPathPoint::Corner({100, 400}), ZQPathPoint::Corner({200, 450}), ZQPathPoint::Corner({300, 400})};
        path.stroke = ItemColor::RGB(0);
        path.strokeWeight = 2;
        builder.Item(path, &p);
        fDocument = builder.Build();
        window = Open(fDocument);
        ASSERT_TRUE(window);
        DocumentPresentation::From(window)->SetSize({700, 620});
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        fHost->GetEventLoop().RunUntilIdle();
        manager = InterfacePtr<ISelectionManager>(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
        ASSERT_TRUE(manager);
        InterfacePtr<IConcreteSelection> csb(manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
        target = InterfacePtr<ILayoutTarget>(csb.get(), IID_ILAYOUTTARGET);
        hitTests = InterfacePtr<ILayoutHitTestSuite>(csb.get(), IID_ILAYOUTHITTESTSUITE);
        suite = InterfacePtr<ILayoutSelectionSuite>(
            static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)));
        paths = InterfacePtr<IPathSelectionSuite>(
            static_cast<IPathSelectionSuite*>(manager->QuerySuite(IID_IPATHSELECTIONSUITE)));
        ASSERT_TRUE(target && suite && paths && hitTests);
        // Page points to the pasteboard: the items lie on the page as built.
        InterfacePtr<ITransform> transform(UIDRef(::GetDataBase(fDocument), a), IID_ITRANSFORM);
        ASSERT_TRUE(transform);
        toPasteboard = InnerToPasteboardMatrix(transform.get());
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        hitTests.reset();
        paths.reset();
        suite.reset();
        target.reset();
        manager.reset();
        window = nullptr;
        OpenWindowTest::TearDown();
    }
    // A rectangle given in page coordinates, on the pasteboard.
    ZQRect OnPasteboard(const ZQRect& page) const { return toPasteboard.Transform(page); }
    UIDList List(std::initializer_list<UID> uids) const {
        UIDList list(::GetDataBase(fDocument));
        for (UID uid : uids) list.Append(uid);
        return list;
    }
    std::vector<UID> Selected() const { return target->GetItemList(0, 0).Items(); }
    std::vector<PointSelector> PointsOf(UID item) const {
        std::vector<PointSelector> points;
        paths->GetSelectedPoints(UIDRef(::GetDataBase(fDocument), item), &points);
        return points;
    }
    void Marquee(const ZQRect& page, int32_t action, uint32_t flags, bool16 toggle) {
        suite->SelectItemsInRect(view, OnPasteboard(page), action, flags, toggle, Selection::kDontScroll);
    }

    IDocument* fDocument = nullptr;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    UID a{0}, b{0}, p{0};
    ZQMatrix toPasteboard;
    InterfacePtr<ISelectionManager> manager;
    InterfacePtr<ILayoutTarget> target;
    InterfacePtr<ILayoutHitTestSuite> hitTests;
    InterfacePtr<ILayoutSelectionSuite> suite;
    InterfacePtr<IPathSelectionSuite> paths;
};

PointSelector Anchor(int32 k) { return PointSelector{0, k, PointSelector::kAnchorPoint, 0}; }

TEST_F(MarqueeTest, TheItemsARectangleMeetsReplaceTheSelectionOrToggleInAndOut) {
    struct Case {
        const char* what;
        std::vector<char> before;  // 'a', 'b'
        ZQRect rect;               // page coordinates
        int32_t action;
        bool16 toggle;
        std::vector<char> after;
    };
    const Case cases[] = {
        {"a rectangle over a replaces", {'b'}, {90, 90, 210, 170}, Selection::kReplace, 0, {'a'}},
        {"over both selects both", {}, {90, 90, 310, 170}, Selection::kReplace, 0, {'a', 'b'}},
        {"over nothing, with nothing selected, keeps nothing", {}, {400, 200, 450, 250}, Selection::kReplace, 0, {}},
        {"over nothing replaces the selection by nothing", {'a'}, {400, 200, 450, 250}, Selection::kReplace, 0, {}},
        {"toggle takes a selected item out and adds the others", {'a'}, {90, 90, 310, 170}, Selection::kAddTo, 1,
         {'b'}},
        {"adding keeps what was selected", {'a'}, {230, 90, 310, 170}, Selection::kAddTo, 0, {'a', 'b'}},
    };
    auto uid = [&](char c) { return c == 'a' ? a : b; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        suite->DeselectAll();
        UIDList before(::GetDataBase(fDocument));
        for (char item : c.before) before.Append(uid(item));
        if (!before.IsEmpty()) suite->SelectPageItems(before, Selection::kReplace, Selection::kDontScroll);
        Marquee(c.rect, c.action, 1, c.toggle);
        std::vector<UID> expected;
        for (char item : c.after) expected.push_back(uid(item));
        std::vector<UID> got = Selected();
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(MarqueeTest, InDirectSelectionTheAnchorsInsideAreSelectedOrWholePaths) {
    paths->SetPathSelectionMode(1);
    // The first anchor alone: the segment it starts is not selected, since
    // its end anchor is not.
    Marquee({90, 390, 110, 410}, Selection::kReplace, 2, 0);
    EXPECT_EQ(Selected(), std::vector<UID>{p});
    EXPECT_EQ(PointsOf(p), std::vector<PointSelector>{Anchor(0)});
    // With the whole-path bit one anchor selects every point of its path.
    suite->DeselectAll();
    Marquee({90, 390, 110, 410}, Selection::kReplace | 4, 2, 0);
    EXPECT_EQ(Selected(), std::vector<UID>{p});
    EXPECT_EQ(PointsOf(p), (std::vector<PointSelector>{Anchor(0), Anchor(1), Anchor(2)}));
    // Toggle takes a selected anchor out and adds an unselected one.
    suite->DeselectAll();
    Marquee({90, 390, 110, 410}, Selection::kReplace, 2, 0);
    Marquee({90, 390, 210, 460}, Selection::kAddTo, 2, 1);
    std::vector<PointSelector> toggled = PointsOf(p);
    EXPECT_EQ(std::count(toggled.begin(), toggled.end(), Anchor(0)), 0);
    EXPECT_EQ(std::count(toggled.begin(), toggled.end(), Anchor(1)), 1);
    // An item whose paths have no anchor or segment inside is not selected:
    // the inside of rect a.
    suite->DeselectAll();
    Marquee({130, 120, 170, 140}, Selection::kReplace, 2, 0);
    EXPECT_EQ(Selected(), std::vector<UID>{});
    // A segment the rectangle crosses between its anchors is selected.
    suite->DeselectAll();
    Marquee({140, 410, 160, 440}, Selection::kReplace, 2, 0);
    EXPECT_EQ(Selected(), std::vector<UID>{p});
    EXPECT_EQ(PointsOf(p), (std::vector<PointSelector>{PointSelector{0, 0, PointSelector::kSegment, 0}}));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(MarqueeTest, HandlerClassesGoToTheirFlagsAndBack) {
    Utils<ILayoutUIUtils> utils;
    ASSERT_TRUE(utils);
    struct Case {
        int32 flags;
        ClassID handlerClass;
        int32 back;
    };
    const Case cases[] = {
        {1, kPtrHitTestHandlerBoss, 1},     {9, kPtrSelectThroughHitTestHandlerBoss, 9},
        {2, kDirSelHitTestHandlerBoss, 2},  {10, kDirSelSelectThroughHitTestHandlerBoss, 10},
        {4, kGroupHitTestHandlerBoss, 4},   {6, kGroupSelectHitTestHandlerBoss, 6},
        {3, kPtrHitTestHandlerBoss, 1},     {521, kPtrSelectThroughHitTestHandlerBoss, 9},
        {14, kGroupSelectHitTestHandlerBoss, 6},
    };
    // The selection must hold an item with a handle hit for the flags to
    // reach a tracker; the mapping itself is the suite's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(utils->GetHitTestHandlerClass(c.flags), c.handlerClass);
    }
    // A class without flags is reported; with nothing selected nothing is hit.
    suite->SelectPageItems(List({a}), Selection::kReplace, Selection::kDontScroll);
    InterfacePtr<ITracker> none(hitTests->HitTestWithHandler(view, OnPasteboard({0, 0, 1, 1}).GetCenter(),
                                                             kItemPickHitTestHandlerBoss, 0, 2));
    EXPECT_FALSE(none);
    EXPECT_EQ(qvh::AssertionLog::Count(
                  "Missing handlerBossClass value in LayoutHitTestSuite::GetHitTestHandlerBossClassToFlags"),
              1);
    suite->DeselectAll();
    PointSelector selector;
    InterfacePtr<IGeometry> nothing(
        hitTests->HitTestSelectionInRect(view, OnPasteboard({100, 100, 101, 101}).GetCenter(), &selector, 0, 2));
    EXPECT_FALSE(nothing);
}

TEST_F(MarqueeTest, TheLastSelectedOfTwoItemsWhoseHandlesMeetWinsTheHandleHit) {
    // a's right edge and b's left edge are 40 points apart; a point on a's
    // top-right corner hits a's handle only, and with both selected the hit
    // goes to the item selected last whose handle is under the point.
    suite->SelectPageItems(List({a, b}), Selection::kReplace, Selection::kDontScroll);
    PointSelector selector;
    InterfacePtr<IGeometry> hit(
        hitTests->HitTestSelectionInRect(view, OnPasteboard({200, 100, 200, 100}).GetCenter(), &selector, 0, 2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(::GetUIDRef(hit.get()).GetUID(), a);
    EXPECT_NE(selector.point, -1);
}

TEST_F(MarqueeTest, APressOnTheSelectionBoxStartsTheTrackerItsPlaceNames) {
    suite->SelectPageItems(List({a, b}), Selection::kReplace, Selection::kDontScroll);
    InterfacePtr<IConcreteSelection> csb(manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(csb.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
    ASSERT_TRUE(box);
    const ZQPoint corner = OnPasteboard({300, 160, 300, 160}).GetCenter();
    struct Case {
        uint32 hitKind;
        ClassID tracker;  // 0: none
    };
    const Case cases[] = {
        // Just outside a corner: the rotation, through the rotate tool's tracker.
        {kSelectionBoxHitRotation, kRotateTrackerBoss},
        // Outside the box without the transform tool: nothing.
        {kSelectionBoxHitOutside, ClassID{0}},
        // A handle: the resize of the box's items.
        {kSelectionBoxHitHandle, kPageItemResizeTrackerBoss},
        // The touch handle: the move of the view's selection.
        {kSelectionBoxHitTouchHandle, kSelectionBoxTouchHandleTrackerBoss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitKind);
        PointSelector selector{0, 6, 1, 0};
        InterfacePtr<ITracker> tracker(box->QueryTracker(view, corner, &selector, &c.hitKind, nullptr));
        EXPECT_EQ(tracker ? ::GetClass(tracker.get()) : ClassID{0}, c.tracker);
        if (!tracker) continue;
        InterfacePtr<IControlView> trackerView(tracker->QueryControlView());
        EXPECT_EQ(trackerView.get(), view);
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    // A handle that names no handle point is reported; so is a press without a view.
    PointSelector bad{0, 9, 1, 0};
    const uint32 handle = kSelectionBoxHitHandle;
    InterfacePtr<ITracker> none(box->QueryTracker(view, corner, &bad, &handle, nullptr));
    EXPECT_EQ(qvh::AssertionLog::Count("Bad point index!"), 1);
    InterfacePtr<ITracker> noView(box->QueryTracker(nullptr, corner, &bad, &handle, nullptr));
    EXPECT_FALSE(noView);
    EXPECT_EQ(qvh::AssertionLog::Count("Missing view in order to create tracker"), 1);
}

TEST_F(MarqueeTest, ThePageToolIsActiveUnlessCommandIsHeldAndNoPageIsHitWithoutThePageSuite) {
    InterfacePtr<IPageHitTestSuite> pages(static_cast<IPageHitTestSuite*>(manager->QuerySuite(IID_IPAGEHITTESTSUITE)));
    ASSERT_TRUE(pages);
    Utils<IToolboxUtils> toolbox;
    ASSERT_TRUE(toolbox);
    EXPECT_FALSE(pages->IsPageToolActive());  // the selection tool
    ASSERT_TRUE(toolbox->SetActiveTool(ClassID{24326}));
    EXPECT_TRUE(pages->IsPageToolActive());
    // The command key held (as a key-down with the command modifier leaves
    // the input state), then let go.
    qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, true);
    EXPECT_FALSE(pages->IsPageToolActive());
    qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, false);
    EXPECT_TRUE(pages->IsPageToolActive());
    // Which pages take part is the page suite's to say, which no selection
    // carries: no page, and the page out value is reset.
    UIDRef page(::GetDataBase(fDocument), a);
    EXPECT_EQ(pages->GetPageUnderPoint(view, OnPasteboard({150, 130, 150, 130}).GetCenter(), &page, nullptr, nullptr,
                                       nullptr, nullptr),
              kNoPageUnderPoint);
    EXPECT_EQ(page, UIDRef{});
    EXPECT_EQ(pages->GetPageUnderPoint(nullptr, ZQPoint{0, 0}, &page, nullptr, nullptr, nullptr, nullptr),
              kNoPageUnderPoint);
}

} // namespace
