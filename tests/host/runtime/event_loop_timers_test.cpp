// The host timer (class 269, interface 286) on a manual clock: periods, the
// callback's answer, due-time order, and timers stopped, restarted or
// destroyed from inside their own callbacks.
#include <string>

#include "event_loop_test_support.h"
#include "runtime/timer.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

InterfacePtr<ITimer> NewTimer() { return InterfacePtr<ITimer>(CreateObject2<ITimer>(kTimerBoss, IID_ITIMER)); }

// A callback context: counts calls, logs "time:name", answers `answer`, and
// runs `then` after each call.
struct Probe {
    std::string name;
    int32 answer = 100;
    int calls = 0;
    void* seenContext = nullptr;
    std::string* log = nullptr;
    std::function<void()> then{};

    static int32 Callback(void* context) {
        auto* probe = static_cast<Probe*>(context);
        ++probe->calls;
        probe->seenContext = context;
        if (probe->log) *probe->log += std::to_string(qvh::CurrentClock().NowMs()) + ":" + probe->name + " ";
        if (probe->then) probe->then();
        return probe->answer;
    }
};

class TimerTest : public EventLoopTest {};

// The mouse-poll timer's use: created by class and interface, started with
// 100 ms, its callback answering 100 keeps it at 100 ms until it is stopped.
TEST_F(TimerTest, APollTimerAnswering100RunsEvery100MsUntilStopped) {
    auto timer = NewTimer();
    ASSERT_TRUE(timer);
    Probe poll{"poll", 100};
    timer->Start(&Probe::Callback, 100, &poll);
    EXPECT_EQ(poll.calls, 0) << "Start never calls the callback";
    ASSERT_EQ(TimerLog::Count(), 1u);
    EXPECT_EQ(TimerLog::Running()[0].periodMs, 100);
    EXPECT_EQ(TimerLog::Running()[0].context, &poll);

    loop().RunFor(99);
    EXPECT_EQ(poll.calls, 0);
    loop().RunFor(1);
    EXPECT_EQ(poll.calls, 1);
    EXPECT_EQ(poll.seenContext, &poll);
    loop().RunFor(3000);
    EXPECT_EQ(poll.calls, 31);  // the 31st tick is where a still pointer is first reported
    EXPECT_EQ(NowMs(), 3100);
    EXPECT_EQ(TimerLog::Periods(), (std::vector<int32>{100}));

    timer->Stop();
    EXPECT_EQ(TimerLog::Count(), 0u);
    loop().RunFor(1000);
    EXPECT_EQ(poll.calls, 31);
    timer->Stop();  // stopping a stopped timer does nothing
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << AssertionTexts();
}

struct AnswerCase {
    int32 period;
    int32 answer;
    int32 nextPeriod;
};

TEST_F(TimerTest, APositiveAnswerIsTheNextPeriodAndAnyOtherKeepsThePeriod) {
    for (AnswerCase c : {AnswerCase{100, 100, 100}, AnswerCase{100, 250, 250}, AnswerCase{100, 30, 30},
                         AnswerCase{100, 0, 100}, AnswerCase{100, -1, 100}, AnswerCase{40, -7, 40},
                         AnswerCase{0, -1, 0}, AnswerCase{0, 20, 20}}) {
        SCOPED_TRACE("period " + std::to_string(c.period) + ", answer " + std::to_string(c.answer));
        auto timer = NewTimer();
        Probe probe{"t", c.answer};
        timer->Start(&Probe::Callback, c.period, &probe);
        fClock.Advance(c.period);
        int64_t called = NowMs();
        loop().Step();
        ASSERT_EQ(probe.calls, 1);
        EXPECT_EQ(TimerLog::Periods(), (std::vector<int32>{c.nextPeriod}));
        EXPECT_EQ(TimerLog::Running()[0].due, std::chrono::milliseconds(called + c.nextPeriod));
        if (c.nextPeriod > 0) {
            fClock.Advance(c.nextPeriod - 1);
            loop().Step();
            EXPECT_EQ(probe.calls, 1) << "not before the period";
            fClock.Advance(1);
        }
        loop().Step();
        EXPECT_EQ(probe.calls, 2);
        timer->Stop();
    }
}

TEST_F(TimerTest, DueTimersRunInDueTimeOrderAndTiesInStartOrder) {
    std::string log;
    Probe a{"A", -1, 0, nullptr, &log}, b{"B", -1, 0, nullptr, &log}, c{"C", -1, 0, nullptr, &log};
    auto ta = NewTimer(), tb = NewTimer(), tc = NewTimer();
    ta->Start(&Probe::Callback, 30, &a);
    tb->Start(&Probe::Callback, 20, &b);
    tc->Start(&Probe::Callback, 20, &c);
    loop().RunFor(60);
    EXPECT_EQ(log, "20:B 20:C 30:A 40:B 40:C 60:A 60:B 60:C ");

    // A late turn calls each due timer once, earliest due first, without catching up.
    log.clear();
    fClock.Advance(100);  // B and C were due at 80, A at 90
    loop().Step();
    EXPECT_EQ(log, "160:B 160:C 160:A ");
    loop().Step();
    EXPECT_EQ(log, "160:B 160:C 160:A ") << "the next calls are one period after the late turn";
    loop().RunFor(20);
    EXPECT_EQ(log, "160:B 160:C 160:A 180:B 180:C ");
}

TEST_F(TimerTest, ATimerStoppedInsideItsOwnCallbackIsNotCalledAgain) {
    auto timer = NewTimer();
    Probe probe{"once", 100};
    probe.then = [&] { timer->Stop(); };
    timer->Start(&Probe::Callback, 50, &probe);
    loop().RunFor(1000);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(TimerLog::Count(), 0u);
}

