#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The transform suite of a selection (461 on the abstract selection): what
// kind of selection it is, whether it can be transformed, the rotation of
// its items, and the transform itself, which processes the transform
// command (kTransformPageItemsCmdBoss) on the selected page items.
//
// The reference record says which point stays fixed: with kind 2 the point
// at the fractions (x, y) of the selection's bounds in the record's space
// (0.5, 0.5: the centre); with kind 0 the point (x, y) itself.
//
// Main thread only.
#include <vector>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "om/unknown.h"
#include "sel/selection_ids.h"

constexpr ZQIID IID_ITRANSFORMSUITE{461};

namespace Transform {
struct ReferencePoint {
    CoordinateSpace space;
    int64_t kind = 2;
    ZQPoint point{0.5, 0.5};
    int64_t flag = 0;
    double value = 0.0;
    int64_t flag2 = 1;
};
} // namespace Transform

class ITransformSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRANSFORMSUITE;
    // The kind of the selection: 1 page items, 0 nothing to transform.
    virtual int32_t GetSelectionKind() const = 0;
    // Whether the selection can take transforms of the kinds `kinds`
    // (bits: 1 move, 2 scale, 4 shear, 8 rotate) in `space`: page items
    // selected, none of them locked.
    virtual bool16 CanTransform(const Transform::CoordinateSpace& space, int32_t kinds) const = 0;
    // The rotation of each selected item in degrees (0 to 360, the
    // turn of its inner x axis on the pasteboard, counter-clockwise as the
    // page is seen), in selection order.
    virtual void GetRotationAngles(const Transform::CoordinateSpace& space, std::vector<double>& angles) const = 0;
    // The scale of each selected item (1 unscaled), the horizontal and the
    // vertical one, in selection order: the lengths of its inner axes on the
    // pasteboard, the vertical one negative when the item is mirrored.
    virtual void GetScaleFactors(const Transform::CoordinateSpace& space, std::vector<ZQPoint>& factors) const = 0;
    // Transforms the selected items by `value` about the reference
    // point; with `copy` non-zero copies of them are made in place and
    // transformed instead, the items left as they were. Answers
    // the command's error code (kSuccess when done), kFailure when nothing
    // is selected.
    virtual ErrorCode Transform(const Transform::CoordinateSpace& space, const Transform::ReferencePoint& reference,
                                const Transform::TransformValue& value, int32_t copy) = 0;
};

constexpr ImplementationID kTransformSuiteImpl{210601};
QVHOST_PUBLIC_END
