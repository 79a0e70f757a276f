/*
 * Reads, writes and compares the 32-bit pixels of cairo image surfaces, and wraps one such surface
 * in Picture, which is either painted with a background or loaded from a PNG. The free functions
 * reach the surface's memory directly, so they flush cairo first, and the one that writes marks
 * the surface dirty afterwards. Picture draws through a raster port made on its surface, and its
 * comparisons and searches read pixels one by one.
 */
#include "testkit/picture.h"

#include <cstdlib>
#include <cstring>
#include "testkit/host_hooks.h"

namespace qvh::test {

// Drops the alpha byte: 0xFF102030 and 0x00102030 both read as 0x102030.
uint32_t PixelAt(cairo_surface_t* surface, int x, int y) { return ArgbAt(surface, x, y) & 0xFFFFFF; }

// The bytes are copied with memcpy, so `base` needs no alignment, and the value comes out in
// native byte order, as cairo stores ARGB32. With 1600 bytes a row, pixel (3, 2) is at 2 * 1600 +
// 3 * 4 = 3212. The caller keeps x and y inside the buffer.
uint32_t ArgbAt(const void* base, ptrdiff_t rowBytes, int x, int y) {
    uint32_t argb = 0;
    std::memcpy(&argb, static_cast<const unsigned char*>(base) + y * rowBytes + static_cast<ptrdiff_t>(x) * 4, 4);
    return argb;
}

void SetArgbAt(void* base, ptrdiff_t rowBytes, int x, int y, uint32_t argb) {
    std::memcpy(static_cast<unsigned char*>(base) + y * rowBytes + static_cast<ptrdiff_t>(x) * 4, &argb, 4);
}

uint32_t ArgbAt(cairo_surface_t* surface, int x, int y) {
    // Drawing that cairo still holds back must reach memory before the direct read.
    cairo_surface_flush(surface);
    return ArgbAt(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), x, y);
}

// Calls `argb` once per pixel, row by row from the top. The value is stored as it is, so on an
// ARGB32 surface it is a premultiplied colour.
void FillArgb(cairo_surface_t* surface, const std::function<uint32_t(int x, int y)>& argb) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) SetArgbAt(data, stride, x, y, argb(x, y));
    // Tells cairo that its memory changed behind its back; without this it may go on using what it
    // cached earlier.
    cairo_surface_mark_dirty(surface);
}

std::vector<uint32_t> ArgbPixels(cairo_surface_t* surface) {
    const std::vector<uint8_t> bytes = PixelBytes(surface);
    std::vector<uint32_t> pixels(bytes.size() / 4);
    // An empty vector may have a null data pointer, which memcpy must not get even for zero bytes.
    if (!bytes.empty()) std::memcpy(pixels.data(), bytes.data(), bytes.size());
    return pixels;
}

// Packs the rows without their padding: 3 pixels in rows of 16 bytes give 12 bytes a row. A width
// or height of zero or less gives an empty result.
std::vector<uint8_t> PixelBytes(const void* base, ptrdiff_t rowBytes, int width, int height) {
    std::vector<uint8_t> bytes;
    if (width <= 0 || height <= 0) return bytes;
    bytes.reserve(static_cast<size_t>(width) * 4 * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(base) + y * rowBytes;
        bytes.insert(bytes.end(), row, row + static_cast<size_t>(width) * 4);
    }
    return bytes;
}

std::vector<uint8_t> PixelBytes(cairo_surface_t* surface) {
    return PixelBytes(surface, 0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
}

// `right` and `bottom` are exclusive: left 2 and right 5 give 3 pixels a row. The rectangle is not
// clipped to the surface, so the caller keeps it inside.
std::vector<uint8_t> PixelBytes(cairo_surface_t* surface, int left, int top, int right, int bottom) {
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo answers null data for a surface that is in error or finished.
    if (!data) return {};
    return PixelBytes(data + static_cast<ptrdiff_t>(top) * stride + static_cast<ptrdiff_t>(left) * 4, stride,
                      right - left, bottom - top);
}

// Pairs pixels by index and compares alpha too. Pixels past the end of the shorter list are not
// counted, and an index means the same position in both only when the widths are equal.
int64_t DifferentPixels(cairo_surface_t* a, cairo_surface_t* b) {
    const std::vector<uint32_t> p = ArgbPixels(a), q = ArgbPixels(b);
    int64_t count = 0;
    for (size_t i = 0; i < p.size() && i < q.size(); ++i) count += p[i] != q[i];
    return count;
}

// Compares blue, green and red separately and ignores alpha. 0x102030 and 0x122030 differ by 2 in
// red, so they match at tolerance 2 but not at 1.
bool NearWithin(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// When cairo can't make the surface it returns one in an error state rather than null, so the
// calls here do nothing harmful and Ok() answers false. The background is opaque.
Picture::Picture(int width, int height, Colour background)
    : fSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    cairo_t* cr = cairo_create(fSurface);
    cairo_set_source_rgb(cr, background.r, background.g, background.b);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Picture::Picture(const std::string& pngFile) : fSurface(cairo_image_surface_create_from_png(pngFile.c_str())) {}

Picture::~Picture() {
    // The port was made on the surface, so it goes while the surface still exists.
    fPort.reset();
    cairo_surface_destroy(fSurface);
}

bool Picture::Ok() const { return cairo_surface_status(fSurface) == CAIRO_STATUS_SUCCESS; }
int Picture::Width() const { return cairo_image_surface_get_width(fSurface); }
int Picture::Height() const { return cairo_image_surface_get_height(fSurface); }

// Made on the first call and kept, so later calls get the same port with its state. The picture
// owns it; the caller only borrows it.
IViewPort* Picture::Port() const {
    if (!fPort) fPort.reset(qvh::gfx::CreateRasterPort(fSurface));
    return fPort.get();
}

// The bounds come from this picture alone, so whatever a larger `other` has beyond them is not
// counted.
int64_t Picture::Differences(const Picture& other) const {
    int64_t count = 0;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) count += At(x, y) != other.At(x, y);
    return count;
}

// Ink is a pixel whose three channels are all below `level`: at level 128, 0x7F7F7F counts but
// pure red, 0xFF0000, does not. `right` and `bottom` are exclusive.
bool Picture::HasInk(int left, int top, int right, int bottom, int level) const {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = At(x, y);
            if (int((p >> 16) & 0xFF) < level && int((p >> 8) & 0xFF) < level && int(p & 0xFF) < level) return true;
        }
    return false;
}

bool Picture::HasColor(int left, int top, int right, int bottom, uint32_t rgb, int tolerance) const {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (NearWithin(At(x, y), rgb, tolerance)) return true;
    return false;
}

void Picture::Save(const std::string& pngFile) const {
    cairo_surface_flush(fSurface);
    cairo_surface_write_to_png(fSurface, pngFile.c_str());
}

} // namespace qvh::test
