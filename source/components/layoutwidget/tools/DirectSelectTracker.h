#pragma once
// The tracker of the direct selection tool. Like the selection tool's it
// only dispatches: from what lies under the press and the keys it hands the
// press to the group-select, convert-direction, move, handle or path-point,
// select-through or a rollover tool's tracker, selects an item or its
// points itself, or lets the host's selection tracking select by click or
// marquee. The selection is asked first (its handles and path points, then
// the selected item under the press); only then the item under the press.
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
    ITracker* ChooseSubTracker(IEvent* event, bool16& handled);
    // A press on an unselected item while something is selected: Shift on an
    // item inside another gives the move tracker of the item holding it;
    // otherwise the items enclosing it leave the selection (failing that, the
    // first selected item inside it does) and the answer is nil.
    ITracker* AdjustSelectionAround(IGeometry* item, const ZQPoint& start, int32 flags, ISelectionManager* manager,
                                    ILayoutSelectionSuite* suite, ILayoutTrackerAccess* access, bool16 shift,
                                    bool16 command);
    // Command alone with the direct selection tool on an item whose parent
    // has paths of its own: the move tracker of the parent (kept selected as
    // it is when `keepWhenPointed` and it has selected points); else nil.
    ITracker* ParentMoveTracker(IGeometry* item, const ZQPoint& start, int32 flags, IPathSelectionSuite* pathSuite,
                                bool directTool, bool16 shift, bool16 command, bool16 keepWhenPointed);
};
