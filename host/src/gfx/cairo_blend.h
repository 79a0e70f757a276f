#pragma once
// Private: cairo's blend of an opaque colour into a pixel, for the host's
// painters that composite a coverage themselves and must give cairo's
// pixels (the raster port's rectangles, the kept coverage of paths painted
// past a surface's sides).
#include <cstdint>

namespace qvh::gfx::detail {

// Each channel of `paint` over `pixel` at `coverage` (1..254), as cairo
// blends an opaque colour: both weighed and rounded on their own, the sum
// kept to 255. Two channels at a time, 16 bits apart: no product or sum of
// one reaches the other.
//
// Hand-written rather than pixman's composite: cairo's span compositing
// rounds each weighed channel as (x * w + 0x7f) / 255, pixman to the
// nearest, so pixman gives other bytes (off by one here and there), though
// it is 1.5 to 1.8 times as fast over a mask (bench/blend_bench.cpp).
[[gnu::always_inline]] inline uint32_t BlendOpaqueAsCairo(uint32_t paint, uint32_t coverage, uint32_t pixel) {
    constexpr uint32_t kLanes = 0x00ff00ff;
    auto weigh = [](uint32_t lanes, uint32_t w) {
        const uint32_t t = (lanes & kLanes) * w + 0x007f007f;
        return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
    };
    auto add = [](uint32_t a, uint32_t b) {
        uint32_t t = a + b;
        t |= 0x01000100 - ((t >> 8) & kLanes);  // a lane past 255 becomes 255
        return t & kLanes;
    };
    const uint32_t rest = 255 - coverage;
    return add(weigh(paint, coverage), weigh(pixel, rest)) | add(weigh(paint >> 8, coverage), weigh(pixel >> 8, rest))
                                                                 << 8;
}

} // namespace qvh::gfx::detail
