#include "session/gpu_prefs.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

class HostGPUPrefs final : public CZQUnknown<IGPUPrefs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsGPUDrawingAllowed() const override { return fAllowed; }
    void SetGPUDrawingAllowed(bool16 allowed) override { fAllowed = allowed ? 1 : 0; }

private:
    bool16 fAllowed = 1;
};

void ContributeGPUPrefs(HostBossContribution& contribution) {
    RegisterHostImplementation<HostGPUPrefs>(kGPUPrefsImpl);
    contribution.addIns.push_back({kSessionWorkspaceBoss, {{IID_IGPUPREFS, kGPUPrefsImpl}}});
}
HostBossContributorRegistrar gGPUPrefs(&ContributeGPUPrefs);

} // namespace
} // namespace qvh::detail
