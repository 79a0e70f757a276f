#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The base of the trackers of a layout view: a press that becomes a drag.
// BeginTracking starts the drag at the press's pasteboard point, each move
// continues it, the button-up stops it. The drag counts as started once the
// pointer has moved kDragStartDistance (widgets/input_state.h) from the
// press, either way; DragStarted is told once, before that move's
// ContinueDrag.
#include "tracking/tracking.h"

class CLayoutTracker : public CTracker {
public:
    using CTracker::CTracker;
    bool16 DoBeginTracking(IEvent* event) override;
    void ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 DoEndTracking(IEvent* event) override;
    // s38-s40
    virtual bool16 StartDrag(const ZQPoint& where) { return 1; }
    virtual void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) {}
    virtual bool16 StopDrag(const ZQPoint& where) { return 1; }
    // s43: the press has become a drag.
    virtual void DragStarted() {}
    bool16 IsDragStarted() const { return fDragStarted; }
    // Whether Shift is held now.
    bool16 IsShiftDown() const;

private:
    bool16 fDragStarted = 0;
};
QVHOST_PUBLIC_END
