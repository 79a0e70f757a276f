/*
 * Changes which page items are selected in a layout and tells the views and observers about it.
 * The methods that change the selection share one pattern: get the concrete selection and its
 * layout target, open a selection sequence where the item list changes, alter the target, then
 * send a highlight and a change notice. The target has to be altered before the highlight goes
 * out, because the highlighter works out the old selection from the target's new list and the
 * lists in the message. Without a target the methods do nothing, and the queries answer as for an
 * empty selection.
 */
#include "selection/LayoutSelectionSuite.h"

#include <unordered_set>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection_item_utils.h"
#include "selection/LayoutSelectionCommon.h"

QV_REGISTER_IMPLEMENTATION(LayoutSelectionSuite, kLayoutSelectionSuiteImpl)

using namespace layoutselection;
using SelectionSequence = CmdPrivateUtils::UndoWithPreviousRedoWithNextSequencePtr;

LayoutSelectionSuite::LayoutSelectionSuite(IZQUnknown* boss) : CZQUnknown(boss) {}

bool16 LayoutSelectionSuite::PathMode() const {
    InterfacePtr<IPathSelectionSuite> paths = QueryPathSuite(fBoss);
    return paths ? paths->GetPathSelectionMode() : 0;
}

// Adds the current path mode to the message, so callers supply just the two lists and the scroll
// choice.
void LayoutSelectionSuite::Highlight(IConcreteSelection* csb, const UIDList& deselected, const UIDList& selected,
                                     int32_t scrollChoice) {
    SendHighlight(csb, deselected, selected, PathMode(), scrollChoice);
}

void LayoutSelectionSuite::ClearPathPoints() {
    InterfacePtr<IPathSelectionSuite> paths = QueryPathSuite(fBoss);
    if (paths && !paths->IsPointSelectionEmpty()) paths->DeselectAllPoints(0);
}

// The common route for selecting. After the switch, before holds the items to report as deselected
// and chosen those to report as selected, so each case that changes the list must leave the two in
// that state.
void LayoutSelectionSuite::SelectItems(const UIDList& items, int32_t action, int32_t scrollChoice,
                                       bool16 resetPathPoints) {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    if (!target) return;
    UIDList chosen = items;
    UIDList before = target->GetItemList(0, 0);
    if (resetPathPoints) ClearPathPoints();
    // Read a second time because clearing the path points may have changed the target. For kAddTo,
    // the difference between the two readings is what gets reported as deselected.
    UIDList current = target->GetItemList(0, 0);
    RunSelectFilters(chosen, action, current, csb.get());
    // The sequence is held until the method returns, so the changes to the target and both notices
    // fall within it.
    SelectionSequence sequence(OpenSelectionSequence(csb.get()));

    // Items on locked layers never enter the selection: reported, then left out.
    Utils<ISelectionItemUtils> itemUtils;
    if (itemUtils && !itemUtils->CanSelectItems(chosen)) {
        QV_ASSERT_FAIL("Selecting items on locked layers!");
        UIDList allowed(chosen.GetDataBase());
        // The list is tested item by item only after the test of the whole list has failed.
        for (int32_t i = 0; i < chosen.Length(); ++i)
            if (itemUtils->CanSelectItems(UIDList(chosen.GetDataBase(), chosen.At(i)))) allowed.Append(chosen.At(i));
        chosen = allowed;
    }

    switch (action) {
    case Selection::kReplace: {
        // The full list is saved first, because Disjoin works on chosen itself and the target
        // needs every item, including those that were selected before.
        UIDList kept = chosen;
        Disjoin(before, chosen);
        if (!before.IsEmpty() || !chosen.IsEmpty()) target->SetItemList(kept);
        break;
    }
    case Selection::kAddTo: {
        // Adding deselects nothing by itself. If no item was lost when the path points were
        // cleared, before is emptied so that the highlight reports no deselection; otherwise the
        // lost items are taken out of the target and reported.
        UIDList removed = Difference(before, current);
        Disjoin(before, chosen);
        if (removed.IsEmpty()) {
            before = UIDList(before.GetDataBase());
        } else {
            for (UID uid : removed.Items()) target->RemoveItem(uid);
            before = removed;
        }
        target->AddItems(chosen);
        break;
    }
    case Selection::kSetKey:
        // A key object needs at least two selected items and must be one of them. With a single
        // item selected, or an item outside the selection, the key object is cleared instead.
        if (!chosen.IsEmpty() && current.Length() > 1 && current.Contains(chosen.At(0)))
            target->SetKeyObject(chosen.GetRef(0));
        else
            target->SetKeyObject(kInvalidUIDRef);
        break;
    default: break;
    }
    // With both lists empty nothing changed, so views and observers are not disturbed.
    if (!before.IsEmpty() || !chosen.IsEmpty()) {
        BroadcastChange(csb.get());
        Highlight(csb.get(), before, chosen, scrollChoice);
    }
}

