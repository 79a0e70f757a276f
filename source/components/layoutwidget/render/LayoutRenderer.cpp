#include "handles/AdornmentDrawing.h"
#include "render/LayoutRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "utils/LayoutRectConversions.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutScrollingInfo.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "session/gpu_info.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "render/bands/LayoutDrawBands.h"
#include "render/LayoutSpreadGraphics.h"
#include "render/LayoutViewOverlay.h"
#include "private/imaging/TYVError.h"
#include "private/imaging/TYVVTabList.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "handles/HandleDrawing.h"
#include "inval/QLLayoutController.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/item_drawing_cache.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/draw_events.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_context.h"
#include "gfx/recording_port.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "gfx/offscreen.h"
#include "gfx/view_port.h"
#include "imaging/zeb_procs.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/timer.h"
#include "sel/selection.h"
#include "sel/selection_highlight.h"
#include "session/gpu_prefs.h"
#include "session/usage_log.h"
#include "session/workspace.h"
#include "widgets/panel_control_data.h"
#include "win/document_window.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "session/purge_notification.h"
#include "session/view_mode.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "tracking/tracking.h"
#include "toolkit/ql_utils.h"
#include "widgets/simple_draw_request.h"
#include "widgets/widget_parent.h"
#include "win/proofing.h"

QV_REGISTER_IMPLEMENTATION(LayoutRenderer, kLayoutRendererImpl)

namespace {

// What the interruptible spread drawing is handed; the draw manager's to read.
constexpr int32 kInterruptionBudget = 120;
// A spread is drawn a little beyond its bounds (its frame and what sticks out).
constexpr ZQReal kSpreadMargin = 5.0;
// The window's preview state, asked of the view's ancestors.
constexpr ZQIID IID_IWINDOWPREVIEWSTATE{71937};
bool GPUUsable() {
    InterfacePtr<IZEBGPUInfo> gpuInfo(GetExecutionContextSession(), IID_IZEBGPUINFO);
    return gpuInfo && gpuInfo->IsGPUUsable();
}

// The session preference, when it exists, allows GPU drawing.
bool GPUPreferenceAllows() {
    InterfacePtr<IGPUPrefs> prefs(static_cast<IGPUPrefs*>(QuerySessionPreferences(IID_IGPUPREFS)));
    return !prefs || prefs->IsGPUDrawingAllowed();
}
// The colour engine's option that is off while the bands play back.
constexpr uint32_t kColorEngineMPSOption = 0x4D505320;  // "MPS "

void SetColorEngineMPSOption(int32_t value) {
    using namespace TYV_NT_MT;
    if (!BindNIVProcs()) return;
    const NIVProcs* niv = NIVProcsBound();
    auto setOption = niv ? niv->Proc<NIVSetOptionProc>(NIVProcs::IndexOf("SetOption")) : nullptr;
    if (setOption) ThrowTYVError(setOption(kColorEngineMPSOption, value));
}

constexpr const char* kRendererSource = "source/components/layoutwidget/LayoutRenderer";
void ReportFromRenderer(const char* text) { ::qvh::ReportAssertionF(kRendererSource, 0, "%s", text); }

uint32 LayoutDrawFlags() {
    Utils<IScrollDrawFlagsUtils> flags;
    return flags ? flags->GetLayoutDrawFlags() : 0;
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

void SendSpreadEvent(IDrwEvtDispatcher* dispatcher, uint32 eventID, const UIDRef& spread, GraphicsData* gd,
                     uint32 flags) {
    if (!dispatcher) return;
    InterfacePtr<IShape> shape(spread, IID_ISHAPE);
    dispatcher->SendEvent(eventID, shape.get(), gd, flags);
}

} // namespace

LayoutRenderer::LayoutRenderer(IZQUnknown* boss) : CZQUnknown(boss) {}

LayoutRenderer::~LayoutRenderer() {
    // A fallback still to come has no renderer to switch.
    if (fFallbackTimer) fFallbackTimer->Release();
}

// --- Spread graphics and the items' drawing caches -----------------------------

void LayoutRenderer::UpdateExcludedItems(const UIDList& items, bool16 add) {
    if (!fExcludedItems.GetDataBase()) fExcludedItems = UIDList(items.GetDataBase());
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        const UID item = items.At(i);
        InterfacePtr<IItemDrawingCache> cache(UIDRef(items.GetDataBase(), item), IID_IITEMDRAWINGCACHE);
        if (cache) cache->Invalidate();
        const int32 at = fExcludedItems.Location(item);
        if (add && at < 0) fExcludedItems.Append(item);
        else if (!add && at >= 0) fExcludedItems.Remove(at);
    }
}

