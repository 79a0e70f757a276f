/*
 * Works out how much one object-size action changes the selection, as a resize value or as a
 * transform matrix. Both computations look the action up in one table and accept only rows of
 * their own operation; otherwise they return a value prepared beforehand. A resize step depends on
 * the action alone, while a transform step also reads the preferences and the selection to choose
 * between multiplying and adding. The methods only compute and leave applying the result to the
 * caller.
 */
#include "transformdialogs/TransformUIUtils.h"

#include <cmath>
#include <vector>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/session.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "sel/transform_suite.h"
#include "session/active_context.h"
#include "session/transform_prefs.h"
#include "session/workspace.h"

QV_REGISTER_IMPLEMENTATION(TransformUIUtils, kTransformUIUtilsImpl)

namespace {

constexpr ZQReal kUp = 1.01;
// 1/1.01, so that a down step undoes an up step.
constexpr ZQReal kDown = 0.9900990099009901;
constexpr int32 kOneStep = 1;
constexpr int32 kMoreSteps = 5;
// An adding step changes the scale by this much per step.
constexpr ZQReal kAddedPerStep = 0.01;

using Op = ObjectSizeStep::Operation;
// The direction lies in the base alone: down steps have a base below 1 and still a positive
// exponent. Five steps up give 1.01^5, about 1.051, and five down about 0.951, so the pair cancels
// out.
constexpr ObjectSizeStep kSteps[] = {
    {kResizeObjectsUpActionID, Op::kResize, kUp, kOneStep},
    {kResizeObjectsDownActionID, Op::kResize, kDown, kOneStep},
    {kResizeObjectsUpMoreActionID, Op::kResize, kUp, kMoreSteps},
    {kResizeObjectsDownMoreActionID, Op::kResize, kDown, kMoreSteps},
    {kTransformObjectsUpActionID, Op::kTransform, kUp, kOneStep},
    {kTransformObjectsDownActionID, Op::kTransform, kDown, kOneStep},
    {kTransformObjectsUpMoreActionID, Op::kTransform, kUp, kMoreSteps},
    {kTransformObjectsDownMoreActionID, Op::kTransform, kDown, kMoreSteps},
};

// The part of an active context that is its selection.
constexpr ZQIID kContextSelectionPart{386};

// Gives 0 for a scale of 0, so an adding step leaves such an axis at 0.
ZQReal Sign(ZQReal v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }

// A null context, or one without a selection part, gives a null manager.
InterfacePtr<ISelectionManager> SelectionOf(IActiveContext* context) {
    InterfacePtr<IZQUnknown> part(context ? context->QueryContextInterface(kContextSelectionPart) : nullptr);
    return InterfacePtr<ISelectionManager>(
        part ? static_cast<ISelectionManager*>(part->QueryInterface(IID_ISELECTIONMANAGER)) : nullptr);
}

// Path points being worked on: a step scales items, not points, so it
// multiplies.
bool PointsSelected(ISelectionManager* manager) {
    // The manager is used unchecked, so callers must have one; ComputeNewTransformValue asks only
    // after that manager has supplied a suite.
    InterfacePtr<IPathSelectionSuite> points(
        static_cast<IPathSelectionSuite*>(manager->QuerySuite(IID_IPATHSELECTIONSUITE)));
    return points && points->GetPathSelectionMode() && !points->IsPointSelectionEmpty();
}

} // namespace

std::optional<ObjectSizeStep> FindObjectSizeStep(ActionID action) {
    for (const ObjectSizeStep& step : kSteps)
        if (step.action == action) return step;
    return std::nullopt;
}

Transform::ResizeValue TransformUIUtils::ComputeNewResizeValue(IActiveContext*, ActionID action,
                                                               const Transform::CoordinateSpace&) const {
    // Factors of the bounds in the items' own space.
    Transform::ResizeValue value;
    value.space = Transform::CoordinateSpace{2, ZQMatrix{}};
    value.flags[0] = 2;
    value.flags[2] = 1;
    value.value1 = value.value2 = 1.0;
    const std::optional<ObjectSizeStep> step = FindObjectSizeStep(action);
    // The factors are already 1.0 here, so an action that is no resize step leaves the size alone.
    if (!step || step->operation != Op::kResize) return value;
    value.value1 = value.value2 = std::pow(step->base, step->exponent);
    return value;
}

Transform::TransformValue TransformUIUtils::ComputeNewTransformValue(IActiveContext* context, ActionID action,
                                                                     const Transform::CoordinateSpace& space) const {
    Transform::TransformValue value;
    const std::optional<ObjectSizeStep> step = FindObjectSizeStep(action);
    if (!step || step->operation != Op::kTransform) return value;
    InterfacePtr<ITransformPrefs> prefs(QuerySessionPreferences<ITransformPrefs>());
    // Without preferences the step multiplies.
    const bool adding = prefs && prefs->GetScaleStepsAddToScale();
    InterfacePtr<ISelectionManager> manager = SelectionOf(context);
    InterfacePtr<ITransformSuite> suite(
        manager ? static_cast<ITransformSuite*>(manager->QuerySuite(IID_ITRANSFORMSUITE)) : nullptr);
    // Also covers a null manager. Even a multiplying step needs the suite, so without one the
    // default value is returned.
    if (!suite) return value;
    // All three conditions must hold for an adding step; otherwise control falls through to the
    // multiplying factor below.
    if (adding && suite->GetSelectionKind() < 2 && !PointsSelected(manager.get())) {
        std::vector<ZQPoint> scales;
        suite->GetScaleFactors(space, scales);
        // Several items each have their own scale: the step adds to 100 %.
        const ZQPoint now = scales.size() == 1 ? scales.front() : ZQPoint{1, 1};
        // The exponent counts steps of 0.01 and the base gives the sign, so five steps down change
        // the scale by -0.05.
        const ZQReal change = step->base > 1 ? step->exponent * kAddedPerStep : -step->exponent * kAddedPerStep;
        // The magnitude is changed first and the sign put back after, so a mirrored item grows on
        // an up step too: -0.5 becomes -0.51, not -0.49. For a single item the matrix holds the
        // resulting scale, not a factor: 0.5 with five steps up gives 0.55.
        value.matrix = ZQMatrix{(std::abs(now.x) + change) * Sign(now.x), 0, 0, (std::abs(now.y) + change) * Sign(now.y),
                                0, 0};
        // Set only on the adding path; the multiplying path leaves both flags at their defaults.
        value.flag1 = value.flag2 = 1;
        return value;
    }
    // Here the matrix is a plain factor, equal on both axes and independent of the scale the items
    // have.
    const ZQReal factor = std::pow(step->base, step->exponent);
    value.matrix = ZQMatrix{factor, 0, 0, factor, 0, 0};
    return value;
}
