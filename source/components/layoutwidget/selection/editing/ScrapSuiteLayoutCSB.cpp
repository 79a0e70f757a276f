/*
 * Answers whether the layout selection can be cleared, copied or duplicated, and does it by
 * processing host commands. Two views of the selection meet here: the items of the layout target
 * and the points held by the path selection suite. Copy and Clear ask PointSelectionActive first
 * and hand a point selection over to the scrappoints functions; otherwise they work on whole
 * items. Duplicate finds its target, parent and points itself and afterwards selects what it made.
 * Nothing is cached in the suite, so each call reads the selection as it stands.
 */
#include "selection/editing/ScrapSuiteLayoutCSB.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command_data.h"
#include "doc/lock_utils.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "om/session.h"
#include "om/utils.h"
#include "doc/document.h"
#include "widgets/control_view.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/locale.h"
#include "session/usage_log.h"
#include "selection/editing/ScrapSuitePathPoints.h"
#include "widgets/handle_shape.h"
#include "widgets/view_hit_test.h"

QV_REGISTER_IMPLEMENTATION(ScrapSuiteLayoutCSB, kScrapSuiteLayoutCSBImpl)

namespace scrapsuite {

// Works on its own copy of the item list, which the path utility narrows in place. One item that
// cannot be instantiated, or that does not keep its points whole, makes the answer false, and so
// does a missing suite, list or type utility.
bool PathOnly(IPathSelectionSuite* pathSuite, const UIDList& targetItems) {
    if (!pathSuite) return false;
    const PathSelectionList* selection = pathSuite->GetPathSelectionList();
    if (!selection) return false;
    UIDList items = selection->GetItemList();
    Utils<IPathUtils> pathUtils;
    if (pathUtils) pathUtils->NarrowPointItems(targetItems, &items);
    if (items.IsEmpty()) return false;
    Utils<IPageItemTypeUtils> types;
    if (!types) return false;
    for (int32_t i = 0; i < items.Length(); ++i) {
        InterfacePtr<IZQUnknown> item(InstantiateRef(items.GetRef(i), ZQIID{257}));
        // Any interface of the item will do for the type test, so the hierarchy serves when the
        // first one is not there.
        if (!item) item.reset(InstantiateRef(items.GetRef(i), IID_IHIERARCHY));
        if (!item || !types->KeepsPointsWhole(item.get())) return false;
    }
    return true;
}

bool LocaleGate() {
    // Only the high byte counts: a locale word of 0x0211 gives 0x02 and passes, while 0x0102 gives
    // 0x01 and does not.
    const uint16 high = WLocaleSetting::GetLocale().GetLocaleWord() >> 8;
    return high == 0xFF || high == 0x02;
}

} // namespace scrapsuite

ScrapSuiteLayoutCSB::ScrapSuiteLayoutCSB(IZQUnknown* boss) : CScrapSuite_Extensible(boss) {}

// Without a layout target the list is empty, so callers handle a missing target and an empty
// selection alike.
UIDList ScrapSuiteLayoutCSB::TargetItems() const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    return target ? target->GetItemList(1, 0) : UIDList();
}

// The suite is asked of the concrete selection's owner, not of fBoss itself. The result is nil
// when either is missing, and callers have to test it.
InterfacePtr<IPathSelectionSuite> ScrapSuiteLayoutCSB::PathSuite() const {
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    return InterfacePtr<IPathSelectionSuite>(
        csb ? static_cast<IPathSelectionSuite*>(csb->QueryOwnerInterface(IID_IPATHSELECTIONSUITE)) : nullptr);
}

// Three things must hold: the suite exists, it is in path selection mode, and points are selected.
// Path mode with no point selected counts as an item selection.
bool ScrapSuiteLayoutCSB::PointSelectionActive() const {
    InterfacePtr<IPathSelectionSuite> path = PathSuite();
    return path && path->GetPathSelectionMode() && !path->IsPointSelectionEmpty();
}

