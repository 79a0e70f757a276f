#pragma once
// The press on a live-corner diamond of a selected frame.
//
// - A drag changes the corner radius live, as one undo step "Corner Radius":
//   each move adds the pointer's movement along the item's drag direction
//   to the dragged corner's radius (never below 0, at most the corner's
//   maximum) and gives that radius to every corner of the items, or with
//   Shift held at the press to the dragged corner only. A corner without an
//   effect first takes the default effect (the one after "None" in the
//   corner-effect list) and grows from 0.
// - A click with Option/Alt (no drag) gives the next effect of the list, the
//   last going back to the first, to every corner or with Shift to the
//   pressed one: one undo step "Corner Effect". A plain click changes nothing.
// - Escape undoes every change of the drag and ends the live-edit feedback
//   begun at the press.
// The items and the corner come in the boss's live shape data, filled by
// whoever made the tracker; its sprite shows the diamonds while it drags.
#include <vector>

#include "runtime/zq_string.h"
#include "tracking/layout_tracker.h"
#include "tracking/scoped_command_sequence.h"

class IGeometry;

// A corner effect as the tracker lists them: its kind (the provider's
// class; 0 none) and name.
struct CornerEffectEntry {
    int32 kind = 0;
    ZQString name;
};

class CLiveCornerAdornmentTracker : public CLayoutTracker {
public:
    explicit CLiveCornerAdornmentTracker(IZQUnknown* boss);
    ~CLiveCornerAdornmentTracker() override;
    bool16 StartDrag(const ZQPoint& where) override;
    void DragStarted() override;
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;
    void AbortTracking(IEvent* event) override;
    bool16 StartsDragOnRest() const override { return 1; }

    // The corner-effect list: "None" first, then the providers of the
    // corner-effect service, the one of kind 23061 (when there is one)
    // swapped with the first.
    const std::vector<CornerEffectEntry>& CornerEffects();
    // The kind after `kind` in the list; the first for the last and for a
    // kind not listed.
    int32 NextCornerEffect(int32 kind);

private:
    // One live step to the pointer at `where`.
    void Step(const ZQPoint& where);
    // The radius for the pointer at `where`: `current` plus the movement
    // since the last step along the drag direction, within 0 and the
    // corner's maximum.
    ZQReal ComputeCornerRadius(ZQReal current, const ZQPoint& where, IGeometry* geometry, int32 direction);
    // Every corner of the items without an effect takes the default one.
    void ApplyDefaultCornerEffect(const UIDList& items);
    // Cycles the pressed corner's effect (Option/Alt click).
    void CycleEffect();
    void SetTrackingCursor(int32 cursor);
    void EndFeedback();

    int32 fCornerValue = -1;
    ZQPoint fLastPoint{0, 0};
    bool fFeedbackBegun = false;
    ScopedCommandSequence fSequence{"Corner Radius"};
    std::vector<CornerEffectEntry> fCornerEffects;
};
