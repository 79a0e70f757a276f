#pragma once
// What each recognized shape becomes as a page item, as data: the kind of
// item, the creation mode, the path geometry filled from the shape, the
// corner effect, whether the touch-mode step and which resize mode apply;
// the corners of a triangle by its category and orientation; the point size
// and frame of a sketched block of text.
#include <array>
#include <optional>

#include "ids/id_type.h"
#include "runtime/geometry.h"

namespace drawing {

enum class ItemKind { kPath, kTextFrame };

// The path utility's geometries, in its order of operations.
enum class PathGeometry {
    kNone,
    kLine,       // two points: the bounds' left-top and right-bottom
    kRectangle,  // the bounds
    kOval,       // the bounds
    kPolygon,    // the bounds and the side count
    kTriangle,   // three points, closed
};

enum class ResizeMode { kPreference, kOne };

struct ShapeItemRule {
    int32 shapeType;
    ItemKind kind;
    int32 creationMode;     // 1, or 2 for the shapes made in the second creation mode
    PathGeometry geometry;
    uint32 cornerEffect;    // the corner effect's class ID, 0 for none
    bool touchModeStep;     // the touch-mode utility's step after the geometry
    ResizeMode resize;
};

// The rule of `shapeType`, or none for a type that makes no item (0, 1, 10
// and above 16).
std::optional<ShapeItemRule> FindShapeItemRule(int32 shapeType);

// A point of a rectangle by index, in the numbering of the host's corner and
// edge points: 0 the top edge's middle, 1 the left edge's, 2 the bottom
// edge's, 3 the right edge's; 4 left-top, 5 right-top, 6 right-bottom, 7
// left-bottom; any other index the centre.
ZQPoint RectPoint(const ZQRect& rect, int index);

// The point indices of a rectangle (RectPoint) that make a triangle's
// corners; category 4 (apex mid-edge) or any other category (a right
// triangle). An orientation outside 0..3 has none.
std::optional<std::array<int, 3>> TriangleCornerIndices(int32 category, int32 orientation);

// The point size of a block of sketched text: 18 for small writing (kind 1),
// 24 for large (kind 2), sized from the box for kind 3 (its height over its
// lines, at 0.79 of a line), 14 otherwise.
double TextPointSize(int32 sizeKind, double boxHeight, int32 lineCount);

// The text frame for the sketched box: as tall as its lines need at that
// point size, grown evenly above and below when it is shorter.
ZQRect TextFrameRect(const ZQRect& box, double pointSize, int32 lineCount);

} // namespace drawing
