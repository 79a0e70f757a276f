/*
 * Clears or copies the selected anchors and segments of paths, with commands grouped in one
 * sequence. Both entry points copy the path selection, narrow its items, sort each item's
 * selectors, and set aside items that are covered completely, to be handled together at the end.
 * The others go to ItemClear, which edits the path itself and so works from the last selector back
 * and renumbers what remains, or to PointsCopy, which leaves the source path alone and builds new
 * paths in the scrap. The first error stops the walk and is set as the global error before the
 * sequence ends.
 */
#include "selection/editing/ScrapSuitePathPoints.h"

#include <algorithm>
#include <vector>

#include "cmd/command_data.h"
#include "cmd/path_commands.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/scrap.h"
#include "sel/selection_suites.h"
#include "widgets/handle_shape.h"

namespace scrappoints {
namespace {

// A part of a path cannot be cut out of an item that takes no second path.
constexpr ErrorCode kCannotSplitPathError = 11275;

using Selectors = std::vector<PointSelector>;

// A segment is named by the anchor it starts from: on a closed path of 4 points, segment 3 runs
// from anchor 3 back to anchor 0. An anchor and a segment can therefore share path and point and
// differ only in kind.
bool Has(const Selectors& s, int32 path, int32 point, int32 kind) {
    return std::any_of(s.begin(), s.end(),
                       [&](const PointSelector& x) { return x.path == path && x.point == point && x.kind == kind; });
}
void Remove(Selectors& s, int32 path, int32 point, int32 kind) {
    s.erase(std::remove_if(s.begin(), s.end(),
                           [&](const PointSelector& x) { return x.path == path && x.point == point && x.kind == kind; }),
            s.end());
}
void RemovePath(Selectors& s, int32 path) {
    s.erase(std::remove_if(s.begin(), s.end(), [&](const PointSelector& x) { return x.path == path; }), s.end());
}
// Orders by path, then point. ItemClear relies on this to find the highest position at the back,
// and PointsCopy to meet a run of segments at its beginning. An anchor and a segment with the same
// index may come in either order.
void Sort(Selectors& s) {
    std::sort(s.begin(), s.end(), [](const PointSelector& a, const PointSelector& b) {
        return a.path != b.path ? a.path < b.path : a.point < b.point;
    });
}

// Indices wrap around the path, and `from` may be negative down to -modulo: from -1, count 3 and
// modulo 5 give points 4, 0 and 1.
std::vector<ZQPathPoint> Points(IPathGeometry* geometry, int32 path, int32 from, int32 count, int32 modulo) {
    std::vector<ZQPathPoint> out;
    for (int32 j = 0; j < count; ++j) out.push_back(geometry->GetPathPoint(path, (from + j + modulo) % modulo));
    return out;
}

// Runs one path command on one item. Points, if given, are passed as an open path. `added` is read
// after processing and receives the index of a path the command added.
ErrorCode PathCommand(ClassID commandClass, const UIDRef& item, int32 path, int32 first, int32 count,
                      const std::vector<ZQPathPoint>* points = nullptr, int32* added = nullptr) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
    InterfacePtr<IPathCmdData> data(command.get(), IID_IPATHCMDDATA);
    if (!command) return kFailure;
    command->SetItemList(UIDList(item));
    if (data) {
        data->Set(path, first, count);
        if (points) data->SetPoints(*points, 1);
    }
    const ErrorCode result = CmdUtils::ProcessCommand(command.get());
    if (added && data) *added = data->GetAddedPath();
    return result;
}

// What the value means depends on the command: the path index when deleting, opening or keeping a
// path, and 0 when makeCopy unlocks a copy.
ErrorCode IntCommand(ClassID commandClass, const UIDRef& item, int32 value) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
    InterfacePtr<IIntData> data(command.get(), IID_IINTDATA);
    if (!command) return kFailure;
    command->SetItemList(UIDList(item));
    if (data) data->Set(value);
    return CmdUtils::ProcessCommand(command.get());
}

InterfacePtr<IPathGeometry> GeometryOf(const UIDRef& item) {
    return InterfacePtr<IPathGeometry>(static_cast<IPathGeometry*>(InstantiateRef(item, IID_IPATHGEOMETRY)));
}

