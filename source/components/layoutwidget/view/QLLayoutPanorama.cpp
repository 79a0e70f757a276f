#include "view/QLLayoutPanorama.h"
#include "session/ruler_prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "images/IImageProcessingQueue.h"
#include "public/includes/ZQRealHelpers.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "public/interfaces/ILayoutScrollingInfo.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "win/layout_window_state.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "inval/QLLayoutController.h"
#include "cmd/command.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/session_data.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(QLLayoutPanorama, kQLLayoutPanoramaImpl)

namespace {

// Pixel amounts stay below this before they become 16-bit integers.
constexpr ZQReal kMaxPixelAmount = 32766.99999999;
// What a pixel amount becomes when it is too large to convert.
constexpr int32 kOverflowPixels = 32767;

bool IsZero(const ZQPoint& p) { return std::fabs(p.x) < kZQRealTolerance && std::fabs(p.y) < kZQRealTolerance; }

// A scale that cannot be divided by (zero, negative, not a number) is
// treated as 1 so that the clamping never divides by zero.
ZQReal Divisor(ZQReal scale) { return scale > kZQRealTolerance && std::isfinite(scale) ? scale : 1.0; }

// Round half away from zero, then to 16 bits; the caller has kept the value
// inside the 16-bit range.
int16 RoundToInt16(ZQReal value) {
    const ZQReal rounded = value > kZQRealTolerance ? value + 0.5 : value - 0.5;
    if (rounded < -32768.0) {
        QV_ASSERT_FAIL("r.fRealValue >= kMinInt16");
        return -32768;
    }
    if (rounded > 32767.0) {
        QV_ASSERT_FAIL("r.fRealValue <= kMaxInt16");
        return 32767;
    }
    return static_cast<int16>(rounded);
}

// One axis of ConstrainScrollOffset: bounds [lo, hi], view extent, scale.
ZQReal ConstrainOffsetAxis(ZQReal o, ZQReal lo, ZQReal hi, ZQReal extent, ZQReal scale) {
    if ((hi - lo) * scale - kZQRealTolerance <= extent) return o;  // the content fits
    if (extent <= (hi + o) * scale + kZQRealTolerance) {
        if ((lo + o) * scale > kZQRealTolerance) return -lo;  // a gap before the near edge
        return o;
    }
    return (extent - hi * scale) / Divisor(scale);  // a gap after the far edge
}

// One axis of ConstrainScrollDelta with the current offset c.
ZQReal ConstrainDeltaAxis(ZQReal d, ZQReal c, ZQReal lo, ZQReal hi, ZQReal extent, ZQReal scale) {
    if ((hi - lo) * scale - kZQRealTolerance <= extent) return 0.0;
    if (extent <= (hi + c - d) * scale + kZQRealTolerance) {
        if ((lo + c - d) * scale > kZQRealTolerance) return lo + c;
        return d;
    }
    return ((hi + c) * scale - extent) / Divisor(scale);
}

// Key 32 of the session data store, set for as long as the object lives.
class PixelScrollMark {
public:
    PixelScrollMark() { QuorvaneSessionDataManager::Instance().Insert(kPanoramaPixelScrollSessionKey, uint16{1}); }
    ~PixelScrollMark() { QuorvaneSessionDataManager::Instance().RemoveKey(kPanoramaPixelScrollSessionKey); }
    PixelScrollMark(const PixelScrollMark&) = delete;
    PixelScrollMark& operator=(const PixelScrollMark&) = delete;
};

uint32 ScrollFlags() {
    Utils<IScrollDrawFlagsUtils> flags;
    return flags ? flags->GetScrollFlags() : 0;
}

// Unites `rect` into `region` (nil: makes it).
void AddRect(HRGN& region, const RECT& rect) {
    HRGN part = CreateRectRgnIndirect(&rect);
    if (!part) return;
    if (!region) {
        region = part;
        return;
    }
    CombineRgn(region, region, part, RGN_OR);
    QLDeleteRegion(part);
}

// The first window coordinate from `edge` on in `direction` (+1 or -1) that
// lies on a whole device pixel at the screen factor `factor`; `edge` itself
// when none is near (a factor without such a step).
LONG OnDevicePixel(LONG edge, int direction, float factor) {
    for (LONG step = 0; step < 8; ++step) {
        const double device = static_cast<double>(edge + direction * step) * factor;
        if (std::fabs(device - std::round(device)) < 1e-6) return edge + direction * step;
    }
    return edge;
}

// The pasteboard of one spread on the view's pasteboard: its pages' box
// grown by the document's pasteboard margins, under the spread's transform.
ZQRect PasteboardOfSpread(const UIDRef& spread) {
    InterfacePtr<ITransform> transform(spread, IID_ITRANSFORM);
    const ZQRect inner = SpreadPasteboardBounds(spread);
    return inner.IsEmpty() ? ZQRect{} : InnerToPasteboardMatrix(transform.get()).Transform(inner);
}

// The pasteboards of the spreads the view scrolls over: the current master
// spread's alone while one is current, else every spread of the document
// that takes part in the layout.
ZQRect PasteboardsOfView(ILayoutControlData* controlData) {
    if (!controlData) return {};
    const UIDRef current = controlData->GetSpreadRef();
    if (InterfacePtr<IMasterSpread>(current, IID_IMASTERSPREAD)) return PasteboardOfSpread(current);
    InterfacePtr<ISpreadList> spreads(controlData->GetDocument(), IID_ISPREADLIST);
    Utils<ISpreadUtils> spreadUtils;
    if (!spreads || !spreadUtils) return {};
    IDataBase* database = controlData->GetDocument()->GetDataBase();
    ZQRect all;
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
        const UIDRef spread(database, spreads->GetNthSpreadUID(i));
        if (spreadUtils->AcceptsSpread(spread)) all = all.Union(PasteboardOfSpread(spread));
    }
    return all;
}

} // namespace

