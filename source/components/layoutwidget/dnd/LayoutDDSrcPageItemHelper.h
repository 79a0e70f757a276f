#pragma once
// The page-item content of a drag of the layout selection out of a view:
// whether it can start, what it carries (the unlocked selected items with
// their layers, the start point and the grab offset), the flavors it
// offers, the cursor it shows for a target's answer, the frame that follows
// the pointer, and what the source does when a drop elsewhere took the
// content away. The layout widget's drag source asks it for each of these.
// Main thread only.
#include "dnd/drag_drop.h"

class IControlView;

class LayoutDDSrcPageItemHelper {
public:
    // The view's selection can be dragged.
    bool16 WillDrag(IControlView* view) const;
    // The cursor for a target's answer: the copy cursor for a copying and
    // the move cursor for a moving target that draws its own feedback;
    // none of its own otherwise.
    static CursorSpec GetDragCursor(int32 response, bool16 drawsFeedback);
    // Fills the drag's page-item content and promises its flavors; false
    // when there is nothing to carry.
    bool16 DoAddDragContent(IControlView* view, IDragDropController* controller);
    // A one-pixel frame around the dragged items in global pixels, each
    // coordinate kept to 16 bits; empty for empty bounds.
    RECT DoMakeDragOutlineRegion(IControlView* view) const;
    // Only the report that a drop elsewhere took the content away does
    // anything: the dragged items are deleted from their document.
    ErrorCode ProcessDragDropCommand(IDragDropController* controller, int32 command);

    const ZQRect& GetDragBounds() const { return fDragBounds; }

private:
    ZQRect fDragBounds{0, 0, 0, 0};
};
