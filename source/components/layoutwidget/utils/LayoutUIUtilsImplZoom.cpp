// The layout utility service: the zoom ladder, the zoom and centring
// commands, the fit of a rectangle into a view, constrained moves, screen to
// content conversions and ruler snapping.
//
// Scales are 72-dpi values (1.0 is 100%). Real comparisons use the tolerance
// 1e-8, so that a scale a rounding error away from a step counts as that step.
#include <array>
#include <cmath>

#include "toolkit/ql_utils.h"
#include "public/interfaces/ILayoutControlData.h"
#include "utils/LayoutUIUtilsImpl.h"
#include "utils/ScreenResolution.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"
#include "widgets/ruler.h"
#include "public/includes/ZQRealHelpers.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"

namespace {

// The zoom ladder, ascending: 5% to 4000%.
constexpr std::array<ZQReal, 18> kZoomLadder = {0.05, 0.125, 0.25, 0.5, 0.75, 1,  1.25, 1.5, 2,
                                                3,    4,     6,    8,   12,   16, 24,   32,  40};
constexpr ZQReal kMinZoom = kZoomLadder.front();
constexpr ZQReal kMaxZoom = kZoomLadder.back();

// A drag counts as diagonal only beyond this many window pixels on both axes.
constexpr ZQReal kDiagonalThresholdPixels = 5.0;
// Nudges a converted point into the pixel it should land on.
constexpr ZQReal kPixelNudge = 3.05e-5;
// The offset of the centring command is kept to multiples of this.
constexpr ZQReal kCenterOffsetGrid = 2.0;


// The view's own scale factor (device pixels per window pixel): the zoom
// ladder counts a zoom in device pixels, as the window's title shows it.
float ViewScaleFactor(IControlView* view) { return view ? QV::os_utils::GetViewScaleFactorReal(view) : 1.0f; }

// The panorama of a view's control data; nil (with the caller's report) when
// there is none.
InterfacePtr<IPanorama> PanoramaOfView(IControlView* view, const char* report) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    InterfacePtr<IPanorama> panorama(controlData.get(), IID_IPANORAMA);
    if (!panorama) QV_ASSERT_FAIL("%s", report);
    return panorama;
}

bool IsZeroPoint(const ZQPoint& p) { return std::fabs(p.x) < kZQRealTolerance && std::fabs(p.y) < kZQRealTolerance; }

ZQReal RoundToMultiple(ZQReal value, ZQReal multiple) { return std::floor(value / multiple + 0.5) * multiple; }

// A zoom command (kZoomCmdBoss) for the view, its data set; nil when the class
// cannot be made.
ICommand* MakeZoomCommand(IControlView* view, ZQReal scale, const ZQPoint& point, uint16 option, int32 flag) {
    ICommand* command = CmdUtils::CreateCommand(kZoomCmdBoss);
    InterfacePtr<IZoomCmdData> data(command, IID_IZOOMCMDDATA);
    if (data) data->Set(view, scale, point, option, flag);
    return command;
}

// A fit command of class `fitClass` with the view as its data (IID_IFITCMDDATA).
ICommand* MakeFitCommand(ClassID fitClass, IControlView* view) {
    ICommand* command = CmdUtils::CreateCommand(fitClass);
    InterfacePtr<IFitCmdData> data(command, IID_IFITCMDDATA);
    if (data) data->Set(view);
    return command;
}

} // namespace

// --- Pure rules --------------------------------------------------------------

ZQReal NextZoomStep(ZQReal current, int32 direction) {
    const size_t n = kZoomLadder.size();
    if (direction != 0) {
        if (current >= kMaxZoom - kZQRealTolerance) return current;
        // The step above the highest ladder value that `current` reaches.
        for (size_t i = n - 1; i-- > 0;)
            if (current >= kZoomLadder[i] - kZQRealTolerance) return kZoomLadder[i + 1];
        return kMinZoom;
    }
    if (current <= kMinZoom + kZQRealTolerance) return current;
    // The step below the lowest ladder value that `current` does not pass.
    for (size_t i = 1; i < n; ++i)
        if (current <= kZoomLadder[i] + kZQRealTolerance) return kZoomLadder[i - 1];
    return kMaxZoom;
}

