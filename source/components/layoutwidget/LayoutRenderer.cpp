#include "LayoutRenderer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "ILayoutControlData.h"
#include "ILayoutController.h"
#include "ILayoutScrollingInfo.h"
#include "ILayoutUIUtils.h"
#include "ImplementationRegistration.h"
#include "LayoutUIImplIDs.h"
#include "QLLayoutController.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/draw_events.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/offscreen.h"
#include "gfx/view_port.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "session/view_mode.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(LayoutRenderer, kLayoutRendererImpl)

namespace {

// Layout draw flags (the host's scroll and draw flags utility).
constexpr uint32 kCachedPathAllowedFlag = 0x1;
constexpr uint32 kGPUPreviewFlag = 0x8;
// What the interruptible spread drawing is handed; the draw manager's to read.
constexpr int32 kInterruptionBudget = 120;
// A spread is drawn a little beyond its bounds (its frame and what sticks out).
constexpr ZQReal kSpreadMargin = 5.0;

uint32 LayoutDrawFlags() {
    Utils<IScrollDrawFlagsUtils> flags;
    return flags ? flags->GetLayoutDrawFlags() : 0;
}

ZQRect ToZQRect(const RECT& r) {
    return {static_cast<ZQReal>(r.left), static_cast<ZQReal>(r.top), static_cast<ZQReal>(r.right),
            static_cast<ZQReal>(r.bottom)};
}

LONG ToPixel(ZQReal v) {
    if (!(v > static_cast<ZQReal>(INT32_MIN))) return INT32_MIN;  // also NaN
    if (v >= static_cast<ZQReal>(INT32_MAX)) return INT32_MAX;
    return static_cast<LONG>(v);
}

// The pixels a rectangle touches: left and top rounded down, right and
// bottom up.
RECT ToSys(const ZQRect& r) {
    return RECT{ToPixel(std::floor(r.left)), ToPixel(std::floor(r.top)), ToPixel(std::ceil(r.right)),
                ToPixel(std::ceil(r.bottom))};
}

// The common part of two rectangles; the empty rectangle when they do not meet.
ZQRect Intersection(const ZQRect& a, const ZQRect& b) {
    if (!a.Intersects(b)) return ZQRect{};
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool AllNaN(const ZQRect& r) {
    return std::isnan(r.left) && std::isnan(r.top) && std::isnan(r.right) && std::isnan(r.bottom);
}

// The spread's bounds on the pasteboard: its inner bounds under its
// inner-to-pasteboard matrix.
ZQRect SpreadBounds(const UIDRef& spread) {
    InterfacePtr<IShape> shape(spread, IID_ISHAPE);
    if (!shape) return ZQRect{};
    const ZQRect inner = shape->GetBoundsInSpace(IShape::kInnerCoordinateSpace, ZQMatrix{});
    InterfacePtr<ITransform> transform(spread, IID_ITRANSFORM);
    return transform ? transform->GetInnerToPasteboardMatrix().Transform(inner) : inner;
}

// The drawing's data for the draw events: the context, its ports, its view
// and the dispatcher.
GraphicsData MakeGraphicsData(IGraphicsContext* context, IGraphicsPort* port, IRasterPort* raster,
                              IDrwEvtDispatcher* dispatcher) {
    GraphicsData gd;
    gd.context = context;
    gd.graphicsPort = port;
    gd.rasterPort = raster;
    gd.controlView = context->GetView();
    gd.contentToWindow = context->GetContentToViewTransform();
    gd.drawEventDispatcher = dispatcher;
    gd.deviceScale = context->GetViewPort() ? context->GetViewPort()->GetDeviceScale() : 1.0;
    return gd;
}

void SendSpreadEvent(IDrwEvtDispatcher* dispatcher, uint32 eventID, const UIDRef& spread, GraphicsData* gd,
                     uint32 flags) {
    if (!dispatcher) return;
    InterfacePtr<IShape> shape(spread, IID_ISHAPE);
    dispatcher->SendEvent(eventID, shape.get(), gd, flags);
}

} // namespace

LayoutRenderer::LayoutRenderer(IZQUnknown* boss) : CZQUnknown(boss) {}

LayoutRenderer::~LayoutRenderer() = default;

// --- The GPU decision -------------------------------------------------------------

bool16 LayoutRenderer::InitGPU() {
    // The decision is made once; CanUseGPU answers no until the GPU work
    // brings the OpenGL surface and the GPU information.
    if (!fGPUInitialised) {
        fGPUInitialised = true;
        fGPUWanted = CanUseGPU() != 0;
    }
    return SetGPUEnabled(fGPUWanted ? 1 : 0, 1);
}

bool16 LayoutRenderer::IsGPUActive() { return fGPUInitialised && fGPUWanted && !fGPUSuspended ? 1 : 0; }

bool16 LayoutRenderer::SetGPUEnabled(bool16 on, bool16 quiet) {
    (void)quiet;
    if (fGPUSuspended) return 0;
    // Switching on needs a usable GPU, and switching at all the OpenGL
    // surface of the view: neither exists yet, so nothing changes.
    (void)on;
    return 0;
}

bool LayoutRenderer::IsGPUPreviewOn() { return (LayoutDrawFlags() & kGPUPreviewFlag) != 0; }

uint8_t LayoutRenderer::AddGfxCacheDirtyArea(HRGN, uint8_t* needsFullWindow) {
    // No compositor keeps the view's pixels: nothing is taken.
    if (needsFullWindow) *needsFullWindow = 0;
    return 0;
}

// --- Scrolling the view's pixels -----------------------------------------------

void LayoutRenderer::ScrollView(const ZQPoint& delta) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    // The GPU path (the compositor moving what it shows) comes with the GPU
    // work; until then IsGPUActive answers false and the offscreen scrolls.
    if (!IsGPUActive()) ScrollOffscreen(delta);
}

