#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// How the host paints images: one sampler for every way of drawing (the
// raster ports and the graphics manager's playback), so that an image comes
// out the same pixels whichever path draws it and whatever band or strip
// the drawing is cut into.
//
// The image is sampled by pixman at the centres of device pixels with the
// inverse of the image-to-device matrix, positions counted from the device's
// origin (cairo's own image painting fits its sampling to the extent of each
// operation, which differs from band to band): exact pixels under a
// whole-pixel move, bilinear under other matrices, a box filter where the
// image is made smaller by more than a third. The sampled pixels, multiplied
// by the alpha, are then painted with cairo at a whole-pixel offset, under
// the clips of the drawing.
typedef struct _cairo cairo_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace qvh::gfx {

// Paints the image (the host's pixel format, `rowBytes` apart) onto `cr`
// under `imageToDevice` (image pixel space to cr's device space), limited to
// the device box [areaLeft, areaRight) x [areaTop, areaBottom). The image's
// reach is grown by half an image pixel and two device pixels for the
// filters. Nothing is painted for unusable pixels, a matrix that cannot be
// inverted or an alpha that is not above 0. cr's state is left as it was.
void PaintImageSampled(cairo_t* cr, const void* pixels, int width, int height, int rowBytes,
                       const cairo_matrix_t& imageToDevice, double alpha, double areaLeft, double areaTop,
                       double areaRight, double areaBottom);

} // namespace qvh::gfx
QVHOST_PUBLIC_END
