#pragma once
// Between the view's real rectangles (window coordinates as ZQReal) and the
// whole-pixel rectangles of windows and regions (RECT).
#include <cmath>
#include <cstdint>

#include "runtime/geometry.h"
#include "win/windows.h"

inline ZQRect ToZQRect(const RECT& r) {
    return {static_cast<ZQReal>(r.left), static_cast<ZQReal>(r.top), static_cast<ZQReal>(r.right),
            static_cast<ZQReal>(r.bottom)};
}

// A coordinate as a pixel, saturating at the ends of the range (NaN answers
// the low end) instead of wrapping.
inline LONG ToPixel(ZQReal v) {
    if (!(v > static_cast<ZQReal>(INT32_MIN))) return INT32_MIN;  // also NaN
    if (v >= static_cast<ZQReal>(INT32_MAX)) return INT32_MAX;
    return static_cast<LONG>(v);
}

// The pixels a rectangle touches: left and top rounded down, right and
// bottom up.
inline RECT ToSys(const ZQRect& r) {
    return RECT{ToPixel(std::floor(r.left)), ToPixel(std::floor(r.top)), ToPixel(std::ceil(r.right)),
                ToPixel(std::ceil(r.bottom))};
}
