// The layout controller: content and overlay regions, their pending copies,
// held updates, and what it asks of its view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../view/layout_view_test_support.h"
#include "runtime/assert.h"
#include "session/application.h"
#include "testkit/host_hooks.h"

namespace {

using namespace layout_view_test;
using Kind = ControlViewInvalidation::Kind;

class LayoutControllerTest : public LayoutViewTest {};

// The view of a fresh boss: frame (0, 0, 400, 300).
constexpr RECT kView{0, 0, 400, 300};

// Each region getter gives a region with no rectangles, so callers can pass the result to GDI
// calls without testing for nil. The empty bounds come back as an all-zero rectangle.
TEST_F(LayoutControllerTest, AFreshControllerHandsOutEmptyRegionsNeverNil) {
    LayoutView v;
    ASSERT_TRUE(v.controller);
    ASSERT_NE(v.view, nullptr);
    EXPECT_EQ(v->IsUpdateEnabled(), 1);
    EXPECT_EQ(v->GetSecondFlag(), 1);
    EXPECT_TRUE(TakeRects(v->CopyContentRegion()).empty());
    EXPECT_TRUE(TakeRects(v->CopyOverlayRegion()).empty());
    EXPECT_TRUE(TakeRects(v->CopyInvalidRegion()).empty());
    EXPECT_TRUE(TakeRects(v->TakePendingContentRegion()).empty());
    EXPECT_TRUE(TakeRects(v->TakePendingOverlayRegion()).empty());
    EXPECT_EQ(v->GetInvalidBounds(), ZQRect{});
}

TEST_F(LayoutControllerTest, TheWholeViewGoesToTheContentAndItsPendingCopyAndIsRedrawn) {
    LayoutView v;
    // A nil rectangle stands for the whole view, and true asks the view to redraw it.
    v->InvalidateContentRect(nullptr, true);
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), std::vector<RECT>{kView});
    EXPECT_TRUE(TakeRects(v->CopyOverlayRegion()).empty());
    EXPECT_EQ(Requests(v.view), std::vector<Request>{Redraw({kView})});
    // The pending copy is emptied by taking it, while the content region keeps its area until it
    // is cleared. The two are thus used up independently.
    EXPECT_EQ(TakeRects(v->TakePendingContentRegion()), std::vector<RECT>{kView});
    EXPECT_TRUE(TakeRects(v->TakePendingContentRegion()).empty());  // taken means forgotten
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), std::vector<RECT>{kView});  // the content stays
    EXPECT_EQ(v->GetInvalidBounds(), (ZQRect{0, 0, 400, 300}));
}

