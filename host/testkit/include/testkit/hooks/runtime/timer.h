#pragma once
// The test kit's hooks into the host behind "runtime/timer.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "runtime/event_loop.h"
#include "runtime/timer.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {

using TimerInfo = qvh::TimerInfo;

// The running timers of the current host's event loop, in the order they were started.
class TimerLog {
public:
    static std::vector<TimerInfo> Running();
    static std::vector<int32> Periods();
    static size_t Count();
};

} // namespace qvh::test

QVHOST_PUBLIC_END
