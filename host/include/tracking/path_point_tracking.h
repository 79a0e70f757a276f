#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The drag of path points: the tracker a press on an anchor point of an
// item's path form (widgets/handle_shape.h, IHandleShape::QueryTracker) is
// handed to, with the direct selection tool.
//
// - The press: the point becomes the view's path selection (with Shift it is
//   added to the points selected already; a point already selected keeps the
//   selection as it is, so that several selected points move together). A
//   press on a segment ((path, segment, kSegment), the segment from anchor
//   `segment` to the next) does the same with the segment's two anchors. A
//   point or segment the item does not have, or an item without paths:
//   BeginTracking answers false.
// - What moves: the anchors of the item selected after the press, each with
//   its two direction points, by the pointer's offset from the press (with
//   Shift along the axis it goes further along), in pasteboard units mapped
//   into the item's inner coordinates.
// - Live, as the in-window move: the first move opens an abortable sequence,
//   each move puts the paths where the pointer says (kReplacePathPointsCmdBoss);
//   the button-up rolls back to the press and applies the whole offset once,
//   then ends the sequence: one undo step "Move Points". No offset, or
//   Escape: the sequence is aborted, the paths are as before the press.
// - Main thread only.
#include <memory>
#include <vector>

#include "doc/page_item.h"
#include "doc/uid.h"
#include "sel/layout_target.h"
#include "tracking/layout_tracker.h"
#include "tracking/scoped_command_sequence.h"

// Host-chosen numbers (path point tracking: 211310-211319).
constexpr ClassID kPathPointTrackerBoss{211310};
constexpr ImplementationID kPathPointTrackerImpl{211311};

class CPathPointTracker : public CLayoutTracker {
public:
    using CLayoutTracker::CLayoutTracker;
    // The item and the anchor the press hit (before BeginTracking).
    void SetPoint(const UIDRef& item, const PointSelector& point);
    bool16 StartDrag(const ZQPoint& where) override;
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;
    void AbortTracking(IEvent* event) override;
    // The anchors being moved (after BeginTracking) and the offset shown.
    const std::vector<PointSelector>& GetMovedPoints() const { return fMoved; }
    ZQPoint GetOffset() const { return fShown; }

    // A tracker for the anchor or segment `point` of `item`, set up with
    // `view`; nil when the tracker class is not defined.
    static ITracker* Create(IControlView* view, const UIDRef& item, const PointSelector& point);
    // The anchors a press on `point` takes: the anchor itself, or a
    // segment's two (in path order); none for what `geometry` lacks.
    static std::vector<PointSelector> PressedAnchors(IPathGeometry* geometry, const PointSelector& point);

private:
    // The item's paths with the moved anchors at `offset` from the press.
    bool Show(const ZQPoint& offset, bool fromPress);

    UIDRef fItem;
    PointSelector fPoint;
    std::vector<PointSelector> fMoved;
    // Each path's points at the press.
    std::vector<std::vector<ZQPathPoint>> fPaths;
    ZQMatrix fPasteboardToInner;
    // Opens with the first move; every step starts again from its opening.
    ScopedCommandSequence fSequence{"Move Points"};
    ZQPoint fShown{0, 0};
};
QVHOST_PUBLIC_END
