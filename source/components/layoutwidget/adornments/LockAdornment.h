#pragma once
// The lock adornment: a padlock on the top edge of a locked page item, in
// the colour of the item's layer, drawn only in the view's screen drawing
// and only on the outermost locked item (a locked item inside a locked
// group shows none of its own). A press on it unlocks the item (the
// pointer tool finds it through its hit test). Main thread only.
#include <memory>

#include "doc/adornments.h"
#include "gfx/icons.h"
#include "handles/AdornmentDrawing.h"
#include "runtime/alloc.h"

class LockAdornment : public CAdornmentShape<>, public handles::IndexedBadge, public qvh::HostAllocated {
public:
    using CAdornmentShape::CAdornmentShape;

    int32 GetDrawOrderFlags() const override { return kAdornmentOrderOverItem; }
    ZQRect GetPaintedAdornmentBounds(IShape* item, int32 drawOrder, const ZQRect& bounds,
                                     const ZQMatrix& matrix) override;
    ZQReal GetPriority() const override { return -900.0; }
    void Inval(IShape* item, int32 drawOrder, GraphicsData* gd, ClassID changeClass, int32 flags) override;
    int32 GetAdornmentMode() const override { return 0; }
    void DrawAdornmentImmediate(IShape* item, int32 drawOrder, GraphicsData* gd, int32 flags) override;
    bool16 HitTestModeChecked(IShape* item, int32 drawOrder, IControlView* view, const ZQRect& hit) override;

    // Only a locked item shows a padlock; an icon's reach.
    bool MayDrawFor(IShape* item) override;
    std::optional<ZQReal> WindowReach() override { return handles::kIconBadgeReach; }

    // The padlock of `containerKind` (a group's or another item's), made on
    // first use and kept for each kind.
    ColorizedIcon* QueryArt(bool16 containerKind);

private:
    std::unique_ptr<ColorizedIcon> fPNGArt[2];
};