void LayoutRenderer::ScrollOffscreen(const ZQPoint& delta) {
    // A delta that is not a number, or too far to be a pixel amount, moves
    // nothing: the caller invalidates the whole view for such scrolls.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    InterfacePtr<IQLOffscreenViewPortCache> cache(GetBoss(), IID_IQLOFFSCREENVIEWPORTCACHE);
    if (!view || !cache) return;
    InterfacePtr<IOffscreen> offscreen(cache->GetOffscreen(view.get()));
    if (!offscreen) return;
    QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
    if (!bitmap) return;
    // A bitmap without pixels has nothing to move (the copy would only be
    // refused); the caller's strips bring the view right on its next paint.
    if (!bitmap->IsUnusable()) {
        RECT clip{};
        const RECT box = view->GetBBox();
        const RECT bounds = bitmap->GetBounds();
        IntersectRect(&clip, &box, &bounds);
        // Rounded down, not truncated: (2.7, -1.2) moves by (2, -2).
        const LONG fx = ToPixel(std::floor(delta.x));
        const LONG fy = ToPixel(std::floor(delta.y));
        const LONG width = clip.right - clip.left;
        const LONG height = clip.bottom - clip.top;
        // Beyond the view nothing stays in sight (the empty source would
        // copy nothing); the bounds also keep the offsets below overflow.
        if (width > 0 && height > 0 && std::abs(static_cast<int64_t>(fx)) < width &&
            std::abs(static_cast<int64_t>(fy)) < height) {
            RECT moved = clip;
            OffsetRect(&moved, fx, fy);
            RECT source{};
            IntersectRect(&source, &moved, &clip);
            RECT back = source;
            OffsetRect(&back, -fx, -fy);
            RECT destination{};
            IntersectRect(&destination, &back, &clip);
            bitmap->CopyToBitmap(bitmap, source, destination, ZQMatrix{}, nullptr, kOffscreenCopyScroll,
                                 "QLLayoutPanorama::ScrollBy", 0);
        }
    }
    bitmap->Release();
}

// --- The document ----------------------------------------------------------------

