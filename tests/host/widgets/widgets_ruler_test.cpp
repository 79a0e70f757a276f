// What a panorama tells its subject, panoramas that follow a primary one, and
// the rulers built on them: their ticks and their snapping.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ids/host_impl_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "runtime/assert.h"
#include "subj/lazy_notifications.h"
#include "subj/subject.h"
#include "testkit/subject_spy.h"
#include "testkit/testkit.h"
#include "toolkit/inkloom.h"
#include "widgets/panorama.h"
#include "widgets/ruler.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

// Tests how panoramas announce changes and follow one another, and how rulers turn a scale into
// ticks, labels and snapping. The fixture sets a 400 by 300 view beside two rulers; a test makes a
// ruler follow by handing its panorama the view's as primary, after which scrolling or zooming the
// view moves the ruler too. The RulerTicks tests need no fixture and run the spacing functions
// over tables of numbers. The last two tests join both halves, checking a following ruler's ticks
// against the view's own transform and against drawn pixels.
constexpr ClassID kNotifyingViewBoss{0xF03C91};

class PanoramaFollowTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        fBosses.Define({{kNotifyingViewBoss,
                         kHostControlViewBoss,
                         {{IID_IPANORAMA, kHostPanoramaImpl}, {IID_ISUBJECT, kHostSubjectImpl}}}});
        // The layout view sits right of the vertical ruler and below the
        // horizontal one.
        view.reset(CreateObject2<IControlView>(kNotifyingViewBoss));
        hRuler.reset(CreateObject2<IControlView>(kHostHorizontalRulerBoss));
        vRuler.reset(CreateObject2<IControlView>(kHostVerticalRulerBoss));
        ASSERT_TRUE(view && hRuler && vRuler);
        // The horizontal ruler shares the view's x span, 16 to 416, and the vertical one its y
        // span, 16 to 316. Centring on (200, 150), half the view's size, then puts content (0, 0)
        // at window (16, 16) with a scroll offset of zero.
        view->SetFrame({16, 16, 416, 316}, 0);
        hRuler->SetFrame({16, 0, 416, 16}, 0);
        vRuler->SetFrame({0, 16, 16, 316}, 0);
        panorama = InterfacePtr<IPanorama>(view.get(), IID_IPANORAMA);
        hPanorama = InterfacePtr<IPanorama>(hRuler.get(), IID_IPANORAMA);
        vPanorama = InterfacePtr<IPanorama>(vRuler.get(), IID_IPANORAMA);
        ASSERT_TRUE(panorama && hPanorama && vPanorama);
        panorama->ScrollViewCenterTo({200, 150});
    }
    void TearDown() override {
        // A failed ASSERT in SetUp still leads here, and one test drops the ruler itself, so
        // either pointer may be nil. The following ends while both sides still exist, before the
        // references are let go.
        if (hPanorama) hPanorama->SetPrimaryPanorama(nullptr);
        if (vPanorama) vPanorama->SetPrimaryPanorama(nullptr);
        hPanorama.reset();
        vPanorama.reset();
        panorama.reset();
        hRuler.reset();
        vRuler.reset();
        view.reset();
        HostTest::TearDown();
    }
    // Where content point p shows in the window through `v`.
    static ZQPoint InWindow(IControlView* v, ZQPoint p) {
        v->ContentToWindowTransform(p);
        return p;
    }

    InterfacePtr<IControlView> view, hRuler, vRuler;
    InterfacePtr<IPanorama> panorama, hPanorama, vPanorama;
};

