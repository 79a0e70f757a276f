#pragma once
#include <cairo.h>

#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Paths are painted unclipped past the left and right sides of the surface
// they are painted into, in the raster ports and in the graphics manager's
// playback alike: cairo cuts a path at the sides of what it may draw into,
// and the cut changes the coverage of every pixel row it ends in (a level or
// so at antialiased edges). Followed past the sides, a path gives the same
// pixels wherever the surface lies, so that pixels moved by a scroll equal
// a drawing made at the new position.
namespace qvh::gfx {

// On unless turned off; the rendering benchmark turns it off for some
// frames to measure what it costs. Read by the draw threads: set it only
// while nothing draws.
bool PaintsPastSurfaceSides();
void SetPaintsPastSurfaceSides(bool on);

// How far past a side a path is followed, in device pixels (beyond, a path
// is cut as before).
constexpr int kPastSidesReach = 8192;

// Gives `to` the paint attributes of `from` that a path painted past the
// sides must share with the same path painted in place: operator,
// antialiasing, tolerance, line cap, join and miter limit, fill rule and
// source. Line width and dashes stay the caller's (each painter keeps them
// in its own user space).
void CopyPaintAttributes(cairo_t* from, cairo_t* to);

// A path painted past the sides: its points in device space, and for a
// stroke the user space its width and dashes are in.
struct PastSidesPaint {
    const cairo_path_t* path = nullptr;
    bool stroke = false;
    cairo_matrix_t strokeMatrix{1, 0, 0, 1, 0, 0};
    double lineWidth = 1;
    const double* dashes = nullptr;
    int dashCount = 0;
    double dashOffset = 0;
};

// Device pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Paints `paint`, with the paint attributes of `attributes`, into the
// ARGB32 pixels `pixels` (rows of `stride` bytes, the first pixel being
// device pixel (originX, originY)), changing the pixels of `hit` alone, to
// the pixels a paint through a band over all of the path's columns and
// rows, `reach` (nothing cuts the path at its sides there), gives. The
// path's coverage is kept from call to call (keyed by its points to within
// a whole-pixel move, and by what shapes it), so that the next strip of a
// scroll, or the next band of a drawing, crossing the same path paints only
// its own pixels; a path too large to keep whole is worked out over the
// hit's rows alone. False, with nothing painted, for a paint it cannot give
// so: a source other than one colour, an operator other than over, no
// antialiasing, or a band too large even so.
bool PaintThroughKeptCoverage(cairo_t* attributes, const PastSidesPaint& paint, const PixelRect& reach,
                              unsigned char* pixels, int stride, int originX, int originY, const PixelRect& hit);

// How many paints the kept coverage answered, and how many it had to
// work out (for tests and the benchmark).
struct KeptCoverageCounts {
    long kept = 0, made = 0;
};
KeptCoverageCounts KeptCoverageCountsSoFar();
// Forgets every kept coverage (tests start from none).
void ForgetKeptCoverage();

} // namespace qvh::gfx
QVHOST_PUBLIC_END
