#pragma once
// Value types every interface passes.
#include <cstdint>

using ZQReal = double;
using int32 = int32_t;
using uint32 = uint32_t;
using int16 = int16_t;
using uint16 = uint16_t;
using bool16 = int16_t;
using uchar = unsigned char;

struct ZQPoint {
    ZQReal x = 0.0;
    ZQReal y = 0.0;
    friend constexpr bool operator==(const ZQPoint&, const ZQPoint&) = default;
};

// left, top, right, bottom. Host choice: empty when right <= left or bottom <= top.
struct ZQRect {
    ZQReal left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    constexpr ZQReal Width() const { return right - left; }
    constexpr ZQReal Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    friend constexpr bool operator==(const ZQRect&, const ZQRect&) = default;
};
