#pragma once
#include "host/export.h"
// cairo paints a path made of horizontal and vertical lines alone through
// boxes, and under a clip it works out the boxes' coverage from where they
// end: cut at the bottom of the surface (or of a band of it), such a path
// and its clip give every pixel of their columns other levels than the same
// drawing on a taller surface, and a pixel moved by a scroll then differs
// from a fresh drawing. Painted as a general polygon, the same path gives
// the same pixels wherever the surface ends. The raster ports and the
// graphics manager's playback both paint every path this way, so that they
// stay the same pixels whatever clips each of them holds.
#include <cairo.h>

QVHOST_PUBLIC_BEGIN
namespace qvh::gfx {

// Appends `path` (in device space) to `c`'s current path, with its first
// straight segment as the same segment written as a curve, which keeps
// cairo from painting it as boxes. The geometry does not change.
void AppendUnboxed(cairo_t* c, const cairo_path_t* path);

} // namespace qvh::gfx
QVHOST_PUBLIC_END
