#pragma once
// What the interaction benchmarks measure with: a steady clock's spans in
// milliseconds, a percentile of the measured times, and the pixels of an
// invalidated region.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "win/regions.h"

namespace bench_stats {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The value at fraction `p` (0.5 the median, 0.95 the p95) of `values`,
// nearest rank; 0 for none.
inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(std::ceil(p * values.size())) - 1);
    return values[at];
}

inline int64_t Area(const RECT& r) {
    return r.right > r.left && r.bottom > r.top ? int64_t(r.right - r.left) * (r.bottom - r.top) : 0;
}

// The pixels `region` covers; 0 for nil.
inline int64_t RegionArea(HRGN region) {
    std::vector<RECT> rects;
    if (!region || !GetRegionRectData(region, rects)) return 0;
    int64_t area = 0;
    for (const RECT& r : rects) area += Area(r);
    return area;
}

}  // namespace bench_stats
