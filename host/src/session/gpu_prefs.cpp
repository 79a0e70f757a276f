#include "session/gpu_prefs.h"

#include "../om/value_data.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

class HostGPUPrefs final : public BooleanPreference<IGPUPrefs> {
public:
    using BooleanPreference::BooleanPreference;
    bool16 IsGPUDrawingAllowed() const override { return Value(); }
    void SetGPUDrawingAllowed(bool16 allowed) override { SetOn(allowed); }
};

void ContributeGPUPrefs(HostBossContribution& contribution) {
    RegisterHostImplementation<HostGPUPrefs>(kGPUPrefsImpl);
    contribution.addIns.push_back({kSessionWorkspaceBoss, {{IID_IGPUPREFS, kGPUPrefsImpl}}});
}
HostBossContributorRegistrar gGPUPrefs(&ContributeGPUPrefs);

} // namespace
} // namespace qvh::detail
