#pragma once
// Regions for the tests that paint or invalidate several areas at once.
#include <vector>

#include "win/regions.h"
#include "testkit/host_hooks.h"

namespace qvh::test {

// One region of the rectangles joined (the caller deletes it).
inline HRGN RegionOf(const std::vector<RECT>& rects) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        HRGN part = CreateRectRgnIndirect(&r);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    return region;
}

} // namespace qvh::test
