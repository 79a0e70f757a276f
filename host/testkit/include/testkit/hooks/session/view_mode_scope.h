#pragma once
// The test kit's hooks into the host behind "session/view_mode_scope.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "session/view_mode_scope.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Sets the session's view-mode scope (0 at the start of every session).
void SetViewModeScope(int32 scope);
} // namespace qvh::test

QVHOST_PUBLIC_END
