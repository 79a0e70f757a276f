/*
 * Saves the layout selection, its items and its path points, on a separate boss and brings it back
 * later. CreateSnapshot fills that boss and wraps it in a descriptor, which the other snapshot
 * methods unpack through Own. IsSnapshotValid compares the saved items with the present state of
 * the document; RestoreSelection does not call it and does its own, smaller check. Restoring goes
 * through the selection suites rather than straight into the target, items first and points
 * second, because points are restored for selected items alone.
 */
#include "selection/SelectionSnapshotLayoutCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/selection_item_utils.h"

QV_REGISTER_IMPLEMENTATION(SelectionSnapshotLayoutCSB, kSelectionSnapshotLayoutCSBImpl)

SelectionSnapshotDesc::~SelectionSnapshotDesc() {
    // The descriptor holds the reference that CreateSnapshot got on creating the boss. It is null
    // if the creation failed.
    if (fBoss) fBoss->Release();
}

SelectionSnapshotLayoutCSB::SelectionSnapshotLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

// A snapshot of another selection class raises the assertion but still reaches the cast, which
// gives null for a foreign descriptor type. The callers therefore have to handle null, both for
// that case and for a null snapshot.
const SelectionSnapshotDesc* SelectionSnapshotLayoutCSB::Own(const SelectionSnapshotData* snapshot,
                                                             const char* what) const {
    if (!snapshot) return nullptr;
    if (snapshot->GetConcreteSelectionClass() != ::GetClass(fBoss)) QV_ASSERT_FAIL("%s", what);
    return dynamic_cast<const SelectionSnapshotDesc*>(snapshot);
}

// Copies the items and leaves the path points behind; does nothing if either side lacks a layout
// target.
void SelectionSnapshotLayoutCSB::CopySelectionToTarget(IZQUnknown* targetBoss) {
    InterfacePtr<ILayoutTarget> own(fBoss, IID_ILAYOUTTARGET);
    InterfacePtr<ILayoutTarget> other(targetBoss, IID_ILAYOUTTARGET);
    if (own && other) other->SetItemList(own->GetItemList(0, 0));
}

SelectionSnapshotData* SelectionSnapshotLayoutCSB::CreateSnapshot() {
    IZQUnknown* saved = CreateObject(kLayoutSelectionSnapshotBoss, IID_ILAYOUTTARGET, GetObjectModelInstance());
    auto* snapshot = new SelectionSnapshotDesc(::GetClass(fBoss), saved);
    // A descriptor without a boss is still returned, so the caller gets an object either way. The
    // readers then find no saved target: the snapshot counts as empty and as not valid, and
    // restoring it does nothing.
    if (!saved) return snapshot;
    InterfacePtr<ILayoutTarget> own(fBoss, IID_ILAYOUTTARGET);
    InterfacePtr<ILayoutTarget> savedTarget(saved, IID_ILAYOUTTARGET);
    if (own && savedTarget) savedTarget->SetItemList(own->GetItemList(0, 0));
    InterfacePtr<IPathPointSelection> ownPoints(fBoss, IID_IPATHPOINTSELECTION);
    InterfacePtr<IPathPointSelection> savedPoints(saved, IID_IPATHPOINTSELECTION);
    if (ownPoints && savedPoints && ownPoints->GetPathSelectionList())
        savedPoints->ReplacePathSelection(*ownPoints->GetPathSelectionList());
    return snapshot;
}

bool16 SelectionSnapshotLayoutCSB::SelectionIsEmpty(const SelectionSnapshotData* snapshot) {
    const SelectionSnapshotDesc* own = Own(snapshot, "Got wrong descriptor in SelectionSnapshotLayoutCSB::SelectionIsEmpty!");
    if (!own) return 0;
    InterfacePtr<ILayoutTarget> saved(own->GetBoss(), IID_ILAYOUTTARGET);
    // A snapshot that Own rejects was answered with 0 above, so it does not count as empty,
    // whereas a missing saved target does.
    return !saved || !saved->HasItems() ? 1 : 0;
}

