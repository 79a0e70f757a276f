#pragma once
// The drop target of one page item under a drag over the layout view: the
// view's target hands it the drag while the pointer moves slowly over the
// item (LayoutWidgetDDTarget::QueryInternalDropTarget). Its helper decides
// what it takes: items dragged onto a container go into it.
// It lives with the view's target and shares the view's boss.
// Main thread only.
#include "dnd/PageItemDDTargetFlexHelper.h"
#include "dnd/drag_drop.h"

class PageItemDDTarget : public CZQUnknown<IDragDropTarget> {
public:
    PageItemDDTarget(IZQUnknown* viewBoss, const UIDRef& item) : CZQUnknown(viewBoss), fItem(item) {}
    const UIDRef& GetItem() const { return fItem; }
    // Items that never take the drag (the copies a live drag shows).
    void SetExcluded(const UIDList& excluded) { fExcluded = excluded; }

    void PrepareTargetForDrag() override {}
    DragDrop::TargetResponse CouldAcceptTypes(IDragDropController* controller) override;
    void DoDragEnter(IDragDropController* controller) override;
    void DoDragWithin(IDragDropController* controller, const POINT& global) override;
    void DoDragLeave(IDragDropController* controller) override;
    ErrorCode ProcessDragDropCommand(IDragDropController* controller, int32 command) override;
    bool16 HitTest_OutsideBounds(const POINT&) override { return 0; }
    bool16 SameAsDragSource(IDragDropController*) override { return 0; }

private:
    IControlView* View() const;
    UIDRef fItem;
    UIDList fExcluded;
    PageItemDDTargetFlexHelper fContainer;
    bool fAccepted = false;
};