void LayoutSelectionSuite::SelectPageItems(const UIDList& items, int32_t action, int32_t scrollChoice) {
    SelectItems(items, action, scrollChoice, 1);
}

// Uses another boss's layout target as a hand-over list: its items are selected here and the
// source is emptied afterwards. An empty source leaves the selection as it is, even for kReplace.
void LayoutSelectionSuite::SelectTargetItems(IZQUnknown* targetBoss, int32_t action, int32_t scrollChoice) {
    InterfacePtr<ILayoutTarget> target(targetBoss, IID_ILAYOUTTARGET);
    if (!target || !target->HasItems()) return;
    SelectPageItems(target->GetItemList(0, 0), action, scrollChoice);
    target->RemoveAll();
}

void LayoutSelectionSuite::DeselectPageItems(const UIDList& items) {
    if (items.IsEmpty()) return;
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    if (!target) return;
    // The filters are given this copy, and everything after them works from it instead of the
    // caller's list.
    UIDList copy = items;
    SelectionSequence sequence(OpenSelectionSequence(csb.get()));
    UIDList current = target->GetItemList(0, 0);
    RunDeselectFilters(copy, current, csb.get());
    InterfacePtr<IPathSelectionSuite> paths = QueryPathSuite(fBoss);
    for (int32_t i = copy.Length() - 1; i >= 0; --i) {
        target->RemoveItem(copy.At(i));
        // An item that leaves the selection must not keep selected path points behind.
        if (paths && paths->HasSelectedPoints(copy.GetRef(i)))
            paths->DeselectPointsOfItems(UIDList(copy.GetDataBase(), copy.At(i)), 0);
    }
    Highlight(csb.get(), copy, UIDList(copy.GetDataBase()), Selection::kDontScroll);
    BroadcastChange(csb.get());
}

void LayoutSelectionSuite::DeselectItemsWithoutInterface(const ZQIID& iid) {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    if (!target) return;
    UIDList list = target->GetItemList(0, 0);
    UIDList removed(csb->GetDataBase());
    SelectionSequence sequence(OpenSelectionSequence(csb.get()));
    // Selects the current items anew, which runs them through the select filters and the locked
    // layer test with the path points left alone. The list is read again afterwards because items
    // may have dropped out.
    SelectItems(list, Selection::kReplace, Selection::kDontScroll, 0);
    list = target->GetItemList(0, 0);
    for (int32_t i = list.Length() - 1; i >= 0; --i) {
        InterfacePtr<IZQUnknown> found(list.GetRef(i), iid);
        if (!found) removed.Append(list.At(i));
    }
    // The filters see the selection as it stands before anything leaves it.
    UIDList current = target->GetItemList(0, 0);
    RunDeselectFilters(removed, current, csb.get());
    for (UID uid : removed.Items()) target->RemoveItem(uid);
    if (!removed.IsEmpty()) {
        Highlight(csb.get(), removed, UIDList(removed.GetDataBase()), Selection::kDontScroll);
        BroadcastChange(csb.get());
    }
}

void LayoutSelectionSuite::DeselectAllExcept(const UID& item) {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    if (!target) return;
    UIDList list = target->GetItemList(0, 0);
    // The item is already the whole selection, so no sequence is opened and no notice is sent.
    if (list.Length() == 1 && list.At(0) == item) return;
    SelectionSequence sequence(OpenSelectionSequence(csb.get()));
    UIDList deselected = list;
    if (int32_t at = deselected.Location(item); at >= 0) deselected.Remove(at);
    else QV_ASSERT_FAIL("Excepted item is not in the selection list.");
    // The filters run while the items are still selected.
    UIDList current = list;
    RunDeselectFilters(deselected, current, csb.get());
    target->KeepOnly(item);
    Highlight(csb.get(), deselected, UIDList(deselected.GetDataBase()), Selection::kDontScroll);
    BroadcastChange(csb.get());
}

void LayoutSelectionSuite::DeselectAll() {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    if (!target) return;
    // The list must be fetched before the target is emptied, as the highlight needs to know which
    // items lost their feedback.
    UIDList list = target->GetItemList(0, 0);
    if (list.IsEmpty()) return;
    SelectionSequence sequence(OpenSelectionSequence(csb.get()));
    target->RemoveAll();
    ClearPathPoints();
    Highlight(csb.get(), list, UIDList(list.GetDataBase()), Selection::kDontScroll);
    BroadcastChange(csb.get());
}

bool16 LayoutSelectionSuite::IsSelectionEmpty() const {
    // A missing target counts as an empty selection.
    InterfacePtr<ILayoutTarget> target = QueryTarget(QueryLayoutCSB(fBoss).get());
    return !target || !target->HasItems() ? 1 : 0;
}

bool16 LayoutSelectionSuite::IsItemSelected(const UID& item) const {
    InterfacePtr<ILayoutTarget> target = QueryTarget(QueryLayoutCSB(fBoss).get());
    return target && target->IsItemSelected(item) ? 1 : 0;
}

