#pragma once
// Enters the guide trackers: the drag of a new guide out of either ruler
// (and out of the box where they meet, which asks as the horizontal ruler),
// and the drag of a guide already made.
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "tracking/tracking.h"

class GuideTrackerRegister : public CZQUnknown<ITrackerRegister>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Register(ITrackerFactory* registry) override;
};
