// The session's master page overlay switch (session/master_overlay.h).
#include "session/master_overlay.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace {

class MasterOverlayPrefs final : public CZQUnknown<IMasterOverlayPrefs>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsMasterOverlayShown() const override { return fShown ? 1 : 0; }
    void SetMasterOverlayShown(bool16 shown) override { fShown = shown != 0; }

private:
    bool fShown = false;
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<MasterOverlayPrefs>(kMasterOverlayPrefsImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IMASTEROVERLAYPREFS, kMasterOverlayPrefsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
