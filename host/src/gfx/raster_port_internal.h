#pragma once
// Private: what the host's raster port bosses share between the port itself
// (raster_port.cpp) and the pixels behind it (image_raster_port.cpp).
#include "imaging/imaging_procs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

#include <cairo.h>

#include <cstdint>
#include <functional>

class IGraphicsPort;

namespace qvh::gfx::detail {

// Makes the graphics port of the raster port boss `boss` draw through `cr`
// (a reference is taken; nil leaves the port without pixels); view units map
// to device pixels by `viewToDevice`. The port's graphics state is kept.
// False when `boss` has no raster graphics port of the host.
bool AttachRasterPort(IZQUnknown* boss, cairo_t* cr, const ZQMatrix& viewToDevice);

// Whether `port` is the graphics port of one of the host's raster ports.
bool IsRasterGraphicsPort(IGraphicsPort* port);
// Whether `port`, a raster port, strokes a hairline of more than
// kDenseHairlineSegments segments (dense_hairline.h) itself with its state
// as it is now: a hairline without dashes onto pixels of its own.
bool DrawsDenseHairlines(IGraphicsPort* port);
// Strokes, as the port strokes such a hairline, the outline `build` gives
// in the port's user space, without building a path of the port's (the
// outline of a path of 100,000 points costs more to hand over as a path
// than to draw); the port's current path is left empty. False, with nothing
// done, when the port would not draw it itself (DrawsDenseHairlines).
// `outline`, when not 0, is a number the caller makes unique to the points
// `build` gives (a path geometry's generation): drawn again under the same
// matrix and clip, the coverage worked out the last times is used again
// (the same pixels, without going over the points).
class DenseHairline;
bool StrokeDenseOutline(IGraphicsPort* port, const std::function<void(DenseHairline&)>& build, uint64_t outline = 0);
// Shows the glyphs (origins in the port's current user space) of `face` at
// `size` user units in the port's colour and opacity, under its clip
// (gfx/glyph_text.h); false when `port` is no raster port of the host.
bool ShowGlyphsOnRasterPort(IGraphicsPort* port, cairo_font_face_t* face, double size, const cairo_glyph_t* glyphs,
                            int count);

// Runs `draw`, which paints through `port` only and leaves it as it found it
// but for its current path (emptied), and that depends on nothing but
// `drawing` (a number the caller makes unique to what it draws), the port's
// state and the pixels it paints over; `userBounds` (the port's user space)
// holds what it paints but for half the line width times the longest join
// or cap. When the last such drawing on an offscreen's port had the same
// number, state and pixels underneath, its pixels are put back instead:
// the same pixels, byte for byte, without drawing again. For drawings that
// cost a great deal and come back unchanged (the outline of a path of many
// thousand points under the pointer).
void PaintRemembered(IGraphicsPort* port, uint64_t drawing, const ZQRect& userBounds, const std::function<void()>& draw);

// The surface the boss's graphics port draws on (borrowed), nil when none.
cairo_surface_t* RasterPortTarget(IZQUnknown* boss);

// The cairo context the boss's graphics port draws through (borrowed), nil
// when none: for queries of its path.
cairo_t* RasterPortCairo(IZQUnknown* boss);

// The library's image port over the boss's pixels (IRasterPort::GetImagePort):
// not counted, kept by the boss; nil without pixels or library.
TYVObjectPtr ImagePortOfRasterPort(IZQUnknown* boss);

} // namespace qvh::gfx::detail
