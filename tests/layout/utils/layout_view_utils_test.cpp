// The layout view utilities: carrying a point between spreads, zooming a set
// of views, the bounds of a document's spreads, splitting windows and the
// views of a document.
#include "layout_view_utils_test_support.h"

#include <cmath>

#include "utils/LayoutViewUtils.h"
#include "cmd/undo_history.h"
#include "doc/doc_utils.h"
#include "session/locale.h"
#include "widgets/hosted_widget.h"
#include "widgets/split_panel.h"
#include "public/ids/LayoutUIWidgetIDs.h"

namespace layout_ui_utils_test {
namespace {

// --- Carrying a point between spreads ---------------------------------------

TEST(NearestSpreadBounds, FirstContainingElseNearestWithEarlierWinningTies) {
    // Each rectangle reads left, top, right, bottom. At (225, 50) the second ends 75 to the left
    // and the third begins 75 to the right, so the tie goes to index 1. The point (20, 130) is a
    // tie as well: 30 below the first and 30 left of the second, which again leaves the earlier
    // index.
    const std::vector<ZQRect> rects = {{0, 0, 100, 100}, {50, 50, 150, 150}, {300, 0, 400, 100}};
    struct Case {
        const char* what;
        ZQPoint point;
        int32 expected;
    } cases[] = {
        {"inside the first only", {10, 10}, 0},
        {"inside two overlapping: the first in list order", {75, 75}, 0},
        {"inside the second only", {140, 140}, 1},
        {"on an edge counts as inside", {300, 50}, 2},
        {"outside all: the nearest", {290, 50}, 2},
        {"outside all: equally far from 1 and 2 keeps the earlier", {225, 50}, 1},
        {"outside all: below the first", {20, 130}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestSpreadBoundsIndex(rects, c.point), c.expected) << c.what;
    // An empty list has no index to give, so the answer is -1, and a caller must test for it
    // before indexing.
    EXPECT_EQ(NearestSpreadBoundsIndex({}, {0, 0}), -1);
}

TEST(NearestSpreadBounds, ALaterRectangleMustBeNearerByMoreThanTheTolerance) {
    // The second is nearer by 1e-9 only: the first stays.
    const std::vector<ZQRect> rects = {{0, 0, 10, 10}, {20 - 1e-9, 0, 30, 10}};
    // The point is 5 from the first rectangle and 5 - 1e-9 from the second. A plain less-than
    // would pick the second, and rounding noise could then make the choice of spread jump.
    EXPECT_EQ(NearestSpreadBoundsIndex(rects, {15, 5}), 0);
    const std::vector<ZQRect> nearer = {{0, 0, 10, 10}, {20 - 1e-6, 0, 30, 10}};
    // Here the gain is 1e-6, which is enough for the later rectangle to win. The two checks
    // together hold the tolerance between 1e-9 and 1e-6.
    EXPECT_EQ(NearestSpreadBoundsIndex(nearer, {15, 5}), 1);
}

class MapPointTest : public LayoutViewUtilsTest {
protected:
    // The result starts at (-1, -1), so a call that writes nothing shows up in the comparison. The
    // utility must also return a reference to the very point it was given, not to a copy, because
    // callers may use either.
    ZQPoint Map(const ZQPoint& source, const ZQPoint& destination, const std::vector<ZQRect>& rects) {
        ZQPoint out{-1, -1};
        ZQPoint& answered = viewUtils->MapPointBetweenSpreads(out, source, destination, rects);
        EXPECT_EQ(&answered, &out);
        return out;
    }
};

// The point is halfway on both axes, so x becomes 0 + 0.5 * 200 = 100 and y becomes 200 + 0.5 * 50
// = 225. The destination point (10, 210) only selects the rectangle; its own position does not
// enter the result.
TEST_F(MapPointTest, TheCentreOfASquareSpreadMapsToTheCentreOfAWideOne) {
    const std::vector<ZQRect> rects = {{0, 0, 100, 100}, {0, 200, 200, 250}};
    EXPECT_EQ(Map({50, 50}, {10, 210}, rects), (ZQPoint{100, 225}));
}

// Each axis is scaled by itself: 25 of 100 gives 1000 + 0.25 * 400 = 1100, and 75 of 100 gives
// -100 + 0.75 * 200 = 50. Mapping the result back must return the starting point exactly.
TEST_F(MapPointTest, KeepsTheRelativePlaceOnBothAxes) {
    const std::vector<ZQRect> rects = {{0, 0, 100, 100}, {1000, -100, 1400, 100}};
    EXPECT_EQ(Map({25, 75}, {1200, 0}, rects), (ZQPoint{1100, 50}));
    // Back again.
    EXPECT_EQ(Map({1100, 50}, {5, 5}, rects), (ZQPoint{25, 75}));
}

// Through the second rectangle the point would be (75 - 50) / 200 = 1/8 across and land at 512.5,
// so the expected 575 shows which source was used.
TEST_F(MapPointTest, APointInsideOverlappingSpreadsMapsThroughTheFirst) {
    const std::vector<ZQRect> rects = {{0, 0, 100, 100}, {50, 0, 250, 100}, {500, 0, 600, 100}};
    // (75, 50) lies in both 0 and 1; through 0 it is 3/4 across.
    EXPECT_EQ(Map({75, 50}, {550, 50}, rects), (ZQPoint{575, 50}));
}

// The fraction 150 / 100 = 1.5 is not clamped to the spread: 1000 + 1.5 * 100 = 1150 lies 50 past
// the destination's right edge, just as the source lay 50 past its own.
TEST_F(MapPointTest, APointOutsideEverySpreadMapsThroughTheNearestEarlierOnATie) {
    const std::vector<ZQRect> rects = {{0, 0, 100, 100}, {200, 0, 300, 100}, {1000, 0, 1100, 100}};
    // (150, 50) is 50 from both 0 and 1: 0 wins, and the point is half a width past its right edge.
    EXPECT_EQ(Map({150, 50}, {1050, 50}, rects), (ZQPoint{1150, 50}));
}

TEST_F(MapPointTest, ASourceWithoutWidthOrHeightLandsOnTheMiddleOfThatAxis) {
    // A degenerate source spread gives no relative place on its flat axis;
    // the point neither divides by zero nor leaves the destination there.
    struct Case {
        const char* what;
        ZQRect source;
        ZQPoint point;
        ZQPoint expected;
    } cases[] = {
        {"no width", {0, 0, 0, 100}, {0, 25}, {1100, 125}},
        {"no height", {0, 0, 100, 0}, {75, 0}, {1150, 150}},
        {"neither", {0, 0, 0, 0}, {0, 0}, {1100, 150}},
    };
    // Only the flat axis falls back. Without width, x is 1100, halfway along 1000..1200, while y
    // still follows its fraction: 100 + 25 / 100 * 100 = 125. Without height, x is 1000 + 75 / 100
    // * 200 = 1150 and y is 150.
    for (const Case& c : cases) {
        const std::vector<ZQRect> rects = {c.source, {1000, 100, 1200, 200}};
        const ZQPoint out = Map(c.point, {1100, 150}, rects);
        EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y)) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// With no rectangles there is nothing to measure against, so the output is the source point, not
// the destination, and exactly one assertion is logged.
TEST_F(MapPointTest, WithoutSpreadBoundsThePointStaysAndTheCallIsReported) {
    EXPECT_EQ(Map({12, 34}, {56, 78}, {}), (ZQPoint{12, 34}));
    EXPECT_EQ(qvh::AssertionLog::Count("MapPointBetweenSpreads"), 1);
}

// --- The bounds of the spreads ------------------------------------------------

TEST_F(LayoutViewUtilsTest, SpreadBoundsAreAppendedInSpreadListOrder) {
    SpreadFixture f = MakeSpreads("Bounds", {{0, 0}, {0, 200}, {300, 400}});
    std::vector<ZQRect> bounds = {{-1, -1, -1, -1}};  // not cleared first
    viewUtils->GetSpreadBounds(bounds, f.document);
    // The count is the entry already in the list plus three spreads. It has to be a fatal check
    // because the lines after it index up to 3.
    ASSERT_EQ(bounds.size(), 4u);
    EXPECT_EQ(bounds[0], (ZQRect{-1, -1, -1, -1}));
    Utils<IBoundsUtils> boundsUtils;
    // The expected values are asked of the bounds utility spread by spread, in pasteboard space.
    // The offset i + 1 skips the entry that was there before the call, so the loop also proves
    // that the order is that of the spread list.
    for (size_t i = 0; i < f.spreads.size(); ++i)
        EXPECT_EQ(bounds[i + 1], boundsUtils->GetBounds(UIDList(f.db(), f.spreads[i]), kPasteboardSpace, ZQMatrix{}, 1))
            << i;
    // One-page spreads of 100 x 100 at their tops.
    EXPECT_DOUBLE_EQ(bounds[2].top, 200);
    EXPECT_DOUBLE_EQ(bounds[3].left, 300);
    EXPECT_DOUBLE_EQ(bounds[3].Height(), 100);
}

// A null document is accepted and leaves the list as it was.
TEST_F(LayoutViewUtilsTest, NoDocumentGivesNoSpreadBounds) {
    std::vector<ZQRect> bounds;
    viewUtils->GetSpreadBounds(bounds, nullptr);
    EXPECT_TRUE(bounds.empty());
}

// --- Zooming a set of views ---------------------------------------------------

class ZoomViewsTest : public LayoutViewUtilsTest {
protected:
    // The three views start in different states, so that a zoom applied with one view's values to
    // all of them would fail: the first stays at scale 1, the second shows another area, and the
    // third is at scale 2. The base set-up has to run first because it provides viewUtils.
    void SetUp() override {
        LayoutViewUtilsTest::SetUp();
        f = MakeSpreads("ZoomViews", {{0, 0}, {0, 200}});
        for (int i = 0; i < 3; ++i) views.push_back(std::make_unique<View>(f.document, f.spreads[0]));
        views[1]->ShowArea({0, 150, 400, 450});
        views[2]->ShowArea({-100, -100, 100, 100}, 2.0);
    }
    // The views are destroyed before the base tear-down, so that none of them outlives what that
    // tears down.
    void TearDown() override {
        views.clear();
        LayoutViewUtilsTest::TearDown();
    }
    // The list holds plain pointers into the fixture's views and must not be used once those are
    // cleared.
    std::vector<IControlView*> Controls() const {
        std::vector<IControlView*> out;
        for (auto& v : views) out.push_back(v->view());
        return out;
    }

    SpreadFixture f;
    std::vector<std::unique_ptr<View>> views;
};

TEST_F(ZoomViewsTest, MinusOneStepsEachViewAboutItsOwnContentCentre) {
    // Centres and expected scales are read before the call, since zooming changes both the content
    // bounds and the next step.
    std::vector<ZQPoint> centres;
    std::vector<ZQReal> expectedScales;
    for (auto& v : views) {
        centres.push_back(v->view()->GetContentBounds_().GetCenter());
        expectedScales.push_back(utils->GetNextZoomFactor(v->view(), 1, 1));
    }
    // A scale of -1 asks for the next step instead of a fixed scale. The extra 1e-9 checks that it
    // is recognised within a tolerance. The empty list of centres makes each view keep its own.
    viewUtils->ZoomViews(Controls(), {}, 1, -1.0 + 1e-9, 0);
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_DOUBLE_EQ(views[i]->panorama()->GetXScaleFactor(1), expectedScales[i]) << i;
        const ZQPoint centre = views[i]->panorama()->GetViewCenter();
        EXPECT_NEAR(centre.x, centres[i].x, 1e-6) << i;
        EXPECT_NEAR(centre.y, centres[i].y, 1e-6) << i;
    }
    // The loop takes its expectations from GetNextZoomFactor; these fixed numbers would also catch
    // a wrong step there. One step up leads from 1 to 1.25 and from 2 to 3.
    EXPECT_DOUBLE_EQ(views[0]->panorama()->GetXScaleFactor(1), 1.25);
    EXPECT_DOUBLE_EQ(views[2]->panorama()->GetXScaleFactor(1), 3.0);
}

TEST_F(ZoomViewsTest, StepsDownInTheOtherDirection) {
    // The 0 in third place steps down, from 1 to 0.75 and from 2 to 1.5.
    viewUtils->ZoomViews(Controls(), {}, 0, -1.0, 0);
    EXPECT_DOUBLE_EQ(views[0]->panorama()->GetXScaleFactor(1), 0.75);
    EXPECT_DOUBLE_EQ(views[2]->panorama()->GetXScaleFactor(1), 1.5);
}

TEST_F(ZoomViewsTest, AGivenScaleAndCentresApplyToTheViewsInOrder) {
    viewUtils->ZoomViews(Controls(), {{10, 20}, {30, 240}, {50, 60}}, 1, 2.0, 0);
    const ZQPoint expected[] = {{10, 20}, {30, 240}, {50, 60}};
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_DOUBLE_EQ(views[i]->panorama()->GetXScaleFactor(1), 2.0) << i;
        EXPECT_EQ(views[i]->panorama()->GetViewCenter(), expected[i]) << i;
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
    // Zooming changes the view and not the document, so it must leave no step for the user to
    // undo.
    EXPECT_FALSE(qvh::UndoHistory(f.db()).CanUndo());
}

TEST_F(ZoomViewsTest, TooFewCentresAreReportedAndTheRestZoomAboutTheirOwnCentres) {
    // The third view gets no centre from the list below, so its own has to be noted before the
    // zoom moves it.
    const ZQPoint ownCentre = views[2]->view()->GetContentBounds_().GetCenter();
    viewUtils->ZoomViews(Controls(), {{10, 20}, {30, 240}}, 1, 4.0, 0);
    EXPECT_EQ(qvh::AssertionLog::Count("Non-matching vector lengths, something is wrong."), 1);
    EXPECT_EQ(views[1]->panorama()->GetViewCenter(), (ZQPoint{30, 240}));
    EXPECT_DOUBLE_EQ(views[2]->panorama()->GetXScaleFactor(1), 4.0);
    EXPECT_NEAR(views[2]->panorama()->GetViewCenter().x, ownCentre.x, 1e-6);
    EXPECT_NEAR(views[2]->panorama()->GetViewCenter().y, ownCentre.y, 1e-6);
}

TEST_F(ZoomViewsTest, StopsAtTheFirstViewThatCannotZoomLaterViewsKeepTheirZoom) {
    View noSpread;  // shows no document: it has no zoom command
    std::vector<IControlView*> list = {views[0]->view(), noSpread.view(), views[2]->view()};
    // The views are handled in list order and the call ends at the second. The first keeps its new
    // scale of 3, as nothing is rolled back, and the last stays at the 2 it got in the set-up.
    viewUtils->ZoomViews(list, {}, 1, 3.0, 0);
    EXPECT_DOUBLE_EQ(views[0]->panorama()->GetXScaleFactor(1), 3.0);
    EXPECT_DOUBLE_EQ(views[2]->panorama()->GetXScaleFactor(1), 2.0);
}

// --- Splitting a window ------------------------------------------------------

// A window with the split panel of a layout window: two panes, each with a
// layout widget, and in the first pane the widgets that only one pane of a
// split window shows: 118881 (x 0..300) with 118914 (x 300..320) at its
// right, and the optional widget 118917.
class SplitTest : public LayoutViewUtilsTest {
protected:
    static constexpr WidgetID kSideID{118914};
    static constexpr WidgetID kWideID{118881};
    static constexpr WidgetID kOptionalID{118917};