// Stricter than Clear: one locked item turns the answer to no, whereas Clear leaves locked items
// out and deletes the rest. A missing removal or lock utility also means no.
bool16 ScrapSuiteLayoutCSB::CanClear() {
    const UIDList items = TargetItems();
    if (items.IsEmpty()) return 0;
    Utils<IItemRemovalUtils> removal;
    Utils<ILockUtils> locks;
    if (!removal || !removal->CanDelete(UIDList(items))) return 0;
    if (!locks || locks->ContainsLockedItem(items)) return 0;
    InterfacePtr<IPathSelectionSuite> path = PathSuite();
    return path && scrapsuite::PathOnly(path.get(), items) ? 0 : 1;
}

bool16 ScrapSuiteLayoutCSB::CanCopy(IClipboardController* controller) {
    if (!controller || !controller->CanUseClipboard()) return 0;
    return CanCopySelection();
}

// Any target item is enough for a yes. The path selection is asked only when the target has none,
// so PathOnly then narrows against an empty list. CanCopy puts the clipboard test in front of
// this.
bool16 ScrapSuiteLayoutCSB::CanCopySelection() {
    const UIDList items = TargetItems();
    if (!items.IsEmpty()) return 1;
    InterfacePtr<IPathSelectionSuite> path = PathSuite();
    return path && scrapsuite::PathOnly(path.get(), items) ? 1 : 0;
}

bool16 ScrapSuiteLayoutCSB::CanDuplicate() {
    // The locale gate comes before any look at the selection, so in those locales the answer is no
    // whatever is selected.
    if (scrapsuite::LocaleGate()) return 0;
    const UIDList items = TargetItems();
    Utils<IItemRemovalUtils> removal;
    const bool16 can = removal ? removal->CanDuplicate(UIDList(items)) : 0;
    if (!can) return 0;
    InterfacePtr<IPathSelectionSuite> path = PathSuite();
    return path && scrapsuite::PathOnly(path.get(), items) ? 0 : can;
}

bool16 ScrapSuiteLayoutCSB::TargetHoldsItems() {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    return target && target->HasItems() ? 1 : 0;
}

bool16 ScrapSuiteLayoutCSB::HasItems() { return TargetItems().IsEmpty() ? 0 : 1; }

bool16 ScrapSuiteLayoutCSB::CanPasteAtPoint(IControlView* view, const ZQPoint&) {
    // Without the view's hit test there is no item under the point to paste
    // into, and nothing more to ask.
    InterfacePtr<ILayoutViewHitTest> hitTest(view, IID_ILAYOUTVIEWHITTEST);
    return hitTest ? 1 : 0;
}

void ScrapSuiteLayoutCSB::PrepareFlavor(IDataExchangeController* controller, int32_t argument) {
    InterfacePtr<IDataExchangeHandler> handler(controller ? controller->QueryHandler(kPageItemFlavor) : nullptr);
    if (handler) handler->PrepareForInternalize(argument);
}

// The result is held until EndCopy has run, so a failed CopyToScrap still closes what BeginCopy
// opened. CopyToScrap can be called on its own too, which is why it repeats the clipboard test.
ErrorCode ScrapSuiteLayoutCSB::Copy(IClipboardController* controller) {
    if (!controller || !controller->CanUseClipboard()) return kFailure;
    controller->BeginCopy();
    const ErrorCode result = CopyToScrap(controller);
    controller->EndCopy();
    return result;
}

