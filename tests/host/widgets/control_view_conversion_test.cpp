// The host's base control view converts between screen, window and content
// points: the window sits at its screen origin, and the content follows the
// panorama on the view's boss (its centre and scale factors).
#include <gtest/gtest.h>

#include <string>

#include "om/object_model.h"
#include "om/registry.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/widget_ids.h"
#include "testkit/host_hooks.h"

namespace {

constexpr ClassID kConversionPanoramaViewBoss{0xF0D721};

// Compares with a tolerance, since scaling and inverting a matrix can leave rounding errors in the
// last digits. `what` names the table row in a failure.
void ExpectNear(const ZQPoint& actual, const ZQPoint& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// Two opposite corners settle a rectangle, so width and height need no check of their own.
void ExpectNear(const ZQRect& actual, const ZQRect& expected, const std::string& what) {
    ExpectNear(actual.LeftTop(), expected.LeftTop(), what);
    ExpectNear(actual.RightBottom(), expected.RightBottom(), what);
}

class ControlViewConversionTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The class builds on the host's control view and adds a panorama to the same boss, which
        // is where the view looks for one. It has to be defined before the object is created from
        // it.
        fBosses.Define({{kConversionPanoramaViewBoss, kHostControlViewBoss, {{IID_IPANORAMA, kHostPanoramaImpl}}}});
        view.reset(CreateObject2<IControlView>(kConversionPanoramaViewBoss));
        ASSERT_TRUE(view);
        panorama = InterfacePtr<IPanorama>(view.get(), IID_IPANORAMA);
        ASSERT_TRUE(panorama);
        // Gives access to host calls such as SetWindowScreenOrigin that the interface lacks. It
        // holds no reference and is valid only as long as `view` keeps the object.
        base = static_cast<AbstractControlView*>(view.get());
    }
    void TearDown() override {
        // Both references are dropped before the base teardown, so neither is still held when the
        // host is taken down.
        panorama.reset();
        view.reset();
        HostTest::TearDown();
    }
    InterfacePtr<IControlView> view;
    InterfacePtr<IPanorama> panorama;
    AbstractControlView* base = nullptr;
};

TEST_F(ControlViewConversionTest, ScreenPointsAreWindowPointsOffByTheWindowsScreenOrigin) {
    // A headless window starts at the configured screen position.
    EXPECT_EQ(base->GetWindowScreenOrigin(), kHeadlessWindowScreenOrigin);
    // The literals spell out the default origin of (100, 60): a screen point 25.5 right of and 40
    // below it must come back as exactly that offset.
    ExpectNear(view->GlobalToWindow(ZQPoint{100.0 + 25.5, 60.0 + 40.0}), {25.5, 40.0}, "default origin");

    struct Case {
        POINT origin;
        ZQPoint global, window;
    } cases[] = {
        {{0, 0}, {12.5, 7}, {12.5, 7}},
        {{300, 200}, {310, 190}, {10, -10}},      // above the window: negative
        {{-1920, 0}, {-1900.25, 5}, {19.75, 5}},  // a screen left of the main one
    };
    for (const Case& c : cases) {
        const std::string what = "origin " + std::to_string(c.origin.x) + ", " + std::to_string(c.origin.y);
        base->SetWindowScreenOrigin(c.origin);
        // Window point is global point minus origin. With the window at -1920, the global x of
        // -1900.25 gives -1900.25 + 1920 = 19.75.
        ExpectNear(view->GlobalToWindow(c.global), c.window, what);
        ExpectNear(view->WindowToGlobal(c.window), c.global, what);
        const ZQRect globalRect{c.global.x, c.global.y, c.global.x + 30, c.global.y + 20};
        // Exact comparison is fine here: the fractions are halves and quarters, which a double
        // holds without rounding.
        EXPECT_EQ(view->GlobalToWindow(globalRect), (ZQRect{c.window.x, c.window.y, c.window.x + 30, c.window.y + 20}))
            << what;
        EXPECT_EQ(view->WindowToGlobal(view->GlobalToWindow(globalRect)), globalRect) << what;
    }
    // The content conversions do not depend on where the window is.
    base->SetWindowScreenOrigin({0, 0});
    // Taken at one origin and compared at another, so an origin that leaked into the content
    // matrix would show as a translation of (500, 400).
    const ZQMatrix atZero = view->GetContentToWindowMatrix();
    base->SetWindowScreenOrigin({500, 400});
    EXPECT_EQ(view->GetContentToWindowMatrix(), atZero);
}

