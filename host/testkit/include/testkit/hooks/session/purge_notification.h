#pragma once
// The test kit's hooks into the host behind "session/purge_notification.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "session/purge_notification.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// TESTS ONLY: the state the session's purge notification answers outside a
// notification (0 at first); a test puts it back to 0.
void SetPurgeState(int16_t state);
} // namespace qvh::test

QVHOST_PUBLIC_END
