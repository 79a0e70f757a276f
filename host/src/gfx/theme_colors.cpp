// The fixed light theme, with the replacements of the session (kept on the
// utilities boss, so that every host starts with the fixed table).
#include "gfx/theme_colors.h"

#include <map>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "testkit/hooks/gfx/theme_colors.h"
#include "testkit/hooks/runtime/alloc.h"

namespace {

// Host-chosen (presentation mode area: 0xF0B100-0xF0B1FF).
constexpr ZQIID IID_IHOSTTHEMEOVERRIDES{0xF0B102};
constexpr ImplementationID kHostThemeOverridesImpl{0xF0B108};

// Holds the replacements as plain data; GetThemeColor and SetThemeColor reach the same map through
// Utils.
class IHostThemeOverrides : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHOSTTHEMEOVERRIDES;
    std::map<uint32, ql_utils::ThemeColor> colors;
};

class HostThemeOverrides final : public CZQUnknown<IHostThemeOverrides>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
};

void ContributeTheme(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostThemeOverrides>(kHostThemeOverridesImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IHOSTTHEMEOVERRIDES, kHostThemeOverridesImpl}}});
}
qvh::detail::HostBossContributorRegistrar gTheme(&ContributeTheme);

} // namespace

// A replacement wins over the fixed table, and an ID found in neither gives a value-initialised
// colour. The view argument is not used, so a colour does not vary by view.
ql_utils::ThemeColor ql_utils::GetThemeColor(uint32 colorID, const IControlView*) {
    Utils<IHostThemeOverrides> overrides;
    // Without the interface on the utilities boss the fixed table still answers.
    if (overrides) {
        auto found = overrides->colors.find(colorID);
        if (found != overrides->colors.end()) return found->second;
    }
    switch (colorID) {
        case kThemePanelBackgroundColor: return {0.94f, 0.94f, 0.94f};
        case kThemeOutlineColor: return {0.40f, 0.40f, 0.40f};
        case kThemePasteboardColor: return {0.86f, 0.86f, 0.86f};
        case kThemeAccentColor: return {0.27f, 0.51f, 0.86f};
        default: return {};
    }
}

// Setting an ID again overwrites its earlier colour. An ID the fixed table lacks is stored as
// well, and GetThemeColor then finds it. A replacement lasts as long as the object that holds the
// map.
void qvh::test::SetThemeColor(uint32 colorID, ql_utils::ThemeColor color) {
    Utils<IHostThemeOverrides> overrides;
    if (overrides) overrides->colors[colorID] = color;
}
