#pragma once
// A sprite that adds only the tracking label to the host base's drawing.
#include "tracking/SpriteFeedbackLabel.h"
#include "widgets/sprite.h"

class DrawingFeedbackSprite : public NoHandleSprite {
public:
    explicit DrawingFeedbackSprite(IZQUnknown* boss);
    ~DrawingFeedbackSprite() override;
    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;
    void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) override;

private:
    SpriteFeedbackLabel fLabel;
};
