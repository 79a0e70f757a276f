#pragma once
// The selection tool's hover over the gaps of a selected flex item: which
// flex item the resting pointer lies over, whether it lies between that
// item's children and which of its gaps it lies in. The record lives in the
// session's gap-hover data (IGapHoverData); whenever it changes, the view
// repaints around the item it left and the item it entered (their bounds
// grown by kFlexHoverMargin), so that a gap highlight drawn from the record
// never stays behind.
#include <cstdint>

#include "doc/uid.h"
#include "runtime/geometry.h"

class IControlView;
class UIDList;

namespace flexhover {

// Points around an item's bounds repainted when its hover changes.
constexpr ZQReal kFlexHoverMargin = 30;

struct FlexGapHit {
    UIDRef hovered;          // the flex item under the pointer
    UIDRef first;            // the selection's first flex item
    bool16 found = 0;
    bool16 outsideChildren = 0;
    uint32_t mask = 0;       // the gaps under the pointer (IGapHoverData's bits)
};

// The hit of `point` (pasteboard) among the flex items of `selected`, in
// order: the first whose bounds hold the point decides.
FlexGapHit FindFlexGapAtPoint(const UIDList& selected, const ZQPoint& point);

// Brings the session's record up to date for the pointer at `point`
// (pasteboard) over `view`; answers whether it changed.
bool16 UpdateFlexGapHover(IControlView* view, const ZQPoint& point);

// Repaints `item`'s bounds grown by the margin in `view`; nothing for an
// item its database no longer knows.
void InvalidateAroundItem(IControlView* view, const UIDRef& item);

// The pointer left every layout window: repaints around the first flex
// item and forgets the record.
void ClearFlexGapHover(IControlView* view);

} // namespace flexhover