// --- LayoutPanorama ---------------------------------------------------------

LayoutPanorama::LayoutPanorama(IZQUnknown* boss) : CPanorama(boss) {}
LayoutPanorama::~LayoutPanorama() = default;

ZQRect LayoutPanorama::ViewFrame() const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    return view ? view->GetFrame() : ZQRect{};
}

ZQRect LayoutPanorama::GetBounds() const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    Utils<ILayoutUIUtils> utils;
    if (!utils || !view) return CPanorama::GetBounds();
    ZQRect bounds = utils->GetSpreadItemsBounds(view.get());
    if (utils->IsPresentationMode(nullptr)) {
        // The frame's height in content units.
        const ZQReal h = view->GetFrame().Height() / Divisor(GetYScaleFactor(1));
        bounds = bounds.Inset(0.0, -h / 2.0);
    } else {
        // Beyond the spreads' items lies their pasteboard, so that the view
        // can stand beside and above a page (a zoom about a point near a
        // page's edge keeps that point where it was).
        InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
        bounds = bounds.Union(PasteboardsOfView(controlData.get()));
    }
    return bounds;
}

void LayoutPanorama::ScrollViewCenterTo(const ZQPoint& center, bool16 flag) {
    const ZQRect frame = ViewFrame();
    const ZQRect bounds = GetBounds();
    ZQPoint target = center;
    // Content that fits into the view is kept centred: the same test as the
    // offset's constraint, which leaves an axis that fits alone, so that
    // content exactly as large as the view cannot be scrolled away from.
    if (bounds.Width() * GetXScaleFactor(1) - kZQRealTolerance <= frame.Width()) target.x = bounds.GetCenter().x;
    if (bounds.Height() * GetYScaleFactor(1) - kZQRealTolerance <= frame.Height()) target.y = bounds.GetCenter().y;
    CPanorama::ScrollViewCenterTo(target, flag);
}

