#pragma once
// The sprite of the hand tracker: it strokes the rectangle its tracker
// keeps in the boss's rectangle data, two screen pixels wide.
#include "widgets/sprite.h"

class GrabberHandSprite : public CSprite {
public:
    explicit GrabberHandSprite(IZQUnknown* boss);
    ~GrabberHandSprite() override;
    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;
    void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) override;

private:
    ZQRect fLastDrawnRect;
};
