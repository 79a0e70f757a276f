// The host's in-window move tracker (tracking/move_tracking.h).
#include "tracking/move_tracking.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_data.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "tracking/move_tracker_data.h"
#include "widgets/control_view.h"

namespace {

// The items the press is to move: the view's move tracker data's, else its
// layout selection's.
std::unique_ptr<UIDList> ItemsToMove(IControlView* view) {
    InterfacePtr<IMoveTrackerData> data(view, IID_IMOVETRACKERDATA);
    if (const UIDList* items = data ? data->GetItemList() : nullptr; items && !items->IsEmpty())
        return std::make_unique<UIDList>(*items);
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISelectionDataSuite> selection(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    if (!selection) return nullptr;
    auto items = std::make_unique<UIDList>(manager->GetDataBase());
    selection->GetSelectedItems(*items);
    if (items->IsEmpty()) return nullptr;
    return items;
}

} // namespace

bool16 CMoveTracker::StartDrag(const ZQPoint&) {
    if (fSequence.IsOpen()) return 0;
    fItems = ItemsToMove(fView);
    if (!fItems) return 0;
    fShown = ZQPoint{0, 0};
    return 1;
}

void CMoveTracker::ContinueDrag(const ZQPoint& where, bool16) {
    if (!fItems) return;
    const ZQPoint offset = OffsetFor(where);
    if (offset == fShown || !fSequence.Open()) return;
    // From where the last move left the items: only what they leave and
    // reach is drawn again.
    if (Move(ZQPoint{offset.x - fShown.x, offset.y - fShown.y}, false)) fShown = offset;
}

bool16 CMoveTracker::StopDrag(const ZQPoint& where) {
    if (!fItems) return 0;
    const ZQPoint offset = OffsetFor(where);
    if (offset.x == 0 && offset.y == 0) {
        fSequence.Abort();
        return 1;
    }
    if (!fSequence.Open()) return 0;
    // The steps summed need not give the offset to the last bit: the items
    // are moved once by the whole offset.
    const bool moved = Move(offset, true);
    fShown = moved ? offset : ZQPoint{0, 0};
    if (moved) fSequence.Commit();
    else fSequence.Abort();
    return moved ? 1 : 0;
}

void CMoveTracker::AbortTracking(IEvent* event) {
    fSequence.Abort();
    fShown = ZQPoint{0, 0};
    CLayoutTracker::AbortTracking(event);
}

bool CMoveTracker::Move(const ZQPoint& by, bool fromPress) {
    if (!fItems || fItems->IsEmpty()) return false;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveCmdBoss));
    InterfacePtr<IMoveCmdData> data(command.get(), IID_IMOVECMDDATA);
    if (!command || !data) return false;
    command->SetItemList(*fItems);
    data->Set(by, 0);
    // From the press: rolled back to the mark set at the press first.
    const ErrorCode result = fromPress ? CmdUtils::ExecuteDynamicCommand(command.get()) : CmdUtils::ProcessCommand(command.get());
    return result == kSuccess;
}

namespace {
void Contribute(qvh::detail::HostBossContribution&) {
    qvh::detail::RegisterHostImplementation<CMoveTracker>(kHostMoveTrackerImpl);
}
qvh::detail::HostBossContributorRegistrar gMoveTracker(&Contribute);
} // namespace
