#pragma once
// Turns a drag with the rotate tool into a rotation of the selected page
// items about the transform reference point. The angle is the pointer's
// angle about the point less the angle at the press, snapped to a step
// that gets finer the farther the pointer is from the point (45 degrees
// with Shift). An angle the transform command refuses (the items would
// leave the pasteboard) is bisected towards the last accepted angle, so
// the rotation stops where it still fits. Started while another tool is
// active, the turn is about the centre of the selection and the reference
// point is put back afterwards. With smart guides on, one item turned to
// within four steps of another item's rotation takes that rotation exactly.
#include <functional>
#include <optional>

#include "tracking/transform_tracking.h"
#include "transform/TransformTrackerSupport.h"

namespace transform {
// The angle a rotation by hand goes to for the pointer at `pointerAngle`:
// the turn from `startAngle` snapped to `step`, when `accepts` takes it;
// else the angle nearest to it (within a degree) that `accepts` takes,
// found by halving the way from `currentAngle` (the last accepted).
// Nothing when no angle other than `currentAngle` is accepted.
std::optional<ZQReal> SnapAngle(ZQReal pointerAngle, ZQReal startAngle, ZQReal currentAngle, ZQReal step,
                                const std::function<bool(ZQReal)>& accepts);

// Smart rotation: an item that the turn `delta` leaves at rotation `r`
// (as seen) goes to another item's rotation `proposed` when it is within
// four angle steps of it, and the item is not within four steps of no
// rotation at all (so an upright item never snaps away). Answers the turn
// that gets it there, or nothing.
std::optional<ZQReal> SmartRotationDelta(ZQReal r, ZQReal delta, ZQReal step, std::optional<ZQReal> proposed);
} // namespace transform

class ISmartGuidesViewData;

class RotateTracker : public CTransformTracker {
public:
    explicit RotateTracker(IZQUnknown* boss);
    bool16 BeginTracking(IEvent* event) override;
    bool16 EndTracking(IEvent* event) override;
    void AbortTracking(IEvent* event) override;
    bool16 StartDrag(const ZQPoint& where) override;
    void ContinueDrag(const ZQPoint& where, bool16 constrain) override;
    bool16 StopDrag(const ZQPoint& where) override;
    int32 GetOptionsDialogID() const override { return 1001; }
    ICommand* CreateTransformCommand() override;
    std::string GetSequenceName() const override { return "Rotate"; }

    // kSuccess when a rotation to `angle` (the pointer's angle; the turn is
    // angle less the start angle) may be applied.
    ErrorCode CheckAngle(ZQReal angle);
    // Works out the angle for the pointer at `point` with the angle step
    // `step`; stores it as the current angle and answers true when some
    // angle other than the last accepted one is accepted.
    bool ComputeSnappedAngle(const ZQPoint& point, ZQReal step);

    ZQReal GetStartAngle() const { return fStartAngle; }
    ZQReal GetCurrentAngle() const { return fCurrentAngle; }
    // For tests: the pointer angle at the press and the last accepted one.
    void SetAngles(ZQReal start, ZQReal current) {
        fStartAngle = start;
        fCurrentAngle = current;
    }

private:
    ZQReal PointerAngle(const ZQPoint& p) const;
    // The pointer's distance from the reference point (window pixels) and
    // the angle step there.
    void RadiusAndStep(const ZQPoint& p, ZQReal& radius, ZQReal& step) const;
    void RestoreReferencePoint();
    // Whether a turn of the items may snap to other items' rotations: smart
    // guides and their rotation snapping on, Shift up.
    bool SmartRotationWanted() const;

    ZQReal fStartAngle = 0;
    ZQReal fStartRadius = 0;
    ZQReal fCurrentAngle = 0;
    ZQRect fItemsBounds;
    UIDRef fSpread;
    ZQMatrix fSpriteMatrix;
    // The view's smart guides, for the drag (the view outlives it).
    ISmartGuidesViewData* fSmartGuides = nullptr;
    Transform::TransformValue fCurrentValue;
    // The reference point as it was before a rotate started from another
    // tool moved it to the centre; nothing when it was not moved.
    std::optional<transform::ReferencePoint> fSaved;
};
