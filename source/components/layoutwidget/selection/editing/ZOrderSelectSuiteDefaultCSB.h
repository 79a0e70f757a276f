/*
 * Declares a stacking-order suite that is used through CZOrderSelectionSuite, as
 * ZOrderSelectSuiteLayoutCSB is. Each point-based query takes the same arguments as its selecting
 * call, so a caller can pass one set to both.
 */
#pragma once
// Stepping through the stacking order for a selection that holds no page
// items: the top or bottom item under a point, selected through the view's
// layout selection.
#include "selection/editing/CZOrderSelectionSuite.h"

class ZOrderSelectSuiteDefaultCSB : public CZOrderSelectionSuite {
public:
    explicit ZOrderSelectSuiteDefaultCSB(IZQUnknown* boss);
    bool16 CanSelectAbove(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    bool16 CanSelectBelow(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    bool16 CanSelectTop(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    bool16 CanSelectBottom(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    // CanSelectParent and CanSelectChild are not among these overrides, so the inherited answers
    // stand for them.
    bool16 CanSelectSibling(IControlView* view, int32 direction) override;
    ErrorCode SelectAbove(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    ErrorCode SelectBelow(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    ErrorCode SelectTop(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    ErrorCode SelectBottom(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    ErrorCode SelectParent(IControlView* view) override;
    ErrorCode SelectChild(IControlView* view) override;
    ErrorCode SelectSibling(IControlView* view, int32 direction) override;

private:
    // Takes no action and no direction, so the answer cannot differ by either.
    bool16 CanStep(IControlView* view, const ZQPoint& point, const ZQRect& rect);
    // One flag tells the two ends of the stack apart, so top and bottom can share the collecting
    // and the selecting.
    ErrorCode SelectEnd(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect, bool top);
};
