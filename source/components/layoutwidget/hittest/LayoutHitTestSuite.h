#pragma once
// The hit tests of the layout selection, on the layout concrete selection:
// the handle or the selected item under a point, the tracker a press on a
// handle starts, and the selection-iterate flags of a hit-test handler class
// (the opposite of ILayoutUIUtils::GetHitTestHandlerClass). Every test
// measures on a non-marking context of the view, so no pixel is drawn.
#include "public/interfaces/ILayoutHitTestSuite.h"
#include "runtime/alloc.h"

class LayoutHitTestSuite : public CZQUnknown<ILayoutHitTestSuite>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    ITracker* HitTestWithHandler(IControlView* view, const ZQPoint& point, ClassID handlerClass, bool16 drag,
                                 int16 tolerance) override;
    IGeometry* HitTestSelectionInRect(IControlView* view, const ZQPoint& point, PointSelector* selector,
                                      bool16 pathOnly, int16 tolerance) override;
    IGeometry* HitTestSelectionAtPoint(IControlView* view, const ZQPoint& point, int16 tolerance) override;
    IGeometry* HitTestItemsAtPoint(IControlView* view, const ZQPoint& point, ClassID handlerClass,
                                   int16 tolerance) override;

    // The selection-iterate flags of a hit-test handler class; any class
    // without flags is reported and gives 0.
    static int32 GetHitTestHandlerBossClassToFlags(ClassID handlerClass);

private:
    bool SelectionEmpty();
    bool PathMode() const;
    // The selected items that have a handle shape for the path mode.
    UIDList ItemsWithHandles() const;
    IGeometry* HitHandles(IControlView* view, const ZQPoint& point, PointSelector* selector, bool16 pathOnly,
                          int16 tolerance, bool outline);
};
