#pragma once
// The feedback of a flex-gap drag: the strip of the dragged inset, or the
// dragged gap, as the tracker leaves it in its boss's path geometry (two
// points, the left top and the right bottom, pasteboard), tinted and
// framed. Its bounds reach 4 window pixels past the strip; when it goes, the
// view's content under it is drawn again.
#include "widgets/sprite.h"

class FlexGapTrackerSprite : public CSprite {
public:
    explicit FlexGapTrackerSprite(IZQUnknown* boss) : CSprite(boss) {}
    ~FlexGapTrackerSprite() override;
    void DestroySprite(IGraphicsContext* context) override;
    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;
    void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) override;
    void CreateTrackerPaths(IGraphicsContext*) override {}

private:
    // The strip in window pixels; false when the tracker left none.
    bool StripInWindow(IGraphicsContext* context, ZQRect* strip) const;
};
