#pragma once
// The tracker of the direct selection tool. Like the selection tool's it
// only dispatches: from what lies under the press and the keys it hands the
// press to the group-select, convert-direction, move or select-through
// tracker, selects an item itself, or lets the host's selection tracking
// select by click or marquee.
#include "widgets/tracking.h"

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
};
