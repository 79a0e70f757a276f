// The compositor of a platform window, on OpenGL (EGL on Mesa, headless),
// with the changed areas its passes take.
//
// A compositor keeps two copies of what its window shows: the layer image
// (host pixels, what the layer ports draw into with the same playback as
// every other port) and the window's composition on the GPU (a texture
// attached to a framebuffer object). Compositing uploads the drawn
// rectangles of the layer image into a layer texture and draws them into the
// composition; a scroll moves the composition on the GPU (and the layer
// image with it); the end of a pass reads the composited rectangles back
// through a pixel-pack buffer and presents them into the platform window.
// The copies are exact (nearest texels, no blending), so the window shows
// byte for byte what the layer image holds, except where XOR feedback is
// drawn over it on the GPU.
//
// The OpenGL context is made at the first composite, so a window that never
// draws on the GPU never makes one. Main thread only.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "errors.h"
#include "gl/gl_context.h"
#include "imaging/zeb_procs.h"
#include "ports.h"
#include "qvimaging_api.h"
#include "toolkit/ui_node.h"

namespace qvi {

using Rect = std::array<int32_t, 4>;

// Rectangles are left, top, right, bottom in device pixels, with right and bottom exclusive. The
// list may hold overlapping or repeated rectangles; nothing merges them.
struct ChangedArea : Object {
    ChangedArea() noexcept;
    std::vector<Rect> rects;
};

namespace {

const ClassInfo kChangedAreaClass{"ZEBChangedArea", {}};
const ClassInfo kCompositorClass{"ZEBCompositor", {}};

TYVErrorPtr Bad(const std::string& text) { return NewCoreError(kBadArgument, text); }

// Inverted rectangles count as empty too, so a width or height taken after this test is positive.
bool Empty(const Rect& r) { return r[2] <= r[0] || r[3] <= r[1]; }
// A miss gives one fixed empty value: {0,0,10,10} and {10,0,20,10} share just an edge, which would
// leave {10,0,10,10}, and the answer is {0,0,0,0}.
Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]), std::min(a[3], b[3])};
    if (Empty(r)) return {0, 0, 0, 0};
    return r;
}

// The class is told by the address of its ClassInfo, not by its name, so the cast below is reached
// just for objects built with kChangedAreaClass.
ChangedArea* AreaOf(TYVObjectPtr handle) {
    Object* object = ObjectFromHandle(handle);
    return object && object->primary.classInfo == &kChangedAreaClass ? static_cast<ChangedArea*>(object) : nullptr;
}

// --- Test hooks: faults and the call log --------------------------------------

std::atomic<int32_t> gFault{0};
std::atomic<bool> gRecording{false};
std::mutex gLogLock;
std::vector<std::string> gLog;
std::atomic<int64_t> gStats[5];   // passes, presents, read-back ns, read-back bytes, upload ns

constexpr int32_t kFaultDecline = 1, kFaultFullWindow = 2, kFaultPortError = 3, kFaultCompositorError = 4,
                  kFaultNoContext = 5, kFaultLayerPortRefused = 6;

std::string RectsText(const std::vector<Rect>& rects) {
    std::string text;
    for (const Rect& r : rects) {
        if (!text.empty()) text += ' ';
        text += "[" + std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," +
                std::to_string(r[3]) + "]";
    }
    return text.empty() ? "none" : text;
}

// The flag is read without the lock, so a call while recording is off leaves the mutex alone. The
// caller has built the line's text by then either way.
void Log(const std::string& line) {
    if (!gRecording.load()) return;
    std::lock_guard guard(gLogLock);
    gLog.push_back(line);
}

int64_t NanosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

// --- Changed areas ------------------------------------------------------------------

TYVErrorPtr NewChangedArea(TYVObjectPtr* result, int32_t) {
    if (!result) return Bad("NewChangedArea: nil result");
    auto* area = new (std::nothrow) ChangedArea();
    *result = HandleOf(area);
    return area ? nullptr : CoreError(kOutOfMemory);
}

TYVErrorPtr AddDeviceRect(TYVObjectPtr handle, const int32_t rect[4]) {
    ChangedArea* area = AreaOf(handle);
    if (!area || !rect) return Bad("AddDeviceRect: not a changed area");
    const Rect r{rect[0], rect[1], rect[2], rect[3]};
    // An empty rectangle is dropped without an error, so the count of rectangles may stay the same
    // after a successful call.
    if (!Empty(r)) area->rects.push_back(r);
    return nullptr;
}

TYVErrorPtr EraseAll(TYVObjectPtr handle) {
    ChangedArea* area = AreaOf(handle);
    if (!area) return Bad("EraseAll: not a changed area");
    area->rects.clear();
    return nullptr;
}

// A handle that is not a changed area answers 0, the same as an empty area.
int32_t NumDeviceRects(TYVObjectPtr handle) {
    ChangedArea* area = AreaOf(handle);
    return area ? static_cast<int32_t>(area->rects.size()) : 0;
}

TYVErrorPtr GetNthDeviceRect(TYVObjectPtr handle, int32_t index, int32_t rect[4]) {
    ChangedArea* area = AreaOf(handle);
    if (!area || !rect) return Bad("GetNthDeviceRect: not a changed area");
    if (index < 0 || index >= static_cast<int32_t>(area->rects.size())) return Bad("GetNthDeviceRect: no such rectangle");
    std::copy(area->rects[index].begin(), area->rects[index].end(), rect);
    return nullptr;
}

// --- OpenGL ----------------------------------------------------------------------

