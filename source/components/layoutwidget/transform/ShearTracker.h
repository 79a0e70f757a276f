#pragma once
// Turns a drag with the shear tool into a shear of the selected page items
// about the transform reference point: the point where the drag started
// slides to the pointer while the reference point stays. The drag line is
// kept at least kShearKeepAway from the reference point (bent onto a
// tangent of that circle), the drag is at most kShearLengthLimit times that
// distance long, and Shift keeps the drag to its first direction (or, held
// from the start, to the horizontal or vertical). A shear the transform
// command refuses is not shown: the last accepted one stays.
#include "tracking/transform_tracking.h"

namespace transform {
constexpr ZQReal kShearKeepAway = 10.0;
constexpr ZQReal kShearLengthLimit = 6.0;

// Where the shear takes the start point `start` for the pointer at
// `pointer` about `reference`, with the keep-away and the length limit (no
// constraint); `distance` receives the drag line's distance from the
// reference point. `start` itself when no shear is possible (a start
// within the keep-away circle).
ZQPoint ShearTarget(const ZQPoint& reference, const ZQPoint& start, const ZQPoint& pointer, ZQReal* distance = nullptr);
// The length limit alone.
ZQPoint LimitShearLength(const ZQPoint& start, const ZQPoint& pointer, ZQReal distance);
} // namespace transform

class ShearTracker : public CTransformTracker {
public:
    explicit ShearTracker(IZQUnknown* boss);
    void HandleStartDrag(const ZQPoint& where) override;
    bool16 StartDrag(const ZQPoint& where) override;
    void ContinueDrag(const ZQPoint& where, bool16 constrain) override;
    bool16 StopDrag(const ZQPoint& where) override;
    int32 GetOptionsDialogID() const override { return 4001; }
    ICommand* CreateTransformCommand() override;
    std::string GetSequenceName() const override { return "Shear"; }
    bool16 BeginTracking(IEvent* event) override;

    // Tries the shear `m` (pasteboard): true when the command accepted it
    // and it became the accepted shear.
    bool TryShearMatrix(const ZQMatrix& m);
    const ZQMatrix& GetAcceptedShear() const { return fAccepted.matrix; }

private:
    ZQMatrix fSpriteMatrix;
    ZQPoint fShearStart{0, 0};
    ZQPoint fDirection{0, 0};
    bool fLatched = false;
    // Relative to the reference point.
    Transform::TransformValue fAccepted;
};
