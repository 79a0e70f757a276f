#pragma once
// The drag of one spacing value of a selected flex container: one of its
// four insets (targets 0 left, 1 right, 2 top, 3 bottom) or one of its two
// gaps (4 the horizontal gap, between children in a row; 5 the vertical
// gap). The container comes in the boss's UID data, the target in its
// integer data, from the selection tool's press.
//
// - The value follows the pointer along the container's own axis (its
//   x axis for the left and right insets and the horizontal gap): the
//   change of the pointer in the container's coordinates since the press,
//   never below 0. A drag that widens an inset's strip widens the inset, on
//   every side. With the container's insets changing together (its own
//   setting or the session's) an inset drag sets all four.
// - Each move applies the value by the flex apply utility over the last
//   move's, inside the sequence the drag opened, so the children are laid
//   out live; the release leaves one undo step "Flex Settings". A press that never became
//   a drag changes nothing and leaves no step; Escape undoes every step.
// - The read-out beside the pointer shows the value (horizontal or vertical
//   as the value runs on screen, with the cursor and the live-edit
//   feedback kind to match), and the sprite marks the strip or gap dragged.
// - A container without geometry or flex settings, or an invalid one, is
//   not tracked.
#include "doc/flex.h"
#include "doc/uid.h"
#include "tracking/layout_tracker.h"
#include "tracking/scoped_command_sequence.h"

class FlexGapTracker : public CLayoutTracker {
public:
    explicit FlexGapTracker(IZQUnknown* boss);
    ~FlexGapTracker() override;
    bool16 StartDrag(const ZQPoint& where) override;
    void DragStarted() override;
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;
    void AbortTracking(IEvent* event) override;

    // The value of the current step (the press's value before a drag).
    ZQReal GetValue() const { return fNewValue; }

private:
    bool16 IsHorizontalTarget() const { return fTarget == 0 || fTarget == 1 || fTarget == 4; }
    void ApplyFlexValue(ZQReal value);
    // The pasteboard box of the dragged strip (an inset of `value`) or of
    // the pressed gap as the container lays it out now.
    ZQRect ComputeTargetRect(ZQReal value) const;
    void StoreFeedbackPath(const ZQRect& rect);
    void ShowValue(ZQReal value);
    void SetTrackingCursor(int32 cursor);
    void EndFeedback();

    UIDRef fItem;
    int32 fTarget = -1;
    // The gap pressed (its index among the container's gaps), for targets 4 and 5.
    int32 fGap = -1;
    ZQReal fStartValue = 0;
    ZQReal fNewValue = 0;
    FlexSettingsRecord fRecord;
    bool16 fHorizontalOnScreen = 1;
    ZQMatrix fPasteboardToInner;
    bool fFeedbackBegun = false;
    ScopedCommandSequence fSequence{"Flex Settings"};
};

// The gaps of a container as the flex utilities list them (inner
// coordinates), with its children laid out as they are now.
std::vector<FlexGapRecord> FlexContainerGaps(const UIDRef& container);
