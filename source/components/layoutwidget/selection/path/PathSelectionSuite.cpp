/*
 * Carries out point selection for the layout selection by passing requests to the point selection
 * on the layout CSB and then bringing the rest of the view into line. Changing methods first open
 * a command sequence, then alter the points, and then send a highlight for the affected items.
 * Some also mark a pending change or call SyncItems, which makes the item selection match the
 * items that have points. Queries forward directly and fall back to a neutral answer when there is
 * no point selection.
 */
#include "selection/path/PathSelectionSuite.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/doc_utils.h"
#include "om/utils.h"
#include "sel/selection_item_utils.h"
#include "selection/LayoutSelectionCommon.h"

QV_REGISTER_IMPLEMENTATION(PathSelectionSuite, kPathSelectionSuiteImpl)

using namespace layoutselection;
using SelectionSequence = CmdPrivateUtils::UndoWithPreviousRedoWithNextSequencePtr;

namespace {

// Gives null when there is no layout CSB or it has no database; callers carry on with their
// selection work regardless. They keep the result in a local opened before their first change, so
// that the change falls within the sequence.
ICommandSequence* OpenSequence(IZQUnknown* asb) {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(asb);
    IDataBase* db = csb ? csb->GetDataBase() : nullptr;
    return db ? CmdPrivateUtils::BeginUndoWithPreviousRedoWithNextSequence(db) : nullptr;
}

// Wraps the points of one item as a list, so single-item calls and loops share the list-based
// path.
PathSelectionList OneItem(const UIDRef& item, const std::vector<PointSelector>& points) {
    PathSelectionList list(item.GetDataBase());
    list.Add(item, points);
    return list;
}

} // namespace

PathSelectionSuite::PathSelectionSuite(IZQUnknown* boss) : CZQUnknown(boss) {}

// Looked up anew on each call, not cached. The result is null without a layout CSB or that
// interface, so callers test it.
InterfacePtr<IPathPointSelection> PathSelectionSuite::Points() const {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    return InterfacePtr<IPathPointSelection>(csb.get(), IID_IPATHPOINTSELECTION);
}

// The second list is empty but tied to the same database as the items.
void PathSelectionSuite::Highlight(const UIDList& items) {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    SendHighlight(csb.get(), items, UIDList(items.GetDataBase()), 1, 0);
}

void PathSelectionSuite::MarkChanged() {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    MarkPending(csb.get(), kPathPointChangeKey);
}

// Switching the mode off stops after the flag is set. Switching it on also replaces the item
// selection with the path items found in it and selects their points.
void PathSelectionSuite::SetPathSelectionMode(bool16 mode) {
    InterfacePtr<IPathPointSelection> pps = Points();
    // Compared as truth values, so two different nonzero values count as the same mode and cause
    // no work.
    if (!pps || (pps->GetPathSelectionMode() != 0) == (mode != 0)) return;
    pps->SetPathSelectionMode(mode);
    if (!mode) return;
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    Utils<ISelectionItemUtils> utils;
    if (!target || !utils) return;
    UIDList items = target->GetItemList(1, 0);
    UIDList paths(items.GetDataBase());
    for (int32_t i = 0; i < items.Length(); ++i) utils->AppendPathItems(items.GetRef(i), &paths);
    // Without path items the mode stays on and the current item selection is left alone.
    if (paths.IsEmpty()) return;
    InterfacePtr<ILayoutSelectionSuite> layout(fBoss, IID_ILAYOUTSELECTIONSUITE);
    // Items are selected before their points, so the points land on items already in the
    // selection.
    if (layout) layout->SelectPageItems(paths, Selection::kReplace, Selection::kDontScroll);
    SelectAllPoints(paths, 0);
}

bool16 PathSelectionSuite::GetPathSelectionMode() const {
    InterfacePtr<IPathPointSelection> pps = Points();
    return pps ? pps->GetPathSelectionMode() : 0;
}

ErrorCode PathSelectionSuite::SelectPathPoint(const UIDRef& item, const PointSelector& point, bool16 flag) {
    return SelectPathSelectionList(OneItem(item, {point}), flag);
}

ErrorCode PathSelectionSuite::SelectPathPoints(const UIDRef& item, const std::vector<PointSelector>& points,
                                               bool16 flag) {
    return SelectPathSelectionList(OneItem(item, points), flag);
}

