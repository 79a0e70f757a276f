#pragma once
// The test kit's hooks into the host behind "gfx/gruser.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "gfx/gruser.h"
QVHOST_PUBLIC_BEGIN

namespace qvh::test {
// Makes GRUser answer `proc` (nil included) instead of the imaging library's; cleared by ClearGRUserAddrProc.
void SetGRUserAddrProc(TYVGetAddrProc proc);
void ClearGRUserAddrProc();
} // namespace qvh::test

QVHOST_PUBLIC_END
