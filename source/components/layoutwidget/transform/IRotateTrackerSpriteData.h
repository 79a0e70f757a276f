#pragma once
// What the rotate tracker tells its sprite: where the turn is centred, how
// far it has turned and whether it snapped to another item's rotation. Each
// operation answers a reference to one field: the tracker writes through it
// and the sprite reads.
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;

constexpr ZQIID IID_IROTATETRACKERSPRITEDATA{118860};

class IRotateTrackerSpriteData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IROTATETRACKERSPRITEDATA;
    virtual ZQPoint& ReferencePoint() = 0;
    // The view the tracker tracks in (no reference held).
    virtual IControlView*& View() = 0;
    // The turn so far (degrees, counter-clockwise as seen).
    virtual ZQReal& AngleDelta() = 0;
    virtual ZQPoint& CurrentPoint() = 0;
    virtual ZQPoint& StartPoint() = 0;
    // The pointer's distances from the centre (window pixels) at the start
    // and now, and the step the angle snaps to.
    virtual ZQReal& StartRadius() = 0;
    virtual ZQReal& CurrentRadius() = 0;
    virtual ZQReal& AngleStep() = 0;
    // The inner-to-pasteboard matrix of the one item turned (identity for several).
    virtual ZQMatrix& ItemMatrix() = 0;
    // 1 while the turn snapped to the rotation of other items.
    virtual int32& SmartSnapFlag() = 0;
};
