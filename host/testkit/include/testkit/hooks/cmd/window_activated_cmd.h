#pragma once
// The test kit's hooks into the host behind "cmd/window_activated_cmd.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "cmd/window_activated_cmd.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// How many times a command of kWindowActivatedCmdBoss was done in this process.
int WindowActivatedCmdCount();
} // namespace qvh::test

QVHOST_PUBLIC_END
