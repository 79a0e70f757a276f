#pragma once
// The object-size steps (see public/interfaces/ITransformUIUtils.h) and
// their table.
#include <optional>

#include "public/interfaces/ITransformUIUtils.h"
#include "runtime/alloc.h"

// One object-size action: what it changes and by how much. The factor of a
// multiplying step is base to the power exponent; an adding step changes the
// scale by exponent percent.
struct ObjectSizeStep {
    enum class Operation { kResize, kTransform };
    ActionID action;
    Operation operation;
    ZQReal base;
    int32 exponent;
};

// The step of `action`, none when the action is no object-size step.
std::optional<ObjectSizeStep> FindObjectSizeStep(ActionID action);

class TransformUIUtils final : public CZQUnknown<ITransformUIUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    Transform::ResizeValue ComputeNewResizeValue(IActiveContext* context, ActionID action,
                                                 const Transform::CoordinateSpace& space) const override;
    Transform::TransformValue ComputeNewTransformValue(IActiveContext* context, ActionID action,
                                                       const Transform::CoordinateSpace& space) const override;
};
