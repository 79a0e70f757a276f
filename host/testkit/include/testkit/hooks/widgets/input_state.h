#pragma once
// The test kit's hooks into the host behind "widgets/input_state.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "widgets/input_state.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Moves the pointer (no event is sent).
void SetGlobalMouseLocation(POINT location);
// Holds or lets go of a key or button without an event.
void SetVirtualKeyPressed(int32 virtualKey, bool pressed);
void SetMouseButtonDown(uint32_t button, bool down);
// Lets go of everything.
void ClearInputState();
} // namespace qvh::test

QVHOST_PUBLIC_END
