#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The session's smart-guide preferences (IID_ISMARTGUIDEPREFS, on the
// session workspace; QuerySessionPreferences<ISmartGuidePrefs>()): whether
// smart guides are on, whether a rotation by hand snaps to the rotation of
// other items, and the colour the guides are drawn in.
//
// - Both switches are on and the colour is a clear green until something
//   changes them.
// - The values live with the session and are not written to any file; the
//   setters are the host's (a test or the host's configuration).
// - Main thread only.
#include <array>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ISMARTGUIDEPREFS{24328};

// Host-chosen (0xF18000-0xF18FFF).
constexpr ImplementationID kSmartGuidePrefsImpl{0xF18001};

class ISmartGuidePrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISMARTGUIDEPREFS;
    virtual bool16 GetUseSmartGuides() const = 0;
    virtual void SetUseSmartGuides(bool16 on) = 0;
    // Whether a rotation by hand snaps to the rotation of other items.
    virtual bool16 GetSnapToRotation() const = 0;
    virtual void SetSnapToRotation(bool16 on) = 0;
    // The guides' colour: red, green and blue from 0 to 1.
    virtual std::array<ZQReal, 3> GetGuideColor() const = 0;
    virtual void SetGuideColor(const std::array<ZQReal, 3>& rgb) = 0;
};
QVHOST_PUBLIC_END
