#pragma once
// The move tracker of page items that may also be dragged out of the window.
// Around the base's decision (a drag and drop, or the in-window move): the
// spread under the press becomes the view's current spread first; the
// selection as it was comes back after a drag and drop; the first moved
// item's selection handles are erased while it moves.
//
// Hover feedback is off while the press is decided (on again for an
// in-window move). The last selection tool's hover reset that the press
// would also ask for has no operation in this host yet. Main thread only.
#include "tracking/DDMoveTracker.h"

class GenericItemDDMoveTracker : public DDMoveTracker {
public:
    using DDMoveTracker::DDMoveTracker;
    ~GenericItemDDMoveTracker() override;
    bool16 BeginTracking(IEvent* event) override;
};
