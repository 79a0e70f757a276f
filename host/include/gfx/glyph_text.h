#pragma once
#include <cairo.h>

#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Text shown as glyphs, the same way in the raster ports and in the graphics
// manager's playback, so that a line comes out the same pixels on every path,
// in every band and strip, on any number of threads.
//
// The face is used at the size in user units, unhinted (a line measures the
// same at every scale). Each glyph's origin goes to the nearest device pixel
// (halves upwards, counted from the device's origin, so that a band's offset
// changes nothing) and its mask, rendered once by cairo, is put there. The
// masks are kept per face, size and device matrix (its linear part) and
// shared by every thread: after the first drawing at a matrix a run costs a
// look-up under a shared lock, the sum of its glyphs' masks over the part of
// the run that the surface and the clip can show, and one cairo mask
// painting with the cr's source under its clip. cairo's own glyph drawing
// composites every run in the process under one global lock, which would
// make the draw threads take turns.
//
// Where that does not apply (a surface that is not an image surface, a matrix
// that cannot be inverted, glyphs larger than the cache takes) the run is
// shown with cairo's glyph drawing, on every path alike.
namespace qvh::gfx {

// Shows `count` glyphs (origins in the current user space) of `face` at
// `size` user units with `cr`'s source, under its clip. cr's state is left
// as it was, but for its current path, which is emptied.
void ShowGlyphRun(cairo_t* cr, cairo_font_face_t* face, double size, const cairo_glyph_t* glyphs, int count);

} // namespace qvh::gfx
QVHOST_PUBLIC_END
