#pragma once
// Private: what the host's raster port bosses share between the port itself
// (raster_port.cpp) and the pixels behind it (image_raster_port.cpp).
#include "imaging/imaging_procs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace qvh::gfx::detail {

// Makes the graphics port of the raster port boss `boss` draw through `cr`
// (a reference is taken; nil leaves the port without pixels); view units map
// to device pixels by `viewToDevice`. The port's graphics state is kept.
// False when `boss` has no raster graphics port of the host.
bool AttachRasterPort(IZQUnknown* boss, cairo_t* cr, const ZQMatrix& viewToDevice);

// The surface the boss's graphics port draws on (borrowed), nil when none.
cairo_surface_t* RasterPortTarget(IZQUnknown* boss);

// The cairo context the boss's graphics port draws through (borrowed), nil
// when none: for queries of its path.
cairo_t* RasterPortCairo(IZQUnknown* boss);

// The library's image port over the boss's pixels (IRasterPort::GetImagePort):
// not counted, kept by the boss; nil without pixels or library.
TYVObjectPtr ImagePortOfRasterPort(IZQUnknown* boss);

} // namespace qvh::gfx::detail
