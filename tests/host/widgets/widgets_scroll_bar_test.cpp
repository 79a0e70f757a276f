// Scroll bars and their sync with a panorama: a bar's range and what it
// broadcasts while the user scrolls, the bars following the panorama and a
// dragged bar moving it.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "om/object_model.h"
#include "om/registry.h"
#include "runtime/assert.h"
#include "../session/session_test_support.h"
#include "subj/subject.h"
#include "testkit/subject_spy.h"
#include "testkit/testkit.h"
#include "widgets/scroll_bar.h"
#include "testkit/host_hooks.h"

namespace {

constexpr ClassID kBoundedViewBoss{0xF03C81};
constexpr ImplementationID kBoundedPanoramaImpl{0xF03C81};

// A panorama over a fixed pasteboard: x 0..1000, y 0..800.
class BoundedPanorama : public CPanorama {
public:
    using CPanorama::CPanorama;
    ZQRect GetBounds() const override { return {0, 0, 1000, 800}; }
};

// What a bar broadcast: the message and, for a change of value, its record.
class BarListener : public CObserver {
public:
    BarListener() : CObserver(nullptr) {}
    void Update(const ClassID& message, ISubject*, const ZQIID& protocol, void* data) override {
        EXPECT_EQ(protocol, IID_ISCROLLBARDATA);
        Heard heard{message.Get(), {}};
        if (message == kScrollBarValueChangedMsg && data) heard.change = *static_cast<ScrollBarValueChange*>(data);
        heard_.push_back(heard);
    }
    struct Heard {
        uint32_t message;
        ScrollBarValueChange change;
    };
    std::vector<uint32_t> Messages() const {
        std::vector<uint32_t> out;
        for (const Heard& h : heard_) out.push_back(h.message);
        return out;
    }
    std::vector<Heard> heard_;
};

class ScrollBarTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        session_test::RegisterTestImplementation<BoundedPanorama>(kBoundedPanoramaImpl);
        fBosses.Define({{kBoundedViewBoss,
                         kHostControlViewBoss,
                         {{IID_IPANORAMA, kBoundedPanoramaImpl}, {IID_ISUBJECT, kHostSubjectImpl}}}});
        qvh::test::MakeViewScrollBars(xBar, yBar, xData, yData);
        if (HasFatalFailure()) return;
    }
    void TearDown() override {
        Detach();
        sync.reset();
        panorama.reset();
        view.reset();
        xData.reset();
        yData.reset();
        xBar.reset();
        yBar.reset();
        HostTest::TearDown();
    }

    void Listen(IControlView* bar) {
        listenedTo = InterfacePtr<ISubject>(bar, IID_ISUBJECT);
        ASSERT_TRUE(listenedTo);
        listenedTo->AttachObserver(&listener, IID_ISCROLLBARDATA, IID_IOBSERVER);
    }
    void Detach() {
        if (listenedTo) listenedTo->DetachObserver(&listener, IID_ISCROLLBARDATA, IID_IOBSERVER);
        listenedTo.reset();
    }

    // A 400 x 300 view over the bounded pasteboard, its left top on the
    // pasteboard's, bound to both bars.
    void MakeSync() {
        view.reset(CreateObject2<IControlView>(kBoundedViewBoss));
        ASSERT_TRUE(view);
        view->SetFrame({0, 0, 400, 300}, 0);
        panorama = InterfacePtr<IPanorama>(view.get(), IID_IPANORAMA);
        ASSERT_TRUE(panorama);
        panorama->ScrollViewCenterTo({200, 150});
        sync.reset(CreateObject2<IScrollBarPanoramaSync>(kHostScrollBarPanoramaSyncBoss));
        ASSERT_TRUE(sync);
        sync->Init(xBar.get(), yBar.get(), panorama.get(), 0);
    }
    // The content point at the view's left top.
    ZQPoint Shown() const {
        ZQPoint o = panorama->GetScrollOffset_neg();
        return {-o.x, -o.y};
    }

    InterfacePtr<IControlView> xBar, yBar, view;
    InterfacePtr<IScrollBarData> xData, yData;
    InterfacePtr<IPanorama> panorama;
    InterfacePtr<IScrollBarPanoramaSync> sync;
    InterfacePtr<ISubject> listenedTo;
    BarListener listener;
};

// --- The bar --------------------------------------------------------------------

