// The flex utilities (doc/flex.h), answered neutrally, and the session
// switch (session/session_switch.h).
#include "doc/flex.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"
#include "session/session_switch.h"

namespace {

class FlexUtils final : public CZQUnknown<IFlexUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void GetGaps(const ZQRect&, const FlexSettingsRecord&, bool16, const std::vector<ZQRect>&,
                 std::vector<FlexGapRecord>* gaps) override {
        if (gaps) gaps->clear();
    }
    ZQRect GetChildRect(IZQUnknown*) override { return {}; }
    bool16 HitTestGap(const ZQPoint&, const FlexGapRecord&, int16, ZQReal, ZQReal) override { return 0; }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<FlexUtils>(kFlexUtilsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_IFLEXUTILS, kFlexUtilsImpl}}});
    all.addIns.push_back({kSessionBoss, {{IID_ISESSIONSWITCH, kBoolDataImpl}}});
}
qvh::detail::HostBossContributorRegistrar gFlex(&Contribute);

} // namespace
