#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The hand tool's preference (IID_IGRABBERPREFS on the session workspace, and
// the data interface of the command that sets it): one integer, -1, 0 or 1
// (0 until set). The host and other plug-ins read it; the layout plug-in
// sets it through its own command and exposes it to scripting.
#include "om/unknown.h"

constexpr ZQIID IID_IGRABBERPREFS{118798};
// Host-chosen (grabber preference: 0xF15006).
constexpr ImplementationID kHostGrabberPrefsImpl{0xF15006};

class IGrabberPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGRABBERPREFS;
    virtual void Set(int32 value) = 0;
    virtual int32 Get() const = 0;
};
QVHOST_PUBLIC_END
