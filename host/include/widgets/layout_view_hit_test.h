#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The hit test of a layout view (118801, on the view's boss, implemented by
// the plug-in that makes layout views): the page item under a pasteboard
// point as a hit-test handler class finds it, answered as the interface
// `resultIID` of the item with a reference added; nil when nothing is hit.
// The selection trackers and tools ask it which item a press is on.
//
// Main thread only.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ILAYOUTVIEWHITTEST{118801};

class ILayoutViewHitTest : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTVIEWHITTEST;
    // s3: tests only the view's current spread; `tolerance` in window pixels
    // around the point.
    virtual IZQUnknown* QueryHitTestItem(const ZQPoint* point, ClassID handlerClass, const ZQIID* resultIID,
                                         int16 tolerance) = 0;
    // s4: tests the spread under the point and then the spreads in view.
    virtual IZQUnknown* QueryHitTestItemInSpreads(const ZQPoint* point, ClassID handlerClass,
                                                  const ZQIID* resultIID, int16 tolerance) = 0;
};
QVHOST_PUBLIC_END