ZQReal NextZoomFactorFor(ZQReal panoramaScale, ZQReal resolution, float viewScaleFactor, uint32 direction) {
    const ZQReal factor = viewScaleFactor;
    ZQReal zoom = panoramaScale * kPointsPerInch / resolution;
    if (viewScaleFactor != 1.0f) zoom = factor * zoom;
    const ZQReal step = NextZoomStep(zoom, direction != 0 ? 1 : 0);
    ZQReal result = resolution * step / kPointsPerInch;
    if (viewScaleFactor != 1.0f) result /= factor;
    return result;
}

ZQPoint ContentPointOnWholePixel(const ZQPoint& windowPoint, const ZQMatrix& contentToWindow) {
    const ZQMatrix windowToContent = contentToWindow.Inverse();
    const ZQPoint pixel{static_cast<ZQReal>(ZQRealToInt32(windowPoint.x)),
                        static_cast<ZQReal>(ZQRealToInt32(windowPoint.y))};
    ZQPoint out = windowToContent.Transform(pixel);
    const ZQPoint back = contentToWindow.Transform(out);
    const ZQReal dx = std::fabs(pixel.x - std::floor(back.x)) < kZQRealTolerance ? 0.0 : pixel.x - back.x;
    const ZQReal dy = std::fabs(pixel.y - std::floor(back.y)) < kZQRealTolerance ? 0.0 : pixel.y - back.y;
    if (dx == 0.0 && dy == 0.0) return out;
    return windowToContent.Transform(ZQPoint{pixel.x + dx + kPixelNudge, pixel.y + dy + kPixelNudge});
}

ZQReal LayoutUIUtilsImpl::GetNextZoomStep(ZQReal current, int32 direction) { return NextZoomStep(current, direction); }

int32 LayoutUIUtilsImpl::ConstrainMovePoint(ZQPoint& point, const ZQPoint& anchor, bool16 constrain,
                                            const ZQReal& viewScale) {
    if (!constrain) return 3;  // unconstrained: the point is left as it is
    const ZQReal dx = point.x - anchor.x;
    const ZQReal dy = point.y - anchor.y;
    const ZQReal adx = std::fabs(dx);
    const ZQReal ady = std::fabs(dy);
    const ZQReal threshold = kDiagonalThresholdPixels / viewScale + kZQRealTolerance;
    if (2.0 * ady - kZQRealTolerance > adx && 2.0 * adx - kZQRealTolerance > ady && adx > threshold && ady > threshold) {
        // Onto the diagonal: the shorter leg's length on both axes.
        if (!(adx > ady + kZQRealTolerance)) point.y = anchor.y + (dy <= kZQRealTolerance ? -adx : adx);
        else point.x = anchor.x + (dx <= kZQRealTolerance ? -ady : ady);
        return 0;
    }
    if (adx > ady + kZQRealTolerance) {
        point.y = anchor.y;
        return 1;
    }
    point.x = anchor.x;
    return 2;
}

// --- Zoom factors and fitting ---------------------------------------------------

ZQReal LayoutUIUtilsImpl::GetNextZoomFactor(IControlView* view, uint32 direction, int32 useScreenResolution) {
    InterfacePtr<IPanorama> panorama = PanoramaOfView(view, "GetNextZoomFactor couldn't find panorama!");
    // Without a panorama there is no current scale to step from: 100%.
    if (!panorama) return 1.0;
    const ZQReal resolution = useScreenResolution ? ScreenResolution(view) : kPointsPerInch;
    return NextZoomFactorFor(panorama->GetXScaleFactor(1), resolution, ViewScaleFactor(view), direction);
}

