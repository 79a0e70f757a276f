#pragma once
// How a scale drag's pointer becomes two scale factors: the rules of the
// scale tool, apart from the command that says whether the factors fit.
//
// Everything is worked out in the frame (the one scaled item's own axes, or
// the pasteboard's for several items): the start point, the pointer and the
// fixed point are mapped into it first.
// - Axis lock: a drag that starts within kAxisLockDistance window pixels
//   of the horizontal line through the fixed point (and nearer to it than
//   to the vertical) changes only the horizontal factor; near the vertical
//   line only the vertical one.
// - Steps: each factor snaps to a step that gets finer the farther (in
//   window pixels) the drag started from the fixed point along its axis.
// - Constrain (Shift): the pointer keeps to the nearest of six lines:
//   proportional, proportional mirrored, either axis through the start
//   point, either axis through the start point mirrored about the fixed
//   point (resize mode: the first two only).
// - A factor is never smaller in magnitude than kSmallestFactor (so a drag
//   through the fixed point mirrors without ever flattening the items),
//   also after snapping; one item never gets smaller than its smallest size.
#include <optional>

#include "runtime/geometry.h"

namespace transform {

constexpr ZQReal kAxisLockDistance = 9.99999999;
constexpr ZQReal kSmallestFactor = 0.035;

// The step of a factor for a drag that started `distance` window pixels
// from the fixed point along the factor's axis.
ZQReal ScaleStepForDistance(ZQReal distance);

struct ScaleFactorInput {
    ZQPoint pointer{0, 0};   // pasteboard
    ZQPoint start{0, 0};     // pasteboard
    ZQPoint fixed{0, 0};     // pasteboard
    // The frame: inner to pasteboard of the one item scaled (identity for several).
    ZQMatrix frame;
    // The view: pasteboard to window.
    ZQMatrix toWindow;
    bool constrain = false;
    // Scaling from a handle of the items' box (the handle's resize).
    bool resizeData = false;
    bool pathPoints = false;
    // Command held (bit 1) or Shift held (bit 2): a handle's resize then
    // keeps the factors as dragged.
    uint32_t modifiers = 0;
    // One item only: its smallest width and height and its bounds' size
    // (pasteboard); nothing: no smallest size applies.
    std::optional<ZQPoint> smallestSize;
    ZQPoint itemsSize{0, 0};
};

struct ScaleFactors {
    ZQReal sx = 1.0, sy = 1.0;
    bool horizontalOnly = false, verticalOnly = false;
    ZQReal stepX = 0.1, stepY = 0.1;
    // Whether the smallest size rule changed a factor.
    bool sizeLimited = false;
};

ScaleFactors ComputeScaleFactorsFor(const ScaleFactorInput& in);

} // namespace transform
