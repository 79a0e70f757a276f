#pragma once
// Which tracker a press on a handle starts: one table from the kind of
// handle (or of what a handle stands for) to the tracker registry's pair
// (context class, tracker type). The selection box, the generic handles'
// rollover press and the selection tools ask it; a new kind of handle is a
// new row here, not a new branch in each of them.
#include "ids/id_type.h"
#include "runtime/geometry.h"

namespace handles {

enum class HandleKind {
    kBoxRotation,     // the selection box's rotation zone beside a corner
    kBoxOutside,      // outside the box (turns it while a transform tool is active)
    kBoxHandle,       // one of the box's resize handles
    kBoxBody,         // the box's inside
    kBoxTouchHandle,  // the round touch handle below the box
    kLockedItem,      // any part of a locked item: the lock's move, which refuses to move it
    kOwnRolloverItem, // an item with a rollover tracker of its own
    kItemDrag,        // an item's body, dragged (a move, or a drag and drop of the selection)
    kGuideDrag,       // a guide, dragged
    kLiveCorner,      // a live-corner diamond of a selected frame
    kLiveCornerSwitch, // the switch that turns a frame's live-corner mode on
};

// The registry's pair for a press of `kind`; `transformTool`: a transform
// tool of the host is active (its box trackers answer). An empty pair
// (context and type 0): the press starts no tracker.
struct HandleTracker {
    ClassID context{0};
    ClassID type{0};
    bool IsNone() const { return type.Get() == 0; }
};
HandleTracker TrackerForHandle(HandleKind kind, bool transformTool);

// The special handles (IGenericHandleDrawUtils::GetSpecialHandleKind) that a
// touch press leaves to the touch gestures.
bool TouchLeavesToGestures(int32 specialHandleKind);

} // namespace handles
