// The host's drag of path points (tracking/path_point_tracking.h).
#include "tracking/path_point_tracking.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_data.h"
#include "cmd/path_commands.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"

namespace {

// Drags path points of one page item, rewriting its paths by commands while the pointer moves.
// Create hands the tracker its item and pressed point; StartDrag copies the item's paths into
// fPaths, settles the selection and gathers the anchors to move in fMoved; ContinueDrag and
// StopDrag pass the pointer's offset to Show, which works the paths out from that copy. The steps
// of a drag share fSequence, opened at the first real movement, committed on a successful release,
// and aborted on failure, cancellation or a release at the starting point.
IPathSelectionSuite* QueryPathSuite(IControlView* view) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    return manager ? static_cast<IPathSelectionSuite*>(manager->QuerySuite(IID_IPATHSELECTIONSUITE)) : nullptr;
}

// The linear part of `m` applied to the offset `d`.
ZQPoint TransformOffset(const ZQMatrix& m, const ZQPoint& d) {
    // Subtracting the transformed origin cancels the translation: with a matrix that doubles and
    // then adds 100, an x offset of 3 gives 106 - 100 = 6.
    const ZQPoint origin = m.Transform(ZQPoint{0, 0}), end = m.Transform(d);
    return {end.x - origin.x, end.y - origin.y};
}

ZQPoint Plus(const ZQPoint& p, const ZQPoint& d) { return {p.x + d.x, p.y + d.y}; }

} // namespace

// An empty result means that the press cannot drag: no geometry, an index out of range, or a
// selector that is neither an anchor nor a segment. An anchor index past the end falls through to
// the segment test and is refused there.
std::vector<PointSelector> CPathPointTracker::PressedAnchors(IPathGeometry* geometry, const PointSelector& point) {
    if (!geometry || point.path < 0 || point.path >= geometry->GetNumPaths() || point.point < 0) return {};
    const int32 count = geometry->GetNumPoints(point.path);
    if (point.kind == PointSelector::kAnchorPoint && point.point < count)
        return {{point.path, point.point, PointSelector::kAnchorPoint, 0}};
    // A segment runs from its anchor to the next; a closed path's last one
    // back to the first.
    const int32 segments = geometry->IsPathOpen(point.path) ? count - 1 : count;
    if (point.kind != PointSelector::kSegment || point.point >= segments) return {};
    // On a closed path of 4 points, segment 3 joins point 3 to (3 + 1) % 4 = 0. An open path of 4
    // points has segments 0 to 2 only, so the remainder never wraps there.
    std::vector<PointSelector> ends = {{point.path, point.point, PointSelector::kAnchorPoint, 0},
                                       {point.path, (point.point + 1) % count, PointSelector::kAnchorPoint, 0}};
    std::sort(ends.begin(), ends.end());
    return ends;
}

namespace {

} // namespace

// The caller receives the reference that creation gave. An object of another class is released
// here and null returned; a failed creation takes the same branch, with nothing to release.
ITracker* CPathPointTracker::Create(IControlView* view, const UIDRef& item, const PointSelector& point) {
    auto* tracker = static_cast<ITracker*>(::CreateObject(kPathPointTrackerBoss, IID_ITRACKER));
    auto* host = dynamic_cast<CPathPointTracker*>(tracker);
    if (!host) {
        if (tracker) tracker->Release();
        return nullptr;
    }
    host->SetPoint(item, point);
    tracker->SetupTracker(view, nullptr, nullptr);
    return tracker;
}

void CPathPointTracker::SetPoint(const UIDRef& item, const PointSelector& point) {
    fItem = item;
    fPoint = point;
}

