// Gesture events and the gesture capture (see toolkit/gesture_capture.h).
#include "toolkit/gesture_capture.h"

namespace qelui::ui {

GestureCapture::GestureCapture(UI_Node* node, const GestureEvent*) : fNode(node) {}
GestureCapture::~GestureCapture() = default;

bool GestureCapture::EndCapture() {
    UI_NodeManager::Get(false)->EndGestureCapture(true);
    return false;
}

bool GestureCapture::DispatchCapturedEvent(PointerEvent*) { return false; }

void UI_NodeManager::BeginGestureCapture(GestureCapture* capture) {
    if (!capture || capture == fGesture) return;
    capture->RetainObject();
    if (fGesture) EndGestureCapture(false);
    fGesture = capture;
}

void UI_NodeManager::EndGestureCapture(bool) {
    GestureCapture* capture = fGesture;
    if (!capture) return;
    fGesture = nullptr;
    capture->End();
    capture->ReleaseObject();
}

} // namespace qelui::ui
