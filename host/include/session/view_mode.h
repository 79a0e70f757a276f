#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The view-mode setting (IID_IPREVIEWPREFS): how a view shows its document, normal or
// one of the special modes. A plain data interface that a view's boss (a
// layout widget) or a window's boss carries; the view-mode command sets it
// and broadcasts the change with IID_IPREVIEWPREFS as protocol. The host's stand-in
// layout widget boss carries it.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IPREVIEWPREFS{2103};
// Host-chosen (actions and view settings area, 0xF08000-0xF080FF).
constexpr ImplementationID kPreviewPrefsImpl{0xF08002};

class IPreviewPrefs : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPREVIEWPREFS;
    enum ViewMode : int16 { kNormal = 0, kPreview = 1, kBleed = 2, kSlug = 3 };

    // The mode; kNormal until set.
    virtual int16 GetViewMode() const = 0;
    // Stored as given, any value; only the modes above are
    // meaningful, and every mode but kNormal counts as special.
    virtual void SetViewMode(int16 mode) = 0;
    // Whether the mode is a special one (not kNormal).
    virtual bool16 IsPreviewOn() const { return GetViewMode() != kNormal ? 1 : 0; }
};
QVHOST_PUBLIC_END
