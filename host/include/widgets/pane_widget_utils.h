#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The utility (IID_IPANEWIDGETUTILS, on the utilities boss) that says whether the optional
// widget of a layout pane (widget 118917) may be used.
//
// The host has no such feature yet, so the utilities boss does
// not carry this interface and callers find nil; a caller then keeps the
// widget disabled. Tests may add an implementation to the utilities boss.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IPANEWIDGETUTILS{141057};

class IPaneWidgetUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPANEWIDGETUTILS;
    // Whether the pane's optional widget is available.
    virtual bool16 IsPaneWidgetAvailable() const = 0;
};
QVHOST_PUBLIC_END
