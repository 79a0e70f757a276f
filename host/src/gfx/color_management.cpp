// Colour management as the host offers it: the host draws in device RGB and
// converts nothing, but the objects callers pass around are real library
// objects, so that every step of a caller's colour set-up happens.
// - The colour-management utility (on the utilities boss): a colour
//   transformation is a new library dictionary holding the rendering intent
//   under "RenderingIntent".
// - The rendering settings of every raster port: perceptual (intent 0).
#include <cstdint>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "gfx/color_management.h"
#include "gfx/image_raster_port.h"
#include "gfx/view_port.h"
#include "ids/host_class_ids.h"
#include "imaging_calls.h"
#include "runtime/alloc.h"

namespace {

namespace calls = qvh::gfx::imagingcalls;

// Host-chosen implementation IDs (the graphics ports' range, 0xF09400-0xF094FF).
constexpr ImplementationID kColorManagementUtilsImpl{0xF09424};

constexpr int32 kPerceptualIntent = 0;

class RasterRenderingSettings final : public CZQUnknown<IRenderingSettings>, public qvh::HostAllocated {
public:
    explicit RasterRenderingSettings(IZQUnknown* boss) : CZQUnknown(boss) {}
    int32 GetRenderingIntent() const override { return kPerceptualIntent; }
};

class ColorManagementUtils final : public CZQUnknown<IColorManagementUtils>, public qvh::HostAllocated {
public:
    explicit ColorManagementUtils(IZQUnknown* boss) : CZQUnknown(boss) {}

    // The document and the spread change nothing: every document draws in
    // device RGB.
    TYVObjectPtr CreateColorTransformation(IZQUnknown*, IZQUnknown*, IRenderingSettings* settings) override {
        const int32 intent = settings ? settings->GetRenderingIntent() : kPerceptualIntent;
        calls::Ref transformation = calls::NewDictionary();
        if (!transformation) return nullptr;
        if (!calls::SetDictionaryValue(transformation.Get(), "RenderingIntent",
                                       reinterpret_cast<void*>(static_cast<intptr_t>(intent))))
            return nullptr;
        return transformation.Forget();
    }
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<RasterRenderingSettings>(kRasterRenderingSettingsImpl);
    qvh::detail::RegisterHostImplementation<ColorManagementUtils>(kColorManagementUtilsImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_ICOLORMANAGEMENTUTILS, kColorManagementUtilsImpl}}});
    for (ClassID port : {kRasterPortBoss, kImageRasterPortBoss})
        contribution.addIns.push_back({port, {{IID_IRENDERINGSETTINGS, kRasterRenderingSettingsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gColorManagementContributor(&Contribute);

} // namespace
