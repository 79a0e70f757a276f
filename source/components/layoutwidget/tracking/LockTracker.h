#pragma once
// The tracker of a press on an item's lock adornment: the unlock cursor
// while the button is down; at the release the first selected item of the
// view, when it is a page item that can carry the lock, is unlocked (one
// undo step). Main thread only.
#include "tracking/layout_tracker.h"

class LockTracker : public CLayoutTracker {
public:
    using CLayoutTracker::CLayoutTracker;
    bool16 DoBeginTracking(IEvent* event) override;
    bool16 StartDrag(const ZQPoint&) override { return 1; }
    bool16 StopDrag(const ZQPoint& where) override;
};
