#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The in-window move of page items: the tracker a layout view's press on
// selected items is handed to (the tracker of kMoveTrackerType, which the
// layout registers for its view; the selection trackers and the drag-and-drop
// move trackers hand their press to it).
//
// - What it moves: the item list of the view's move tracker data
//   (tracking/move_tracker_data.h) when the view carries one with items, else
//   the items of the view's layout selection (its selection data suite).
//   Nothing to move: BeginTracking answers false.
// - Live: the document shows the items where they would land, so the
//   tracker draws no feedback of its own (it keeps the kit's default
//   channel, none; a tracker that outlines or paints chooses OverlayFeedback
//   or SpriteFeedback, tracking/tracker_feedback.h). The first move opens
//   the press's command sequence (a press that moves nothing leaves the
//   selection it made as it is); each move moves the items from where the
//   last move left them to the press's offset (kMoveCmdBoss), so that each
//   frame redraws only where the items were and are. With Shift the offset
//   keeps to the axis it goes further along.
// - The button-up rolls the sequence back to the press and moves the items
//   by the whole offset at once (exactly the offset, whatever the steps
//   between), then ends the sequence: one undo step named "Move". No offset:
//   the sequence is aborted and nothing is recorded.
// - Escape (AbortTracking) aborts the sequence: the document is exactly as
//   before the press; nothing is recorded.
// - Main thread only.
#include <memory>

#include "doc/uid.h"
#include "tracking/layout_tracker.h"
#include "tracking/scoped_command_sequence.h"

// Host-chosen.
constexpr ImplementationID kHostMoveTrackerImpl{210200};

class CMoveTracker : public CLayoutTracker {
public:
    using CLayoutTracker::CLayoutTracker;
    bool16 StartDrag(const ZQPoint& where) override;
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;
    void AbortTracking(IEvent* event) override;
    // The items being moved (empty before BeginTracking) and the offset the
    // document shows them at, in pasteboard units.
    const UIDList* GetMovedItems() const { return fItems.get(); }
    ZQPoint GetOffset() const { return fShown; }

protected:
    // The offset for the pointer at `where` (pasteboard): the drag state's,
    // kept to an axis while Shift is held.
    virtual ZQPoint OffsetFor(const ZQPoint& where) const { return GetDragState().OffsetTo(where); }

private:
    // Moves the items by `by` inside the sequence; `fromPress`: by `by` from
    // where they were at the press (the sequence rolled back to it first).
    bool Move(const ZQPoint& by, bool fromPress);

    std::unique_ptr<UIDList> fItems;
    // Opens with the first move, so that a press that moves nothing leaves
    // what the press did (its selection) as it was; the mark at its opening
    // is where the release's one move starts from.
    ScopedCommandSequence fSequence{"Move", true};
    ZQPoint fShown{0, 0};
};
QVHOST_PUBLIC_END