bool IsLocked(IPathGeometry* geometry) {
    InterfacePtr<ILockState> lock(geometry, IID_ILOCKSTATE);
    return lock && lock->IsLocked();
}

// The items the selection names, narrowed by the path utility against the
// layout target's items.
UIDList WalkedItems(IZQUnknown* csb, const PathSelectionList& selection) {
    UIDList items = selection.GetItemList();
    InterfacePtr<ILayoutTarget> target(csb, IID_ILAYOUTTARGET);
    Utils<IPathUtils> paths;
    if (paths) paths->NarrowPointItems(target ? target->GetItemList(1, 0) : UIDList(), &items);
    return items;
}

// Clears the selected parts of one item, from its last selector back.
class ItemClear {
public:
    // Takes its own copy of the selectors, which Run uses up. They must already be sorted. The
    // boss and the geometry are borrowed and have to outlive the object.
    ItemClear(IZQUnknown* csb, const UIDRef& item, IPathGeometry* geometry, Selectors selectors)
        : fCSB(csb), fItem(item), fGeometry(geometry), fSel(std::move(selectors)), fFrame(geometry, IID_IFRAMEDATA) {}

    // The loop ends because each step that succeeds takes at least one selector out of fSel. A new
    // branch in One has to keep to that, or the same selector would come back without end.
    ErrorCode Run() {
        ErrorCode err = kSuccess;
        while (!fSel.empty() && err == kSuccess) err = One(fSel.back());
        return err;
    }

private:
    void Drop(const PointSelector& s) { Remove(fSel, s.path, s.point, s.kind); }
    // Only an item with a single path can become two items, and only if it is a spline item or a
    // frame whose text frame kind is not 0.
    bool SplitsIntoTwoItems() {
        Utils<IPageItemTypeUtils> types;
        if (fGeometry->GetNumPaths() != 1) return false;
        return (types && types->IsSplineItem(fGeometry)) || (fFrame && fFrame->GetTextFrameKind(0) != 0);
    }
    // Parting within the item needs a frame that accepts several paths and has no content.
    // Otherwise the global error is set here, and the caller returns the same code.
    bool MayPartWithin() {
        if (fFrame && fFrame->TakesSeveralPaths() && fFrame->GetContentUID() == kInvalidUID) return true;
        ErrorUtils::ZQSetGlobalErrorCode(kCannotSplitPathError, "Clear: the path cannot be parted within its frame");
        return false;
    }

