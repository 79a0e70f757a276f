#pragma once
// The move tracker of page items that may also be dragged out of the window.
// Around the base's decision (a drag and drop, or the in-window move): the
// spread under the press becomes the view's current spread first; the
// selection as it was comes back after a drag and drop; the first moved
// item's selection handles are erased while it moves.
//
// The view's rollover state and the last selection tool's hover reset that
// the press also switches are not part of this host yet: nothing is asked of
// them. Main thread only.
#include "tracking/DDMoveTracker.h"

class GenericItemDDMoveTracker : public DDMoveTracker {
public:
    using DDMoveTracker::DDMoveTracker;
    ~GenericItemDDMoveTracker() override;
    bool16 BeginTracking(IEvent* event) override;
};
