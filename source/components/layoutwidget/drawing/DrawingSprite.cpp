#include "drawing/DrawingSprite.h"

#include <cmath>

#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/IDrawingTrackerStrokesData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"

QV_REGISTER_IMPLEMENTATION(DrawingSprite, kDrawingSpriteImpl)

namespace {

// The pixels kept around the strokes for the width of their lines.
constexpr ZQReal kBoundsReach = 2.0;
// The share of a quarter circle's radius at which a cubic curve's control
// points lie.
constexpr ZQReal kQuarterCircle = 0.5522847498;

// The view's zoom: the scale of its content-to-view transform.
ZQReal ZoomOf(IGraphicsContext* context) {
    const ZQMatrix m = context->GetContentToViewTransform();
    const ZQReal scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    return scale > 1e-12 && std::isfinite(scale) ? scale : 1.0;
}

void EllipsePath(IGraphicsPort* port, const ZQPoint& c, ZQReal r) {
    const ZQReal k = r * kQuarterCircle;
    port->MoveTo(c.x + r, c.y);
    port->CurveTo(c.x + r, c.y + k, c.x + k, c.y + r, c.x, c.y + r);
    port->CurveTo(c.x - k, c.y + r, c.x - r, c.y + k, c.x - r, c.y);
    port->CurveTo(c.x - r, c.y - k, c.x - k, c.y - r, c.x, c.y - r);
    port->CurveTo(c.x + k, c.y - r, c.x + r, c.y - k, c.x + r, c.y);
    port->ClosePath();
}

} // namespace

void DrawingSprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32) {
    bounds = ZQRect{0, 0, 0, 0};
    InterfacePtr<IDrawingTrackerStrokesData> strokes(this, IID_IDRAWINGTRACKERSTROKESDATA);
    if (!context || !strokes) return;
    // The tracker's rectangle of the strokes that changed is not kept on this
    // boss yet: every stroke's bounds.
    const ZQRect area = strokes->GetStrokesBounds();
    bounds = context->GetContentToDeviceMatrix().Transform(area).Inset(-kBoundsReach, -kBoundsReach);
}

void DrawingSprite::DrawTrackerExtra(IGraphicsContext* context, uint32) {
    InterfacePtr<IDrawingTrackerStrokesData> strokes(this, IID_IDRAWINGTRACKERSTROKESDATA);
    if (!context || !strokes) return;
    std::vector<GestureRecognition::Stroke> views;
    strokes->GetStrokes(views, 0);
    if (views.empty()) return;
    // The active layer's colour would replace the default here; the host has
    // no layer colours yet, so the default stays.
    if (fStrokeColor.size() != 3) fStrokeColor.assign(std::begin(kDefaultStrokeColor), std::end(kDefaultStrokeColor));
    InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
    if (!port) return;
    port->Save();
    const ZQReal width = kLinePixels / ZoomOf(context);
    port->SetLineWidth(width);
    for (size_t i = 0; i < views.size(); ++i) {
        const GestureRecognition::Stroke& view = views[i];
        if (view.count < 1 || !view.points) continue;
        DrawingStrokeInfo info;
        strokes->GetStrokeData(static_cast<int32>(i), info);
        port->NewPath();
        if (info.consumed)
            port->SetRGBColor(fStrokeColor[0], fStrokeColor[1], fStrokeColor[2]);
        else
            port->SetRGBColor(0, 0, 0);
        if (info.tiny && info.consumed) {
            EllipsePath(port.get(), info.bounds.GetCenter(), width);
            port->Fill();
            continue;
        }
        // Each point's curve ends halfway to the next, so the line passes
        // smoothly through the samples' middles and ends on the last point.
        ZQPoint previous{view.points[0].x, view.points[0].y};
        port->MoveTo(previous.x, previous.y);
        for (int32_t p = 1; p < view.count; ++p) {
            const ZQPoint here{view.points[p].x, view.points[p].y};
            port->CurveTo(previous.x, previous.y, previous.x, previous.y, (previous.x + here.x) / 2,
                          (previous.y + here.y) / 2);
            previous = here;
        }
        port->LineTo(previous.x, previous.y);
        port->Stroke();
    }
    port->Restore();
}
