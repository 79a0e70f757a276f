#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Touch gestures in the toolkit: the pointer event a gesture step arrives
// as, the gesture event read from it, and the capture that a widget takes
// for the length of one gesture.
//
// A gesture is a begin, any number of rotate, magnify, pan or directional
// steps, and an end. Each arrives as a host event (QLEvent, type
// IEvent::kGesture) carrying the toolkit's pointer event. While a gesture
// capture is held by the node manager (UI_NodeManager::BeginGestureCapture),
// the window hands the pointer event of every gesture event to the capture's
// DispatchCapturedEvent instead of the widgets under the point; without one
// the host event goes to the widgets as any pointer event.
//
// The capture is reference counted: the node manager holds one reference
// from BeginGestureCapture until EndGestureCapture; a step may hold more.
// Main thread only.
#include <cstdint>

#include "toolkit/ui_node.h"

namespace qelui::ui {

// A pointer event of the toolkit: where it happened (window units, the
// window's left top as origin) and, for a gesture, what the step says.
struct PointerEvent {
    PointF position;
    // The same point on the screen (whole pixels).
    int32_t screenX = 0, screenY = 0;
    // The operating system's message it came from (WM_GESTURE for a
    // gesture, with its gesture-information handle) and that message's
    // window; 0 and nil when none.
    uint32_t osMessage = 0;
    uint64_t osLParam = 0;
    void* osWindow = nullptr;
    uint32_t time = 0;
    bool isGesture = false;
    // The gesture kinds of IEvent (1 begin, 2 end, 3 rotate, 4 magnify,
    // 5 directional, 6 pan).
    int32_t gestureKind = 0;
    float degrees = 0.0f;       // rotate: the turn of this step
    float magnify = 0.0f;       // magnify: the relative change of this step
    int32_t direction = 0;      // directional: 1 to 4
};

// The pointer event of a gesture step: the host makes every gesture's
// pointer event as one (isGesture set).
class GestureEvent : public PointerEvent {
public:
    GestureEvent() { isGesture = true; }
    // The pointer event's gesture (the event itself); nil for a nil event
    // or one that is not a gesture.
    static const GestureEvent* GetGestureEventForPointerEvent(const PointerEvent* event) {
        return event && event->isGesture ? static_cast<const GestureEvent*>(event) : nullptr;
    }
    int32_t GetKind() const { return gestureKind; }
    PointF GetPosition() const { return position; }
};

// A capture of the pointer: the base of the gesture capture.
class PointerCapture {
public:
    virtual ~PointerCapture() = default;
};

class GestureCapture : public PointerCapture, public virtual qelcore::utility::RefCountedObject {
public:
    // The capture of `node` (kept weakly) for the gesture `event` began with.
    GestureCapture(UI_Node* node, const GestureEvent* event);
    ~GestureCapture() override;

    virtual void RetainObject() { AddRefCount(); }
    virtual void ReleaseObject() { ReleaseRefCount(); }
    virtual bool HasBeenCancelled() const { return fCancelled; }
    virtual void Cancel() { fCancelled = true; }
    // The capture starts over (the base keeps nothing to reset).
    virtual void Reset() {}
    // The gesture ended.
    virtual void End() { fEnded = true; }
    virtual bool ShouldIgnoreKeyboardEvents() const { return false; }
    // The capture lets go; answers whether the event that asked was
    // handled.
    virtual bool EndCapture();
    virtual void DoCursor() {}
    virtual void DoTimerNotify() {}
    // One gesture event of the captured gesture; answers whether it
    // was handled. The base handles nothing.
    virtual bool DispatchCapturedEvent(PointerEvent* event);

    UI_Node* GetNode() const { return fNode.get(); }
    bool HasEnded() const { return fEnded; }

private:
    WeakPtr<UI_Node> fNode;
    bool fCancelled = false;
    bool fEnded = false;
};

} // namespace qelui::ui
QVHOST_PUBLIC_END
