#include "widgets/panorama.h"

#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"
#include "widgets/widget_ids.h"

namespace {

void ContributePanoramas(qvh::detail::HostBossContribution&) {
    qvh::detail::RegisterHostImplementation<CPanorama>(kHostPanoramaImpl);
}
qvh::detail::HostBossContributorRegistrar gPanoramaContributor(&ContributePanoramas);

} // namespace

CPanorama::CPanorama(IZQUnknown* boss) : CZQUnknown(boss) {}
CPanorama::~CPanorama() = default;

ZQPoint CPanorama::GetViewCenter() const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    return view ? view->GetContentBounds_().GetCenter() : fCenter;
}

void CPanorama::ScrollViewCenterTo(const ZQPoint& center) { UpdateContentBounds(center); }

void CPanorama::SetScaleFactors(ZQReal xScale, ZQReal yScale) {
    if (!(xScale > 0.0) || !(yScale > 0.0) || !std::isfinite(xScale) || !std::isfinite(yScale)) {
        QV_ASSERT_FAIL("CPanorama::SetScaleFactors - scale (%g, %g) is not above 0", xScale, yScale);
        return;
    }
    ZQPoint center = GetViewCenter();
    fXScale = xScale;
    fYScale = yScale;
    UpdateContentBounds(center);
}

void CPanorama::UpdateContentBounds(const ZQPoint& center) {
    fCenter = center;
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    auto* host = dynamic_cast<AbstractControlView*>(view.get());
    if (!host) return;  // a view of its own keeps its bounds itself
    ZQRect frame = view->GetFrame();
    ZQReal halfWidth = frame.Width() / fXScale / 2.0;
    ZQReal halfHeight = frame.Height() / fYScale / 2.0;
    host->SetContentBounds({center.x - halfWidth, center.y - halfHeight, center.x + halfWidth, center.y + halfHeight});
}