TEST_F(LayoutControllerTest, RectanglesBecomeWindowPixels) {
    struct Case {
        ZQRect rect;
        std::vector<RECT> recorded;
    };
    // Worked through for the first case: left 10.2 and top 20.7 are cut to 10 and 20, right 30.2
    // and bottom 40.4 are rounded to 30 and 40. In the case from 10.2 to 10.4 both edges become
    // 10, so the rectangle has no width and nothing is recorded.
    const Case cases[] = {
        {{10.2, 20.7, 30.2, 40.4}, {{10, 20, 30, 40}}},
        {{-3.7, 0, 5, 5}, {{-3, 0, 5, 5}}},           // left and top truncate toward zero
        {{0, 0, 30.6, 30.4}, {{0, 0, 31, 30}}},       // right and bottom round
        {{-1e9, -1e9, 1e9, 1e9}, {{-16000, -16000, 16000, 16000}}},
        {{-20000, 10, 20000, 20}, {{-16000, 10, 16000, 20}}},
        {{5, 5, 5, 10}, {}},                          // empty: nothing
        {{10.2, 0, 10.4, 10}, {}},                    // no whole pixel
        // Wholly beyond the coordinate limit: the clamp would invert these.
        {{16500, 0, 16800, 10}, {}},
        {{-16800, 0, -16500, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << ", " << c.rect.top << ", " << c.rect.right << ", "
                                        << c.rect.bottom);
        LayoutView v;
        v.view->SetFrame({-17000, -17000, 17000, 17000}, 0);  // wider than the limit: no clipping
        v->InvalidateContentRect(&c.rect, true);
        EXPECT_EQ(TakeRects(v->CopyContentRegion()), c.recorded);
        EXPECT_EQ(TakeRects(v->TakePendingContentRegion()), c.recorded);
        // An area that comes out empty must not reach the view either, so no redraw is requested
        // for it.
        EXPECT_EQ(v.view->Invalidations().size(), c.recorded.empty() ? 0u : 1u);
    }
    // Even the edges at 1e9 lie inside the int32 range, which ends near 2.1e9. They are clamped to
    // 16000 silently, without the report that the next test expects.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutControllerTest, EdgesBeyondTheInt32RangeAreReportedAndClamped) {
    LayoutView v;
    // Two edges lie outside int32, one on each side, so each of the two messages appears once.
    // Saturation, the clamp to 16000 and the clip to the view then turn -1e12 to 1e12 into 0 to
    // 400.
    ZQRect huge{-1e12, 10, 1e12, 20};
    v->InvalidateContentRect(&huge, false);
    EXPECT_EQ(qvh::AssertionLog::Count("is too small to convert to int32"), 1);
    EXPECT_EQ(qvh::AssertionLog::Count("is too large to convert to int32"), 1);
    // Saturated, then clamped and clipped: the view's width.
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), (std::vector<RECT>{{0, 10, 400, 20}}));
    qvh::AssertionLog::Clear();
    // Both edges are too large and saturate to the same value, so the rectangle loses its width.
    // The region is cleared first, as the area recorded above would otherwise still be in it.
    ZQRect farRight{1e12, 10, 2e12, 20};
    v->ClearContentRegion();
    v->InvalidateContentRect(&farRight, false);
    EXPECT_TRUE(TakeRects(v->CopyContentRegion()).empty());
    // A NaN compares false with every number, so a plain range check does not catch it. The
    // rectangle must be dropped and not turned into some arbitrary edge.
    double nan = std::numeric_limits<double>::quiet_NaN();
    ZQRect nanRect{nan, 0, 10, 10};
    v->InvalidateContentRect(&nanRect, false);
    EXPECT_TRUE(TakeRects(v->CopyContentRegion()).empty());
}

TEST_F(LayoutControllerTest, RegionsAreClippedToTheViewAndUnited) {
    LayoutView v;
    OwnedRegions r;
    // Clipping to the 400 by 300 view leaves 350 to 400 across and 250 to 300 down. The third
    // region lies wholly outside, so nothing remains of it and no redraw is asked for.
    v->InvalidateContentRegion(r.Rect(350, 250, 450, 350), true);  // straddles the bottom right
    v->InvalidateContentRegion(r.Rect(10, 10, 20, 20), true);
    v->InvalidateContentRegion(r.Rect(500, 500, 600, 600), true);  // wholly outside
    // GDI lists the rectangles of a region from top to bottom, so the area added second comes
    // first here. The redraw requests below keep the order of the calls.
    std::vector<RECT> expected{{10, 10, 20, 20}, {350, 250, 400, 300}};
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), expected);
    EXPECT_EQ(TakeRects(v->TakePendingContentRegion()), expected);
    // Each recorded area is redrawn as recorded (the clipped one clipped); the outside one not at all.
    EXPECT_EQ(Requests(v.view), (std::vector<Request>{Redraw({{350, 250, 400, 300}}), Redraw({{10, 10, 20, 20}})}));
}

TEST_F(LayoutControllerTest, AComplexRegionIsClippedPixelForPixel) {
    LayoutView v;
    OwnedRegions r;
    HRGN l = r.Rect(-50, 0, 10, 10);
    // The region becomes two separate pieces, each reaching past one side of the view. Clipping
    // just its bounding box would fill the gap between them, so the two rectangles expected below
    // show that the shape itself is intersected.
    CombineRgn(l, l, r.Rect(390, 100, 450, 110), RGN_OR);
    v->InvalidateOverlayRegion(l, false);
    EXPECT_EQ(TakeRects(v->CopyOverlayRegion()), (std::vector<RECT>{{0, 0, 10, 10}, {390, 100, 400, 110}}));
    EXPECT_TRUE(v.view->Invalidations().empty());  // redraw false
}

