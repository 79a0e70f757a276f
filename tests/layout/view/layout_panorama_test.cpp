// The layout panorama: the view stays within the pasteboard of the spreads,
// zooming invalidates the view, and scrolling by pixels moves what is drawn
// and invalidates only the strips it uncovers.
//
// The fixture: two spreads with a page of 600 x 400 each, at y 0 and y 500,
// so the bounds are x 0..600, y -36..936 at scale 1 (36 screen units above
// and below). The view is 400 x 300 window pixels at (0, 0).
#include "scrolling_view_test_support.h"
#include "doc/document_model.h"

#include <algorithm>
#include <cmath>

#include "view/QLLayoutPanorama.h"
#include "session/ruler_prefs.h"
#include "session/session_data.h"
#include "widgets/draw_flags_utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {
namespace {

constexpr ClassID kPanoramaTestLayoutWidgetBoss{0xF0E721};

// Whether the pixel scroll mark (session data key 32) was set when the
// panorama last read the host's scroll flags.
bool& MarkSeen() {
    static bool seen = false;
    return seen;
}

// The host's scroll and draw flags utility of the test's session.
CScrollDrawFlagsUtils* HostFlags() {
    CScrollDrawFlagsUtils* flags = qvh::test::HostScrollDrawFlags();
    EXPECT_TRUE(flags) << "the host's scroll and draw flags are not on the utilities boss";
    return flags;
}

void SetScrollFlags(uint32 flags) {
    if (CScrollDrawFlagsUtils* host = HostFlags()) host->SetScrollFlags(flags);
}

// Layout draw flags clear (as the panorama was written against), and the
// mark recorded each time the scroll flags are read.
void WatchScrollMark() {
    CScrollDrawFlagsUtils* host = HostFlags();
    if (!host) return;
    host->SetLayoutDrawFlags(0);
    host->SetScrollFlagsReadHook([] {
        const QuorvaneSessionDataValue value = QuorvaneSessionDataManager::Instance().GetValue(32);
        MarkSeen() = value.which() == 3 && boost::get<uint16>(value) == 1;
    });
}


std::vector<RECT> RectsOf(HRGN region) {
    std::vector<RECT> rects;
    GetRegionRectData(region, rects);
    return rects;
}

constexpr RECT kWholeView{0, 0, 400, 300};

class PanoramaTest : public ScrollingViewTest {
protected:
    void SetUp() override {
        ScrollingViewTest::SetUp();
        fBosses.Define({ScrollingViewDefinition(kPanoramaTestLayoutWidgetBoss)});
        SetScrollFlags(0);
        WatchScrollMark();
        MarkSeen() = false;
        MakeFixtureSpreads("Panorama");
        // The clamping is counted from the spreads' own bounds: the fixture
        // keeps no pasteboard round its pages (a test below gives it one).
        SetPasteboard({0, 0});
        MakeView(kPanoramaTestLayoutWidgetBoss);
        layoutPanorama = static_cast<QLLayoutPanorama*>(panorama.get());
    }
    void SetPasteboard(ZQPoint margins) {
        InterfacePtr<IPasteboardPrefs> pasteboard(f.document->GetDocWorkSpace(), IID_IPASTEBOARDPREFS);
        ASSERT_TRUE(pasteboard);
        qvh::model::BuildingScope building(f.document);
        pasteboard->SetMargins(margins);
    }

    // Zooms and centres, then forgets what that invalidated.
    void Show(ZQReal scale, ZQPoint center) {
        panorama->ScalePanorama(scale, scale);
        panorama->ScrollViewCenterTo(center, 0);
        Painted();
    }
    RECT ContentBox() const {
        HRGN region = controller->CopyContentRegion();
        RECT box = BoxOf(region);
        DeleteObject(region);
        return box;
    }
    std::vector<RECT> ContentRects() const {
        HRGN region = controller->CopyContentRegion();
        std::vector<RECT> rects = RectsOf(region);
        DeleteObject(region);
        return rects;
    }