    // The tree is built from the outside in: window, split panel, panes, then the widgets of the
    // first pane. AddPane needs the split panel, and the widgets need the first pane. A failed
    // fatal check here keeps the test body from running on a half-built window.
    void SetUp() override {
        LayoutViewUtilsTest::SetUp();
        f = MakeSpreads("Split", {{0, 0}});
        window = std::make_unique<Window>(f.document);
        splitPanel.reset(CreateObject2<IControlView>(kHostSplitPanelBoss));
        ASSERT_TRUE(splitPanel);
        InterfacePtr<IPanelControlData> windowChildren(window->get(), IID_IPANELCONTROLDATA);
        windowChildren->AddWidget(splitPanel.get(), kSplitLayoutPanelWidgetID);
        first = AddPane(kDocStatusPanelWidgetID, firstView);
        second = AddPane(kSecondLayoutPaneWidgetID, secondView);
        InterfacePtr<IPanelControlData> firstChildren(first.get(), IID_IPANELCONTROLDATA);
        wide = AddWidget(firstChildren.get(), kWideID, {0, 0, 300, 20});
        side = AddWidget(firstChildren.get(), kSideID, {300, 0, 320, 20});
        optional = AddWidget(firstChildren.get(), kOptionalID, {0, 20, 20, 40});
        state = InterfacePtr<ISplitState>(splitPanel.get(), IID_ISPLITSTATE);
        ASSERT_TRUE(state);
    }
    // The locale is global and some tests change it, so it is reset first, whatever the test did.
    // Then the interface pointers are released before the window and the views they belong to.
    void TearDown() override {
        qvh::SetLocale(ZQLocaleId{});
        state = {};
        wide = {};
        side = {};
        optional = {};
        first = {};
        second = {};
        splitPanel = {};
        window.reset();
        firstView.reset();
        secondView.reset();
        LayoutViewUtilsTest::TearDown();
    }
    // The new layout view goes into the pane under the layout widget ID, and the pane into the
    // split panel under the given ID. The view is handed out through the parameter because the
    // fixture has to keep it alive as long as the pane.
    InterfacePtr<IControlView> AddPane(const WidgetID& id, std::unique_ptr<View>& view) {
        InterfacePtr<IControlView> pane(CreateObject2<IControlView>(kHostPanelWidgetBoss));
        view = std::make_unique<View>(f.document, f.spreads[0]);
        InterfacePtr<IPanelControlData> paneChildren(pane.get(), IID_IPANELCONTROLDATA);
        paneChildren->AddWidget(view->view(), kLayoutWidgetID);
        InterfacePtr<IPanelControlData> panes(splitPanel.get(), IID_IPANELCONTROLDATA);
        panes->AddWidget(pane.get(), id);
        return pane;
    }
    static InterfacePtr<IControlView> AddWidget(IPanelControlData* parent, const WidgetID& id, const ZQRect& frame) {
        InterfacePtr<IControlView> widget(CreateObject2<IControlView>(kHostWidgetBoss));
        widget->SetFrame(frame, 0);
        widget->SetWidgetID(id);
        parent->AddWidget(widget.get(), id);
        return widget;
    }
    // Two interface pointers to one object can differ, so the comparison is made on the boss. The
    // result serves as an identity to compare, since the references taken here end with the
    // function.
    IZQUnknown* ContextView() {
        InterfacePtr<IActiveContext> context(window->get(), IID_IACTIVECONTEXT);
        InterfacePtr<IZQUnknown> view(context->QueryContextInterface(IID_ICONTROLVIEW));
        return BossOf(view.get());
    }

