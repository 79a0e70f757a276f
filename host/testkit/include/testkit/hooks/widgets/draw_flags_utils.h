#pragma once
// The test kit's hooks into the host behind "widgets/draw_flags_utils.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "widgets/draw_flags_utils.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// The session's scroll and draw flags utility; nil when the utilities boss
// does not hold the host's one. No reference is added: it lives as long as
// the session.
CScrollDrawFlagsUtils* HostScrollDrawFlags();
} // namespace qvh::test

QVHOST_PUBLIC_END
