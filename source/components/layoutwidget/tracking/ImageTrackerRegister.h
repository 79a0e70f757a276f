#pragma once
// Enters the trackers of an image item: its resize tracker and the
// placed-graphic trackers.
#include "om/unknown.h"
#include "tracking/tracking.h"

class ImageTrackerRegister : public CZQUnknown<ITrackerRegister>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Register(ITrackerFactory* registry) override;
};
