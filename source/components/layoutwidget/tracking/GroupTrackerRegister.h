#pragma once
// Enters the tracker that resizes a group by its handles.
#include "om/unknown.h"
#include "tracking/tracking.h"

class GroupTrackerRegister : public CZQUnknown<ITrackerRegister>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Register(ITrackerFactory* registry) override;
};
