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

} // namespace qvh::gfx
QVHOST_PUBLIC_END
