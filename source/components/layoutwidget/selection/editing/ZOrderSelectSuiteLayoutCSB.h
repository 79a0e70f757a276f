#pragma once
// Stepping through the stacking order from the selected page items: the
// item above or below the selection among those under a point, the top or
// bottom one, a content's frame, a frame's content, a sibling.
#include "selection/editing/CZOrderSelectionSuite.h"

class ZOrderSelectSuiteLayoutCSB : public CZOrderSelectionSuite {
public:
    explicit ZOrderSelectSuiteLayoutCSB(IZQUnknown* boss);
    bool16 CanSelectAbove(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    bool16 CanSelectBelow(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    bool16 CanSelectTop(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    bool16 CanSelectBottom(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    bool16 CanSelectParent(IControlView* view) override;
    bool16 CanSelectChild(IControlView* view) override;
    bool16 CanSelectSibling(IControlView* view, int32 direction) override;
    ErrorCode SelectAbove(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    ErrorCode SelectBelow(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    ErrorCode SelectTop(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    ErrorCode SelectBottom(IControlView* view, int32 action, const ZQPoint& point, const ZQRect& rect) override;
    ErrorCode SelectParent(IControlView* view) override;
    ErrorCode SelectChild(IControlView* view) override;
    ErrorCode SelectSibling(IControlView* view, int32 direction) override;

private:
    bool16 CanStep(IControlView* view, const ZQPoint& point, const ZQRect& rect);
    UIDList Selected() const;
    // Selects `item` with the layout selection suite; kFailure for none.
    ErrorCode Select(const UIDList& items, int32 action, int32 scrollChoice);
};

namespace zorder {
// The children of an item that have handles, deepest first and the item's
// frontmost child last (none without a hierarchy).
UIDList ChildrenWithHandles(const UIDRef& item);
// The index a sibling step lands on: `direction` 0/1 one back/forward
// (wrapping round), 2/3 five back/forward (stopping at the ends), 4 the
// first, 5 the last; any other direction stays.
int32 SiblingIndex(int32 at, int32 count, int32 direction);
} // namespace zorder
