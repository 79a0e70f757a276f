#pragma once
// The handle shapes of groups: the group's box as a dashed line over a white
// one. GroupRectHandleShape (the group's IHandleShape) adds the eight handles
// of a single selected item; GroupHandleShape (its path form) adds four
// corner handles, or, while points are selected, each child's own handles.
#include "widgets/handle_shape.h"
#include "runtime/alloc.h"

class GroupHandleShape : public PathHandleShape, public qvh::HostAllocated {
public:
    explicit GroupHandleShape(IZQUnknown* boss) : PathHandleShape(boss) {}
    void DrawControlPointPath(GraphicsData* gd, uint32 flags) override;
    ZQRect GetPaintedHandleBounds(const ZQMatrix& pasteboardToWindow) override;
    void DrawHandlesImmediate(GraphicsData* gd, IZQUnknown* concreteSelection, uint32 flags) override;
    void DrawPathImmediate(GraphicsData* gd, uint32 flags) override;
};

class GroupRectHandleShape : public CRectHandleShape, public qvh::HostAllocated {
public:
    explicit GroupRectHandleShape(IZQUnknown* boss) : CRectHandleShape(boss) {}
    void DrawPathImmediate(GraphicsData* gd, uint32 flags) override;
};

// The dashed outline both draw, in the item's inner coordinates (the port
// already there); `hairline`: set the line width to a hairline first.
void DrawGroupOutline(IZQUnknown* item, const ZQRect& innerBounds, GraphicsData* gd, bool hairline);
