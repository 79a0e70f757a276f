#pragma once
// Enters the trackers of the placed-graphic items: each has a resize
// tracker, all but one also the placed-graphic trackers.
#include "om/unknown.h"
#include "tracking/tracking.h"

class EPSTrackerRegister : public CZQUnknown<ITrackerRegister>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Register(ITrackerFactory* registry) override;
};
