#pragma once
// Which guides a guide-creation tracker's drag makes (on its boss): the
// ruler or the box that starts the tracker tells it before the press is
// tracked. 0 until told.
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "tracking/guide_tracking.h"

class GuideTrackerData : public CZQUnknown<IGuideTrackerData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Any value is kept; one that is no guide type is reported first (the
    // tracker then treats it as neither horizontal nor vertical).
    void SetGuideType(int32 type) override;
    int32 GetGuideType() const override { return fType; }

private:
    int32 fType = 0;
};
