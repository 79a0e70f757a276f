#pragma once
// Arithmetic on the host's ZQReal and ZQPoint values. Every operation first
// checks that the floating-point control word is the one the geometry code
// expects; the check is one register read inline, the report is out of line.
#include <cmath>
#include <cstdint>

#include "runtime/assert.h"
#include "runtime/geometry.h"
#include "tracking/interaction_tunables.h"
#include "win/float.h"

// Reports "Unexpected floating point control word! ..." with the actual word.
void ReportUnexpectedFPControlWord();

inline void CheckFPControlWord() {
    if (!qvh::FPControlWordIsDefault()) [[unlikely]]
        ReportUnexpectedFPControlWord();
}

inline ZQReal ZQRealSum(ZQReal a, ZQReal b) {
    CheckFPControlWord();
    return a + b;
}

inline ZQReal ZQRealDifference(ZQReal a, ZQReal b) {
    CheckFPControlWord();
    return a - b;
}

// The checked product. ZQReal is a plain double, for which C++ cannot declare
// an operator*, so the product of two ZQReals is this named helper.
inline ZQReal ZQRealProduct(ZQReal a, ZQReal b) {
    CheckFPControlWord();
    return a * b;
}

// No test of b: a zero divisor gives the IEEE result.
inline ZQReal ZQRealQuotient(ZQReal a, ZQReal b) {
    CheckFPControlWord();
    return a / b;
}

inline ZQReal NegateZQReal(ZQReal a) {
    CheckFPControlWord();
    return -a;
}

inline ZQPoint ZQPointSum(const ZQPoint& a, const ZQPoint& b) { return {ZQRealSum(a.x, b.x), ZQRealSum(a.y, b.y)}; }

inline ZQPoint ZQPointDifference(const ZQPoint& a, const ZQPoint& b) {
    return {ZQRealDifference(a.x, b.x), ZQRealDifference(a.y, b.y)};
}

// Exact along an axis: no square root when one of the differences is 0.
inline ZQReal ZQPointDistance(const ZQPoint& p, const ZQPoint& q) {
    ZQPoint d = ZQPointDifference(q, p);
    if (d.x == 0.0) return std::fabs(d.y);
    if (d.y == 0.0) return std::fabs(d.x);
    return std::sqrt(ZQRealSum(ZQRealProduct(d.x, d.x), ZQRealProduct(d.y, d.y)));
}

// The layout's one tolerance of real comparisons, kZQRealTolerance, is the
// view's interaction tunables' (tracking/interaction_tunables.h).

// Strictly within kZQRealTolerance on both axes; no control-word check.
inline bool ZQPointsEqualWithinTolerance(const ZQPoint& a, const ZQPoint& b) {
    return std::fabs(a.x - b.x) < kZQRealTolerance && std::fabs(a.y - b.y) < kZQRealTolerance;
}

// Truncation toward zero. Out of range reports (non-fatal) and answers
// INT32_MIN when the truncated value does not fit; NaN reports both messages.
inline int32_t ZQRealToInt32(ZQReal v) {
    if (!(v >= -2147483648.0)) QV_ASSERT_FAIL("Value %4.4f is too small to convert to int32", v);
    if (!(v <= 2147483647.0)) QV_ASSERT_FAIL("Value %4.4f is too large to convert to int32", v);
    double t = std::trunc(v);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) return INT32_MIN;
    return static_cast<int32_t>(t);
}
