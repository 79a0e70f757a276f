#pragma once
// The hit queries of a layout view (ILayoutControlViewHelper), on the layout
// widget's boss beside its control data (kLayoutControlViewHelperImpl). It
// keeps nothing but its boss and asks the layout utilities.
#include "view/ILayoutControlViewHelper.h"
#include "runtime/alloc.h"

class LayoutControlViewHelper : public CZQUnknown<ILayoutControlViewHelper>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    IZQUnknown* QueryHitTestItem(const ZQPoint* point, ClassID handlerClass, const ZQIID* resultIID,
                                 int16 tolerance) override;
    IZQUnknown* QueryHitTestItemInSpreads(const ZQPoint* point, ClassID handlerClass, const ZQIID* resultIID,
                                          int16 tolerance) override;

private:
    IZQUnknown* QueryHitItem(const ZQPoint* point, ClassID handlerClass, const ZQIID* resultIID, int16 tolerance,
                             bool16 searchSpreads);
};