// The tracker's and the fallback's use: the callback stops and releases the
// timer (its last reference) and answers -1.
TEST_F(TimerTest, ATimerReleasedInsideItsOwnCallbackEndsCleanly) {
    ITimer* timer = CreateObject2<ITimer>(kTimerBoss);
    Probe probe{"fallback", -1};
    probe.then = [&] {
        timer->Stop();
        timer->Release();
        timer = nullptr;
    };
    timer->Start(&Probe::Callback, 0, &probe);
    loop().RunUntilIdle();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(TimerLog::Count(), 0u);

    // Released without Stop: destroying the boss ends the timer as well.
    ITimer* unstopped = CreateObject2<ITimer>(kTimerBoss);
    Probe other{"unstopped", -1};
    other.then = [&] { unstopped->Release(); };
    unstopped->Start(&Probe::Callback, 10, &other);
    loop().RunFor(100);
    EXPECT_EQ(other.calls, 1);
    EXPECT_EQ(TimerLog::Count(), 0u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << AssertionTexts();
}

TEST_F(TimerTest, ARestartInsideTheCallbackWinsOverTheAnswer) {
    auto timer = NewTimer();
    Probe probe{"r", 50};
    probe.then = [&] {
        if (probe.calls == 1) timer->Start(&Probe::Callback, 300, &probe);
    };
    timer->Start(&Probe::Callback, 10, &probe);
    loop().RunFor(10);
    ASSERT_EQ(probe.calls, 1);
    EXPECT_EQ(TimerLog::Periods(), (std::vector<int32>{300}));
    loop().RunFor(299);
    EXPECT_EQ(probe.calls, 1);
    loop().RunFor(1);
    EXPECT_EQ(probe.calls, 2);
    EXPECT_EQ(TimerLog::Periods(), (std::vector<int32>{50})) << "later answers apply again";

    // Start on a running timer restarts it: one timer, the new period.
    timer->Start(&Probe::Callback, 70, &probe);
    EXPECT_EQ(TimerLog::Periods(), (std::vector<int32>{70}));
}

TEST_F(TimerTest, ATimerStoppedByAnEarlierCallbackOfTheSameTurnIsSkipped) {
    auto first = NewTimer(), second = NewTimer();
    Probe a{"a", -1}, b{"b", -1};
    a.then = [&] { second->Stop(); };
    first->Start(&Probe::Callback, 10, &a);
    second->Start(&Probe::Callback, 10, &b);
    loop().RunFor(10);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);
}

TEST_F(TimerTest, APeriodZeroTimerRunsOncePerTurnNeverInsideStart) {
    auto timer = NewTimer();
    Probe probe{"zero", -1};
    timer->Start(&Probe::Callback, 0, &probe);
    EXPECT_EQ(probe.calls, 0);
    loop().Step();
    EXPECT_EQ(probe.calls, 1);
    loop().Step();
    EXPECT_EQ(probe.calls, 2);

    // Kept at period 0 it never lets the loop become idle: RunUntilIdle reports it and returns.
    loop().RunUntilIdle();
    EXPECT_EQ(probe.calls, 2 + qvh::EventLoop::kMaxTurnsUntilIdle);
    EXPECT_EQ(qvh::AssertionLog::Count("still busy after"), 1) << AssertionTexts();
    timer->Stop();
}

TEST_F(TimerTest, BadStartArgumentsAreReported) {
    auto timer = NewTimer();
    timer->Start(nullptr, 100, nullptr);
    EXPECT_EQ(TimerLog::Count(), 0u);
    EXPECT_EQ(qvh::AssertionLog::Count("nil callback"), 1) << AssertionTexts();

    Probe probe{"neg", -1};
    timer->Start(&Probe::Callback, -5, &probe);
    EXPECT_EQ(qvh::AssertionLog::Count("negative period -5"), 1) << AssertionTexts();
    EXPECT_EQ(TimerLog::Periods(), (std::vector<int32>{0}));
    loop().Step();
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(TimerTest, TheHostShutdownForgetsRunningTimers) {
    ITimer* timer = CreateObject2<ITimer>(kTimerBoss);
    Probe probe{"late", -1};
    timer->Start(&Probe::Callback, 10, &probe);
    fHost->Shutdown();
    EXPECT_EQ(TimerLog::Count(), 0u);
    timer->Stop();  // a timer boss that outlives the loop's shutdown stops quietly
    timer->Start(&Probe::Callback, 10, &probe);
    EXPECT_EQ(TimerLog::Count(), 0u);
    EXPECT_EQ(probe.calls, 0);
    timer->Release();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << AssertionTexts();
}

// The tick count follows the host's clock and wraps at 32 bits.
TEST_F(TimerTest, TheTickCountReadsTheHostClockAndWraps) {
    EXPECT_EQ(GetTickCount(), 0u);
    fClock.Advance(16);
    EXPECT_EQ(GetTickCount(), 16u);
    fClock.AdvanceTo(std::chrono::milliseconds(0xFFFFFFFFll));
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    fClock.Advance(10);
    EXPECT_EQ(GetTickCount(), 9u);
    fClock.AdvanceTo(std::chrono::milliseconds(5));  // never back
    EXPECT_EQ(fClock.NowMs(), 0x100000009ll);

    fHost.reset();
    uint32_t before = static_cast<uint32_t>(qvh::RealClock().NowMs());
    uint32_t tick = GetTickCount();
    uint32_t after = static_cast<uint32_t>(qvh::RealClock().NowMs());
    EXPECT_LE(uint32_t(tick - before), uint32_t(after - before)) << "without a host the real clock counts";
}

} // namespace
