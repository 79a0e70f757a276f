#include "handles/HandleTrackerTable.h"

#include <array>

#include "ids/host_class_ids.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "tracking/tracking.h"
#include "widgets/selection_box_touch_handle.h"

namespace handles {

namespace {

// The host's transform-box trackers, the generic move of the selected items
// and the handle context the box's resize is registered under.
constexpr ClassID kTransformMoveTrackerType{45575};
constexpr ClassID kTransformRotateTrackerType{45577};
constexpr ClassID kTransformScaleTrackerType{45579};
constexpr ClassID kGenericTrackerContext{11279};
constexpr ClassID kGenericMoveTrackerType{118803};
constexpr ClassID kHandleContext{25089};
// The item and guide contexts of a rollover press, and the type of an item's
// own rollover tracker.
constexpr ClassID kItemContextClass{551};
constexpr ClassID kGuideContextClass{13057};
constexpr ClassID kOwnRolloverTrackerType{119578};

struct Row {
    HandleKind kind;
    HandleTracker plain;      // with the selection tools
    HandleTracker transform;  // while a transform tool is active
};

constexpr std::array<Row, 11> kRows = {{
    {HandleKind::kBoxRotation, {kLayoutWidgetBoss, kRotateToolBoss}, {kLayoutWidgetBoss, kTransformRotateTrackerType}},
    {HandleKind::kBoxOutside, {}, {kLayoutWidgetBoss, kTransformRotateTrackerType}},
    {HandleKind::kBoxHandle, {kHandleContext, kResizeTrackerType}, {kLayoutWidgetBoss, kTransformScaleTrackerType}},
    {HandleKind::kBoxBody, {kGenericTrackerContext, kGenericMoveTrackerType},
     {kLayoutWidgetBoss, kTransformMoveTrackerType}},
    {HandleKind::kBoxTouchHandle, {kLayoutWidgetBoss, kSelectionBoxTouchHandleBoss},
     {kLayoutWidgetBoss, kSelectionBoxTouchHandleBoss}},
    {HandleKind::kLockedItem, {kLayoutWidgetBoss, kMoveTrackerType}, {kLayoutWidgetBoss, kMoveTrackerType}},
    {HandleKind::kOwnRolloverItem, {kItemContextClass, kOwnRolloverTrackerType},
     {kItemContextClass, kOwnRolloverTrackerType}},
    {HandleKind::kItemDrag, {kItemContextClass, kItemDragTrackerType}, {kItemContextClass, kItemDragTrackerType}},
    {HandleKind::kGuideDrag, {kGuideContextClass, kItemDragTrackerType}, {kGuideContextClass, kItemDragTrackerType}},
    {HandleKind::kLiveCorner, {kLayoutWidgetBoss, kLiveCornerTrackerType}, {}},
    {HandleKind::kLiveCornerSwitch, {kLayoutWidgetBoss, kLiveModeSwitchTrackerType}, {}},
}};

} // namespace

HandleTracker TrackerForHandle(HandleKind kind, bool transformTool) {
    for (const Row& row : kRows)
        if (row.kind == kind) return transformTool ? row.transform : row.plain;
    return {};
}

bool TouchLeavesToGestures(int32 specialHandleKind) {
    constexpr std::array<int32, 4> kLeft = {0, 1, 10, 11};
    for (int32 k : kLeft)
        if (k == specialHandleKind) return true;
    return false;
}

} // namespace handles
