/*
 * Paints 32-bit premultiplied pixels through any invertible affine matrix by resampling them with
 * pixman into a temporary cairo surface laid out in device pixels, then painting that surface
 * unscaled. PaintImageSampled checks its input, averages very strongly shrunk images down with
 * Reduce, works out which device pixels to fill, and leaves the choice of filter to SetSampling.
 * The source pixels are only read, and nothing is kept between calls.
 */
#include "gfx/image_sampling.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qvh::gfx {
namespace {

// Device pixels to image pixels, and the filter.
void SetSampling(pixman_image_t* source, const cairo_matrix_t& toDevice, const cairo_matrix_t& inverse) {
    // pixman asks, for each target pixel, where to read in the source, so it takes the inverse
    // matrix. The third row stays 0, 0, 1 from the identity. The entries must already fit 16.16
    // numbers; PaintImageSampled checks that before calling.
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(inverse.xx);
    transform.matrix[0][1] = pixman_double_to_fixed(inverse.xy);
    transform.matrix[0][2] = pixman_double_to_fixed(inverse.x0);
    transform.matrix[1][0] = pixman_double_to_fixed(inverse.yx);
    transform.matrix[1][1] = pixman_double_to_fixed(inverse.yy);
    transform.matrix[1][2] = pixman_double_to_fixed(inverse.y0);
    pixman_image_set_transform(source, &transform);
    // The comparisons are exact on purpose: only then does every device pixel centre fall on an
    // image pixel centre, so that the nearest filter copies the pixels unchanged.
    const bool wholePixelMove = toDevice.xx == 1 && toDevice.yy == 1 && toDevice.yx == 0 && toDevice.xy == 0 &&
                                toDevice.x0 == std::floor(toDevice.x0) && toDevice.y0 == std::floor(toDevice.y0);
    // How many image pixels one step along device x, and one along device y, passes over: 2 for an
    // image drawn at half size, 1 for one that is only rotated.
    const double shrinkX = std::hypot(inverse.xx, inverse.yx), shrinkY = std::hypot(inverse.xy, inverse.yy);
    if (wholePixelMove) {
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
    } else if (shrinkX > 4.0 / 3 || shrinkY > 4.0 / 3) {
        // Bilinear reads just two pixels each way, so at a shrink of 3 it would skip some; the box
        // kernel widens with the shrink. The max keeps an enlarged axis at a width of 1 when only
        // the other one shrinks.
        int count = 0;
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &count, pixman_double_to_fixed(std::max(shrinkX, 1.0)), pixman_double_to_fixed(std::max(shrinkY, 1.0)),
            PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
        // pixman copies the parameters, so they can be freed right after. If the kernel cannot be
        // made or set, the image is still drawn, with the bilinear filter.
        if (!params || !pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count))
            pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        std::free(params);
    } else {
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
}

// Beyond this many image pixels to a device pixel the box filter's kernel no
// longer fits pixman's fixed-point numbers (it reports an internal error and
// draws garbage): the image is first averaged down by whole blocks.
constexpr double kMaxShrink = 256;
// The shrink aimed at after block averaging: at 1000 the blocks are ceil(1000 / 64) = 16 pixels
// wide, which leaves 62.5 for the box filter.
constexpr double kShrinkAfterReduction = 64;
// The largest magnitude pixman's 16.16 fixed-point matrix entries hold.
constexpr double kMaxFixed = 32767;

// Premultiplied pixels averaged over blocks of fx x fy (the last ones
// smaller), each block one pixel.
std::vector<uint32_t> Reduce(const void* pixels, int width, int height, int rowBytes, int fx, int fy, int* outWidth,
                             int* outHeight) {
    // Rounded up so that the last pixels get a block too: 10 pixels in blocks of 4 make 3 blocks,
    // the last one averaging 2 pixels.
    const int w = (width + fx - 1) / fx, h = (height + fy - 1) / fy;
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            uint64_t sum[4] = {0, 0, 0, 0}, count = 0;
            for (int y = by * fy; y < std::min(height, (by + 1) * fy); ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(pixels) +
                                                                    size_t(y) * size_t(rowBytes));
                for (int x = bx * fx; x < std::min(width, (bx + 1) * fx); ++x, ++count)
                    for (int c = 0; c < 4; ++c) sum[c] += (row[x] >> (8 * c)) & 0xFF;
            }
            uint32_t p = 0;
            // Rounds to nearest: a sum of 7 over 2 pixels gives (7 + 1) / 2 = 4. All channels
            // round alike, so no colour ends up above its alpha and the result stays validly
            // premultiplied. Each block holds at least one pixel, so count is not 0.
            for (int c = 0; c < 4; ++c) p |= uint32_t((sum[c] + count / 2) / count) << (8 * c);
            out[size_t(by) * size_t(w) + size_t(bx)] = p;
        }
    *outWidth = w;
    *outHeight = h;
    return out;
}

} // namespace

