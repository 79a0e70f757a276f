// What a panorama tells its subject, panoramas that follow a primary one, and
// the rulers built on them: their ticks and their snapping.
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
#include "widgets/panorama.h"
#include "widgets/ruler.h"

namespace {

constexpr ClassID kNotifyingViewBoss{0xF03C91};

class PanoramaFollowTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        if (!qvh::BossDefinitions::IsDefined(kNotifyingViewBoss)) {
            std::string error;
            ASSERT_TRUE(qvh::BossDefinitions::Merge(
                "widgets_ruler_test",
                {{kNotifyingViewBoss,
                  kHostControlViewBoss,
                  {{IID_IPANORAMA, kHostPanoramaImpl}, {IID_ISUBJECT, kHostSubjectImpl}}}},
                {}, &error))
                << error;
        }
        // The layout view sits right of the vertical ruler and below the
        // horizontal one.
        view.reset(CreateObject2<IControlView>(kNotifyingViewBoss));
        hRuler.reset(CreateObject2<IControlView>(kHostHorizontalRulerBoss));
        vRuler.reset(CreateObject2<IControlView>(kHostVerticalRulerBoss));
        ASSERT_TRUE(view && hRuler && vRuler);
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

TEST(RulerTicks, SpacingIsTheSmallestRoundStepAtLeastEightPixelsApart) {
    struct Case {
        ZQReal scale, spacing;
    } cases[] = {{1, 10}, {2, 5}, {0.5, 20}, {8, 1}, {10, 1}, {0.05, 200}, {40, 0.2}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(qvh::ruler::TickSpacing(c.scale), c.spacing) << c.scale;
    EXPECT_EQ(qvh::ruler::TickSpacing(std::nan("")), 0.0);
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
    // The view shows x 0..400 at 100%: a tick each 10 points, a long one each 50.
    std::vector<QLRulerView::Tick> ticks = ruler->GetTicks();
    ASSERT_EQ(ticks.size(), 41u);
    EXPECT_EQ(ticks.front().position, 16.0);
    EXPECT_TRUE(ticks.front().isLong);
    EXPECT_FALSE(ticks[1].isLong);
    EXPECT_TRUE(ticks[5].isLong);
    for (const auto& tick : ticks) {
        ZQPoint p{tick.position, 0};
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
}

} // namespace
