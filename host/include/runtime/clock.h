#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's clock. Timers, the tick count and every other reading of "now"
// go through the clock of the current host, so that a test can replace the
// real clock by a ManualClock and step animations frame by frame.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace qvh {

// The real steady clock: time since an arbitrary fixed origin (on Linux the
// system's start), never going back.
class Clock {
public:
    Clock() = default;
    virtual ~Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    virtual std::chrono::nanoseconds Now() const;
    // Whole milliseconds of Now().
    int64_t NowMs() const;
    // True for a clock that only moves when told to (the event loop then
    // moves it to the next timer instead of waiting).
    virtual bool IsManual() const { return false; }
};

// A clock for tests: stands still until Advance. May be read from any thread.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMs = 0);
    std::chrono::nanoseconds Now() const override;
    bool IsManual() const override { return true; }

    void Advance(int64_t ms);
    void Advance(std::chrono::nanoseconds duration);
    // Moves the clock to `time`; a time in the past leaves it where it is.
    void AdvanceTo(std::chrono::nanoseconds time);

private:
    std::atomic<int64_t> fNanoseconds;
};

// The real clock of the process.
Clock& RealClock();
// The clock of the current host (the one its configuration names), or the
// real clock when no host exists.
Clock& CurrentClock();
// Makes `clock` the current clock (nil: the real clock). The event loop of a
// host sets its clock when it is made and resets it when it goes.
void SetCurrentClock(Clock* clock);

} // namespace qvh

// Milliseconds of the current clock, truncated to 32 bits: wraps after
// about 49.7 days, as callers expect of a tick count.
uint32_t GetTickCount();
QVHOST_PUBLIC_END
