#pragma once
// Enters the layout widget's trackers: the tools of the layout and the move
// tracker types.
#include "om/unknown.h"
#include "tracking/tracking.h"

class LayoutTrackerRegister : public CZQUnknown<ITrackerRegister>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Register(ITrackerFactory* registry) override;
};
