#pragma once
// Pictures for the tests that look at pixels: a cairo ARGB32 image, blank in
// one colour or read from a PNG file, with a raster port to draw into it.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/view_port.h"
#include "om/unknown.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

// 0xRRGGBB of a pixel of an ARGB32 image surface (the surface flushed first).
uint32_t PixelAt(cairo_surface_t* surface, int x, int y);

// --- Pixels as the image keeps them -------------------------------------------------
// An ARGB32 image keeps a pixel as one 32-bit word in the machine's order,
// premultiplied 0xAARRGGBB, its rows `rowBytes` apart (a row may be padded).

// The word of pixel (x, y) of rows `rowBytes` apart, alpha included.
uint32_t ArgbAt(const void* base, ptrdiff_t rowBytes, int x, int y);
void SetArgbAt(void* base, ptrdiff_t rowBytes, int x, int y, uint32_t argb);
// The word of a pixel of an image surface, alpha included (flushed first).
uint32_t ArgbAt(cairo_surface_t* surface, int x, int y);
// Every pixel of an image surface set to `argb(x, y)` (the surface marked dirty).
void FillArgb(cairo_surface_t* surface, const std::function<uint32_t(int x, int y)>& argb);
// The words of an image surface row by row (flushed first).
std::vector<uint32_t> ArgbPixels(cairo_surface_t* surface);
// The bytes of the pixels row by row, without the padding at the rows' ends:
// of `width` x `height` pixels of rows `rowBytes` apart, of an image surface
// (flushed first), or of its pixels in columns left..right and rows
// top..bottom (the ends excluded).
std::vector<uint8_t> PixelBytes(const void* base, ptrdiff_t rowBytes, int width, int height);
std::vector<uint8_t> PixelBytes(cairo_surface_t* surface);
std::vector<uint8_t> PixelBytes(cairo_surface_t* surface, int left, int top, int right, int bottom);
// The pixels whose words differ between two image surfaces of the same size.
int64_t DifferentPixels(cairo_surface_t* a, cairo_surface_t* b);

// Within `tolerance` of each other in every channel (0xRRGGBB values).
bool NearWithin(uint32_t a, uint32_t b, int tolerance);
// Within 3 of each other in every channel.
inline bool Near(uint32_t a, uint32_t b) { return NearWithin(a, b, 3); }

// A colour as cairo takes it: red, green and blue from 0 to 1.
struct Colour {
    double r, g, b;
};

class Picture {
public:
    // A picture of `width` x `height` painted in `background`.
    Picture(int width, int height, Colour background = Colour{1.0, 1.0, 1.0});
    // The picture a PNG file holds; Ok() says whether it could be read.
    explicit Picture(const std::string& pngFile);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Ok() const;
    int Width() const;
    int Height() const;
    cairo_surface_t* Surface() const { return fSurface; }
    // A raster port on the picture, made when first asked for.
    IViewPort* Port() const;

    // 0xRRGGBB of a pixel.
    uint32_t At(int x, int y) const { return PixelAt(fSurface, x, y); }
    // The pixels that differ from `other`'s (pictures of the same size).
    int64_t Differences(const Picture& other) const;
    // Whether a pixel of the rectangle is darker than `level` in every channel.
    bool HasInk(int left, int top, int right, int bottom, int level = 100) const;
    // Whether a pixel of the rectangle is Near `rgb`.
    bool HasColor(int left, int top, int right, int bottom, uint32_t rgb, int tolerance = 3) const;
    // Writes the picture to a PNG file (to look at a failure).
    void Save(const std::string& pngFile) const;

private:
    cairo_surface_t* fSurface;
    mutable InterfacePtr<IViewPort> fPort;
};

} // namespace qvh::test