ErrorCode ScrapSuiteLayoutCSB::CopyToScrap(IClipboardController* controller) {
    if (!controller || !controller->CanUseClipboard()) return kFailure;
    InterfacePtr<IDataExchangeHandler> handler(controller->QueryHandler(kPageItemFlavor));
    if (!handler) {
        QV_ASSERT_FAIL("ScrapSuiteLayoutCSB::CopyToScrap: no valid datahandler");
        return kFailure;
    }
    // This has to come before GetActiveScrapHandler below, which reads the active handler back to
    // pass it to the copy command.
    controller->SetActiveScrapHandler(handler.get());
    InterfacePtr<IPageItemScrapData> scrap(handler.get(), IID_IPAGEITEMSCRAPDATA);
    UIDRef parent;
    if (scrap) scrap->GetRootNode(&parent);
    if (parent.GetUID() == kInvalidUID) QV_ASSERT_FAIL("ScrapSuiteLayoutCSB::Copy - parent != kInvalidUID");

    const UIDList items = TargetItems();
    // Asked before the empty test on the items: selected points are copied even when the target
    // lists no items.
    if (PointSelectionActive()) {
        InterfacePtr<IPathSelectionSuite> path = PathSuite();
        return scrappoints::CopySelectedPoints(fBoss, path.get(), controller, handler.get(), parent);
    }
    if (items.IsEmpty()) return kFailure;
    IDataExchangeHandler* active = controller->GetActiveScrapHandler();
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCopyToScrapCmdBoss));
    InterfacePtr<ICopyToScrapCmdData> data(command.get(), IID_ICOPYTOSCRAPCMDDATA);
    if (!data) return kFailure;
    data->Set(command.get(), new UIDList(items), parent, active);
    // Transform entries are recorded for a single copied item only; with two or more, none are set
    // here.
    if (items.Length() == 1 && scrap) {
        Utils<ITransformRecordUtils> transforms;
        if (transforms) scrap->SetTransformEntries(transforms->GetTransformEntries(items, ZQMatrix{}));
    }
    if (!active) QV_ASSERT_FAIL("ScrapSuiteLayoutCSB - no active scrapHandler");
    return CmdUtils::ProcessCommand(command.get());
}

