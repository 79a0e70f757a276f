#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The input state the host keeps between events: where the pointer is,
// which buttons and keys are held, and whether a press has become a drag.
//
// - Every event the host dispatches into a window updates it before any
//   handler sees the event: its point becomes the global mouse location,
//   its modifier flags the held modifiers, a button-down holds its button
//   (and remembers where the press was), a button-up lets it go, a key-down
//   holds its virtual key and a key-up lets it go. Linux: Command is
//   Control and Option/Alt is Alt.
// - The global mouse location is in screen coordinates (the stand-in's
//   screen has its origin at the left top of the first window). Headless, it
//   is the last location the host's input put there: (0, 0) until then.
// - A new host starts with nothing held and the pointer at (0, 0).
// - Main thread only.
#include <cstdint>

#include "runtime/geometry.h"
#include "tracking/interaction_tunables.h"
#include "win/windows.h"

class IEvent;

// Virtual keys the host's queries name (the platform's numbers).
constexpr int32 kVirtualKeyShift = 0x10;
constexpr int32 kVirtualKeyControl = 0x11;
constexpr int32 kVirtualKeyAlt = 0x12;
constexpr int32 kVirtualKeyEscape = 0x1B;
constexpr int32 kVirtualKeySpace = 0x20;

// Where the pointer is, in screen coordinates.
POINT GetGlobalMouseLocation();

bool16 IsShiftKeyPressed();
bool16 IsCommandKeyPressed();
bool16 IsOptionAltKeyPressed();
bool16 IsSpaceKeyPressed();
bool16 IsVirtualKeyPressed(int32 virtualKey);
// The held modifiers as IEvent::GetModifiers gives them.
uint32_t GetKBSCModifierKeys();
// Whether a mouse button (IEvent::kLeftButton, ...; 0: any) is held.
bool16 IsMouseButtonDown(uint32_t button = 0);
// Whether the left button has been let go since the last press.
bool16 IsMouseButtonReleased();

// Whether the press of `event` (a button-down) is becoming a drag: the
// button is still held and the pointer has moved kDragStartDistance or more
// from the event's point. `dragFlag` is set to the answer; `cursor` (may be
// nil) is not changed by the host.
bool16 IsUserStartingDrag(IEvent* event, bool16& dragFlag, void* cursor = nullptr);

namespace qvh {
// Lets go of every key, or every button, without an event: a window that
// loses the keyboard, or closes under a held button, hears no releases.
void ReleaseAllKeys();
void ReleaseAllButtons();
} // namespace qvh

QVHOST_PUBLIC_END