TEST_F(LayoutControllerTest, OverlayAndContentAreSeparateAndUniteInTheInvalidRegion) {
    LayoutView v;
    ZQRect a{10, 10, 20, 20}, b{100, 50, 120, 60};
    v->InvalidateContentRect(&a, true);
    // The overlay call must leave the content region alone. Only CopyInvalidRegion and
    // GetInvalidBounds put the two together: the areas stay separate rectangles in the region,
    // while the bounds are the box around both, 10 to 120 across and 10 to 60 down.
    v->InvalidateOverlayRect(&b, true);
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), (std::vector<RECT>{{10, 10, 20, 20}}));
    EXPECT_EQ(TakeRects(v->CopyOverlayRegion()), (std::vector<RECT>{{100, 50, 120, 60}}));
    EXPECT_EQ(TakeRects(v->TakePendingOverlayRegion()), (std::vector<RECT>{{100, 50, 120, 60}}));
    EXPECT_EQ(TakeRects(v->CopyInvalidRegion()), (std::vector<RECT>{{10, 10, 20, 20}, {100, 50, 120, 60}}));
    EXPECT_EQ(v->GetInvalidBounds(), (ZQRect{10, 10, 120, 60}));
    // Clearing one region takes its part out of the combined answers at once, so the bounds shrink
    // to the overlay's rectangle.
    v->ClearContentRegion();
    EXPECT_EQ(TakeRects(v->CopyInvalidRegion()), (std::vector<RECT>{{100, 50, 120, 60}}));
    EXPECT_EQ(v->GetInvalidBounds(), (ZQRect{100, 50, 120, 60}));
    v->ClearOverlayRegion();
    EXPECT_EQ(v->GetInvalidBounds(), ZQRect{});
    EXPECT_TRUE(TakeRects(v->CopyInvalidRegion()).empty());
    // Clearing leaves the pending content for the handler.
    EXPECT_EQ(TakeRects(v->TakePendingContentRegion()), (std::vector<RECT>{{10, 10, 20, 20}}));
}

// A hover erases its feedback at every move, and the pending copies last
// until the next recorded command: however many areas come, the pending
// copy's box is theirs while it stays a few rectangles (adding to it stays
// cheap); the regions the view paints keep every area as it is.
TEST_F(LayoutControllerTest, APendingCopyOfVeryManyAreasKeepsTheirBoxInAFewRectangles) {
    LayoutView v;
    // The areas reach at most x 3904 and y 2903, so a frame of 4000 by 3000 clips none of them and
    // the expected box can be built from the raw areas.
    v.view->SetFrame({0, 0, 4000, 3000}, 0);
    std::vector<RECT> areas;
    for (int i = 0; i < 500; ++i) {
        // The two different steps and moduli scatter the areas over the view, so the regions
        // cannot simply merge them into a few large rectangles.
        const int x = (i * 37) % 3900, y = (i * 53) % 2900;
        areas.push_back({x, y, x + 5, y + 4});
    }
    RECT box = areas[0];
    for (const RECT& a : areas) {
        const ZQRect r{ZQReal(a.left), ZQReal(a.top), ZQReal(a.right), ZQReal(a.bottom)};
        v->InvalidateOverlayRect(&r, false);
        v->InvalidateContentRect(&r, false);
        UnionRect(&box, &box, &a);
    }
    // Each Take call hands over the pending region, which TakeRects then uses up; the box is
    // therefore read first. Against 500 areas put in, at most 65 rectangles may remain, but their
    // box must be exact.
    for (HRGN pending : {v->TakePendingOverlayRegion(), v->TakePendingContentRegion()}) {
        RECT pendingBox{};
        GetRgnBox(pending, &pendingBox);
        EXPECT_TRUE(EqualRect(&pendingBox, &box));
        EXPECT_LE(TakeRects(pending).size(), 65u);
    }
    // What the view paints is every area, pixel for pixel.
    OwnedRegions r;
    // CombineRgn needs an existing region to write to, so the sum starts from an empty one.
    HRGN all = r.Rect(0, 0, 0, 0);
    for (const RECT& a : areas) CombineRgn(all, all, r.Rect(a.left, a.top, a.right, a.bottom), RGN_OR);
    for (HRGN painted : {v->CopyOverlayRegion(), v->CopyContentRegion()}) {
        EXPECT_TRUE(EqualRgn(painted, all));
        // A copied region belongs to the caller. EqualRgn only reads it, so it has to be deleted
        // here.
        DeleteObject(painted);
    }
}

