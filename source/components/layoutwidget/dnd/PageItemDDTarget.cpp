/*
 * Offers a single page item as a drop target by passing the calls to the container helper together
 * with the item and the view. The verdict of CouldAcceptTypes is kept in fAccepted, and enter,
 * pointer moves and drops do nothing without it.
 */
#include "dnd/PageItemDDTarget.h"

#include "widgets/control_view.h"

IControlView* PageItemDDTarget::View() const {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    return view.get();  // the boss holds it
}

// The excluded items must be set before this call, as they are part of the question.
DragDrop::TargetResponse PageItemDDTarget::CouldAcceptTypes(IDragDropController* controller) {
    const DragDrop::TargetResponse response = fContainer.CouldAcceptTypes(fItem, controller, fExcluded);
    fAccepted = response.Accepts();
    return response;
}

void PageItemDDTarget::DoDragEnter(IDragDropController*) {
    if (fAccepted) fContainer.DoDragEnter(View(), fItem);
}

void PageItemDDTarget::DoDragWithin(IDragDropController*, const POINT& global) {
    IControlView* view = View();
    if (!view || !fAccepted) return;
    ZQPoint point = view->GlobalToWindow(ZQPoint{ZQReal(global.x), ZQReal(global.y)});
    view->WindowToContentTransform(point);
    fContainer.DoDragWithin(view, point);
}

// Passed on without looking at fAccepted, unlike the other steps.
void PageItemDDTarget::DoDragLeave(IDragDropController*) {
    fContainer.DoDragLeave(View());
    fAccepted = false;
}

ErrorCode PageItemDDTarget::ProcessDragDropCommand(IDragDropController* controller, int32 command) {
    // Copy and move drops take the same path from here; the helper is not told which it was.
    if (!fAccepted || (command != DragDrop::kCopyDrop && command != DragDrop::kMoveDrop)) return kFailure;
    return fContainer.ProcessDragDropCommand(View(), fItem, controller);
}
