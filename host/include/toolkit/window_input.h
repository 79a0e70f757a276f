#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Input into a toolkit window as a person makes it: the one road by which
// the X11 window's input and the played script (toolkit/input_script.h)
// reach the window's widgets. Each call makes the host event (QLEvent:
// point, modifiers, buttons held, click count, time) and dispatches it
// through UI_Window::DispatchEvent, which keeps the host's input state
// (widgets/input_state.h) from it.
//
// - Points are window points (window units from the window's left top);
//   the event carries the global (screen) point of the window's content.
// - A press of the left button within kMultiClickMs and kMultiClickDistance
//   of the previous one is the next click of a series: the second is a
//   double click, the third a triple click, a fourth begins a new series.
// - The modifiers given with an event are the modifier keys held at that
//   moment (the dispatch makes them the keys' held state).
// - The window may be gone once a call returns (the event closed it); a call
//   touches nothing of the window after dispatching.
// - Main thread only.
#include <cstdint>

#include "runtime/geometry.h"
#include "win/windows.h"

class QLEvent;
namespace qelui::ui {
class UI_Window;
}

namespace qvh {

struct InputModifiers {
    bool shift = false;
    bool command = false;  // Control on Linux
    bool optionAlt = false;  // Alt
    friend bool operator==(const InputModifiers&, const InputModifiers&) = default;
};

class WindowInput {
public:
    static constexpr int64_t kMultiClickMs = 500;
    static constexpr double kMultiClickDistance = 4;

    enum class Button { kLeft, kRight };

    // `native`: what the events carry as their window handle (GetHWnd).
    explicit WindowInput(qelui::ui::UI_Window& window, void* native = nullptr);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // The global point of a window point.
    POINT GlobalOf(const ZQPoint& windowPoint) const;

    // A button goes down at `timeMs` (any clock that only goes forward: the
    // host's clock, an X server's time; the event carries it). Answers
    // whether a widget handled it.
    bool Press(Button button, const ZQPoint& windowPoint, const InputModifiers& modifiers, int64_t timeMs);
    bool Release(Button button, const ZQPoint& windowPoint, const InputModifiers& modifiers, int64_t timeMs);
    // The pointer moves; a drag while `leftHeld` (the X event's state says,
    // a script knows it).
    bool Move(const ZQPoint& windowPoint, const InputModifiers& modifiers, bool leftHeld, int64_t timeMs);
    // The wheel turns by `amount` notches (x: positive to the left; y:
    // positive away from the user).
    bool Wheel(const ZQPoint& windowPoint, const InputModifiers& modifiers, const ZQPoint& amount, int64_t timeMs);
    // One step of a touch gesture at `windowPoint`: `kind` is IEvent's
    // gesture kind (1 begin, 2 end, 3 rotate by `value` degrees, 4 magnify
    // by the relative change `value`, 5 directional in the direction
    // `value` (1 to 4), 6 pan). The event is a WM_GESTURE message whose
    // gesture information holds the point; it carries the toolkit's gesture
    // event (toolkit/gesture_capture.h).
    bool Gesture(int32_t kind, const ZQPoint& windowPoint, double value, const InputModifiers& modifiers,
                 int64_t timeMs);
    // A key goes down or up: its virtual key and the character it types (0
    // when none), at the pointer's place.
    bool Key(bool down, int32_t virtualKey, char16_t character, const InputModifiers& modifiers, int64_t timeMs);

    // The buttons this input holds down (IEvent::kLeftButton, ...).
    uint32_t Buttons() const { return fButtons; }
    // The buttons count as held from here on (a drag that comes over from
    // another window's input).
    void HoldButtons(uint32_t buttons) { fButtons = buttons; }
    // The click count of the last left press (1 to 3; 0 before any).
    int ClickCount() const { return fClicks; }
    // Forgets the click series: the next press is a single click.
    void ResetClicks() { fClicks = 0; }

private:
    qelui::ui::UI_Window* fWindow;
    void* fNative;
    bool Send(QLEvent& event, const ZQPoint* windowPoint, const InputModifiers& modifiers, int64_t timeMs);

    int fClicks = 0;
    uint32_t fButtons = 0;
    int64_t fLastPress = 0;
    ZQPoint fLastPoint{0, 0};
};

} // namespace qvh
QVHOST_PUBLIC_END
