#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The unit preferences (IID_IUNITPREFS) of a workspace: the keyboard
// increment, how far one press of a key moves or spaces things (in points).
// Both the session workspace and every document's workspace carry it; the
// session's active context answers its workspace (IID_IWORKSPACE), whose
// QueryPreferences gives it.
//
// - 1 point until something changes it.
// - The value lives with the workspace object and is not written to the
//   document file; the setter is the host's (a test or the host's
//   configuration).
// - Main thread only.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IActiveContext;

constexpr ZQIID IID_IUNITPREFS{4610};

// Host-chosen (0xF11000-0xF110FF).
constexpr ImplementationID kUnitPrefsImpl{0xF11002};

constexpr ZQReal kDefaultKeyboardIncrement = 1.0;

class IUnitPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IUNITPREFS;
    virtual ZQReal GetKeyboardIncrement() const = 0;
    virtual void SetKeyboardIncrement(ZQReal points) = 0;
};

namespace qvh {
// The unit preferences of the workspace `context` answers (the session's
// active context when nil), a reference added; nil when it has none.
IUnitPrefs* QueryContextUnitPrefs(IActiveContext* context = nullptr);
} // namespace qvh
QVHOST_PUBLIC_END
