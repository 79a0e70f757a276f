#pragma once
// The base of the move trackers whose press may become a drag and drop of
// the selection. BeginTracking settles the press on the items of the view's
// move tracker data (the clicked item first):
//
// - a locked clicked item never starts a drag and drop: Shift on an item
//   that was selected takes the items out of the selection, otherwise the
//   in-window move of the layout (the view's tracker of kMoveTrackerType)
//   takes the press;
// - with Option/Alt held, items that cannot be duplicated stop the press;
// - once the press has become a drag (IsUserStartingDrag) and the view's
//   drag source and the session's drag-and-drop controller take it, the
//   drag and drop starts; when it is over, the selection the data's second
//   list holds is restored (an empty one leaves nothing selected);
// - a press that is no drag yet goes to the in-window move, which hands
//   its drag back to the drag and drop once the pointer has moved far
//   enough (LayoutDragMoveTracker).
//
// It never tracks itself: BeginTracking always answers false; the
// drag-started flag tells a subclass whether a drag and drop began.
// Main thread only.
#include "tracking/tracking.h"

// The tracker type under which the layout view's drag-and-drop move
// tracker is registered (the in-window move asks for it when its drag
// starts).
constexpr ClassID kDragDropMoveTrackerType{0xF13020};

class DDMoveTracker : public CTracker {
public:
    explicit DDMoveTracker(IZQUnknown* boss);
    ~DDMoveTracker() override;
    bool16 BeginTracking(IEvent* event) override;

protected:
    // 1 after BeginTracking when the press became a drag and drop, else 0.
    bool16 fDragDropStarted = 0;

private:
    // Hands the press to the view's in-window move tracker.
    void MoveInWindow(IEvent* event);
};
