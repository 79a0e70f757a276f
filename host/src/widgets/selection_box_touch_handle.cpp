// The selection's touch handle (widgets/selection_box_touch_handle.h).
#include "widgets/selection_box_touch_handle.h"

#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "sel/concrete_selection.h"
#include "sel/selection.h"
#include "session/active_context.h"
#include "session/color_utils.h"
#include "widgets/adornment_handle_shape.h"
#include "widgets/control_view.h"
#include "tracking/move_tracking.h"
#include "widgets/selection_box.h"
#include "tracking/tracking.h"
#include "../tracking/tracking_internal.h"

namespace qvh::detail {
namespace {

// The layout widget (the context the layout's trackers are registered for)
// and the class of the layout's concrete selection.
constexpr ClassID kLayoutViewContext{118787};
constexpr ClassID kLayoutConcreteSelection{11362};
// The theme colour of the fill of handles.
constexpr int32 kThemeHandleFill = 36;
// The circle's control points: 4/3 (sqrt 2 - 1).
constexpr ZQReal kKappa = 0.5522847498307936;

ZQRect Square(const ZQPoint& centre, ZQReal half) {
    return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
}

// The box polygon of the selection `csb` (any interface of a concrete
// selection boss) mapped to the window by `contentToWindow`; where the
// disc's centre lies below it. Nothing without a box.
bool DiscCentre(IZQUnknown* csb, GraphicsData* gd, ZQPoint* centre) {
    InterfacePtr<ISelectionBoxHandleShapeSuite> box(csb, IID_ISELECTIONBOXHANDLESHAPESUITE);
    if (!box || !gd) return false;
    const ZQPolygon4 polygon = box->GetSelectionBoxPolygon(gd);
    if (polygon.IsEmpty()) return false;
    const ZQPoint a = gd->contentToWindow.Transform(polygon.p[3]);
    const ZQPoint b = gd->contentToWindow.Transform(polygon.p[2]);
    // Below the lower of the two: a turned box keeps its handle clear of it.
    *centre = {(a.x + b.x) / 2, std::max(a.y, b.y) + kTouchHandleOffset};
    return true;
}

// The layout concrete selection of `view`, a reference added.
IConcreteSelection* QueryLayoutSelection(IControlView* view) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(view && utils ? utils->QueryViewSelectionManager(view) : nullptr);
    return manager ? manager->QueryConcreteSelectionBoss(kLayoutConcreteSelection) : nullptr;
}

IControlView* FrontView() {
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    InterfacePtr<IControlView> view(context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW))
                                            : nullptr);
    return view.get();  // the context keeps it
}

class SelectionBoxTouchHandle : public CAdornmentHandleShape<>, public HostAllocated {
public:
    using CAdornmentHandleShape::CAdornmentHandleShape;
    // The port is kept as it was: the disc's path and colour end with it.
    void DrawAdornmentHandleShape(IHandleShape* item, int32 drawOrder, GraphicsData* gd,
                                  IConcreteSelection* selection, int32) override {
        IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
        if (port) port->Save();
        DrawAdornmentHandleShapeImmediate(item, drawOrder, gd, selection);
        if (port) port->Restore();
    }

