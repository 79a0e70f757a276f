#include "toolkit/inkloom.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace inkloom {

bool IntRect::Overlaps(const IntRect& other) const {
    if (IsEmpty() || other.IsEmpty()) return false;
    return left < other.left + other.width && other.left < left + width && top < other.top + other.height &&
           other.top < top + height;
}

Surface::Surface(cairo_t* cr) : fCr(cr) {}

namespace {

// A user-space box rounded outward to whole units; the tiny tolerance keeps
// whole numbers that went through a scale and back from growing by one.
IntRect Outward(double x1, double y1, double x2, double y2) {
    if (!(x2 > x1) || !(y2 > y1)) return {};
    const double eps = 1e-6;
    const int32_t l = static_cast<int32_t>(std::floor(x1 + eps));
    const int32_t t = static_cast<int32_t>(std::floor(y1 + eps));
    const int32_t r = static_cast<int32_t>(std::ceil(x2 - eps));
    const int32_t b = static_cast<int32_t>(std::ceil(y2 - eps));
    return {l, t, r - l, b - t};
}

} // namespace

IntRect Surface::GetClipBounds() const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(fCr, &x1, &y1, &x2, &y2);
    return Outward(x1, y1, x2, y2);
}

std::vector<IntRect> Surface::GetClipRects() const {
    std::vector<IntRect> out;
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(fCr);
    if (list && list->status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            const IntRect box = Outward(r.x, r.y, r.x + r.width, r.y + r.height);
            if (!box.IsEmpty()) out.push_back(box);
        }
    } else if (const IntRect box = GetClipBounds(); !box.IsEmpty()) {
        out.push_back(box);
    }
    if (list) cairo_rectangle_list_destroy(list);
    return out;
}

void Surface::Begin() {
    cairo_save(fCr);
    ++fDepth;
}

void Surface::End() {
    if (fDepth == 0) return;
    cairo_restore(fCr);
    --fDepth;
}

void Surface::Transform(const float m[9]) {
    // Row vectors: x' = x*m0 + y*m3 + m6, y' = x*m1 + y*m4 + m7.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m[0], m[1], m[3], m[4], m[6], m[7]);
    // A singular matrix would put the context into an error state for good.
    if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS) return;
    cairo_matrix_init(&matrix, m[0], m[1], m[3], m[4], m[6], m[7]);
    cairo_transform(fCr, &matrix);
}

void Surface::GetTransform(float m[9]) const {
    cairo_matrix_t matrix;
    cairo_get_matrix(fCr, &matrix);
    m[0] = static_cast<float>(matrix.xx);
    m[1] = static_cast<float>(matrix.yx);
    m[2] = 0.0f;
    m[3] = static_cast<float>(matrix.xy);
    m[4] = static_cast<float>(matrix.yy);
    m[5] = 0.0f;
    m[6] = static_cast<float>(matrix.x0);
    m[7] = static_cast<float>(matrix.y0);
    m[8] = 1.0f;
}

Inkloom::Inkloom(cairo_t* cr) : fCr(cairo_reference(cr)), fSurface(fCr) {}

Inkloom::~Inkloom() {
    while (fSurface.GetStateDepth() > 0) fSurface.End();
    cairo_destroy(fCr);
}

namespace {
void SetColor(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}
} // namespace

namespace {

// A rectangle of the user space with its edges on whole device pixels: each
// edge to the nearest pixel boundary, and at least one pixel across when the
// rectangle covers any. A widget's fill is then the same pixels however the
// paint that draws it is clipped: cairo works out the coverage of a
// fractional edge one way under a clip of one box and another under a clip
// of several, so an edge partly over a pixel came out a level or two apart
// between a whole repaint and an update. Under a rotation or a skew the
// rectangle is left as it is.
struct DeviceBox {
    double left, top, right, bottom;  // user space
};
DeviceBox Snapped(cairo_t* cr, double left, double top, double right, double bottom) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0.0 || m.yx != 0.0) return {left, top, right, bottom};
    double x1 = left, y1 = top, x2 = right, y2 = bottom;
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    auto snap = [](double& a, double& b) {
        if (a > b) std::swap(a, b);
        const bool any = b > a;
        a = std::round(a);
        b = std::round(b);
        if (any && !(b > a)) b = a + 1.0;
    };
    snap(x1, x2);
    snap(y1, y2);
    cairo_device_to_user(cr, &x1, &y1);
    cairo_device_to_user(cr, &x2, &y2);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

} // namespace

void Inkloom::ClipToRect(float left, float top, float right, float bottom) {
    if (!(right > left) || !(bottom > top)) {
        cairo_rectangle(fCr, 0, 0, 0, 0);
    } else {
        cairo_rectangle(fCr, left, top, right - left, bottom - top);
    }
    cairo_clip(fCr);
}

void Inkloom::FillRect(float left, float top, float right, float bottom, uint32_t rgb) {
    if (!(right > left) || !(bottom > top)) return;
    const DeviceBox box = Snapped(fCr, left, top, right, bottom);
    cairo_save(fCr);
    SetColor(fCr, rgb);
    cairo_rectangle(fCr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_fill(fCr);
    cairo_restore(fCr);
}

void Inkloom::FrameRect(float left, float top, float right, float bottom, uint32_t rgb) {
    if (!(right - left > 1.0f) || !(bottom - top > 1.0f)) return FillRect(left, top, right, bottom, rgb);
    // The ring between the rectangle and the one a unit inside it, both on
    // whole device pixels.
    const DeviceBox outer = Snapped(fCr, left, top, right, bottom);
    const DeviceBox inner = Snapped(fCr, left + 1.0, top + 1.0, right - 1.0, bottom - 1.0);
    cairo_save(fCr);
    SetColor(fCr, rgb);
    cairo_set_fill_rule(fCr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(fCr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    if (inner.right > inner.left && inner.bottom > inner.top)
        cairo_rectangle(fCr, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
    cairo_fill(fCr);
    cairo_restore(fCr);
}

} // namespace inkloom