    // The selector is taken by value because Run passes fSel.back(), and the steps below erase
    // from and renumber fSel while still using it.
    ErrorCode One(const PointSelector s) {
        Utils<IPathUtils> paths;
        const int32 p = s.path, i = s.point, n = fGeometry->GetNumPoints(p);
        const bool open = fGeometry->IsPathOpen(p) != 0;
        if (paths && paths->CoversWholePath(fGeometry, p, fSel)) {
            // No renumbering is needed after the path is deleted: it was the highest path left in
            // the sorted list, so the remaining selectors name lower ones.
            RemovePath(fSel, p);
            return IntCommand(kDeletePathCmdBoss, fItem, p);
        }
        if (s.kind != PointSelector::kAnchorPoint) {
            if (s.kind != PointSelector::kSegment) QV_ASSERT_FAIL("Unexpected handle type");
            const int32 next = (i + 1) % n;
            if (Has(fSel, p, i, PointSelector::kAnchorPoint) || Has(fSel, p, next, PointSelector::kAnchorPoint)) {
                Drop(s);  // the anchor's deletion takes the segment
                return kSuccess;
            }
            // A closed path stays one path: it is turned so that the removed segment lies between
            // its last and first points, and then opened. With 5 points and segment 1 selected,
            // next is 2 and the order becomes 2, 3, 4, 0, 1.
            if (!open) {
                ErrorCode err = kSuccess;
                // For the closing segment next is 0: the points are already in the right order and
                // opening the path is enough.
                if (next > 0) {
                    const std::vector<ZQPathPoint> rotated = Points(fGeometry, p, next, n, n);
                    err = PathCommand(kReplacePathPointsCmdBoss, fItem, p, 0, n, &rotated);
                }
                if (err == kSuccess) err = IntCommand(kOpenPathCmdBoss, fItem, p);
                Drop(s);
                // The selectors follow the turn: in the example above, point 0 becomes (0 - 2 + 5)
                // % 5 = 3. Those left lie before the removed segment, so they stay in ascending
                // order.
                for (PointSelector& x : fSel)
                    if (x.path == p) x.point = (x.point - next + n) % n;
                return err;
            }
            // Removing a segment of an open path loses no point. With 6 points and segment 2, the
            // old path keeps 0 to 2 and the other part gets 3 to 5.
            if (SplitsIntoTwoItems()) return SplitIntoTwoItems(s, next, next);
            if (!MayPartWithin()) return kCannotSplitPathError;
            return PartWithin(s, next, next, n - next, false);
        }
        const int32 prev = (n - 1 + i) % n;
        // Deleting an anchor takes the segments on both sides with it, so their selectors go
        // first. For anchor 0 the one before is n - 1.
        Remove(fSel, p, prev, PointSelector::kSegment);
        Remove(fSel, p, i, PointSelector::kSegment);
        // Removing the first or last point leaves the gap at the ends of the list, so the path is
        // not turned. A closed path then needs only opening, and an open one just gets shorter.
        if (i == 0 || i == n - 1) {
            ErrorCode err = PathCommand(kRemovePathPointsCmdBoss, fItem, p, i, 1);
            if (err == kSuccess && !open) err = IntCommand(kOpenPathCmdBoss, fItem, p);
            Drop(s);
            for (PointSelector& x : fSel)
                if (x.path == p && x.point > i) --x.point;
            return err;
        }
        if (!open) {
            ErrorCode err = PathCommand(kRemovePathPointsCmdBoss, fItem, p, i, 1);
            if (err == kSuccess) {
                // The geometry is read after the removal, so index i is now the point that
                // followed the anchor. With 6 points and anchor 2, the points 0, 1, 3, 4, 5 are
                // left and are rewritten as 3, 4, 5, 0, 1.
                const std::vector<ZQPathPoint> rotated = Points(fGeometry, p, i, n - 1, n - 1);
                err = PathCommand(kReplacePathPointsCmdBoss, fItem, p, 0, n - 1, &rotated);
            }
            if (err == kSuccess) err = IntCommand(kOpenPathCmdBoss, fItem, p);
            Drop(s);
            for (PointSelector& x : fSel) {
                if (x.path != p) continue;
                if (x.point < i) {
                    // With the same numbers, point 1 becomes (5 + 1 - 2) % 5 = 4, its place in the
                    // rewritten path.
                    x.point = (n - 1 + x.point - i) % (n - 1);
                } else {
                    QV_ASSERT_FAIL("shouldn't get here; pts is sorted and we're working backwards");
                    x.point = (n - 2 + x.point - i) % (n - 1);
                }
            }
            return err;
        }
        // An inner anchor of an open path belongs to neither part, so the second part starts one
        // point after the deletion does. With 6 points and anchor 2, the old path keeps 0 and 1
        // and the other part gets 3 to 5.
        if (SplitsIntoTwoItems()) return SplitIntoTwoItems(s, i + 1, i);
        if (!MayPartWithin()) return kCannotSplitPathError;
        return PartWithin(s, i + 1, i, n - i, true);
    }

    // Points from `keepFrom` on go into a new path of the item; the item's
    // path loses the points from `deleteFrom` on.
    ErrorCode PartWithin(const PointSelector& s, int32 keepFrom, int32 deleteFrom, int32 deleteCount, bool anchor) {
        const int32 p = s.path, n = fGeometry->GetNumPoints(p);
        // The points have to be read before the removal below takes them off the path. Adding the
        // new path first also means that a failed add leaves the old path untouched.
        const std::vector<ZQPathPoint> rest = Points(fGeometry, p, keepFrom, n - keepFrom, n);
        int32 added = -1;
        ErrorCode err = PathCommand(kAddPathCmdBoss, fItem, -1, -1, static_cast<int32>(rest.size()), &rest, &added);
        if (err == kSuccess) err = PathCommand(kRemovePathPointsCmdBoss, fItem, p, deleteFrom, deleteCount);
        Drop(s);
        for (auto it = fSel.begin(); it != fSel.end();) {
            if (it->path == p && anchor && it->point == s.point) {
                QV_ASSERT_FAIL("unexpected point index; appears to be duplicate");
                it = fSel.erase(it);
                continue;
            }
            if (it->path == p && it->point >= keepFrom) {
                QV_ASSERT_FAIL("shouldn't get here; pts is sorted and we're working backwards");
                it->path = added;
                it->point -= keepFrom;
            }
            ++it;
        }
        return err;
    }

