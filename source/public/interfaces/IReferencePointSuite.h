#pragma once
// The reference point of a selection: whether it has one, the default and
// the current position (ReferencePosition, sel/reference_point.h), how the
// selection constrains the point, the point itself at a position, and the
// requests that apply or change the position of the front layout view.
//
// The suite stores nothing: the point belongs to the view (the host's
// reference-point utility) and changes only through the move-reference-point
// command. Every operation works on the front layout view; the view argument
// is taken for callers that have one and is not read.
#include "cmd/command.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/reference_point.h"

class IControlView;

constexpr ZQIID IID_IREFERENCEPOINTSUITE{504};

// How the selection constrains its reference point.
enum ReferencePointState : uint32 {
    kRefStateNinePositions = 0,  // the nine positions apply (also: no front layout view)
    kRefStateLine = 1,           // the selection is a line: the point moves along GetReferenceLine
    kRefStatePoint = 2,          // the selection is one point (a selected path point, or bounds without extent)
    kRefStateSingleKind = 3,     // a single item of a kind the host singles out
    kRefStateNothing = 4,        // nothing selected, a layout view in front
};

class IReferencePointSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IREFERENCEPOINTSUITE;
    virtual bool16 HasReferencePoint() = 0;
    virtual uint32 GetDefaultReferencePosition() = 0;
    virtual uint32 GetReferencePosition(IControlView* view) = 0;
    virtual uint32 GetReferencePointState(IControlView* view) = 0;
    virtual ZQLine GetReferenceLine(IControlView* view) = 0;
    virtual bool16 CanChangeReferencePosition() = 0;
    // The selection's point at `position` (pasteboard); `bounds`, when
    // given, receives the bounds it was computed from.
    virtual ZQPoint CalculateReferencePoint(IControlView* view, uint32 position, ZQRect* bounds) = 0;
    // Makes position, point and bounds the front view's (0 without a view).
    virtual ErrorCode ApplyReferencePosition(IControlView* view, uint32 position, const ZQPoint& point,
                                             const ZQRect* bounds) = 0;
    // Moves the front view's point to `position` of the selection.
    virtual ErrorCode ChangeReferencePosition(IControlView* view, uint32 position) = 0;
};