    // Content larger than the view on an axis lies within the bounds on it;
    // smaller content is centred on it (unless `checkNarrow` is false: an
    // offset asked for on such an axis is kept as given).
    void ExpectWithinBounds(const std::string& what, bool checkNarrow = true) const {
        const ZQRect shown = view->GetContentBounds_();
        const ZQRect bounds = panorama->GetBounds();
        const ZQReal s = panorama->GetXScaleFactor(1);
        const ZQReal eps = 1e-6;
        if (bounds.Width() * s > 400 + eps) {
            EXPECT_GE(shown.left, bounds.left - eps) << what;
            EXPECT_LE(shown.right, bounds.right + eps) << what;
        } else if (checkNarrow) {
            EXPECT_NEAR(shown.GetCenter().x, bounds.GetCenter().x, eps) << what;
        }
        if (bounds.Height() * s > 300 + eps) {
            EXPECT_GE(shown.top, bounds.top - eps) << what;
            EXPECT_LE(shown.bottom, bounds.bottom + eps) << what;
        } else if (checkNarrow) {
            EXPECT_NEAR(shown.GetCenter().y, bounds.GetCenter().y, eps) << what;
        }
    }

    QLLayoutPanorama* layoutPanorama = nullptr;
};

TEST_F(PanoramaTest, TheBoundsAreTheSpreadsOnThePasteboard) {
    EXPECT_EQ(panorama->GetBounds(), (ZQRect{0, -36, 600, 936}));
    EXPECT_EQ(panorama->GetScrollableBounds(), panorama->GetBounds());
    EXPECT_EQ(panorama->GetScrollFactor(), 7.0);
    panorama->ScalePanorama(2.0, 2.0);
    EXPECT_EQ(panorama->GetBounds(), (ZQRect{0, -18, 600, 918}));
}

// Each spread's pasteboard, its pages grown by the document's margins,
// widens the bounds beside and beyond the spreads (the 36 screen units above
// and below stay where they reach further); the view then stands beside a
// page and scrolls over it.
TEST_F(PanoramaTest, TheSpreadsPasteboardWidensTheBounds) {
    struct Case {
        ZQPoint margins;
        ZQReal scale;
        ZQRect bounds;
    } cases[] = {
        {{100, 50}, 1.0, {-100, -50, 700, 950}},
        {{100, 10}, 1.0, {-100, -36, 700, 936}},
        {{100, 10}, 0.5, {-100, -72, 700, 972}},
        {{0, 500}, 2.0, {0, -500, 600, 1400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margins.x + c.margins.y * 1000 + c.scale);
        SetPasteboard(c.margins);
        panorama->ScalePanorama(c.scale, c.scale);
        EXPECT_EQ(panorama->GetBounds(), c.bounds);
        EXPECT_EQ(panorama->GetScrollableBounds(), c.bounds);
        // The view's left edge may stand on the pasteboard left of the page.
        panorama->ScrollViewCenterTo({-5000, 450}, 0);
        EXPECT_NEAR(view->GetContentBounds_().left, c.bounds.left, 1e-6);
        ExpectWithinBounds("margins");
    }
}

TEST_F(PanoramaTest, CentringStaysWithinTheBoundsAtEveryScale) {
    const ZQReal scales[] = {0.25, 0.5, 1.0, 1.5, 4.0};
    const ZQPoint targets[] = {{300, 450}, {-5000, -5000}, {5000, 5000}, {0, 936}, {600, -36}, {10, 450}};
    for (ZQReal scale : scales) {
        for (const ZQPoint& target : targets) {
            panorama->ScalePanorama(scale, scale);
            panorama->ScrollViewCenterTo(target, 0);
            ExpectWithinBounds("scale " + std::to_string(scale) + " centre " + std::to_string(target.x) + ", " +
                               std::to_string(target.y));
        }
    }
}

TEST_F(PanoramaTest, ScrollingToAnOffsetOrByADeltaStaysWithinTheBounds) {
    const ZQReal scales[] = {0.5, 1.0, 1.5, 3.0};
    const ZQPoint moves[] = {{0, 0}, {-10000, 0}, {10000, 0}, {0, -10000}, {0, 10000}, {37, -53}, {-250, 700}};
    for (ZQReal scale : scales) {
        for (const ZQPoint& move : moves) {
            const std::string what = "scale " + std::to_string(scale) + " move " + std::to_string(move.x) + ", " +
                                     std::to_string(move.y);
            Show(scale, {300, 450});
            panorama->ScrollTo_neg(move, 1, nullptr);
            ExpectWithinBounds("to " + what, false);
            Show(scale, {300, 450});
            panorama->ScrollBy(move, 0, nullptr);
            ExpectWithinBounds("by " + what);
        }
    }
}

TEST_F(PanoramaTest, ADeltaIsCutAtTheEdgeOfTheBounds) {
    Show(1.0, {300, 450});  // x 100..500 of 0..600
    const ZQPoint scrolled = panorama->ScrollBy({1000, 30}, 0, nullptr);
    EXPECT_NEAR(scrolled.x, 100.0, 1e-9);
    EXPECT_NEAR(scrolled.y, 30.0, 1e-9);
    EXPECT_NEAR(view->GetContentBounds_().right, 600.0, 1e-9);
}

TEST_F(PanoramaTest, NarrowContentStaysCentredAndDoesNotScrollAcross) {
    Show(0.5, {0, 450});  // 300 pixels of content in a 400 pixel view
    EXPECT_NEAR(view->GetContentBounds_().GetCenter().x, 300.0, 1e-9);
    const ZQPoint scrolled = panorama->ScrollBy({50, 20}, 0, nullptr);
    EXPECT_EQ(scrolled.x, 0.0);
    EXPECT_NEAR(scrolled.y, 20.0, 1e-9);
    EXPECT_NEAR(view->GetContentBounds_().GetCenter().x, 300.0, 1e-9);
}

TEST_F(PanoramaTest, ZoomingInvalidatesTheWholeViewUnlessTheScaleStays) {
    Show(1.0, {300, 450});
    panorama->ScalePanorama(1.0 + 1e-10, 1.0 - 1e-10);
    EXPECT_EQ(ContentBox(), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(panorama->GetXScaleFactor(1), 1.0);
    panorama->ScalePanorama(1.5, 1.5);
    EXPECT_EQ(panorama->GetXScaleFactor(1), 1.5);
    EXPECT_EQ(ContentBox(), kWholeView);
}

// A scroll to a position does not move the view's offscreen (only pixel
// scrolling does), so what the offscreen shows outside the uncovered strip is
// of the old position: the whole view is drawn again, never the strip alone.
TEST_F(PanoramaTest, ScrollingToAnOffsetRedrawsTheWholeViewAndStayingPutNothing) {
    Show(1.0, {300, 450});
    const ZQPoint before = panorama->GetScrollOffset_neg();
    panorama->ScrollTo_neg({before.x - 20, before.y}, 1, nullptr);  // 20 further right
    EXPECT_EQ(ContentBox(), (RECT{0, 0, 400, 300}));
    Painted();
    panorama->ScrollTo_neg(panorama->GetScrollOffset_neg(), 1, nullptr);  // where it is
    EXPECT_EQ(ContentBox(), (RECT{0, 0, 0, 0}));
}

// Pixel scrolling with the offscreen moved: the controller gets the strips,
// each one pixel wider than the distance; the caller gets what the screen
// blit uncovered. At a zoom of 1.5 a content unit is 1.5 pixels.
TEST_F(PanoramaTest, PixelScrollingInvalidatesTheUncoveredStrips) {
    struct Case {
        ZQReal scale;
        ZQPoint delta;
        std::vector<RECT> strips;  // as the controller's region holds them
        RECT exposed;              // box of what the caller receives
    } cases[] = {
        {1.0, {10, 0}, {{389, 0, 400, 300}}, {390, 0, 400, 300}},
        {1.0, {-10, 0}, {{0, 0, 11, 300}}, {0, 0, 10, 300}},
        {1.0, {0, 20}, {{0, 279, 400, 300}}, {0, 280, 400, 300}},
        {1.0, {0, -20}, {{0, 0, 400, 21}}, {0, 0, 400, 20}},
        {1.0, {10, 20}, {{389, 0, 400, 279}, {0, 279, 400, 300}}, {0, 0, 400, 300}},
        {1.5, {10, 0}, {{384, 0, 400, 300}}, {385, 0, 400, 300}},
        {1.5, {0, -4}, {{0, 0, 400, 7}}, {0, 0, 400, 6}},
        // Less than half a pixel: the content moved by a part of a pixel,
        // which the offscreen cannot follow; the whole view is drawn again.
        {1.5, {0.3, 0}, {{0, 0, 400, 300}}, {399, 0, 400, 300}},
    };
    SetScrollFlags(0x2 | 0x4);
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " delta " + std::to_string(c.delta.x) + ", " +
                     std::to_string(c.delta.y));
        Show(c.scale, {300, 450});
        HRGN exposed = CreateRectRgn(0, 0, 0, 0);
        const ZQPoint scrolled = panorama->ScrollBy(c.delta, 0, exposed);
        EXPECT_NEAR(scrolled.x, c.delta.x, 1e-9);
        EXPECT_NEAR(scrolled.y, c.delta.y, 1e-9);
        EXPECT_EQ(ContentRects(), c.strips);
        EXPECT_EQ(BoxOf(exposed), c.exposed);
        EXPECT_TRUE(controller->IsUpdateEnabled());
        DeleteObject(exposed);
    }
}

// When the offscreen cannot simply be moved, the whole view is drawn again.
TEST_F(PanoramaTest, PixelScrollingInvalidatesTheWholeViewWhenTheOffscreenCannotMove) {
    struct Case {
        const char* what;
        uint32 flags;
        bool offscreen;
        bool pending;
        ZQPoint delta;
        RECT invalidated;
    } cases[] = {
        {"farther than the view is high", 0x2 | 0x4, true, false, {0, 600}, kWholeView},
        {"offscreen not scrolled", 0x2, true, false, {0, 20}, kWholeView},
        {"areas pending", 0x2 | 0x4, true, true, {0, 20}, kWholeView},
        {"areas pending, moved all the same", 0x2 | 0x4 | 0x10, true, true, {0, 20}, {0, 10, 400, 300}},
        {"screen blit only", 0x2 | 0x4, false, false, {0, 20}, {0, 0, 0, 0}},
        {"screen blit only, offscreen not scrolled", 0x2, false, false, {0, 20}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetScrollFlags(c.flags);
        controller->SetSecondFlag(c.offscreen);
        Show(1.0, {300, 0});  // at the top, so that it can scroll far down
        if (c.pending) {
            const ZQRect spot{10, 10, 20, 20};
            controller->InvalidateContentRect(&spot, true);
        }
        panorama->ScrollBy(c.delta, 0, nullptr);
        EXPECT_EQ(ContentBox(), c.invalidated);
    }
}

TEST_F(PanoramaTest, NothingScrolledLeavesEverythingAsItWas) {
    SetScrollFlags(0x2 | 0x4);
    Show(1.0, {600, 450});  // at the right edge
    const ZQRect shown = view->GetContentBounds_();
    const ZQPoint deltas[] = {{0, 0}, {1e-9, -1e-9}, {50, 0}};  // the last is cut to nothing
    for (const ZQPoint& delta : deltas) {
        HRGN exposed = CreateRectRgn(1, 2, 3, 4);
        const ZQPoint scrolled = panorama->ScrollBy(delta, 1, exposed);
        EXPECT_EQ(scrolled.x, 0.0);
        EXPECT_EQ(scrolled.y, 0.0);
        EXPECT_EQ(BoxOf(exposed), (RECT{1, 2, 3, 4}));
        EXPECT_EQ(ContentBox(), (RECT{0, 0, 0, 0}));
        EXPECT_TRUE(static_cast<AbstractControlView*>(view.get())->Invalidations().empty());
        EXPECT_EQ(view->GetContentBounds_(), shown);
        DeleteObject(exposed);
    }
}

TEST_F(PanoramaTest, AHiddenViewDoesNotScroll) {
    SetScrollFlags(0x2 | 0x4);
    Show(1.0, {300, 450});
    const ZQRect shown = view->GetContentBounds_();
    view->Hide();
    const ZQPoint scrolled = panorama->ScrollBy({10, 10}, 1, nullptr);
    EXPECT_EQ(scrolled.x, 0.0);
    EXPECT_EQ(scrolled.y, 0.0);
    EXPECT_EQ(view->GetContentBounds_(), shown);
    EXPECT_EQ(ContentBox(), (RECT{0, 0, 0, 0}));
}

TEST_F(PanoramaTest, TheScrollMarkIsSetOnlyWhileScrollingByPixels) {
    SetScrollFlags(0x2 | 0x4);
    Show(1.0, {300, 450});
    EXPECT_EQ(QuorvaneSessionDataManager::Instance().GetValue(32).which(), 0);
    panorama->ScrollBy({10, 0}, 0, nullptr);
    EXPECT_TRUE(MarkSeen());
    EXPECT_EQ(QuorvaneSessionDataManager::Instance().GetValue(32).which(), 0);
    // The early ways out remove it too.
    panorama->ScrollBy({0, 0}, 0, nullptr);
    view->Hide();
    panorama->ScrollBy({10, 0}, 0, nullptr);
    EXPECT_EQ(QuorvaneSessionDataManager::Instance().GetValue(32).which(), 0);
}

TEST_F(PanoramaTest, UpdatingAtOnceRedrawsTheUncoveredAndThePendingAreas) {
    SetScrollFlags(0x2 | 0x4 | 0x10);
    Show(1.0, {300, 450});
    const ZQRect spot{10, 10, 20, 20};
    controller->InvalidateContentRect(&spot, true);
    static_cast<AbstractControlView*>(view.get())->ClearInvalidations();
    panorama->ScrollBy({0, 20}, 1, nullptr);
    const auto& log = static_cast<AbstractControlView*>(view.get())->Invalidations();
    ASSERT_FALSE(log.empty());
    const ControlViewInvalidation& redraw = log.back();
    EXPECT_EQ(redraw.kind, ControlViewInvalidation::Kind::kForceRedraw);
    EXPECT_EQ(redraw.immediate, 1);
    // The blit's strip (280..300), the controller's strip and the pending spot.
    EXPECT_EQ(redraw.Box(), (RECT{0, 10, 400, 300}));
}

TEST_F(PanoramaTest, WithoutTheBlitTheCallerIsToldTheWholeView) {
    SetScrollFlags(0);
    Show(1.0, {300, 450});
    HRGN exposed = CreateRectRgn(0, 0, 0, 0);
    panorama->ScrollBy({0, 20}, 0, exposed);
    EXPECT_EQ(BoxOf(exposed), kWholeView);
    EXPECT_EQ(ContentBox(), kWholeView);  // the offscreen path draws all again
    DeleteObject(exposed);
}

TEST_F(PanoramaTest, PixelAmountsBeyondSixteenBitsInvalidateTheWholeView) {
    SetScrollFlags(0x2 | 0x4);
    Show(100.0, {300, 450});  // 4 x 3 units in view
    qvh::AssertionLog::Clear();
    const ZQPoint scrolled = panorama->ScrollBy({0, 400}, 0, nullptr);  // 40000 pixels
    EXPECT_NEAR(scrolled.y, 400.0, 1e-9);
    EXPECT_EQ(ContentBox(), kWholeView);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

// Shows or hides the rulers of the document's windows (its workspace's
// ruler preference).
void ShowRulers(IDocument* document, bool16 show) {
    InterfacePtr<IWorkspace> workspace(document->GetDocWorkSpace(), IID_IWORKSPACE);
    ASSERT_TRUE(workspace);
    InterfacePtr<IRulerPrefs> rulers(static_cast<IRulerPrefs*>(workspace->QueryPreferences(IID_IRULERPREFS)));
    ASSERT_TRUE(rulers);
    rulers->SetShowRulers(show);
}

// The view shows x 100..500, y 300..600; with the rulers hidden the band
// where they would be (16 pixels on the left and top) counts as outside;
// one step is 28 units at scale 1.
TEST_F(PanoramaTest, AutoScrollingGrowsWithTheDistanceAndStopsAtTheBounds) {
    ShowRulers(f.document, 0);
    struct Case {
        const char* what;
        ZQPoint center;
        ZQPoint point;
        ZQPoint expected;
    } cases[] = {
        {"inside", {300, 450}, {300, 450}, {0, 0}},
        {"under the ruler", {300, 450}, {110, 450}, {-(32.0 / 21.0 * 6 + 7), 0}},
        {"far left: no further than the bounds", {300, 450}, {50, 450}, {-100, 0}},
        {"below", {300, 450}, {300, 601}, {0, 32.0 / 21.0 * 1 + 7}},
        {"left at the left edge", {200, 450}, {-50, 450}, {0, 0}},
        {"right at the right edge", {400, 450}, {700, 450}, {0, 0}},
        {"above and right", {300, 450}, {501, 200}, {32.0 / 21.0 + 7, -(32.0 / 21.0 * 116 + 7)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(1.0, c.center);
        const ZQPoint delta = panorama->GetAutoScrollDelta(c.point);
        EXPECT_NEAR(delta.x, c.expected.x, 1e-9);
        EXPECT_NEAR(delta.y, c.expected.y, 1e-9);
    }
}

TEST_F(PanoramaTest, WithTheRulersShownTheViewsEdgeIsItsFrame) {
    // The rulers then sit outside the view's frame: a point just inside the
    // frame does not scroll.
    ShowRulers(f.document, 1);
    Show(1.0, {300, 450});
    EXPECT_EQ(panorama->GetAutoScrollDelta({110, 450}), (ZQPoint{0, 0}));
    ShowRulers(f.document, 0);
    EXPECT_LT(panorama->GetAutoScrollDelta({110, 450}).x, 0.0);
}

TEST_F(PanoramaTest, AZeroAutoScrollStepDividesByNothing) {
    const ZQPoint amount = layoutPanorama->ComputeAutoScrollAmount({0, 0, 100, 100}, {150, 50}, {0, 0});
    EXPECT_EQ(amount.x, 0.0);
    EXPECT_EQ(amount.y, 0.0);
    const ZQPoint step = layoutPanorama->ComputeAutoScrollAmount({0, 0, 100, 100}, {150, 50}, {28, 28});
    EXPECT_NEAR(step.x, 32.0 / 21.0 * 50 + 7, 1e-9);
    EXPECT_NEAR(step.y, 7.0, 1e-9);
}

TEST_F(PanoramaTest, AnEmptyViewScrollsWithFiniteAmounts) {
    SetScrollFlags(0x2 | 0x4);
    view->SetFrame({0, 0, 0, 0}, 0);
    panorama->ScrollViewCenterTo({300, 450}, 0);
    const ZQPoint scrolled = panorama->ScrollBy({10, 10}, 1, nullptr);
    EXPECT_TRUE(std::isfinite(scrolled.x) && std::isfinite(scrolled.y));
    const ZQPoint offset = panorama->GetScrollOffset_neg();
    EXPECT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y));
    const ZQPoint autoScroll = panorama->GetAutoScrollDelta({-100, -100});
    EXPECT_TRUE(std::isfinite(autoScroll.x) && std::isfinite(autoScroll.y));
}

TEST_F(PanoramaTest, AFreshWindowOpensCentredOnItsCurrentSpread) {
    data->SetSpread(f.Ref(f.spreads[1]), 0, 0);
    layoutPanorama->RestoreViewState();
    EXPECT_NEAR(panorama->GetViewCenter().x, 300.0, 1e-9);
    EXPECT_NEAR(panorama->GetViewCenter().y, 700.0, 1e-9);
    // Saving needs the window-state command, which this host does not know.
    layoutPanorama->SaveViewState();
    EXPECT_NEAR(panorama->GetViewCenter().y, 700.0, 1e-9);
}

} // namespace
} // namespace layout_ui_utils_test