ZQPoint LayoutPanorama::ScrollTo_neg(const ZQPoint& offset, bool16 flag, HRGN exposed) {
    HRGN own = exposed ? nullptr : CreateRectRgn(0, 0, 0, 0);
    HRGN into = exposed ? exposed : own;
    const ZQPoint before = GetScrollOffset_neg();
    const ZQPoint result = CPanorama::ScrollTo_neg(offset, flag, into);
    RECT box{};
    if (into && GetRgnBox(into, &box) != ERROR && box.right > box.left && box.bottom > box.top) {
        InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
        // Only the pixel scrolling moves the view's offscreen with the
        // content; after a scroll to a position the offscreen still shows the
        // old one outside the exposed strips, and a later copy of it (a
        // repaint, the next pixel scroll) would bring that back. The whole
        // view is drawn again instead of the strips alone.
        const bool moved = std::fabs(result.x - before.x) >= kZQRealTolerance || std::fabs(result.y - before.y) >= kZQRealTolerance;
        if (controller) {
            if (moved) controller->InvalidateContentRect(nullptr, true);
            else controller->InvalidateContentRegion(into, true);
        }
    }
    QLDeleteRegion(own);
    return result;
}

ZQPoint LayoutPanorama::ScrollBy(const ZQPoint& delta, bool16 updateNow, HRGN exposed) {
    QV_ASSERT_FAIL("LayoutPanorama::ScrollBy is obsolete, use QLLayoutPanorama::ScrollBy");
    if (IsZero(delta)) return {0.0, 0.0};
    return CPanorama::ScrollBy(delta, updateNow, exposed);
}

void LayoutPanorama::ScalePanorama(const ZQReal& xScale, const ZQReal& yScale) {
    if (std::fabs(xScale - GetXScaleFactor(1)) < kZQRealTolerance && std::fabs(yScale - GetYScaleFactor(1)) < kZQRealTolerance)
        return;
    CPanorama::ScalePanorama(xScale, yScale);
    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    if (controller) controller->InvalidateContentRect(nullptr, true);
    // Every item is drawn again at the new scale: what the view's queued
    // image requests would read for the old one is not needed any more.
    RemoveImageRequestsOfView(controller.get());
}

void LayoutPanorama::DoNotify(const ClassID& message) {
    if (message != kPanoramaScrolledByMsg) {
        InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
        if (controller) controller->InvalidateContentRect(nullptr, true);
    }
    CPanorama::DoNotify(message);
}

void LayoutPanorama::SaveViewState() {
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    if (!document) return;
    // The command comes with the document's window state; without it there is
    // nothing to record the state in.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kUpdateDocumentUIStateCmdBoss));
    if (!command) return;
    command->SetItemList(UIDList(GetUIDRef(document)));
    CmdUtils::ProcessCommand(command.get());
}

bool LayoutPanorama::RestoreViewState() {
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    if (!controlData || !controlData->GetDocument()) return false;
    // The layout window state of the document's workspace: where the window
    // that opened last left its starting view.
    InterfacePtr<ILayoutWindowState> state(controlData->GetDocument()->GetDocWorkSpace(), IID_ILAYOUTWINDOWSTATE);
    const ZQPoint saved = state ? state->GetScrollPoint()
                                : ZQPoint{ILayoutWindowState::kUnsetScrollCoordinate,
                                          ILayoutWindowState::kUnsetScrollCoordinate};
    const bool unset = std::fabs(saved.x - ILayoutWindowState::kUnsetScrollCoordinate) < kZQRealTolerance &&
                       std::fabs(saved.y - ILayoutWindowState::kUnsetScrollCoordinate) < kZQRealTolerance;
    if (unset) {
        // A fresh window: centred on its current spread (its bounds on the
        // pasteboard, where the view's content lies).
        InterfacePtr<IGeometry> spread(controlData->GetSpreadRef(), IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(controlData->GetSpreadRef(), IID_ITRANSFORM);
        const ZQMatrix toPasteboard = transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
        if (spread) ScrollViewCenterTo(spread->GetStrokeBoundingBox(toPasteboard).GetCenter(), 1);
    } else {
        ScalePanorama(state->GetXScale(), state->GetYScale());
        ScrollTo_neg(saved, 1, nullptr);
    }
    if (state) controlData->SetViewFlags(state->GetFitMode());
    return unset;
}

ZQRect LayoutPanorama::WindowToContent(const ZQRect& rect) const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    if (!view) return rect;
    const ZQRect frame = view->GetFrame();
    const ZQRect shown = view->GetContentBounds_();
    const ZQReal sx = Divisor(GetXScaleFactor(1));
    const ZQReal sy = Divisor(GetYScaleFactor(1));
    return {shown.left + (rect.left - frame.left) / sx, shown.top + (rect.top - frame.top) / sy,
            shown.left + (rect.right - frame.left) / sx, shown.top + (rect.bottom - frame.top) / sy};
}

