#pragma once
// The test kit's hooks into the host behind "session/pointer_activity.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "session/pointer_activity.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
struct PointerNotices {
    size_t moved = 0;
    size_t still = 0;
};
// The notices the session's application received so far.
PointerNotices PointerNoticeCounts();
} // namespace qvh::test

QVHOST_PUBLIC_END
