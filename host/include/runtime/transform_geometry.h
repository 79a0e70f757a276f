#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Geometry of rotating, scaling and shearing by hand: angles of vectors,
// rotation matrices, the angle step a rotation snaps to at a distance from
// its centre, tangents to a circle, the shear that slides one point along a
// line, and Bezier arcs.
//
// Angles are degrees, counter-clockwise as the page is seen (the pasteboard's
// y axis points down, so a counter-clockwise turn moves a point to smaller
// y). Degenerate input (a vector of no length, a point inside the circle)
// gives a stated answer, never NaN.
#include <cmath>
#include <numbers>

#include "runtime/geometry.h"

namespace Geometry {

constexpr ZQReal kDegreesPerRadian = 180.0 / std::numbers::pi;

// The angle of `v` as the page is seen; 0 for a vector of no length.
inline ZQReal VisibleAngle(const ZQPoint& v) {
    if (v.x == 0 && v.y == 0) return 0.0;
    return std::atan2(-v.y, v.x) * kDegreesPerRadian;
}

// The matrix that turns the page by `degrees` counter-clockwise as seen,
// about the origin.
inline ZQMatrix VisibleRotation(ZQReal degrees) {
    const ZQReal r = degrees / kDegreesPerRadian;
    ZQReal c = std::cos(r), s = std::sin(r);
    // Quarter turns are exact: no residue of pi in the matrix.
    const ZQReal quarters = degrees / 90.0;
    if (std::isfinite(quarters) && quarters == std::floor(quarters)) {
        static constexpr ZQReal kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
        const int q = static_cast<int>(std::fmod(std::fmod(quarters, 4.0) + 4.0, 4.0));
        c = kCos[q];
        s = kSin[q];
    }
    // x' = c x + s y, y' = -s x + c y: counter-clockwise on a y-down page.
    return ZQMatrix{c, -s, s, c, 0, 0};
}

// The same turn about `centre`.
inline ZQMatrix VisibleRotationAbout(const ZQPoint& centre, ZQReal degrees) {
    return ZQMatrix::Translation(-centre.x, -centre.y) * VisibleRotation(degrees) *
           ZQMatrix::Translation(centre.x, centre.y);
}

// How far a matrix turns its x axis, as seen (-180 to 180).
inline ZQReal VisibleRotationOf(const ZQMatrix& m) {
    if (m.a == 0 && m.b == 0) return 0.0;
    return std::atan2(-m.b, m.a) * kDegreesPerRadian;
}

// The step a rotation by hand snaps to with the pointer `radius` window
// pixels from the centre of the turn: the finest of the steps 45, 15, 5, 1,
// 0.5, 0.25, 0.1 and 0.05 degrees that one pixel of the pointer's circle
// still spans, so that the angle follows the pointer to the pixel and no
// finer. A radius of 0 (or less) gives 45. Also given (each may be nil):
// the angle one pixel spans, and the next coarser and finer steps.
void RotationAngleGranularity(ZQReal radius, ZQReal* step, ZQReal* pixelAngle = nullptr, ZQReal* coarser = nullptr,
                              ZQReal* finer = nullptr);

// The points where the two tangents from `from` touch the circle about
// `centre` of `radius`; false (and both points `from`) when `from` lies
// on or inside the circle.
bool CircleTangentLine(const ZQPoint& centre, ZQReal radius, const ZQPoint& from, ZQPoint& first, ZQPoint& second);

// The distance of `p` from the line through `a` and `b` (from `a` when the
// two are one point).
inline ZQReal DistanceToLine(const ZQPoint& a, const ZQPoint& b, const ZQPoint& p) {
    const ZQReal dx = b.x - a.x, dy = b.y - a.y;
    const ZQReal len = std::hypot(dx, dy);
    if (len == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

// The point of the line through `a` in direction `dir` nearest to `p` (`a`
// for a direction of no length).
inline ZQPoint NearestPointOnRay(const ZQPoint& a, const ZQPoint& dir, const ZQPoint& p) {
    const ZQReal len2 = dir.x * dir.x + dir.y * dir.y;
    if (len2 == 0) return a;
    const ZQReal t = ((p.x - a.x) * dir.x + (p.y - a.y) * dir.y) / len2;
    return {a.x + t * dir.x, a.y + t * dir.y};
}

// The shear that keeps `fixed` in place and slides `from` to `to`: every
// point moves along the direction from `from` to `to`, by as much as its
// distance from the line through `fixed` in that direction says (the line
// itself stays). The identity when `from` and `to` are one point or `from`
// lies on that line (no shear moves it).
ZQMatrix MoveSegmentEndpointMatrix_SlideLine(const ZQPoint& fixed, const ZQPoint& from, const ZQPoint& to);

// The cubic Bezier control points of the arc of the unit circle from
// `startDegrees` to `endDegrees` (either way round, as seen; at most one
// full turn), written to `out`: the first point, then three for each piece
// of at most 90 degrees. Writes at most `capacity` points and answers how
// many it wrote (0 for an arc of no length).
int32 ArcToBezier(ZQReal startDegrees, ZQReal endDegrees, ZQPoint* out, int32 capacity);

} // namespace Geometry
QVHOST_PUBLIC_END
