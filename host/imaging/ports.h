#pragma once
// Images, image lists, colour spaces, raster ports, drawing ports and render
// options of the graphics manager (images.cpp, color_spaces.cpp, ports.cpp,
// render_options.cpp, playback.cpp).
//
// Threads: an image, a colour space and a raster port do not change once
// made, so any number of drawing ports on them may draw at once, each from
// its own thread. A drawing port and a render options object belong to the
// thread that uses them; nothing here is shared mutable state except the
// counts, which are atomic. An image list changes only while its owner adds
// to it (under its own lock).
#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "graphics.h"
#include "object.h"
#include "procs.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace qvi {

// Whether `object` (nil allowed) is of the class whose class-name text is `name`.
bool IsOfClassNamed(const Object* object, const char* name);

// --- Colour spaces: opaque tokens (no colour is ever converted) ---
struct ColorSpace : Object {
    ColorSpace() noexcept;
    ~ColorSpace();
    int32_t family = 1;               // 0 grey, 1 RGB; -1 a calibrated space
    uint8_t flags = 0;
    TYVObjectPtr profile = nullptr;   // calibrated spaces: counted
};
ColorSpace* ColorSpaceOf(TYVObjectPtr handle, bool quiet = false);
// A new colour space of `family` (0 grey, 1 RGB) with one count.
ColorSpace* NewBaseColorSpaceObject(int32_t family, uint8_t flags);

// --- Images ---
inline constexpr int32_t kHostPixelFormat = 1;   // ARGB32 premultiplied, native words

struct Image : Object {
    Image() noexcept;
    ~Image();
    int32_t bounds[4] = {0, 0, 0, 0};   // device pixels
    int32_t bitsPerPixel = 32;
    int32_t encoding = kHostPixelFormat;
    int32_t rowBytes = 0;
    uint8_t* base = nullptr;               // the first row's first pixel
    TYVObjectPtr colorSpace = nullptr;     // counted; nil: none
    TYVSharedBufferPtr buffer = nullptr;   // counted: the pixels of NewImage
    std::vector<uint8_t> ownPixels;        // the pixels of NewAlloc
    void* decode = nullptr;
    void* chromaKey = nullptr;
    void* matteColor = nullptr;
    TYVObjectPtr dataDescription = nullptr;   // counted; nil: none
    int32_t Width() const { return bounds[2] - bounds[0]; }
    int32_t Height() const { return bounds[3] - bounds[1]; }
};
Image* ImageOf(TYVObjectPtr handle, bool quiet = false);

struct ImageList : Object {
    ImageList() noexcept;
    ~ImageList();
    std::mutex lock;
    std::vector<Image*> images;   // counted
};
ImageList* ImageListOf(TYVObjectPtr handle, bool quiet = false);

// --- Render options: values kept, and those playback honours ---
struct RenderOptions : Object {
    RenderOptions() noexcept;
    ~RenderOptions();
    int32_t kind = 0;                        // as passed to NewRenderOptions
    uint32_t groupPortOptionsMask = 0;
    uint32_t portOptions = 0;
    int32_t greekSize = 0;                   // device pixels; 0: never greek
    double greekRed = 0.4, greekGreen = 0.4, greekBlue = 0.4;
    TYVObjectPtr greekColorSpace = nullptr;  // counted; nil: none
    TYVObjectPtr colorConvertOptions = nullptr;   // counted; nil: none
    float linearizationGamma = 1.0f;
    std::vector<int16_t> visibility;
    int32_t wireFrameMode = 0;
};
RenderOptions* RenderOptionsOf(TYVObjectPtr handle, bool quiet = false);
// PortOptions on `options`: op 0 replaces them with `value`, 1 adds its bits,
// 2 removes them; `*previous` (nil allowed) receives them as they were.
TYVErrorPtr ApplyPortOptions(const char* where, uint32_t& options, int32_t op, uint32_t value, uint32_t* previous);

// --- Raster ports (on one image) and drawing ports (on a raster port) ---
struct RasterPort : Object {
    RasterPort() noexcept;
    ~RasterPort();
    Image* image = nullptr;   // counted
};
RasterPort* RasterPortOf(TYVObjectPtr handle, bool quiet = false);

// What a drawing applies while it plays graphics back (copied from the
// render options at StartDrawing, so the options may change or go).
struct DrawingSettings {
    int32_t greekSize = 0;
    double greekRed = 0.4, greekGreen = 0.4, greekBlue = 0.4;
    std::vector<int16_t> visibility;
};

struct DrawingPort : Object {
    DrawingPort() noexcept;
    ~DrawingPort();
    RasterPort* rasterPort = nullptr;          // counted
    TYVObjectPtr colorConvertOptions = nullptr;   // counted; nil: none
    TYVErrorPtr error = nullptr;               // counted; nil: none
    TYVObjectPtr dictionary = nullptr;         // counted; nil: none yet (dictionary.cpp)
    uint32_t portOptions = 0;
    // Graphic space to device pixels, as given (single precision).
    float drawingMatrix[6] = {1, 0, 0, 1, 0, 0};

    // Between StartDrawing and EndDrawing.
    enum class State { kIdle, kStartedEmpty, kDrawing } state = State::kIdle;
    int32_t mode = 0, flags = 0, quality = 0;
    int32_t area[4] = {0, 0, 0, 0};   // device pixels, within the image
    // The rectangles the area is the union of, when it is more than one
    // (the L of a diagonal scroll): the pixels between them in the area's
    // box are not the drawing's to change.
    std::vector<std::array<int32_t, 4>> areaRects;
    DrawingSettings settings;
    // Over exactly the area's pixels of the image.
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // A layer port of a compositor whose fault injection asks for a port
    // error: EndDrawing leaves an error on the port (compositor.cpp).
    bool errorAfterDrawing = false;
};
DrawingPort* DrawingPortOf(TYVObjectPtr handle, bool quiet = false);

// Playback (playback.cpp).
TYVErrorPtr PlaybackStart(DrawingPort& port, const int32_t area[4], const RenderOptions* options, int8_t* draw);
TYVErrorPtr PlaybackDraw(DrawingPort& port, const Graphic& graphic);
void PlaybackEnd(DrawingPort& port);
// Clips a drawing port that draws to the union of `rects` (device pixels).
void PlaybackClipToRects(DrawingPort& port, std::span<const std::array<int32_t, 4>> rects);
// StartDrawing for the rectangles of a changed area (nil: the whole image).
TYVErrorPtr StartDrawingOnArea(DrawingPort& port, const float matrix[6], TYVObjectPtr changedArea,
                               const RenderOptions* options, int8_t* draw);

// Changed areas (compositor.cpp): nil for what is not one.
struct ChangedArea;
const std::vector<std::array<int32_t, 4>>* ChangedAreaRects(TYVObjectPtr handle);

// Matrix from six single-precision values {a, b, c, d, tx, ty}; false when
// one is not finite or the matrix cannot be inverted.
bool MatrixFromFloats(const float values[6], Matrix* matrix);

// The procedures of each file, gathered into ImageProcs and PortProcs.
std::span<const ProcAddress> ImageObjectProcs();
std::span<const ProcAddress> ColorSpaceProcs();
std::span<const ProcAddress> RasterPortProcs();
std::span<const ProcAddress> RenderOptionsProcs();
std::span<const ProcAddress> CompositorProcs();

} // namespace qvi
