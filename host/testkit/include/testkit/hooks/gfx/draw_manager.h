#pragma once
// The test kit's hooks into the host behind "gfx/draw_manager.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "gfx/draw_manager.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Redraws stop (as if the user had interrupted them) before the item after
// the first `items` items of an interruptible drawing; negative: never (the
// start). Lasts until changed.
void SetInterruptAfterItems(int32 items);
} // namespace qvh::test

QVHOST_PUBLIC_END
