#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Geometry on points, lines and affine matrices that trackers share.
// Degenerate input (a direction or segment of no length, three points on
// one line) answers the identity or the point itself, never NaN.
#include <cmath>

#include "runtime/geometry.h"

namespace Geometry {

// The distance of `p` from the line through `a` in direction `dir`.
inline ZQReal DistanceToRay(const ZQPoint& a, const ZQPoint& dir, const ZQPoint& p) {
    const ZQReal len = std::hypot(dir.x, dir.y);
    if (len == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dir.y - (p.y - a.y) * dir.x) / len;
}

// Where the line through `p` in direction `along` meets the line through
// `a` in direction `dir` (`along` (0, 1): the point of the line with p's x;
// (1, 0): the one with p's y). Parallel lines: `p`.
inline ZQPoint ProjectPointOnRay(const ZQPoint& a, const ZQPoint& dir, const ZQPoint& p, const ZQPoint& along) {
    const ZQReal den = dir.x * along.y - dir.y * along.x;
    if (std::fabs(den) < 1e-12) return p;
    const ZQReal t = ((p.x - a.x) * along.y - (p.y - a.y) * along.x) / den;
    return {a.x + t * dir.x, a.y + t * dir.y};
}

// The point of the line through `a` and `b` nearest to `p`.
inline ZQPoint NearestPointOnLine(const ZQPoint& a, const ZQPoint& b, const ZQPoint& p) {
    const ZQPoint d{b.x - a.x, b.y - a.y};
    const ZQReal len2 = d.x * d.x + d.y * d.y;
    if (len2 == 0) return a;
    const ZQReal t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2;
    return {a.x + t * d.x, a.y + t * d.y};
}

// Scales about `fixed` along the axes so that `from` goes to `to` (an axis
// on which `from` lies level with `fixed` keeps its scale 1).
inline ZQMatrix MoveSegmentEndpointMatrix_NoSkewNoRotate(const ZQPoint& fixed, const ZQPoint& from, const ZQPoint& to) {
    const ZQReal dx = from.x - fixed.x, dy = from.y - fixed.y;
    const ZQReal sx = std::fabs(dx) < 1e-12 ? 1.0 : (to.x - fixed.x) / dx;
    const ZQReal sy = std::fabs(dy) < 1e-12 ? 1.0 : (to.y - fixed.y) / dy;
    return ZQMatrix::Translation(-fixed.x, -fixed.y) * ZQMatrix::Scaling(sx, sy) * ZQMatrix::Translation(fixed.x, fixed.y);
}

// Scales uniformly about `fixed` by how far `to` lies along the segment
// from `fixed` to `from` (negative beyond `fixed`).
inline ZQMatrix MoveSegmentEndpointMatrix_UniformScaleNoSkew(const ZQPoint& fixed, const ZQPoint& from,
                                                            const ZQPoint& to) {
    const ZQPoint d{from.x - fixed.x, from.y - fixed.y};
    const ZQReal len2 = d.x * d.x + d.y * d.y;
    if (len2 == 0) return {};
    const ZQReal s = ((to.x - fixed.x) * d.x + (to.y - fixed.y) * d.y) / len2;
    return ZQMatrix::Translation(-fixed.x, -fixed.y) * ZQMatrix::Scaling(s, s) * ZQMatrix::Translation(fixed.x, fixed.y);
}

// The affine matrix that takes p0, p1, p2 to q0, q1, q2.
inline ZQMatrix MoveTriangleMatrix(const ZQPoint& p0, const ZQPoint& p1, const ZQPoint& p2, const ZQPoint& q0,
                                   const ZQPoint& q1, const ZQPoint& q2) {
    // From the unit frame to each triangle: e1 = p1 - p0, e2 = p2 - p0.
    const ZQMatrix from{p1.x - p0.x, p1.y - p0.y, p2.x - p0.x, p2.y - p0.y, p0.x, p0.y};
    const ZQMatrix to{q1.x - q0.x, q1.y - q0.y, q2.x - q0.x, q2.y - q0.y, q0.x, q0.y};
    if (std::fabs(from.Determinant()) < 1e-18) return {};
    return from.Inverse() * to;
}

// A matrix as scales, skew, rotation and translation: m = scale(x, y) *
// skew(slope) * rotation(cos, sin) * translation.
struct TransformValues {
    ZQReal xScale = 1, yScale = 1, skewSlope = 0, cosTheta = 1, sinTheta = 0, tx = 0, ty = 0;
};
inline TransformValues GetTransformValues(const ZQMatrix& m) {
    TransformValues v;
    v.xScale = std::hypot(m.a, m.b);
    const ZQReal theta = v.xScale == 0 ? 0.0 : std::atan2(m.b, m.a);
    v.cosTheta = std::cos(theta);
    v.sinTheta = std::sin(theta);
    if (std::fabs(v.sinTheta) < 1e-15) v.sinTheta = 0;
    // The second row with the rotation taken off: (c, d) * rotation(-theta).
    const ZQReal c = m.c * v.cosTheta + m.d * v.sinTheta;
    const ZQReal d = -m.c * v.sinTheta + m.d * v.cosTheta;
    v.yScale = d;
    v.skewSlope = d == 0 ? 0.0 : c / d;
    if (std::fabs(v.skewSlope) < 1e-15) v.skewSlope = 0;
    v.tx = m.tx;
    v.ty = m.ty;
    return v;
}

// Whether the matrix keeps rectangles rectangles with their sides on the
// axes (no rotation other than quarter turns, no skew).
inline bool PreservesBoxes(const ZQMatrix& m) {
    return (std::fabs(m.b) < 1e-12 && std::fabs(m.c) < 1e-12) || (std::fabs(m.a) < 1e-12 && std::fabs(m.d) < 1e-12);
}

} // namespace Geometry
QVHOST_PUBLIC_END