TEST_F(ScrollBarTest, TheValueStaysInsideTheRange) {
    struct Case {
        int32 min, max, set, value, maxAfter;
    } cases[] = {
        {0, 100, 50, 50, 100},
        {0, 100, -5, 0, 100},
        {0, 100, 500, 100, 100},
        {10, 5, 7, 10, 10},  // a maximum below the minimum becomes the minimum
        {-50, 50, INT_MIN, -50, 50},
    };
    for (const Case& c : cases) {
        xData->SetRange(c.min, c.max);
        xData->SetValue(c.set);
        EXPECT_EQ(xData->GetValue(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_EQ(xData->GetMaximum(), c.maxAfter);
    }
    // Narrowing the range pulls the value in.
    xData->SetRange(0, 100);
    xData->SetValue(80);
    xData->SetRange(0, 30);
    EXPECT_EQ(xData->GetValue(), 30);
}

TEST_F(ScrollBarTest, ValuesSetByCodeBroadcastNothing) {
    Listen(xBar.get());
    xData->SetRange(0, 100);
    xData->SetValue(40);
    xData->SetPageStep(20);
    xData->SetRange(0, 10);
    EXPECT_TRUE(listener.heard_.empty());
}

TEST_F(ScrollBarTest, AMoveOutsideATrackingIsATrackingOfItsOwn) {
    xData->SetRange(0, 100);
    Listen(xBar.get());
    xData->TrackTo(30);
    ASSERT_EQ(listener.Messages(), (std::vector<uint32_t>{1893, 1898, 1894}));
    EXPECT_EQ(listener.heard_[1].change.previous, 0);
    EXPECT_EQ(listener.heard_[1].change.current, 30);
    EXPECT_EQ(listener.heard_[1].change.orientation, kHorizontalScrollBar);
    EXPECT_FALSE(xData->IsTracking());
    // To where it already is: nothing at all.
    listener.heard_.clear();
    xData->TrackTo(30);
    xData->TrackTo(500);  // clamped to 100, a move
    xData->TrackTo(101);  // clamped to 100 again, no move
    EXPECT_EQ(listener.Messages(), (std::vector<uint32_t>{1893, 1898, 1894}));
}

TEST_F(ScrollBarTest, TrackingMessagesComeInPairs) {
    xData->SetRange(0, 100);
    Listen(xBar.get());
    xData->EndTracking();  // not tracking: nothing
    xData->BeginTracking();
    xData->BeginTracking();
    xData->TrackTo(10);
    xData->TrackTo(10);
    xData->TrackTo(25);
    xData->ScrollLines(1);
    xData->EndTracking();
    xData->EndTracking();
    EXPECT_EQ(listener.Messages(), (std::vector<uint32_t>{1893, 1898, 1898, 1898, 1894}));
    EXPECT_EQ(listener.heard_[2].change.previous, 10);
    EXPECT_EQ(listener.heard_[2].change.current, 25);
}

TEST_F(ScrollBarTest, LinesAndPagesStepWithoutOverflowing) {
    xData->SetRange(0, INT_MAX);
    xData->SetLineStep(7);
    xData->SetPageStep(100);
    xData->ScrollLines(2);
    EXPECT_EQ(xData->GetValue(), 14);
    xData->ScrollPages(-1);
    EXPECT_EQ(xData->GetValue(), 0);
    xData->SetValue(INT_MAX - 1);
    xData->ScrollPages(INT_MAX);
    EXPECT_EQ(xData->GetValue(), INT_MAX);
    xData->SetRange(INT_MIN, INT_MAX);
    xData->SetValue(INT_MIN + 1);
    xData->ScrollPages(INT_MIN);
    EXPECT_EQ(xData->GetValue(), INT_MIN);
    // Steps below 1 count as 1.
    xData->SetLineStep(0);
    EXPECT_EQ(xData->GetLineStep(), 1);
}

TEST_F(ScrollBarTest, ABarWhoseWindowClosesEndsItsTracking) {
    xData->SetRange(0, 100);
    Listen(xBar.get());
    xData->BeginTracking();
    xBar->WindowClosed();
    EXPECT_EQ(listener.Messages(), (std::vector<uint32_t>{1893, 1894}));
    EXPECT_FALSE(xData->IsTracking());
}

TEST_F(ScrollBarTest, OrientationFollowsTheFrameUntilSet) {
    EXPECT_EQ(xData->GetOrientation(), kHorizontalScrollBar);
    EXPECT_EQ(yData->GetOrientation(), kVerticalScrollBar);
    yData->SetOrientation(kHorizontalScrollBar);
    EXPECT_EQ(yData->GetOrientation(), kHorizontalScrollBar);
    qvh::AssertionLog::Clear();
    yData->SetOrientation(7);
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u);
    EXPECT_EQ(yData->GetOrientation(), kHorizontalScrollBar);
}

TEST_F(ScrollBarTest, TheThumbShowsThePageAndTheValue) {
    auto* bar = dynamic_cast<QLScrollBarView*>(xBar.get());
    ASSERT_TRUE(bar);
    // 400 pixels of track: a range of 600 with a page of 400 gives a thumb of 160.
    xData->SetRange(0, 600);
    xData->SetPageStep(400);
    xData->SetValue(300);
    EXPECT_EQ(bar->GetThumbRect(), (ZQRect{120, 0, 280, 16}));
    // A huge range keeps the thumb at its least length; nothing to scroll fills the track.
    xData->SetRange(0, 1000000);
    xData->SetValue(1000000);
    EXPECT_EQ(bar->GetThumbRect(), (ZQRect{392, 0, 400, 16}));
    xData->SetRange(0, 0);
    EXPECT_EQ(bar->GetThumbRect(), (ZQRect{0, 0, 400, 16}));
}

TEST_F(ScrollBarTest, TheMouseGrabsDragsAndPagesTheThumb) {
    InterfacePtr<IEventHandler> handler(xBar.get(), IID_IEVENTHANDLER);
    ASSERT_TRUE(handler);
    xData->SetRange(0, 600);
    xData->SetPageStep(400);
    xData->SetLineStep(5);
    Listen(xBar.get());
    // Window x along the bar (its frame starts at window x 0), as a screen point.
    auto at = [](IEvent::EventType type, int x) {
        return QLEvent(type, POINT{kHeadlessWindowScreenOrigin.x + x, kHeadlessWindowScreenOrigin.y + 308});
    };
    // The thumb is 160 pixels long: grabbed 50 in, dragged 120 on, half way.
    QLEvent down = at(IEvent::kLButtonDn, 50);
    EXPECT_TRUE(DeliverEvent(handler.get(), &down));
    QLEvent drag = at(IEvent::kMouseDrag, 170);
    EXPECT_TRUE(DeliverEvent(handler.get(), &drag));
    EXPECT_EQ(xData->GetValue(), 300);
    QLEvent far = at(IEvent::kMouseDrag, 5000);
    DeliverEvent(handler.get(), &far);
    EXPECT_EQ(xData->GetValue(), 600);
    QLEvent up = at(IEvent::kLButtonUp, 5000);
    EXPECT_TRUE(DeliverEvent(handler.get(), &up));
    EXPECT_EQ(listener.Messages(), (std::vector<uint32_t>{1893, 1898, 1898, 1894}));

    // In the track before the thumb: a page back; the wheel: three lines a notch.
    QLEvent track = at(IEvent::kLButtonDn, 10);
    DeliverEvent(handler.get(), &track);
    EXPECT_EQ(xData->GetValue(), 200);
    QLEvent wheel = at(IEvent::kMouseWheel, 10);
    wheel.wheel = {0, -2};
    EXPECT_TRUE(DeliverEvent(handler.get(), &wheel));
    EXPECT_EQ(xData->GetValue(), 230);

    // A disabled bar takes no clicks.
    listener.heard_.clear();
    xBar->Disable(0);
    QLEvent again = at(IEvent::kLButtonDn, 390);
    EXPECT_FALSE(DeliverEvent(handler.get(), &again));
    EXPECT_TRUE(listener.heard_.empty());
}

// --- The sync -------------------------------------------------------------------

TEST_F(ScrollBarTest, TheBarsMeasureThePanoramaInWindowPixels) {
    MakeSync();
    EXPECT_EQ(sync->GetScrollBarX(), xBar.get());
    EXPECT_EQ(sync->GetScrollBarY(), yBar.get());
    EXPECT_EQ(sync->GetPanorama(), panorama.get());
    EXPECT_EQ(xData->GetMaximum(), 600);
    EXPECT_EQ(xData->GetPageStep(), 400);
    EXPECT_EQ(xData->GetValue(), 0);
    EXPECT_EQ(yData->GetMaximum(), 500);
    EXPECT_EQ(yData->GetPageStep(), 300);
    // One scroll step of the base panorama is 4 window pixels.
    EXPECT_EQ(xData->GetLineStep(), 4);
    EXPECT_TRUE(xBar->IsEnabled());

    // The panorama moves and zooms: the bars follow.
    struct Step {
        ZQReal scale;
        ZQPoint center;
        int32 xValue, xMax, yValue, yMax;
    } steps[] = {
        {1, {500, 400}, 300, 600, 250, 500},
        {2, {500, 400}, 800, 1600, 650, 1300},
        {2, {100, 75}, 0, 1600, 0, 1300},
        {0.25, {500, 400}, 0, 0, 0, 0},  // the pasteboard fits: nothing to scroll
    };
    for (const Step& s : steps) {
        panorama->SetScaleFactors(s.scale, s.scale);
        panorama->ScrollViewCenterTo(s.center);
        EXPECT_EQ(xData->GetValue(), s.xValue) << s.scale;
        EXPECT_EQ(xData->GetMaximum(), s.xMax) << s.scale;
        EXPECT_EQ(yData->GetValue(), s.yValue) << s.scale;
        EXPECT_EQ(yData->GetMaximum(), s.yMax) << s.scale;
    }
    EXPECT_FALSE(xBar->IsEnabled());
    EXPECT_FALSE(yBar->IsEnabled());
}

TEST_F(ScrollBarTest, DraggingABarMovesThePanorama) {
    MakeSync();
    panorama->SetScaleFactors(2, 2);
    panorama->ScrollViewCenterTo({100, 75});  // the pasteboard's left top at the view's
    xData->BeginTracking();
    xData->TrackTo(100);  // 100 window pixels: 50 content units at 200%
    EXPECT_EQ(Shown(), (ZQPoint{50, 0}));
    xData->TrackTo(60);
    EXPECT_EQ(Shown(), (ZQPoint{30, 0}));
    xData->EndTracking();
    yData->ScrollPages(1);
    EXPECT_EQ(Shown(), (ZQPoint{30, 150}));
    EXPECT_EQ(yData->GetValue(), 300);
    // A move straight to the sync does the same; nothing for a zero difference.
    sync->UpdatePanorama(kHorizontalScrollBar, -60);
    EXPECT_EQ(Shown(), (ZQPoint{0, 150}));
    EXPECT_EQ(xData->GetValue(), 0);
    sync->UpdatePanorama(kVerticalScrollBar, 0);
    EXPECT_EQ(Shown(), (ZQPoint{0, 150}));
    qvh::AssertionLog::Clear();
    sync->UpdatePanorama(5, 10);
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u);
    EXPECT_EQ(Shown(), (ZQPoint{0, 150}));
}

