#pragma once
// The test kit's hooks into the host behind "runtime/alloc.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "runtime/alloc.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// The n-th allocation from now (1 = the next one) answers nil; 0 cancels.
void FailAllocation(int64_t n) noexcept;
} // namespace qvh::test

QVHOST_PUBLIC_END
