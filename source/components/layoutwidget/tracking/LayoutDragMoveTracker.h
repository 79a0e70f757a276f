#pragma once
// The layout view's in-window move of selected items (the tracker of
// kMoveTrackerType), from the tracker kit's move. Once the press has
// become a drag, a drag of items none of which is locked becomes a drag and
// drop of the selection (the view's drag-and-drop move tracker takes it
// over, and this tracker lets the press go without moving anything); locked
// items, or a view without a drag source or a session without a
// drag-and-drop controller, keep the in-window move. Main thread only.
#include "tracking/move_tracking.h"

class LayoutDragMoveTracker : public CMoveTracker {
public:
    using CMoveTracker::CMoveTracker;
    void DragStarted() override;
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;
    // Once handed over, what still reaches this tracker goes on to the
    // drag and drop: moves and the release as the pointer's, Escape ends it
    // without a drop.
    void AbortTracking(IEvent* event) override;

private:
    // Whether the drag may become a drag and drop.
    bool CanHandOver() const;
    // The pointer where this tracker last saw it, released or not.
    void PassOn(bool released);
    bool fHandedOver = false;
};
