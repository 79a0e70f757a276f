// The marquee: what a dragged rectangle encloses becomes the layout
// selection, or, in direct selection, the path points and segments inside it.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "selection/LayoutSelectionCommon.h"
#include "selection/LayoutSelectionSuite.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "sel/concrete_selection.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "doc/path_hit_test_utils.h"
#include "widgets/handle_shape.h"

using namespace layoutselection;
using SelectionSequence = CmdPrivateUtils::UndoWithPreviousRedoWithNextSequencePtr;

namespace {

// Bits of the marquee's arguments: the action's whole-path bit and the
// iterate flags' direct-selection bit.
constexpr int32_t kWholePathsBit = 4;
constexpr uint32_t kDirectSelectionBit = 2;

// The items a rectangle (pasteboard) hits in the view with the handler of the
// iterate flags, in the order the handler collected them.
UIDList HitItemsInRect(IControlView* view, const ZQRect& rect, uint32_t iterateFlags) {
    Utils<ILayoutUIUtils> utils;
    // An empty list returned here carries no database; SelectItemsInRect gives it one before it is
    // used further.
    if (!utils || !view) return {};
    UIDList spreads = utils->GetSpreadsInView(view);
    if (spreads.Length() > 1) {
        // The spread under the rectangle's centre is walked first.
        Utils<ISpreadPointUtils> spreadUtils;
        const UID centre = spreadUtils ? spreadUtils->GetSpreadUnderPoint(view, rect.GetCenter()) : kInvalidUID;
        const int32 at = spreads.Location(centre);
        // At 0 the centre's spread already leads, and a negative index means it is not among the
        // spreads in view, so both leave the order alone. With spreads A, B, C and the centre over
        // C, the index is 2 and the order becomes C, A, B.
        if (at > 0) {
            spreads.Remove(at);
            spreads.Insert(centre, 0);
        }
    }
    const ClassID handlerClass = utils->GetHitTestHandlerClass(static_cast<int32>(iterateFlags));
    // Unlike the early return above, this empty list keeps the database of the spreads, as does
    // the one returned when the hit test yields no list.
    if (handlerClass == ClassID{0} || spreads.IsEmpty()) return UIDList(spreads.GetDataBase());
    InterfacePtr<IUIDListData> hits(utils->HitTestAtPoint(view, nullptr, &rect, handlerClass, &spreads, 0, 0,
                                                          /*usePoint*/ 0, /*toWindow*/ 1, kHitTestCollectAll));
    const UIDList* list = hits ? hits->GetItemList() : nullptr;
    return list ? *list : UIDList(spreads.GetDataBase());
}

// The later entry of each repeated UID stays.
UIDList WithoutRepeats(const UIDList& list) {
    // Walks from the back so that the later entry is met first, then reverses the result to
    // restore the order. The list 5, 7, 5, 9 is kept as 9, 5, 7 and comes out as 7, 5, 9.
    std::unordered_set<UID> seen;
    std::vector<UID> kept;
    for (int32 i = list.Length() - 1; i >= 0; --i)
        if (seen.insert(list.At(i)).second) kept.push_back(list.At(i));
    UIDList out(list.GetDataBase());
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) out.Append(*it);
    return out;
}

PointSelector Anchor(int32 path, int32 point) { return PointSelector{path, point, PointSelector::kAnchorPoint, 0}; }
PointSelector Segment(int32 path, int32 segment) { return PointSelector{path, segment, PointSelector::kSegment, 0}; }

// Names the anchors of the path and none of its segments; a path without points gives an empty
// list.
std::vector<PointSelector> WholePath(const IPathGeometry* geometry, int32 path) {
    std::vector<PointSelector> all;
    for (int32 k = 0; k < geometry->GetNumPoints(path); ++k) all.push_back(Anchor(path, k));
    return all;
}

bool Holds(const PathSelectionList& list, UID item, const PointSelector& s) { return list.Contains(item, s); }

} // namespace