bool16 CPathPointTracker::StartDrag(const ZQPoint&) {
    // A sequence still open means that an earlier drag has not finished. None is opened here, so
    // the selection change below lies outside the drag's sequence. Each refusal in this method
    // comes before the selection is touched.
    if (fSequence.IsOpen() || !fView || fItem.GetUID() == kInvalidUID) return 0;
    IDataBase* db = fItem.GetDataBase();
    if (!db || !db->IsValidUID(fItem.GetUID())) return 0;
    InterfacePtr<IPathGeometry> geometry(fItem, IID_IPATHGEOMETRY);
    const std::vector<PointSelector> pressed = PressedAnchors(geometry.get(), fPoint);
    if (pressed.empty()) return 0;
    // Every path is copied, not just the pressed one, because points selected with it may lie on
    // other paths of the item.
    fPaths.clear();
    for (int32 p = 0; p < geometry->GetNumPaths(); ++p) {
        std::vector<ZQPathPoint> points;
        for (int32 i = 0; i < geometry->GetNumPoints(p); ++i) points.push_back(geometry->GetPathPoint(p, i));
        fPaths.push_back(std::move(points));
    }
    InterfacePtr<ITransform> transform(fItem, IID_ITRANSFORM);
    fPasteboardToInner = InnerToPasteboardMatrix(transform.get()).Inverse();

    // The press selects the point (a segment's two anchors), unless it is
    // selected already (then the points selected with it move together);
    // Shift adds it.
    fMoved = pressed;
    // Without a suite the pressed points move alone.
    InterfacePtr<IPathSelectionSuite> suite(QueryPathSuite(fView));
    if (suite) {
        if (!suite->GetPathSelectionMode()) suite->SetPathSelectionMode(1);
        // A segment counts as selected only when both its anchors are; with one of them selected,
        // the press still selects the pair.
        const bool alreadySelected = std::all_of(pressed.begin(), pressed.end(), [&](const PointSelector& p) {
            return suite->IsPointSelected(fItem, p) != 0;
        });
        if (!alreadySelected) {
            if (IsShiftKeyPressed()) {
                suite->SelectPathPoints(fItem, pressed, 0);
            } else {
                PathSelectionList only(db);
                only.Add(fItem, pressed);
                suite->ReplacePathSelection(only, 0);
            }
        }
        std::vector<PointSelector> selected;
        suite->GetSelectedPoints(fItem, &selected);
        // The set drops duplicates, which would otherwise be moved twice in Show. The range checks
        // matter too, since Show uses these indices on fPaths unchecked. The pressed anchors are
        // added even if the suite does not report them.
        std::set<PointSelector> anchors;
        for (const PointSelector& s : selected)
            if (s.kind == PointSelector::kAnchorPoint && s.path >= 0 && s.path < static_cast<int32>(fPaths.size()) &&
                s.point >= 0 && s.point < static_cast<int32>(fPaths[s.path].size()))
                anchors.insert({s.path, s.point, PointSelector::kAnchorPoint, 0});
        anchors.insert(pressed.begin(), pressed.end());
        fMoved.assign(anchors.begin(), anchors.end());
    }
    fShown = ZQPoint{0, 0};
    return 1;
}

// Needs an open sequence. On false the sequence is left open, and the caller decides what becomes
// of it.
bool CPathPointTracker::Show(const ZQPoint& offset, bool fromPress) {
    if (!fSequence.IsOpen()) return false;
    // Every step starts again from the press: the paths are put where the
    // pointer says, not nudged from where the last step left them.
    if (fromPress) fSequence.RollBack();
    const ZQPoint inner = TransformOffset(fPasteboardToInner, offset);
    // One command is issued for each path touched, however many of its points move.
    std::set<int32> paths;
    for (const PointSelector& s : fMoved) paths.insert(s.path);
    for (int32 path : paths) {
        std::vector<ZQPathPoint> points = fPaths[path];
        for (const PointSelector& s : fMoved) {
            if (s.path != path) continue;
            ZQPathPoint& p = points[s.point];
            // The anchor and its two direction points shift by the same amount, so the curve's
            // shape at the anchor is kept: by (2, 3), an anchor (10, 10) with right (15, 10)
            // becomes (12, 13) and (17, 13).
            p.anchor = Plus(p.anchor, inner);
            p.left = Plus(p.left, inner);
            p.right = Plus(p.right, inner);
        }
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kReplacePathPointsCmdBoss));
        InterfacePtr<IPathCmdData> data(command.get(), IID_IPATHCMDDATA);
        if (!command || !data) return false;
        command->SetItemList(UIDList(fItem));
        // The whole path is handed over, not just the moved points. The number of points stays the
        // same, so the indices in fMoved remain valid for the next step.
        data->Set(path, 0, static_cast<int32>(points.size()));
        data->SetPoints(points, 0);
        if (CmdUtils::ProcessCommand(command.get()) != kSuccess) return false;
    }
    return true;
}

void CPathPointTracker::ContinueDrag(const ZQPoint& where, bool16) {
    if (fMoved.empty()) return;
    const ZQPoint offset = GetDragState().OffsetTo(where);
    // fShown starts at zero, so a press that has not moved opens no sequence. It is updated only
    // after a successful step, so a failed offset is tried again.
    if (offset == fShown || !fSequence.Open()) return;
    if (Show(offset, true)) fShown = offset;
}

bool16 CPathPointTracker::StopDrag(const ZQPoint& where) {
    if (fMoved.empty()) return 0;
    const ZQPoint offset = GetDragState().OffsetTo(where);
    // A release back at the start counts as no change: the steps shown so far are aborted along
    // with their sequence, and the drag still ends with success.
    if (offset.x == 0 && offset.y == 0) {
        fSequence.Abort();
        return 1;
    }
    if (!fSequence.Open()) return 0;
    // Repeating the last offset does not double the move, since Show rolls the sequence back
    // before it applies anything.
    const bool moved = Show(offset, true);
    fShown = moved ? offset : ZQPoint{0, 0};
    if (moved) fSequence.Commit();
    else fSequence.Abort();
    return moved ? 1 : 0;
}

void CPathPointTracker::AbortTracking(IEvent* event) {
    // The shown steps are taken back before the base ends the tracking.
    fSequence.Abort();
    fShown = ZQPoint{0, 0};
    CLayoutTracker::AbortTracking(event);
}

namespace {
void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<CPathPointTracker>(kPathPointTrackerImpl);
    all.bosses.push_back({kPathPointTrackerBoss, std::nullopt, {{IID_ITRACKER, kPathPointTrackerImpl}}, "PathPointTracker"});
}
qvh::detail::HostBossContributorRegistrar gPathPointTracker(&Contribute);
} // namespace
