/*
 * Turns the box of an insertion place into a thin bar of bounded length, centred on that box and
 * then shifted to lie within the container.
 */
#include "flex/FlexDropBar.h"

#include <algorithm>

namespace flex {
namespace {
constexpr ZQReal kLongest = 48.0, kShortest = 16.0, kThickness = 2.0, kRoundOff = 1e-8;
// A length that misses a limit by no more than the round-off passes unchanged; 60 gives 48 and 5
// gives 16.
ZQReal Clamped(ZQReal length) {
    if (length > kLongest + kRoundOff) return kLongest;
    if (length < kShortest - kRoundOff) return kShortest;
    return length;
}
} // namespace

ZQRect FlexDropBar(const ZQRect* marker, bool childrenAlongY, const ZQRect& container) {
    ZQRect r;
    if (!marker) {
        const ZQPoint c{(container.left + container.right) / 2, (container.top + container.bottom) / 2};
        // Only the centre of this box counts in the end: its 8 along the bar is raised to 16
        // below.
        r = childrenAlongY ? ZQRect{c.x - 4, c.y - 10, c.x + 4, c.y + 10} : ZQRect{c.x - 10, c.y - 4, c.x + 10, c.y + 4};
    } else {
        r = *marker;
    }
    // Across the way the children go: thin; along the place: its length.
    const ZQReal width = childrenAlongY ? Clamped(r.Width()) : kThickness;
    const ZQReal height = childrenAlongY ? kThickness : Clamped(r.Height());
    const ZQPoint c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ZQRect bar{c.x - width / 2, c.y - height / 2, c.x + width / 2, c.y + height / 2};
    // Inside the container: moved back in, shortened only when it is wider.
    auto keep = [](ZQReal& lo, ZQReal& hi, ZQReal min, ZQReal max) {
        // A bar that fits can stick out on one side at most, so one shift is enough: 90 to 130 in
        // a container from 0 to 100 becomes 60 to 100.
        if (hi - lo > max - min) {
            lo = min;
            hi = max;
        } else if (lo < min) {
            hi += min - lo;
            lo = min;
        } else if (hi > max) {
            lo -= hi - max;
            hi = max;
        }
    };
    keep(bar.left, bar.right, container.left, container.right);
    keep(bar.top, bar.bottom, container.top, container.bottom);
    return bar;
}

} // namespace flex
