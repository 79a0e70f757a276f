// The ruler preference on the session workspace and on document workspaces.
#include "session/ruler_prefs.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// The flag starts at 1, so rulers show until SetShowRulers is first called with 0.
class RulerPrefs final : public CZQUnknown<IRulerPrefs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 GetShowRulers() const override { return fShow; }
    // Nonzero input is folded to 1, so a caller that passes 4 reads back 1 and two results can be
    // compared directly.
    void SetShowRulers(bool16 show) override { fShow = show ? 1 : 0; }

private:
    bool16 fShow = 1;
};

// One registered implementation serves both add-ins, so the two workspace bosses answer
// IID_IRULERPREFS with the same code.
void ContributeRulerPrefs(HostBossContribution& contribution) {
    RegisterHostImplementation<RulerPrefs>(kRulerPrefsImpl);
    contribution.addIns.push_back({kSessionWorkspaceBoss, {{IID_IRULERPREFS, kRulerPrefsImpl}}});
    contribution.addIns.push_back({kDocWorkspaceBoss, {{IID_IRULERPREFS, kRulerPrefsImpl}}});
}
HostBossContributorRegistrar gRulerPrefs(&ContributeRulerPrefs);

} // namespace
} // namespace qvh::detail
