// The host's base control view: its geometry and the paint requests it keeps.
#include <gtest/gtest.h>

#include "om/object_model.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "testkit/host_hooks.h"

namespace {

using Kind = ControlViewInvalidation::Kind;

class ControlViewTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        fView.reset(CreateObject2<IControlView>(kHostControlViewBoss));
        ASSERT_TRUE(fView);
        fBase = static_cast<AbstractControlView*>(fView.get());
    }
    void TearDown() override {
        // The view is released before the base teardown, which leaves fBase dangling; nothing may
        // use it from here on.
        fView.reset();
        HostTest::TearDown();
    }
    InterfacePtr<IControlView> fView;
    AbstractControlView* fBase = nullptr;
};

TEST_F(ControlViewTest, TheBoxHoldsEveryPixelTheFrameTouches) {
    struct Case {
        ZQRect frame;
        RECT box;
    };
    const Case cases[] = {
        {{0, 0, 400, 300}, {0, 0, 400, 300}},
        {{10.5, 20.2, 30.1, 40.9}, {10, 20, 31, 41}},
        {{-10.5, -0.5, -2.2, 0}, {-11, -1, -2, 0}},
        {{-1e12, 0, 1e12, 1}, {INT32_MIN, 0, INT32_MAX, 1}},
    };
    for (const Case& c : cases) {
        fView->SetFrame(c.frame, 0);
        EXPECT_EQ(fView->GetFrame(), c.frame);
        RECT box = fView->GetBBox();
        EXPECT_EQ(box, c.box) << box.left << " " << box.top << " " << box.right << " " << box.bottom;
    }
    // The frames were set with 0 as the second argument, which asks for no repaint, so nothing may
    // have been logged.
    EXPECT_TRUE(fBase->Invalidations().empty());
}

TEST_F(ControlViewTest, PaintRequestsAreKeptAsTheyArrived) {
    HRGN region = CreateRectRgn(0, 0, 10, 10);
    HRGN other = CreateRectRgn(20, 0, 30, 10);
    // The two rectangles do not touch, so the union keeps them as separate pieces. This lets the
    // test tell the list of rectangles from their bounding box.
    CombineRgn(region, region, other, RGN_OR);
    fView->ForceRedraw(region, 1);
    fView->InvalidateRegion(region);
    DeleteObject(region);  // the caller keeps its region; the view copied what it needed
    DeleteObject(other);
    RECT r{5, 6, 7, 8};
    fView->InvalidateRect(&r);
    fView->InvalidateRect(nullptr);
    fView->ForceRedraw(nullptr, 0);
    fView->SetFrame({0, 0, 50, 50}, 1);

    const auto& log = fBase->Invalidations();
    // One entry per request, without merging: two for the region, two for InvalidateRect, one for
    // the null ForceRedraw and one for SetFrame.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].kind, Kind::kForceRedraw);
    EXPECT_EQ(log[0].rects, (std::vector<RECT>{{0, 0, 10, 10}, {20, 0, 30, 10}}));
    EXPECT_EQ(log[0].Box(), (RECT{0, 0, 30, 10}));
    EXPECT_EQ(log[0].immediate, 1);
    EXPECT_EQ(log[1].kind, Kind::kInvalidate);
    EXPECT_EQ(log[1].rects.size(), 2u);
    EXPECT_EQ(log[2].rects, std::vector<RECT>{r});
    EXPECT_TRUE(log[3].wholeView);
    EXPECT_TRUE(log[4].wholeView);
    EXPECT_EQ(log[4].kind, Kind::kForceRedraw);
    EXPECT_TRUE(log[5].wholeView);  // a frame change with invalidation
    // A whole-view request carries no rectangles and its box is empty, so a reader of the log must
    // look at wholeView before trusting Box().
    EXPECT_EQ(log[5].Box(), RECT{});
    fBase->ClearInvalidations();
    EXPECT_TRUE(fBase->Invalidations().empty());
}

TEST_F(ControlViewTest, TheLogKeepsOnlyTheLatestRequests) {
    for (size_t i = 0; i < AbstractControlView::kInvalidationLogSize + 5; ++i) {
        RECT r{static_cast<LONG>(i), 0, static_cast<LONG>(i) + 1, 1};
        fView->InvalidateRect(&r);
    }
    const auto& log = fBase->Invalidations();
    ASSERT_EQ(log.size(), AbstractControlView::kInvalidationLogSize);
    // Request i has its left edge at i. Five more than the log holds were made, so 0 to 4 have
    // dropped out and the oldest one kept starts at 5.
    EXPECT_EQ(log.front().rects.front().left, 5);
}

TEST_F(ControlViewTest, VisibilityAndContentBounds) {
    EXPECT_EQ(fView->IsVisible(0), 1);
    fView->Hide();
    EXPECT_EQ(fView->IsVisible(0), 0);
    // Hidden wins for both argument values, and Show() makes the view visible again.
    EXPECT_EQ(fView->IsVisible(1), 0);
    fView->Show();
    EXPECT_EQ(fView->IsVisible(1), 1);
    fBase->SetContentBounds({-100, -50, 300, 250});
    EXPECT_EQ(fView->GetContentBounds_(), (ZQRect{-100, -50, 300, 250}));
}

} // namespace
