#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host timer: a boss of class 269 whose interface 286 calls a plain
// callback from the event loop's timer phase, every period, until stopped.
//
//   InterfacePtr<ITimer> timer(CreateObject2<ITimer>(kTimerBoss));
//   timer->Start(&Callback, 100, this);   // Callback(this) answers 100
//   ...
//   timer->Stop();
//
//
// - Start never calls the callback; the first call comes `periodMs` after
//   Start (period 0: in the next turn of the loop).
// - The callback's answer: > 0 is the next period in ms; <= 0 keeps the
//   current period. Callers describe the answer as "the next period" and
//   also answer -1, which keeps the timer going at its period.
// - Only Stop ends a timer (and so does destroying the timer's boss, which
//   may happen inside its own callback). A timer stopped, restarted or
//   destroyed inside its own callback is not touched again by that call: it
//   keeps the state the callback left.
// - Start on a running timer restarts it with the new callback, period and
//   context. A negative period is reported and counts as 0. A nil callback
//   is reported and the timer stays stopped.
// - The next call is due one period after the turn that made this call (a
//   late turn shifts later calls; there is no catch-up).
// - Main thread only.
#include <chrono>
#include <cstdint>
#include <vector>
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ClassID kTimerBoss{269};
constexpr ZQIID IID_ITIMER{286};
// Host-chosen (runtime area: 0xF06000-0xF060FF).
constexpr ImplementationID kHostTimerImpl{0xF06001};

// Answers the next period in ms (> 0), or <= 0 to keep the current period.
using TimerCallback = int32 (*)(void* context);

class ITimer : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITIMER;
    virtual void Start(TimerCallback callback, int32 periodMs, void* context) = 0;
    // Nothing for a timer that is not running.
    virtual void Stop() = 0;
};

QVHOST_PUBLIC_END
