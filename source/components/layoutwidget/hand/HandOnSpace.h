#pragma once
// Space pressed while a selection press is still held where it
// began (on empty space or on an item) lends the hand to that press: the
// press's tracker (the selection tool's, or the move of the item) lets the
// press go (nothing it would have done is done) and the hand's tracker
// takes the pointer over from where it rests, as if the press had begun
// with Space held. Once the press has become a drag (an item moving, a
// marquee opening) Space leaves the drag alone, so that no work is lost.
#include "tracking/tracking.h"

class HandOnSpaceTrackerEH : public CTrackerEventHandler {
public:
    explicit HandOnSpaceTrackerEH(IZQUnknown* boss) : CTrackerEventHandler(boss) {}
    bool16 KeyDown(IEvent* e) override;

    // Ends the running tracker of `view` and starts the hand's in its place
    // at the pointer's place; answers whether the hand runs.
    static bool16 HandOver(IControlView* view, IEvent* e);
};
