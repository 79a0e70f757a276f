#pragma once
// The test kit's hooks into the host behind "gfx/theme_colors.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "gfx/theme_colors.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Replaces one theme colour until the session ends.
void SetThemeColor(uint32 colorID, ql_utils::ThemeColor color);
} // namespace qvh::test

QVHOST_PUBLIC_END
