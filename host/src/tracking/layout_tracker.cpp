// The base of a layout view's trackers (tracking/layout_tracker.h).
#include "tracking/layout_tracker.h"

#include <cmath>

#include "widgets/input_state.h"

bool16 CLayoutTracker::DoBeginTracking(IEvent*) {
    fDragStarted = 0;
    return StartDrag(GetBeginPasteboard());
}

void CLayoutTracker::ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) {
    if (!fDragStarted) {
        const ZQPoint from = GetBeginGlobal(), now = GetLastGlobal();
        if (std::abs(now.x - from.x) >= kDragStartDistance || std::abs(now.y - from.y) >= kDragStartDistance) {
            fDragStarted = 1;
            DragStarted();
        }
    }
    ContinueDrag(where, mouseDidMove);
}

bool16 CLayoutTracker::DoEndTracking(IEvent*) { return StopDrag(GetLastPasteboard()); }

bool16 CLayoutTracker::IsShiftDown() const { return IsShiftKeyPressed(); }
