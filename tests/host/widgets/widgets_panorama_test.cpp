// The host's base panorama: the view's centre and scale factors, and the
// control view's content bounds kept in step with them.
#include <gtest/gtest.h>

#include "om/object_model.h"
#include "om/registry.h"
#include "runtime/assert.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/widget_ids.h"
#include "testkit/host_hooks.h"

namespace {

// Checks that a panorama reads and moves the content bounds of the control view it sits on. The
// fixture defines a boss that joins the two and takes both interfaces from one object with a frame
// of 400 by 300. The expected bounds are the centre plus or minus half the frame over the scale,
// so centre 1000 at scale 1 gives x 800 to 1200.
constexpr ClassID kTestPanoramaViewBoss{0xF0D711};

class PanoramaTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        fBosses.Define({{kTestPanoramaViewBoss, kHostControlViewBoss, {{IID_IPANORAMA, kHostPanoramaImpl}}}});
        view.reset(CreateObject2<IControlView>(kTestPanoramaViewBoss));
        ASSERT_TRUE(view);
        panorama = InterfacePtr<IPanorama>(view.get(), IID_IPANORAMA);
        ASSERT_TRUE(panorama);
        view->SetFrame({0, 0, 400, 300}, 0);
    }
    InterfacePtr<IControlView> view;
    InterfacePtr<IPanorama> panorama;
};

TEST_F(PanoramaTest, ScrollingAndZoomingLayOutTheContentBounds) {
    struct Step {
        enum { kScroll, kScale } what;
        ZQReal a, b;
        ZQRect bounds;
    } steps[] = {
        {Step::kScroll, 1000, 500, {800, 350, 1200, 650}},
        {Step::kScale, 2, 2, {900, 425, 1100, 575}},     // about the centre
        {Step::kScale, 0.5, 1, {600, 350, 1400, 650}},   // x and y apart
        {Step::kScroll, 0, 0, {-400, -150, 400, 150}},
    };
    // Each step starts from the centre and scale the last one left, so their order matters: the
    // final scroll still uses 0.5 across, hence 400 to either side of 0.
    for (const Step& s : steps) {
        if (s.what == Step::kScroll) panorama->ScrollViewCenterTo({s.a, s.b});
        else panorama->SetScaleFactors(s.a, s.b);
        EXPECT_EQ(view->GetContentBounds_(), s.bounds);
        EXPECT_EQ(panorama->GetViewCenter(), s.bounds.GetCenter());
    }
    EXPECT_EQ(panorama->GetXScaleFactor(1), 0.5);
    EXPECT_EQ(panorama->GetYScaleFactor(1), 1.0);
    EXPECT_EQ(panorama->GetXScaleFactor(0), 0.5);
}

TEST_F(PanoramaTest, TheCentreIsReadFromTheViewAndKeptThroughAResize) {
    static_cast<AbstractControlView*>(view.get())->SetContentBounds({100, 100, 300, 200});
    EXPECT_EQ(panorama->GetViewCenter(), (ZQPoint{200, 150}));
    view->SetFrame({0, 0, 800, 600}, 0);
    // Scrolling to the centre already held lays the bounds out from the new frame: 800 by 600 at
    // scale 1 about (200, 150).
    panorama->ScrollViewCenterTo(panorama->GetViewCenter());
    EXPECT_EQ(view->GetContentBounds_(), (ZQRect{-200, -150, 600, 450}));
}

TEST_F(PanoramaTest, AScaleThatIsNotAboveZeroIsRefused) {
    panorama->SetScaleFactors(2, 2);
    ZQRect before = view->GetContentBounds_();
    qvh::AssertionLog::Clear();
    // NaN fails every ordered comparison, so refusing x <= 0 would let it through; the check has
    // to demand x > 0.
    for (auto [x, y] : {std::pair{0.0, 1.0}, {1.0, -1.0}, {std::nan(""), 1.0}}) panorama->SetScaleFactors(x, y);
    EXPECT_EQ(qvh::AssertionLog::Size(), 3u);
    EXPECT_EQ(panorama->GetXScaleFactor(), 2.0);
    EXPECT_EQ(view->GetContentBounds_(), before);
}

} // namespace