TEST_F(ScrollBarTest, TheObserverDetachesFromWhatItAttachedTo) {
    MakeSync();
    InterfacePtr<ISubject> xSubject(xBar.get(), IID_ISUBJECT);
    InterfacePtr<ISubject> ySubject(yBar.get(), IID_ISUBJECT);
    InterfacePtr<ISubject> viewSubject(view.get(), IID_ISUBJECT);
    qvh::test::SubjectSpy xSpy(xSubject.get()), ySpy(ySubject.get()), viewSpy(viewSubject.get());
    EXPECT_EQ(xSpy.CountFor(IID_ISCROLLBARDATA), 1u);
    EXPECT_EQ(ySpy.CountFor(IID_ISCROLLBARDATA), 1u);
    EXPECT_EQ(viewSpy.CountFor(IID_IPANORAMA), 1u);

    // Bound again without the vertical bar: it is let go.
    sync->Init(xBar.get(), nullptr, panorama.get(), 0);
    EXPECT_EQ(xSpy.Count(), 1u) << xSpy.Describe();
    EXPECT_TRUE(ySpy.IsEmpty()) << ySpy.Describe();
    EXPECT_EQ(viewSpy.Count(), 1u);
    EXPECT_EQ(sync->GetScrollBarY(), nullptr);

    sync.reset();
    EXPECT_TRUE(xSpy.IsEmpty()) << xSpy.Describe();
    EXPECT_TRUE(viewSpy.IsEmpty()) << viewSpy.Describe();
}

