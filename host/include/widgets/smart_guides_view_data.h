#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What the smart guides keep about one view (on the view's boss). The guides
// cache what they found in the view's drawing; a change of the whole view's
// content makes that stale.
#include "om/unknown.h"
#include "widgets/widget_ids.h"

class ISmartGuidesViewData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISMARTGUIDESVIEWDATA;
    // The whole content of the view changed: drop what was cached about it.
    virtual void ViewContentChanged() = 0;
};
QVHOST_PUBLIC_END
