// The colour utility (IID_ICOLORUTILS) on the utilities boss.
#include "session/color_utils.h"

#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/swatches.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace {

using RGB = std::array<ZQReal, 3>;

// Channels run from 0 to 1 in red, green, blue order. Row position is the lookup key:
// GetUIColorRGB picks a row by number and GetThemeUIColorRGB takes row 0, so moving a row changes
// what both return.
constexpr RGB kLayerColors[] = {
    {0.31, 0.60, 1.00},  // light blue
    {1.00, 0.15, 0.15},  // red
    {0.31, 0.80, 0.31},  // green
    {0.00, 0.15, 1.00},  // blue
    {1.00, 0.80, 0.00},  // yellow
    {1.00, 0.31, 1.00},  // magenta
    {0.00, 0.80, 0.80},  // cyan
    {0.50, 0.50, 0.50},  // gray
    {0.00, 0.00, 0.00},  // black
};
constexpr uint32 kLayerColorCount = sizeof(kLayerColors) / sizeof(kLayerColors[0]);

class ColorUtils final : public CZQUnknown<IColorUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    ColorRecord GetColorRecord(uint32, IDocument*) override { return {}; }
    uint32 GetColorIdentifier(UID color, IDocument*) override { return color.Get(); }
    RGB GetColorRGB(const UIDRef& color) override {
        InterfacePtr<ISwatch> swatch(color, IID_ISWATCH);
        // A reference without a swatch reads as black, the same result as a swatch whose value is
        // 0.
        if (!swatch) return {0, 0, 0};
        // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7. 0xFF8000 gives 1.0, about
        // 0.502 and 0.0.
        const uint32_t rgb = swatch->GetRGB();
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
    }
    RGB GetThemeUIColorRGB(int32 index) override {
        if (index == 0) return kLayerColors[0];
        if (index == 36) return {1.0, 1.0, 1.0};
        if (index == 8) return {0.0, 0.47, 0.84};  // the grab zone's outline
        if (index == 16) return {0.93, 0.36, 0.13};  // the master page frame over a page
        return {0, 0, 0};
    }
    // Any number maps to a row: with nine rows, 8 is black and 9 wraps round to light blue.
    RGB GetUIColorRGB(IDataBase*, uint32 uiColor) override { return kLayerColors[uiColor % kLayerColorCount]; }
    RGB GetTintRGB(const RGB& rgb, ZQReal tint) override {
        // Blends towards white: 0 gives white, 1 the colour itself. A channel of 0.2 at tint 0.5
        // becomes 1 - 0.5 * 0.8 = 0.6.
        const ZQReal t = std::clamp(tint, 0.0, 1.0);
        return {1.0 - t * (1.0 - rgb[0]), 1.0 - t * (1.0 - rgb[1]), 1.0 - t * (1.0 - rgb[2])};
    }
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<ColorUtils>(kColorUtilsImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_ICOLORUTILS, kColorUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gColorUtils(&Contribute);

} // namespace
