// Platform child windows, headless: the node is its own platform window, and
// what is presented into it lands in its top-level window's surface.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/inkloom.h"
#include "toolkit/ui_node.h"
#include "toolkit/ui_window.h"

namespace qelui::ui {

namespace {

// The node's place in its window's surface, in device pixels.
struct DevicePlace {
    // The right and bottom edges are exclusive, so width is right minus left.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Each edge is rounded by itself, not the size, so nodes that share an edge meet without a gap or
// overlap. The width can therefore vary: at scale 1.5, a node from 1 to 2 covers pixels 2 to 3,
// while one from 2 to 3 covers 3 to 5.
DevicePlace PlaceOf(const OS_Window& node, const UI_Window& window) {
    const RectF global = node.UI_GetGlobalRect();
    const float s = window.GetScaleFactor();
    DevicePlace place;
    place.left = static_cast<int32_t>(std::lround(global.left * s));
    place.top = static_cast<int32_t>(std::lround(global.top * s));
    place.right = static_cast<int32_t>(std::lround(global.right * s));
    place.bottom = static_cast<int32_t>(std::lround(global.bottom * s));
    return place;
}

} // namespace

// The handle is the node's own address, so it is valid only as long as the node lives.
void* OS_Window::GetPlatformWindow(bool) const { return const_cast<OS_Window*>(this); }

// Either pointer may be null. A node without a window reports 0 by 0.
void OS_Window::GetPixelSize(int32_t* width, int32_t* height) const {
    int32_t w = 0, h = 0;
    auto* self = const_cast<OS_Window*>(this);
    if (const UI_Window* window = self->UI_GetWindow()) {
        const DevicePlace place = PlaceOf(*this, *window);
        w = std::max(0, place.right - place.left);
        h = std::max(0, place.bottom - place.top);
    }
    if (width) *width = w;
    if (height) *height = h;
}

// `rect` is in device pixels relative to the node, and `pixels` starts at the rectangle's top left
// corner, with `stride` in bytes. The pixels go both into the node's own copy, for later redraws,
// and straight into the window's surface.
bool OS_Window::PresentPixels(const uint32_t* pixels, int32_t stride, const int32_t rect[4]) {
    UI_Window* window = UI_GetWindow();
    if (!window || !pixels || !rect) return false;
    cairo_surface_t* surface = window->GetSurface();
    if (!surface) return false;
    ++fPresents;
    const DevicePlace place = PlaceOf(*this, *window);
    // The platform window's own copy.
    const int32_t width = std::max(0, place.right - place.left), height = std::max(0, place.bottom - place.top);
    // After a size change the old pixels no longer fit, so the copy is zeroed and must be covered
    // whole again before ShowPresentedPixels will use it.
    if (width != fPresentedWidth || height != fPresentedHeight) {
        fPresentedWidth = width, fPresentedHeight = height;
        fPresented.assign(static_cast<size_t>(width) * height, 0);
        fPresentedWhole = false;
    }
    {
        // Cut to the node only, not to the surface, so the copy also keeps pixels that are now
        // outside the window.
        const int32_t l = std::max(rect[0], 0), t = std::max(rect[1], 0);
        const int32_t r = std::min(rect[2], width), b = std::min(rect[3], height);
        const auto* source = reinterpret_cast<const unsigned char*>(pixels);
        for (int32_t y = t; y < b; ++y)
            std::memcpy(&fPresented[static_cast<size_t>(y) * width + l],
                        source + static_cast<ptrdiff_t>(y - rect[1]) * stride + (l - rect[0]) * 4,
                        static_cast<size_t>(std::max(r - l, 0)) * 4);
        // Only one present that covers the whole node sets this; smaller ones afterwards update
        // the copy and leave the flag set.
        if (l == 0 && t == 0 && r == width && b == height) fPresentedWhole = true;
    }
    const int32_t surfaceWidth = cairo_image_surface_get_width(surface);
    const int32_t surfaceHeight = cairo_image_surface_get_height(surface);
    // The rectangle in the surface, cut to the node and the surface.
    const int32_t left = std::max({place.left + rect[0], place.left, 0});
    const int32_t top = std::max({place.top + rect[1], place.top, 0});
    const int32_t right = std::min({place.left + rect[2], place.right, surfaceWidth});
    const int32_t bottom = std::min({place.top + rect[3], place.bottom, surfaceHeight});
    // Nothing is visible in the surface, yet the copy has been updated, so this counts as success.
    if (right <= left || bottom <= top) return true;
    // Cairo requires a flush before its pixels are written directly, and the mark-dirty call
    // afterwards so that it does not go on using cached contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int32_t surfaceStride = cairo_image_surface_get_stride(surface);
    const auto* source = reinterpret_cast<const unsigned char*>(pixels);
    for (int32_t y = top; y < bottom; ++y) {
        // Takes the surface position back to one in the source. With the node at -5 and rect[0] at
        // 0, left is cut to 0, and 0 + 5 - 0 skips five pixels, or 20 bytes, of each row.
        const unsigned char* from =
            source + static_cast<ptrdiff_t>(y - place.top - rect[1]) * stride + (left - place.left - rect[0]) * 4;
        std::memcpy(data + static_cast<ptrdiff_t>(y) * surfaceStride + left * 4, from,
                    static_cast<size_t>(right - left) * 4);
    }
    cairo_surface_mark_dirty_rectangle(surface, left, top, right - left, bottom - top);
    return true;
}

// Puts the last presented pixels back when the window is redrawn; UI_DispatchDraw calls it before
// the node's own drawing.
void OS_Window::ShowPresentedPixels(inkloom::Inkloom* drawer) {
    UI_Window* window = UI_GetWindow();
    if (!drawer || !window || !fPresentedWhole) return;
    const DevicePlace place = PlaceOf(*this, *window);
    // The node has changed size since the last present, so the copy is stale and nothing is drawn
    // until new pixels arrive.
    if (place.right - place.left != fPresentedWidth || place.bottom - place.top != fPresentedHeight) return;
    // This surface borrows the memory of fPresented without copying it, so the vector must not be
    // resized before the surface is destroyed below.
    cairo_surface_t* pixels =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(fPresented.data()), CAIRO_FORMAT_ARGB32,
                                            fPresentedWidth, fPresentedHeight, fPresentedWidth * 4);
    cairo_t* cr = drawer->GetCairo();
    cairo_save(cr);
    // Device pixels, whole ones: the copy is exact.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, place.left, place.top, fPresentedWidth, fPresentedHeight);
    cairo_clip(cr);
    // SOURCE replaces what is there, alpha included, instead of blending. The clip above is needed
    // with it, since painting would otherwise clear everything outside the node too.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, pixels, place.left, place.top);
    cairo_paint(cr);
    // Restoring also drops the context's hold on the source surface, so the destroy below releases
    // the last reference taken here.
    cairo_restore(cr);
    cairo_surface_destroy(pixels);
}

} // namespace qelui::ui
