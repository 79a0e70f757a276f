// The tracking machinery: a tracker that begins runs, sees the events of its
// window first and ends with the button-up, or goes with its window; the
// listener hears of every tracker that starts, with its class and name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../toolkit/toolkit_test_support.h"
#include "om/implementation_procs.h"
#include "tracking/tracking.h"
#include "testkit/host_hooks.h"

namespace {

using namespace toolkit_test;

constexpr ImplementationID kProbeTrackerImpl{0xF0F3A1};
constexpr ClassID kProbeTrackerBoss{0xF0F3A1};
// Shares the probe's implementation with the class above and differs in being defined without a
// name, which the listener must cope with.
constexpr ClassID kNamelessTrackerBoss{0xF0F3A2};

// Records what the machinery calls; begins when `begins`.
class ProbeTracker : public CTracker {
public:
    using CTracker::CTracker;
    // The return value decides whether the press becomes a running tracker, so a test can refuse
    // it by setting Begins() to 0.
    bool16 DoBeginTracking(IEvent*) override {
        Log().push_back("begin");
        return Begins();
    }
    // Coordinates are cut to whole numbers to keep the log text stable. The point arrives relative
    // to the view, not to the screen.
    void ContinueTracking(const ZQPoint& where, bool16 moved) override {
        Log().push_back("continue " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)) +
                        (moved ? " moved" : ""));
    }
    bool16 DoEndTracking(IEvent*) override {
        Log().push_back("end");
        return 1;
    }
    // Logged from the destructor, so the entry marks the moment the last reference went and shows
    // its order relative to "end".
    ~ProbeTracker() override { Log().push_back("gone"); }
    // The log is static because it has to be readable after the tracker that wrote to it is
    // destroyed. It therefore also outlasts a test.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    static bool16& Begins() {
        static bool16 begins = 1;
        return begins;
    }
};

class TrackingTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        // The lookup comes first so that a registration surviving from an earlier test is not made
        // a second time.
        if (!qvh::FindImplementation(kProbeTrackerImpl))
            om->RegisterImplementation(kTestPlugin, kProbeTrackerImpl, &CreateImplementation<ProbeTracker>,
                                       &DestroyImplementation<ProbeTracker>, &SizeOfImplementation<ProbeTracker>,
                                       nullptr, nullptr, nullptr);
        // The definitions are tied to the life of this object, so a member holds it: as a local it
        // would take both classes away at the end of SetUp, before a test could create a tracker.
        bosses = std::make_unique<qvh::test::ScopedBossDefinitions>(std::vector<qvh::BossDefinition>{
            {kProbeTrackerBoss, std::nullopt, {{IID_ITRACKER, kProbeTrackerImpl}}, "ProbeTrackerBoss"},
            {kNamelessTrackerBoss, std::nullopt, {{IID_ITRACKER, kProbeTrackerImpl}}},
        });
        // Both statics carry over between tests in one process: a refused begin leaves Begins() at
        // 0, and the last test leaves entries in the log. They are reset before each test rather
        // than after it.
        ProbeTracker::Log().clear();
        ProbeTracker::Begins() = 1;
        started.clear();
        qvh::SetTrackerStartedListener([this](const qvh::TrackerStarted& s) { started.push_back(s); });
    }
    void TearDown() override {
        // The listener captured `this`. Were it left in place, a tracker started after this test
        // would write into a `started` vector that no longer exists.
        qvh::SetTrackerStartedListener({});
        ToolkitTest::TearDown();
    }
    std::unique_ptr<qvh::test::ScopedBossDefinitions> bosses;
    std::vector<qvh::TrackerStarted> started;
};

TEST_F(TrackingTest, ABegunTrackerRunsSeesTheWindowsEventsFirstAndGoesWithTheButtonUp) {
    auto view = NewView(kPaintWidgetBoss);
    view->SetFrame({0, 0, 100, 100}, 0);
    qelui::ui::UI_Window window(100, 100);
    window.SetContentView(view.get());
    // Events carry screen points, so the view's origin is added to each one. That is why the drag
    // to origin + (30, 25) is logged as "continue 30,25".
    const POINT origin = As<AbstractControlView>(view.get())->GetWindowScreenOrigin();

    // A raw pointer on purpose: an accepted BeginTracking takes over the reference, and an
    // InterfacePtr here would release it a second time.
    ITracker* tracker = CreateObject2<ITracker>(kProbeTrackerBoss);
    ASSERT_TRUE(tracker);
    tracker->SetupTracker(view.get(), nullptr, nullptr);
    QLEvent down(IEvent::kLButtonDn, POINT{origin.x + 10, origin.y + 20});
    ASSERT_TRUE(tracker->BeginTracking(&down));  // the reference now belongs to the machinery
    EXPECT_TRUE(IsDragOrTrackInProgress());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].trackerClass, kProbeTrackerBoss);
    EXPECT_EQ(started[0].className, "ProbeTrackerBoss");
    {
        // The query hands out a reference of its own. The block gives it back before the
        // button-up; held longer, it would keep the tracker alive and "gone" would be missing from
        // the log.
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        EXPECT_EQ(running.get(), tracker);
    }

    QLEvent drag(IEvent::kMouseDrag, POINT{origin.x + 30, origin.y + 25});
    EXPECT_TRUE(window.DispatchEvent(&drag));
    // A second button-down during tracking is swallowed: DispatchEvent reports it as handled, yet
    // it reaches neither the widget nor the probe's log.
    QLEvent click(IEvent::kLButtonDn, POINT{origin.x + 30, origin.y + 25});
    EXPECT_TRUE(window.DispatchEvent(&click));
    EXPECT_TRUE(HandlerOf(view.get())->events.empty());  // the widget saw nothing while tracking
    QLEvent up(IEvent::kLButtonUp, POINT{origin.x + 30, origin.y + 25});
    // The button-up ends the run and drops the machinery's reference, so the log closes with "end"
    // and then "gone" before DispatchEvent returns.
    EXPECT_TRUE(window.DispatchEvent(&up));
    EXPECT_FALSE(IsDragOrTrackInProgress());
    EXPECT_EQ(ProbeTracker::Log(), (std::vector<std::string>{"begin", "continue 30,25 moved", "end", "gone"}));

    // Nothing runs now: events reach the widget again.
    QLEvent again(IEvent::kLButtonDn, POINT{origin.x + 5, origin.y + 5});
    window.DispatchEvent(&again);
    EXPECT_EQ(HandlerOf(view.get())->events, (std::vector<IEvent::EventType>{IEvent::kLButtonDn}));
}

