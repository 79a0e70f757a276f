#pragma once
// The selection tool's hover watcher: while the pointer rests or moves over
// a layout view without a press, it finds the frame (and the content of a
// graphic frame) under the pointer and keeps that item's rollover feedback
// on screen, erasing the previous one when the pointer leaves it. Nothing
// is drawn or erased while the pointer stays over the same frame and
// content. Started and stopped with the selection tool.
#include "doc/uid.h"
#include "widgets/tools.h"

class IControlView;

// What the pointer rests over, for the process (the reference point's
// drawing reads it too).
struct PointerHoverState {
    UIDRef rolloverFrame;
    UIDRef rolloverContent;
    UIDRef rolloverDocument;
    bool16 drawingRollover = 0;
    // The view's paint passes that had ended when the feedback was last
    // drawn: a pass since may have painted over it (-1: none drawn).
    int32_t passesWhenShown = -1;
    void Reset() {
        rolloverFrame = rolloverContent = rolloverDocument = UIDRef{};
        passesWhenShown = -1;
    }
    static PointerHoverState& Get();
};

class PointerToolMouseWatcher : public CIdleMouseWatcher {
public:
    explicit PointerToolMouseWatcher(IZQUnknown* boss) : CIdleMouseWatcher(boss) {}
    void StartWatching() override;
    void StopWatching() override;
    int32 MouseIdle(const POINT& global) override;

    // The hover update of one pointer position (also the test's entry).
    static void UpdateHover(const POINT& global);
    static void ShowRolloverFeedback(IControlView* view);
    static void EraseRolloverFeedback();

private:
    bool16 fWatchingMark = 0;
};