uint32 LayoutRenderer::GetViewDrawFlags() const {
    uint32 flags = 0;
    InterfacePtr<IPreviewPrefs> preview(GetBoss(), IID_IPREVIEWPREFS);
    if (preview && preview->GetViewMode() != IPreviewPrefs::kNormal) flags = kViewDrawPreviewFlag;
    // The document preference that sets kViewDrawDocumentPrefFlag and the
    // window's preview state (kViewDrawWindowPreviewFlag) are not carried by
    // the host's documents and windows yet; both flags stay clear.
    return flags;
}

bool LayoutRenderer::UsesCachedPath(QLPlatformBitmap* backgroundBitmap) const {
    if (!backgroundBitmap) return false;
    InterfacePtr<ILayoutScrollingInfo> scrolling(GetBoss(), IID_ILAYOUTSCROLLINGINFO);
    if (scrolling && scrolling->IsRecording() == 1) return false;
    if ((LayoutDrawFlags() & kCachedPathAllowedFlag) == 0) return false;
    // The cached path records one graphic per spread with the imaging
    // library's graphics and lets the draw threads play them back in bands.
    // Those graphics do not exist yet, so every drawing takes the simple
    // path (the remaining tests of the choice come with them).
    return false;
}

void LayoutRenderer::DrawDocument(IGraphicsContext* context, HRGN* region, QLPlatformBitmap* backgroundBitmap,
                                  inkloom::Inkloom* drawer) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    // The cached path (spread graphics played back in bands by the draw
    // threads) comes with the imaging library's graphics; until then
    // UsesCachedPath answers false and every drawing is the simple one.
    QV_ASSERT(!UsesCachedPath(backgroundBitmap));
    DrawDocumentSimple(context, region, backgroundBitmap, drawer);
}

void LayoutRenderer::DrawDocumentSimple(IGraphicsContext* context, HRGN* region, QLPlatformBitmap* backgroundBitmap,
                                        inkloom::Inkloom* drawer) {
    if (!context || !region || !*region) return;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    if (!view || !controlData) return;

    // The area drawn, in window pixels and in content coordinates.
    RECT regionBox{};
    GetRgnBox(*region, &regionBox);
    const ZQRect windowArea = Intersection(ToZQRect(regionBox), ToZQRect(view->GetBBox()));
    if (windowArea.IsEmpty()) return;
    const uint32 flags = GetViewDrawFlags();
    const ZQMatrix contentToView = context->GetContentToViewTransform();
    const ZQRect dirty = context->GetViewToContentTransform().Transform(windowArea);

    InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
    InterfacePtr<IDrawManager> drawing(qvh::gfx::QueryDrawManager(context));
    if (!port || !drawing) return;
    drawing->SetRegion(region);
    port->Save();
    port->NewPath();
    port->ClipToRect(dirty);
    // Proofing (soft proofs of the window's colour setup) would begin here;
    // the host's windows offer none yet.

    auto undo = [&] {
        port->Restore();
        drawing->EndRegion();
    };
    ZQRect visible = ToZQRect(view->GetBBox());
    view->WindowToContentTransform(visible);
    if (visible.IsEmpty() || AllNaN(visible) || dirty.IsEmpty() || AllNaN(dirty)) {
        undo();
        return;
    }

    Utils<ILayoutUIUtils> layoutUtils;
    UIDList spreads = layoutUtils ? layoutUtils->GetSpreadsNearRect(view.get(), visible) : UIDList{};
    if (layoutUtils && layoutUtils->IsPresentationMode(nullptr)) {
        const UIDRef& current = controlData->GetSpreadRef();
        spreads = UIDList(current.GetDataBase());
        if (current.GetDataBase() && current.GetUID() != kInvalidUID) spreads.Append(current.GetUID());
    }

    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    InterfacePtr<IRasterPort> raster(context->GetViewPort(), IID_IRASTERPORT);
    GraphicsData gd = MakeGraphicsData(context, port.get(), raster.get(), dispatcher.get());
    if (!spreads.IsEmpty()) SendSpreadEvent(dispatcher.get(), kLayoutBeginDrawEvent, spreads.GetRef(0), &gd, flags);

    // The pasteboard of the dirty area and the frames of the spreads.
    if (layoutUtils) layoutUtils->DrawThemedFrame(context, controlData->GetDocument(), dirty, &spreads);

    // A spread's window rectangle within the area drawn.
    auto windowRectOf = [&](const ZQRect& contentArea) {
        return Intersection(contentToView.Transform(contentArea), windowArea);
    };
    Utils<ISpreadUtils> spreadUtils;
    bool interrupted = false;
    for (int32 i = 0; i < spreads.Length() && !interrupted; ++i) {
        const UIDRef spread = spreads.GetRef(i);
        if (!spreadUtils || !spreadUtils->AcceptsSpread(spread)) continue;
        const ZQRect area = Intersection(SpreadBounds(spread).Inset(-kSpreadMargin, -kSpreadMargin), dirty);
        if (area.IsEmpty()) continue;
        port->Save();
        port->NewPath();
        port->ClipToRect(area);
        const ZQRect spreadWindow = windowRectOf(area);
        InterfacePtr<ITransform> transform(spread, IID_ITRANSFORM);
        if (transform) port->Concat(transform->GetInnerToPasteboardMatrix());
        if (!backgroundBitmap) {
            drawing->DrawSpread(context, spread, flags);
        } else {
            const RECT spreadRect = ToSys(spreadWindow);
            drawing->DrawSpreadWithInterruption(context, spread, flags, backgroundBitmap, drawer, &spreadRect,
                                                kInterruptionBudget);
            if (drawing->WasInterrupted()) {
                interrupted = true;
                InvalidateRest(i, spreads, contentToView, dirty, windowArea, spreadRect, *region);
            }
        }
        port->Restore();
    }
    if (!spreads.IsEmpty())
        SendSpreadEvent(dispatcher.get(), kLayoutEndDrawEvent, spreads.GetRef(spreads.Length() - 1), &gd, flags);

    undo();
}