ZQReal LayoutUIUtilsImpl::FitPageItemInWindow(const ZQRect& rect, IControlView* view) {
    InterfacePtr<IPanorama> panorama = PanoramaOfView(view, "FitPageItemInWindowCmd couldn't get panorama!");
    // Without a panorama there is no current scale to fit from: 100%.
    if (!panorama) return 1.0;
    const ZQReal s = panorama->GetXScaleFactor(1);
    ZQReal H = rect.Height();
    ZQReal W = rect.Width();
    if (s < 1.0 - kZQRealTolerance) {
        H *= s;
        W *= s;
    }
    const ZQRect frame = view->GetFrame();
    const ZQReal vh = std::fabs(frame.Height());
    const ZQReal vw = std::fabs(frame.Width());
    // A view without area fits nothing: the ratios below would divide by
    // zero and answer a zero or undefined scale. The scale stays.
    if (!(vh > 0.0) || !(vw > 0.0)) return s;

    ZQReal rH = vh / H;
    ZQReal rW = vw / W;
    const bool fitsH = H <= vh + kZQRealTolerance;
    const bool fitsW = W <= vw + kZQRealTolerance;
    if (!fitsH) rH = H / vh;
    if (!fitsW) rW = W / vw;
    ZQReal z = rH <= rW + kZQRealTolerance ? s * rH : s * rW;
    if (z > kMaxZoom + kZQRealTolerance) z = kMaxZoom;

    const ZQReal nH = H * z;
    const ZQReal nW = W * z;
    if (nH > vh + kZQRealTolerance && nW > vw + kZQRealTolerance) {
        if ((nH - vh) / vh < (nW - vw) / vw - kZQRealTolerance) z *= vw / nW;
        else z *= vh / nH;
    }
    if (nH > vh + kZQRealTolerance && nW < vw - kZQRealTolerance) z *= vh / nH;
    if (nH < vh - kZQRealTolerance && nW > vw + kZQRealTolerance) z *= vw / nW;
    const ZQReal result = z - z * 0.5;
    // A rectangle with no extent gives no usable ratio; the scale stays.
    return std::isfinite(result) && result > 0.0 ? result : s;
}

// --- Commands ---------------------------------------------------------------------

ICommand* LayoutUIUtilsImpl::CreateZoomCmd(IControlView* view, ZQReal scale, int32 kind, uint16 option,
                                           ZQPoint* point, bool16 makeVisibleSpreadCurrent) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    if (!controlData) return nullptr;
    const UIDRef& spread = controlData->GetSpreadRef();
    if (!spread.GetDataBase() || spread.GetUID() == kInvalidUID) return nullptr;

    switch (kind) {
    case 0: {
        const ZQReal resolution = ScreenResolution(view);
        const ZQReal minScale = resolution * kMinZoom / kPointsPerInch;
        const ZQReal maxScale = resolution * kMaxZoom / kPointsPerInch;
        if (scale < minScale - kZQRealTolerance) scale = minScale;
        else if (scale > maxScale + kZQRealTolerance) scale = maxScale;
        ZQPoint anchor = point ? *point : ZQPoint{};
        if (IsZeroPoint(anchor)) {
            anchor = view->GetContentBounds_().GetCenter();
            if (point) *point = anchor;  // the caller sees where the zoom centres
        }
        return MakeZoomCommand(view, scale, anchor, option, IsCurrentSpreadFullyVisible(view) ? 0 : 1);
    }
    case 1:
    case 2: {
        if (makeVisibleSpreadCurrent) SetCurrentSpreadToVisible(view);
        UID page = kInvalidUID;
        controlData->GetVisiblePage(page);
        if (page == kInvalidUID) return nullptr;
        if (kind == 1) return MakeFitCommand(kFitPageCmdBoss, view);
        ICommand* command = CmdUtils::CreateCommand(kFitSpreadInViewCmdBoss);
        InterfacePtr<ILayoutCmdData> layoutData(command, IID_ILAYOUTCMDDATA);
        InterfacePtr<IUIDData> pageData(command, IID_IUIDDATA);
        IDocument* document = controlData->GetDocument();
        if (layoutData && document) layoutData->Set(GetUIDRef(document), controlData.get());
        if (pageData) pageData->Set(spread.GetDataBase(), page);
        return command;
    }
    case 3:
        if (makeVisibleSpreadCurrent) SetCurrentSpreadToVisible(view);
        return MakeFitCommand(kFitAllCmdBoss, view);
    default:
        return nullptr;
    }
}

