#pragma once
// The rotate tracker's outline: the items' outlines as the host's sprite
// draws them, and an angle marker at the reference point: a small arc from
// 0 to the turn and two legs (the one along the x axis, the other along the
// turn). Positive turns draw the arc the other way round (the same sweep
// as a negative angle), so the arc always runs clockwise from the x axis.
// When the turn snapped to the rotation of other items (smart guides), the
// same marker is drawn at the centre of each of them in the guides' colour;
// never for a rotation of 0, 180 or 360 degrees (either sign).
#include <vector>

#include "widgets/sprite.h"

class RotateTrackerSprite : public CSprite {
public:
    explicit RotateTrackerSprite(IZQUnknown* boss);
    ~RotateTrackerSprite() override;
    void GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) override;
    void DrawTrackerExtra(IGraphicsContext* context, uint32 flags) override;

    // The marker's arc radius and default leg length (window pixels).
    static constexpr ZQReal kArcRadius = 18.0;
    static constexpr ZQReal kLegLength = 72.0;

private:
    // The leg length at zoom `zoom` (pasteboard units): half the items'
    // width or height when the items are larger than the default.
    ZQReal LegLength(ZQReal zoom) const;
    // The markers at the items the turn snapped to: their centres and leg
    // lengths (pasteboard), and the rotation they show.
    struct SmartMarker {
        ZQPoint centre;
        ZQReal leg = 0;
    };
    std::vector<SmartMarker> SmartMarkers(ZQReal& rotation);

    bool fFirstDraw = true;
    ZQRect fItemsBounds;
};

namespace transform {
// The arc and legs of the angle marker for a turn of `degrees`: the arc's
// Bezier points (the first, then three per piece, unit radius) and the end
// angle it runs to.
int32 AngleMarkerArc(ZQReal degrees, ZQPoint* out, int32 capacity, ZQReal* endAngle);
// Whether a rotation shows smart markers: not 0, 180 or 360 (either sign).
bool RotationShowsSmartMarkers(ZQReal degrees);
} // namespace transform
