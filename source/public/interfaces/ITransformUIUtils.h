#pragma once
// The scale steps of the object-size actions: resize or scale the selection
// by 1 % (or 5 %) up or down. A utility on the host's utilities boss:
//
//   Utils<ITransformUIUtils> steps;
//   if (steps) value = steps->ComputeNewTransformValue(context, kTransformObjectsUpActionID, space);
//
// An up step multiplies by 1.01 and a down step by 1/1.01, so that down
// undoes up; the "more" steps are five of them. When the session's
// transform preferences say steps add to the scale, a transform step of
// one item instead adds (or takes) 1 % (5 %) of its original size to its
// current scale, which comes back with flags (1, 1): the factors are then
// the scale the item gets, not a multiplier. An action that is no step
// changes nothing (factors 1).
//
// Stateless; main thread only.
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "cmd/command_data.h"
#include "ids/id_type.h"
#include "om/unknown.h"

class IActiveContext;

// The object-size actions (the host's action numbers).
constexpr ActionID kResizeObjectsUpActionID{11379};
constexpr ActionID kResizeObjectsDownActionID{11380};
constexpr ActionID kResizeObjectsUpMoreActionID{11381};
constexpr ActionID kResizeObjectsDownMoreActionID{11382};
constexpr ActionID kTransformObjectsUpActionID{11298};
constexpr ActionID kTransformObjectsDownActionID{11299};
constexpr ActionID kTransformObjectsUpMoreActionID{11300};
constexpr ActionID kTransformObjectsDownMoreActionID{11301};

class ITransformUIUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRANSFORMUIUTILS;
    // The resize of a resize step: the same factor across and down (the
    // values of the result); 1 and 1 for an action that is no resize step.
    // `context` and `space` are not read.
    virtual Transform::ResizeValue ComputeNewResizeValue(IActiveContext* context, ActionID action,
                                                         const Transform::CoordinateSpace& space) const = 0;
    // The scale of a transform step for the selection of `context`; the
    // identity for an action that is no transform step or without a
    // selection to transform.
    virtual Transform::TransformValue ComputeNewTransformValue(IActiveContext* context, ActionID action,
                                                               const Transform::CoordinateSpace& space) const = 0;
};
