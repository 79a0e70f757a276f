#pragma once
// What the host's window tells the widget machinery of each event it
// dispatches and of widgets and windows that go, for the host alone (not
// exported).
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "widgets/tips.h"
#include "widgets/tools.h"

namespace qelui::ui {
class UI_Window;
}

namespace qvh::detail {
// The dispatch tells the input state of each event first.
void NoteInputEvent(const IEvent* event);
// The window's part: each event it dispatches, and its end.
void TipsSeeEvent(qelui::ui::UI_Window& window, IEvent* event);
void TipsForgetWindow(qelui::ui::UI_Window& window);
// A widget goes: it no longer holds the key focus (no notices sent).
void ForgetKeyFocusWidget(const IControlView* widget);
// Offers `event` to the watchers (latest started first); true when one took it.
bool WatchEvent(IEvent* event);
} // namespace qvh::detail