// Gathers two lists over all hit items, what to select and what to deselect, and applies them in
// one call at the end, so the queries on the path suite along the way see the selection as it was
// before. Narrows `hits` to the items that gain a selector, plus those without path geometry; an
// item whose points are merely toggled off therefore drops out as well.
void LayoutSelectionSuite::SelectPointsInRect(const ZQRect& rect, int32_t action, bool16 toggle, UIDList& hits) {
    InterfacePtr<IPathSelectionSuite> paths = QueryPathSuite(fBoss);
    IDataBase* db = hits.GetDataBase();
    PathSelectionList toSelect(db), toDeselect(db);
    const bool wholePaths = (action & kWholePathsBit) != 0;
    // The whole-path bit is taken off so that the rest can be compared with the plain selection
    // actions.
    const int32_t plain = action & ~kWholePathsBit;
    // The loop walks a copy because entries are removed from `hits` on the way.
    const UIDList items = hits;
    Utils<IPathHitTestUtils> segmentHits;
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        const UIDRef item = items.GetRef(i);
        InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
        if (!geometry) continue;  // an item without paths stays a hit
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        // The path points are in the item's inner coordinates and the rectangle is on the
        // pasteboard, so the anchors are transformed before they are tested.
        const ZQMatrix m = transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
        auto selectedNow = [&](const PointSelector& s) { return paths && paths->IsPointSelected(item, s); };
        for (int32 p = geometry->GetNumPaths() - 1; p >= 0; --p) {
            const int32 n = geometry->GetNumPoints(p);
            bool pathDone = false;
            for (int32 k = n - 1; k >= 0 && !pathDone; --k) {
                if (!rect.PointIn(m.Transform(geometry->GetPathPoint(p, k).anchor))) continue;
                // Only an anchor that is selected now and hit while toggling goes out; any other
                // hit goes in, including one that is already selected.
                PathSelectionList& into = toggle && selectedNow(Anchor(p, k)) ? toDeselect : toSelect;
                if (wholePaths) {
                    // One anchor inside is enough to settle the path. pathDone ends the point loop
                    // and also skips the segments below.
                    into.Add(item, WholePath(geometry.get(), p));
                    pathDone = true;
                } else {
                    into.Add(item, {Anchor(p, k)});
                }
            }
            if (pathDone || n == 0) continue;
            // How many anchors of the path will be selected afterwards.
            int32 c = 0;
            for (int32 k = 0; k < n; ++k) {
                const PointSelector a = Anchor(p, k);
                const bool in = Holds(toSelect, item.GetUID(), a), out = Holds(toDeselect, item.GetUID(), a);
                // A selected anchor counts unless it goes out without also coming in; an
                // unselected one counts if it comes in. With four points, 0 and 1 selected, and a
                // toggling rectangle over 1 and 2, anchor 1 leaves and 2 joins, so c is 2.
                if (selectedNow(a) ? (!out || in) : in) ++c;
            }
            // A closed path has one more segment, from its last point back to its first. Four
            // points give segments 0 to 3 when closed, the last joining points 3 and 0, and
            // segments 0 to 2 when open.
            const int32 segments = geometry->IsPathOpen(p) ? n - 1 : n;
            for (int32 s = segments - 1; s >= 0 && !pathDone; --s) {
                const int32 e = (s + 1) % n;
                const PointSelector seg = Segment(p, s), a0 = Anchor(p, s), a1 = Anchor(p, e);
                if (!segmentHits || !segmentHits->SegmentMeetsRect(geometry.get(), m, a0, a1, seg, rect)) continue;
                const bool segmentSelected = selectedNow(seg);
                if (!toggle || !segmentSelected) {
                    if (wholePaths) {
                        toSelect.Add(item, WholePath(geometry.get(), p));
                        pathDone = true;
                    } else if (c == n || (!Holds(toSelect, item.GetUID(), a0) && !Holds(toSelect, item.GetUID(), a1))) {
                        // A segment is chosen by itself when neither end was picked by the
                        // rectangle, or when the whole path ends up selected. With nothing
                        // selected before, a rectangle around anchor 0 of a closed four-point path
                        // meets segments 0 and 3, but c is 1 and both have that anchor as an end,
                        // so the anchor alone is selected.
                        toSelect.Add(item, {seg});
                    }
                } else {
                    // A selected segment is toggled off when both its ends are leaving; a
                    // rectangle that merely crosses it, or takes out one end, leaves it selected.
                    const bool bothOut = Holds(toDeselect, item.GetUID(), a0) && Holds(toDeselect, item.GetUID(), a1);
                    const bool bothIn = Holds(toSelect, item.GetUID(), a0) && Holds(toSelect, item.GetUID(), a1);
                    if (bothOut && !bothIn) {
                        if (wholePaths) {
                            toDeselect.Add(item, WholePath(geometry.get(), p));
                            pathDone = true;
                        } else {
                            toDeselect.Add(item, {seg});
                        }
                    }
                }
            }
        }
        std::vector<PointSelector> current;
        if (paths) paths->GetSelectedPoints(item, &current);
        // A hit whose paths have nothing inside the rectangle is no hit. (The
        // host's paths serve no other page item, such as a path's text, that
        // would join the hits instead.)
        if (toSelect.GetSelectors(item.GetUID()).empty())
            if (const int32 at = hits.Location(item.GetUID()); at >= 0) hits.Remove(at);
        // On a replace, the item's earlier points that were not chosen again go out. With anchors
        // 0 and 1 selected before and 1 and 2 chosen now, anchor 0 is deselected.
        if (plain == Selection::kReplace) {
            std::vector<PointSelector> unchosen;
            for (const PointSelector& s : current)
                if (!Holds(toSelect, item.GetUID(), s)) unchosen.push_back(s);
            toDeselect.Add(item, unchosen);
        }
    }
    if (paths && (!toSelect.IsEmpty() || !toDeselect.IsEmpty())) paths->ChangePathSelection(toDeselect, toSelect, 1);
}

