#include "runtime/clock.h"

namespace qvh {
namespace {
std::atomic<Clock*> gCurrentClock{nullptr};
} // namespace

std::chrono::nanoseconds Clock::Now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

int64_t Clock::NowMs() const { return std::chrono::duration_cast<std::chrono::milliseconds>(Now()).count(); }

ManualClock::ManualClock(int64_t startMs)
    : fNanoseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::milliseconds(startMs)).count()) {}

std::chrono::nanoseconds ManualClock::Now() const { return std::chrono::nanoseconds(fNanoseconds.load()); }

void ManualClock::Advance(int64_t ms) { Advance(std::chrono::milliseconds(ms)); }

void ManualClock::Advance(std::chrono::nanoseconds duration) {
    if (duration.count() > 0) fNanoseconds.fetch_add(duration.count());
}

void ManualClock::AdvanceTo(std::chrono::nanoseconds time) {
    int64_t current = fNanoseconds.load();
    while (time.count() > current && !fNanoseconds.compare_exchange_weak(current, time.count())) {
    }
}

Clock& RealClock() {
    static Clock* clock = new Clock;  // read by exit-time code of plug-ins
    return *clock;
}

Clock& CurrentClock() {
    Clock* clock = gCurrentClock.load();
    return clock ? *clock : RealClock();
}

void SetCurrentClock(Clock* clock) { gCurrentClock.store(clock); }

} // namespace qvh

uint32_t GetTickCount() { return static_cast<uint32_t>(qvh::CurrentClock().NowMs()); }
