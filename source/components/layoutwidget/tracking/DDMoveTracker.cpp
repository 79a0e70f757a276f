#include "tracking/DDMoveTracker.h"

#include <memory>

#include "dnd/DragSupport.h"
#include "dnd/drag_drop.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/scrap.h"
#include "sel/selection_suites.h"
#include "tracking/move_tracker_data.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"

QV_REGISTER_IMPLEMENTATION(DDMoveTracker, kDDMoveTrackerImpl)

namespace {
// The cursor a drag of items starts with (the move cursor).
constexpr int32 kMoveCursor = 276;
} // namespace

DDMoveTracker::DDMoveTracker(IZQUnknown* boss) : CTracker(boss) { fDragDropStarted = 0; }

DDMoveTracker::~DDMoveTracker() = default;

void DDMoveTracker::MoveInWindow(IEvent* event) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<ITracker> move(factory ? factory->QueryTracker(kLayoutWidgetBoss, kMoveTrackerType) : nullptr);
    if (!move) return;
    InterfacePtr<IControlView> view(QueryControlView());
    move->SetupTracker(view.get(), nullptr, nullptr);
    // A tracker that starts belongs to the tracking machinery from here on.
    if (move->BeginTracking(event)) move.forget();
}

bool16 DDMoveTracker::BeginTracking(IEvent* event) {
    fDragDropStarted = 0;
    InterfacePtr<IControlView> view(QueryControlView());
    InterfacePtr<IMoveTrackerData> data(view.get(), IID_IMOVETRACKERDATA);
    if (!data) return 0;
    InterfacePtr<ILayoutSelectionSuite> suite(dnd::QueryViewSelectionSuite(view.get()));
    // A press handed here without fresh data (none was set since the last
    // drag) drags the view's selection from the press's point.
    const bool fresh = data->ExchangeIsSet();
    if (!fresh || !data->GetItemList() || data->GetItemList()->IsEmpty()) {
        UIDList selected = dnd::ViewSelectedItems(view.get());
        if (!selected.IsEmpty() && event) {
            const POINT global = event->GlobalWhere();
            data->Set(std::make_unique<UIDList>(selected), GlobalToPasteboard(ZQPoint{ZQReal(global.x), ZQReal(global.y)}),
                      0, 1, nullptr);
        }
    }
    const UIDList* held = data->GetItemList();
    const UIDList items = held ? *held : UIDList();
    const bool shift = event && event->ShiftKeyDown();
    const bool option = event && event->OptionAltKeyDown();
    if (items.IsEmpty() || !suite) {
        MoveInWindow(event);
        return 0;
    }
    const UIDRef clicked = items.GetRef(0);
    if (!data->GetFlag() && !suite->IsItemSelected(clicked.GetUID()))
        suite->SelectPageItems(UIDList(clicked), shift ? Selection::kAddTo : Selection::kReplace,
                               Selection::kDontScroll);

    // A locked item is moved, if at all, by the in-window move.
    if (dnd::IsItemLocked(clicked)) {
        if (shift && data->GetFlag()) suite->DeselectPageItems(items);
        else MoveInWindow(event);
        return 0;
    }
    // Copies by Option/Alt need items that can be duplicated.
    if (option) {
        Utils<IItemRemovalUtils> removal;
        if (removal && !removal->CanDuplicate(items)) return 0;
    }

    bool16 controllerFlag = 0;
    if (!suite->IsSelectionEmpty() && IsUserStartingDrag(event, controllerFlag, CursorSpec{kMoveCursor, 0})) {
        InterfacePtr<IDragDropSource> source(view.get(), IID_IDRAGDROPSOURCE);
        InterfacePtr<IDragDropController> controller(GetExecutionContextSession(), IID_IDRAGDROPCONTROLLER);
        if (source && controller && source->WillDrag(event)) {
            // After the drag the selection the press had in mind comes back.
            std::shared_ptr<UIDList> second;
            if (const UIDList* list = data->GetSecondItemList()) second = std::make_shared<UIDList>(*list);
            auto keepView = std::make_shared<InterfacePtr<IControlView>>(view.get(), IID_ICONTROLVIEW);
            auto restore = [second, keepView](bool) {
                if (!second) return;
                InterfacePtr<ILayoutSelectionSuite> after(dnd::QueryViewSelectionSuite(keepView->get()));
                if (!after) return;
                if (second->IsEmpty()) after->DeselectAll();
                else after->SelectPageItems(*second, Selection::kReplace, Selection::kDontScroll);
            };
            fDragDropStarted = controller->StartDrag(source.get(), event, controllerFlag, restore);
            return 0;
        }
    }
    // No drag yet: the in-window move waits for one (it has read the data
    // when it begins; it sets the data afresh when its drag starts).
    MoveInWindow(event);
    data->ExchangeIsSet();
    return 0;
}
