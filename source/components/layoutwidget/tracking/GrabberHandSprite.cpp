/*
 * Strokes a rectangle held in content coordinates and reports its bounds in window coordinates.
 * Drawing leaves the widened rectangle in fLastDrawnRect; the bounds unite it with the present
 * one, so they cover both the old place and the new.
 */
#include "tracking/GrabberHandSprite.h"

#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "session/color_utils.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "tracking/resize_tracking.h"

QV_REGISTER_IMPLEMENTATION(GrabberHandSprite, kGrabberHandSpriteImpl)

namespace {
// The rectangle's line, in screen pixels, and how far the bounds reach
// beyond the rectangle for it.
constexpr ZQReal kLinePixels = 2.0;
constexpr ZQReal kBoundsReach = 6.0;

// Screen pixels per document unit of the context's view.
ZQReal ViewScale(IGraphicsContext* context) {
    InterfacePtr<IPanorama> panorama(context ? context->GetView() : nullptr, IID_IPANORAMA);
    const ZQReal s = panorama ? panorama->GetXScaleFactor(1) : 1.0;
    // A zero or negative scale counts as 1, because the callers' results are used as divisors.
    return s > 0 ? s : 1.0;
}
} // namespace

GrabberHandSprite::GrabberHandSprite(IZQUnknown* boss) : CSprite(boss) {}

GrabberHandSprite::~GrabberHandSprite() = default;

void GrabberHandSprite::DrawTrackerExtra(IGraphicsContext* context, uint32) {
    InterfacePtr<IRectData> data(this, IID_IRECTDATA);
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    QV_ASSERT_MSG(port, "port != nil");
    if (!port || !data) return;
    const ZQRect rect = data->GetRect();
    port->Save();
    Utils<IColorUtils> colors;
    const auto rgb = colors ? colors->GetThemeUIColorRGB(1) : std::array<ZQReal, 3>{0.0, 0.45, 1.0};
    port->SetRGBColor(rgb[0], rgb[1], rgb[2]);
    const ZQReal s = ViewScale(context);
    // Dividing by the scale keeps the line two pixels wide at any zoom: at scale 2 it is 1 unit.
    port->SetLineWidth(kLinePixels / s);
    port->FrameRect(rect);
    // Negative insets grow the rectangle, at scale 2 by 1 unit on each side, so the record takes
    // in the line too.
    fLastDrawnRect = rect.Inset(-kLinePixels / s, -kLinePixels / s);
    port->Restore();
}

void GrabberHandSprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32) {
    bounds = ZQRect{};
    InterfacePtr<IRectData> data(this, IID_IRECTDATA);
    IControlView* view = context ? context->GetView() : nullptr;
    if (!data || !view) return;
    const ZQMatrix toWindow = view->GetContentToWindowMatrix();
    // The reach is added after the transform, so it stays 6 window units whatever the zoom.
    bounds = toWindow.Transform(data->GetRect()).Inset(-kBoundsReach, -kBoundsReach);
    // Until something has been drawn the record is empty and adds nothing.
    if (!fLastDrawnRect.IsEmpty()) bounds = bounds.Union(toWindow.Transform(fLastDrawnRect));
}
