#pragma once
// The base of the move trackers whose press may become a drag and drop of
// the selection out of the window. BeginTracking settles the press: a drag
// and drop when the press has become a drag that the view's drag source and
// the session's drag-and-drop controller take, otherwise the in-window move
// of the layout (the view's tracker of kMoveTrackerType), which then runs on
// its own. It never tracks itself: BeginTracking always answers false.
//
// The drag-and-drop controller and the layout's drag source are not part of
// this host yet: no press becomes a drag and drop, every press is handed to
// the in-window move. Main thread only.
#include "tracking/tracking.h"

class DDMoveTracker : public CTracker {
public:
    explicit DDMoveTracker(IZQUnknown* boss);
    ~DDMoveTracker() override;
    bool16 BeginTracking(IEvent* event) override;

protected:
    // 1 after BeginTracking when the press became a drag and drop, else 0.
    bool16 fDragDropStarted = 0;
};
