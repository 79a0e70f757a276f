/*
 * Forwards captured gesture steps to the view's event handler, dropping some on the way. Claim
 * fixes the kind, subject and throttle, DispatchCapturedEvent counts steps against that throttle,
 * and Reset clears the claim and the count. A second Claim needs a Reset first, or its assertion
 * fails.
 */
#include "tracking/LayoutGestureCapture.h"

#include "runtime/assert.h"
#include "widgets/event_handler.h"

LayoutGestureCapture::LayoutGestureCapture(qelui::ui::UI_Node* node, const qelui::ui::GestureEvent* event,
                                           IEventHandler* handler)
    : GestureCapture(node, event), fEventHandler(handler) {}

void LayoutGestureCapture::Reset() {
    fCurrentGesture = kGestureNone;
    fGestureSubjectType = kGestureSubjectType_Unknown;
    fEventCount = 0;
}

bool LayoutGestureCapture::EndCapture() {
    qelui::ui::UI_NodeManager::Get(false)->EndGestureCapture(true);
    return false;
}

void LayoutGestureCapture::Claim(Gesture gesture, SubjectType subject, int32_t throttle) {
    QV_ASSERT_MSG(fCurrentGesture == kGestureNone && fGestureSubjectType == kGestureSubjectType_Unknown,
                  "fCurrentGesture == IEvent::kGestureNone && fGestureSubjectType == kGestureSubjectType_Unknown");
    fCurrentGesture = gesture;
    fGestureSubjectType = subject;
    fEventCount = 0;
    fEventThrottle = throttle;
}

bool LayoutGestureCapture::DispatchCapturedEvent(qelui::ui::PointerEvent* event) {
    QLEvent wrapper(event, nullptr);
    const int32_t kind = event ? event->gestureKind : 0;
    // Begin and end steps bypass the count, so the handler gets them whatever the throttle. With a
    // throttle of 2, counted steps 1, 2 and 3 pass, 4 and 5 are swallowed, and 6 passes because 6
    // % 3 is 0.
    if (kind != IEvent::kGestureBegin && kind != IEvent::kGestureEnd && fEventThrottle > 0) {
        ++fEventCount;
        if (fEventCount > fEventThrottle && fEventCount % (fEventThrottle + 1) != 0) {
            wrapper.SetUI_DoEventHandledState(1);
            return true;
        }
    }
    wrapper.SetUI_DoEventHandledState(0);
    return fEventHandler && fEventHandler->GestureEvent(&wrapper) != 0;
}
