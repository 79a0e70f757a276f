#include "toolkit/inkloom.h"

#include <cairo.h>

#include <cmath>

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

void Inkloom::ClipToRect(float left, float top, float right, float bottom) {
    if (!(right > left) || !(bottom > top)) {
        cairo_rectangle(fCr, 0, 0, 0, 0);
    } else {
        cairo_rectangle(fCr, left, top, right - left, bottom - top);
    }
    cairo_clip(fCr);
}

namespace {
void SetColor(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}
} // namespace

void Inkloom::FillRect(float left, float top, float right, float bottom, uint32_t rgb) {
    if (!(right > left) || !(bottom > top)) return;
    cairo_save(fCr);
    SetColor(fCr, rgb);
    cairo_rectangle(fCr, left, top, right - left, bottom - top);
    cairo_fill(fCr);
    cairo_restore(fCr);
}

void Inkloom::FrameRect(float left, float top, float right, float bottom, uint32_t rgb) {
    if (!(right - left > 1.0f) || !(bottom - top > 1.0f)) return FillRect(left, top, right, bottom, rgb);
    cairo_save(fCr);
    SetColor(fCr, rgb);
    cairo_set_line_width(fCr, 1.0);
    cairo_rectangle(fCr, left + 0.5, top + 0.5, right - left - 1.0, bottom - top - 1.0);
    cairo_stroke(fCr);
    cairo_restore(fCr);
}

} // namespace inkloom
