#pragma once
// The test kit's hooks into the host behind "tracking/tracking.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "tracking/tracking.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Runs a tracker without an event handler or a window: begins it at a
// global point, moves it, lets time pass on the manual clock (the event
// loop's timers run, so TimerMessage arrives), and ends or aborts it.
class TrackerDriver {
public:
    explicit TrackerDriver(ITracker* tracker);  // borrowed
    bool Begin(POINT global, uint32_t modifiers = 0);
    void MoveTo(POINT global, uint32_t modifiers = 0);
    void Wait(int64_t ms);
    bool End(POINT global, uint32_t modifiers = 0);
    void Abort();

private:
    ITracker* fTracker;
};
} // namespace qvh::test

QVHOST_PUBLIC_END
