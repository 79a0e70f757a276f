// The session's active paint side (session/graphic_state.h).
#include "session/graphic_state.h"

namespace qvh {
namespace {
bool gFillSideActive = true;
} // namespace

bool IsFillSideActive() { return gFillSideActive; }
void SetFillSideActive(bool fill) { gFillSideActive = fill; }
} // namespace qvh
