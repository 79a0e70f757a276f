#include "runtime/timer.h"

#include <utility>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/event_loop.h"
#include "testkit/hooks/runtime/alloc.h"
#include "testkit/hooks/runtime/timer.h"

namespace qvh::detail {
namespace {

// The timer's state lives in the event loop; the boss holds the ID of its
// current run, so a boss destroyed inside its own callback leaves nothing
// the loop could call again.
class HostTimer : public CZQUnknown<ITimer>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~HostTimer() override { Stop(); }

    void Start(TimerCallback callback, int32 periodMs, void* context) override {
        Stop();
        if (EventLoop* loop = EventLoop::Current())
            fRun = loop->StartTimer(callback, periodMs, context);
        else
            QV_ASSERT_FAIL("ITimer::Start: there is no event loop (no host)");
    }
    void Stop() override {
        uint64_t run = std::exchange(fRun, 0);
        if (run == 0) return;
        if (EventLoop* loop = EventLoop::Current()) loop->StopTimer(run);
    }

private:
    uint64_t fRun = 0;
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<HostTimer>(kHostTimerImpl);
    all.bosses.push_back({kTimerBoss, std::nullopt, {{IID_ITIMER, kHostTimerImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

namespace qvh::test {

std::vector<TimerInfo> TimerLog::Running() {
    EventLoop* loop = EventLoop::Current();
    return loop ? loop->RunningTimers() : std::vector<TimerInfo>{};
}

std::vector<int32> TimerLog::Periods() {
    std::vector<int32> periods;
    for (auto& timer : Running()) periods.push_back(timer.periodMs);
    return periods;
}

size_t TimerLog::Count() { return Running().size(); }

} // namespace qvh::test
