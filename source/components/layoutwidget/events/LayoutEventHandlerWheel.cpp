// The wheel on the layout view: it scrolls by the panorama's step, or with
// its zoom flag steps the zoom about the pointer.
//
// The event's modifiers are the wheel's flags: Option/Alt zooms, Command
// swaps the axes (a vertical wheel scrolls sideways), Shift takes the
// larger step (for the zoom: one more step of the zoom ladder).
#include <cmath>

#include "events/LayoutEventHandler.h"
#include "public/includes/ZQRealHelpers.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "cmd/command.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"

namespace {

// Zoom factors (1.0 is 100 %) the wheel may step to.
constexpr ZQReal kWheelMinZoom = 0.04999999;
constexpr ZQReal kWheelMaxZoom = 40.00000001;

// A step truncated to whole content units, as the scroll is counted; a
// step below one unit (a view zoomed far in) keeps its fraction, or the
// wheel would not move the view at all.
ZQReal WholeStep(ZQReal step) {
    const ZQReal whole = static_cast<ZQReal>(ZQRealToInt32(step));
    return whole == 0.0 ? step : whole;
}

} // namespace

void LayoutEventHandler::ZoomAboutPoint(double scale, const POINT& global) {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    Utils<ILayoutUIUtils> utils;
    if (!view || !panorama || !utils) return;
    const ZQRect content = panorama->GetBounds();
    const ZQRect frame = view->GetFrame();
    const bool overflows = content.Width() * scale - kZQRealTolerance > std::fabs(frame.Width()) &&
                           content.Height() * scale - kZQRealTolerance > std::fabs(frame.Height());
    if (overflows) {
        // The content point under the pointer stays under it. The host's
        // panorama zooms about the view's centre, so the origin is read
        // once the scale is set.
        const ZQPoint before = utils->GlobalToContentPoint(global, view.get());
        panorama->SetScaleFactors(scale, scale);
        const ZQPoint after = utils->GlobalToContentPoint(global, view.get());
        const ZQPoint origin = panorama->GetScrollOffset_neg();
        panorama->ScrollTo_neg(ZQPointDifference(origin, ZQPointDifference(before, after)), 0, nullptr);
        return;
    }
    ZQPoint centre{0, 0};
    InterfacePtr<ICommand> zoom(utils->CreateZoomCmd(view.get(), scale, 0, 1, &centre, 1));
    if (zoom) CmdUtils::ProcessCommand(zoom.get());
}

bool16 LayoutEventHandler::MouseWheel(IEvent* e) {
    if (!e) return 1;
    Utils<ILayoutUIUtils> utils;
    if (utils && utils->IsPresentationMode(nullptr)) {
        e->SetUI_DoEventHandledState(1);
        return 1;
    }
    ZQPoint delta{0, 0};
    e->GetMouseWheelAmount(delta, 0);
    const bool step = e->ShiftKeyDown() != 0;
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<IPanorama> panorama(view.get(), IID_IPANORAMA);
    if (panorama && utils) {
        if (e->OptionAltKeyDown()) {
            InterfacePtr<IControlView> zoomView(panorama.get(), IID_ICONTROLVIEW);
            QV_ASSERT_MSG(zoomView != nullptr, "wheel zoom couldn't get a view!");
            if (zoomView) {
                const uint32 direction = delta.y > kZQRealTolerance || delta.x > kZQRealTolerance ? 1 : 0;
                ZQReal z = utils->GetNextZoomFactor(zoomView.get(), direction, 0);
                if (step) z = utils->GetNextZoomStep(z, static_cast<int32>(direction));
                if (z >= kWheelMinZoom && z <= kWheelMaxZoom) {
                    z = utils->GetNextZoomFactor(zoomView.get(), direction, 1);
                    if (step) z = utils->GetNextZoomStep(z, static_cast<int32>(direction));
                    ZoomAboutPoint(z, e->GlobalWhere());
                }
            }
        } else {
            const ZQPoint amount = step ? panorama->GetPanoramaPageDelta() : panorama->GetPanoramaDelta();
            if (e->CmdKeyDown()) std::swap(delta.x, delta.y);
            panorama->ScrollBy(ZQPoint{-WholeStep(amount.x) * delta.x, -WholeStep(amount.y) * delta.y}, 1, nullptr);
        }
    }
    e->SetUI_DoEventHandledState(1);
    return 1;
}
