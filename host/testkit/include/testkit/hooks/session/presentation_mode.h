#pragma once
// The test kit's hooks into the host behind "session/presentation_mode.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "session/presentation_mode.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// The same, for tests.
void SetTouchMode(bool on);
} // namespace qvh::test

QVHOST_PUBLIC_END