    // The item keeps its points before `deleteFrom`; a copy of it keeps
    // those from `cut` on and joins the page-item selection.
    ErrorCode SplitIntoTwoItems(const PointSelector& s, int32 cut, int32 deleteFrom) {
        if (s.path != 0) QV_ASSERT_FAIL("unexpected path index");
        // Counted before any removal, as it gives the length of the tail cut from the original.
        const int32 n = fGeometry->GetNumPoints(s.path);
        InterfacePtr<IHierarchy> node(fGeometry, IID_IHIERARCHY);
        Utils<IDuplicateCmdUtils> duplicates;
        // A zero offset and the original's own parent put the copy exactly where the original
        // lies, so the two parts keep their positions.
        const ZQPoint inPlace{0, 0};
        InterfacePtr<ICommand> copy(duplicates && node ? duplicates->CreateDuplicateCommand(
                                                             UIDList(fItem), &inPlace,
                                                             UIDRef(fItem.GetDataBase(), node->GetParentUID()), 1)
                                                       : nullptr);
        if (!copy) return kFailure;
        ErrorCode err = CmdUtils::ProcessCommand(copy.get());
        if (err != kSuccess || copy->GetItemList()->IsEmpty()) return err != kSuccess ? err : kFailure;
        const UIDRef made = copy->GetItemList()->GetRef(0);
        // Both items begin with all the points, and each loses the other's part. With 6 points and
        // anchor 2, the original loses 4 points from index 2 on and the copy loses its first 3.
        err = PathCommand(kRemovePathPointsCmdBoss, fItem, 0, deleteFrom, n - deleteFrom);
        if (err == kSuccess) err = PathCommand(kRemovePathPointsCmdBoss, made, 0, 0, cut);
        InterfacePtr<IConcreteSelection> csb(fCSB, IID_ICONCRETESELECTION);
        InterfacePtr<ILayoutSelectionSuite> select(
            csb ? static_cast<ILayoutSelectionSuite*>(csb->QueryOwnerInterface(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
        if (err == kSuccess && select) select->SelectPageItems(UIDList(made), Selection::kAddTo, Selection::kDontScroll);
        Drop(s);
        for (auto it = fSel.begin(); it != fSel.end();) {
            const bool later = it->path == 0 && it->point >= cut;
            const bool duplicate = s.kind == PointSelector::kAnchorPoint && it->path == 0 && it->point == s.point;
            if (later) QV_ASSERT_FAIL("shouldn't get here; pts is sorted and we're working backwards");
            if (duplicate) QV_ASSERT_FAIL("unexpected point index; appears to be duplicate");
            it = later || duplicate ? fSel.erase(it) : it + 1;
        }
        return err;
    }

    IZQUnknown* fCSB;
    UIDRef fItem;
    IPathGeometry* fGeometry;
    // The work still to do, in ascending order, with indices that match the path as it is after
    // the commands run so far.
    Selectors fSel;
    // Nil for an item without frame data. Such an item cannot be parted within itself, but a
    // spline item can still be split in two.
    InterfacePtr<IFrameData> fFrame;
};

} // namespace

ErrorCode ClearSelectedPoints(IZQUnknown* csb, IPathSelectionSuite* pathSuite) {
    const PathSelectionList* current = pathSuite ? pathSuite->GetPathSelectionList() : nullptr;
    if (!current) return kFailure;
    // A copy, because the walk changes the selection as it goes: SplitIntoTwoItems adds new items
    // to it.
    const PathSelectionList selection = *current;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName("Clear");
    const UIDList items = WalkedItems(csb, selection);
    UIDList whole(selection.GetDataBase());
    ErrorCode err = kSuccess;
    Utils<IPathUtils> paths;
    Utils<IPageItemTypeUtils> types;
    for (int32 k = 0; k < items.Length() && err == kSuccess; ++k) {
        const UIDRef item = items.GetRef(k);
        InterfacePtr<IPathGeometry> geometry = GeometryOf(item);
        const bool locked = geometry && IsLocked(geometry.get());
        // An item whose points cannot be selected is deleted whole, provided it is not locked.
        if (paths && !paths->IsPointSelectable(item) && !locked) {
            whole.Append(item.GetUID());
            continue;
        }
        // Locked items and those that keep their points whole are passed over, and the clear does
        // not count this as an error.
        if (!geometry || locked || (types && types->KeepsPointsWhole(geometry.get()))) continue;
        Selectors selectors = selection.GetSelectors(item.GetUID());
        Sort(selectors);
        if (paths && paths->CoversWholeItem(geometry.get(), selectors)) {
            whole.Append(item.GetUID());
            continue;
        }
        err = ItemClear(csb, item, geometry.get(), selectors).Run();
    }
    // Whole items are deleted by one command after the partial clears, and only if all of those
    // succeeded.
    if (!whole.IsEmpty() && err == kSuccess) {
        InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
        InterfacePtr<IIntData> mode(remove.get(), IID_IINTDATA);
        if (!mode) {
            // A delete command that cannot be told what to delete is not run.
            QV_ASSERT_FAIL("Missing private IntData on delete command");
            err = kFailure;
        } else {
            mode->Set(1);
            remove->SetItemList(whole);
            err = CmdUtils::ProcessCommand(remove.get());
        }
    }
    // A failure undoes the whole clear: the sequence ends with the error set.
    if (err != kSuccess && ErrorUtils::ZQGetGlobalErrorCode() == kSuccess) ErrorUtils::ZQSetGlobalErrorCode(err);
    CmdUtils::EndCommandSequence(sequence);
    InterfacePtr<ILayoutTarget> target(csb, IID_ILAYOUTTARGET);
    const UIDList still = target ? target->GetItemList(1, 0) : UIDList();
    // The old selectors name points that may be gone or renumbered, so all points of the items
    // still in the target are selected instead. This runs after the sequence has ended, and after
    // a failure as well. The suite is not nil here, since `current` came from it.
    if (!still.IsEmpty()) pathSuite->SelectAllPoints(still, 0);
    return err;
}

namespace {

// Copies the selected parts of items into the scrap: the first copy
// replaces what the scrap held, every later one is added to it.
class PointsCopy {
public:
    // One object serves a whole Copy, because fFirst has to span all its items. The handler is
    // borrowed.
    PointsCopy(IDataExchangeHandler* handler, const UIDRef& parent) : fHandler(handler), fParent(parent) {}

    // A copy of `items` in the scrap (its first item), or an error.
    ErrorCode CopyToScrap(const UIDList& items, UIDRef* made) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCopyToScrapCmdBoss));
        InterfacePtr<ICopyToScrapCmdData> data(command.get(), IID_ICOPYTOSCRAPCMDDATA);
        InterfacePtr<IBoolData> append(command.get(), IID_ISCRAPAPPENDFLAGDATA);
        if (!data) return kFailure;
        data->Set(command.get(), new UIDList(items), fParent, fHandler);
        // The flag is 0 for the first copy and 1 from then on. It changes before the command is
        // processed, so even a failed first copy counts as the first.
        if (append) append->Set(fFirst ? 0 : 1);
        fFirst = false;
        const ErrorCode err = CmdUtils::ProcessCommand(command.get());
        if (made && err == kSuccess && !command->GetItemList()->IsEmpty()) *made = command->GetItemList()->GetRef(0);
        return err;
    }

