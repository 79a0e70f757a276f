// The session's smart-guide preferences (see session/smart_guide_prefs.h).
#include "session/smart_guide_prefs.h"

#include <algorithm>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

class SmartGuidePrefs final : public CZQUnknown<ISmartGuidePrefs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 GetUseSmartGuides() const override { return fOn; }
    // Nonzero input is stored as 1, here and in SetSnapToRotation.
    void SetUseSmartGuides(bool16 on) override { fOn = on ? 1 : 0; }
    bool16 GetSnapToRotation() const override { return fRotation; }
    void SetSnapToRotation(bool16 on) override { fRotation = on ? 1 : 0; }
    std::array<ZQReal, 3> GetGuideColor() const override { return fColor; }
    // The colour changes as a whole or not at all, since the check runs over all three components
    // before the first is written: {0.2, NaN, 0.4} changes nothing.
    void SetGuideColor(const std::array<ZQReal, 3>& rgb) override {
        // A component that is no number keeps the colour as it was.
        for (ZQReal c : rgb)
            if (!std::isfinite(c)) return;
        // Each component is limited to 0 through 1, so {1.5, -0.2, 0.5} is stored as {1, 0, 0.5}.
        // The check above has to come first, because NaN compares false with both limits and
        // clamping would not bring it into range.
        for (size_t i = 0; i < 3; ++i) fColor[i] = std::clamp(rgb[i], ZQReal(0), ZQReal(1));
    }

private:
    bool16 fOn = 1;
    bool16 fRotation = 1;
    // The starting colour lies within the same range that the setter keeps.
    std::array<ZQReal, 3> fColor{0.0, 0.75, 0.3};
};

void ContributeSmartGuidePrefs(HostBossContribution& contribution) {
    RegisterHostImplementation<SmartGuidePrefs>(kSmartGuidePrefsImpl);
    contribution.addIns.push_back({kSessionWorkspaceBoss, {{IID_ISMARTGUIDEPREFS, kSmartGuidePrefsImpl}}});
}
HostBossContributorRegistrar gSmartGuidePrefs(&ContributeSmartGuidePrefs);

} // namespace
} // namespace qvh::detail
