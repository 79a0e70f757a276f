#pragma once
// The plain selection of the layout: a press on a page item selects it alone
// (Shift adds it, or takes it out of the selection); a press on nothing is
// left to the host's selection tracker, whose drag is the marquee. In direct
// selection the items are hit and the marquee selects path points.
#include "tracking/selection_tracker.h"

class LayoutSelectionTracker : public CSelectionTracker {
public:
    using CSelectionTracker::CSelectionTracker;
    bool16 DoBeginTracking(IEvent* event) override;
    void Initialize() override;
    int32 GetHitTestFlags() const override;
    ClassID GetHitTestHandlerBossClass() const override;

private:
    bool PathSelectionMode() const;
};