void LayoutPanorama::AdjustVisibleRect(ZQRect& rect) const {
    // The document workspace's ruler preference: while it answers true the
    // view's frame already starts past the rulers; otherwise the ruler band
    // is taken off here.
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    InterfacePtr<IWorkspace> workspace(document ? document->GetDocWorkSpace() : UIDRef{}, IID_IWORKSPACE);
    InterfacePtr<IRulerPrefs> rulers(workspace ? static_cast<IRulerPrefs*>(workspace->QueryPreferences(IID_IRULERPREFS))
                                               : nullptr);
    if (rulers && rulers->GetShowRulers()) return;
    rect.left += 16.0;
    rect.top += 16.0;
}

ZQPoint LayoutPanorama::ComputeAutoScrollAmount(const ZQRect& visible, const ZQPoint& point,
                                                const ZQPoint& base) const {
    // The session's switch that keeps the step constant comes with the
    // preferences of dragging; until then the step grows with the distance.
    auto distance = [](ZQReal lo, ZQReal hi, ZQReal p) {
        ZQReal d = 0.0;
        if (lo - p > kZQRealTolerance) d = lo - p;
        if (p - hi > kZQRealTolerance) d = std::max(d, p - hi);
        return d;
    };
    // A step of 0 would divide by 0: it stays 0.
    auto amount = [](ZQReal b, ZQReal d) {
        const ZQReal growth = b - b * 0.25;
        if (std::fabs(growth) <= kZQRealTolerance) return b * 0.25;
        return (32.0 / growth) * d + b * 0.25;
    };
    return {amount(base.x, distance(visible.left, visible.right, point.x)),
            amount(base.y, distance(visible.top, visible.bottom, point.y))};
}

ZQPoint LayoutPanorama::GetAutoScrollDelta(const ZQPoint& point) const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    if (!view) return {0.0, 0.0};
    const RECT box = view->GetBBox();
    const ZQRect windowBox{static_cast<ZQReal>(box.left), static_cast<ZQReal>(box.top),
                           static_cast<ZQReal>(box.right), static_cast<ZQReal>(box.bottom)};
    ZQRect adjusted = windowBox;
    AdjustVisibleRect(adjusted);
    const ZQRect a = WindowToContent(adjusted);
    const ZQRect v = WindowToContent(windowBox);
    if (point.x >= a.left && point.x <= a.right && point.y >= a.top && point.y <= a.bottom) return {0.0, 0.0};

    const ZQPoint step = ComputeAutoScrollAmount(a, point, GetPanoramaDelta());
    const ZQRect b = GetBounds();
    ZQReal dx = 0.0;
    ZQReal dy = 0.0;
    if (point.x < a.left - kZQRealTolerance && v.left - kZQRealTolerance > b.left) dx = -std::min(v.left - b.left, step.x);
    else if (point.x > a.right + kZQRealTolerance && v.right + kZQRealTolerance < b.right) dx = std::min(b.right - v.right, step.x);
    if (point.y < a.top - kZQRealTolerance && v.top - kZQRealTolerance > b.top) dy = -std::min(v.top - b.top, step.y);
    else if (point.y > a.bottom + kZQRealTolerance && v.bottom + kZQRealTolerance < b.bottom) dy = std::min(b.bottom - v.bottom, step.y);
    if (IsZero({dx, dy})) return {0.0, 0.0};

    // Less than a whole pixel on both axes does not scroll.
    const ZQReal px = dx * GetXScaleFactor(1);
    const ZQReal py = dy * GetYScaleFactor(1);
    if (std::fabs(px) < kMaxPixelAmount && std::fabs(py) < kMaxPixelAmount && static_cast<int16>(px) == 0 &&
        static_cast<int16>(py) == 0)
        return {0.0, 0.0};
    return {dx, dy};
}

