#pragma once
// The test kit's hooks into the host behind "win/regions.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "win/regions.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Regions made and not yet deleted, for leak tests (compare with the count at
// the start of the test).
int LiveRegionCount();
} // namespace qvh::test

QVHOST_PUBLIC_END