TEST_F(TrackingTest, ARefusedBeginRunsNothingAndTellsNoOne) {
    ProbeTracker::Begins() = 0;
    // After a refusal the reference stays with the caller, so here an InterfacePtr is right: it
    // releases the tracker when the test ends.
    InterfacePtr<ITracker> tracker(CreateObject2<ITracker>(kProbeTrackerBoss));
    QLEvent down(IEvent::kLButtonDn, POINT{0, 0});
    EXPECT_FALSE(tracker->BeginTracking(&down));
    EXPECT_FALSE(tracker->IsTracking());
    EXPECT_FALSE(IsDragOrTrackInProgress());
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(InterfacePtr<ITracker>(qvh::QueryRunningTracker()));
}

TEST_F(TrackingTest, EscapeAbortsAndANamelessClassIsReportedWithAnEmptyName) {
    auto view = NewView(kPaintWidgetBoss);
    qelui::ui::UI_Window window(100, 100);
    window.SetContentView(view.get());
    ITracker* tracker = CreateObject2<ITracker>(kNamelessTrackerBoss);
    QLEvent down(IEvent::kLButtonDn, POINT{0, 0});
    ASSERT_TRUE(tracker->BeginTracking(&down));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].trackerClass, kNamelessTrackerBoss);
    EXPECT_EQ(started[0].className, "");
    QLEvent escape(IEvent::kKeyDown, POINT{0, 0});
    escape.virtualKey = 0x1B;
    // Escape takes the abort path: the tracker is released without DoEndTracking, so "gone"
    // follows "begin" directly.
    EXPECT_TRUE(window.DispatchEvent(&escape));
    EXPECT_FALSE(IsDragOrTrackInProgress());
    EXPECT_EQ(ProbeTracker::Log(), (std::vector<std::string>{"begin", "gone"}));  // no end: aborted
}

TEST_F(TrackingTest, AWindowClosingUnderADragLetsItsTrackerGoWithoutEndingIt) {
    // This window is made first and outlives the inner block, so it can show afterwards whether
    // events flow normally again.
    auto other = NewView(kPaintWidgetBoss);
    other->SetFrame({0, 0, 100, 100}, 0);
    qelui::ui::UI_Window otherWindow(100, 100);
    otherWindow.SetContentView(other.get());
    {
        auto view = NewView(kPaintWidgetBoss);
        // Declared after the view, so it is destroyed before it at the closing brace, while the
        // tracker is still running in that view.
        qelui::ui::UI_Window window(100, 100);
        window.SetContentView(view.get());
        ITracker* tracker = CreateObject2<ITracker>(kProbeTrackerBoss);
        tracker->SetupTracker(view.get(), nullptr, nullptr);
        QLEvent down(IEvent::kLButtonDn, POINT{0, 0});
        ASSERT_TRUE(tracker->BeginTracking(&down));
        // A tracker in another window's view is not this window's to let go.
        { qelui::ui::UI_Window unrelated(50, 50); }
        // An unrelated window has just closed. The drag must survive that, so closing a window has
        // to check whose view the tracker belongs to.
        EXPECT_TRUE(IsDragOrTrackInProgress());
    }
    EXPECT_FALSE(IsDragOrTrackInProgress());
    EXPECT_EQ(ProbeTracker::Log(), (std::vector<std::string>{"begin", "gone"}));  // neither ended nor aborted
    // Its handler went with it: the other window's widget has its events.
    const POINT origin = As<AbstractControlView>(other.get())->GetWindowScreenOrigin();
    QLEvent press(IEvent::kLButtonDn, POINT{origin.x + 5, origin.y + 5});
    // Were the tracker's handler still installed, it would see this press first and the widget's
    // event list would stay empty.
    otherWindow.DispatchEvent(&press);
    EXPECT_EQ(HandlerOf(other.get())->events, (std::vector<IEvent::EventType>{IEvent::kLButtonDn}));
}

TEST_F(TrackingTest, ATrackerStillRunningWhenTheHostGoesIsReleased) {
    ITracker* tracker = CreateObject2<ITracker>(kProbeTrackerBoss);
    QLEvent down(IEvent::kLButtonDn, POINT{0, 0});
    ASSERT_TRUE(tracker->BeginTracking(&down));
    // Ends the host with the tracker still running. No reference is left in the test's hands to
    // release, so the host's shutdown has to do it; the static log can still be read afterwards.
    fHost.reset();
    EXPECT_EQ(ProbeTracker::Log().back(), "gone");
}

} // namespace
