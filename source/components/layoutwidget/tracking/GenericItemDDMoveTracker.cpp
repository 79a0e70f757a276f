/*
 * Wraps the base's BeginTracking in work on the view. Ahead of it, the selection is captured,
 * rollover is switched off and the spread under the press is made current. The base then settles
 * the press and leaves its outcome in fDragDropStarted. What follows reads that flag to choose
 * between restoring the selection and switching rollover on again.
 */
#include "tracking/GenericItemDDMoveTracker.h"

#include <memory>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "tracking/move_tracker_data.h"
#include "widgets/rollover_state.h"

QV_REGISTER_IMPLEMENTATION(GenericItemDDMoveTracker, kGenericItemDDMoveTrackerImpl)

namespace {

// The view's current spread becomes `spread` (a step of its own, as any
// change of the current spread).
void MakeSpreadCurrent(ILayoutControlData* controlData, UID spread) {
    IDocument* document = controlData->GetDocument();
    if (!document) return;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
    InterfacePtr<ILayoutCmdData> data(command.get(), IID_ILAYOUTCMDDATA);
    // Without the command or its data nothing is processed, and the view keeps its current spread.
    if (!command || !data) return;
    data->Set(::GetUIDRef(document), controlData);
    command->SetItemList(UIDList(document->GetDataBase(), spread));
    CmdUtils::ProcessCommand(command.get());
}

} // namespace

GenericItemDDMoveTracker::~GenericItemDDMoveTracker() = default;

bool16 GenericItemDDMoveTracker::BeginTracking(IEvent* event) {
    InterfacePtr<IControlView> view(QueryControlView());
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections && view ? selections->QueryViewSelectionManager(view.get())
                                                               : nullptr);
    InterfacePtr<ISelectionSnapshotSuite> snapshots(
        manager ? static_cast<ISelectionSnapshotSuite*>(manager->QuerySuite(IID_ISELECTIONSNAPSHOTSUITE)) : nullptr);
    // Taken before the base runs, because the base may replace the selection with the clicked
    // item. It stays null without a selection manager or snapshot suite, and the restore below is
    // then skipped.
    std::unique_ptr<SelectionSnapshotData> snapshot(snapshots ? snapshots->CreateSnapshot() : nullptr);
    // No hover feedback while the press is decided.
    InterfacePtr<IRolloverState> rollover(view.get(), IID_IROLLOVERSTATE);
    if (rollover) rollover->SetRolloverEnabled(0);

    // The spread under the press is the one the move happens on.
    if (event && view) {
        const POINT global = event->GlobalWhere();
        const ZQPoint point = GlobalToPasteboard(ZQPoint{ZQReal(global.x), ZQReal(global.y)});
        Utils<ISpreadPointUtils> spreads;
        InterfacePtr<ILayoutControlData> controlData(view.get(), IID_ILAYOUTCONTROLDATA);
        const UID under = spreads ? spreads->GetSpreadUnderPoint(view.get(), point) : kInvalidUID;
        // A press on the spread that is already current, or on none, processes no command.
        if (controlData && under != kInvalidUID && under != controlData->GetSpreadRef().GetUID())
            MakeSpreadCurrent(controlData.get(), under);
    }

    const bool16 result = DDMoveTracker::BeginTracking(event);

    InterfacePtr<IMoveTrackerData> data(view.get(), IID_IMOVETRACKERDATA);
    // Read only after the base has run: when the press came without fresh data, the base fills
    // this list from the view's selection.
    const UIDList* items = data ? data->GetItemList() : nullptr;
    Utils<IGenericHandleDrawUtils> handles;
    if (items && !items->IsEmpty() && handles)
        handles->EraseItemSelectionHandles(view.get(), items->GetRef(0), 1, 0);

    // The flag is asked, not the result, since the base answers 0 whether or not a drag and drop
    // began.
    if (fDragDropStarted && snapshot && snapshots) snapshots->RestoreSelection(snapshot.get(), 1, 0);
    if (rollover && !fDragDropStarted) rollover->SetRolloverEnabled(1);
    return result;
}