TEST_F(LayoutControllerTest, TheNowOperationsKeepNoPendingCopy) {
    LayoutView v;
    OwnedRegions r;
    // The Now calls record the area and redraw it like the others, but add nothing to the pending
    // copies. Nil again means the whole view.
    v->InvalidateContentNow(r.Rect(0, 0, 10, 10), true);
    v->InvalidateOverlayNow(nullptr, true);
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), (std::vector<RECT>{{0, 0, 10, 10}}));
    EXPECT_EQ(TakeRects(v->CopyOverlayRegion()), std::vector<RECT>{kView});
    EXPECT_TRUE(TakeRects(v->TakePendingContentRegion()).empty());
    EXPECT_TRUE(TakeRects(v->TakePendingOverlayRegion()).empty());
    EXPECT_EQ(Requests(v.view), (std::vector<Request>{Redraw({{0, 0, 10, 10}}), Redraw({kView})}));
}

TEST_F(LayoutControllerTest, HeldUpdatesAccumulateAndFlushOnceWhenReEnabled) {
    LayoutView v;
    v->EnableUpdates(0);
    EXPECT_EQ(v->IsUpdateEnabled(), 0);
    ZQRect a{10, 10, 20, 20}, b{30, 30, 40, 40}, c{100, 100, 110, 110};
    // While updates are off, areas are recorded but not requested. Switching on sends one request
    // for the content, with a and b together, and then one for the overlay with c.
    v->InvalidateContentRect(&a, true);
    v->InvalidateContentRect(&b, true);
    v->InvalidateOverlayRect(&c, true);
    EXPECT_TRUE(v.view->Invalidations().empty());
    v->EnableUpdates(1);
    EXPECT_EQ(Requests(v.view),
              (std::vector<Request>{Redraw({{10, 10, 20, 20}, {30, 30, 40, 40}}), Redraw({{100, 100, 110, 110}})}));
    // The paint clears the regions, not the flush.
    EXPECT_EQ(TakeRects(v->CopyContentRegion()).size(), 2u);
    v.view->ClearInvalidations();
    // Updates are already on, so there is no switch and no flush, although both regions still hold
    // their areas.
    v->EnableUpdates(1);
    EXPECT_TRUE(v.view->Invalidations().empty());
    // With updates on, each invalidation is redrawn at once.
    v->InvalidateContentRect(&a, true);
    EXPECT_EQ(v.view->Invalidations().size(), 1u);
}

