#pragma once
#include <cairo.h>

#include <vector>

#include "host/export.h"
QVHOST_PUBLIC_BEGIN
namespace qvh::gfx {

// One closed axis-aligned rectangle of a path: its corners (device space,
// as the path holds them) and the sense it goes round in (+1 or -1 by the
// turn at its second corner; 0 for a rectangle without area).
struct PathRectangle {
    double x0, y0, x1, y1;
    int sense;
};

// The rectangles of a path made only of closed axis-aligned rectangles, in
// order; false for any other path (an open figure, a slanted side, a curve).
// The move back to a figure's start that cairo writes after its close is
// not a corner. `straightCurves`: a curve along a horizontal or vertical
// line (as an unboxed path's first side is written) counts as that line.
bool PathRectangles(const cairo_path_t* path, std::vector<PathRectangle>* rects, bool straightCurves = false);

} // namespace qvh::gfx
QVHOST_PUBLIC_END
