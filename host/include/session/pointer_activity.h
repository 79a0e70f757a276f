#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The application's pointer notices (interface 262 on the application): told
// when the pointer has moved and when it has been still for a while, by
// whoever watches the pointer (the layout utilities' mouse-poll timer).
//
// The stand-in application counts the notices and does nothing
// else (it has no auto-hiding cursor or controls); tests read the counts.
// Main thread only.
#include <cstddef>

#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IPOINTERACTIVITY{262};
// Host-chosen (presentation mode area: 0xF0B100-0xF0B1FF).
constexpr ImplementationID kPointerActivityImpl{0xF0B106};

class IPointerActivity : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPOINTERACTIVITY;
    virtual void PointerMoved() = 0;
    virtual void PointerStill() = 0;
};

QVHOST_PUBLIC_END
