/*
 * Keeps selected path points in step with edits that shift point or path indices. Update reacts to
 * a finished path command, reads the selected points of its items and picks the static function
 * for that command. That function works on plain lists and returns selectors to drop and selectors
 * to add. Update then hands both lists to the path selection suite in one call. Selectors whose
 * index doesn't change are mostly left out of both lists.
 */
#include "selection/path/PathSelectionDocObserver.h"

#include <algorithm>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "cmd/command_data.h"
#include "cmd/path_commands.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_item_utils.h"
#include "sel/selection_suites.h"

QV_REGISTER_IMPLEMENTATION(PathSelectionDocObserver, kPathSelectionDocObserverImpl)

using Renumbering = PathSelectionDocObserver::Renumbering;

namespace {

// Compares path, point and kind but not the extra field, so selectors that differ just there count
// as the same.
bool Has(const std::vector<PointSelector>& list, int32_t path, int32_t point, int32_t kind) {
    return std::any_of(list.begin(), list.end(),
                       [&](const PointSelector& s) { return s.path == path && s.point == point && s.kind == kind; });
}

// Adds a selector once, even if it is met again.
void Leave(Renumbering& r, const PointSelector& s) {
    if (std::find(r.out.begin(), r.out.end(), s) == r.out.end()) r.out.push_back(s);
}

// Brings negative values into range too: Mod(-1, 4) is 3, where plain % would give -1. A count of
// zero or less yields 0 and avoids a division by zero.
int32_t Mod(int32_t value, int32_t n) { return n > 0 ? ((value % n) + n) % n : 0; }

} // namespace

PathSelectionDocObserver::PathSelectionDocObserver(IZQUnknown* boss) : CObserver(boss, IID_IPATHSELECTIONDOCOBSERVER) {}

// Works in two passes: the first collects selectors that vanish with the run, the second shifts
// the survivors. n must be the count before the removal. With n = 6, f = 1 and c = 2, points 1 and
// 2 go, point 0 stays and 3, 4, 5 become 1, 2, 3.
Renumbering PathSelectionDocObserver::RemovePoints(const std::vector<PointSelector>& selected, int32_t p, int32_t f,
                                                   int32_t c, int32_t n) {
    Renumbering r;
    if (n <= 0 || c <= 0) return r;
    // Last removed index, not yet wrapped: f = 4 and c = 3 on six points give 6, which stands for
    // point 0.
    const int32_t l = f + c - 1;
    // The removed anchors and the segments that started at them or ran
    // into the run; every index is taken modulo the point count, since on a
    // closed path the run may go on over the start.
    for (const PointSelector& s : selected) {
        if (s.path != p) continue;
        bool removed = false;
        for (int32_t k = f; k <= l && !removed; ++k) {
            if (s.kind == PointSelector::kAnchorPoint && s.point == Mod(k, n)) removed = true;
            if (s.kind == PointSelector::kSegment && s.point == Mod(k, n)) removed = true;
        }
        // The segment that starts just before the run loses its end point. It is dropped unless
        // its own start anchor is selected as well. For f = 0 this is the last point, n - 1.
        const int32_t before = Mod(n - 1 + f, n);
        if (s.kind == PointSelector::kSegment && s.point == before &&
            !Has(selected, p, before, PointSelector::kAnchorPoint))
            removed = true;
        if (removed) Leave(r, s);
    }
    const int32_t L = Mod(l, n);
    const int32_t remaining = n - c;
    for (const PointSelector& s : selected) {
        if (s.path != p || std::find(r.out.begin(), r.out.end(), s) != r.out.end()) continue;
        int32_t index = s.point;
        // The run went over the start, so the survivors lie between L and f. With n = 6, f = 4 and
        // c = 3, L is 0 and points 1, 2, 3 become 0, 1, 2.
        if (L < f) {
            if (!(index > L && index < f)) QV_ASSERT_FAIL("unexpected point index; should've been handled above");
            index = index - L - 1;
        } else if (index > L) {
            index -= c;
        }
        // An unmoved selector goes in neither list and so stays selected.
        if (index == s.point) continue;
        Leave(r, s);
        // A selector that would name no point of the shorter path is dropped.
        if (index >= 0 && index < remaining) r.in.push_back({s.path, index, s.kind, s.extra});
    }
    return r;
}

// Deals with segment n - 1, the one that joins the last point to the first. If it isn't selected,
// nothing changes. With n = 4, segment 3 leaves, and anchors 3 and 0 are listed again if they were
// selected.
Renumbering PathSelectionDocObserver::ClosePath(const std::vector<PointSelector>& selected, int32_t p, int32_t n) {
    Renumbering r;
    if (!Has(selected, p, n - 1, PointSelector::kSegment)) return r;
    r.out.push_back({p, n - 1, PointSelector::kSegment, 0});
    for (int32_t anchor : {n - 1, 0})
        if (Has(selected, p, anchor, PointSelector::kAnchorPoint)) r.in.push_back({p, anchor, PointSelector::kAnchorPoint, 0});
    return r;
}

