#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The base of the trackers of a layout view: a press that becomes a drag,
// and the one drag state every such tracker reads.
//
// - BeginTracking fills the drag state at the press (its points in
//   pasteboard and window units, the keys held) and calls StartDrag with the
//   press's pasteboard point; false from StartDrag: nothing runs.
// - Each move updates the drag state (previous and current points, the keys
//   held now) and, while the drag has not started, asks the one slop rule
//   (DragState::PassesSlop: kDragStartDistance window pixels on either axis,
//   mouse and finger alike) or, for a tracker that starts on a rest
//   (StartsDragOnRest), the steady rest; DragStarted is told once, before
//   that move's ContinueDrag. ContinueDrag is told of every move.
// - The button-up updates the state once more and calls StopDrag.
// - The steady timer's rest (the pointer held still) is kept in the state:
//   a tracker that shows its changes live once the pointer rested reads it.
// - What the tracker shows while it runs goes through its one feedback
//   channel (tracking/tracker_feedback.h), chosen with UseFeedback; the
//   base hides it when the tracking ends or is aborted.
#include <cstdint>
#include <memory>

#include "runtime/geometry.h"
#include "tracking/tracker_feedback.h"
#include "tracking/tracking.h"

// The modifier keys of a press.
struct TrackerModifiers {
    bool16 shift = 0;
    bool16 command = 0;
    bool16 option = 0;
    // The keys held now (the host's input state).
    static TrackerModifiers Now();
    // The keys an event carries; the keys held now without one.
    static TrackerModifiers Of(IEvent* event);
    bool operator==(const TrackerModifiers&) const = default;
};

// The state of one press-to-release, as the tracker base keeps it.
struct DragState {
    // Pasteboard points: of the press, the move before the last, the last
    // (the tracker's adjusted point, snapped where the tracker snaps).
    ZQPoint pressPasteboard{0, 0};
    ZQPoint previousPasteboard{0, 0};
    ZQPoint currentPasteboard{0, 0};
    // Window points of the pointer itself (never snapped).
    ZQPoint pressWindow{0, 0};
    ZQPoint previousWindow{0, 0};
    ZQPoint currentWindow{0, 0};
    TrackerModifiers atPress;
    TrackerModifiers now;
    // Whether the press has become a drag.
    bool16 started = 0;
    // Whether the pointer has rested since the press (the steady timer).
    bool16 rested = 0;

    // The one rule of a drag's start: the pointer is kDragStartDistance
    // whole window pixels from the press on either axis.
    static bool PassesSlop(const ZQPoint& pressWindow, const ZQPoint& nowWindow);
    // An offset kept to the axis it goes further along (Shift's constraint).
    static ZQPoint ConstrainToAxis(const ZQPoint& offset);
    // The offset of `where` (pasteboard) from the press, constrained to an
    // axis while Shift is held now.
    ZQPoint OffsetTo(const ZQPoint& where) const;
};

class CLayoutTracker : public CTracker {
public:
    using CTracker::CTracker;
    bool16 DoBeginTracking(IEvent* event) override;
    void ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 DoEndTracking(IEvent* event) override;
    void AbortTracking(IEvent* event) override;
    void TimerMessage(uint32_t bits) override;
    // The view's overlay pass asks the feedback channel.
    bool16 HasTrackingFeedback() const override;
    void DrawTrackingFeedback(GraphicsData* gd) override;
    // The drag: its start, each step and its end.
    virtual bool16 StartDrag(const ZQPoint& where) { return 1; }
    virtual void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) {}
    virtual bool16 StopDrag(const ZQPoint& where) { return 1; }
    // The press has become a drag.
    virtual void DragStarted() {}
    // Whether a rest of the pointer (kSteadyDragStartTime after the press)
    // starts the drag without a move; none by default.
    virtual bool16 StartsDragOnRest() const { return 0; }
    bool16 IsDragStarted() const { return fDrag.started; }
    // Whether Shift is held now.
    bool16 IsShiftDown() const;
    const DragState& GetDragState() const { return fDrag; }
    // The tracker's feedback channel (no feedback until UseFeedback).
    TrackerFeedback& Feedback();
    const TrackerFeedback& Feedback() const;

protected:
    // Chooses the channel the tracker's feedback goes through (in its
    // constructor): OverlayFeedback, SpriteFeedback, or none.
    void UseFeedback(std::unique_ptr<TrackerFeedback> feedback) { fFeedback = std::move(feedback); }
    // The press: the drag state from the press's points and keys.
    void BeginDragState(IEvent* event);
    // A move to `where` (pasteboard, adjusted): previous and current points
    // and the keys held now.
    void UpdateDragState(const ZQPoint& where);
    // Starts the drag when the slop rule says so, or when `resting` (the
    // tracker's own notion of a rest that starts it) and the press is
    // kSteadyDragStartTime old; true when it started now. DragStarted is told.
    bool TryStartDrag(bool resting);

    DragState fDrag;

private:
    std::unique_ptr<TrackerFeedback> fFeedback;
};
QVHOST_PUBLIC_END
