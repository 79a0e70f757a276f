#pragma once
// The feedback of a live-corner drag: the diamonds of the first dragged
// item where its corners now are, and, while the feedback stays on the
// tracker's boss, the value label beside the pointer (its area part of the
// sprite's bounds, so that an erase takes it too).
#include "widgets/sprite.h"

class LiveCornerAdornmentSprite : public CSprite {
public:
    explicit LiveCornerAdornmentSprite(IZQUnknown* boss);
    ~LiveCornerAdornmentSprite() override;
    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;
    void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) override;

private:
    // The label utility's objects, kept between draws.
    IZQUnknown* fLabelIn = nullptr;
    IZQUnknown* fLabelOut = nullptr;
};

// The side of a live-corner diamond (window pixels), larger in touch mode.
ZQReal LiveCornerDiamondSize();
