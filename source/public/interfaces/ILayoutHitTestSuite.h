#pragma once
// Hit tests of the layout selection for tools and trackers, on the layout
// concrete selection: which handle or which selected item lies under a point,
// and which tracker a press on a handle of the selection starts. Results come
// with a reference added; every query answers nil while nothing is selected.
// Points are pasteboard points, tolerances window pixels.
#include "doc/page_item.h"
#include "om/unknown.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "runtime/geometry.h"
#include "sel/layout_target.h"

class IControlView;
class ITracker;

class ILayoutHitTestSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTHITTESTSUITE;
    // The tracker of a press at `point` on a handle of the selected items
    // (the handle's, or the move tracker for a locked item's ordinary handle);
    // nil when no handle is hit. `handlerClass` gives the flags handed on.
    virtual ITracker* HitTestWithHandler(IControlView* view, const ZQPoint& point, ClassID handlerClass,
                                         bool16 drag, int16 tolerance) = 0;
    // The selected item whose handle (or path point) is under `point`,
    // the one selected last winning; the handle goes to `selector`.
    virtual IGeometry* HitTestSelectionInRect(IControlView* view, const ZQPoint& point, PointSelector* selector,
                                              bool16 pathOnly, int16 tolerance) = 0;
    // The selected item whose outline (control-point path) is under `point`.
    virtual IGeometry* HitTestSelectionAtPoint(IControlView* view, const ZQPoint& point, int16 tolerance) = 0;
    // The first selected item a walk with `handlerClass` hits at `point`.
    virtual IGeometry* HitTestItemsAtPoint(IControlView* view, const ZQPoint& point, ClassID handlerClass,
                                           int16 tolerance) = 0;
    virtual ~ILayoutHitTestSuite() = default;
};
