#include "transform/TransformTrackerSupport.h"

#include "runtime/transform_geometry.h"
#include "tracking/transform_tracking.h"
#include "widgets/control_view.h"

namespace transform {

std::optional<ReferencePoint> ReadReferencePoint(IControlView*) {
    // The selection's reference point suite is not there yet: no point.
    return std::nullopt;
}

bool ChangeReferencePoint(IControlView*, const ReferencePoint&) { return false; }

void TakeReferencePoint(CTransformTracker& tracker, IControlView* view) {
    if (auto reference = ReadReferencePoint(view)) tracker.SetReferencePoint(reference->point, reference->position);
}

Transform::TransformValue MakeRotationMatrix(ZQReal degrees) {
    Transform::TransformValue value;
    value.matrix = Geometry::VisibleRotation(degrees);
    return value;
}

ZQMatrix RotateMatrixAboutPoint(const ZQMatrix& m, const ZQPoint& point, ZQReal degrees) {
    return m * Geometry::VisibleRotationAbout(point, -degrees);
}

ZQPoint ToWindow(IControlView* view, const ZQPoint& pasteboard) {
    return view ? view->GetContentToWindowMatrix().Transform(pasteboard) : pasteboard;
}

} // namespace transform
