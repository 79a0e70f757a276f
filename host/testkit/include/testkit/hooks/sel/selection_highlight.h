#pragma once
// The test kit's hooks into the host behind "sel/selection_highlight.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "sel/selection_highlight.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// How many times the suite of `manager` was told of a view (0 for nil or a
// manager without the host's suite).
int32_t SelectionHighlightNotices(IZQUnknown* manager);
} // namespace qvh::test

QVHOST_PUBLIC_END
