/*
 * Draws the angle marker of a rotation in progress and reports the window area it covers.
 * GetTrackerBounds and DrawTrackerExtra both let CSprite do its part first, then take the leg
 * length from LegLength and the markers at matching items from SmartMarkers, so the area reported
 * and the drawing follow the same measures. DrawAngleMarker strokes each marker from the curve
 * points AngleMarkerArc supplies. Marker positions are in pasteboard units, with sizes meant in
 * window pixels divided by the view's zoom. The two overrides share fItemsBounds, which stops
 * changing once the first draw has cleared fFirstDraw.
 */
#include "transform/RotateTrackerSprite.h"

#include <cmath>

#include "doc/doc_utils.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "runtime/transform_geometry.h"
#include "session/smart_guide_prefs.h"
#include "session/workspace.h"
#include "tracking/transform_tracking.h"
#include "transform/IRotateTrackerSpriteData.h"
#include "widgets/control_view.h"
#include "widgets/smart_guides_view_data.h"

QV_REGISTER_IMPLEMENTATION(RotateTrackerSprite, kRotateTrackerSpriteImpl)

namespace transform {
// A turn of 90 ends at -270 and one of 30 at -330, while -30 is kept as it is. Returns the number
// of points written to `out`; `endAngle` may be null.
int32 AngleMarkerArc(ZQReal degrees, ZQPoint* out, int32 capacity, ZQReal* endAngle) {
    const ZQReal end = degrees > 1e-8 ? degrees - 360.0 : degrees;
    if (endAngle) *endAngle = end;
    return Geometry::ArcToBezier(0, end, out, capacity);
}

bool RotationShowsSmartMarkers(ZQReal degrees) {
    // Works on the magnitude, so -180 is refused just like 180, and 90 passes. NaN and infinity
    // are refused too.
    const ZQReal a = std::fabs(degrees);
    return std::isfinite(a) && a >= 1e-8 && std::fabs(a - 180) >= 1e-8 && std::fabs(a - 360) >= 1e-8;
}
} // namespace transform

namespace {
// Room for the first point and six Bezier pieces of three points (1 + 6 * 3 = 19).
constexpr int32 kArcCapacity = 20;

// The marker at `centre`: the arc (scaled to `radius`), the leg along the
// x axis and the leg along the turn's end.
void DrawAngleMarker(IGraphicsPort* port, const ZQPoint& centre, ZQReal degrees, ZQReal radius, ZQReal leg1,
                     ZQReal leg2) {
    ZQPoint arc[kArcCapacity];
    ZQReal end = 0;
    const int32 n = transform::AngleMarkerArc(degrees, arc, kArcCapacity, &end);
    port->Save();
    port->Translate(centre.x, centre.y);
    if (n > 0) {
        port->MoveTo(arc[0].x * radius, arc[0].y * radius);
        // Each pass uses up three points; with n = 13 the curves start at 1, 4, 7 and 10. The
        // bound keeps an incomplete last piece from being read.
        for (int32 i = 1; i + 2 < n; i += 3)
            port->CurveTo(arc[i].x * radius, arc[i].y * radius, arc[i + 1].x * radius, arc[i + 1].y * radius,
                          arc[i + 2].x * radius, arc[i + 2].y * radius);
    }
    port->MoveTo(leg1, 0);
    port->LineTo(0, 0);
    const ZQReal r = end / Geometry::kDegreesPerRadian;
    // y is negated because it grows downwards: a turn of 90 has end -270, whose sine is 1, so this
    // leg runs to (0, -leg2).
    port->LineTo(leg2 * std::cos(r), -leg2 * std::sin(r));
    port->Stroke();
    port->Restore();
    port->NewPath();
}

// The length the view gives the x unit vector, which holds for a rotated view as well. Callers
// divide by the result, so a missing view or a zero scale gives 1.
ZQReal ZoomOf(IControlView* view) {
    if (!view) return 1.0;
    const ZQMatrix m = view->GetContentToWindowMatrix();
    const ZQReal z = std::hypot(m.a, m.b);
    return z > 0 ? z : 1.0;
}
} // namespace

RotateTrackerSprite::RotateTrackerSprite(IZQUnknown* boss) : CSprite(boss) {}
RotateTrackerSprite::~RotateTrackerSprite() = default;

// Half the width is tried first, the height only if that does not exceed the default. At zoom 2
// the default is 36: items of 100 by 200 give 50, items of 60 by 200 give 100.
ZQReal RotateTrackerSprite::LegLength(ZQReal zoom) const {
    ZQReal leg = kLegLength / zoom;
    if (!fItemsBounds.IsEmpty()) {
        const ZQReal w = fItemsBounds.Width() / 2, h = fItemsBounds.Height() / 2;
        if (w > leg + 1e-8) leg = w;
        else if (h > leg + 1e-8) leg = h;
    }
    return leg;
}

