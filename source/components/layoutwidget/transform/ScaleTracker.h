#pragma once
// Turns a drag into a scaling of the selected page items about a fixed
// point (ScaleFactors.h has the rules of the factors). With the scale tool
// the fixed point is the transform reference point. Filled with items and
// a handle (IResizeTrackerData) before it tracks, the tracker scales from
// that handle instead: the opposite handle stays (the centre with Option),
// the handle follows the pointer and the factors keep the items' resulting
// scale on its steps. Factors the transform command refuses are dropped:
// the last accepted ones stay.
#include "tracking/transform_tracking.h"
#include "transform/ScaleFactors.h"

class IResizeTrackerData;

class ScaleTracker : public CTransformTracker {
public:
    explicit ScaleTracker(IZQUnknown* boss);
    bool16 BeginTracking(IEvent* event) override;
    bool16 StartDrag(const ZQPoint& where) override;
    void ContinueDrag(const ZQPoint& where, bool16 constrain) override;
    bool16 StopDrag(const ZQPoint& where) override;
    bool16 IsDuplicating() const override;
    const UIDList& GetItemsToTransform(bool16 original) override;
    int32 GetOptionsDialogID() const override { return 3001; }
    ICommand* CreateTransformCommand() override;
    std::string GetSequenceName() const override { return "Scale"; }

    // Items and a handle given before tracking.
    bool HasResizeData() const;
    // The point that stays where it is.
    ZQPoint ComputeFixedPoint();
    // The factors for the pointer at `point`; the accepted ones become the
    // tracker's.
    void ComputeScaleFactors(const ZQPoint& point, bool16 constrain, const ZQPoint& fixed);

    ZQReal GetXFactor() const { return fSx; }
    ZQReal GetYFactor() const { return fSy; }
    bool IsResizeDataMode() const { return fResizeMode; }

private:
    IResizeTrackerData* ResizeData() const;
    // The handle's point index in the items' box (-1 without one).
    int32 HandlePointIndex() const;

    ZQReal fSx = 1.0, fSy = 1.0;
    ZQMatrix fFrame, fFrameInverse, fParent;
    ZQPoint fHandlePoint{0, 0};
    ZQMatrix fSpriteMatrix;
    ZQRect fItemsBounds;
    bool fResizeMode = false;
    bool fResizeItemsTaken = false;
    UIDList fResizeItems;
};
