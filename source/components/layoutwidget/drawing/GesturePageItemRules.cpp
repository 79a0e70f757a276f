/*
 * Turns a recognized shape's type, a triangle's category and orientation, or the measures of
 * sketched text into the values for building a page item. It consists of constant tables and plain
 * arithmetic, with no state, so calls may come in any order. The indices from
 * TriangleCornerIndices are read through RectPoint, and TextPointSize and TextFrameRect use the
 * same share of line height, so their results agree.
 */
#include "drawing/GesturePageItemRules.h"

#include <cmath>

namespace drawing {
namespace {

constexpr uint32 kNoCornerEffect = 0;
// The two corner effects sketched shapes get.
constexpr uint32 kCornerEffectA = 23061;
constexpr uint32 kCornerEffectB = 23064;

// Rows are filled by position and must follow the field order of ShapeItemRule. The line rows (5,
// 15 and 16) skip the touch-mode step and fix the resize mode; the text frame row skips the step
// but keeps the preference.
constexpr ShapeItemRule kShapeItemRules[] = {
    {2, ItemKind::kPath, 1, PathGeometry::kOval, kNoCornerEffect, true, ResizeMode::kPreference},
    {3, ItemKind::kPath, 1, PathGeometry::kRectangle, kNoCornerEffect, true, ResizeMode::kPreference},
    {4, ItemKind::kTextFrame, 0, PathGeometry::kNone, kNoCornerEffect, false, ResizeMode::kPreference},
    {5, ItemKind::kPath, 1, PathGeometry::kLine, kNoCornerEffect, false, ResizeMode::kOne},
    {6, ItemKind::kPath, 2, PathGeometry::kRectangle, kNoCornerEffect, true, ResizeMode::kPreference},
    {7, ItemKind::kPath, 2, PathGeometry::kRectangle, kNoCornerEffect, true, ResizeMode::kPreference},
    {8, ItemKind::kPath, 2, PathGeometry::kOval, kNoCornerEffect, true, ResizeMode::kPreference},
    {9, ItemKind::kPath, 2, PathGeometry::kRectangle, kCornerEffectA, true, ResizeMode::kPreference},
    {11, ItemKind::kPath, 1, PathGeometry::kTriangle, kNoCornerEffect, true, ResizeMode::kPreference},
    {12, ItemKind::kPath, 1, PathGeometry::kPolygon, kNoCornerEffect, true, ResizeMode::kPreference},
    {13, ItemKind::kPath, 1, PathGeometry::kRectangle, kCornerEffectA, true, ResizeMode::kPreference},
    {14, ItemKind::kPath, 1, PathGeometry::kRectangle, kCornerEffectB, true, ResizeMode::kPreference},
    {15, ItemKind::kPath, 1, PathGeometry::kLine, kNoCornerEffect, false, ResizeMode::kOne},
    {16, ItemKind::kPath, 1, PathGeometry::kLine, kNoCornerEffect, false, ResizeMode::kOne},
};

// Rows by orientation: the apex mid-edge triangles, then the right triangles.
constexpr std::array<std::array<int, 3>, 4> kApexTriangleCorners{{{0, 7, 6}, {4, 5, 2}, {5, 6, 1}, {4, 7, 3}}};
// The middle index of each row is the corner with the right angle: orientation 0 is left-top,
// left-bottom, right-bottom, with the right angle at left-bottom.
constexpr std::array<std::array<int, 3>, 4> kRightTriangleCorners{{{4, 7, 6}, {5, 6, 7}, {5, 4, 7}, {4, 5, 6}}};

// A line of text takes this share of its height in point size.
constexpr double kPointSizePerLineHeight = 0.79;
constexpr double kSlack = 1e-8;

} // namespace

std::optional<ShapeItemRule> FindShapeItemRule(int32 shapeType) {
    for (const ShapeItemRule& rule : kShapeItemRules)
        if (rule.shapeType == shapeType) return rule;
    return std::nullopt;
}

ZQPoint RectPoint(const ZQRect& rect, int index) {
    const ZQPoint c = rect.GetCenter();
    switch (index) {
        case 0: return {c.x, rect.top};
        case 1: return {rect.left, c.y};
        case 2: return {c.x, rect.bottom};
        case 3: return {rect.right, c.y};
        case 4: return {rect.left, rect.top};
        case 5: return {rect.right, rect.top};
        case 6: return {rect.right, rect.bottom};
        case 7: return {rect.left, rect.bottom};
        default: return c;
    }
}

std::optional<std::array<int, 3>> TriangleCornerIndices(int32 category, int32 orientation) {
    // Must come before the casts below, since a negative orientation would turn into a huge index.
    if (orientation < 0 || orientation > 3) return std::nullopt;
    return category == 4 ? kApexTriangleCorners[static_cast<size_t>(orientation)]
                         : kRightTriangleCorners[static_cast<size_t>(orientation)];
}

double TextPointSize(int32 sizeKind, double boxHeight, int32 lineCount) {
    switch (sizeKind) {
        case 1: return 18.0;
        case 2: return 24.0;
        case 3: {
            double size = boxHeight * kPointSizePerLineHeight;
            // A box 100 high with 3 lines gives 79 / 3, rounded down to 26. A line count of 0
            // skips both the division and the rounding and gives 79.
            if (lineCount != 0) size = std::floor(size / lineCount);
            return size;
        }
        default: return 14.0;
    }
}

ZQRect TextFrameRect(const ZQRect& box, double pointSize, int32 lineCount) {
    ZQRect frame = box;
    // Without lines there is no height to demand, so the box is returned unchanged.
    if (lineCount <= 0) return frame;
    // Two lines at 18 points need 36 / 0.79, about 45.57. A box from 100 to 130 is 15.57 short, so
    // it grows to about 92.22 to 137.78.
    const double needed = pointSize * lineCount / kPointSizePerLineHeight;
    // The slack keeps a box that already fits from being moved by rounding error.
    if (frame.Height() < needed - kSlack) {
        frame.top -= (needed - frame.Height()) / 2;
        // Measured from the top just moved, which makes the height exactly what is needed; the
        // left and right edges stay as sketched.
        frame.bottom = frame.top + needed;
    }
    return frame;
}

} // namespace drawing