// Stops at the first item that fails but keeps what earlier items gained. Items that take no
// points are passed over and don't count as failures.
ErrorCode PathSelectionSuite::SelectPathSelectionList(const PathSelectionList& list, bool16) {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    SelectionSequence sequence(OpenSequence(fBoss));
    UIDList handled(list.GetDataBase());
    ErrorCode result = kSuccess;
    const UIDList items = list.GetItemList();
    for (int32_t i = 0; i < items.Length() && result == kSuccess; ++i) {
        const UIDRef item = items.GetRef(i);
        if (TakesNoPoints(item)) continue;
        result = pps->SelectPathSelectionList(OneItem(item, list.GetComponentList(i)));
        // Added whether or not the call succeeded, so if the second of three items fails, the
        // first two are highlighted and the third isn't tried.
        handled.Append(item.GetUID());
    }
    // Runs after the loop because it reads which items have points now.
    SyncItems(1);
    if (!handled.IsEmpty()) {
        Highlight(handled);
        MarkChanged();
    }
    return result;
}

ErrorCode PathSelectionSuite::SelectAllPoints(const UIDList& items, bool16) {
    // Nothing to select counts as success, even without a point selection.
    if (items.IsEmpty()) return kSuccess;
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    SelectionSequence sequence(OpenSequence(fBoss));
    ErrorCode result = pps->SelectAllPoints(items);
    Highlight(items);
    MarkChanged();
    return result;
}

ErrorCode PathSelectionSuite::ReplacePathSelection(const PathSelectionList& list, bool16) {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    // Read before the replacement: afterwards, items that lost their points could no longer be
    // found, and their highlight would go stale.
    UIDList before;
    pps->GetItemsWithSelectedPoints(&before);
    SelectionSequence sequence(OpenSequence(fBoss));
    ErrorCode result = pps->ReplacePathSelection(list);
    SyncItems(0);
    Highlight(Union(list.GetItemList(), before));
    MarkChanged();
    return result;
}

// Deselects before it selects, so a selector named in both lists ends up selected.
// PathSelectionDocObserver relies on this when indices swap. A failed deselection keeps the second
// loop from running. SyncItems isn't called here, so the item selection isn't adjusted by this
// method.
ErrorCode PathSelectionSuite::ChangePathSelection(const PathSelectionList& toDeselect,
                                                  const PathSelectionList& toSelect, bool16) {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    SelectionSequence sequence(OpenSequence(fBoss));
    ErrorCode result = kSuccess;
    const UIDList out = toDeselect.GetItemList();
    for (int32_t i = 0; i < out.Length() && result == kSuccess; ++i)
        result = pps->DeselectItemPoints(out.GetRef(i), toDeselect.GetComponentList(i));
    // Either list may lack a database, so the other one's is used when toSelect has none.
    UIDList changed(toSelect.GetDataBase() ? toSelect.GetDataBase() : toDeselect.GetDataBase());
    const UIDList in = toSelect.GetItemList();
    for (int32_t i = 0; i < in.Length() && result == kSuccess; ++i) {
        if (TakesNoPoints(in.GetRef(i))) continue;
        result = pps->SelectPathSelectionList(OneItem(in.GetRef(i), toSelect.GetComponentList(i)));
        changed.Append(in.At(i));
    }
    // Adds the items that were to lose points, since they need redrawing even if they gain none.
    changed = Union(changed, out);
    Highlight(changed);
    return result;
}

// Here the caller names items, not points, and the point selection decides what to select on them.
ErrorCode PathSelectionSuite::ReplaceByItems(const UIDList& items, bool16) {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    SelectionSequence sequence(OpenSequence(fBoss));
    UIDList before;
    pps->GetItemsWithSelectedPoints(&before);
    ErrorCode result = pps->ReplaceByItems(items);
    SyncItems(0);
    // Covers old and new items alike; with no earlier points, the new items are enough.
    Highlight(before.IsEmpty() ? items : Union(before, items));
    return result;
}

// Goes straight to the point selection for one item, without the TakesNoPoints test or the
// SyncItems step of SelectPathSelectionList.
ErrorCode PathSelectionSuite::SelectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points,
                                               bool16) {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    SelectionSequence sequence(OpenSequence(fBoss));
    ErrorCode result = pps->SelectItemPoints(item, points);
    Highlight(UIDList(item));
    MarkChanged();
    return result;
}

ErrorCode PathSelectionSuite::DeselectItemPoints(const UIDRef& item, const std::vector<PointSelector>& points,
                                                 bool16) {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    SelectionSequence sequence(OpenSequence(fBoss));
    ErrorCode result = pps->DeselectItemPoints(item, points);
    Highlight(UIDList(item));
    return result;
}

// Ends at the first failure, yet the highlight covers the whole list, including items not reached.
ErrorCode PathSelectionSuite::DeselectPathSelectionList(const PathSelectionList& list, bool16) {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    SelectionSequence sequence(OpenSequence(fBoss));
    ErrorCode result = kSuccess;
    const UIDList items = list.GetItemList();
    for (int32_t i = 0; i < items.Length() && result == kSuccess; ++i)
        result = pps->DeselectItemPoints(items.GetRef(i), list.GetComponentList(i));
    Highlight(items);
    return result;
}

