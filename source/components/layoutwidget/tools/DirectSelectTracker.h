#pragma once
// The tracker of the direct selection tool. Like the selection tool's it
// only dispatches: from what lies under the press and the keys it hands the
// press to the group-select, convert-direction, move, handle or path-point,
// select-through or a rollover tool's tracker, selects an item or its
// points itself, or lets the host's selection tracking select by click or
// marquee. The decision is an ordered table of press rules (tools/
// PressRules.h), sharing the lock-icon rules with the selection tool: the
// selection is asked first (its handles and path points, then the selected
// item under the press); only then the item under the press.
#include "tracking/selection_tracker.h"

class IGeometry;
class ILayoutSelectionSuite;
class ILayoutTrackerAccess;
class IPathSelectionSuite;
class ISelectionManager;

class DirectSelectTracker final : public CSelectionTracker {
public:
    using CSelectionTracker::CSelectionTracker;
    bool16 BeginTracking(IEvent* event) override;
    // 522 while Shift and Command are held and Option/Alt is not (the keys
    // held now), else 2.
    int32 GetHitTestFlags() const override;
    ClassID GetHitTestHandlerBossClass() const override;
    int32 GetSelectThroughIterateFlags() const override { return 61; }

private:
    // The press's rules, in order (the first that settles the press ends
    // it); `handled`: the press was handled without a tracker.
    ITracker* ChooseSubTracker(IEvent* event, bool16& handled);
};