void LayoutSelectionSuite::SetKeyObject(const UIDRef& item) {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    if (!target) return;
    UIDList list = target->GetItemList(1, 0);
    if (item != kInvalidUIDRef) {
        // A key object is one of several selected items, never an item
        // outside the selection: such a request is reported and refused.
        if (list.Length() <= 1) {
            QV_ASSERT_FAIL("Either pass kInvalidUIDRef to clear key object, or must have >1 items selected.");
            return;
        }
        if (!list.Contains(item.GetUID())) {
            QV_ASSERT_FAIL("Either pass kInvalidUIDRef for key object, or pass an item in the ILayoutTarget selection list");
            return;
        }
    }
    UIDRef old = target->GetKeyObject();
    target->SetKeyObject(item);
    // The key object is read back instead of being assumed, so the notices describe what the
    // target really holds. If it is the same as before, none is sent.
    UIDRef now = target->GetKeyObject();
    if (now == old) return;
    UIDList deselected(list.GetDataBase()), selected(list.GetDataBase());
    // The lists carry the old and new key objects here, not items leaving or entering the
    // selection: both may stay selected, but their outlines need repainting.
    if (old != kInvalidUIDRef) deselected.Append(old.GetUID());
    if (now != kInvalidUIDRef) selected.Append(now.GetUID());
    Highlight(csb.get(), deselected, selected, Selection::kDontScroll);
    MarkPending(csb.get(), kKeyObjectChangeKey);
}

// Extends the selection to the siblings of what is selected. Items directly on a spread layer
// stand for the whole spread, as does an empty selection; items inside a container stand for that
// container's children. With one item of each kind selected, both sets are gathered.
void LayoutSelectionSuite::SelectAll(IHierarchy* spread, int32_t, int32_t scrollChoice) {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    if (!target) return;
    UIDList list = target->GetItemList(0, 0);
    IDataBase* db = list.GetDataBase() ? list.GetDataBase() : csb->GetDataBase();
    InterfacePtr<IPathSelectionSuite> paths = QueryPathSuite(fBoss);
    // In path mode with items selected, selecting all means all points of those items, and the
    // item selection stays the same.
    if (paths && paths->GetPathSelectionMode() && !list.IsEmpty()) {
        paths->SelectAllPoints(list, 0);
        return;
    }
    bool wholeSpread = list.IsEmpty();
    UIDList parents(db);
    for (int32_t i = 0; i < list.Length(); ++i) {
        InterfacePtr<IHierarchy> hierarchy(list.GetRef(i), IID_IHIERARCHY);
        if (!hierarchy) {
            QV_ASSERT_FAIL("itemHierarchy");
            continue;
        }
        UID parent = hierarchy->GetParentUID();
        if (parent == kInvalidUID) {
            QV_ASSERT_FAIL("itemParent != kInvalidUID");
            continue;
        }
        InterfacePtr<ISpreadLayer> layer(UIDRef(db, parent), IID_ISPREADLAYER);
        if (layer) wholeSpread = true;
        else parents.Append(parent);
    }
    // Several selected items can share a parent, and without this its children would be gathered
    // once for each of them.
    SortUnique(parents);
    UIDList candidates(db);
    for (UID parent : parents.Items()) {
        InterfacePtr<IHierarchy> hierarchy(UIDRef(db, parent), IID_IHIERARCHY);
        for (int32_t k = 0; hierarchy && k < hierarchy->GetChildCount(); ++k) candidates.Append(hierarchy->GetChildUID(k));
    }
    if (wholeSpread && spread) {
        // The items of every visible, unlocked layer of the spread that is
        // not a guide layer.
        for (int32_t k = 0; k < spread->GetChildCount(); ++k) {
            InterfacePtr<IHierarchy> child(spread->QueryChild(k));
            InterfacePtr<ISpreadLayer> layer(child.get(), IID_ISPREADLAYER);
            if (!layer || layer->IsGuideLayer()) continue;
            InterfacePtr<IDocumentLayer> docLayer(UIDRef(db, layer->GetDocLayerUID()), IID_IDOCUMENTLAYER);
            // A spread layer whose document layer cannot be found is treated as visible and
            // unlocked.
            if (docLayer && (!docLayer->IsVisible() || docLayer->IsLocked())) continue;
            for (int32_t c = 0; c < child->GetChildCount(); ++c) candidates.Append(child->GetChildUID(c));
        }
    }
    // A container whose children were gathered can itself lie on the spread layer and so be a
    // candidate too; the lists are made disjoint so that it is not selected together with its own
    // children.
    Disjoin(candidates, parents);
    SelectPageItems(candidates, Selection::kReplace, scrollChoice);
    // The points come after the items, since SelectPageItems clears the point selection. This is
    // reached in path mode when nothing was selected at the start.
    if (!candidates.IsEmpty() && paths && paths->GetPathSelectionMode()) paths->SelectAllPoints(candidates, 0);
}