ErrorCode PathSelectionSuite::DeselectPointsOfItems(const UIDList& items, bool16) {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    SelectionSequence sequence(OpenSequence(fBoss));
    ErrorCode result = pps->DeselectPointsOfItems(items);
    Highlight(items);
    return result;
}

ErrorCode PathSelectionSuite::DeselectAllPoints(bool16) {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (!pps) return kFailure;
    UIDList items;
    // Collected first, because after DeselectAll there would be no items left to list for the
    // highlight.
    pps->GetItemsWithSelectedPoints(&items);
    SelectionSequence sequence(OpenSequence(fBoss));
    ErrorCode result = pps->DeselectAll();
    if (result == kSuccess) Highlight(items);
    return result;
}

bool16 PathSelectionSuite::IsPointSelectionEmpty() const {
    InterfacePtr<IPathPointSelection> pps = Points();
    // Reads as (no point selection or empty) ? 1 : 0, so a missing point selection counts as
    // empty.
    return !pps || pps->IsEmpty() ? 1 : 0;
}
bool16 PathSelectionSuite::HasSelectedPoints(const UIDRef& item) const {
    InterfacePtr<IPathPointSelection> pps = Points();
    return pps ? pps->HasSelectedPoints(item) : 0;
}
bool16 PathSelectionSuite::IsPointSelected(const UIDRef& item, const PointSelector& point) const {
    InterfacePtr<IPathPointSelection> pps = Points();
    return pps ? pps->IsPointSelected(item, point) : 0;
}
// The local list stays empty without a point selection, which gives 0.
int32_t PathSelectionSuite::CountItemsWithSelectedPoints() const {
    UIDList items;
    GetItemsWithSelectedPoints(&items);
    return items.Length();
}
// Leaves the list as passed when there is no point selection, so start with an empty one.
void PathSelectionSuite::GetItemsWithSelectedPoints(UIDList* items) const {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (pps) pps->GetItemsWithSelectedPoints(items);
}
void PathSelectionSuite::GetSelectedPoints(const UIDRef& item, std::vector<PointSelector>* points) const {
    InterfacePtr<IPathPointSelection> pps = Points();
    if (pps) pps->GetSelectedPoints(item, points);
}
// Hands on the pointer from the point selection without copying the list, so callers must allow
// for null.
const PathSelectionList* PathSelectionSuite::GetPathSelectionList() const {
    InterfacePtr<IPathPointSelection> pps = Points();
    return pps ? pps->GetPathSelectionList() : nullptr;
}
bool16 PathSelectionSuite::IsItemPathSelected(const UIDRef& item) const {
    InterfacePtr<IPathPointSelection> pps = Points();
    return pps ? pps->IsItemPathSelected(item) : 0;
}
bool16 PathSelectionSuite::IsAnchorSelected(const UIDRef& item, int32_t point) const {
    InterfacePtr<IPathPointSelection> pps = Points();
    return pps ? pps->IsAnchorSelected(item, point) : 0;
}
bool16 PathSelectionSuite::TakesNoPoints(const UIDRef& item) const {
    InterfacePtr<IPathPointSelection> pps = Points();
    // Defaults to 1, unlike the other queries, so that callers skip the item when nothing can hold
    // its points.
    return pps ? pps->TakesNoPoints(item) : 1;
}

ZQRect PathSelectionSuite::GetSelectedPointsBounds(IControlView*) const {
    // The union of the pasteboard bounds of the items with selected points.
    UIDList items;
    GetItemsWithSelectedPoints(&items);
    Utils<IBoundsUtils> bounds;
    // No items with points, or no bounds utility, gives a default rectangle.
    if (!bounds || items.IsEmpty()) return ZQRect();
    // These are bounds of whole items, so the result can be larger than the area of the selected
    // points.
    return bounds->GetBounds(items, kPasteboardSpace, ZQMatrix(), 0);
}

// Makes the item selection follow the points. With A and B selected and points on B and C, C is
// added, A is deselected and B stays. If no item has points, the selected items are deselected.
void PathSelectionSuite::SyncItems(bool16 keepPathItems) {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    InterfacePtr<ILayoutSelectionSuite> layout(fBoss, IID_ILAYOUTSELECTIONSUITE);
    if (!target || !layout) return;
    (void)keepPathItems;
    // Taken before anything changes, so the items added below aren't among those considered for
    // deselection.
    UIDList selected = target->GetItemList(0, 0);
    UIDList pointed;
    GetItemsWithSelectedPoints(&pointed);
    SelectionSequence sequence(OpenSequence(fBoss));
    Disjoin(selected, pointed);
    // Items with points are selected; selected items without points leave.
    if (!pointed.IsEmpty()) layout->SelectItems(pointed, Selection::kAddTo, Selection::kDontScroll, 0);
    // Comes after the adding, so moving from A to C doesn't pass through an empty selection.
    if (!selected.IsEmpty()) layout->DeselectPageItems(selected);
}
