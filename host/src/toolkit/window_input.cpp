// Input into a toolkit window (see toolkit/window_input.h).
#include "toolkit/window_input.h"

#include <cmath>

#include "toolkit/gesture_capture.h"
#include "toolkit/ui_window.h"
#include "win/gestures.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"

namespace qvh {

// Turns presses, releases, moves, wheel turns, gestures and keys into QLEvents for one toolkit
// window. Each entry point fills in what is particular to its event, then Send adds position,
// modifiers, held buttons and time, dispatches it and returns the window's answer. The held-button
// mask and the left-click series persist between calls, so input must arrive in the order it
// happened. Both are updated before Send, because a handler may destroy the window and this object
// with it; no member is touched after the dispatch.
WindowInput::WindowInput(qelui::ui::UI_Window& window, void* native) : fWindow(&window), fNative(native) {}

// The window a gesture message goes to: the native one, headless the
// toolkit window itself.
WindowInput::~WindowInput() { UnregisterClientWindow(fNative ? fNative : fWindow); }

// Rounds down rather than toward zero, so points left of or above the global origin stay on the
// right pixel: -0.5 becomes -1, not 0. Without a content view the window point itself counts as
// global.
POINT WindowInput::GlobalOf(const ZQPoint& windowPoint) const {
    ZQPoint point = windowPoint;
    if (IControlView* content = fWindow->GetContentView()) point = content->WindowToGlobal(point);
    return POINT{static_cast<LONG>(std::floor(point.x)), static_cast<LONG>(std::floor(point.y))};
}

// Fills in what every event carries and dispatches it; a key event (no
// point) happens where the pointer is.
bool WindowInput::Send(QLEvent& event, const ZQPoint* windowPoint, const InputModifiers& modifiers, int64_t timeMs) {
    event.global = windowPoint ? GlobalOf(*windowPoint) : GetGlobalMouseLocation();
    // The window the event comes from: its native handle, else the window.
    event.hWnd = fNative ? fNative : static_cast<void*>(fWindow);
    event.shift = modifiers.shift ? 1 : 0;
    event.command = modifiers.command ? 1 : 0;
    event.optionAlt = modifiers.optionAlt ? 1 : 0;
    event.buttons = fButtons;
    event.time = static_cast<uint32_t>(timeMs);  // milliseconds that wrap, as GetTickCount's
    return fWindow->DispatchEvent(&event);
}

bool WindowInput::Press(Button button, const ZQPoint& windowPoint, const InputModifiers& modifiers, int64_t timeMs) {
    QLEvent event;
    if (button == Button::kLeft) {
        // Time and distance are measured from the previous press, not the first of the series, and
        // each axis is checked on its own. A timestamp that runs backwards, as when a 32-bit clock
        // wraps, starts a new series.
        const bool again = fClicks > 0 && timeMs >= fLastPress && timeMs - fLastPress <= kMultiClickMs &&
                           std::abs(windowPoint.x - fLastPoint.x) <= kMultiClickDistance &&
                           std::abs(windowPoint.y - fLastPoint.y) <= kMultiClickDistance;
        // Quick presses on one spot count 1, 2, 3, then 1 again: a fourth press is a new single
        // click.
        fClicks = again && fClicks < 3 ? fClicks + 1 : 1;
        fLastPress = timeMs;
        fLastPoint = windowPoint;
        event.type = fClicks == 1 ? IEvent::kLButtonDn : fClicks == 2 ? IEvent::kButtonDblClk : IEvent::kButtonTrplClk;
        event.clickCount = fClicks;
        fButtons |= IEvent::kLeftButton;
    } else {
        // A right press is always single and leaves the left-click series as it was.
        event.type = IEvent::kRButtonDn;
        event.clickCount = 1;
        fButtons |= IEvent::kRightButton;
    }
    return Send(event, &windowPoint, modifiers, timeMs);
}

bool WindowInput::Release(Button button, const ZQPoint& windowPoint, const InputModifiers& modifiers, int64_t timeMs) {
    QLEvent event;
    event.type = button == Button::kLeft ? IEvent::kLButtonUp : IEvent::kRButtonUp;
    event.buttonReleased = 1;
    // Clears only the released button, so the event already shows it as up while the other may
    // still be held.
    fButtons &= ~(button == Button::kLeft ? IEvent::kLeftButton : IEvent::kRightButton);
    return Send(event, &windowPoint, modifiers, timeMs);
}

bool WindowInput::Move(const ZQPoint& windowPoint, const InputModifiers& modifiers, bool leftHeld, int64_t timeMs) {
    QLEvent event;
    event.type = leftHeld ? IEvent::kMouseDrag : IEvent::kMouseMove;
    // Takes the left button's state from the caller, which corrects the mask if a press or release
    // never arrived here. The right button's bit is kept.
    if (leftHeld)
        fButtons |= IEvent::kLeftButton;
    else
        fButtons &= ~IEvent::kLeftButton;
    return Send(event, &windowPoint, modifiers, timeMs);
}

bool WindowInput::Wheel(const ZQPoint& windowPoint, const InputModifiers& modifiers, const ZQPoint& amount,
                        int64_t timeMs) {
    QLEvent event;
    event.type = IEvent::kMouseWheel;
    event.wheel = amount;
    return Send(event, &windowPoint, modifiers, timeMs);
}

bool WindowInput::Gesture(int32_t kind, const ZQPoint& windowPoint, double value, const InputModifiers& modifiers,
                          int64_t timeMs) {
    void* target = fNative ? fNative : static_cast<void*>(fWindow);
    const POINT origin = GlobalOf(ZQPoint{0, 0});
    // Registered anew for each gesture, since the window may have moved; the destructor
    // unregisters the same key.
    RegisterClientWindow(target, origin);
    const POINT global = GlobalOf(windowPoint);

    GESTUREINFO info;
    info.dwID = static_cast<DWORD>(kind);
    info.hwndTarget = target;
    // Relative to the window's origin: global (130, 90) with origin (100, 50) gives (30, 40). Each
    // coordinate must fit in 16 bits.
    info.ptsLocation = POINTS{static_cast<int16_t>(global.x - origin.x), static_cast<int16_t>(global.y - origin.y)};
    const HGESTUREINFO handle = RegisterGestureInfo(info);

    qelui::ui::GestureEvent pointer;
    pointer.position = qelui::ui::PointF{static_cast<float>(windowPoint.x), static_cast<float>(windowPoint.y)};
    pointer.screenX = global.x;
    pointer.screenY = global.y;
    pointer.osMessage = WM_GESTURE;
    pointer.osLParam = handle;
    pointer.osWindow = target;
    pointer.time = static_cast<uint32_t>(timeMs);
    pointer.gestureKind = kind;
    // Only the field that matches the kind receives the value; a direction loses any fraction.
    if (kind == IEvent::kGestureRotate) pointer.degrees = static_cast<float>(value);
    if (kind == IEvent::kGestureMagnify) pointer.magnify = static_cast<float>(value);
    if (kind == IEvent::kGestureDirectional) pointer.direction = static_cast<int32_t>(value);

    QLEvent event(&pointer, nullptr);
    const bool handled = Send(event, &windowPoint, modifiers, timeMs);
    // Kept until the dispatch is over, so that handlers can still look up the handle they find in
    // osLParam. Only the local handle is used here.
    ForgetGestureInfo(handle);
    return handled;
}

// Either the key number or the character may be 0, as the X11 output passes for keys that have
// none; the event is sent all the same.
bool WindowInput::Key(bool down, int32_t virtualKey, char16_t character, const InputModifiers& modifiers,
                      int64_t timeMs) {
    QLEvent event;
    event.type = down ? IEvent::kKeyDown : IEvent::kKeyUp;
    event.virtualKey = virtualKey;
    event.character = character;
    return Send(event, nullptr, modifiers, timeMs);
}

} // namespace qvh