void LayoutRenderer::ResetGfxCache() {
    fRecordingsShownWhole.clear();
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    MakeGLContextCurrent();
    SweepDocumentItemCaches(controlData ? controlData->GetDocument() : nullptr);
    // The OpenGL surface hands its compositor over again when it attaches.
    DropGfxCache();
}

void LayoutRenderer::UpdateGfxCache() {
    // Only a view whose compositor has an OpenGL context has GPU resources
    // of the items to sweep.
    if (!fGfx.GetContext() || !MakeGLContextCurrent()) return;
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    if (controlData) SweepDocumentItemCaches(controlData->GetDocument());
}

// --- The GPU decision -------------------------------------------------------------

bool16 LayoutRenderer::InitGPU() {
    // The decision is made once, and applied again on every call.
    if (!fGPUInitialised) {
        fGPUInitialised = true;
        fGPUWanted = CanUseGPU() != 0;
    }
    return SetGPUEnabled(fGPUWanted ? 1 : 0, 1);
}

bool16 LayoutRenderer::IsGPUActive() { return fGPUInitialised && fGPUWanted && !fGPUSuspended ? 1 : 0; }

IControlView* LayoutRenderer::FindOpenGLWidget() const {
    InterfacePtr<IPanelControlData> panel(GetBoss(), IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(kLayoutOpenGLViewWidgetID, IPanelControlData::kAnyDepth) : nullptr;
}

bool16 LayoutRenderer::CanUseGPU() {
    if (fFallbackPending) return 0;
    if (!GPUUsable()) return 0;
    if (!GPUPreferenceAllows()) return 0;
    if (!FindOpenGLWidget()) return 0;
    // The window's preview state: the host's windows have none; one that
    // exists is taken as on, since its answer cannot be read.
    InterfacePtr<IWidgetParent> parent(GetBoss(), IID_IWIDGETPARENT);
    InterfacePtr<IZQUnknown> previewState(parent ? parent->QueryParentFor(IID_IWINDOWPREVIEWSTATE) : nullptr);
    return previewState ? 0 : 1;
}

bool16 LayoutRenderer::SetGPUEnabled(bool16 on, bool16 quiet) {
    if (fGPUSuspended) return 0;
    if (on && (fFallbackPending || !GPUUsable() || !GPUPreferenceAllows())) return 0;
    // The host has no text offscreen (the caret's pixels) to hand over.
    IControlView* widget = FindOpenGLWidget();
    if (widget) {
        fGPUWanted = on != 0;
        InterfacePtr<ILayoutController> controller(GetBoss(), IID_ILAYOUTCONTROLLER);
        if (controller) controller->InvalidateContentRegion(nullptr, true);
        if (!on && !quiet) {
            // The view repaints at once, through the processor.
            const bool suspended = fGPUSuspended;
            fGPUSuspended = true;
            InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
            if (view) view->ForceRedraw(nullptr, 1);
            fGPUSuspended = suspended;
        }
        widget->Show(on);
    }
    InterfacePtr<ILayoutControlData> controlData(GetBoss(), IID_ILAYOUTCONTROLDATA);
    Utils<IDocumentWindowUtils> windows;
    if (windows && controlData) windows->UpdateDocumentWindows(controlData->GetDocument());
    return widget ? on : 0;
}

void LayoutRenderer::SwitchGPUSuspension(bool suspend) {
    IControlView* widget = FindOpenGLWidget();
    if (!widget || !(widget->IsVisible(0) || fGPUSuspended)) return;
    fGPUSuspended = suspend;
    InterfacePtr<ILayoutController> controller(GetBoss(), IID_ILAYOUTCONTROLLER);
    if (controller) controller->InvalidateContentRegion(nullptr, true);
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    if (view) view->ForceRedraw(nullptr, 1);
    widget->Show(fGPUSuspended ? 0 : 1);
}

void LayoutRenderer::ScheduleFallbackToCPU() {
    fFallbackPending = true;
    // The view already went to the processor: the switch and its usage
    // event happen once.
    if (fFallenBack) return;
    if (!fFallbackTimer) fFallbackTimer = CreateObject2<ITimer>(kTimerBoss);
    if (fFallbackTimer) fFallbackTimer->Start(&LayoutRenderer::FallbackToCPU, 0, this);
}

int32 LayoutRenderer::FallbackToCPU(void* context) {
    if (auto* renderer = static_cast<LayoutRenderer*>(context)) {
        // Releasing the timer ends it, here inside its own call.
        if (ITimer* timer = std::exchange(renderer->fFallbackTimer, nullptr)) timer->Release();
        renderer->MakeGLContextCurrent();
        InterfacePtr<ILayoutControlData> controlData(renderer->GetBoss(), IID_ILAYOUTCONTROLDATA);
        if (controlData) {
            Utils<ILayoutUIUtils> layoutUtils;
            if (layoutUtils) layoutUtils->InvalidateDocumentItemCaches(controlData->GetDocument());
            SweepDocumentItemCaches(controlData->GetDocument());
        }
        renderer->SetGPUEnabled(0, 1);
        renderer->fFallenBack = true;
    }
    InterfacePtr<IUsageLogService> usage(GetExecutionContextSession(), IID_IUSAGELOGSERVICE);
    if (usage) usage->Log("GPU", "GPU", "FallbackToCPU", 0);
    return -1;
}

bool LayoutRenderer::CheckPortError(const TYV_NT_MT::ZEBGraphixPortRef& port) {
    using namespace TYV_NT_MT;
    if (!port.ref || !port.graphixPortMethods) return false;
    auto getError = TYVMethod<ZEBGraphixPortGetTYVErrorProc>(port.graphixPortMethods,
                                                             ZEBGraphixPortTraits::IndexOf("GetTYVError"));
    if (!getError) return false;
    const CTYVError error(getError(port.ref.Get()));
    if (!error.Error()) return false;
    ScheduleFallbackToCPU();
    return true;
}

bool LayoutRenderer::IsGPUPreviewOn() { return (LayoutDrawFlags() & kLayoutDrawFlagGPUPreview) != 0; }

// --- Scrolling the view's pixels -----------------------------------------------

void LayoutRenderer::ScrollView(const ZQPoint& delta) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    if (!IsGPUActive()) ScrollOffscreen(delta);
    else ScrollOnGPU(delta);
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

void LayoutRenderer::ApplyVisibilityOnce(const SpreadGraphic& graphic, const TYV_NT_MT::TYVRef& recorded,
                                         const UIDRef& spread, uint32 flags, GraphicsData* data,
                                         std::vector<ShownWholeRecording>& shownWhole) const {
    // Walking a recording of thousands of items costs every paint (every
    // strip a scroll uncovers) about what drawing it does: a recording that
    // asks nothing of the drawing is walked once, when it is new, and a new
    // one walks only the pieces the recordings shown whole before lack (a
    // drag frame's new recording: the dragged items').
    const auto known = std::find_if(fRecordingsShownWhole.begin(), fRecordingsShownWhole.end(),
                                    [&](const ShownWholeRecording& r) { return r.recording.Get() == recorded.Get(); });
    if (recorded && known != fRecordingsShownWhole.end()) {
        shownWhole.push_back(*known);
        return;
    }
    // A recording made again from one shown whole shares all but the pieces
    // it put in place of that one's: those alone are walked.
    TYVObjectPtr before = nullptr;
    std::vector<TYVObjectPtr> placed;
    if (recorded && qvh::gfx::GetRecordedAgainChanges(spread, SpreadDrawOptionsWord(GetBoss(), flags), recorded.Get(),
                                                      &before, &placed)) {
        const bool beforeShownWhole =
            std::any_of(fRecordingsShownWhole.begin(), fRecordingsShownWhole.end(),
                        [&](const ShownWholeRecording& r) { return r.recording.Get() == before; });
        if (beforeShownWhole && !ApplyGraphicVisibilityToPieces(placed, data)) {
            shownWhole.push_back(ShownWholeRecording{recorded, RecordingPieces(recorded)});
            return;
        }
    }
    if (!ApplyGraphicVisibility(graphic, data, &fRecordingsShownWhole) && recorded)
        shownWhole.push_back(ShownWholeRecording{recorded, RecordingPieces(recorded)});
}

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
    InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
    if (purge && purge->GetPurgeState() != 0) return false;
    InterfacePtr<IWidgetParent> parent(GetBoss(), IID_IWIDGETPARENT);
    InterfacePtr<IZQUnknown> previewState(parent ? parent->QueryParentFor(IID_IWINDOWPREVIEWSTATE) : nullptr);
    // The host's windows have no preview state: a state that exists is
    // treated as on, since its answer cannot be read.
    if (previewState) return false;
    // While a scroll or a gesture records (the layout scrolling information),
    // the uncovered strips are still drawn from the spreads' recorded
    // graphics: drawing them straight from the document would cost a whole
    // view's walk per strip and would not give the cached path's pixels,
    // which the view shows again once the recording stops.
    if ((LayoutDrawFlags() & kLayoutDrawFlagCachedPath) == 0) return false;
    InterfacePtr<ILayoutSimpleDrawRequest> simple(GetBoss(), IID_ILAYOUTSIMPLEDRAWREQUEST);
    if (!simple || simple->IsSimpleDrawRequested() != 0) return false;
    // Without the imaging library's graphics nothing could be recorded and
    // the cached path would draw no spread at all.
    return TYV_NT_MT::BindZEBGraphicProcs() && TYV_NT_MT::BindZEBGraphicGroupProcs() &&
           TYV_NT_MT::BindZEBGraphicBaseProcs();
}

