// Input into a toolkit window (see toolkit/window_input.h).
#include "toolkit/window_input.h"

#include <cmath>

#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"

namespace qvh {

namespace {

void SetModifiers(QLEvent& event, const InputModifiers& modifiers) {
    event.shift = modifiers.shift ? 1 : 0;
    event.command = modifiers.command ? 1 : 0;
    event.optionAlt = modifiers.optionAlt ? 1 : 0;
}

} // namespace

WindowInput::WindowInput(qelui::ui::UI_Window& window, void* native) : fWindow(&window), fNative(native) {}

POINT WindowInput::GlobalOf(const ZQPoint& windowPoint) const {
    ZQPoint point = windowPoint;
    if (IControlView* content = fWindow->GetContentView()) point = content->WindowToGlobal(point);
    return POINT{static_cast<LONG>(std::floor(point.x)), static_cast<LONG>(std::floor(point.y))};
}

void WindowInput::HoldModifiers(const InputModifiers& modifiers) {
    SetVirtualKeyPressed(kVirtualKeyShift, modifiers.shift);
    SetVirtualKeyPressed(kVirtualKeyCommand, modifiers.command);
    SetVirtualKeyPressed(kVirtualKeyOptionAlt, modifiers.optionAlt);
}

bool WindowInput::Press(Button button, const ZQPoint& windowPoint, const InputModifiers& modifiers, int64_t timeMs) {
    QLEvent event;
    event.global = GlobalOf(windowPoint);
    event.hWnd = fNative;
    SetModifiers(event, modifiers);
    HoldModifiers(modifiers);
    test::SetGlobalMouseLocation(event.global);
    if (button == Button::kLeft) {
        const bool again = fClicks > 0 && timeMs >= fLastPress && timeMs - fLastPress <= kMultiClickMs &&
                           std::abs(windowPoint.x - fLastPoint.x) <= kMultiClickDistance &&
                           std::abs(windowPoint.y - fLastPoint.y) <= kMultiClickDistance;
        fClicks = again && fClicks < 3 ? fClicks + 1 : 1;
        fLastPress = timeMs;
        fLastPoint = windowPoint;
        event.type = fClicks == 1 ? IEvent::kLButtonDn : fClicks == 2 ? IEvent::kButtonDblClk : IEvent::kButtonTrplClk;
        SetMouseButtonDown(true);
    } else {
        event.type = IEvent::kRButtonDn;
    }
    return fWindow->DispatchEvent(&event);
}

bool WindowInput::Release(Button button, const ZQPoint& windowPoint, const InputModifiers& modifiers) {
    QLEvent event;
    event.type = button == Button::kLeft ? IEvent::kLButtonUp : IEvent::kRButtonUp;
    event.global = GlobalOf(windowPoint);
    event.hWnd = fNative;
    event.buttonReleased = 1;
    SetModifiers(event, modifiers);
    HoldModifiers(modifiers);
    test::SetGlobalMouseLocation(event.global);
    if (button == Button::kLeft) SetMouseButtonDown(false);
    return fWindow->DispatchEvent(&event);
}

bool WindowInput::Move(const ZQPoint& windowPoint, const InputModifiers& modifiers, bool leftHeld) {
    QLEvent event;
    event.type = leftHeld ? IEvent::kMouseDrag : IEvent::kMouseMove;
    event.global = GlobalOf(windowPoint);
    event.hWnd = fNative;
    SetModifiers(event, modifiers);
    HoldModifiers(modifiers);
    test::SetGlobalMouseLocation(event.global);
    return fWindow->DispatchEvent(&event);
}

bool WindowInput::Wheel(const ZQPoint& windowPoint, const InputModifiers& modifiers, const ZQPoint& amount) {
    QLEvent event;
    event.type = IEvent::kMouseWheel;
    event.global = GlobalOf(windowPoint);
    event.hWnd = fNative;
    event.wheel = amount;
    SetModifiers(event, modifiers);
    HoldModifiers(modifiers);
    test::SetGlobalMouseLocation(event.global);
    return fWindow->DispatchEvent(&event);
}

bool WindowInput::Key(bool down, int32_t virtualKey, char16_t character, const InputModifiers& modifiers) {
    QLEvent event;
    event.type = down ? IEvent::kKeyDown : IEvent::kKeyUp;
    event.virtualKey = virtualKey;
    event.character = character;
    event.global = GetGlobalMouseLocation();
    event.hWnd = fNative;
    SetModifiers(event, modifiers);
    HoldModifiers(modifiers);
    SetVirtualKeyPressed(virtualKey, down);
    return fWindow->DispatchEvent(&event);
}

} // namespace qvh