void LayoutRenderer::InvalidateRest(int32 index, const UIDList& spreads, const ZQMatrix& contentToView,
                                    const ZQRect& dirty, const ZQRect& windowArea, const RECT& spreadRect,
                                    HRGN region) {
    InterfacePtr<ILayoutController> controller(this, IID_ILAYOUTCONTROLLER);
    if (!controller) return;
    // Interrupted on the first spread: nothing of the area was drawn for sure.
    if (index == 0) {
        controller->InvalidateContentRegion(region, true);
        return;
    }
    // Later: the rest of this spread and the later spreads, within the region.
    HRGN rest = CreateRectRgnIndirect(&spreadRect);
    if (!rest) return;
    for (int32 j = index + 1; j < spreads.Length(); ++j) {
        const ZQRect area = Intersection(SpreadBounds(spreads.GetRef(j)).Inset(-kSpreadMargin, -kSpreadMargin), dirty);
        const ZQRect window = Intersection(contentToView.Transform(area), windowArea);
        if (window.IsEmpty()) continue;
        const RECT r = ToSys(window);
        HRGN part = CreateRectRgnIndirect(&r);
        if (!part) continue;
        CombineRgn(rest, rest, part, RGN_OR);
        QLDeleteRegion(part);
    }
    CombineRgn(rest, rest, region, RGN_AND);
    RECT box{};
    GetRgnBox(rest, &box);
    if (box.left != box.right && box.top != box.bottom) controller->InvalidateContentRegion(rest, true);
    QLDeleteRegion(rest);
}

void LayoutRenderer::DrawPanelOverlay(IGraphicsContext* context, ISelectionManager* selection, HRGN region) {
    // The selection feedback (the selection's highlights, handles and the
    // panel-overlay widget's drawing) comes with the selection work; until
    // then a view's overlay draws nothing.
    (void)context;
    (void)selection;
    (void)region;
}