TEST_F(PanoramaFollowTest, EachChangeIsToldOnceAndNoChangeIsNotTold) {
    InterfacePtr<ISubject> subject(view.get(), IID_ISUBJECT);
    qvh::test::RecordingObserver observer;
    subject->AttachObserver(&observer, IID_IPANORAMA, IID_IOBSERVER, kBothAttachment);
    panorama->ScrollBy({10, 0}, 0, nullptr);
    // The offset was zero until the ScrollBy above, so going to zero is a change only because of
    // that step.
    panorama->ScrollTo_neg({0, 0}, 0, nullptr);
    panorama->ScrollViewCenterTo({300, 300}, 0);
    panorama->SetScaleFactors(2, 2);
    // None of these changes anything.
    panorama->ScrollBy({0, 0}, 0, nullptr);
    panorama->ScrollViewCenterTo({300, 300}, 0);
    panorama->SetScaleFactors(2, 2);
    std::vector<uint32_t> immediate;
    for (const auto& n : observer.Received())
        if (!n.lazy) immediate.push_back(n.message.Get());
    EXPECT_EQ(immediate, (std::vector<uint32_t>{1949, 1950, 1950, 1951}));

    // Dropping the immediate records makes the lazy one the first entry, which is read by index
    // below. It carries all four changes in order, with the repeated 1950 kept.
    observer.Clear();
    qvh::FlushLazyNotifications();
    ASSERT_EQ(observer.LazyCount(), 1u);
    std::vector<int32> changed;
    auto* list = dynamic_cast<const ListLazyNotificationData<int32>*>(observer.Received()[0].data.get());
    ASSERT_TRUE(list);
    list->BreakoutChanges(nullptr, nullptr, &changed);
    EXPECT_EQ(changed, (std::vector<int32>{1949, 1950, 1950, 1951}));
    subject->DetachObserver(&observer, IID_IPANORAMA, IID_IOBSERVER, kBothAttachment);
}

TEST_F(PanoramaFollowTest, AFollowerShowsEachPointWhereThePrimaryDoes) {
    hPanorama->SetPrimaryPanorama(panorama.get());
    vPanorama->SetPrimaryPanorama(panorama.get());
    EXPECT_EQ(hPanorama->GetPrimaryPanorama(), panorama.get());
    auto check = [&](const char* when) {
        // The last point lies outside the view on both axes, so the match must hold for content
        // that does not show as well. Each ruler is compared along its own axis only.
        for (ZQPoint p : {ZQPoint{0, 0}, ZQPoint{123.5, 77}, ZQPoint{-40, 500}}) {
            EXPECT_NEAR(InWindow(hRuler.get(), p).x, InWindow(view.get(), p).x, 1e-9) << when;
            EXPECT_NEAR(InWindow(vRuler.get(), p).y, InWindow(view.get(), p).y, 1e-9) << when;
        }
        EXPECT_EQ(hPanorama->GetXScaleFactor(1), panorama->GetXScaleFactor(1)) << when;
    };
    check("at once");
    panorama->ScrollBy({35, -20}, 0, nullptr);
    check("after a scroll");
    panorama->SetScaleFactors(3, 3);
    check("after a zoom");

    // Nil stops the following; the follower stays where it was.
    hPanorama->SetPrimaryPanorama(nullptr);
    const ZQPoint before = hPanorama->GetScrollOffset_neg();
    panorama->ScrollBy({100, 0}, 0, nullptr);
    EXPECT_EQ(hPanorama->GetScrollOffset_neg(), before);
    EXPECT_EQ(hPanorama->GetPrimaryPanorama(), nullptr);
}

TEST_F(PanoramaFollowTest, AFollowerTellsItsMoveAndPaintsAgain) {
    auto* ruler = static_cast<AbstractControlView*>(hRuler.get());
    InterfacePtr<ISubject> subject(hRuler.get(), IID_ISUBJECT);
    qvh::test::RecordingObserver observer;
    subject->AttachObserver(&observer, IID_IPANORAMA, IID_IOBSERVER);
    hPanorama->SetPrimaryPanorama(panorama.get());
    // Starting to follow may itself move and repaint the ruler, so both records are emptied
    // afterwards and the counts below belong to the one scroll.
    ruler->ClearInvalidations();
    observer.Clear();
    panorama->ScrollBy({5, 0}, 0, nullptr);
    ASSERT_EQ(observer.ImmediateCount(), 1u);
    EXPECT_EQ(observer.Received()[0].message, kPanoramaFollowedMsg);
    ASSERT_EQ(ruler->Invalidations().size(), 1u);
    EXPECT_TRUE(ruler->Invalidations()[0].wholeView);
    subject->DetachObserver(&observer, IID_IPANORAMA, IID_IOBSERVER);
}

