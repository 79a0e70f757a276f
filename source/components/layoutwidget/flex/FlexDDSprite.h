#pragma once
// The feedback while page items are dragged over a flex container (the
// first item of the sprite's list): the outlines, and a filled bar where the
// dropped items would go among the container's children (flex/FlexDropBar.h),
// at the pointer of the last Show. A container without flex settings shows
// no bar.
#include <vector>

#include "widgets/sprite.h"

class FlexDDSprite : public NoHandleSprite {
public:
    explicit FlexDDSprite(IZQUnknown* boss) : NoHandleSprite(boss) {}
    void CreateSprite(IGraphicsContext* context, const UIDList* items, const ZQPoint& offset, bool16 flag) override;
    void Show(IGraphicsContext* context, const ZQPoint& point, uint32 flags, const ZQMatrix* matrix) override;
    void Hide(IGraphicsContext* context, bool16 flag, const ZQMatrix* matrix) override;
    void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) override;
    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;

    // The bar (the container's inner coordinates) for the pointer at
    // `dragPoint` (pasteboard); false when the sprite shows none.
    bool BarFor(const ZQPoint& dragPoint, ZQRect* bar) const;

private:
    std::vector<std::vector<ZQPoint>> fInsertionSlots;
    bool fShowing = false;
    ZQPoint fDragPoint{0, 0};
};
