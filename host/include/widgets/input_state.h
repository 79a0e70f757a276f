#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The input state the host keeps between events: where the pointer is,
// whether its button is down and which keys are held.
//
// - The global mouse location is in screen coordinates (the stand-in's
//   screen has its origin at the left top of the first window). Headless, it
//   is the last location the host's input put there: (0, 0) until then.
//   Tests move it with qvh::test::SetGlobalMouseLocation.
// - Keys are the Windows virtual-key numbers the host's events carry
//   (kVirtualKeyShift, ...). On Linux Command is the Control key and
//   Option/Alt the Alt key. The host's input (toolkit/window_input.h: the
//   X11 window and the played script) keeps the state as each event comes
//   in; a test may stage a key held with SetVirtualKeyPressed.
// - Every host starts with nothing held and the pointer at (0, 0).
// - Main thread only.
#include <cstdint>

#include "runtime/geometry.h"
#include "win/windows.h"

constexpr int32_t kVirtualKeyShift = 0x10;
constexpr int32_t kVirtualKeyCommand = 0x11;  // Control
constexpr int32_t kVirtualKeyOptionAlt = 0x12;  // Alt
constexpr int32_t kVirtualKeyEscape = 0x1B;
constexpr int32_t kVirtualKeySpace = 0x20;

// Where the pointer is, in screen coordinates.
POINT GetGlobalMouseLocation();

// Whether the key is held now.
bool16 IsShiftKeyPressed();
bool16 IsCommandKeyPressed();
bool16 IsOptionAltKeyPressed();
bool16 IsSpaceKeyPressed();
bool16 IsVirtualKeyPressed(int32_t virtualKey);
// Whether the (left) mouse button is down now.
bool16 IsMouseButtonDown();

namespace qvh {
// What the host's input sets as events come in (and tests, to stage a key
// held or the button down without an event). A key number outside 1..255
// is ignored.
void SetVirtualKeyPressed(int32_t virtualKey, bool pressed);
void SetMouseButtonDown(bool down);
// Lets go of every key (a window that loses the keyboard hears no more
// releases).
void ReleaseAllKeys();
} // namespace qvh

namespace qvh::test {
// Moves the pointer (no event is sent); the next host (and the end of this
// one) puts it back at (0, 0).
void SetGlobalMouseLocation(POINT location);
} // namespace qvh::test
QVHOST_PUBLIC_END
