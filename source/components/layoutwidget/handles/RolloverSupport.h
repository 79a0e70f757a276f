#pragma once
// What the rollover feedback, the content grab zone and the rollover
// tracker share: the tests of frames and containers, the view's hit test,
// the selection question, and the tunables of hover feedback.
#include <vector>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "tracking/interaction_tunables.h"

class IControlView;
class IGeometry;

namespace rollover {

// Window pixels.
constexpr int32 kStickyDistance = kHoverStickyDistance;  // the current item stays within this of its box
constexpr ZQReal kEdgeHighlightWidth = 5.0;   // device pixels, at every zoom
constexpr ZQReal kFeedbackGrowth = 5.0;       // around a frame's box and the grab zone
constexpr ZQReal kContentHitReach = 4.0;
constexpr int16 kCandidateTolerance = kHoverCandidateTolerance;
constexpr int16 kPointerHitReach = 2;      // the view's hit test of the item under the pointer  // hit tests among the selected frames' contents
// The grab zone's side: a share of the frame's visible size, between these.
constexpr ZQReal kGrabShareSmall = 0.3;
constexpr ZQReal kGrabShareLarge = 0.07;
constexpr ZQReal kGrabSideStep = 50.0;
constexpr ZQReal kGrabSideMin = 20.0;
constexpr ZQReal kGrabSideMax = 75.0;
constexpr ZQReal kGrabMargin = 5.0;     // the zone leaves this much of the frame around it
constexpr ZQReal kMinBandExtent = 20.0; // a visible piece narrower than this gives no zone
constexpr int32 kMarkerFlushCount = 250;
constexpr ZQReal kMarkerSize = 3.0;

// The records DrawItemRollover draws (the switches applied) and the window
// area they paint.
struct RolloverSelection {
    std::vector<RolloverItem> records;
    ZQRect area;
};
RolloverSelection SelectRecordsToDraw(IControlView* view, const std::vector<RolloverItem>& items);
// The window area EraseItemRollover invalidates for the records.
ZQRect EraseArea(IControlView* view, const std::vector<RolloverItem>& items);

// The side of the grab zone of a frame W by H window pixels wide and high
// on screen; 0 when the frame is too small for one.
ZQReal GrabSide(ZQReal W, ZQReal H);

// A frame whose content can be grabbed through it: a graphic frame (no
// text) that holds content.
bool PassesFrameTest(IZQUnknown* item);
// A group or another container kind.
bool PassesContainerTest(IZQUnknown* item);
// Whether the item is selected in the view's selection (suite 459); false
// without the suite.
bool IsSelectedInView(IControlView* view, IZQUnknown* item);
// Whether the view's selection has suite 459 at all.
bool ViewHasSelectionDataSuite(IControlView* view);
// The front-most item under the pasteboard point as the view's hit test
// with `handlerClass` finds it (its IGeometry, a reference added), or nil.
IGeometry* QueryViewHit(IControlView* view, const ZQPoint& point, ClassID handlerClass);
// The first of `candidates` that a hit test at the point finds, or
// kInvalidUID.
UID FirstHitAmong(IControlView* view, const ZQPoint& point, ClassID handlerClass, const UIDList& candidates);
// Whether the point lies in the circle inscribed in the grab zone (the
// zone's usable part; its corners are not).
bool IsInGrabCircle(const ZQPolygon4& polygon, const ZQPoint& point);
// A reference whose database knows its UID.
bool IsLive(const UIDRef& ref);
// The item's inner coordinates to the pasteboard (identity without a transform).
ZQMatrix InnerToPasteboardOf(IZQUnknown* item);
// The item's ancestors (nearest first) that carry `iid`.
UIDList AncestorsCarrying(IZQUnknown* item, ZQIID iid);

} // namespace rollover
