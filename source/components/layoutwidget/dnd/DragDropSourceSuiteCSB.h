#pragma once
// The drag source suite of the layout's concrete selection of page items:
// whether the selection can be dragged (it holds an item that is not
// locked) and the page-item content of a drag of it: the unlocked items,
// the union of their bounds, and the layers a drop into another document
// puts them on. Main thread only.
#include "dnd/drag_drop.h"

class DragDropSourceSuiteCSB : public CZQUnknown<IDragDropSourceSuite> {
public:
    using CZQUnknown::CZQUnknown;
    bool16 CanDrag() override;
    ErrorCode AddDragContent(DragPageItemContent* content, ZQRect& bounds) override;

private:
    // The selected items that may be dragged: the locked ones left out.
    UIDList DraggableItems() const;
};