// Works in a fixed order: collect the hits, drop selected relatives of them, take off toggled
// items or pick path points, then filter the remaining hits and apply them by the action. `before`
// keeps the selection from the start for the final comparison and highlight, while `current` is
// read after the deselections.
void LayoutSelectionSuite::SelectItemsInRect(IControlView* view, const ZQRect& rect, int32_t action,
                                             uint32_t iterateFlags, bool16 toggle, int32_t scrollChoice) {
    InterfacePtr<IConcreteSelection> csb = QueryLayoutCSB(fBoss);
    InterfacePtr<ILayoutTarget> target = QueryTarget(csb.get());
    if (!target) return;
    UIDList hits = HitItemsInRect(view, rect, iterateFlags);
    UIDList before = target->GetItemList(0, 0);
    if (!hits.GetDataBase()) hits = UIDList(before.GetDataBase() ? before.GetDataBase() : csb->GetDataBase());
    // Opened ahead of the first deselection and held until the return, so that the nested
    // DeselectPageItems calls and the final change share one sequence.
    SelectionSequence sequence(OpenSelectionSequence(csb.get()));

    if (!hits.IsEmpty()) {
        // The first hit decides which spread becomes current, which is why HitItemsInRect puts the
        // spread under the rectangle's centre in front.
        InterfacePtr<IHierarchy> first(hits.GetRef(0), IID_IHIERARCHY);
        const UID spread = first ? first->GetSpreadUID() : kInvalidUID;
        MakeSpreadCurrent(view, spread);
        // An item and its group are never selected together this way: what
        // is selected above or below a hit leaves the selection.
        UIDList extra(hits.GetDataBase());
        for (int32 i = hits.Length() - 1; i >= 0; --i) {
            InterfacePtr<IHierarchy> hierarchy(hits.GetRef(i), IID_IHIERARCHY);
            if (!hierarchy) continue;
            std::vector<UID> related = Descendants(hits.GetRef(i), IID_ISHAPE);
            // The item itself can stand last among its descendants. It is taken off, since
            // otherwise a hit that is already selected would be deselected as its own relative.
            if (!related.empty() && related.back() == hits.At(i)) related.pop_back();
            for (UID up : Ancestors(hits.GetRef(i), IID_IHANDLESHAPE)) related.push_back(up);
            for (UID uid : related)
                if (IsItemSelected(uid) && !extra.Contains(uid)) extra.Append(uid);
        }
        if (!extra.IsEmpty()) DeselectPageItems(extra);
    }
    const bool direct = (iterateFlags & kDirectSelectionBit) != 0;
    // Toggling whole items: hits that are selected now are taken off here and leave `hits`, and
    // the rest go on to be added. With A and B selected and B and C hit, B is deselected and
    // `hits` keeps C.
    if (!direct && toggle) {
        UIDList removed(hits.GetDataBase());
        for (int32 i = hits.Length() - 1; i >= 0; --i) {
            if (!IsItemSelected(hits.At(i))) continue;
            removed.Append(hits.At(i));
            // Removing by index is sound because the loop runs backwards; the entries still to be
            // visited do not move.
            hits.Remove(i);
        }
        if (!removed.IsEmpty()) DeselectPageItems(removed);
    }
    // Has to come before the item list is applied, because it removes the hits in which no point
    // or segment was chosen.
    if (direct) SelectPointsInRect(rect, action, toggle, hits);
    hits = WithoutRepeats(hits);

    UIDList current = target->GetItemList(0, 0);
    RunSelectFilters(hits, action, current, csb.get());
    // Sorted copies make the comparison independent of order, while `hits` keeps its own order for
    // the target.
    UIDList sortedBefore = before, sortedHits = hits;
    SortUnique(sortedBefore);
    SortUnique(sortedHits);
    const int32_t plain = action & ~kWholePathsBit;
    const bool differ = !(sortedBefore.Items() == sortedHits.Items());
    if (differ && plain == Selection::kReplace) {
        target->SetItemList(hits);
        InterfacePtr<IPathSelectionSuite> paths = QueryPathSuite(fBoss);
        if (paths) {
            UIDList withPoints;
            paths->GetItemsWithSelectedPoints(&withPoints);
            // Items that leave the selection must not keep selected points. With points on A and B
            // and a hit on B, the points of A are deselected.
            UIDList losing = Difference(withPoints, hits);
            if (!losing.IsEmpty()) paths->DeselectPointsOfItems(losing, 0);
        }
        if (!before.IsEmpty() || !hits.IsEmpty()) BroadcastChange(csb.get());
        Highlight(csb.get(), before, hits, scrollChoice);
        return;
    }
    if (differ && plain == Selection::kAddTo) {
        UIDList removed = Difference(before, current);
        UIDList added = hits;
        Disjoin(before, added);
        // Narrows `before` to what really left, for the highlight message. If nothing left, it
        // becomes an empty list with the same database, so no item is reported as deselected.
        if (removed.IsEmpty()) {
            before = UIDList(before.GetDataBase());
        } else {
            for (UID uid : removed.Items()) target->RemoveItem(uid);
            before = removed;
        }
        target->AddItems(added);
        if (!added.IsEmpty()) {
            BroadcastChange(csb.get());
            Highlight(csb.get(), before, added, scrollChoice);
            return;
        }
    }
    // Reached when the set of items did not change or nothing was added. Path points may still
    // have changed in a direct selection, so the change is reported, without a highlight message.
    if (!hits.IsEmpty()) BroadcastChange(csb.get());
}