// The view's centre lies at the frame's centre; one content unit takes the
// scale factors in window pixels.
TEST_F(ControlViewConversionTest, ContentFollowsThePanoramasCentreAndScale) {
    struct Case {
        const char* what;
        ZQRect frame;
        ZQReal sx, sy;
        ZQPoint center;
        ZQPoint content, window;  // a pair that corresponds
    } cases[] = {
        {"1.0, the left-top", {0, 0, 400, 300}, 1.0, 1.0, {1000, 500}, {800, 350}, {0, 0}},
        {"1.0, the centre", {0, 0, 400, 300}, 1.0, 1.0, {1000, 500}, {1000, 500}, {200, 150}},
        {"1.5, the centre", {0, 0, 400, 300}, 1.5, 1.5, {1000, 500}, {1000, 500}, {200, 150}},
        {"1.5, off the centre", {0, 0, 400, 300}, 1.5, 1.5, {1000, 500}, {1020, 490}, {230, 135}},
        {"x and y apart", {0, 0, 400, 300}, 2.0, 0.5, {0, 0}, {-50, 0}, {100, 150}},
        {"a frame away from the window's corner", {50, 20, 450, 320}, 1.5, 1.5, {300, 450}, {300, 450}, {250, 170}},
        {"a frame away from the window's corner, 1.5", {50, 20, 450, 320}, 1.5, 1.5, {300, 450}, {310, 440}, {265, 155}},
    };
    for (const Case& c : cases) {
        // The rows share one view and one panorama, so each sets frame, scale and centre afresh; a
        // value left out would come from the row before.
        view->SetFrame(c.frame, 0);
        panorama->SetScaleFactors(c.sx, c.sy);
        panorama->ScrollViewCenterTo(c.center);

        ZQPoint p = c.content;
        // Window point is frame centre plus (content minus view centre) times scale. For "1.5, off
        // the centre": (200, 150) + (20 * 1.5, -10 * 1.5) = (230, 135).
        view->ContentToWindowTransform(p);
        ExpectNear(p, c.window, c.what);
        // The transforms change their argument in place, so this call starts from the converted
        // point and makes a true round trip.
        view->WindowToContentTransform(p);
        ExpectNear(p, c.content, std::string(c.what) + ", back");

        const ZQMatrix toWindow = view->GetContentToWindowMatrix();
        // The matrix can be had by two calls each way. They must agree exactly, since callers may
        // mix them.
        EXPECT_EQ(view->ContentToWindowTransform(), toWindow) << c.what;
        EXPECT_EQ(view->WindowToContentTransform(), view->GetWindowToContentMatrix()) << c.what;
        ExpectNear(toWindow.Transform(c.content), c.window, std::string(c.what) + ", matrix");
        ExpectNear(view->GetWindowToContentMatrix().Transform(c.window), c.content,
                   std::string(c.what) + ", inverse matrix");
        // a and d hold the x and y scale. The row with 2.0 and 0.5 would expose the two being
        // swapped.
        EXPECT_NEAR(toWindow.a, c.sx, 1e-12) << c.what;
        EXPECT_NEAR(toWindow.d, c.sy, 1e-12) << c.what;

        // The frame shows exactly the content bounds.
        ZQRect frame = view->GetFrame();
        // For the first row the frame {0, 0, 400, 300} maps to {800, 350, 1200, 650}: 200 and 150
        // to each side of the centre (1000, 500).
        view->WindowToContentTransform(frame);
        ExpectNear(frame, view->GetContentBounds_(), std::string(c.what) + ", the frame");
    }
}

TEST_F(ControlViewConversionTest, ARectangleBecomesTheBoxOfItsMappedCorners) {
    panorama->SetScaleFactors(1.5, 1.5);
    // No frame is set in this test, so the numbers rest on the view's starting frame having its
    // centre at (200, 150). The left edge then goes to 200 + (100 - 200) * 1.5 = 50.
    panorama->ScrollViewCenterTo({200, 150});  // the frame's centre: scaled about it
    ZQRect r{100, 50, 300, 250};
    view->ContentToWindowTransform(r);
    ExpectNear(r, {50, 0, 350, 300}, "to the window");
    view->WindowToContentTransform(r);
    ExpectNear(r, {100, 50, 300, 250}, "and back");
}

TEST_F(ControlViewConversionTest, WithoutAPanoramaContentBoundsSitInTheFrameAtOneToOne) {
    InterfacePtr<IControlView> bare(CreateObject2<IControlView>(kHostControlViewBoss));
    ASSERT_TRUE(bare);
    auto* host = static_cast<AbstractControlView*>(bare.get());
    bare->SetFrame({5, 5, 405, 305}, 0);
    // Frame and content bounds are both 400 by 300 and differ in their left-top corner alone, so
    // the mapping comes down to a shift.
    host->SetContentBounds({10, 20, 410, 320});
    ZQPoint p{5, 5};
    bare->WindowToContentTransform(p);
    EXPECT_EQ(p, (ZQPoint{10, 20}));
    p = {110.5, 70};
    // The shift is frame corner minus content corner, (5 - 10, 5 - 20) = (-5, -15), so (110.5, 70)
    // lands on (105.5, 55).
    bare->ContentToWindowTransform(p);
    EXPECT_EQ(p, (ZQPoint{105.5, 55}));
    EXPECT_EQ(bare->GetContentToWindowMatrix(), ZQMatrix::Translation(-5, -15));
}

} // namespace
