// The input state between events, kept by the session (on the utilities
// boss), so that every host starts afresh.
#include "widgets/input_state.h"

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

} // namespace

POINT GetGlobalMouseLocation() {
    Utils<IHostInputState> state;
    return state ? state->mouse : POINT{0, 0};
}

void qvh::test::SetGlobalMouseLocation(POINT location) {
    Utils<IHostInputState> state;
    if (state) state->mouse = location;
}
