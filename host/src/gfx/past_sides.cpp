#include "gfx/past_sides.h"

#include <atomic>

namespace qvh::gfx {
namespace {
std::atomic<bool> gPastSides{true};
} // namespace

bool PaintsPastSurfaceSides() { return gPastSides.load(std::memory_order_relaxed); }
void SetPaintsPastSurfaceSides(bool on) { gPastSides.store(on, std::memory_order_relaxed); }

void CopyPaintAttributes(cairo_t* from, cairo_t* to) {
    cairo_set_operator(to, cairo_get_operator(from));
    cairo_set_antialias(to, cairo_get_antialias(from));
    cairo_set_tolerance(to, cairo_get_tolerance(from));
    cairo_set_line_cap(to, cairo_get_line_cap(from));
    cairo_set_line_join(to, cairo_get_line_join(from));
    cairo_set_miter_limit(to, cairo_get_miter_limit(from));
    cairo_set_fill_rule(to, cairo_get_fill_rule(from));
    cairo_set_source(to, cairo_get_source(from));
}

} // namespace qvh::gfx