// The zoom in and zoom out commands differ only in their direction.
static ICommand* CreateStepZoomCmd(LayoutUIUtilsImpl* utils, IControlView* view, uint16 keep, uint32 direction) {
    if (!view) return nullptr;
    ZQPoint anchor{};
    int32 flag = 1;
    if (keep == 0) {
        // The anchor would come from the active selection's suites (459,
        // 460), which the host does not offer yet: the selection counts as
        // not visible.
        if (!utils->IsCurrentSpreadFullyVisible(view)) {
            keep = 1;
            flag = 1;
        } else {
            flag = 0;
        }
    }
    if (IsZeroPoint(anchor)) anchor = view->GetContentBounds_().GetCenter();
    const ZQReal scale = utils->GetNextZoomFactor(view, direction, 1);
    return MakeZoomCommand(view, scale, anchor, keep, flag);
}

ICommand* LayoutUIUtilsImpl::CreateZoomInCmd(IControlView* view, uint16 keep) {
    return CreateStepZoomCmd(this, view, keep, 1);
}

ICommand* LayoutUIUtilsImpl::CreateZoomOutCmd(IControlView* view, uint16 keep) {
    return CreateStepZoomCmd(this, view, keep, 0);
}

ICommand* LayoutUIUtilsImpl::CreateCenterVisibleSpreadCmd(IControlView* view, ISpread* spread, uint16 flags) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    if (!controlData) return nullptr;
    ICommand* command = CmdUtils::CreateCommand(kScrollToPointCmdBoss);
    if (!command) return nullptr;  // the command class is not there (yet)
    IDocument* document = controlData->GetDocument();
    InterfacePtr<ILayoutCmdData> layoutData(command, IID_ILAYOUTCMDDATA);
    if (layoutData && document) layoutData->Set(GetUIDRef(document), controlData.get());
    InterfacePtr<IBoolData> flagData(command, IID_IBOOLDATA);
    if (flagData) flagData->Set(static_cast<bool16>(flags));

    auto bounds = [](const UIDRef& object) {
        Utils<IBoundsUtils> boundsUtils;
        return boundsUtils ? boundsUtils->GetBounds(object, kPasteboardSpace, ZQMatrix{}, 0) : ZQRect{};
    };
    IDataBase* database = document ? document->GetDataBase() : nullptr;

    // Keep the view's offset to the spread it shows, unless a fit mode lays
    // the view out anyway.
    ZQPoint offset{};
    const uint32 fit = controlData->GetViewFlags();
    InterfacePtr<IPanorama> panorama(controlData.get(), IID_IPANORAMA);
    if (fit != 1 && fit != 2 && fit != 3 && panorama && database) {
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        UID shown = spreads ? GetVisibleSpreadUID(view, spreads.get()) : kInvalidUID;
        // The spread under the view's centre would come next (the host's
        // spread-at-point utility, not offered yet), then the visible master.
        if (shown == kInvalidUID) {
            InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
            shown = GetVisibleMasterSpreadUID(view, masters.get());
        }
        if (shown != kInvalidUID) {
            const ZQPoint center = panorama->GetViewCenter();
            const ZQPoint spreadCenter = bounds(UIDRef(database, shown)).GetCenter();
            offset = {RoundToMultiple(center.x - spreadCenter.x, kCenterOffsetGrid),
                      RoundToMultiple(center.y - spreadCenter.y, kCenterOffsetGrid)};
        }
    }
    const UIDRef target = spread ? GetUIDRef(spread) : controlData->GetSpreadRef();
    InterfacePtr<IPointData> pointData(command, IID_IPOINTDATA);
    if (pointData) pointData->Set(bounds(target).GetCenter() + offset);
    return command;
}

// --- Coordinates ------------------------------------------------------------------
// Without a view there is nothing to convert through: the screen point is
// answered as it is.

ZQPoint LayoutUIUtilsImpl::GlobalToContentPoint(POINT globalPoint, IControlView* view) {
    ZQPoint out{static_cast<ZQReal>(globalPoint.x), static_cast<ZQReal>(globalPoint.y)};
    if (!view) return out;
    out = view->GlobalToWindow(out);
    view->WindowToContentTransform(out);
    return out;
}

