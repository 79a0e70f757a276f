#pragma once
// The display utility: whether a layout view shows what the document's
// display settings change (its view mode and the settings of the items'
// display). The stand-in host has no such utility yet: callers find no
// interface and treat the view as not affected. Main thread only.
#include "om/unknown.h"

#include "host/export.h"
QVHOST_PUBLIC_BEGIN

class IControlView;

constexpr ZQIID IID_IDISPLAYSETTINGSUTILS{67607};

// IID_IDISPLAYSETTINGSUTILS on the utilities boss.
class IDisplaySettingsUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDISPLAYSETTINGSUTILS;
    // The view shows what a change of the display settings alters.
    virtual bool16 ShowsDisplaySettings(IControlView* view) = 0;
};

QVHOST_PUBLIC_END