TEST_F(PanoramaFollowTest, APanoramaCannotFollowItselfOrItsFollower) {
    qvh::AssertionLog::Clear();
    panorama->SetPrimaryPanorama(panorama.get());
    hPanorama->SetPrimaryPanorama(panorama.get());
    // The call before this one is allowed, which makes this one a loop in which a change could be
    // handed back and forth without end. Each of the two refusals asserts once and leaves the
    // primary nil.
    panorama->SetPrimaryPanorama(hPanorama.get());
    EXPECT_EQ(qvh::AssertionLog::Size(), 2u) << qvh::test::AssertionTexts();
    EXPECT_EQ(panorama->GetPrimaryPanorama(), nullptr);
}

TEST_F(PanoramaFollowTest, AFollowerThatGoesIsForgottenByItsPrimary) {
    hPanorama->SetPrimaryPanorama(panorama.get());
    // The ruler goes without being detached (its reference to the view's boss goes with it).
    hPanorama.reset();
    hRuler.reset();
    panorama->ScrollBy({5, 5}, 0, nullptr);  // must not reach the ruler
    SUCCEED();
}

// --- Rulers ---------------------------------------------------------------------

TEST(RulerTicks, NumbersFollowTheZoomAtRoundStepsThatDoNotCrowd) {
    // The numbered step is 1, 2 or 5 times a power of ten, the smallest whose numbers stand far
    // enough apart. At 150 % a step of 20 would be 30 pixels, so 50 is taken, at 75. It is cut
    // into tenths unless those ticks would crowd: at 100 % tenths of 50 are 5 pixels apart, so
    // fifths are used, 10 pixels each.
    struct Case {
        ZQReal pixelsPerUnit, widest;  // window pixels per unit; the largest number in view
        ZQReal major;
        int32 subdivisions, decimals;
        const char* what;
    } cases[] = {
        // Points on a page of 1224, from 5 % to 4000 %.
        {0.05, 1224, 1000, 5, 0, "5 %: a number every 1000 points, 50 pixels apart"},
        {0.10, 1224, 500, 5, 0, "10 %"},
        {0.25, 1224, 200, 4, 0, "25 %: quarters of 200"},
        {0.50, 1224, 100, 5, 0, "50 %"},
        {1.00, 1224, 50, 5, 0, "100 %: every 50 points, a tick every 10"},
        {1.50, 1224, 50, 10, 0, "150 %: a tick every 5 once they are 7.5 pixels apart"},
        {2.00, 1224, 50, 10, 0, "200 %"},
        {4.00, 1224, 20, 10, 0, "400 %"},
        {8.00, 1224, 10, 10, 0, "800 %"},
        {16.0, 1224, 5, 10, 0, "1600 %"},
        {40.0, 1224, 2, 10, 0, "4000 %: every 2 points, a tick every 0.2"},
        // Numbers wider than the least spacing push the step up.
        {1.00, 99999, 50, 5, 0, "six characters still fit in 50 pixels"},
        {1.00, 9999999, 100, 10, 0, "eight do not"},
        // Other units: inches at 100 % and at 4000 %, millimetres at 4000 %.
        {72.0, 17, 1, 10, 0, "inches at 100 %"},
        {2880.0, 17, 0.02, 4, 2, "inches at 4000 %: 0.02 with two decimals"},
        {113.385826771654, 432, 0.5, 5, 1, "millimetres at 4000 %: 0.5 in tenths"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qvh::ruler::Spacing spacing = qvh::ruler::ChooseSpacing(c.pixelsPerUnit, c.widest);
        EXPECT_NEAR(spacing.major, c.major, 1e-12);
        EXPECT_EQ(spacing.subdivisions, c.subdivisions);
        EXPECT_EQ(spacing.decimals, c.decimals);
        EXPECT_GE(spacing.major * c.pixelsPerUnit, kRulerMinMajorPixels - 1e-9);
        EXPECT_GE(spacing.Minor() * c.pixelsPerUnit, kRulerMinTickPixels - 1e-9);
    }
    // A scale of zero, below zero, NaN or infinity yields a step of 0, so code that divides by the
    // step has to look for 0 first.
    for (ZQReal unusable : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(qvh::ruler::ChooseSpacing(unusable).major, 0.0) << unusable;
        EXPECT_EQ(qvh::ruler::TickSpacing(unusable), 0.0) << unusable;
    }
}

TEST(RulerTicks, NumbersAreWrittenWithTheStepsDecimals) {
    // The tiny negative value would come out of printf as "-0.00", so the sign has to go when only
    // zeros are left.
    struct Case {
        ZQReal value;
        int32 decimals;
        const char* label;
    } cases[] = {{0, 0, "0"},   {50, 0, "50"},      {-1250, 0, "-1250"}, {2.5, 1, "2.5"},
                 {8.52, 2, "8.52"}, {-0.0000001, 2, "0.00"}, {1e6, 0, "1000000"}};
    for (const Case& c : cases) EXPECT_EQ(qvh::ruler::Label(c.value, c.decimals), c.label) << c.value;
}

TEST(RulerTicks, SnappingGoesToTheMinorTicks) {
    struct Case {
        ZQReal scale, spacing;
    } cases[] = {{1, 10}, {2, 5}, {0.5, 20}, {8, 1}, {10, 1}, {0.05, 200}, {40, 0.2}};
    // The snapping step is the numbered step over its subdivisions: 1000 / 5 = 200 at 0.05, and 10
    // / 10 = 1 at 8.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(qvh::ruler::TickSpacing(c.scale), c.spacing) << c.scale;
}

TEST(RulerTicks, ValuesNearATickSnapOntoIt) {
    struct Case {
        ZQReal value, scale;
        bool snaps;
        ZQReal after;
    } cases[] = {
        {12, 1, true, 10},      // 2 pixels from 10
        {13.5, 1, false, 13.5}, // 3.5 pixels away
        {-7.2, 1, true, -10},
        {11, 2, true, 10},      // spacing 5: 2 pixels from 10
        {11.6, 2, false, 11.6}, // 3.2 pixels
        {20, 1, true, 20},
        {5, 0, false, 5},       // no usable scale
    };
    for (const Case& c : cases) {
        ZQReal v = c.value;
        // The reach is measured in window pixels, not units: 12 at scale 1 is 2 units off and
        // snaps, while 11.6 at scale 2 is only 1.6 units off but 3.2 pixels, and stays. A miss
        // must leave the value untouched; a value already on a tick still counts as snapped. The
        // 123 passed last shifts no expected tick.
        EXPECT_EQ(qvh::ruler::SnapValue(v, c.scale, 123.0), c.snaps) << c.value << " at " << c.scale;
        EXPECT_DOUBLE_EQ(v, c.after) << c.value;
    }
}

TEST_F(PanoramaFollowTest, TheRulerBossSnapsAndKnowsItsLayoutWidget) {
    InterfacePtr<IRulerSnapping> snapping(hRuler.get(), IID_IRULERSNAPPING);
    InterfacePtr<IRulerLayoutWidget> link(hRuler.get(), IID_IRULERLAYOUTWIDGET);
    ASSERT_TRUE(snapping && link);
    ZQReal x = 98.5;
    ZQReal y = 44;
    EXPECT_TRUE(snapping->SnapXValue(x, 1.0, 16.0));
    EXPECT_EQ(x, 100.0);
    EXPECT_FALSE(snapping->SnapYValue(y, 1.0, 16.0));
    EXPECT_EQ(y, 44.0);

    EXPECT_EQ(link->GetLayoutWidget(), nullptr);
    link->SetLayoutWidget(view.get());
    EXPECT_EQ(link->GetLayoutWidget(), view.get());
    link->SetLayoutWidget(nullptr);
    EXPECT_EQ(link->GetLayoutWidget(), nullptr);
    InterfacePtr<IControlView> corner(CreateObject2<IControlView>(kHostRulerCornerBoss));
    EXPECT_TRUE(corner);
}

TEST_F(PanoramaFollowTest, TicksLieUnderTheViewsContent) {
    hPanorama->SetPrimaryPanorama(panorama.get());
    auto* ruler = dynamic_cast<QLRulerView*>(hRuler.get());
    ASSERT_TRUE(ruler);
    // The view shows x 0..400 at 100%: a tick each 10 points, a long one
    // with its number each 50.
    std::vector<QLRulerView::Tick> ticks = ruler->GetTicks();
    ASSERT_EQ(ticks.size(), 41u);
    EXPECT_EQ(ticks.front().position, 16.0);
    EXPECT_TRUE(ticks.front().isLong);
    EXPECT_EQ(ticks.front().label, "0");
    EXPECT_FALSE(ticks[1].isLong);
    EXPECT_EQ(ticks[1].label, "");
    EXPECT_TRUE(ticks[5].isLong);
    EXPECT_EQ(ticks[5].label, "50");
    EXPECT_EQ(ticks.back().label, "400");
    for (const auto& tick : ticks) EXPECT_FALSE(tick.isMiddle) << "five subdivisions have no middle";
    for (const auto& tick : ticks) {
        ZQPoint p{tick.position, 0};
        // The tick goes back to content through the view's transform, not the ruler's, so a ruler
        // out of line with its primary would fail here.
        view->WindowToContentTransform(p);
        EXPECT_NEAR(std::fmod(p.x, 10.0), 0.0, 1e-9);
    }
    // The ruler grows: it lines up again and shows ticks along its new length.
    hRuler->SetFrame({16, 0, 516, 16}, 0);
    ticks = ruler->GetTicks();
    ASSERT_EQ(ticks.size(), 51u);
    EXPECT_EQ(ticks.front().position, 16.0);
    EXPECT_EQ(ticks.back().position, 516.0);
    panorama->SetScaleFactors(2, 2);
    ticks = ruler->GetTicks();
    ASSERT_FALSE(ticks.empty());
    EXPECT_DOUBLE_EQ(ticks[1].position - ticks[0].position, 10.0);  // 5 points at 200%
    // Ten subdivisions: a number every 50 points and the middle tick at 25.
    for (const auto& tick : ticks) {
        ZQPoint p{tick.position, 0};
        view->WindowToContentTransform(p);
        // Adding 1000, a multiple of 50, leaves the remainder alone but keeps fmod from going
        // negative for an x below 0. Rounding can land a long tick near 0 or near 50, so both ends
        // are accepted.
        const ZQReal in = std::fmod(p.x + 1000.0, 50.0);
        EXPECT_EQ(tick.isLong, std::fabs(in) < 1e-9 || std::fabs(in - 50.0) < 1e-9) << p.x;
        EXPECT_EQ(tick.isMiddle, std::fabs(in - 25.0) < 1e-9) << p.x;
        if (tick.isLong) { EXPECT_EQ(tick.label, qvh::ruler::Label(std::round(p.x), 0)); }
    }
}

TEST_F(PanoramaFollowTest, TheRulerDrawsEachNumberAfterItsMajorTick) {
    hPanorama->SetPrimaryPanorama(panorama.get());
    auto* ruler = dynamic_cast<QLRulerView*>(hRuler.get());
    ASSERT_TRUE(ruler);
    // The ruler alone on a surface of its size: x 0..400 at 100 %.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 16);
    cairo_t* cr = cairo_create(surface);
    {
        inkloom::Inkloom drawer(cr);
        ruler->QL_Draw(&drawer);
    }
    cairo_surface_flush(surface);
    // Pixels of the upper half of the bar (where numbers stand, above the
    // minor ticks) in columns [from, to) that differ from the bar.
    auto inked = [&](int from, int to) {
        int count = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = from; x < to; ++x)
                count += qvh::test::PixelAt(surface, x, y) != QLRulerView::kBarColor;
        return count;
    };
    // "0" after the tick at 0, "50" after the tick at 50, "100" after 100;
    // nothing between a number and the next major tick.
    EXPECT_GT(inked(2, 10), 0);
    EXPECT_GT(inked(52, 64), 0);
    EXPECT_GT(inked(102, 120), 0);
    // Short ticks stand at 20, 30 and 40 in this span, yet nothing may be counted: they have to
    // stay out of the upper eight rows.
    EXPECT_EQ(inked(12, 50), 0);
    EXPECT_EQ(inked(122, 150), 0);
    // The major ticks themselves cross the whole bar.
    EXPECT_EQ(inked(50, 51), 8);
    // The checks since the surface was made are EXPECTs, which carry on after a failure, so this
    // clean-up is reached; an ASSERT among them could return early and leak both objects.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