ZQPoint LayoutUIUtilsImpl::GlobalToContentPointOnPixel(IControlView* view, POINT globalPoint) {
    const ZQPoint global{static_cast<ZQReal>(globalPoint.x), static_cast<ZQReal>(globalPoint.y)};
    if (!view) return global;
    return ContentPointOnWholePixel(view->GlobalToWindow(global), view->GetContentToWindowMatrix());
}

// --- Rulers -----------------------------------------------------------------------

namespace {

// The ruler widget `id` of the window `view` belongs to, as its snapping
// interface (IID_IRULERSNAPPING) with a reference; nil at any missing step. The window is
// the top of the view's chain of widget parents.
IRulerSnapping* QueryRulerOfWindow(IControlView* view, const WidgetID& id) {
    InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
    if (!parent || !parent->GetParent()) return nullptr;
    IZQUnknown* top = parent->GetParent();
    for (int depth = 0; depth < 10000; ++depth) {
        InterfacePtr<IWidgetParent> up(top, IID_IWIDGETPARENT);
        if (!up || !up->GetParent()) break;
        top = up->GetParent();
    }
    InterfacePtr<IPanelControlData> children(top, IID_IPANELCONTROLDATA);
    IControlView* ruler = children ? children->FindWidget(id, IPanelControlData::kAnyDepth) : nullptr;
    return ruler ? static_cast<IRulerSnapping*>(ruler->QueryInterface(IID_IRULERSNAPPING)) : nullptr;
}

} // namespace

IRulerSnapping* LayoutUIUtilsImpl::QueryHorizontalRuler(IControlView* view) {
    return view ? QueryRulerOfWindow(view, kHorizontalRulerWidgetID) : nullptr;
}

IRulerSnapping* LayoutUIUtilsImpl::QueryVerticalRuler(IControlView* view) {
    return view ? QueryRulerOfWindow(view, kVerticalRulerWidgetID) : nullptr;
}

ZQPoint LayoutUIUtilsImpl::SnapPointToRulers(const ZQPoint& in, IRulerSnapping* xRuler, IRulerSnapping* yRuler,
                                             const ZQMatrix& m) {
    ZQPoint out = in;
    if (xRuler) xRuler->SnapXValue(out.x, m.a, m.tx);
    if (yRuler) yRuler->SnapYValue(out.y, m.d, m.ty);
    return out;
}

ZQRect LayoutUIUtilsImpl::SnapRectToRulers(const ZQRect& in, IRulerSnapping* xRuler, IRulerSnapping* yRuler,
                                           const ZQMatrix& m) {
    // An edge that snaps carries the opposite edge along: the size stays.
    ZQRect out = in;
    if (xRuler) {
        ZQReal left = in.left, right = in.right;
        if (xRuler->SnapXValue(left, m.a, m.tx)) {
            out.left = left;
            out.right = in.right + (left - in.left);
        } else if (xRuler->SnapXValue(right, m.a, m.tx)) {
            out.right = right;
            out.left = in.left + (right - in.right);
        }
    }
    if (yRuler) {
        ZQReal top = in.top, bottom = in.bottom;
        if (yRuler->SnapYValue(top, m.d, m.ty)) {
            out.top = top;
            out.bottom = in.bottom + (top - in.top);
        } else if (yRuler->SnapYValue(bottom, m.d, m.ty)) {
            out.bottom = bottom;
            out.top = in.top + (bottom - in.bottom);
        }
    }
    return out;
}

ZQPoint LayoutUIUtilsImpl::SnapGlobalPointToRulers(POINT globalPoint, IControlView* view) {
    const ZQPoint content = GlobalToContentPoint(globalPoint, view);
    if (!view) return content;
    InterfacePtr<IRulerSnapping> xRuler(QueryHorizontalRuler(view));
    InterfacePtr<IRulerSnapping> yRuler(QueryVerticalRuler(view));
    return SnapPointToRulers(content, xRuler.get(), yRuler.get(), view->GetContentToWindowMatrix());
}
