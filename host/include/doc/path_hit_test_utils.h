#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The path hit tests (IID_IPATHHITTESTUTILS, on the utilities boss): which anchor point or
// segment of a page item's paths lies under a press, whether a segment meets
// a rectangle, and the cursor that shows a turn about a centre.
//
//   Utils<IPathHitTestUtils> hits;
//   PointSelector point{-1, -1, PointSelector::kAnchorPoint};
//   if (hits && hits->HitTestAnchorPoint(event->GlobalWhere(), item, &point)) ...
//
// Geometry (host choices):
// - An item's paths are its path geometry in its inner coordinates,
//   taken to window pixels of the view as the view shows them now; every
//   tolerance is in window pixels, so a press reaches the same distance at
//   every zoom.
// - An anchor is hit when the press lies on its handle square (kHandleSize
//   window pixels, centred on the anchor) grown by the tolerance on each
//   side. Of several anchors within reach, the nearest wins; on a tie the
//   later path and point. Direction points are not hit: the host's path
//   form shows none.
// - A segment (from anchor s to anchor s + 1, the last one of a closed path
//   back to the first) is the curve its anchors and their direction points
//   make; it is hit when the press lies within the tolerance of the curve.
//   An open path has no closing segment. Of several segments within reach,
//   the nearest wins.
// - A path's edges are looked up through the geometry's index of its edges,
//   so a press costs about what the edges near it cost, however long the
//   path.
// - Operations given a global (screen) point find the view under it first
//   (IViewAtPointUtils, of the item's document when an item is given); no
//   view there: no hit.
// Main thread only.
#include "doc/page_item.h"
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/layout_target.h"  // PointSelector
#include "win/windows.h"         // POINT
#include "tracking/interaction_tunables.h"

class IControlView;

constexpr ZQIID IID_IPATHHITTESTUTILS{99587};
// Host-chosen.
constexpr ImplementationID kPathHitTestUtilsImpl{212102};

// The cursor of a turn (GetRotationCursor).
constexpr int32 kRotateCursor = 290;
// How far a press reaches (window pixels) past an anchor's handle square or
// a segment where the caller gives no tolerance.
constexpr int32 kPathPressTolerance = kPressTolerance;

class IPathHitTestUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHHITTESTUTILS;

    // An anchor point of the selected items of the view under
    // `global` (the selection's items that carry paths; the nearest anchor
    // wins, on a tie the item selected last): the item in `item`, the
    // anchor's path and index in `path` and `point` (each out value may be
    // nil). `scope`, `selectedOnly` and `reserved` are kept as callers pass
    // them (1, true and 2): only the selection is looked at. False, the out
    // values untouched, when nothing is within `tolerance`.
    virtual bool16 HitTestSelectedPoint(const POINT& global, int32 scope, UIDRef* item, int32* path, int32* point,
                                        int32 tolerance, bool16 selectedOnly, int32 reserved) = 0;
    // The same for a segment: its path in `path` and its index (the
    // index of its first anchor) in `segment`. `flags` is kept as callers
    // pass it (0).
    virtual bool16 HitTestSelectedSegment(const POINT& global, int32 scope, UIDRef* item, int32* path,
                                          int32* segment, int32 flags, int32 tolerance, bool16 selectedOnly,
                                          int32 reserved) = 0;
    // The anchor of `item` (any interface of a page item with paths)
    // under `global`, within kPathPressTolerance: `*point` becomes (path,
    // index, kAnchorPoint), its fourth value kept. False, `*point`
    // untouched, for none, a nil item or no view under the point.
    virtual bool16 HitTestAnchorPoint(const POINT& global, IZQUnknown* item, PointSelector* point) = 0;
    // The segment of `item` under `global` within `tolerance`: its path
    // in `*path` and its index in `*segment` (either may be nil). `flags` is
    // kept as callers pass it (0).
    virtual bool16 HitTestSegment(const POINT& global, IZQUnknown* item, int32* path, int32* segment, int32 flags,
                                  int32 tolerance) = 0;
    // The path of `item` whose area holds `pasteboardPoint` (the area a
    // fill of that path alone paints, an open path closed by a straight
    // line); the last such path. False, `*path` untouched, for none.
    virtual bool16 FindPathAtPoint(const ZQPoint& pasteboardPoint, IZQUnknown* item, int32* path) = 0;
    // Whether segment `segment` (kind kSegment; `start` and `end` name
    // its two anchors, as the marquee passes them) of `geometry`, taken by
    // `innerToRect` into the rectangle's coordinates, meets `rect` (edges
    // included). False for a selector the geometry does not have.
    virtual bool16 SegmentMeetsRect(IPathGeometry* geometry, const ZQMatrix& innerToRect, const PointSelector& start,
                                    const PointSelector& end, const PointSelector& segment, const ZQRect& rect) = 0;
    // Whether `pasteboardPoint` lies within `tolerance` window pixels of
    // `item`'s paths (their segments; its box for an item without paths) as
    // `view` shows them.
    virtual bool16 HitTestPath(IControlView* view, IZQUnknown* item, const ZQPoint& pasteboardPoint,
                               int32 tolerance) = 0;
    // The cursor that shows turning about `center` from `point`
    // (pasteboard units): one rotation cursor whatever the direction
    // (kRotateCursor); 0, the arrow, for a point at the centre, where no
    // turn can be shown.
    virtual int32 GetRotationCursor(const ZQPoint& point, const ZQPoint& center) = 0;
};
QVHOST_PUBLIC_END
