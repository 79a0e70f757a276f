#include "tracking/LayoutDragMoveTracker.h"

#include <cmath>

#include "dnd/DragSupport.h"
#include "dnd/drag_drop.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/session.h"
#include "tracking/DDMoveTracker.h"
#include "widgets/control_view.h"
#include "toolkit/ui_window.h"
#include "tracking/move_tracker_data.h"
#include "widgets/event_handler.h"

QV_REGISTER_IMPLEMENTATION(LayoutDragMoveTracker, kLayoutDragMoveTrackerImpl)

bool LayoutDragMoveTracker::CanHandOver() const {
    const UIDList* items = GetMovedItems();
    if (!fView || !items || items->IsEmpty()) return false;
    for (int32 i = 0; i < items->Length(); ++i)
        if (dnd::IsItemLocked(items->GetRef(i))) return false;
    InterfacePtr<IDragDropSource> source(fView, IID_IDRAGDROPSOURCE);
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    return source && controller && !controller->IsDragging();
}

void LayoutDragMoveTracker::DragStarted() {
    if (fHandedOver || !CanHandOver()) return;
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<ITracker> dragDrop(factory ? factory->QueryTracker(kLayoutWidgetBoss, kDragDropMoveTrackerType)
                                            : nullptr);
    if (!dragDrop) return;
    // The drag as it stands now: the pointer where it is, the button held.
    const ZQPoint global = GetLastGlobal();
    QLEvent drag(IEvent::kMouseDrag, POINT{static_cast<LONG>(std::lround(global.x)), static_cast<LONG>(std::lround(global.y))});
    drag.buttons = IEvent::kLeftButton;
    drag.shift = GetDragState().now.shift;
    drag.command = GetDragState().now.command;
    drag.optionAlt = GetDragState().now.option;
    // What is dragged, and from where: the items this tracker moves, from
    // its press.
    InterfacePtr<IMoveTrackerData> data(fView, IID_IMOVETRACKERDATA);
    if (data) {
        const UIDList* second = data->GetSecondItemList();
        data->Set(std::make_unique<UIDList>(*GetMovedItems()), GetDragState().pressPasteboard, data->GetValue(),
                  data->GetFlag(), second ? std::make_unique<UIDList>(*second) : nullptr);
    }
    // This tracker may be let go while the drag starts: it stays alive for
    // the rest of the move that started the drag.
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    dragDrop->SetupTracker(fView, nullptr, nullptr);
    dragDrop->BeginTracking(&drag);
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    fHandedOver = controller && controller->IsDragging();
}

void LayoutDragMoveTracker::ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) {
    // Nothing moves before the press has become a drag: the drag may still
    // become a drag and drop, whose changes must not sit inside this one's.
    if (!IsDragStarted()) return;
    if (!fHandedOver) return CMoveTracker::ContinueDrag(where, mouseDidMove);
    PassOn(false);
}

namespace {
void EndDragAndDrop() {
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    if (controller) controller->CancelDrag();
}
} // namespace

void LayoutDragMoveTracker::PassOn(bool released) {
    InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
    if (!controller || !controller->IsDragging() || !fView) return;
    const ZQPoint global = GetLastGlobal();
    controller->PointerAt(qelui::ui::UI_Window::FindForView(fView),
                          POINT{static_cast<LONG>(std::lround(global.x)), static_cast<LONG>(std::lround(global.y))},
                          released);
}

bool16 LayoutDragMoveTracker::StopDrag(const ZQPoint& where) {
    if (!fHandedOver) return CMoveTracker::StopDrag(where);
    PassOn(true);
    return 1;
}

void LayoutDragMoveTracker::AbortTracking(IEvent* event) {
    if (fHandedOver) EndDragAndDrop();
    CMoveTracker::AbortTracking(event);
}
