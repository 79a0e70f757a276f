#pragma once
// The tracking machinery's own bookkeeping, for the host's window and
// trackers alone (not exported): the window lets go of a tracker running in
// it, CTracker reports its start and end, trackers push their event
// handlers, and the host enters its own trackers' triples.
#include "tracking/tracking.h"

namespace qelui::ui {
class UI_Window;
}

namespace qvh::detail {
// `window` is going: a tracker running in one of its views is let go with it
// (LetGoOfRunningTracker), so that nothing of its drag outlives the window
// and the next window's events reach their widgets.
void LetGoOfTrackerInWindow(const qelui::ui::UI_Window& window);
// The machinery's bookkeeping, called by CTracker.
void TrackerBegan(ITracker* tracker);
void TrackerFinished(ITracker* tracker);
// The event handlers trackers pushed, innermost first in dispatch order.
void PushTrackerEventHandler(IEventHandler* handler);
void PopTrackerEventHandler(IEventHandler* handler);
// Hands `event` to the innermost pushed handler; false when none is pushed.
bool DeliverToTrackerHandler(IEvent* event, bool16* handled);
// Enters the triples of the host's own tools (widgets/tools.h).
void InstallHostToolTrackers(ITrackerFactory* registry);
// Enters the triples of the host's resize tracker bosses
// (tracking/resize_tracking.h).
void InstallHostResizeTrackers(ITrackerFactory* registry);
// Enters the triple of the selection's touch handle
// (widgets/selection_box_touch_handle.h).
void InstallSelectionBoxTouchHandleTracker(ITrackerFactory* registry);
} // namespace qvh::detail
