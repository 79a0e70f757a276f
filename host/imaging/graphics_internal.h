#pragma once
// Helpers of the graphic tree shared by its procedures and the recording
// functions (graphics.cpp, graphics_procs.cpp, record.cpp).
#include <cstdint>

#include "graphics.h"

typedef struct _cairo cairo_t;

namespace qvi {

inline constexpr uint16_t kInvisibleValue = 0x4020;

// Bounds of what paints nothing: IsNothing is true, and every cull test
// leaves it out. (A box of zero width or height, such as a horizontal
// hairline's, is something.)
Box NothingBox();
bool IsNothing(const Box& box);

// The box of a path's points (curves lie within their control points).
Box PathBox(const PathData& path);
// The box a path stroked `width` wide paints, in the path's own space;
// width 0 (one device pixel) gives the path's box.
Box StrokeBox(const PathData& path, double width);
// The leaf's bounds in its group's space, from its kind and contents.
Box LeafBoundsInGroup(const Leaf& leaf);
// What a child paints, in its group's space.
Box BoxInParent(const Graphic& graphic);

// A group's bounds gathered again from its children; BoundsChanged does it
// for the groups above `group` (after its matrix changed).
void RecomputeBounds(Group& group);
void BoundsChanged(Group& group);

// The group's bounds grown by `box` (what a child paints, in its space),
// as appending a child with that box would leave them.
Box UnionLimited(const Group& group, const Box& bounds, const Box& box);
// Whether `target` is `root` or a group under it.
bool ContainsGroup(const Graphic& root, const Group& target);

// A copied group's grid is built again once more children than this took
// the places of others.
inline constexpr size_t kMostMovedChildren = 64;

// Finalises the group and every group under it (building the grids of
// those with many children).
void Finalise(Group& group);

// Whether `object` (nil allowed) is a dictionary made by this library.
bool IsDictionary(const Object* object);

// Adds the path's segments to the current path of `cr`.
void AppendPath(cairo_t* cr, const PathData& path);

} // namespace qvi
