#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// A raster port over pixels of its own paints a fill of axis-aligned
// rectangles, or the hairline outline of one, in an opaque colour itself:
// the pixels cairo's own paint gives, byte for byte, in a small part of
// cairo's time. Selection outlines and handle squares are thousands of such
// paths a frame.
namespace qvh::gfx {

// On unless turned off; tests turn it off to compare with cairo's own
// paint. Read by the draw threads: set it only while nothing draws.
bool PortsPaintRectangles();
void SetPortsPaintRectangles(bool on);

} // namespace qvh::gfx
QVHOST_PUBLIC_END
