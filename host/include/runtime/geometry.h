#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Value types every interface passes.
#include <algorithm>
#include <cmath>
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
    friend constexpr ZQPoint operator+(ZQPoint a, ZQPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr ZQPoint operator-(ZQPoint a, ZQPoint b) { return {a.x - b.x, a.y - b.y}; }
};

// left, top, right, bottom. Empty when right <= left or bottom <= top.
struct ZQRect {
    ZQReal left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    constexpr ZQReal Width() const { return right - left; }
    constexpr ZQReal Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr ZQPoint LeftTop() const { return {left, top}; }
    constexpr ZQPoint RightBottom() const { return {right, bottom}; }
    constexpr ZQPoint GetCenter() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // The smallest rectangle holding both; an empty operand is ignored.
    ZQRect Union(const ZQRect& other) const {
        if (other.IsEmpty()) return *this;
        if (IsEmpty()) return other;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    // True when the two share an area (touching edges do not count).
    constexpr bool Intersects(const ZQRect& other) const {
        return !IsEmpty() && !other.IsEmpty() && left < other.right && other.left < right && top < other.bottom &&
               other.top < bottom;
    }
    constexpr bool ContainsRect(const ZQRect& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
    }
    constexpr bool PointIn(const ZQPoint& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    // Grows (negative) or shrinks (positive) each side.
    constexpr ZQRect Inset(ZQReal dx, ZQReal dy) const { return {left + dx, top + dy, right - dx, bottom - dy}; }
    constexpr ZQRect MoveRel(ZQReal dx, ZQReal dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // 0 inside, else the distance to the nearest edge.
    ZQReal DistanceTo(const ZQPoint& p) const {
        ZQReal dx = p.x < left ? left - p.x : (p.x > right ? p.x - right : 0.0);
        ZQReal dy = p.y < top ? top - p.y : (p.y > bottom ? p.y - bottom : 0.0);
        return std::sqrt(dx * dx + dy * dy);
    }
    friend constexpr bool operator==(const ZQRect&, const ZQRect&) = default;
};

// An affine transformation. Row vectors, x' = a*x + c*y + tx,
// y' = b*x + d*y + ty. `A * B` applies A first, then B.
struct ZQMatrix {
    ZQReal a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    static constexpr ZQMatrix Translation(ZQReal x, ZQReal y) { return {1, 0, 0, 1, x, y}; }
    static constexpr ZQMatrix Scaling(ZQReal sx, ZQReal sy) { return {sx, 0, 0, sy, 0, 0}; }

    constexpr bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    constexpr ZQReal Determinant() const { return a * d - b * c; }
    constexpr ZQReal GetXTranslation() const { return tx; }
    constexpr ZQReal GetYTranslation() const { return ty; }
    constexpr ZQPoint Transform(const ZQPoint& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the transformed corners.
    ZQRect Transform(const ZQRect& r) const {
        ZQPoint p[4] = {Transform(ZQPoint{r.left, r.top}), Transform(ZQPoint{r.right, r.top}),
                        Transform(ZQPoint{r.right, r.bottom}), Transform(ZQPoint{r.left, r.bottom})};
        ZQRect box{p[0].x, p[0].y, p[0].x, p[0].y};
        for (auto& q : p) {
            box.left = std::min(box.left, q.x);
            box.top = std::min(box.top, q.y);
            box.right = std::max(box.right, q.x);
            box.bottom = std::max(box.bottom, q.y);
        }
        return box;
    }
    // Identity when the matrix cannot be inverted.
    ZQMatrix Inverse() const {
        ZQReal det = Determinant();
        if (det == 0) return {};
        ZQMatrix m{d / det, -b / det, -c / det, a / det, 0, 0};
        m.tx = -(tx * m.a + ty * m.c);
        m.ty = -(tx * m.b + ty * m.d);
        return m;
    }
    friend constexpr ZQMatrix operator*(const ZQMatrix& first, const ZQMatrix& then) {
        return {first.a * then.a + first.b * then.c,   first.a * then.b + first.b * then.d,
                first.c * then.a + first.d * then.c,   first.c * then.b + first.d * then.d,
                first.tx * then.a + first.ty * then.c + then.tx, first.tx * then.b + first.ty * then.d + then.ty};
    }
    // this := m, then this.
    void PreConcat(const ZQMatrix& m) { *this = m * *this; }
    // this := this, then m.
    void PostConcat(const ZQMatrix& m) { *this = *this * m; }
    friend constexpr bool operator==(const ZQMatrix&, const ZQMatrix&) = default;
};
QVHOST_PUBLIC_END
