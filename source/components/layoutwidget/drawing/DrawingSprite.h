#pragma once
// The drawing tool's feedback: every stroke of the gesture as a smooth line
// two screen pixels wide, black until a recognized shape uses it, then in the
// stroke colour; a used stroke that was only a tap as a small disc. It
// reads the strokes on its own boss.
#include <vector>

#include "widgets/sprite.h"

class DrawingSprite : public CSprite {
public:
    using CSprite::CSprite;
    ~DrawingSprite() override = default;

    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;
    void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) override;

    // The colour of used strokes until the active layer's is known.
    static constexpr ZQReal kDefaultStrokeColor[3] = {0.0, 0.64, 0.91};
    // The width of the lines in screen pixels.
    static constexpr ZQReal kLinePixels = 2.0;

private:
    std::vector<ZQReal> fStrokeColor;  // empty until the first drawing
};