// The sequence is opened before anything is checked, so the early return has to end it as the
// normal one does. The value returned is that of the duplicate command alone; selecting and
// scrolling afterwards do not change it.
ErrorCode ScrapSuiteLayoutCSB::Duplicate(const ZQPoint* offset, IControlView* view, bool16 scroll) {
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName("Duplicate");
    ErrorCode result = kFailure;
    InterfacePtr<ILayoutControlData> control(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = control ? control->GetDocument() : nullptr;
    UID spreadLayer = kInvalidUID;
    if (control) control->FindSpreadLayer(spreadLayer, 0);
    // The duplicates go into the spread layer that the view's control data finds. Without a view
    // document the database is nil, and the test below then stops the work.
    const UIDRef parent(document ? ::GetDataBase(document) : nullptr, spreadLayer);

    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    InterfacePtr<IPathPointSelection> points(fBoss, IID_IPATHPOINTSELECTION);
    if (!target) QV_ASSERT_FAIL("layoutTarget");
    if (!points) QV_ASSERT_FAIL("pathPointsTarget");
    // Without the layout target there is nothing to duplicate: the sequence
    // ends with nothing done.
    if (!target || !parent.GetDataBase() || spreadLayer == kInvalidUID) {
        CmdUtils::EndCommandSequence(sequence);
        return kFailure;
    }
    UIDList items = target->GetItemList(1, 0);
    const bool pointsMode = points && points->GetPathSelectionMode() && !points->IsEmpty();
    std::vector<std::vector<PointSelector>> pointLists;
    Utils<IDuplicateCmdUtils> duplicates;
    InterfacePtr<ICommand> command;
    if (duplicates && pointsMode && points->GetPathSelectionList()) {
        // In points mode the items come from the path selection instead of the target, so that
        // items and points belong together. The command's maker is also given pointLists, which is
        // used below to select the points of the duplicates.
        const PathSelectionList selection = *points->GetPathSelectionList();
        items = selection.GetItemList();
        command.reset(duplicates->CreateDuplicatePointsCommand(items, selection, &pointLists, offset, parent, 1));
    } else if (duplicates) {
        command.reset(duplicates->CreateDuplicateCommand(items, offset, parent, 1));
    }
    if (command) {
        result = CmdUtils::ProcessCommand(command.get());
        // Read only after the command has been processed, and copied, since the lock, selection
        // and point steps below all work from this list.
        const UIDList made = *command->GetItemList();
        Utils<ILockUtils> locks;
        if (locks && locks->HasLockedItems(made)) locks->UnlockItems(made);
        Utils<ISelectionUtils> selectionUtils;
        // The manager is nil whenever the selection utility is, so the later tests of the manager
        // also cover the uses of selectionUtils.
        InterfacePtr<ISelectionManager> manager(selectionUtils ? selectionUtils->QueryViewSelectionManager(view)
                                                               : nullptr);
        if (!made.IsEmpty() && manager) {
            InterfacePtr<ILayoutSelectionSuite> select(
                static_cast<ILayoutSelectionSuite*>(selectionUtils->QuerySuite(IID_ILAYOUTSELECTIONSUITE, manager.get())));
            // The duplicates replace the old selection without scrolling. Scrolling is left to the
            // command below, which runs only when the caller asked for it and the duplication
            // succeeded.
            if (select) select->SelectPageItems(made, Selection::kReplace, Selection::kDontScroll);
            if (scroll && result == kSuccess) {
                InterfacePtr<ICommand> scrollTo(CmdUtils::CreateCommand(kScrollToSelectionCmdBoss));
                InterfacePtr<ILayoutCmdData> data(scrollTo.get(), IID_ILAYOUTCMDDATA);
                if (data) {
                    data->Set(::GetUIDRef(document), control.get());
                    CmdUtils::ProcessCommand(scrollTo.get());
                }
            }
        }
        // There must be one list per duplicate, or the index below would pair points with the
        // wrong item or run past the end. With 3 duplicates and 2 lists this step is skipped and
        // the duplicates stay selected as items.
        if (pointsMode && manager && static_cast<int32_t>(pointLists.size()) == made.Length()) {
            PathSelectionList selected(made.GetDataBase());
            for (int32_t i = 0; i < made.Length(); ++i) selected.Add(made.At(i), pointLists[static_cast<size_t>(i)]);
            InterfacePtr<IPathSelectionSuite> path(
                static_cast<IPathSelectionSuite*>(selectionUtils->QuerySuite(IID_IPATHSELECTIONSUITE, manager.get())));
            if (path) path->ReplacePathSelection(selected, 0);
        }
    }
    CmdUtils::EndCommandSequence(sequence);
    return result;
}

ErrorCode ScrapSuiteLayoutCSB::Clear() {
    if (PointSelectionActive()) {
        InterfacePtr<IPathSelectionSuite> path = PathSuite();
        return scrappoints::ClearSelectedPoints(fBoss, path.get());
    }
    UIDList items = TargetItems();
    Utils<IPageItemTypeUtils> types;
    int32_t flexItems = 0;
    // Walking from the end keeps Remove from shifting items not yet visited: with A, B, C and B
    // locked, removing index 1 leaves A at 0, the next index. The item's reference is taken before
    // the removal, so the type test below still asks about the same item.
    for (int32_t i = items.Length() - 1; i >= 0; --i) {
        const UIDRef item = items.GetRef(i);
        InterfacePtr<ILockState> lock(static_cast<ILockState*>(InstantiateRef(item, IID_ILOCKSTATE)));
        if (lock && lock->IsLocked()) items.Remove(i);
        if (types && types->IsFlexLayoutItem(item)) ++flexItems;
    }
    if (flexItems >= 1) {
        QVSDMEvent event("Creation", "Flex Layout", "click", "on-canvas");
        event.AddSDMData("event.value", "Delete");
        // One event stands for the whole call and carries the number: three such items log a count
        // of 3, not three events.
        event.AddSDMData("event.count", std::to_string(flexItems));
        SDMUsageLoggingManager::GetInstance().LogUsageEvent(event, true);
    }
    // Nothing left to delete (every item locked, or none selected) is no
    // success: the selection is still there.
    if (items.IsEmpty()) return kFailure;
    Utils<IItemRemovalUtils> removal;
    return removal ? removal->DeleteItems(UIDList(items)) : kFailure;
}

// Succeeds without a concrete selection too, as there is then nothing to deselect.
ErrorCode ScrapSuiteLayoutCSB::Deselect() {
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    if (csb) csb->DeselectAll();
    return kSuccess;
}
