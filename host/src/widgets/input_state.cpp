// The input state between events, kept by the session (on the utilities
// boss), so that every host starts afresh.
#include "widgets/input_state.h"

#include <bitset>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/alloc.h"

namespace {

// Host-chosen (presentation mode area: 0xF0B100-0xF0B1FF).
constexpr ZQIID IID_IHOSTINPUTSTATE{0xF0B101};
constexpr ImplementationID kHostInputStateImpl{0xF0B107};

class IHostInputState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHOSTINPUTSTATE;
    POINT mouse{0, 0};
    std::bitset<256> keys;
    bool button = false;
};

class HostInputState final : public CZQUnknown<IHostInputState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
};

void ContributeInputState(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostInputState>(kHostInputStateImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IHOSTINPUTSTATE, kHostInputStateImpl}}});
}
qvh::detail::HostBossContributorRegistrar gInputState(&ContributeInputState);

bool ValidKey(int32_t key) { return key > 0 && key < 256; }

} // namespace

POINT GetGlobalMouseLocation() {
    Utils<IHostInputState> state;
    return state ? state->mouse : POINT{0, 0};
}

bool16 IsVirtualKeyPressed(int32_t virtualKey) {
    Utils<IHostInputState> state;
    return state && ValidKey(virtualKey) && state->keys.test(static_cast<size_t>(virtualKey)) ? 1 : 0;
}
bool16 IsShiftKeyPressed() { return IsVirtualKeyPressed(kVirtualKeyShift); }
bool16 IsCommandKeyPressed() { return IsVirtualKeyPressed(kVirtualKeyCommand); }
bool16 IsOptionAltKeyPressed() { return IsVirtualKeyPressed(kVirtualKeyOptionAlt); }
bool16 IsSpaceKeyPressed() { return IsVirtualKeyPressed(kVirtualKeySpace); }

bool16 IsMouseButtonDown() {
    Utils<IHostInputState> state;
    return state && state->button ? 1 : 0;
}

void qvh::SetVirtualKeyPressed(int32_t virtualKey, bool pressed) {
    Utils<IHostInputState> state;
    if (state && ValidKey(virtualKey)) state->keys.set(static_cast<size_t>(virtualKey), pressed);
}

void qvh::SetMouseButtonDown(bool down) {
    Utils<IHostInputState> state;
    if (state) state->button = down;
}

void qvh::ReleaseAllKeys() {
    Utils<IHostInputState> state;
    if (state) state->keys.reset();
}

void qvh::test::SetGlobalMouseLocation(POINT location) {
    Utils<IHostInputState> state;
    if (state) state->mouse = location;
}
