#pragma once
// What the rotate, scale and shear trackers share beyond the host's base:
// the reference point of the view's selection, and the matrices of a turn.
#include <optional>

#include "cmd/command_data.h"
#include "runtime/geometry.h"

class IControlView;
class CTransformTracker;

namespace transform {

// The transform reference point of the view's selection: its position
// (0-8 the handle points of the selection's bounds, 9 a custom point) and
// the point itself (pasteboard). Nothing while the selection carries no
// reference point suite.
struct ReferencePoint {
    int32 position = 4;
    ZQPoint point{0, 0};
};
std::optional<ReferencePoint> ReadReferencePoint(IControlView* view);
// Moves the view's reference point to `position` (9: to `point`); false
// without a reference point suite.
bool ChangeReferencePoint(IControlView* view, const ReferencePoint& to);

// Gives the tracker the view's reference point when the selection has one
// (else the tracker keeps the centre of its items).
void TakeReferencePoint(CTransformTracker& tracker, IControlView* view);

// The transform value of a turn by `degrees` (counter-clockwise as seen).
Transform::TransformValue MakeRotationMatrix(ZQReal degrees);
// `m`, then a turn by `degrees` about `point` the way the pasteboard's axes
// turn (clockwise as seen for positive degrees).
ZQMatrix RotateMatrixAboutPoint(const ZQMatrix& m, const ZQPoint& point, ZQReal degrees);

// The window pixel of a pasteboard point in the view.
ZQPoint ToWindow(IControlView* view, const ZQPoint& pasteboard);

} // namespace transform
