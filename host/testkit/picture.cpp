#include "testkit/picture.h"

#include <cstdlib>

namespace qvh::test {

uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

bool NearWithin(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

Picture::Picture(int width, int height, Colour background)
    : fSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    cairo_t* cr = cairo_create(fSurface);
    cairo_set_source_rgb(cr, background.r, background.g, background.b);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Picture::Picture(const std::string& pngFile) : fSurface(cairo_image_surface_create_from_png(pngFile.c_str())) {}

Picture::~Picture() {
    fPort.reset();
    cairo_surface_destroy(fSurface);
}

bool Picture::Ok() const { return cairo_surface_status(fSurface) == CAIRO_STATUS_SUCCESS; }
int Picture::Width() const { return cairo_image_surface_get_width(fSurface); }
int Picture::Height() const { return cairo_image_surface_get_height(fSurface); }

IViewPort* Picture::Port() const {
    if (!fPort) fPort.reset(qvh::gfx::CreateRasterPort(fSurface));
    return fPort.get();
}

int64_t Picture::Differences(const Picture& other) const {
    int64_t count = 0;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) count += At(x, y) != other.At(x, y);
    return count;
}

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
