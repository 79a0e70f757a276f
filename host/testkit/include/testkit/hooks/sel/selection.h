#pragma once
// The test kit's hooks into the host behind "sel/selection.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "sel/selection.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// The lists of concrete-selection classes the host's selection manager
// `manager` was handed, oldest first (the last 64); empty for nil or for a
// manager that is not the host's.
std::vector<std::vector<ClassID>> ConcreteSelectionClassLists(ISelectionManager* manager);
} // namespace qvh::test

QVHOST_PUBLIC_END