    SpreadFixture f;
    std::unique_ptr<Window> window;
    std::unique_ptr<View> firstView, secondView;
    InterfacePtr<IControlView> splitPanel, first, second, wide, side, optional;
    InterfacePtr<ISplitState> state;
};

TEST_F(SplitTest, SplittingHidesTheSingleUseWidgetsAndWidensTheirNeighbour) {
    EXPECT_FALSE(viewUtils->IsWindowSplit(window->get()));
    viewUtils->SplitWindow(window->get());
    EXPECT_TRUE(viewUtils->IsWindowSplit(window->get()));
    EXPECT_FALSE(state->IsSingle());
    EXPECT_FALSE(side->GetVisibleState());
    EXPECT_FALSE(optional->GetVisibleState());
    // The right edge moves from 300 to 280, which is 20 less, the same as the width of the hidden
    // side widget; joining the panes brings it back to 300.
    EXPECT_DOUBLE_EQ(wide->GetFrame().right, 280);
    EXPECT_TRUE(second->GetVisibleState());
}

TEST_F(SplitTest, JoiningShowsTheSideWidgetAgainButLeavesTheOptionalOneHidden) {
    viewUtils->SplitWindow(window->get());
    // The second pane is made active first. Without this, the last check would pass even if
    // joining never moved the window's context to the first pane.
    window->SetActiveView(secondView->view());
    viewUtils->UnsplitWindow(window->get());
    EXPECT_FALSE(viewUtils->IsWindowSplit(window->get()));
    EXPECT_TRUE(state->IsSingle());
    EXPECT_TRUE(side->GetVisibleState());
    EXPECT_FALSE(optional->GetVisibleState());
    EXPECT_DOUBLE_EQ(wide->GetFrame().right, 300);
    // The remaining pane's layout view is the one the window works in.
    EXPECT_EQ(ContextView(), BossOf(firstView->view()));
}

TEST_F(SplitTest, ToggleSplitsAndJoins) {
    viewUtils->ToggleSplitWindow(window->get());
    EXPECT_TRUE(viewUtils->IsWindowSplit(window->get()));
    viewUtils->ToggleSplitWindow(window->get());
    EXPECT_FALSE(viewUtils->IsWindowSplit(window->get()));
    EXPECT_DOUBLE_EQ(wide->GetFrame().right, 300);
}

TEST_F(SplitTest, InTheLimitedFeatureSetsWindowsNeitherSplitNorReportSplit) {
    // The last two words share their high byte and differ in the low one, and must be treated
    // alike. In each case the toggle has to leave both the panel state and the side widget
    // untouched.
    for (uint16 word : {uint16{0xFF00}, uint16{0x0200}, uint16{0x02FF}}) {
        qvh::SetLocale(ZQLocaleId{word});
        viewUtils->ToggleSplitWindow(window->get());
        EXPECT_TRUE(state->IsSingle()) << word;
        EXPECT_TRUE(side->GetVisibleState()) << word;
        EXPECT_FALSE(viewUtils->IsWindowSplit(window->get())) << word;
    }
    // A window split before the locale changed does not report it either.
    qvh::SetLocale(ZQLocaleId{});
    viewUtils->SplitWindow(window->get());
    qvh::SetLocale(ZQLocaleId{0xFF00});
    EXPECT_FALSE(viewUtils->IsWindowSplit(window->get()));
    // Joining is refused here too, so the panel still holds two panes. The answer of IsWindowSplit
    // thus depends on the locale as well as on the panel state, and the two can disagree.
    viewUtils->UnsplitWindow(window->get());
    EXPECT_FALSE(state->IsSingle());
}

// A window without the panel and a null window both count as not split, and splitting them does
// nothing.
TEST_F(SplitTest, AWindowWithoutASplitPanelIsNeverSplit) {
    Window bare(f.document);
    viewUtils->ToggleSplitWindow(bare.get());
    EXPECT_FALSE(viewUtils->IsWindowSplit(bare.get()));
    viewUtils->SplitWindow(nullptr);
    EXPECT_FALSE(viewUtils->IsWindowSplit(nullptr));
}

} // namespace
} // namespace layout_ui_utils_test
