#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The session preference IID_IGPUPREFS (on the session workspace, through
// QuerySessionPreferences): whether GPU drawing is allowed. Allowed unless
// the user (or a test) says otherwise.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IGPUPREFS{78341};
constexpr ImplementationID kGPUPrefsImpl{0xF02040};

class IGPUPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGPUPREFS;
    virtual bool16 IsGPUDrawingAllowed() const = 0;
    virtual void SetGPUDrawingAllowed(bool16 allowed) = 0;
};
QVHOST_PUBLIC_END