    // The selectors are a private work list: each part copied is taken out of it. No path command
    // is run on the source, so point indices stay valid throughout, and nothing is renumbered as
    // in ItemClear. `copy` stays invalid until the first part is found, and later parts join it as
    // further paths.
    ErrorCode CopyItem(const UIDRef& item, IPathGeometry* geometry, Selectors sel) {
        InterfacePtr<IFrameData> frame(geometry, IID_IFRAMEDATA);
        Utils<IPathUtils> paths;
        UIDRef copy;
        // Asked from the second part on: one part fits in any copy, but more need a frame that
        // takes several paths. An item without frame data fails here.
        auto severalPaths = [&]() -> ErrorCode {
            if (frame && frame->TakesSeveralPaths()) return kSuccess;
            ErrorUtils::ZQSetGlobalErrorCode(kCannotSplitPathError, "Copy: the parts cannot be joined in one frame");
            return kCannotSplitPathError;
        };
        auto makeCopy = [&]() -> ErrorCode {
            InterfacePtr<ICommand> content(frame ? frame->CreateScrapCopyCommand(fParent) : nullptr);
            IAbortableCmdSeq* abortable = nullptr;
            if (content) {
                // The frame's own command, if it supplies one, runs in an abortable sequence. The
                // scrap copy is taken while that command is in effect, and the sequence is aborted
                // afterwards whether or not the copy worked.
                abortable = CmdUtils::BeginAbortableCmdSeq();
                if (ErrorCode e = CmdUtils::ProcessCommand(content.get()); e != kSuccess) {
                    CmdUtils::AbortCommandSequence(abortable);
                    return e;
                }
            }
            ErrorCode e = CopyToScrap(UIDList(item), &copy);
            if (abortable) CmdUtils::AbortCommandSequence(abortable);
            // The copy of a locked item is unlocked, as its paths are edited next.
            if (e == kSuccess && IsLocked(geometry)) e = IntCommand(kSetLockCmdBoss, copy, 0);
            return e;
        };
        size_t at = 0;
        while (at < sel.size()) {
            const PointSelector s = sel[at];
            const int32 p = s.path, n = geometry->GetNumPoints(p);
            const bool open = geometry->IsPathOpen(p) != 0;
            if (paths && paths->CoversWholePath(geometry, p, sel)) {
                ErrorCode e = kSuccess;
                // The first part can use the copy's own path, so the other paths are dropped from
                // it. A later whole path is added point by point and stays open or closed as in
                // the source.
                if (copy.GetUID() == kInvalidUID) {
                    e = makeCopy();
                    if (e == kSuccess) e = IntCommand(kKeepPathCmdBoss, copy, p);
                } else if ((e = severalPaths()) == kSuccess) {
                    const std::vector<ZQPathPoint> whole = Points(geometry, p, 0, n, n);
                    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddPathCmdBoss));
                    InterfacePtr<IPathCmdData> data(add.get(), IID_IPATHCMDDATA);
                    add->SetItemList(UIDList(copy));
                    data->Set(-1, -1, n);
                    data->SetPoints(whole, open ? 1 : 0);
                    e = CmdUtils::ProcessCommand(add.get());
                }
                if (e != kSuccess) return e;
                RemovePath(sel, p);
                // Selectors have been erased, so the position no longer fits and the scan starts
                // over.
                at = 0;
                continue;
            }
            // An anchor gives no part by itself. It is passed over here and taken out later, when
            // a run of segments reaches it.
            if (s.kind == PointSelector::kAnchorPoint || (s.kind != PointSelector::kSegment && (QV_ASSERT_FAIL("Unexpected handle type"), false))) {
                if (++at == sel.size()) {
                    QV_ASSERT_FAIL("List contains only anchor points");
                    return kSuccess;
                }
                continue;
            }
            ErrorCode e = kSuccess;
            if (copy.GetUID() == kInvalidUID) {
                e = makeCopy();
                // The copy comes with all the source's paths; they are cleared so that it holds
                // just the runs added below.
                if (e == kSuccess) e = IntCommand(kClearPathsCmdBoss, copy, 0);
            } else {
                e = severalPaths();
            }
            if (e != kSuccess) return e;
            Remove(sel, p, s.point, PointSelector::kSegment);
            // The run covers points start to end, both included. It begins as one segment and
            // grows across each selected anchor that joins it to the next selected segment.
            int32 start = s.point, end = s.point + 1;
            // The selectors are sorted, so a run is met at its first segment unless it passes
            // through point 0 of a closed path. Only then is it extended backwards. With 6 points,
            // segments 4, 5, 0 and anchors 5, 0 selected, start goes from 0 to -2.
            if (start == 0) {
                if (open) {
                    Remove(sel, p, 0, PointSelector::kAnchorPoint);
                } else {
                    while (Has(sel, p, (start + n) % n, PointSelector::kAnchorPoint)) {
                        Remove(sel, p, (start + n) % n, PointSelector::kAnchorPoint);
                        --start;
                        if (!Has(sel, p, (start + n) % n, PointSelector::kSegment))
                            QV_ASSERT_FAIL("next segment is unexpectedly not selected");
                        Remove(sel, p, (start + n) % n, PointSelector::kSegment);
                        // Stops after one full turn, where the wrapped index would repeat the same
                        // points.
                        if (start == -n) {
                            QV_ASSERT_FAIL("this would indicate all points on path selected");
                            break;
                        }
                    }
                }
            }
            // Forward growth stops at n, which on a closed path stands for point 0 again: segment
            // 3 of 4 points has end 4 and copies points 3 and 0.
            while (end < n && Has(sel, p, end, PointSelector::kAnchorPoint)) {
                Remove(sel, p, end, PointSelector::kAnchorPoint);
                ++end;
                if (Has(sel, p, end - 1, PointSelector::kSegment)) {
                    Remove(sel, p, end - 1, PointSelector::kSegment);
                    continue;
                }
                if (!(open && end == n)) QV_ASSERT_FAIL("next segment is unexpectedly not selected");
                // The last anchor of an open path has no segment after it, so the step past it is
                // taken back. With 4 points, segments 1, 2 and anchors 2, 3, end climbs to 4 and
                // returns to 3.
                end -= 1;
                break;
            }
            if (open && end == n) end = n - 1;
            if (!(start < end && end - start <= n)) QV_ASSERT_FAIL("unexpected point range");
            // A run has one point more than it has segments. In the wrapped example start is -2
            // and end is 1, so 4 points are read: 4, 5, 0 and 1.
            const std::vector<ZQPathPoint> run = Points(geometry, p, start, end - start + 1, n);
            InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddPathCmdBoss));
            InterfacePtr<IPathCmdData> data(add.get(), IID_IPATHCMDDATA);
            add->SetItemList(UIDList(copy));
            data->Set(-1, -1, static_cast<int32>(run.size()));
            // A run is part of a path, so it is added as an open path even when the source is
            // closed.
            data->SetPoints(run, 1);
            if ((e = CmdUtils::ProcessCommand(add.get())) != kSuccess) return e;
            at = 0;
        }
        return kSuccess;
    }

    bool First() const { return fFirst; }

