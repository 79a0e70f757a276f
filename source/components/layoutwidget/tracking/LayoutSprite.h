#pragma once
// The sprite of the trackers of page items: the host base's outlines, the
// copy grid of a duplicating drag (dashed cells) and the tracking label,
// kept inside the view's usable area.
#include "tracking/SpriteFeedbackLabel.h"
#include "widgets/sprite.h"

class LayoutSprite : public NoHandleSprite {
public:
    explicit LayoutSprite(IZQUnknown* boss);
    ~LayoutSprite() override;
    void CreateSprite(IGraphicsContext* context, const UIDList* items, const ZQPoint& offset, bool16 flag) override;
    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;
    void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) override;
    void CreateTrackerPaths(IGraphicsContext* context) override;
    ZQRect ClipToView(const ZQRect& bounds) override;
    RECT ClipToView(const RECT& bounds) override;

private:
    SpriteFeedbackLabel fLabel;
};