void PaintImageSampled(cairo_t* cr, const void* pixels, int width, int height, int rowBytes,
                       const cairo_matrix_t& toDevice, double alpha, double areaLeft, double areaTop,
                       double areaRight, double areaBottom) {
    // Written as !(alpha > 0) so that NaN is turned away as well.
    if (!cr || !pixels || width <= 0 || height <= 0 || rowBytes % 4 != 0 || rowBytes / 4 < width || !(alpha > 0))
        return;
    cairo_matrix_t inverse = toDevice;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return;

    // An image made smaller than pixman's filters can take is averaged down
    // first; one still too small for them (thinner than a 256th of a device
    // pixel) adds nothing to any pixel and is left out.
    std::vector<uint32_t> reduced;
    cairo_matrix_t reducedToDevice = toDevice;
    const double shrinkX = std::hypot(inverse.xx, inverse.yx), shrinkY = std::hypot(inverse.xy, inverse.yy);
    if (shrinkX > kMaxShrink || shrinkY > kMaxShrink) {
        // Capped at the image's size: 10 pixels at a shrink of 1000 become one block of 10,
        // leaving 100. At a shrink of 10000 the same block leaves 1000, still too much, and the
        // check below gives up.
        const int fx = shrinkX > kMaxShrink ? int(std::min<double>(width, std::ceil(shrinkX / kShrinkAfterReduction))) : 1;
        const int fy = shrinkY > kMaxShrink ? int(std::min<double>(height, std::ceil(shrinkY / kShrinkAfterReduction))) : 1;
        // Reduce gets the old size by value and writes the new one at its end, so the same
        // variables can serve for both. `reduced` owns the pixels from here on and has to outlive
        // the pixman source made over them.
        reduced = Reduce(pixels, width, height, rowBytes, fx, fy, &width, &height);
        pixels = reduced.data();
        rowBytes = width * 4;
        cairo_matrix_t blocks;
        cairo_matrix_init_scale(&blocks, fx, fy);
        // cairo applies the first factor first: a block's position is scaled to image pixels, then
        // taken to the device.
        cairo_matrix_multiply(&reducedToDevice, &blocks, &toDevice);
        inverse = reducedToDevice;
        if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return;
        if (std::hypot(inverse.xx, inverse.yx) > kMaxShrink || std::hypot(inverse.xy, inverse.yy) > kMaxShrink) return;
    }
    // Larger entries would overflow in pixman_double_to_fixed. The offsets count too, so an image
    // placed very far away can be dropped here. The negated comparison also catches NaN.
    for (double v : {inverse.xx, inverse.yx, inverse.xy, inverse.yy, inverse.x0, inverse.y0})
        if (!(std::abs(v) < kMaxFixed)) return;
    const cairo_matrix_t& imageToDevice = reducedToDevice;

    // The device pixels the image can reach, within the area: its box, with
    // half an image pixel and two device pixels more for the filters.
    double xs[4] = {0, double(width), 0, double(width)}, ys[4] = {0, 0, double(height), double(height)};
    double boxLeft = HUGE_VAL, boxTop = HUGE_VAL, boxRight = -HUGE_VAL, boxBottom = -HUGE_VAL;
    // All four corners are needed, as a rotation or skew can make any of them the outermost.
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_matrix_transform_point(&imageToDevice, &x, &y);
        boxLeft = std::min(boxLeft, x), boxRight = std::max(boxRight, x);
        boxTop = std::min(boxTop, y), boxBottom = std::max(boxBottom, y);
    }
    // Half an image pixel measured in device pixels, plus two: at ten times the size that is 2 +
    // (10 + 10) / 2 = 12.
    const double spare =
        2 + std::ceil((std::hypot(imageToDevice.xx, imageToDevice.yx) + std::hypot(imageToDevice.xy, imageToDevice.yy)) / 2);
    const double left = std::max(std::floor(boxLeft) - spare, areaLeft);
    const double top = std::max(std::floor(boxTop) - spare, areaTop);
    const double right = std::min(std::ceil(boxRight) + spare, areaRight);
    const double bottom = std::min(std::ceil(boxBottom) + spare, areaBottom);
    if (!(right > left && bottom > top)) return;
    // Keeps the conversions to int below within range.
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
    // pixman's colour channels have 16 bits, so an alpha of 0.5 becomes 32768. The mask's alpha
    // scales all four source channels, as premultiplied pixels need.
    pixman_color_t alphaColor{0, 0, 0, uint16_t(std::lround(std::min(alpha, 1.0) * 65535))};
    pixman_image_t* mask = alpha < 1 ? pixman_image_create_solid_fill(&alphaColor) : nullptr;
    // A null mask is expected at full opacity and a failed allocation otherwise; the alpha test
    // tells the two apart.
    if (source && target && (mask || alpha >= 1)) {
        SetSampling(source, imageToDevice, inverse);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
        // The source origin (x0, y0) makes target pixel (0, 0) sample device pixel (x0, y0).
        // Without repeat, reads outside the image are transparent, which blends its edges.
        pixman_image_composite32(PIXMAN_OP_SRC, source, mask, target, x0, y0, 0, 0, 0, 0, w, h);
        cairo_surface_mark_dirty(sampled);
        cairo_save(cr);
        // The samples are already in device pixels, so the caller's matrix must not apply again.
        // Its clip still does, and the restore brings matrix and source back.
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
