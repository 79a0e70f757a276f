#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The input state the host keeps between events: where the pointer is.
//
//
// - The global mouse location is in screen coordinates (the stand-in's
//   screen has its origin at the left top of the first window). Headless, it
//   is the last location the host's input put there: (0, 0) until then.
//   Tests move it with qvh::test::SetGlobalMouseLocation.
// - Main thread only.
#include "win/windows.h"

// Where the pointer is, in screen coordinates.
POINT GetGlobalMouseLocation();

namespace qvh::test {
// Moves the pointer (no event is sent); the next host (and the end of this
// one) puts it back at (0, 0).
void SetGlobalMouseLocation(POINT location);
} // namespace qvh::test
QVHOST_PUBLIC_END
