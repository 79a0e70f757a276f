#pragma once
// Enters two host trackers of the generic context.
#include "om/unknown.h"
#include "tracking/tracking.h"

class GenericTrackerRegister : public CZQUnknown<ITrackerRegister>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Register(ITrackerFactory* registry) override;
};