std::vector<RotateTrackerSprite::SmartMarker> RotateTrackerSprite::SmartMarkers(ZQReal& rotation) {
    std::vector<SmartMarker> markers;
    InterfacePtr<IRotateTrackerSpriteData> data(this, IID_IROTATETRACKERSPRITEDATA);
    InterfacePtr<IDynamicTrackerData> dynamic(this, IID_IDYNAMICTRACKERDATA);
    if (!data || !dynamic || !data->SmartSnapFlag() || !data->View()) return markers;
    InterfacePtr<ISmartGuidesViewData> guides(data->View(), IID_ISMARTGUIDESVIEWDATA);
    InterfacePtr<ISmartGuidePrefs> prefs(QuerySessionPreferences<ISmartGuidePrefs>());
    // Written before the remaining checks, so `rotation` may be set although the list comes back
    // empty; callers go by the list.
    rotation = Geometry::VisibleRotationOf(dynamic->GetMatrix());
    if (!guides || !prefs || !HasItemList() || !transform::RotationShowsSmartMarkers(rotation)) return markers;
    UIDList found(GetItemList().GetDataBase());
    if (!guides->FindItemsRotatedBy(rotation, GetItemList(), found)) return markers;
    Utils<IBoundsUtils> bounds;
    for (int32 i = 0; bounds && i < found.Length(); ++i) {
        InterfacePtr<ITransform> item(found.GetRef(i), IID_ITRANSFORM);
        if (!item) continue;
        const ZQMatrix m = InnerToPasteboardMatrix(item.get());
        const ZQRect inner = bounds->GetBounds(found.GetRef(i), kInnerSpace, ZQMatrix{}, 1);
        // Half the item's width in pasteboard units: an inner width of 40 under a scale of 1.5
        // gives 30.
        markers.push_back({m.Transform(inner.GetCenter()), inner.Width() * 0.5 * std::hypot(m.a, m.b)});
    }
    return markers;
}

void RotateTrackerSprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext* context, uint32 flags) {
    CSprite::GetTrackerBounds(bounds, context, flags);
    InterfacePtr<IRotateTrackerSpriteData> data(this, IID_IROTATETRACKERSPRITEDATA);
    IControlView* view = data ? data->View() : nullptr;
    if (!data || !view) return;
    // What the marker draws: a square about the reference point that holds
    // the legs and the arc (bounded by what it draws, not the whole view,
    // so that each step puts back only what it covered).
    if (fFirstDraw && HasItemList() && !GetItemList().IsEmpty()) {
        // Measured here as well because the bounds may be asked for before the first draw.
        // fFirstDraw stays set, so DrawTrackerExtra still takes its own measurement.
        Utils<IBoundsUtils> utils;
        if (utils) fItemsBounds = utils->GetBounds(GetItemList(), kPasteboardSpace, ZQMatrix{}, 1);
    }
    const ZQReal zoom = ZoomOf(view);
    // The margin is two window pixels: at zoom 2 with the default leg, 36 + 1 = 37 units.
    const ZQReal reach = std::max(LegLength(zoom), kArcRadius / zoom) + 2.0 / zoom;
    const ZQPoint c = data->ReferencePoint();
    const ZQRect square = view->GetContentToWindowMatrix().Transform(ZQRect{c.x - reach, c.y - reach, c.x + reach, c.y + reach});
    bounds = bounds.Union(square);
    ZQReal rotation = 0;
    for (const SmartMarker& marker : SmartMarkers(rotation)) {
        const ZQReal r = std::max(marker.leg, kArcRadius / zoom) + 2.0 / zoom;
        bounds = bounds.Union(view->GetContentToWindowMatrix().Transform(
            ZQRect{marker.centre.x - r, marker.centre.y - r, marker.centre.x + r, marker.centre.y + r}));
    }
}

void RotateTrackerSprite::DrawTrackerExtra(IGraphicsContext* context, uint32 flags) {
    CSprite::DrawTrackerExtra(context, flags);
    InterfacePtr<IRotateTrackerSpriteData> data(this, IID_IROTATETRACKERSPRITEDATA);
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    QV_ASSERT_MSG(port, "port != nil");
    if (!data || !port) return;
    if (fFirstDraw) {
        // From here on the items are not measured again, so the legs keep their length while the
        // turn changes.
        fFirstDraw = false;
        if (HasItemList() && !GetItemList().IsEmpty()) {
            Utils<IBoundsUtils> utils;
            if (utils) fItemsBounds = utils->GetBounds(GetItemList(), kPasteboardSpace, ZQMatrix{}, 1);
        }
    }
    const ZQReal r = data->AngleDelta();
    const ZQReal zoom = ZoomOf(data->View());
    ZQReal rgb[3];
    GetColor(rgb);
    port->Save();
    port->SetRGBColor(rgb[0], rgb[1], rgb[2]);
    port->SetLineWidth(0);
    const ZQReal leg = LegLength(zoom);
    DrawAngleMarker(port.get(), data->ReferencePoint(), r, kArcRadius / zoom, leg, leg);
    port->Restore();
    ZQReal rotation = 0;
    const std::vector<SmartMarker> markers = SmartMarkers(rotation);
    if (markers.empty()) return;
    InterfacePtr<ISmartGuidePrefs> prefs(QuerySessionPreferences<ISmartGuidePrefs>());
    const std::array<ZQReal, 3> colour = prefs ? prefs->GetGuideColor() : std::array<ZQReal, 3>{0, 0.75, 0.3};
    port->Save();
    port->SetRGBColor(colour[0], colour[1], colour[2]);
    port->SetOpacity(0.8, 0);
    port->SetLineWidth(0);
    for (const SmartMarker& marker : markers)
        DrawAngleMarker(port.get(), marker.centre, rotation, kArcRadius / zoom, marker.leg, marker.leg);
    port->SetOpacity(1.0, 0);
    port->Restore();
}
