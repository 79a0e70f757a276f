// Geometry of rotating, scaling and shearing by hand
// (runtime/transform_geometry.h).
#include "runtime/transform_geometry.h"

#include <algorithm>
#include <array>

namespace Geometry {

void RotationAngleGranularity(ZQReal radius, ZQReal* step, ZQReal* pixelAngle, ZQReal* coarser, ZQReal* finer) {
    static constexpr std::array<ZQReal, 8> kSteps{45, 15, 5, 1, 0.5, 0.25, 0.1, 0.05};
    // The angle one window pixel of the pointer's circle spans.
    const ZQReal pixel = radius > 0 && std::isfinite(radius) ? kDegreesPerRadian / radius : 360.0;
    size_t chosen = 0;
    for (size_t i = 0; i < kSteps.size(); ++i)
        if (kSteps[i] >= pixel) chosen = i;
    if (step) *step = kSteps[chosen];
    if (pixelAngle) *pixelAngle = pixel;
    if (coarser) *coarser = kSteps[chosen == 0 ? 0 : chosen - 1];
    if (finer) *finer = kSteps[std::min(chosen + 1, kSteps.size() - 1)];
}

bool CircleTangentLine(const ZQPoint& centre, ZQReal radius, const ZQPoint& from, ZQPoint& first, ZQPoint& second) {
    first = second = from;
    const ZQReal dx = from.x - centre.x, dy = from.y - centre.y;
    const ZQReal dist2 = dx * dx + dy * dy;
    if (!(radius > 0) || dist2 <= radius * radius) return false;
    // The tangent points seen from the centre: at the angle acos(r / d) on
    // either side of the direction to `from`.
    const ZQReal dist = std::sqrt(dist2);
    const ZQReal base = std::atan2(dy, dx);
    const ZQReal spread = std::acos(radius / dist);
    first = {centre.x + radius * std::cos(base + spread), centre.y + radius * std::sin(base + spread)};
    second = {centre.x + radius * std::cos(base - spread), centre.y + radius * std::sin(base - spread)};
    return true;
}

ZQMatrix MoveSegmentEndpointMatrix_SlideLine(const ZQPoint& fixed, const ZQPoint& from, const ZQPoint& to) {
    const ZQPoint v{to.x - from.x, to.y - from.y};
    const ZQReal len = std::hypot(v.x, v.y);
    if (len == 0 || !std::isfinite(len)) return {};
    // The normal of the sliding direction, and how far `from` lies from the
    // line through `fixed` along it.
    const ZQPoint n{-v.y / len, v.x / len};
    const ZQReal k = n.x * (from.x - fixed.x) + n.y * (from.y - fixed.y);
    if (std::fabs(k) < 1e-12) return {};
    // x' = x + v (n . (x - fixed)) / k, in row vectors.
    const ZQMatrix shear{1 + n.x * v.x / k, n.x * v.y / k, n.y * v.x / k, 1 + n.y * v.y / k, 0, 0};
    return ZQMatrix::Translation(-fixed.x, -fixed.y) * shear * ZQMatrix::Translation(fixed.x, fixed.y);
}

int32 ArcToBezier(ZQReal startDegrees, ZQReal endDegrees, ZQPoint* out, int32 capacity) {
    if (!out || capacity < 4 || !std::isfinite(startDegrees) || !std::isfinite(endDegrees)) return 0;
    ZQReal sweep = std::clamp(endDegrees - startDegrees, -360.0, 360.0);
    if (std::fabs(sweep) < 1e-8) return 0;
    const int32 pieces = std::min<int32>(static_cast<int32>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)),
                                         (capacity - 1) / 3);
    if (pieces <= 0) return 0;
    const ZQReal piece = sweep / pieces / kDegreesPerRadian;
    // The control distance of a circular piece of `piece` radians.
    const ZQReal k = 4.0 / 3.0 * std::tan(piece / 4.0);
    // A point of the unit circle as the page is seen (y down).
    auto at = [](ZQReal r) { return ZQPoint{std::cos(r), -std::sin(r)}; };
    ZQReal a = startDegrees / kDegreesPerRadian;
    int32 n = 0;
    out[n++] = at(a);
    for (int32 i = 0; i < pieces; ++i) {
        const ZQReal b = a + piece;
        const ZQPoint p0 = at(a), p3 = at(b);
        // The tangent of the seen circle at angle t is (-sin t, -cos t).
        out[n++] = {p0.x - k * std::sin(a), p0.y - k * std::cos(a)};
        out[n++] = {p3.x + k * std::sin(b), p3.y + k * std::cos(b)};
        out[n++] = p3;
        a = b;
    }
    return n;
}

} // namespace Geometry