// Answers 1 if the saved items could be selected again as they were: each must exist, have a
// parent, and be neither locked nor hidden, itself or through its layer. One failing item makes
// the whole snapshot invalid.
bool16 SelectionSnapshotLayoutCSB::IsSnapshotValid(const SelectionSnapshotData* snapshot, const UIDRef& spread) {
    const SelectionSnapshotDesc* own = Own(snapshot, "Got wrong descriptor in SelectionSnapshotLayoutCSB::IsSnapshotValid!");
    if (!own) return 1;
    InterfacePtr<ILayoutTarget> saved(own->GetBoss(), IID_ILAYOUTTARGET);
    if (!saved) return 0;
    const UIDList items = saved->GetItemList(0, 0);
    IDataBase* db = items.GetDataBase();
    // An empty selection is valid on any spread. This is asked before the database is tested, so
    // an empty list without a database passes too.
    if (items.IsEmpty()) return 1;
    if (!db) return 0;
    Utils<ISelectionItemUtils> utils;
    // The selection must lie on the spread asked about (guides excepted).
    if (db->GetClass(items.At(0)) == ClassID{0}) return 0;
    // The first item stands for the whole selection here; the spread of the others is not
    // compared.
    if (utils && !utils->IsGuide(items.GetRef(0)) && utils->GetRootUID(items.GetRef(0)) != spread.GetUID()) return 0;
    for (int32_t i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        if (db->GetClass(item.GetUID()) == ClassID{0}) return 0;
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        // An item can still exist and yet have no parent, in which case it is no longer placed
        // anywhere and cannot be selected.
        if (!hierarchy || hierarchy->GetParentUID() == kInvalidUID) return 0;
        InterfacePtr<ISpreadLayer> spreadLayer(UIDRef(db, hierarchy->GetLayerUID()), IID_ISPREADLAYER);
        InterfacePtr<IDocumentLayer> layer(
            spreadLayer ? UIDRef(db, spreadLayer->GetDocLayerUID()) : UIDRef(), IID_IDOCUMENTLAYER);
        // An item for which no document layer is found passes this test.
        if (layer && (!layer->IsVisible() || layer->IsLocked())) return 0;
        if (utils && (utils->IsLocked(item) || utils->IsHidden(item))) return 0;
    }
    return 1;
}

void SelectionSnapshotLayoutCSB::RestoreSelection(const SelectionSnapshotData* snapshot, int32_t, bool16 flag) {
    const SelectionSnapshotDesc* own =
        Own(snapshot, "Got wrong descriptor in SelectionSnapshotLayoutCSB::RestoreSelection!");
    if (!own) return;
    InterfacePtr<ILayoutTarget> saved(own->GetBoss(), IID_ILAYOUTTARGET);
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    if (!saved) return;
    const UIDList savedItems = saved->GetItemList(0, 0);
    IDataBase* db = savedItems.GetDataBase();
    const UIDList current = target ? target->GetItemList(0, 0) : UIDList();
    // Equal lengths, with every saved item selected now, mean the same set of items, whatever the
    // order. Saved A, B against current B, A is no change, and the items are then not selected
    // again.
    bool changed = savedItems.Length() != current.Length();
    for (int32_t i = 0; i < savedItems.Length() && !changed; ++i) {
        InterfacePtr<IHierarchy> hierarchy(savedItems.GetRef(i), IID_IHIERARCHY);
        if (!target || (!hierarchy && !current.IsEmpty()) || !target->IsItemSelected(savedItems.At(i))) changed = true;
    }
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    if (changed) {
        UIDList select(db);
        for (int32_t i = 0; i < savedItems.Length(); ++i) {
            InterfacePtr<IHierarchy> hierarchy(savedItems.GetRef(i), IID_IHIERARCHY);
            // Items that have lost their hierarchy or parent since the snapshot are skipped, and
            // the rest are still restored.
            if (hierarchy && hierarchy->GetParentUID() != kInvalidUID) select.Append(savedItems.At(i));
        }
        // An empty list is passed on just when the snapshot itself was empty, to clear the
        // selection. If the snapshot held items and none can be restored, the current selection
        // stays.
        if (!select.IsEmpty() || (savedItems.IsEmpty() && !current.IsEmpty())) {
            InterfacePtr<ILayoutSelectionSuite> suite(
                csb ? static_cast<ILayoutSelectionSuite*>(csb->QueryOwnerInterface(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
            if (suite) suite->SelectPageItems(select, Selection::kReplace, Selection::kDontScroll);
        }
    }
    InterfacePtr<IPathSelectionSuite> paths(
        csb ? static_cast<IPathSelectionSuite*>(csb->QueryOwnerInterface(IID_IPATHSELECTIONSUITE)) : nullptr);
    InterfacePtr<IPathPointSelection> savedPoints(own->GetBoss(), IID_IPATHPOINTSELECTION);
    if (!paths || !savedPoints) return;
    // The points come back for the items selected now, after the items were
    // restored (so also for those the restore brought back).
    const UIDList selectedNow = target ? target->GetItemList(0, 0) : UIDList();
    PathSelectionList points(db);
    UIDList pointed;
    savedPoints->GetItemsWithSelectedPoints(&pointed);
    for (int32_t i = 0; i < pointed.Length(); ++i) {
        const UIDRef item(db, pointed.At(i));
        InterfacePtr<IZQUnknown> live(item, IID_ICONTROLLINGUNKNOWN);
        // Points are dropped for items that can no longer be reached or that are not selected
        // after the step above, so no points are selected on an unselected item.
        if (!live || !selectedNow.Contains(item.GetUID())) continue;
        std::vector<PointSelector> selectors;
        savedPoints->GetSelectedPoints(item, &selectors);
        points.Add(item, selectors);
    }
    const PathSelectionList* now = paths->GetPathSelectionList();
    // Two empty lists count as the same without a further comparison. The points are replaced only
    // on a difference, so restoring an unchanged selection causes no change.
    const bool same = now && ((points.IsEmpty() && now->IsEmpty()) || points == *now);
    // Replaces the whole path selection, so points selected now but absent from the snapshot are
    // lost.
    if (!same) paths->ReplacePathSelection(points, flag);
}
