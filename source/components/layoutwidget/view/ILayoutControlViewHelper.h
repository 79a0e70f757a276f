#pragma once
// Hit queries of a layout view, on its widget boss beside the control data:
// the item under a point, found with the hit-test handler class given and
// answered as `resultIID` with a reference added, or nil.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class ILayoutControlViewHelper : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTCONTROLVIEWHELPER;

    // Tests only the view's current spread.
    virtual IZQUnknown* QueryHitTestItem(const ZQPoint* point, ClassID handlerClass, const ZQIID* resultIID,
                                         int16 tolerance) = 0;
    // Tests the spread under the point and the spreads in view.
    virtual IZQUnknown* QueryHitTestItemInSpreads(const ZQPoint* point, ClassID handlerClass,
                                                  const ZQIID* resultIID, int16 tolerance) = 0;
};