TEST_F(ScrollBarTest, ABarAlwaysKnowsItsOwnAxisOnceBound) {
    // A square bar would pass for vertical; the sync says which it is.
    xBar->SetFrame({0, 0, 16, 16}, 0);
    MakeSync();
    EXPECT_EQ(xData->GetOrientation(), kHorizontalScrollBar);
    EXPECT_EQ(yData->GetOrientation(), kVerticalScrollBar);
}

TEST(ScrollBarAxis, ComputeAxisClampsAndGuards) {
    struct Case {
        ZQReal lo, hi, visibleLo, extent, scale;
        int32 value, maximum, page;
    } cases[] = {
        {0, 1000, 0, 400, 1, 0, 600, 400},
        {0, 1000, 300, 400, 1, 300, 600, 400},
        {-500, 500, -600, 400, 1, 0, 600, 400},   // shown beyond the near edge
        {0, 1000, 900, 400, 1, 600, 600, 400},    // beyond the far edge
        {0, 100, -150, 400, 1, 0, 0, 400},        // the content fits (centred)
        {0, 1000, 10, 400, 0, 0, 0, 400},         // no usable scale
        {0, 1000, 10, 0, 1, 10, 1000, 1},         // no extent: a page of 1
        {0, 1e12, 0, 400, 1e3, 0, INT_MAX, 400},  // far beyond 32 bits
    };
    for (const Case& c : cases) {
        auto s = ScrollBarPanoramaSync::ComputeAxis(c.lo, c.hi, c.visibleLo, c.extent, c.scale);
        EXPECT_EQ(s.value, c.value) << c.lo << ".." << c.hi << " at " << c.visibleLo;
        EXPECT_EQ(s.maximum, c.maximum) << c.lo << ".." << c.hi;
        EXPECT_EQ(s.page, c.page);
    }
}

} // namespace