// The OpenGL objects of one compositor; all made in its own context.
struct GLState {
    qvh::gl::Context* context = nullptr;
    GLuint composition = 0;   // the window's pixels
    GLuint layer = 0;         // uploads of the layer image
    GLuint scratch = 0;       // a copy of the composition while it scrolls
    GLuint framebuffer = 0;
    GLuint packBuffer = 0;
    // Bytes allocated for packBuffer. Zero after the objects are remade, which makes the next
    // Present allocate storage.
    GLsizeiptr packSize = 0;
    // The size the objects were made for; MakeCurrent compares it with the compositor's size to
    // see when they must be remade.
    int32_t width = 0, height = 0;
};

GLuint NewTexture(int32_t width, int32_t height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The size is raised to at least 1 x 1, so a window of zero size still gets texture storage
    // that can be attached to a framebuffer. The null pointer allocates the texels without filling
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(width, 1), std::max(height, 1), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    return texture;
}

// The context that made the objects must be current. OpenGL ignores the name 0 when deleting
// textures, and the names are zeroed afterwards, so calling this on a fresh or already emptied
// state deletes nothing.
void DeleteGLObjects(GLState& gl) {
    const GLuint textures[] = {gl.composition, gl.layer, gl.scratch};
    glDeleteTextures(3, textures);
    if (gl.framebuffer) glDeleteFramebuffers(1, &gl.framebuffer);
    if (gl.packBuffer) glDeleteBuffers(1, &gl.packBuffer);
    gl.composition = gl.layer = gl.scratch = gl.framebuffer = gl.packBuffer = 0;
    gl.packSize = 0;
}

