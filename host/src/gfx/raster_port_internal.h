#pragma once
// Private: what the host's raster port bosses share between the port itself
// (raster_port.cpp) and the pixels behind it (image_raster_port.cpp).
#include "imaging/imaging_procs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

#include <cairo.h>

class IGraphicsPort;

namespace qvh::gfx::detail {

// Makes the graphics port of the raster port boss `boss` draw through `cr`
// (a reference is taken; nil leaves the port without pixels); view units map
// to device pixels by `viewToDevice`. The port's graphics state is kept.
// False when `boss` has no raster graphics port of the host.
bool AttachRasterPort(IZQUnknown* boss, cairo_t* cr, const ZQMatrix& viewToDevice);

// Whether `port` is the graphics port of one of the host's raster ports.
bool IsRasterGraphicsPort(IGraphicsPort* port);
// Shows the glyphs (origins in the port's current user space) of `face` at
// `size` user units in the port's colour and opacity, under its clip
// (gfx/glyph_text.h); false when `port` is no raster port of the host.
bool ShowGlyphsOnRasterPort(IGraphicsPort* port, cairo_font_face_t* face, double size, const cairo_glyph_t* glyphs,
                            int count);

// The surface the boss's graphics port draws on (borrowed), nil when none.
cairo_surface_t* RasterPortTarget(IZQUnknown* boss);

// The cairo context the boss's graphics port draws through (borrowed), nil
// when none: for queries of its path.
cairo_t* RasterPortCairo(IZQUnknown* boss);

// The library's image port over the boss's pixels (IRasterPort::GetImagePort):
// not counted, kept by the boss; nil without pixels or library.
TYVObjectPtr ImagePortOfRasterPort(IZQUnknown* boss);

} // namespace qvh::gfx::detail