TEST_F(LayoutControllerTest, OnlyTheSwitchFromZeroToOneFlushes) {
    struct Case {
        bool16 visible;
        bool16 enableWith;
        size_t redraws;
    };
    // A flush needs a visible view and a change from 0 to exactly 1. The value 2 is stored and
    // read back like any other but causes no redraw, and a hidden view gets none even for 1.
    const Case cases[] = {{1, 1, 1}, {1, 2, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        LayoutView v;
        if (!c.visible) v.view->Hide();
        v->SetUpdateEnabled(0, 1);
        ZQRect a{10, 10, 20, 20};
        v->InvalidateContentRect(&a, true);
        v->SetUpdateEnabled(c.enableWith, 0);
        EXPECT_EQ(v->IsUpdateEnabled(), c.enableWith);
        EXPECT_EQ(v.view->Invalidations().size(), c.redraws) << c.visible << " " << c.enableWith;
    }
}

TEST_F(LayoutControllerTest, AHiddenViewOrNoRedrawRecordsWithoutRedrawing) {
    LayoutView v;
    ZQRect a{10, 10, 20, 20};
    // Two separate reasons for not redrawing: here the caller passes false, and below the view is
    // hidden although true is passed. Recording depends on neither.
    v->InvalidateContentRect(&a, false);
    v.view->Hide();
    v->InvalidateOverlayRect(&a, true);
    EXPECT_TRUE(v.view->Invalidations().empty());
    EXPECT_EQ(TakeRects(v->CopyContentRegion()).size(), 1u);
    EXPECT_EQ(TakeRects(v->CopyOverlayRegion()).size(), 1u);
}

TEST_F(LayoutControllerTest, WhileTheApplicationHoldsScreenUpdatesInvalidationsAreDiscarded) {
    // The boss with smart guides is used because a whole-view content change normally reports to
    // them. The zero calls below show that the hold stops that report as well as the recording.
    LayoutView v(kTestGuidedLayoutViewBoss);
    qvh::Application::SetScreenUpdatesHeld(true);
    ZQRect a{10, 10, 20, 20};
    v->InvalidateContentRect(nullptr, true);
    v->InvalidateContentRect(&a, true);
    v->InvalidateOverlayRect(&a, true);
    qvh::Application::SetScreenUpdatesHeld(false);
    EXPECT_TRUE(TakeRects(v->CopyInvalidRegion()).empty());
    EXPECT_TRUE(TakeRects(v->TakePendingContentRegion()).empty());
    EXPECT_TRUE(TakeRects(v->TakePendingOverlayRegion()).empty());
    EXPECT_TRUE(v.view->Invalidations().empty());
    EXPECT_EQ(v.guides->calls, 0);
    // Discarded, not deferred: releasing the hold brings nothing back.
    v->InvalidateOverlayRect(&a, true);
    EXPECT_EQ(TakeRects(v->CopyInvalidRegion()), (std::vector<RECT>{{10, 10, 20, 20}}));
}

TEST_F(LayoutControllerTest, TheSecondFlagIsStored) {
    LayoutView v;
    v->SetSecondFlag(0);
    EXPECT_EQ(v->GetSecondFlag(), 0);
    v->SetSecondFlag(1);
    EXPECT_EQ(v->GetSecondFlag(), 1);
}

TEST_F(LayoutControllerTest, WholeViewContentChangesReachTheSmartGuides) {
    LayoutView v(kTestGuidedLayoutViewBoss);
    ASSERT_NE(v.guides, nullptr);
    OwnedRegions r;
    // The guides are told when a content change covers the whole view of 400 by 300. The first two
    // calls do so, the second after clipping; the third leaves out the last column of pixels. With
    // the overlay and the Now call not counting, two of the five calls remain.
    v->InvalidateContentRegion(nullptr, false);                  // whole view
    v->InvalidateContentRegion(r.Rect(-5, -5, 405, 305), false);  // covers the view
    v->InvalidateContentRegion(r.Rect(0, 0, 399, 300), false);    // misses a column
    v->InvalidateOverlayRegion(nullptr, false);                   // the overlay is not content
    v->InvalidateContentNow(nullptr, false);                      // nor is a re-invalidation
    EXPECT_EQ(v.guides->calls, 2);
}

TEST_F(LayoutControllerTest, AViewWithoutADocumentHasNoHandlerAndInvalidatesAsBefore) {
    LayoutView v;
    // Without a document there is nothing to attach to, so the handler stays nil. Invalidation
    // does not depend on it and still records the whole view.
    v->AttachToDocument();
    EXPECT_EQ(v.impl->GetScreenInvalHandler(), nullptr);
    v->InvalidateContentRect(nullptr, true);
    EXPECT_EQ(TakeRects(v->CopyContentRegion()), std::vector<RECT>{kView});
}

TEST_F(LayoutControllerTest, DestroyingTheViewDeletesItsRegions) {
    // The count covers live regions beyond this view's, so it is compared with its value before
    // the view exists. After one content and one overlay area the view owns four: each region and
    // its pending copy.
    int before = qvh::test::LiveRegionCount();
    {
        LayoutView v;
        ZQRect a{10, 10, 20, 20};
        v->InvalidateContentRect(&a, true);
        v->InvalidateOverlayRect(&a, true);
        EXPECT_EQ(qvh::test::LiveRegionCount(), before + 4);  // two regions and their pending copies
    }
    EXPECT_EQ(qvh::test::LiveRegionCount(), before);
}

TEST_F(LayoutControllerTest, AFailedDeletionIsReportedAndExecutionGoesOn) {
    // The handle is already deleted when QLDeleteRegion gets it, so GDI refuses it with 6, the
    // Win32 code for an invalid handle. The failure is logged and the call returns. The nil call
    // adds no entry, so the log holds exactly one text.
    HRGN gone = CreateRectRgn(0, 0, 1, 1);
    DeleteObject(gone);
    QLDeleteRegion(gone);
    QLDeleteRegion(nullptr);  // nothing to delete: no report
    EXPECT_EQ(qvh::AssertionLog::Texts(), std::vector<std::string>{"The GDI object was not deleted. Error code: 6"});
}

} // namespace