ZQPoint LayoutPanorama::ConstrainScrollOffset(const ZQPoint& offset) const {
    const ZQRect b = GetBounds();
    const ZQRect f = ViewFrame();
    return {ConstrainOffsetAxis(offset.x, b.left, b.right, f.Width(), GetXScaleFactor(1)),
            ConstrainOffsetAxis(offset.y, b.top, b.bottom, f.Height(), GetYScaleFactor(1))};
}

ZQPoint LayoutPanorama::ConstrainScrollDelta(const ZQPoint& delta) const {
    const ZQRect b = GetBounds();
    const ZQRect f = ViewFrame();
    const ZQPoint c = GetScrollOffset_neg();
    return {ConstrainDeltaAxis(delta.x, c.x, b.left, b.right, f.Width(), GetXScaleFactor(1)),
            ConstrainDeltaAxis(delta.y, c.y, b.top, b.bottom, f.Height(), GetYScaleFactor(1))};
}

// --- QLLayoutPanorama -------------------------------------------------------

QLLayoutPanorama::QLLayoutPanorama(IZQUnknown* boss) : LayoutPanorama(boss) {}
QLLayoutPanorama::~QLLayoutPanorama() = default;

ZQPoint QLLayoutPanorama::ScrollBy(const ZQPoint& delta, bool16 updateNow, HRGN exposedOut) {
    PixelScrollMark mark;
    if (IsZero(delta)) return {0.0, 0.0};

    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<ILayoutRenderer> renderer(fBoss, IID_ILAYOUTRENDERER);
    const bool gpu = renderer && renderer->IsGPUActive();
    const bool wasEnabled = controller && controller->IsUpdateEnabled();
    if (!view || !view->IsVisible(false)) return {0.0, 0.0};

    const RECT r = view->GetBBox();
    const bool offscreenPath = (controller && controller->GetSecondFlag()) || gpu;
    if (controller && wasEnabled) controller->EnableUpdates(false);

    HRGN x = nullptr;
    ZQPoint scrolled;
    if (ScrollFlags() & 0x2) {
        // The base blits the screen and reports what it uncovers.
        x = CreateRectRgn(0, 0, 0, 0);
        scrolled = CPanorama::ScrollBy(delta, false, x);
    } else {
        x = CreateRectRgnIndirect(&r);
        scrolled = CPanorama::ScrollBy(delta, false, nullptr);
    }

    if (IsZero(scrolled)) {
        QLDeleteRegion(x);
    } else {
        if (controller) controller->EnableUpdates(true);

        // Device pixels: the content-to-window matrix without its translation.
        const ZQReal px = scrolled.x * GetXScaleFactor(1);
        const ZQReal py = scrolled.y * GetYScaleFactor(1);
        int32 ix = kOverflowPixels;
        int32 iy = kOverflowPixels;
        if (std::fabs(px) < kMaxPixelAmount && std::fabs(py) < kMaxPixelAmount) {
            ix = GetNearestValueBasedOnScaleFactor(RoundToInt16(px));
            iy = GetNearestValueBasedOnScaleFactor(RoundToInt16(py));
        }

        const bool tooFar = std::abs(iy) > r.bottom - r.top || std::abs(ix) > r.right - r.left;
        // What is drawn can only move by whole device pixels: a move of the
        // content by any other amount (or by another amount than the one the
        // drawing would move by) draws the whole view again.
        const float deviceFactor = QV::os_utils::GetViewScaleFactorReal(view.get());
        auto wholeDevicePixels = [&](ZQReal windowPixels) {
            const ZQReal device = windowPixels * deviceFactor;
            return std::fabs(device - std::round(device)) < 1e-6;
        };
        const bool offPixels = !tooFar && (std::fabs(px - ix) > 1e-6 || std::fabs(py - iy) > 1e-6 ||
                                           !wholeDevicePixels(px) || !wholeDevicePixels(py));
        bool moveDrawn = false;
        if (tooFar || offPixels) {
            if (controller) controller->InvalidateContentRect(nullptr, true);
        } else if (!(ScrollFlags() & 0x4)) {
            if (offscreenPath && controller) controller->InvalidateContentRect(nullptr, true);
        } else if (!offscreenPath) {
            // The screen blit alone moved what was drawn.
        } else if (controller && !controller->GetInvalidBounds().IsEmpty() && !(ScrollFlags() & 0x10) && !gpu) {
            // Pending areas would move with the offscreen: draw it all again.
            controller->InvalidateContentRect(nullptr, true);
        } else {
            moveDrawn = true;
        }

        // What is drawn moves with the content; only the strips it uncovers
        // are drawn again.
        if (moveDrawn && renderer) renderer->ScrollView(ZQPoint{static_cast<ZQReal>(ix), static_cast<ZQReal>(iy)});
        if (moveDrawn && !gpu) {
            // Each strip is one pixel wider than the distance scrolled.
            // At a screen factor where a window pixel is not a whole number of
            // device pixels, the inner edge goes on outward to the next whole
            // device pixel: an edge inside a device pixel would blend the
            // moved pixel with the new drawing and leave a seam.
            const float factor = QV::os_utils::GetViewScaleFactorReal(view.get());
            HRGN strips = nullptr;
            if (ix > 0) AddRect(strips, {OnDevicePixel(r.right - ix - 1, -1, factor), r.top, r.right, r.bottom});
            if (ix < 0) AddRect(strips, {r.left, r.top, OnDevicePixel(r.left - ix + 1, 1, factor), r.bottom});
            if (iy > 0) AddRect(strips, {r.left, OnDevicePixel(r.bottom - iy - 1, -1, factor), r.right, r.bottom});
            if (iy < 0) AddRect(strips, {r.left, r.top, r.right, OnDevicePixel(r.top - iy + 1, 1, factor)});
            if (strips) {
                if (controller) controller->InvalidateContentRegion(strips, false);
                // A continuous scroll records the exposed area in the view's
                // scrolling information (with the cached draw path only): what
                // it recorded moves with the content, the strips join it.
                Utils<IScrollDrawFlagsUtils> drawFlags;
                InterfacePtr<ILayoutScrollingInfo> scrollingInfo(fBoss, IID_ILAYOUTSCROLLINGINFO);
                if (scrollingInfo && drawFlags && (drawFlags->GetLayoutDrawFlags() & 0x1)) {
                    scrollingInfo->OffsetExposedRegion(POINT{ix, iy});
                    scrollingInfo->AddExposedRegion(strips);
                }
                QLDeleteRegion(strips);
            }
        }

        if (updateNow && x) {
            if (controller) {
                HRGN pending = controller->CopyInvalidRegion();
                CombineRgn(x, x, pending, RGN_OR);
                QLDeleteRegion(pending);
            }
            view->ForceRedraw(x, true);
        }
        if (exposedOut && x) CombineRgn(exposedOut, x, nullptr, RGN_COPY);
        QLDeleteRegion(x);
    }

    if (controller && controller->IsUpdateEnabled() != static_cast<bool16>(wasEnabled))
        controller->EnableUpdates(wasEnabled);
    return scrolled;
}
