#pragma once
// The test kit's hooks into the host behind "toolkit/ql_utils.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "toolkit/ql_utils.h"
QVHOST_PUBLIC_BEGIN

namespace ql_utils::test {
// The views UpdateToolTipOnMouseMoveUtility received, oldest first.
const std::vector<const IControlView*>& ToolTipUpdates();
void ClearToolTipUpdates();
} // namespace ql_utils::test

QVHOST_PUBLIC_END
