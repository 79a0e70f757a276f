#pragma once
// The handle shapes of an item's other editable paths, each in a colour of
// its own derived from the item's layer colour: the clipping path of a
// placed graphic (the layer colour's complement), the text wrap (its 0.5
// tint; the wrap can switch its shape off) and the text insets of a frame
// (a wrap-like shape that shows nothing while every inset is zero).
#include "widgets/handle_shape.h"
#include "runtime/alloc.h"

class ClipHandleShape : public PathHandleShape, public qvh::HostAllocated {
public:
    explicit ClipHandleShape(IZQUnknown* boss) : PathHandleShape(boss) {}
    void SetHandleColor(GraphicsData* gd, UID layer) override;
};

class StandOffHandleShape : public PathHandleShape, public qvh::HostAllocated {
public:
    explicit StandOffHandleShape(IZQUnknown* boss) : PathHandleShape(boss, kStandOffPath) {}
    void DrawHandlesImmediate(GraphicsData* gd, IZQUnknown* concreteSelection, uint32 flags) override;
    bool16 HitTestHandlesImmediate(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector) override;
    bool16 HitTestPathImmediate(GraphicsData* gd, const ZQRect& windowRect) override;
    void SetHandleColor(GraphicsData* gd, UID layer) override;
    void CreateCenterAnchorPath(GraphicsData*) override {}

protected:
    StandOffHandleShape(IZQUnknown* boss, PathKind kind) : PathHandleShape(boss, kind) {}
    // Whether the item's stand-off switches its shape off.
    bool SwitchedOff() const;
};

class TextInsetHandleShape : public StandOffHandleShape {
public:
    explicit TextInsetHandleShape(IZQUnknown* boss) : StandOffHandleShape(boss, kTextInsetPath) {}
    void DrawHandleShape(GraphicsData* gd, IZQUnknown* concreteSelection, IZQUnknown* pathPoints,
                         uint32 flags) override;
    void DrawControlPointPath(GraphicsData* gd, uint32 flags) override;
    // True when the item has no insets to show.
    bool TextInsetsAreZero() const;
};
