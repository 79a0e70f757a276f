#pragma once
// Which page of a layout view lies under a pasteboard point, on the view's
// abstract selection. It asks the page suite of the view's selection which
// pages take part; a selection without one has no page under any point.
#include "public/interfaces/IPageHitTestSuite.h"
#include "runtime/alloc.h"

class PageHitTestSuite : public CZQUnknown<IPageHitTestSuite>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetPageUnderPoint(IControlView* view, const ZQPoint& point, UIDRef* page, ZQRect* bounds, ZQMatrix* matrix,
                            PointSelector* selector, UIDRef* item) override;
    bool16 IsPageToolActive() override;
};
