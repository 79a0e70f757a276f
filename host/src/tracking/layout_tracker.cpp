// The base of a layout view's trackers and their drag state
// (tracking/layout_tracker.h).
#include "tracking/layout_tracker.h"

#include <cmath>

#include "tracking/interaction_tunables.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"

// Turns the raw press, move, timer and release calls of a tracker into a drag with a definite
// start. The press records its points and modifiers, each move shifts the current point to the
// previous one and then checks whether the drag may start, and the release hands over to StopDrag.
// Subclasses do the work in StartDrag, ContinueDrag and StopDrag and read the recorded state.
// Feedback is hidden at the end and on abort.
TrackerModifiers TrackerModifiers::Now() {
    return TrackerModifiers{::IsShiftKeyPressed(), ::IsCommandKeyPressed(), ::IsOptionAltKeyPressed()};
}

// Prefers the keys recorded in the event, which may differ from those held by the time it is
// handled. Without an event the live keys stand in.
TrackerModifiers TrackerModifiers::Of(IEvent* event) {
    if (!event) return Now();
    return TrackerModifiers{event->ShiftKeyDown(), event->CmdKeyDown(), event->OptionAltKeyDown()};
}

bool DragState::PassesSlop(const ZQPoint& pressWindow, const ZQPoint& nowWindow) {
    // Whole pixels: a point that went through the view's matrices and back
    // is a whole pixel give or take rounding.
    const ZQReal dx = std::round(nowWindow.x - pressWindow.x), dy = std::round(nowWindow.y - pressWindow.y);
    // Either axis alone is enough and the two are not added up, so the area of no drag is a square
    // around the press.
    return std::fabs(dx) >= kDragStartDistance || std::fabs(dy) >= kDragStartDistance;
}

// The longer axis wins and a tie goes to x: (3, -8) becomes (0, -8), and (5, -5) becomes (5, 0).
ZQPoint DragState::ConstrainToAxis(const ZQPoint& offset) {
    ZQPoint constrained = offset;
    if (std::abs(offset.x) >= std::abs(offset.y)) constrained.y = 0;
    else constrained.x = 0;
    return constrained;
}

// Measured from the press, not from the last move, so pressing or releasing shift in mid-drag
// changes the whole offset.
ZQPoint DragState::OffsetTo(const ZQPoint& where) const {
    const ZQPoint offset{where.x - pressPasteboard.x, where.y - pressPasteboard.y};
    return now.shift ? ConstrainToAxis(offset) : offset;
}

void CLayoutTracker::BeginDragState(IEvent* event) {
    fDrag = DragState{};
    // All points start equal, so the first move sees the press as its previous point.
    fDrag.pressPasteboard = fDrag.previousPasteboard = fDrag.currentPasteboard = GetBeginPasteboard();
    fDrag.pressWindow = fDrag.previousWindow = fDrag.currentWindow = GetBeginWindow();
    fDrag.atPress = TrackerModifiers::Of(event);
    fDrag.now = TrackerModifiers::Now();
}

void CLayoutTracker::UpdateDragState(const ZQPoint& where) {
    // The old current point must be saved before it is overwritten below.
    fDrag.previousPasteboard = fDrag.currentPasteboard;
    fDrag.previousWindow = fDrag.currentWindow;
    fDrag.currentPasteboard = where;
    fDrag.currentWindow = GetLastWindow();
    fDrag.now = TrackerModifiers::Now();
    // Only ever set here; a new press clears it.
    if (GetTrackingState() & kMouseSteady) fDrag.rested = 1;
}

// Answers true once per press. It compares the recorded current point, so UpdateDragState has to
// run first.
bool CLayoutTracker::TryStartDrag(bool resting) {
    if (fDrag.started) return false;
    const bool rest = resting && GetElapsedTime() >= kSteadyDragStartTime;
    if (!DragState::PassesSlop(fDrag.pressWindow, fDrag.currentWindow) && !rest) return false;
    // Set before the call, so that a TryStartDrag from within DragStarted does nothing.
    fDrag.started = 1;
    DragStarted();
    return true;
}

bool16 CLayoutTracker::DoBeginTracking(IEvent* event) {
    BeginDragState(event);
    return StartDrag(GetBeginPasteboard());
}

void CLayoutTracker::ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) {
    UpdateDragState(where);
    TryStartDrag(StartsDragOnRest() && fDrag.rested);
    // Called whether or not the drag has started; an override that cares checks the state itself.
    ContinueDrag(where, mouseDidMove);
}

void CLayoutTracker::TimerMessage(uint32_t) {
    // Notes a rest while no move arrives. The drag itself starts at the next ContinueTracking.
    if (GetTrackingState() & kMouseSteady) fDrag.rested = 1;
}

bool16 CLayoutTracker::DoEndTracking(IEvent*) {
    // Shift may have changed since the last move, and OffsetTo reads it in StopDrag.
    fDrag.now = TrackerModifiers::Now();
    const bool16 done = StopDrag(GetLastPasteboard());
    Feedback().Hide();
    return done;
}

void CLayoutTracker::AbortTracking(IEvent* event) {
    Feedback().Hide();
    CTracker::AbortTracking(event);
}

namespace {
// The channel of a tracker that shows nothing of its own.
TrackerFeedback& NoFeedback() {
    // Shared by all trackers without a channel, so callers of Feedback need no null check.
    static TrackerFeedback none;
    return none;
}
} // namespace

TrackerFeedback& CLayoutTracker::Feedback() { return fFeedback ? *fFeedback : NoFeedback(); }
const TrackerFeedback& CLayoutTracker::Feedback() const { return fFeedback ? *fFeedback : NoFeedback(); }

bool16 CLayoutTracker::HasTrackingFeedback() const { return IsTracking() && Feedback().DrawsOverlay() ? 1 : 0; }

void CLayoutTracker::DrawTrackingFeedback(GraphicsData* gd) {
    if (Feedback().DrawsOverlay()) Feedback().DrawOverlay(gd);
}

bool16 CLayoutTracker::IsShiftDown() const { return IsShiftKeyPressed(); }
