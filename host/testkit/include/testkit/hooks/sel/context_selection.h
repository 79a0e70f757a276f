#pragma once
// The test kit's hooks into the host behind "sel/context_selection.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "sel/context_selection.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// How often the host's selection `selection` (any interface of its boss) was
// asked to select all and to deselect all; 0 for a selection not the host's.
int32_t SelectAllRequests(IZQUnknown* selection);
int32_t DeselectAllRequests(IZQUnknown* selection);
} // namespace qvh::test

QVHOST_PUBLIC_END