private:
    IDataExchangeHandler* fHandler;
    UIDRef fParent;
    bool fFirst = true;
};

} // namespace

ErrorCode CopySelectedPoints(IZQUnknown* csb, IPathSelectionSuite* pathSuite, IClipboardController*,
                             IDataExchangeHandler* handler, const UIDRef& parent) {
    const PathSelectionList* current = pathSuite ? pathSuite->GetPathSelectionList() : nullptr;
    if (!current) return kFailure;
    const PathSelectionList selection = *current;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName("Copy");
    const UIDList items = WalkedItems(csb, selection);
    UIDList whole(selection.GetDataBase());
    PointsCopy copy(handler, parent);
    ErrorCode err = kSuccess;
    Utils<IPathUtils> paths;
    Utils<IPageItemTypeUtils> types;
    for (int32 k = 0; k < items.Length() && err == kSuccess; ++k) {
        const UIDRef item = items.GetRef(k);
        // Unlike the clear, copying does not ask whether the item is locked, since the source is
        // not changed.
        if (paths && !paths->IsPointSelectable(item)) {
            whole.Append(item.GetUID());
            continue;
        }
        InterfacePtr<IPathGeometry> geometry = GeometryOf(item);
        if (!geometry || (types && types->KeepsPointsWhole(geometry.get()))) continue;
        Selectors selectors = selection.GetSelectors(item.GetUID());
        Sort(selectors);
        if (paths && paths->CoversWholeItem(geometry.get(), selectors)) {
            whole.Append(item.GetUID());
            continue;
        }
        err = copy.CopyItem(item, geometry.get(), selectors);
    }
    // The whole items go through the same PointsCopy as the parts, so they are added to the scrap
    // when parts came first and replace its contents when there were none.
    if (err == kSuccess && !whole.IsEmpty()) err = copy.CopyToScrap(whole, nullptr);
    // An error set deeper down, such as kCannotSplitPathError, is kept. The code is set before the
    // sequence ends, so that the sequence ends with it.
    if (err != kSuccess && ErrorUtils::ZQGetGlobalErrorCode() == kSuccess) ErrorUtils::ZQSetGlobalErrorCode(err);
    CmdUtils::EndCommandSequence(sequence);
    return err;
}

} // namespace scrappoints
