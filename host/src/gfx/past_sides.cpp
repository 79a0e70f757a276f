#include "gfx/past_sides.h"

#include <atomic>

namespace qvh::gfx {
namespace {
std::atomic<bool> gPastSides{true};
} // namespace

bool PaintsPastSurfaceSides() { return gPastSides.load(std::memory_order_relaxed); }
void SetPaintsPastSurfaceSides(bool on) { gPastSides.store(on, std::memory_order_relaxed); }

} // namespace qvh::gfx
