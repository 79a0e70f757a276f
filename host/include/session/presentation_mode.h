#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Presentation mode as the host keeps it: the touch-mode utility (IID_ITOUCHMODEUTILS),
// whose yes keeps windows from entering or leaving the mode; the
// presentation-mode utility (IID_IPRESENTATIONMODEUTILS), told by the windows that enter and
// leave and asked whether the application or one window is in the mode;
// and the session's presentation background colour (IID_IPRESENTATIONBACKGROUNDCOLOR), the
// identifier of the colour the views fill their floor with during the mode.
//
//   if (Utils<ITouchModeUtils>()->IsTouchModeOn()) ...        // no switching
//   Utils<IPresentationModeUtils>()->IsPresentationModeOn(nullptr);
//
//
// - Touch mode is off until the host program (qvh::SetTouchMode, qvhost's
//   --touch) or a test turns it on; the host has no touch screen.
// - The presentation-mode utility keeps the windows it was told entered, in
//   the order they entered. The application is in the mode while at least
//   one window is; a window told to enter twice is listed once, a window
//   told to leave that never entered changes nothing. A window is known by
//   its boss (any interface of it may be passed). Windows are not
//   referenced: a window that closes in the mode is told to leave by its
//   owner, or stays listed until the session ends (its boss address is only
//   compared, never called).
// - The background colour identifier is 0 until set; setting it stores the
//   value and nothing else (the caller broadcasts the change).
// - Main thread only.
#include <string>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ITOUCHMODEUTILS{91228};
constexpr ZQIID IID_IPRESENTATIONMODEUTILS{91141};
constexpr ZQIID IID_IPRESENTATIONBACKGROUNDCOLOR{118897};
// On the session boss: the zoom the touch gestures report while they zoom
// the view (an IIntData, cmd/command_data.h): a percentage, 100 near the
// actual size, 2 near the zoom that fits the page. 0 until set.
constexpr ZQIID IID_IZOOMREADOUT{118879};
// Broadcast on the session's subject, protocol IID_IPRESENTATIONBACKGROUNDCOLOR,
// when the presentation background colour changes.
constexpr ClassID kPresentationBackgroundColorChangedMsg{112794};

// Host-chosen (presentation mode area: 0xF0B100-0xF0B1FF).
constexpr ImplementationID kTouchModeUtilsImpl{0xF0B101};
constexpr ImplementationID kPresentationModeUtilsImpl{0xF0B102};
constexpr ImplementationID kPresentationBackgroundColorImpl{0xF0B103};

// On the utilities boss.
class ITouchModeUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITOUCHMODEUTILS;
    // Whether touch mode is on; while it is, windows neither enter nor leave
    // the presentation mode.
    virtual bool16 IsTouchModeOn() const = 0;
    // Writes the usage event (group, event) of a touch interaction to the
    // session's usage log (session/usage_log.h), with an empty value; only
    // while usage logging is on.
    virtual void WriteUsageEvent(const std::string& group, const std::string& event) = 0;
};

// On the utilities boss.
class IPresentationModeUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPRESENTATIONMODEUTILS;
    // Whether `window` is in the mode; nil: whether any window is (the
    // application's answer).
    virtual bool16 IsPresentationModeOn(IZQUnknown* window) const = 0;
    // A window enters (`on` non-zero) or leaves (0) the mode.
    virtual void SetPresentationMode(bool16 on, IZQUnknown* window) = 0;
    // How many windows are in the mode.
    virtual int32 GetArrangementCount() const = 0;
};

// On the session boss.
class IPresentationBackgroundColor : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPRESENTATIONBACKGROUNDCOLOR;
    virtual uint32 GetColorIdentifier() const = 0;
    virtual void SetColorIdentifier(uint32 identifier) = 0;
};

namespace qvh {
// Turns the host's touch mode on or off (off at the start of every session).
void SetTouchMode(bool on);
} // namespace qvh
QVHOST_PUBLIC_END