void LayoutRenderer::DrawDocument(IGraphicsContext* context, HRGN* region, QLPlatformBitmap* backgroundBitmap,
                                  inkloom::Inkloom* drawer) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    if (UsesCachedPath(backgroundBitmap)) DrawDocumentUsingZEBGfxCache(context, region, backgroundBitmap, drawer);
    else DrawDocumentSimple(context, region, backgroundBitmap, drawer);
}

void LayoutRenderer::DrawDocumentUsingZEBGfxCache(IGraphicsContext* context, HRGN* region,
                                                  QLPlatformBitmap* backgroundBitmap, inkloom::Inkloom*) {
    if (!context || !region || !*region) return;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    InterfacePtr<ILayoutControlData> controlData(this, IID_ILAYOUTCONTROLDATA);
    if (!view || !controlData) return;

    RECT regionBox{};
    GetRgnBox(*region, &regionBox);
    const ZQRect windowArea = Intersection(ToZQRect(regionBox), ToZQRect(view->GetBBox()));
    if (windowArea.IsEmpty()) return;
    const uint32 flags = GetViewDrawFlags();
    const ZQRect dirty = context->GetViewToContentTransform().Transform(windowArea);
    ZQRect visible = ToZQRect(view->GetBBox());
    view->WindowToContentTransform(visible);
    if (visible.IsEmpty() || AllNaN(visible) || dirty.IsEmpty() || AllNaN(dirty)) return;

    Utils<ILayoutUIUtils> layoutUtils;
    UIDList spreads = layoutUtils ? layoutUtils->GetSpreadsNearRect(view.get(), visible) : UIDList{};
    if (layoutUtils && layoutUtils->IsPresentationMode(nullptr)) {
        const UIDRef& current = controlData->GetSpreadRef();
        spreads = UIDList(current.GetDataBase());
        if (current.GetDataBase() && current.GetUID() != kInvalidUID) spreads.Append(current.GetUID());
    }

    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
    InterfacePtr<IRasterPort> raster(context->GetViewPort(), IID_IRASTERPORT);
    GraphicsData gd = MakeGraphicsData(context, port.get(), raster.get(), dispatcher.get());
    if (!spreads.IsEmpty()) SendSpreadEvent(dispatcher.get(), kLayoutBeginDrawEvent, spreads.GetRef(0), &gd, flags);

    // The background only: the spreads' frames are recorded with the spreads.
    const UIDList noFrames(spreads.GetDataBase());
    if (layoutUtils) layoutUtils->DrawThemedFrame(context, controlData->GetDocument(), dirty, &noFrames);

    std::list<SpreadGraphicEntry> entries;
    std::vector<ShownWholeRecording> shownWhole;
    for (int32 i = 0; i < spreads.Length(); ++i) {
        const UIDRef spread = spreads.GetRef(i);
        TYV_NT_MT::TYVRef recorded;
        SpreadGraphic graphic = CreateSpreadGraphic(GetBoss(), fExcludedItems, spread, flags, 0, &recorded);
        ApplyVisibilityOnce(graphic, recorded, spread, flags, &gd, shownWhole);
        entries.push_back(SpreadGraphicEntry{spread, std::move(graphic.ref)});
    }
    fRecordingsShownWhole = std::move(shownWhole);
    // Sent before the spreads reach the view: the bands play them back after.
    if (!spreads.IsEmpty())
        SendSpreadEvent(dispatcher.get(), kLayoutEndDrawEvent, spreads.GetRef(spreads.Length() - 1), &gd, flags);

    SetColorEngineMPSOption(0);
    {
        BandDrawRequest request(&gd, entries, backgroundBitmap);
        DrawDocumentBands(*region, request);
    }
    SetColorEngineMPSOption(1);
    // The entries' graphics go with the list.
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
    // The window's proofing setup brackets the drawing.
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IProofing> proofing(static_cast<IProofing*>(parent ? parent->QueryParentFor(IID_IPROOFING) : nullptr));
    InterfacePtr<IRasterPort> raster(context->GetViewPort(), IID_IRASTERPORT);
    if (proofing) {
        if (!raster) ReportFromRenderer("QLLayoutControlView::DrawDocument  failed to get raster port from viewport");
        proofing->BeginProofing(raster.get());
        proofing->BeginProofingStep2();
    } else {
        ReportFromRenderer("iProofing");
    }
    auto endProofing = [&] {
        if (!proofing) return;
        proofing->EndProofing(raster.get());
        proofing->EndProofingStep2();
    };

    auto undo = [&] {
        port->Restore();
        drawing->EndRegion();
    };
    ZQRect visible = ToZQRect(view->GetBBox());
    view->WindowToContentTransform(visible);
    if (visible.IsEmpty() || AllNaN(visible) || dirty.IsEmpty() || AllNaN(dirty)) {
        endProofing();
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
        // As the recorded path does: the spread shown is the one clicked next.
        qvh::gfx::PrepareHitTestBounds(spread.GetDataBase(), spread.GetUID());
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

    endProofing();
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

namespace {

// The rectangles of `region` the overlay is drawn for one by one, each under
// its own clip; empty when one drawing for the region's box does better. A
// strip a scroll uncovers and a line along another side are two small
// rectangles whose box is the whole view: drawn one by one, they cost the
// adornments in them, not every adornment of the view. Only rectangles on
// whole device pixels are taken apart: there the pixels under each clip are
// exactly those of one drawing under the whole region's clip, where an edge
// inside a device pixel would blend the two drawings.
std::vector<RECT> OverlayPieces(HRGN region, const RECT& box, float deviceFactor) {
    constexpr size_t kMostPieces = 16;
    std::vector<RECT> rects;
    if (!region || !GetRegionRectData(region, rects) || rects.size() < 2 || rects.size() > kMostPieces) return {};
    auto whole = [&](LONG v) {
        const double device = static_cast<double>(v) * deviceFactor;
        return std::fabs(device - std::round(device)) < 1e-6;
    };
    double area = 0;
    for (const RECT& r : rects) {
        if (!whole(r.left) || !whole(r.top) || !whole(r.right) || !whole(r.bottom)) return {};
        area += static_cast<double>(r.right - r.left) * (r.bottom - r.top);
    }
    const double boxArea = static_cast<double>(box.right - box.left) * (box.bottom - box.top);
    if (area * 2 > boxArea) return {};
    return rects;
}

} // namespace

void LayoutRenderer::DrawPanelOverlay(IGraphicsContext* context, ISelectionManager* selection, HRGN region) {
    // The panel-overlay widget, which would draw instead, does not exist in
    // the host: the view's overlay is drawn for the region's area.
    if (!context) return;
    IControlView* view = context->GetView();
    RECT box = view ? view->GetBBox() : RECT{};
    if (region) GetRgnBox(region, &box);
    InterfacePtr<IGraphicsPort> port(context->GetViewPort(), IID_IGRAPHICSPORT);
    const std::vector<RECT> pieces =
        port && view ? OverlayPieces(region, box, QV::os_utils::GetViewScaleFactorReal(view)) : std::vector<RECT>{};
    if (pieces.empty()) {
        layout_overlay::DrawViewOverlay(context, selection, ToZQRect(box));
        return;
    }
    for (const RECT& piece : pieces) {
        // The clip in view units (the context's region clip was made so).
        port->Save();
        const ZQMatrix current = port->GetCurrentMatrix();
        port->SetCurrentMatrix(ZQMatrix{});
        port->ClipToRect(ToZQRect(piece));
        port->SetCurrentMatrix(current);
        layout_overlay::DrawViewOverlay(context, selection, ToZQRect(piece));
        port->Restore();
    }
}
