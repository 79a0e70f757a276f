#pragma once
// The layout view's drag source: what a drag of the view's selection
// carries. It does no work of its own: its page-item helper decides
// whether the drag starts, fills the content, gives the cursor and the
// outline, and answers after the drop. Main thread only.
#include "dnd/LayoutDDSrcPageItemHelper.h"
#include "dnd/drag_drop.h"

class LayoutWidgetDDSource : public CZQUnknown<IDragDropSource> {
public:
    using CZQUnknown::CZQUnknown;
    bool16 WillDrag(IEvent* event) override;
    bool16 DoAddDragContent(IDragDropController* controller) override;
    CursorSpec GetDragCursor(int32 response, bool16 drawsFeedback) override;
    RECT DoMakeDragOutlineRegion() override;
    ErrorCode ProcessDragDropCommand(IDragDropController* controller, int32 command) override;
    // The database of the view's document; nil without one.
    IDataBase* GetSourceDataBase() override;

private:
    IControlView* View() const;
    LayoutDDSrcPageItemHelper fPageItems;
};
