#pragma once
// The layout view's hold on one touch gesture: while the toolkit's node
// manager keeps it, every step of the gesture comes here, wherever the
// fingers are, and goes on to the view's event handler. It remembers what
// the gesture turned out to be (the first step of a kind claims it: rotate,
// magnify, pan or directional) and what it acts on (the selected items or
// the document), and thins out pan steps, which arrive faster than the view
// can follow them.
#include "doc/uid.h"
#include "toolkit/gesture_capture.h"

class IEventHandler;

class LayoutGestureCapture : public qelui::ui::GestureCapture {
public:
    // What the gesture turned into; the numbers are the event's gesture kinds.
    enum Gesture : uint32_t { kGestureNone = 0, kGestureRotate = 3, kGestureMagnify = 4, kGestureDirectional = 5, kGesturePan = 6 };
    enum SubjectType : uint32_t {
        kGestureSubjectType_Unknown = 0,
        kGestureSubjectType_Item = 1,
        kGestureSubjectType_Document = 2
    };

    // `handler` receives the captured steps (not owned; it ends the
    // capture before it goes).
    LayoutGestureCapture(qelui::ui::UI_Node* node, const qelui::ui::GestureEvent* event, IEventHandler* handler);

    // The gesture starts over: nothing claimed, nothing counted.
    void Reset() override;
    // Ends the node manager's capture; the asking event is not handled here.
    bool EndCapture() override;
    // One captured step: wrapped into a host event and handed to the
    // handler's GestureEvent, unless the throttle swallows it (then it
    // counts as handled).
    bool DispatchCapturedEvent(qelui::ui::PointerEvent* event) override;

    // The first step of a kind claims the gesture: its kind and subject,
    // the count restarted and the throttle set (`throttle` n > 0: after the
    // first n counted steps only every (n+1)-th passes).
    void Claim(Gesture gesture, SubjectType subject, int32_t throttle);
    bool IsUnclaimed() const { return fCurrentGesture == kGestureNone; }

    uint32_t fCurrentGesture = kGestureNone;
    IEventHandler* fEventHandler = nullptr;
    double fMagnifyFactor = 0;
    UID fContentItem{0};
    uint32_t fGestureSubjectType = kGestureSubjectType_Unknown;
    int32_t fEventCount = 0;
    int32_t fEventThrottle = 0;
    qelui::ui::PointF fLastPanPosition;
};
