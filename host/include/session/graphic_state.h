#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The session's graphic state: which side of the paint, the fill or the
// stroke, the colour controls act on (the fill at first). Tools that take
// one colour at a time (the eyedropper with its proxy flag) follow it.
// Main thread only.
namespace qvh {
bool IsFillSideActive();
void SetFillSideActive(bool fill);
} // namespace qvh
QVHOST_PUBLIC_END
