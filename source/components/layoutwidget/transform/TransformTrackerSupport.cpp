/*
 * Connects the transform trackers to the reference point of a view's selection and supplies their
 * rotation matrices. Reading and changing both go through the reference-point utility, with the
 * view's command target as the key; TakeReferencePoint passes what was read on to a tracker.
 */
#include "transform/TransformTrackerSupport.h"

#include "cmd/command_data.h"
#include "om/utils.h"
#include "runtime/transform_geometry.h"
#include "sel/reference_point.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "tracking/transform_tracking.h"
#include "widgets/control_view.h"

namespace transform {

namespace {
// The view's part the reference-point utility knows it by.
InterfacePtr<ILayoutCmdTarget> TargetOf(IControlView* view) {
    return InterfacePtr<ILayoutCmdTarget>(view, IID_ILAYOUTVIEWCMDTARGET);
}

// Without a view or selection manager the list comes back empty and without a database.
UIDList SelectedItems(IControlView* view) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISelectionDataSuite> selection(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    UIDList items(manager ? manager->GetDataBase() : nullptr);
    if (selection) selection->GetSelectedItems(items);
    return items;
}
} // namespace

// A stale point is refreshed before it is read, so the answer fits the present selection. A
// position beyond kRefCustom is treated as no reference point.
std::optional<ReferencePoint> ReadReferencePoint(IControlView* view) {
    Utils<IReferencePointUtils> utils;
    InterfacePtr<ILayoutCmdTarget> target = TargetOf(view);
    if (!utils || !target) return std::nullopt;
    // Worked out for the selection as it is now.
    if (!utils->IsUpToDate(target.get())) utils->Refresh(target.get());
    InterfacePtr<IReferencePointData> data(utils->QueryReferencePointData(target.get()));
    if (!data || data->GetPosition() > kRefCustom) return std::nullopt;
    return ReferencePoint{static_cast<int32>(data->GetPosition()), data->GetPoint()};
}

// A custom position is applied with the given point. For the others `to.point` is ignored and the
// selected items are passed along instead. Positions out of range are refused before the utility
// is called.
bool ChangeReferencePoint(IControlView* view, const ReferencePoint& to) {
    Utils<IReferencePointUtils> utils;
    InterfacePtr<ILayoutCmdTarget> target = TargetOf(view);
    if (!utils || !target || to.position < 0 || to.position > static_cast<int32>(kRefCustom)) return false;
    // A custom point is put back where it was, not where the default lies.
    if (to.position == static_cast<int32>(kRefCustom))
        return utils->ApplyPosition(target.get(), kRefCustom, to.point, nullptr) == kSuccess;
    return utils->ChangePosition(target.get(), static_cast<uint32>(to.position), SelectedItems(view)) == kSuccess;
}

// With nothing to read, the tracker is left untouched.
void TakeReferencePoint(CTransformTracker& tracker, IControlView* view) {
    if (auto reference = ReadReferencePoint(view)) tracker.SetReferencePoint(reference->point, reference->position);
}

Transform::TransformValue MakeRotationMatrix(ZQReal degrees) {
    Transform::TransformValue value;
    value.matrix = Geometry::VisibleRotation(degrees);
    return value;
}

// The angle is negated because VisibleRotationAbout counts counter-clockwise as seen: 30 here
// becomes -30 there. The product applies `m` first and the turn second.
ZQMatrix RotateMatrixAboutPoint(const ZQMatrix& m, const ZQPoint& point, ZQReal degrees) {
    return m * Geometry::VisibleRotationAbout(point, -degrees);
}

// Without a view the point is returned unchanged.
ZQPoint ToWindow(IControlView* view, const ZQPoint& pasteboard) {
    return view ? view->GetContentToWindowMatrix().Transform(pasteboard) : pasteboard;
}

} // namespace transform
