#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The ruler preference (IID_IRULERPREFS) of a workspace: whether the layout windows of
// its documents show their rulers. Both the session workspace and every
// document's workspace carry it; callers reach it through the workspace
// (IWorkspace::QueryPreferences(IID_IRULERPREFS)) or QueryPreferences.
//
//
// - Rulers are shown (true) until something turns them off.
// - The value lives with the workspace object and is not written to the
//   document file; the setter is the host's (a test or the host's
//   configuration), there is no preference command yet.
// - Main thread only.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IRULERPREFS{2049};

// Host-chosen (window panes area: 0xF0D400-0xF0D4FF).
constexpr ImplementationID kRulerPrefsImpl{0xF0D401};

class IRulerPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRULERPREFS;
    // The first boolean: whether rulers are shown.
    virtual bool16 GetShowRulers() const = 0;
    virtual void SetShowRulers(bool16 show) = 0;
};
QVHOST_PUBLIC_END