    void DrawAdornmentHandleShapeImmediate(IHandleShape*, int32, GraphicsData* gd,
                                           IConcreteSelection* selection) override {
        IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
        ZQPoint c;
        if (!port || !DiscCentre(selection, gd, &c)) return;
        const ZQReal r = kTouchHandleDiameter / 2;
        // Drawn in window pixels: the port's own mapping (which may place the
        // window in an offscreen, at the window's scale) after the window's.
        port->SetCurrentMatrix(gd->contentToWindow.Inverse() * port->GetCurrentMatrix());
        auto disc = [&] {
            port->NewPath();
            port->MoveTo(c.x + r, c.y);
            port->CurveTo(c.x + r, c.y + r * kKappa, c.x + r * kKappa, c.y + r, c.x, c.y + r);
            port->CurveTo(c.x - r * kKappa, c.y + r, c.x - r, c.y + r * kKappa, c.x - r, c.y);
            port->CurveTo(c.x - r, c.y - r * kKappa, c.x - r * kKappa, c.y - r, c.x, c.y - r);
            port->CurveTo(c.x + r * kKappa, c.y - r, c.x + r, c.y - r * kKappa, c.x + r, c.y);
            port->ClosePath();
        };
        // Filled with the handles' white, outlined in the box's colour (the
        // port's colour when the box draws it). The path is laid out again
        // for the outline: a fill may use it up.
        Utils<IColorUtils> colors;
        const auto fill = colors ? colors->GetThemeUIColorRGB(kThemeHandleFill) : std::array<ZQReal, 3>{1, 1, 1};
        disc();
        port->Save();
        port->SetRGBColor(fill[0], fill[1], fill[2]);
        port->Fill();
        port->Restore();
        disc();
        port->SetLineWidth(1.0);
        port->Stroke();
        InterfacePtr<ISelectionBoxTouchHandleData> shown(GetExecutionContextSession(), IID_ISELECTIONBOXTOUCHHANDLEDATA);
        if (shown && gd->controlView) shown->SetShownBounds(gd->controlView->WindowToGlobal(PaintedSquare(c)));
    }

    bool16 HitTest(IHandleShape*, int32, GraphicsData* gd, const ZQRect& hit, PointSelector* selector,
                   bool16) override {
        InterfacePtr<IConcreteSelection> csb(gd ? QueryLayoutSelection(gd->controlView) : nullptr);
        ZQPoint c;
        if (!csb || !DiscCentre(csb.get(), gd, &c)) return 0;
        const ZQRect disc = Square(c, kTouchHandleDiameter / 2);
        if (hit.left > disc.right || hit.right < disc.left || hit.top > disc.bottom || hit.bottom < disc.top) return 0;
        if (selector) *selector = PointSelector{0, 8, 1, 0};
        return 1;
    }

    ZQRect GetPaintedAdornmentBounds(IHandleShape*, int32, const ZQRect&, const ZQMatrix& m) override {
        IControlView* view = FrontView();
        InterfacePtr<IConcreteSelection> csb(QueryLayoutSelection(view));
        if (!csb) return {};
        GraphicsData gd;
        gd.controlView = view;
        gd.contentToWindow = view->GetContentToWindowMatrix();
        ZQPoint c;
        return DiscCentre(csb.get(), &gd, &c) ? m.Transform(PaintedSquare(c)) : ZQRect{};
    }

private:
    // The disc's square with its antialiased edge, in whole pixels.
    static ZQRect PaintedSquare(const ZQPoint& c) {
        const ZQRect r = Square(c, kTouchHandleDiameter / 2 + 1);
        return {std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom)};
    }
};

class SelectionBoxTouchHandleData : public CZQUnknown<ISelectionBoxTouchHandleData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetShownBounds(const ZQRect& global) override { fShown = global; }
    ZQRect GetShownBounds() const override { return fShown; }

private:
    ZQRect fShown{};
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<SelectionBoxTouchHandle>(kSelectionBoxTouchHandleImpl);
    RegisterHostImplementation<SelectionBoxTouchHandleData>(kSelectionBoxTouchHandleDataImpl);
    all.bosses.push_back({kSelectionBoxTouchHandleBoss,
                          std::nullopt,
                          {{IID_IADORNMENTHANDLESHAPE, kSelectionBoxTouchHandleImpl}},
                          "SelectionBoxTouchHandle"});
    // A finger on the handle moves the view's selection.
    all.bosses.push_back({kSelectionBoxTouchHandleTrackerBoss,
                          std::nullopt,
                          {{IID_ITRACKER, kHostMoveTrackerImpl}},
                          "SelectionBoxTouchHandleTracker"});
    all.addIns.push_back({kSessionBoss, {{IID_ISELECTIONBOXTOUCHHANDLEDATA, kSelectionBoxTouchHandleDataImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace

void InstallSelectionBoxTouchHandleTracker(ITrackerFactory* registry) {
    registry->InstallTracker(kLayoutViewContext, kSelectionBoxTouchHandleBoss, kSelectionBoxTouchHandleTrackerBoss);
}

} // namespace qvh::detail
