#include "gfx/image_sampling.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qvh::gfx {
namespace {

// Device pixels to image pixels, and the filter.
void SetSampling(pixman_image_t* source, const cairo_matrix_t& toDevice, const cairo_matrix_t& inverse) {
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(inverse.xx);
    transform.matrix[0][1] = pixman_double_to_fixed(inverse.xy);
    transform.matrix[0][2] = pixman_double_to_fixed(inverse.x0);
    transform.matrix[1][0] = pixman_double_to_fixed(inverse.yx);
    transform.matrix[1][1] = pixman_double_to_fixed(inverse.yy);
    transform.matrix[1][2] = pixman_double_to_fixed(inverse.y0);
    pixman_image_set_transform(source, &transform);
    const bool wholePixelMove = toDevice.xx == 1 && toDevice.yy == 1 && toDevice.yx == 0 && toDevice.xy == 0 &&
                                toDevice.x0 == std::floor(toDevice.x0) && toDevice.y0 == std::floor(toDevice.y0);
    const double shrinkX = std::hypot(inverse.xx, inverse.yx), shrinkY = std::hypot(inverse.xy, inverse.yy);
    if (wholePixelMove) {
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    } else if (shrinkX > 4.0 / 3 || shrinkY > 4.0 / 3) {
        int count = 0;
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &count, pixman_double_to_fixed(std::max(shrinkX, 1.0)), pixman_double_to_fixed(std::max(shrinkY, 1.0)),
            PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
        if (!params || !pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count))
            pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        std::free(params);
    } else {
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
}

} // namespace

void PaintImageSampled(cairo_t* cr, const void* pixels, int width, int height, int rowBytes,
                       const cairo_matrix_t& toDevice, double alpha, double areaLeft, double areaTop,
                       double areaRight, double areaBottom) {
    if (!cr || !pixels || width <= 0 || height <= 0 || rowBytes % 4 != 0 || rowBytes / 4 < width || !(alpha > 0))
        return;
    cairo_matrix_t inverse = toDevice;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return;

    // The device pixels the image can reach, within the area: its box, with
    // half an image pixel and two device pixels more for the filters.
    double xs[4] = {0, double(width), 0, double(width)}, ys[4] = {0, 0, double(height), double(height)};
    double boxLeft = HUGE_VAL, boxTop = HUGE_VAL, boxRight = -HUGE_VAL, boxBottom = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_matrix_transform_point(&toDevice, &x, &y);
        boxLeft = std::min(boxLeft, x), boxRight = std::max(boxRight, x);
        boxTop = std::min(boxTop, y), boxBottom = std::max(boxBottom, y);
    }
    const double spare =
        2 + std::ceil((std::hypot(toDevice.xx, toDevice.yx) + std::hypot(toDevice.xy, toDevice.yy)) / 2);
    const double left = std::max(std::floor(boxLeft) - spare, areaLeft);
    const double top = std::max(std::floor(boxTop) - spare, areaTop);
    const double right = std::min(std::ceil(boxRight) + spare, areaRight);
    const double bottom = std::min(std::ceil(boxBottom) + spare, areaBottom);
    if (!(right > left && bottom > top)) return;
    if (!(right - left < 1e6 && bottom - top < 1e6)) return;
    const int x0 = int(std::floor(left)), y0 = int(std::floor(top));
    const int w = int(std::ceil(right)) - x0, h = int(std::ceil(bottom)) - y0;

    cairo_surface_t* sampled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(sampled) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(sampled);
        return;
    }
    cairo_surface_flush(sampled);
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                      static_cast<uint32_t*>(const_cast<void*>(pixels)), rowBytes);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(sampled)),
                                 cairo_image_surface_get_stride(sampled));
    pixman_color_t alphaColor{0, 0, 0, uint16_t(std::lround(std::min(alpha, 1.0) * 65535))};
    pixman_image_t* mask = alpha < 1 ? pixman_image_create_solid_fill(&alphaColor) : nullptr;
    if (source && target && (mask || alpha >= 1)) {
        SetSampling(source, toDevice, inverse);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
        pixman_image_composite32(PIXMAN_OP_SRC, source, mask, target, x0, y0, 0, 0, 0, 0, w, h);
        cairo_surface_mark_dirty(sampled);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, sampled, x0, y0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (mask) pixman_image_unref(mask);
    if (target) pixman_image_unref(target);
    if (source) pixman_image_unref(source);
    cairo_surface_destroy(sampled);
}

} // namespace qvh::gfx
