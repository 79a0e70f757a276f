#pragma once
// The group selection (Command and Option held with the direct selection
// tools): a press selects the innermost item under the pointer, and every
// further press on the same spot selects the next enclosing group; dragging
// moves what is selected.
#include "tracking/selection_tracker.h"

class ILayoutTrackerAccess;
class IPathSelectionSuite;

class GroupSelectTracker : public CSelectionTracker {
public:
    using CSelectionTracker::CSelectionTracker;
    bool16 BeginTracking(IEvent* event) override;
    int32 GetHitTestFlags() const override { return 6; }
    ClassID GetHitTestHandlerBossClass() const override;

private:
    // Whether every child of the item is path-selected (false for an item
    // whose children do not count, and for one without children).
    bool AreChildrenPathSelected(const UIDRef& item, IPathSelectionSuite* paths) const;
    // The tracker of the press after the click chose `item` (nil: the click
    // is settled).
    ITracker* ChooseForItem(const UIDRef& item, IEvent* event, ILayoutSelectionSuite* suite,
                            ILayoutTrackerAccess* access, IPathSelectionSuite* paths, int32 moveFlags);
};
