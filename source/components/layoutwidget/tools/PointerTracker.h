#pragma once
// The tracker of the selection tool. It tracks nothing itself: its
// BeginTracking works out what a press means, in a fixed order, and then
// hands the press to another tracker (a move, handle or select-through
// tracker, a rollover tracker), does a click action at once (a lock or an
// alt-text icon) or lets the host's selection tracking select by click or
// marquee.
#include "tracking/selection_tracker.h"

class PointerTracker final : public CSelectionTracker {
public:
    using CSelectionTracker::CSelectionTracker;
    bool16 BeginTracking(IEvent* event) override;
    // 521 while Shift and Command are held and Option/Alt is not (the keys
    // held now), else 1.
    int32 GetHitTestFlags() const override;
    ClassID GetHitTestHandlerBossClass() const override;

private:
    // What the press hands over to, or nil; `result` is what BeginTracking
    // answers when no sub-tracker results. The press is decided by the rules
    // of the selection tool's table, in order (PointerTracker.cpp).
    ITracker* ChooseSubTracker(IEvent* event, bool16& result);
};
