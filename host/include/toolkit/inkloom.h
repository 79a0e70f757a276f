#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The drawing interface of the toolkit: a cairo context with the surface
// state the node tree paints through.
//
// Coordinates: the drawer's user space starts as the window's coordinates
// (window units, the surface's device scale already applied); each node that
// draws a child concatenates the child's transform, so inside a widget's
// draw the user space is the widget's own (left-top at (0, 0)).
// Update rectangles are in the surface's device pixels (window units times
// the window's scale factor).
#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace inkloom {

// An integer rectangle given by its left-top and its size.
struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Overlaps(const IntRect& other) const;
    bool operator==(const IntRect&) const = default;
};

// The state of the surface a drawer paints on.
class Surface {
public:
    explicit Surface(cairo_t* cr);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // The part of the current user space that drawing can reach now (the
    // clip's extents, rounded outward to whole units).
    IntRect GetClipBounds() const;
    // The same reach as rectangles of the current user space, each rounded
    // outward like GetClipBounds: a paint of a few separate areas (a strip a
    // scroll uncovers and a ruler along another side) need not repair the box
    // around them all. A clip that is no union of such rectangles (under a
    // rotation) answers its bounds alone; an empty clip answers nothing.
    std::vector<IntRect> GetClipRects() const;
    // The device-pixel rectangles this paint repairs.
    const std::vector<IntRect>& GetUpdateRects() const { return fUpdateRects; }
    void SetUpdateRects(std::vector<IntRect> rects) { fUpdateRects = std::move(rects); }

    // Begin and End bracket a change of state (transform, clip): End puts back
    // what the matching Begin saw. An End without a Begin is ignored.
    void Begin();
    void End();
    int32_t GetStateDepth() const { return fDepth; }

    // Concatenates a 3x3 row-major float matrix (points as row vectors:
    // [x y 1] * M) to the current transform.
    void Transform(const float matrix[9]);
    // The current user-to-device transform as a 3x3 row-major float matrix.
    void GetTransform(float matrix[9]) const;

private:
    cairo_t* fCr;
    std::vector<IntRect> fUpdateRects;
    int32_t fDepth = 0;
};

class Inkloom {
public:
    // Takes a reference on `cr` for the drawer's life.
    explicit Inkloom(cairo_t* cr);
    ~Inkloom();
    Inkloom(const Inkloom&) = delete;
    Inkloom& operator=(const Inkloom&) = delete;

    cairo_t* GetCairo() const { return fCr; }
    Surface* GetSurface() { return &fSurface; }
    const Surface* GetSurface() const { return &fSurface; }

    // Intersects the clip with a rectangle of the current user space.
    void ClipToRect(float left, float top, float right, float bottom);
    // Fills a rectangle of the current user space with an opaque colour
    // (0xRRGGBB), its edges moved to the nearest whole device pixels (at
    // least one pixel across), so that its pixels do not depend on how the
    // paint is clipped.
    void FillRect(float left, float top, float right, float bottom, uint32_t rgb);
    // A one-unit outline just inside the rectangle, on whole device pixels
    // as FillRect.
    void FrameRect(float left, float top, float right, float bottom, uint32_t rgb);

private:
    cairo_t* fCr;
    Surface fSurface;
};

} // namespace inkloom
QVHOST_PUBLIC_END
