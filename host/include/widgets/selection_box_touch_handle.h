#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The touch handle of the selection: in touch mode, where a finger would
// cover the selection box's own small handles, one round handle below the
// box's bottom edge moves the selection. A finger on it starts the host's
// move tracker (tracking/move_tracking.h) for the view's selection.
//
// kSelectionBoxTouchHandleBoss carries the handle as an
// IAdornmentHandleShape; the selection box makes one per call:
// - geometry: the selection box polygon of the view's layout selection
//   (ISelectionBoxHandleShapeSuite::GetSelectionBoxPolygon) in window
//   pixels; the handle is a disc of kTouchHandleDiameter whose centre lies
//   kTouchHandleOffset below the middle of the box's bottom edge; no
//   selection box, no handle;
// - drawing fills the disc with the handles' white and outlines it in the
//   port's colour (the box's, when the box draws it), and records where it was drawn (global coordinates) in the session's
//   ISelectionBoxTouchHandleData, so that the next invalidation covers both
//   where it was and where it is;
// - the painted bounds (asked without a drawing) are the disc's square,
//   grown by one pixel for the antialiased edge, in the front view;
// - the hit test answers whether the hit rectangle meets that square.
// The tracker registry pairs (the layout widget, kSelectionBoxTouchHandleBoss)
// with the touch handle's move tracker.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

// Host-chosen.
constexpr ClassID kSelectionBoxTouchHandleBoss{211411};
constexpr ImplementationID kSelectionBoxTouchHandleImpl{211412};
constexpr ClassID kSelectionBoxTouchHandleTrackerBoss{211413};
constexpr ImplementationID kSelectionBoxTouchHandleDataImpl{211414};

constexpr ZQReal kTouchHandleDiameter = 16.0;
constexpr ZQReal kTouchHandleOffset = 24.0;

// IID_ISELECTIONBOXTOUCHHANDLEDATA on the session: where the touch handle was last drawn.
constexpr ZQIID IID_ISELECTIONBOXTOUCHHANDLEDATA{24338};
class ISelectionBoxTouchHandleData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONBOXTOUCHHANDLEDATA;
    virtual void SetShownBounds(const ZQRect& global) = 0;
    // The disc's square as last drawn, in global coordinates (the
    // empty rectangle before the first drawing).
    virtual ZQRect GetShownBounds() const = 0;
};
QVHOST_PUBLIC_END
