/*
 * Cuts the dirty part of the spreads into bands and maps window rows to bitmap rows, keeping no
 * state between calls. CutLayoutBands has RowDisjointAreas join the overlapping areas first and
 * only then divides them, so the division cannot bring shared rows back.
 */
#include "render/bands/LayoutBands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "win/regions.h"

namespace {

// Bottom is exclusive: rows 0 to 10 and 10 to 20 do not share a row.
bool ShareRows(const RECT& a, const RECT& b) { return a.top < b.bottom && b.top < a.bottom; }

// The intersections, grown by a pixel, in list order, joined where they share
// rows. Before each new area goes in, the areas are pairwise row-disjoint, so
// only the area that has just grown can meet another one.
std::vector<LayoutBand> RowDisjointAreas(const RECT& dirtyBox, const std::vector<LayoutSpreadArea>& spreads) {
    std::vector<LayoutBand> areas;
    for (const LayoutSpreadArea& spread : spreads) {
        RECT area{};
        if (!IntersectRect(&area, &spread.bounds, &dirtyBox)) continue;
        // Growing comes before the row test, so a gap of one row is joined: bottom 100 and top 101
        // become 101 and 100.
        InflateRect(&area, 1, 1);
        areas.push_back({spread.spread, area});
        size_t grown = areas.size() - 1;
        // A join can reach a further area, so the scan starts again. With 0-10 and 20-30 present,
        // a new 8-22 first makes 0-22, then 0-30.
        for (;;) {
            size_t other = 0;
            while (other < areas.size() && (other == grown || !ShareRows(areas[other].rect, areas[grown].rect))) ++other;
            if (other == areas.size()) break;
            const size_t keep = std::min(other, grown);
            const size_t drop = std::max(other, grown);
            UnionRect(&areas[keep].rect, &areas[keep].rect, &areas[drop].rect);
            // Dropping the higher index leaves the kept one valid.
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(drop));
            grown = keep;
        }
    }
    return areas;
}

} // namespace

std::vector<LayoutBand> CutLayoutBands(const RECT& dirtyBox, const std::vector<LayoutSpreadArea>& spreads,
                                       uint32_t bandCount, bool multiThreaded) {
    std::vector<LayoutBand> areas = RowDisjointAreas(dirtyBox, spreads);
    if (!multiThreaded) return areas;

    const int64_t n = std::max<uint32_t>(bandCount, 1);
    std::vector<LayoutBand> bands;
    for (const LayoutBand& area : areas) {
        const int64_t height = static_cast<int64_t>(area.rect.bottom) - area.rect.top;
        // With 4 bands, 105 rows give bands of 26 and a last one of 27; 39 rows give 9, below the
        // minimum, and stay whole.
        const int64_t bandHeight = height / n;
        if (bandHeight < kLayoutMinBandHeight) {
            bands.push_back(area);
            continue;
        }
        for (int64_t i = 0; i < n; ++i) {
            LayoutBand band = area;
            band.rect.top = static_cast<LONG>(area.rect.top + i * bandHeight);
            band.rect.bottom = i == n - 1 ? area.rect.bottom : static_cast<LONG>(area.rect.top + (i + 1) * bandHeight);
            bands.push_back(band);
        }
    }
    return bands;
}

int32_t LayoutDeviceRowEdge(int32_t windowEdge, float scale) {
    const double device = std::floor(static_cast<double>(windowEdge) * static_cast<double>(scale) + 0.5);
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    if (!(device >= kLow)) return std::numeric_limits<int32_t>::min();  // also a scale that is not a number
    if (device > kHigh) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(device);
}

LayoutBandRows LayoutBandDeviceRows(int32_t top, int32_t bottom, float scale, int32_t bitmapTop,
                                    int32_t bitmapBottom) {
    LayoutBandRows rows;
    rows.bottom = std::min(LayoutDeviceRowEdge(bottom, scale), bitmapBottom);
    rows.top = std::max(std::min(LayoutDeviceRowEdge(top, scale), rows.bottom), bitmapTop);
    // A band above the bitmap gives a negative height, one below it gives zero: rows 120 to 140 on
    // a bitmap of 0 to 100 become 100 to 100.
    if (rows.bottom - rows.top <= 0) {
        rows.top = bitmapTop;
        rows.bottom = bitmapTop + 1;
        rows.empty = true;
    }
    return rows;
}