Renumbering PathSelectionDocObserver::ReversePath(const std::vector<PointSelector>& selected, int32_t p, int32_t n,
                                                  bool open) {
    Renumbering r;
    // An open path has n - 1 segments, a closed one n (the last closes it).
    const int32_t m = (open ? n - 1 : n) - 1;
    // With four points, anchors 0 and 3 swap, as do 1 and 2. On an open path m is 2, so segments 0
    // and 2 swap and 1 stays. On a closed path m is 3: closing segment 3 stays, 0 and 2 swap and 1
    // stays. Other kinds keep their index.
    for (const PointSelector& s : selected) {
        if (s.path != p) continue;
        int32_t index = s.point;
        if (s.kind == PointSelector::kAnchorPoint) index = n - 1 - s.point;
        else if (s.kind == PointSelector::kSegment) index = open ? m - s.point : (s.point == m ? m : m - s.point - 1);
        if (index == s.point) continue;
        r.out.push_back(s);
        r.in.push_back({s.path, index, s.kind, s.extra});
    }
    return r;
}

// The kept path becomes path 0, so every selector leaves and those of path p come back under 0.
// Keeping path 2 turns point 5 of path 2 into point 5 of path 0.
Renumbering PathSelectionDocObserver::KeepPath(const std::vector<PointSelector>& selected, int32_t p) {
    Renumbering r;
    for (const PointSelector& s : selected) {
        r.out.push_back(s);
        if (s.path == p) r.in.push_back({0, s.point, s.kind, s.extra});
    }
    return r;
}

// Paths after the deleted one move down by one: deleting path 1 turns path 3 into 2 and leaves
// path 0 alone.
Renumbering PathSelectionDocObserver::DeletePath(const std::vector<PointSelector>& selected, int32_t p) {
    Renumbering r;
    for (const PointSelector& s : selected) {
        if (s.path == p) r.out.push_back(s);
        else if (s.path > p) {
            r.out.push_back(s);
            r.in.push_back({s.path - 1, s.point, s.kind, s.extra});
        }
    }
    return r;
}

void PathSelectionDocObserver::Update(const ClassID& message, ISubject*, const ZQIID& protocol, void* changedBy) {
    auto* command = static_cast<ICommand*>(changedBy);
    // The cast pointer is used after the protocol has matched, so the order of these tests
    // matters. Waiting for kDone means the geometry read below is already the edited one.
    if (protocol != kPathGeometryProtocol || !command || command->GetCommandState() != ICommand::kDone) return;
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> manager(selectionUtils ? selectionUtils->QueryViewSelectionManager(fBoss) : nullptr);
    InterfacePtr<IPathSelectionSuite> paths(manager.get(), IID_IPATHSELECTIONSUITE);
    const UIDList* items = command->GetItemList();
    if (!paths || !items || !paths->GetPathSelectionMode()) return;
    Utils<ISelectionItemUtils> itemUtils;
    InterfacePtr<IPathCmdData> pathData(command, IID_IPATHCMDDATA);
    InterfacePtr<IIntData> intData(command, IID_IINTDATA);
    // A command without integer data is taken to address path 0.
    const int32_t pathArgument = intData ? intData->GetInt() : 0;
    for (int32_t i = 0; i < items->Length(); ++i) {
        const UIDRef item = items->GetRef(i);
        if (!paths->HasSelectedPoints(item) || (itemUtils && itemUtils->IsLocked(item))) continue;
        std::vector<PointSelector> selected;
        paths->GetSelectedPoints(item, &selected);
        InterfacePtr<IPathGeometry> geometry(item, IID_IPATHGEOMETRY);
        if (!geometry) continue;
        Renumbering r;
        if (message == kRemovePathPointsCmdBoss && pathData) {
            const int32_t p = pathData->GetPath();
            // The points are already gone from the geometry, so the removed count is added back to
            // get the old total: 4 left and 2 removed give n = 6.
            r = RemovePoints(selected, p, pathData->GetFirstPoint(), pathData->GetCount(),
                             geometry->GetNumPoints(p) + pathData->GetCount());
        } else if (message == kOpenPathCmdBoss) {
            r = ClosePath(selected, pathArgument, geometry->GetNumPoints(pathArgument));
        } else if (message == kReversePathCmdBoss) {
            // Reversal covers the whole item, so the results of its paths are joined. They can't
            // overlap, since ReversePath skips selectors of other paths.
            for (int32_t p = 0; p < geometry->GetNumPaths(); ++p) {
                Renumbering one = ReversePath(selected, p, geometry->GetNumPoints(p), geometry->IsPathOpen(p) != 0);
                r.out.insert(r.out.end(), one.out.begin(), one.out.end());
                r.in.insert(r.in.end(), one.in.begin(), one.in.end());
            }
        } else if (message == kKeepPathCmdBoss) {
            r = KeepPath(selected, pathArgument);
        } else if (message == kDeletePathCmdBoss) {
            r = DeletePath(selected, pathArgument);
        } else {
            continue;
        }
        if (r.out.empty() && r.in.empty()) continue;
        PathSelectionList out(item.GetDataBase()), in(item.GetDataBase());
        out.Add(item, r.out);
        in.Add(item, r.in);
        // Both lists go in one call that deselects first. When anchors 0 and 3 swap, both lists
        // name both anchors, and adding before removing would lose them.
        paths->ChangePathSelection(out, in, 0);
    }
}