// Sizes the objects for a window of `width` x `height` device pixels; the
// composition starts transparent black. False when the framebuffer is not
// complete.
bool MakeGLObjects(GLState& gl, int32_t width, int32_t height) {
    DeleteGLObjects(gl);
    // Recorded before anything can fail, so the state describes the size that was attempted. On
    // return the new framebuffer is still bound, which MakeCurrent relies on at first use.
    gl.width = width, gl.height = height;
    gl.composition = NewTexture(width, height);
    gl.layer = NewTexture(width, height);
    gl.scratch = NewTexture(width, height);
    glGenFramebuffers(1, &gl.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.composition, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glGenBuffers(1, &gl.packBuffer);
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Texel rows and window rows in the same order: row y of the window is
    // row y of every texture.
    glOrtho(0, std::max(width, 1), 0, std::max(height, 1), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return glGetError() == GL_NO_ERROR;
}

// Draws `texture` into the composition, moved by (dx, dy) pixels, within
// `rect` (window pixels).
void DrawTexture(const GLState& gl, GLuint texture, const Rect& rect, int32_t dx, int32_t dy) {
    if (Empty(rect)) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Replace mode takes colour and alpha straight from the texture, whatever glColor4f was last
    // set to, for instance by DrawXORPaths.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float w = static_cast<float>(gl.width), h = static_cast<float>(gl.height);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(static_cast<float>(dx), static_cast<float>(dy));
    glTexCoord2f(1, 0), glVertex2f(w + dx, static_cast<float>(dy));
    glTexCoord2f(1, 1), glVertex2f(w + dx, h + dy);
    glTexCoord2f(0, 1), glVertex2f(static_cast<float>(dx), h + dy);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
}

// --- The compositor -----------------------------------------------------------------

struct Compositor : Object {
    Compositor() noexcept : Object(kCompositorClass, &DestroyAs<Compositor>) {}
    ~Compositor() {
        Release(ObjectFromHandle(error));
        Release(passArea);
        Release(layerRaster);
        Release(layer);
        if (gl.context) {
            // The objects can be deleted just while their own context is current, so it is
            // switched in and the caller's context put back afterwards. If the caller's context
            // was this one, none is left current, because it is destroyed on the next line.
            qvh::gl::Context* previous = qvh::gl::GetCurrentContext();
            if (qvh::gl::MakeCurrent(gl.context)) DeleteGLObjects(gl);
            qvh::gl::MakeCurrent(previous == gl.context ? nullptr : previous);
            qvh::gl::DestroyContext(gl.context);
        }
    }

    qelui::ui::WeakPtr<qelui::ui::OS_Window> window;
    int32_t contextID = 0;
    int32_t width = 0, height = 0;
    TYVErrorPtr error = nullptr;   // counted
    Image* layer = nullptr;        // counted
    RasterPort* layerRaster = nullptr;   // counted
    DrawingPort* zebPort = nullptr;      // counted while a ZEB composition is open
    bool inPass = false;
    bool needsFullWindow = true;   // until the first full composite
    ChangedArea* passArea = nullptr;   // counted: what the open pass must draw
    // May repeat a rectangle, since the same area can be composited several times in a pass;
    // EndCompositing drops the repeats. A scroll or an XOR outline adds the whole window.
    std::vector<Rect> composited;      // what the open pass changed on the GPU
    std::vector<std::vector<float>> xorPaths;   // drawn last, in the pass
    // Set when the context or its objects cannot be made, and not cleared afterwards: from then on
    // MakeCurrent refuses at once instead of trying again in each pass.
    bool glFailed = false;
    // What the layer held when the pass cached its image: the overlays
    // drawn afterwards are shown and then taken out of the layer again.
    std::vector<uint8_t> cachedLayer;
    bool cachedInPass = false;
    GLState gl;
    // Host pixels for the whole window, tightly packed at `width` pixels a row. Just the
    // rectangles read in the present call are refreshed.
    std::vector<uint32_t> readBack;

    Rect Bounds() const { return {0, 0, width, height}; }
};

Compositor* CompositorOf(TYVObjectPtr handle) {
    Object* object = ObjectFromHandle(handle);
    return object && object->primary.classInfo == &kCompositorClass ? static_cast<Compositor*>(object) : nullptr;
}

// Replaces the error held before, giving back its count, so the compositor reports the latest
// failure.
void SetError(Compositor& c, const std::string& text) {
    Release(ObjectFromHandle(c.error));
    c.error = NewCoreError(kGeneralError, text);
}

// The layer image and its raster port at the compositor's size (new pixels
// are transparent).
bool MakeLayer(Compositor& c) {
    Release(c.layerRaster);
    Release(c.layer);
    c.layerRaster = nullptr;
    c.layer = nullptr;
    auto* image = new (std::nothrow) Image();
    if (!image) return false;
    image->bounds[2] = c.width, image->bounds[3] = c.height;
    // Four bytes a pixel: a window 640 wide has rows of 2560 bytes. Width and height are raised to
    // 1 for the allocation, so a window of zero size still has a pixel for `base` to point at,
    // while its bounds stay empty.
    image->rowBytes = std::max(c.width, 1) * 4;
    image->ownPixels.assign(static_cast<size_t>(image->rowBytes) * std::max(c.height, 1), 0);
    image->base = image->ownPixels.data();
    image->colorSpace = HandleOf(NewBaseColorSpaceObject(1, 0));
    auto* raster = new (std::nothrow) RasterPort();
    if (!raster) {
        Release(image);
        return false;
    }
    // The raster port's use of the image is counted separately from the compositor's own count,
    // which is the one the image was created with.
    raster->image = image;
    AddRef(image);
    c.layer = image;
    c.layerRaster = raster;
    return true;
}

// Makes the compositor's context current, made with its objects at first
// use; false (the compositor holding the error) when OpenGL fails.
bool MakeCurrent(Compositor& c) {
    if (c.glFailed) return false;
    if (!c.gl.context) {
        std::string why;
        if (gFault.load() != kFaultNoContext) c.gl.context = qvh::gl::CreateContext({}, &why);
        else why = "no context (injected)";
        // The steps run in order and stop at the first failure, so the objects are made with the
        // new context current. The framebuffer is left bound by MakeGLObjects, which is why the
        // return below needs no further bind.
        if (!c.gl.context || !qvh::gl::MakeCurrent(c.gl.context) || !MakeGLObjects(c.gl, c.width, c.height)) {
            c.glFailed = true;
            SetError(c, "the compositor has no OpenGL: " + why);
            return false;
        }
        return true;
    }
    // A failed switch is recorded as an error but does not set glFailed, so a later call tries
    // again.
    if (qvh::gl::GetCurrentContext() != c.gl.context && !qvh::gl::MakeCurrent(c.gl.context)) {
        SetError(c, "the compositor's OpenGL context cannot be made current");
        return false;
    }
    // Resize changes just the host side; the textures and framebuffer catch up here. Remaking them
    // clears the composition, which fits the full-window pass that Resize has asked for.
    if (c.gl.width != c.width || c.gl.height != c.height) {
        if (!MakeGLObjects(c.gl, c.width, c.height)) {
            c.glFailed = true;
            SetError(c, "the compositor's framebuffer is not complete");
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, c.gl.framebuffer);
    return true;
}

// Uploads `rects` of the layer image and draws them into the composition.
void Composite(Compositor& c, const std::vector<Rect>& rects) {
    if (rects.empty() || !c.layer || !MakeCurrent(c)) return;
    const auto start = std::chrono::steady_clock::now();
    glBindTexture(GL_TEXTURE_2D, c.gl.layer);
    // The row length is given in pixels and lets OpenGL step over the rest of a layer row when a
    // rectangle is narrower than the window. It is context state, so it is set back to 0 after the
    // loop.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, c.layer->rowBytes / 4);
    for (const Rect& given : rects) {
        const Rect r = Intersect(given, c.Bounds());
        if (Empty(r)) continue;
        // The source starts at the rectangle's first pixel. With 2560 bytes a row, a rectangle at
        // x 10, y 2 starts at 2 * 2560 + 10 * 4 = 5160. DrawTexture leaves the layer texture
        // bound, so the next turn of the loop uploads into it again.
        glTexSubImage2D(GL_TEXTURE_2D, 0, r[0], r[1], r[2] - r[0], r[3] - r[1], GL_BGRA, GL_UNSIGNED_BYTE,
                        c.layer->base + static_cast<size_t>(r[1]) * c.layer->rowBytes + static_cast<size_t>(r[0]) * 4);
        DrawTexture(c.gl, c.gl.layer, r, 0, 0);
        c.composited.push_back(r);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gStats[4] += NanosSince(start);
}

// Moves the composition and the layer image: the pixel at p + offset comes
// to p. Answers the strips the move uncovers.
std::vector<Rect> Scroll(Compositor& c, int32_t dx, int32_t dy) {
    const Rect all = c.Bounds();
    if (dx == 0 && dy == 0) return {};
    // A move by the full width or height leaves nothing to keep, so the whole window is reported
    // and no pixels are moved. The 64-bit cast lets the absolute value of the smallest int32_t be
    // taken without overflow.
    if (std::abs(static_cast<int64_t>(dx)) >= c.width || std::abs(static_cast<int64_t>(dy)) >= c.height) return {all};
    if (MakeCurrent(c)) {
        // The composition cannot be drawn into itself, since sampling a texture while it is the
        // render target is undefined. It is copied to scratch first, then drawn back shifted by
        // the negated offset.
        glBindTexture(GL_TEXTURE_2D, c.gl.scratch);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, c.width, c.height);
        DrawTexture(c.gl, c.gl.scratch, all, -dx, -dy);
    }
    if (c.layer) {
        // The part that survives is w x h. For dx = 10 in a window 100 wide, 90 columns are copied
        // from x = 10 to x = 0; for dx = -10 they go from x = 0 to x = 10.
        const int32_t w = c.width - std::abs(dx), h = c.height - std::abs(dy);
        const int32_t fromX = std::max(dx, 0), toX = std::max(-dx, 0);
        const int32_t fromY = std::max(dy, 0), toY = std::max(-dy, 0);
        const size_t row = static_cast<size_t>(c.layer->rowBytes);
        auto move = [&](int32_t y) {
            std::memmove(c.layer->base + (toY + y) * row + toX * 4, c.layer->base + (fromY + y) * row + fromX * 4,
                         static_cast<size_t>(w) * 4);
        };
        // Rows moving down are copied from the bottom up, otherwise a row would be overwritten
        // before it was read. Overlap within a single row, when the move is sideways, is handled
        // by memmove.
        if (toY > fromY)
            for (int32_t y = h - 1; y >= 0; --y) move(y);
        else
            for (int32_t y = 0; y < h; ++y) move(y);
    }
    std::vector<Rect> strips;
    if (dx > 0) strips.push_back({c.width - dx, 0, c.width, c.height});
    if (dx < 0) strips.push_back({0, 0, -dx, c.height});
    // The horizontal strip leaves out the columns already covered by the vertical one. A move of
    // (10, 5) in a 100 x 50 window gives {90,0,100,50} and {0,45,90,50}, which share no pixel.
    const int32_t left = dx < 0 ? -dx : 0, right = dx > 0 ? c.width - dx : c.width;
    if (dy > 0) strips.push_back({left, c.height - dy, right, c.height});
    if (dy < 0) strips.push_back({left, 0, right, -dy});
    return strips;
}

void DrawXORPaths(Compositor& c) {
    if (c.xorPaths.empty() || !MakeCurrent(c)) return;
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    // XOR with full red, green and blue inverts the colour, and zero alpha leaves the alpha bits
    // alone. Drawing the same outline a second time would restore the pixels.
    glColor4f(1, 1, 1, 0);
    for (const std::vector<float>& points : c.xorPaths) {
        glBegin(GL_LINE_LOOP);
        // Points come as x, y pairs and a stray last value is ignored. The half-pixel shift puts
        // the lines through pixel centres.
        for (size_t i = 0; i + 1 < points.size(); i += 2) glVertex2f(points[i] + 0.5f, points[i + 1] + 0.5f);
        glEnd();
    }
    glDisable(GL_COLOR_LOGIC_OP);
    // The whole window is marked as changed rather than the bounds of the outlines. The paths are
    // then cleared, so an outline is drawn in one pass unless it is asked for again.
    c.composited.push_back(c.Bounds());
    c.xorPaths.clear();
}

// Reads `rects` of the composition back and presents them.
void Present(Compositor& c, std::vector<Rect> rects) {
    qelui::ui::OS_Window* window = c.window.get();
    if (rects.empty() || !c.gl.context || c.glFailed || !MakeCurrent(c)) return;
    const auto start = std::chrono::steady_clock::now();
    const GLsizeiptr size = static_cast<GLsizeiptr>(c.width) * c.height * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, c.gl.packBuffer);
    // The storage holds a whole window and is allocated again just when that size changes, not for
    // each present.
    if (c.gl.packSize != size) {
        glBufferData(GL_PIXEL_PACK_BUFFER, size, nullptr, GL_STREAM_READ);
        c.gl.packSize = size;
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, c.width);
    int64_t bytes = 0;
    for (Rect& r : rects) {
        r = Intersect(r, c.Bounds());
        if (Empty(r)) continue;
        // With a pack buffer bound, glReadPixels takes its pointer argument as a byte offset into
        // that buffer. Each rectangle goes to its place in a full-window layout: at width 100, x
        // 10, y 2 the offset is (2 * 100 + 10) * 4 = 840.
        const GLintptr offset = (static_cast<GLintptr>(r[1]) * c.width + r[0]) * 4;
        glReadPixels(r[0], r[1], r[2] - r[0], r[3] - r[1], GL_BGRA, GL_UNSIGNED_BYTE,
                     reinterpret_cast<void*>(offset));
        bytes += static_cast<int64_t>(r[2] - r[0]) * (r[3] - r[1]) * 4;
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Mapping waits until the reads above have finished. They are issued together first so that
    // this wait happens once, not once for each rectangle.
    const auto* mapped = static_cast<const uint8_t*>(glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    if (mapped) {
        c.readBack.resize(static_cast<size_t>(c.width) * c.height);
        for (const Rect& r : rects) {
            if (Empty(r)) continue;
            for (int32_t y = r[1]; y < r[3]; ++y)
                std::memcpy(&c.readBack[static_cast<size_t>(y) * c.width + r[0]],
                            mapped + (static_cast<size_t>(y) * c.width + r[0]) * 4, static_cast<size_t>(r[2] - r[0]) * 4);
        }
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    gStats[2] += NanosSince(start);
    gStats[3] += bytes;
    if (!mapped) {
        SetError(c, "the compositor's pixels cannot be read back");
        return;
    }
    // The window is held weakly and may be gone by now. The pixels have been read back and timed,
    // but there is nowhere to show them and the present is not counted.
    if (!window) return;
    for (const Rect& r : rects) {
        if (Empty(r)) continue;
        // The pointer is to the rectangle's first pixel, while the row stride is that of the whole
        // window.
        window->PresentPixels(&c.readBack[static_cast<size_t>(r[1]) * c.width + r[0]], c.width * 4, r.data());
    }
    ++gStats[1];
}

// Follows the platform window's size: a new size makes a new layer image
// and asks the next pass for the whole window.
TYVErrorPtr Resize(Compositor& c) {
    int32_t width = 0, height = 0;
    // If the platform window is gone, the size becomes 0 x 0 and the compositor carries on with an
    // empty window.
    if (qelui::ui::OS_Window* window = c.window.get()) window->GetPixelSize(&width, &height);
    if (width == c.width && height == c.height) return nullptr;
    c.width = width, c.height = height;
    c.needsFullWindow = true;
    return MakeLayer(c) ? nullptr : CoreError(kOutOfMemory);
}

// --- The compositor's procedures ----------------------------------------------------

TYVErrorPtr NewWindow(TYVObjectPtr* result, void* platformWindow, int32_t, int32_t contextID, void*,
                      TYVObjectPtr, int32_t, int32_t) {
    if (!result) return Bad("NewWindow: nil result");
    *result = nullptr;
    auto* window = qelui::ui::OS_Window::FromPlatformWindow(platformWindow);
    // The window is asked for before the test for the injected fault, so a bad platform window is
    // reported as such in either case. The OpenGL context is not made here: without the fault, a
    // failure to make one shows up later as the compositor's own error.
    if (!window) return Bad("NewWindow: no platform window");
    if (gFault.load() == kFaultNoContext) return NewCoreError(kGeneralError, "NewWindow: no OpenGL context (injected)");
    auto* c = new (std::nothrow) Compositor();
    if (!c) return CoreError(kOutOfMemory);
    c->window = qelui::ui::WeakPtr<qelui::ui::OS_Window>(window);
    c->contextID = contextID;
    window->GetPixelSize(&c->width, &c->height);
    if (!MakeLayer(*c)) {
        Release(c);
        return CoreError(kOutOfMemory);
    }
    Log("NewWindow context=" + std::to_string(contextID) + " size=" + std::to_string(c->width) + "x" +
        std::to_string(c->height));
    *result = HandleOf(c);
    return nullptr;
}

TYVErrorPtr GetTYVError(TYVObjectPtr handle) {
    Compositor* c = CompositorOf(handle);
    if (!c) return nullptr;
    // The caller receives a count of its own and must give it back. The error stays on the
    // compositor until it is replaced.
    AddRef(ObjectFromHandle(c->error));
    return c->error;
}

TYVErrorPtr SetTYVError(TYVObjectPtr handle, TYVErrorPtr error) {
    Compositor* c = CompositorOf(handle);
    if (!c) return Bad("SetTYVError: not a compositor");
    // The new error is counted before the old one is released, because both may be the same object
    // and its last count could otherwise go in between.
    AddRef(ObjectFromHandle(error));
    Release(ObjectFromHandle(c->error));
    c->error = error;
    return nullptr;
}

TYVErrorPtr GetBounds(TYVObjectPtr handle, int32_t bounds[4]) {
    Compositor* c = CompositorOf(handle);
    if (!c || !bounds) return Bad("GetBounds: not a compositor");
    const Rect b = c->Bounds();
    std::copy(b.begin(), b.end(), bounds);
    return nullptr;
}

// Opens a pass and settles which rectangles it must draw. The answer in `flags` is 0 for declined,
// 1 for accepted and 3 for accepted with the whole window to draw. A declined pass returns no
// error, so callers must look at the flags.
TYVErrorPtr StartCompositing(TYVObjectPtr handle, int32_t mode, TYVObjectPtr changedArea, const int32_t* scrollOffset,
                             uint32_t* flags) {
    // Cleared before any check, so an early return with an error also reads as a pass that was not
    // accepted.
    if (flags) *flags = 0;
    Compositor* c = CompositorOf(handle);
    if (!c || !flags) return Bad("StartCompositing: not a compositor");
    ChangedArea* given = changedArea ? AreaOf(changedArea) : nullptr;
    if (changedArea && !given) return Bad("StartCompositing: not a changed area");
    if (c->inPass) return Bad("StartCompositing: a pass is open already");
    // The platform window may have changed its size since the last pass.
    if (TYVErrorPtr error = Resize(*c)) return error;
    const std::string offsetText =
        scrollOffset ? "(" + std::to_string(scrollOffset[0]) + "," + std::to_string(scrollOffset[1]) + ")" : "nil";
    const int32_t fault = gFault.load();
    // Declining leaves inPass false and needsFullWindow as it was, so a full redraw that is due is
    // still asked for by the next accepted pass.
    if (fault == kFaultDecline) {
        Log("StartCompositing mode=" + std::to_string(mode) + " area=" + RectsText(given ? given->rects : std::vector<Rect>{}) +
            " offset=" + offsetText + " -> declined");
        return nullptr;
    }
    c->inPass = true;
    c->composited.clear();
    Release(c->passArea);
    c->passArea = new (std::nothrow) ChangedArea();
    if (!c->passArea) return CoreError(kOutOfMemory);
    bool full = c->needsFullWindow || fault == kFaultFullWindow;
    // Scrolling is skipped when everything is to be redrawn, since the moved pixels would be
    // replaced anyway.
    if (scrollOffset && !full) {
        std::vector<Rect> strips = Scroll(*c, scrollOffset[0], scrollOffset[1]);
        c->passArea->rects = strips;
        // The whole window shows moved pixels.
        c->composited.push_back(c->Bounds());
    }
    // Rectangles from the caller are added to the uncovered strips without being shifted, so they
    // are window positions after the scroll. They may overlap the strips, in which case the
    // overlap is composited twice with the same pixels.
    if (given)
        for (const Rect& r : given->rects) c->passArea->rects.push_back(Intersect(r, c->Bounds()));
    if (full) {
        // Replaces whatever the caller gave with the full bounds. The request for a full window is
        // used up here, at the start of the pass.
        c->passArea->rects.assign(1, c->Bounds());
        c->needsFullWindow = false;
    }
    // Clipping turned rectangles outside the window into {0,0,0,0}; they are removed here. The
    // list may end up empty, and the pass is accepted all the same.
    std::erase_if(c->passArea->rects, Empty);
    *flags = 1 | (full ? 2u : 0u);
    ++gStats[0];
    Log("StartCompositing mode=" + std::to_string(mode) + " area=" + RectsText(given ? given->rects : std::vector<Rect>{}) +
        " offset=" + offsetText + " -> " + (full ? "full window" : "accepted"));
    return nullptr;
}

void CopyLayerRects(Compositor& c, bool toCache);

TYVErrorPtr EndCompositing(TYVObjectPtr handle, TYVObjectPtr changedArea) {
    Compositor* c = CompositorOf(handle);
    if (!c) return Bad("EndCompositing: not a compositor");
    ChangedArea* given = changedArea ? AreaOf(changedArea) : nullptr;
    Log(std::string("EndCompositing area=") + (changedArea ? RectsText(given ? given->rects : std::vector<Rect>{}) : "nil"));
    if (!c->inPass) return nullptr;   // the end of a declined pass
    // The outlines go straight onto the composition, over what was composited, and must be there
    // before Present reads it back.
    DrawXORPaths(*c);
    // Each rectangle read back once, however often the pass composited it.
    std::vector<Rect> rects;
    // Drops exact repeats alone. Rectangles that merely overlap are both kept, and their common
    // part is read twice.
    for (const Rect& r : c->composited)
        if (std::find(rects.begin(), rects.end(), r) == rects.end()) rects.push_back(r);
    Present(*c, std::move(rects));
    c->composited.clear();
    // Takes the overlays out of the layer image again. This has to come before passArea is
    // released, because CopyLayerRects takes its rectangles from there.
    if (c->cachedInPass) CopyLayerRects(*c, false);
    c->cachedInPass = false;
    c->inPass = false;
    Release(c->passArea);
    c->passArea = nullptr;
    if (gFault.load() == kFaultCompositorError) SetError(*c, "the compositor lost its OpenGL context (injected)");
    return nullptr;
}

TYVErrorPtr GetChangedArea(TYVObjectPtr handle, TYVObjectPtr* area) {
    Compositor* c = CompositorOf(handle);
    if (!c || !area) return Bad("GetChangedArea: not a compositor");
    *area = nullptr;
    // Outside a pass the call succeeds with a nil area. Inside one the caller gets a copy, so
    // adding to it or erasing it does not change what the pass draws.
    if (!c->passArea) return nullptr;
    auto* copy = new (std::nothrow) ChangedArea();
    if (!copy) return CoreError(kOutOfMemory);
    copy->rects = c->passArea->rects;
    *area = HandleOf(copy);
    return nullptr;
}

void* GetContext(TYVObjectPtr handle) {
    Compositor* c = CompositorOf(handle);
    // Nil until the first operation that needed OpenGL has made the context.
    return c ? c->gl.context : nullptr;
}

TYVErrorPtr ResizeWindow(TYVObjectPtr handle, int32_t) {
    Compositor* c = CompositorOf(handle);
    if (!c) return Bad("ResizeWindow: not a compositor");
    // A new size would replace the layer image while the open pass still holds rectangles and
    // ports made for the old one.
    if (c->inPass) return Bad("ResizeWindow: inside a pass");
    Log("ResizeWindow");
    return Resize(*c);
}

// A new drawing port on the layer image.
DrawingPort* NewLayerPort(Compositor& c) {
    auto* port = new (std::nothrow) DrawingPort();
    if (!port) return nullptr;
    AddRef(c.layerRaster);
    port->rasterPort = c.layerRaster;
    port->errorAfterDrawing = gFault.load() == kFaultPortError;
    return port;
}

TYVErrorPtr StartZEBCompositing(TYVObjectPtr handle, TYVObjectPtr* result, int32_t options) {
    Compositor* c = CompositorOf(handle);
    if (!c || !result) return Bad("StartZEBCompositing: not a compositor");
    *result = nullptr;
    Log("StartZEBCompositing options=" + std::to_string(options));
    if (!c->inPass) return Bad("StartZEBCompositing: outside a pass");
    if (c->zebPort) return Bad("StartZEBCompositing: a ZEB composition is open already");
    DrawingPort* port = NewLayerPort(*c);
    if (!port) return CoreError(kOutOfMemory);
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    int8_t draw = 0;
    // Starts drawing limited to the pass's area, with an identity matrix. On failure the port's
    // single count is released and zebPort has not been set, so another attempt can be made in the
    // same pass.
    if (TYVErrorPtr error = StartDrawingOnArea(*port, identity, HandleOf(c->passArea), nullptr, &draw)) {
        Release(port);
        return error;
    }
    c->zebPort = port;
    // The count from creation belongs to zebPort and is given back by EndZEBCompositing; this
    // second one belongs to the caller.
    AddRef(port);
    *result = HandleOf(port);
    return nullptr;
}

TYVErrorPtr EndZEBCompositing(TYVObjectPtr handle, int32_t) {
    Compositor* c = CompositorOf(handle);
    if (!c) return Bad("EndZEBCompositing: not a compositor");
    Log("EndZEBCompositing");
    // The slot is emptied first, so a new composition can be opened whatever happens below. Ending
    // when none is open is not an error.
    DrawingPort* port = std::exchange(c->zebPort, nullptr);
    if (!port) return nullptr;
    // Finishes the drawing if the client left it open, before the layer's pixels are uploaded.
    if (port->state != DrawingPort::State::kIdle) PlaybackEnd(*port);
    if (port->errorAfterDrawing) {
        Release(ObjectFromHandle(port->error));
        port->error = NewCoreError(kGeneralError, "the layer port lost its GPU resources");
    }
    // The pass may have ended while this composition was still open, and then there is no area
    // left to composite. Otherwise just the pass's rectangles reach the window, whatever else was
    // drawn on the layer.
    if (c->passArea) Composite(*c, c->passArea->rects);
    Release(port);
    return nullptr;
}

TYVErrorPtr GetLayerPort(TYVObjectPtr handle, int32_t kind, void*, TYVObjectPtr, void*, int32_t, TYVObjectPtr* result) {
    Compositor* c = CompositorOf(handle);
    if (!c || !result) return Bad("GetLayerPort: not a compositor");
    *result = nullptr;
    Log("GetLayerPort kind=" + std::to_string(kind));
    if (gFault.load() == kFaultLayerPortRefused)
        return NewCoreError(kGeneralError, "GetLayerPort: the layer has no GPU memory (injected)");
    DrawingPort* port = NewLayerPort(*c);
    if (!port) return CoreError(kOutOfMemory);
    *result = HandleOf(port);
    return nullptr;
}

TYVErrorPtr CompositeLayerPort(TYVObjectPtr handle, TYVObjectPtr portHandle, int32_t) {
    Compositor* c = CompositorOf(handle);
    DrawingPort* port = DrawingPortOf(portHandle);
    if (!c || !port) return Bad("CompositeLayerPort: not a compositor and a port");
    Log("CompositeLayerPort");
    if (!c->inPass || !c->passArea) return Bad("CompositeLayerPort: outside a pass");
    // Ports on another compositor's layer, or on this one's layer from before a resize, have a
    // different raster port and are refused.
    if (port->rasterPort != c->layerRaster) return Bad("CompositeLayerPort: not this compositor's layer port");
    Composite(*c, c->passArea->rects);
    return nullptr;
}

// Copies the pass's rectangles between the layer image and its cached copy.
void CopyLayerRects(Compositor& c, bool toCache) {
    if (!c.layer || !c.passArea) return;
    const size_t row = static_cast<size_t>(c.layer->rowBytes);
    // The copy has the layer's full layout, so a pixel has the same offset in both. A change of
    // size gives it new, zeroed storage.
    if (c.cachedLayer.size() != row * std::max(c.height, 1)) c.cachedLayer.assign(row * std::max(c.height, 1), 0);
    for (const Rect& given : c.passArea->rects) {
        const Rect r = Intersect(given, c.Bounds());
        if (Empty(r)) continue;
        for (int32_t y = r[1]; y < r[3]; ++y) {
            uint8_t* layer = c.layer->base + y * row + r[0] * 4;
            uint8_t* cached = c.cachedLayer.data() + y * row + r[0] * 4;
            std::memcpy(toCache ? cached : layer, toCache ? layer : cached, static_cast<size_t>(r[2] - r[0]) * 4);
        }
    }
}

TYVErrorPtr CacheCompositorImage(TYVObjectPtr handle) {
    Compositor* c = CompositorOf(handle);
    if (!c) return Bad("CacheCompositorImage: not a compositor");
    Log("CacheCompositorImage");
    // Once a pass: what is drawn after it is an overlay of this pass only.
    if (c->inPass && !c->cachedInPass) {
        // Saves the layer as it stands, and the flag set next makes EndCompositing put it back
        // after presenting. Later calls in the pass are ignored, because saving again would take
        // the overlays into the copy.
        CopyLayerRects(*c, true);
        c->cachedInPass = true;
    }
    return nullptr;
}

// Just queues outlines; EndCompositing draws them. Right and bottom are exclusive, so the corners
// use the last pixel inside: {10,10,20,15} is outlined through (10,10), (19,10), (19,14) and
// (10,14). A handle that is not a changed area adds nothing and still succeeds.
TYVErrorPtr XORBlendMode(TYVObjectPtr handle, TYVObjectPtr pathHandle, int32_t mode) {
    Compositor* c = CompositorOf(handle);
    if (!c) return Bad("XORBlendMode: not a compositor");
    Log("XORBlendMode mode=" + std::to_string(mode) + (pathHandle ? "" : " (no path)"));
    if (!c->inPass) return Bad("XORBlendMode: outside a pass");
    // The library's paths are made by the plug-in's own path procedures,
    // which this library does not implement: only a changed area's
    // rectangles can be outlined here.
    if (const auto* rects = ChangedAreaRects(pathHandle))
        for (const Rect& r : *rects)
            c->xorPaths.push_back({float(r[0]), float(r[1]), float(r[2] - 1), float(r[1]), float(r[2] - 1),
                                   float(r[3] - 1), float(r[0]), float(r[3] - 1)});
    return nullptr;
}

constexpr const char* kC = "ZEBCompositorInterface";
const ProcAddress kCompositorProcs[] = {
    Implements<ZEBNewChangedAreaProc>(ProcIndex("ZEBNewChangedAreaInterface", "ZEBNewChangedArea"), &NewChangedArea),
    Implements<ZEBChangedAreaAddDeviceRectProc>(ProcIndex("ZEBChangedAreaInterface", "ZEBChangedAreaAddDeviceRect"),
                                                &AddDeviceRect),
    Implements<ZEBChangedAreaEraseAllProc>(ProcIndex("ZEBChangedAreaInterface", "ZEBChangedAreaEraseAll"), &EraseAll),
    Implements<ZEBChangedAreaNumDeviceRectsProc>(ProcIndex("ZEBChangedAreaInterface", "ZEBChangedAreaNumDeviceRects"),
                                                 &NumDeviceRects),
    Implements<ZEBChangedAreaGetNthDeviceRectProc>(
        ProcIndex("ZEBChangedAreaInterface", "ZEBChangedAreaGetNthDeviceRect"), &GetNthDeviceRect),
    Implements<ZEBNewCompositorWindowProc>(ProcIndex("ZEBNewCompositorInterface", "ZEBNewCompositorWindowProcV3"),
                                           &NewWindow),
    Implements<ZEBCompositorGetTYVErrorProc>(ProcIndex(kC, "ZEBCompositorGetTYVErrorProc"), &GetTYVError),
    Implements<ZEBCompositorSetTYVErrorProc>(ProcIndex(kC, "ZEBCompositorSetTYVErrorProc"), &SetTYVError),
    Implements<ZEBCompositorGetBoundsProc>(ProcIndex(kC, "ZEBCompositorGetBoundsProc"), &GetBounds),
    Implements<ZEBCompositorStartCompositingProc>(ProcIndex(kC, "ZEBCompositorStartCompositingProc"),
                                                  &StartCompositing),
    Implements<ZEBCompositorEndCompositingProc>(ProcIndex(kC, "ZEBCompositorEndCompositingProc"), &EndCompositing),
    Implements<ZEBCompositorGetChangedAreaProc>(ProcIndex(kC, "ZEBCompositorGetChangedAreaProc"), &GetChangedArea),
    Implements<ZEBCompositorGetContextProc>(ProcIndex(kC, "ZEBCompositorGetContextProc"), &GetContext),
    Implements<ZEBCompositorResizeWindowProc>(ProcIndex(kC, "ZEBCompositorResizeWindowProc"), &ResizeWindow),
    Implements<ZEBCompositorStartZEBCompositingProc>(ProcIndex(kC, "ZEBCompositorStartZEBCompositingProcV2"),
                                                     &StartZEBCompositing),
    Implements<ZEBCompositorEndZEBCompositingProc>(ProcIndex(kC, "ZEBCompositorEndZEBCompositingProc"),
                                                   &EndZEBCompositing),
    Implements<ZEBCompositorGetLayerPortProc>(ProcIndex(kC, "ZEBCompositorGetLayerPortProcV4"), &GetLayerPort),
    Implements<ZEBCompositorCompositeLayerPortProc>(ProcIndex(kC, "ZEBCompositorCompositeLayerPortProcV3"),
                                                    &CompositeLayerPort),
    Implements<ZEBCompositorCacheCompositorImageProc>(ProcIndex(kC, "ZEBCompositorCacheCompositorImageProc"),
                                                      &CacheCompositorImage),
    Implements<ZEBCompositorXORBlendModeProc>(ProcIndex(kC, "ZEBCompositorXORBlendModeProc"), &XORBlendMode),
};

} // namespace

ChangedArea::ChangedArea() noexcept : Object(kChangedAreaClass, &DestroyAs<ChangedArea>) {}

// The pointer leads to the area's own list, not to a copy, so it is good just while the area
// lives.
const std::vector<Rect>* ChangedAreaRects(TYVObjectPtr handle) {
    ChangedArea* area = AreaOf(handle);
    return area ? &area->rects : nullptr;
}

std::span<const ProcAddress> CompositorProcs() { return kCompositorProcs; }

} // namespace qvi

using namespace qvi;

void QVImaging_TestSetCompositorFault(int32_t fault) { gFault.store(fault); }

void QVImaging_TestSetCompositorRecording(int32_t on) {
    // Switching recording off empties the log as well as switching it on, so the log must be read
    // first.
    gRecording.store(on != 0);
    std::lock_guard guard(gLogLock);
    gLog.clear();
}

// Answers the size needed for the whole text with its end mark, even when the buffer is missing or
// too small. Lines "ab" and "c" make "ab\nc\n" and answer 6; a buffer of 4 receives "ab\n" and the
// closing zero.
int32_t QVImaging_TestCompositorLog(char* buffer, int32_t size) {
    std::lock_guard guard(gLogLock);
    std::string text;
    for (const std::string& line : gLog) text += line + "\n";
    if (buffer && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return static_cast<int32_t>(text.size() + 1);
}

// A null `stats` with `reset` set clears the counters without reporting them.
void QVImaging_TestCompositorStats(int64_t stats[5], int32_t reset) {
    for (int i = 0; i < 5; ++i) {
        if (stats) stats[i] = gStats[i].load();
        if (reset) gStats[i].store(0);
    }
}
