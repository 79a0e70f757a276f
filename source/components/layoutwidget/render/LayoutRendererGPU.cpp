// The GPU half of the layout renderer: the compositor of the view's OpenGL
// surface, the GPU paint of the view, the drawing of spreads, drawing
// functions and selection feedback into the compositor's layer port, and the
// scrolling of the compositor's pixels.
//
// Everything drawn into the layer port is a recorded graphic played back by
// the imaging library, as the processor's cached path plays the spreads back
// in bands; what the compositor shows is read back into the window.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "handles/AdornmentDrawing.h"
#include "render/LayoutRenderer.h"
#include "render/LayoutSpreadGraphics.h"
#include "render/LayoutViewOverlay.h"
#include "inval/QLLayoutController.h"
#include "private/imaging/TYVCreation.h"
#include "private/imaging/TYVError.h"
#include "private/imaging/TYVProcTables.h"
#include "public/includes/ZQRealHelpers.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutScrollingInfo.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "utils/LayoutRectConversions.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "doc/item_shape.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/recording_port.h"
#include "gfx/view_port.h"
#include "gl/gl_context.h"
#include "imaging/zeb_procs.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "sel/selection.h"
#include "sel/selection_highlight.h"
#include "session/application.h"
#include "session/workspace.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"

using namespace TYV_NT_MT;

namespace {

constexpr const char* kRendererSource = "source/components/layoutwidget/LayoutRenderer";
void Report(const char* text) { ::qvh::ReportAssertionF(kRendererSource, 0, "%s", text); }

void Check(TYVErrorPtr error) {
    if (error) ThrowTYVError(error);
}

// The layer port's option the renderer sets before it draws into it.
constexpr uint32_t kLayerPortOption = 0x20000;
// StartDrawingArea's quality value for spreads.
constexpr int32_t kSpreadDrawingQuality = 21;
// A spread is drawn a little beyond its bounds (its frame and what sticks
// out), as on the processor.
constexpr ZQReal kSpreadMargin = 5.0;

#define QV_GRAPHIX(port, Type, name) \
    TYVMethod<Type>((port).graphixPortMethods, ZEBGraphixPortTraits::IndexOf(name))

RECT BoxOf(HRGN region) {
    RECT box{};
    if (region) GetRgnBox(region, &box);
    return box;
}

bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

void DeleteRegion(HRGN region) {
    if (region) QLDeleteRegion(region);
}

// The region is deleted on every way out.
struct RegionHolder {
    HRGN region = nullptr;
    explicit RegionHolder(HRGN r) : region(r) {}
    ~RegionHolder() { DeleteRegion(region); }
    RegionHolder(const RegionHolder&) = delete;
    RegionHolder& operator=(const RegionHolder&) = delete;
};

// Device pixels of a window-unit rectangle: each edge times the scale,
// the products truncated.
void ToDevice(const RECT& r, float s, int32_t out[4]) {
    const float l = static_cast<float>(r.left) * s, t = static_cast<float>(r.top) * s;
    const float rr = static_cast<float>(r.right) * s, b = static_cast<float>(r.bottom) * s;
    out[0] = static_cast<int32_t>(std::min(l, rr));
    out[1] = static_cast<int32_t>(std::min(t, b));
    out[2] = static_cast<int32_t>(rr);
    out[3] = static_cast<int32_t>(b);
}

void ToFloats(const ZQMatrix& m, float out[6]) {
    out[0] = static_cast<float>(m.a), out[1] = static_cast<float>(m.b), out[2] = static_cast<float>(m.c);
    out[3] = static_cast<float>(m.d), out[4] = static_cast<float>(m.tx), out[5] = static_cast<float>(m.ty);
}

// A drawing function that draws the view's overlay (the selection's
// feedback, the items' badges, a tracker's feedback) for `windowBox` (window
// pixels) into the context it is given, as the processor's panel overlay
// does.
ILayoutRenderer::GfxDrawingFunction SelectionDrawing(ISelectionManager* selection, const RECT& windowBox) {
    return [selection, windowBox](IGraphicsContext* context) {
        layout_overlay::DrawViewOverlay(context, selection, ToZQRect(windowBox));
    };
}

} // namespace

// --- The compositor -------------------------------------------------------------------

void LayoutRenderer::SetGfxCache(void* compositor) {
    auto* object = static_cast<TYVObjectPtr>(compositor);
    if (object != fGfx.Get()) fGfx.Set(TYVRef(object));
    // Without a compositor the view cannot draw on the GPU.
    if (!fGfx) ScheduleFallbackToCPU();
}

void LayoutRenderer::DropGfxCache() {
    fGfx.Set(TYVRef());
}

float LayoutRenderer::ScaleFactor() const {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    return view ? QV::os_utils::GetEffectiveScaleFactor(view.get()) : 1.0f;
}

TYVRef LayoutRenderer::MakeChangedArea(HRGN region, bool viewRelative) const {
    TYVRef area = gfx_area::New();
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    if (!area || !view || !region) return area;
    const RECT box = view->GetBBox();
    const int32 dx = viewRelative ? -box.left : 0, dy = viewRelative ? -box.top : 0;
    const float s = QV::os_utils::GetEffectiveScaleFactor(view.get());
    // The pixels an edge touches partly are drawn too.
    const int32 grow = ZQRealToInt32(view->GetContentToWindowMatrix().a + 1.0);
    std::vector<RECT> rects;
    GetRegionRectData(region, rects);
    for (RECT r : rects) {
        OffsetRect(&r, dx, dy);
        InflateRect(&r, grow, grow);
        int32_t device[4];
        ToDevice(r, s, device);
        gfx_area::AddRect(area, device);
    }
    return area;
}

std::vector<std::array<int32_t, 4>> LayoutRenderer::WithinPass(const TYVRef& area) const {
    // The pixels of the area once each: the grown rectangles of a region of
    // several overlap, and an antialiased edge drawn twice comes out darker.
    // Only the pass's own area is drawn: the pass composites it alone, and
    // only there is the background laid down first, so that a drawing past
    // it (an edge's grown pixels beside a scroll's strip) would paint over
    // the moved pixels again.
    auto regionOf = [](const TYVRef& rects) {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        for (int32_t i = 0, n = gfx_area::Count(rects); region && i < n; ++i) {
            int32_t r[4];
            if (!gfx_area::RectAt(rects, i, r) || r[2] <= r[0] || r[3] <= r[1]) continue;
            HRGN part = CreateRectRgn(r[0], r[1], r[2], r[3]);
            if (part) CombineRgn(region, region, part, RGN_OR);
            DeleteRegion(part);
        }
        return region;
    };
    std::vector<std::array<int32_t, 4>> within;
    HRGN drawn = regionOf(area);
    RegionHolder drawnHolder(drawn);
    if (!drawn) return within;
    if (const TYVRef pass = fGfx.GetChangedArea()) {
        HRGN passRegion = regionOf(pass);
        RegionHolder passHolder(passRegion);
        if (passRegion) CombineRgn(drawn, drawn, passRegion, RGN_AND);
    }
    std::vector<RECT> rects;
    GetRegionRectData(drawn, rects);
    for (const RECT& r : rects)
        within.push_back({static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
                          static_cast<int32_t>(r.bottom)});
    return within;
}

// --- Recording drawing functions ------------------------------------------------------

TYVRef LayoutRenderer::RecordIntoGraphic(const GfxDrawingFunction& function) {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    InterfacePtr<IRecordingPort> recording(static_cast<IRecordingPort*>(::CreateObject(kRecordingPortBoss, IID_IRECORDINGPORT)));
    if (!view || !recording) return {};
    recording->Init();
    InterfacePtr<IViewPort> viewPort(recording.get(), IID_IVIEWPORT);
    InterfacePtr<IRasterPort> raster(recording.get(), IID_IRASTERPORT);
    const float s = QV::os_utils::GetEffectiveScaleFactor(view.get());
    if (raster) raster->SetScale(s);
    const RECT box = view->GetBBox();
    {
        const ZQMatrix matrix = view->GetContentToWindowMatrix() * ZQMatrix::Translation(-box.left, -box.top);
        ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> context(viewPort.get(), matrix, view.get(),
                                                                                nullptr);
        if (!function) throw std::bad_function_call();
        function(&context);
    }
    TYVRef recorded = TYVRef::Adopt(recording->GetRecordedGraphic());
    const ZEBGraphicProcs* graphics = BindZEBGraphicProcs();
    const ZEBGraphicGroupProcs* groups = BindZEBGraphicGroupProcs();
    if (!recorded || !graphics || !groups ||
        graphics->Proc<ZEBGraphicGetTypeProc>(ZEBGraphicProcs::IndexOf("GetType"))(recorded.Get()) != 1)
        return {};
    // The group into device pixels: the recording is finished (and cannot
    // change), so a group around it takes the scale.
    SpreadGraphic wrapper = MakeGraphicGroupValue();
    if (!wrapper.ref || !wrapper.groupProcs) return {};
    const float m[6] = {s, 0, 0, s, 0, 0};
    Check(groups->Proc<ZEBGraphicGroupSetGroupMatrixProc>(ZEBGraphicGroupProcs::IndexOf("SetGroupMatrix"))(
        wrapper.ref.Get(), m));
    Check(groups->Proc<ZEBGraphicGroupAppendGraphicProc>(ZEBGraphicGroupProcs::IndexOf("AppendGraphic"))(
        wrapper.ref.Get(), recorded.Get()));
    Check(groups->Proc<ZEBGraphicGroupFinalizeGroupProc>(ZEBGraphicGroupProcs::IndexOf("FinalizeGroup"))(
        wrapper.ref.Get()));
    return wrapper.ref;
}

void LayoutRenderer::DrawRegionBackground(IGraphicsContext* context, HRGN region) {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    InterfacePtr<ILayoutControlData> controlData(GetBoss(), IID_ILAYOUTCONTROLDATA);
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    Utils<ILayoutUIUtils> layoutUtils;
    if (!view || !port || !layoutUtils) return;
    ZQRect R = ToZQRect(BoxOf(region));
    view->WindowToContentTransform(R);
    port->Save();
    std::vector<RECT> rects;
    if (region) GetRegionRectData(region, rects);
    if (!rects.empty()) {
        port->NewPath();
        for (const RECT& r : rects) {
            ZQRect content = ToZQRect(r);
            view->WindowToContentTransform(content);
            port->AddRectToPath(content);
        }
        port->Clip();
    }
    const UIDList noFrames;
    layoutUtils->DrawThemedFrame(context, controlData ? controlData->GetDocument() : nullptr, R, &noFrames);
    port->Restore();
}

void LayoutRenderer::DrawGraphicInto(const ZEBGraphixPortRef& port, const TYVRef& graphic) {
    if (!port.ref || !graphic) return;
    Check(QV_GRAPHIX(port, ZEBGraphixPortDrawGraphicProc, "DrawGraphic")(port.ref.Get(), graphic.Get()));
}

void LayoutRenderer::SetLayerPortOption(const ZEBGraphixPortRef& port) {
    if (!port.ref) return;
    uint32_t previous = 0;
    Check(QV_GRAPHIX(port, ZEBPortOptionsProc, "PortOptions")(port.ref.Get(), 1, kLayerPortOption, &previous));
}

// --- The GPU paint ----------------------------------------------------------------------

void LayoutRenderer::DrawSelection(HRGN region) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    if (ScreenUpdatesHeld()) return;
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    InterfacePtr<ILayoutController> controller(GetBoss(), IID_ILAYOUTCONTROLLER);
    if (!view || !controller) return;
    TYVRef changed = MakeChangedArea(region, false);
    if (fGfx.CompositionCount() > 0) {
        controller->InvalidateOverlayRegion(region, false);
        return;
    }
    if (!fGfx) {
        // A GPU view without its compositor would stay blank: the view goes
        // to the processor.
        ScheduleFallbackToCPU();
        return;
    }
    const uint32_t flags = fGfx.OpenPass(GfxCompositor::kModeView, changed.Get(), nullptr);
    if (!flags) return;
    {
        GfxPassScope pass(fGfx, changed);
        HRGN content = nullptr;
        if (flags & GfxCompositor::kNeedsFullWindow) {
            int32_t bounds[4];
            fGfx.GetBounds(bounds);
            gfx_area::AddRect(changed, bounds);
            const RECT box = view->GetBBox();
            content = CreateRectRgnIndirect(&box);
        } else {
            content = controller->CopyContentRegion();
        }
        RegionHolder contentHolder(content);
        if (HasArea(BoxOf(content))) {
            controller->ClearContentRegion();
            {
                GfxZEBScope zeb(fGfx);
                if (zeb.Port().ref) {
                    SetLayerPortOption(zeb.Port());
                    TYVRef background =
                        RecordIntoGraphic([this, content](IGraphicsContext* c) { DrawRegionBackground(c, content); });
                    DrawGraphicInto(zeb.Port(), background);
                }
            }
            DrawSpreadsInRegion(content, GetViewDrawFlags());
        }

        // The selection and the overlays.
        InterfacePtr<ILayoutControlData> controlData(GetBoss(), IID_ILAYOUTCONTROLDATA);
        Utils<ISelectionUtils> selectionUtils;
        InterfacePtr<ISelectionManager> selection(
            selectionUtils && controlData ? selectionUtils->QueryViewSelectionManager(controlData.get()) : nullptr);
        if (!selection) Report("selectionManager");
        // The host's panel overlay shows nothing of its own.
        if (layout_overlay::ViewDrawsOverContent(selection.get(), view.get())) {
            HRGN copy = CreateRectRgn(0, 0, 0, 0);
            RegionHolder copyHolder(copy);
            CombineRgn(copy, region, nullptr, RGN_COPY);
            const RECT box = view->GetBBox();
            OffsetRgn(copy, box.left, box.top);
            if (!DrawTextOffscreen(copy)) DrawGfxCacheToPort(copy, SelectionDrawing(selection.get(), BoxOf(copy)));
        } else {
            fGfx.CacheCompositorImage();
            // The OpenGL surface's overlay child draws nothing in the host:
            // there is no image of it to draw.
        }
        pass.End();
    }
    controller->ClearOverlayRegion();
    if (fGfx.HasError()) ScheduleFallbackToCPU();
}

void LayoutRenderer::DrawInvalidRegion(HRGN region, int32 flags) {
    InterfacePtr<ILayoutController> controller(GetBoss(), IID_ILAYOUTCONTROLLER);
    if (!controller) return;
    HRGN owned = region ? nullptr : controller->CopyContentRegion();
    RegionHolder holder(owned);
    if (!region) region = owned;
    if (fGfx.CompositionCount() < 2) {
        controller->ClearContentRegion();
        DrawSpreadsInRegion(region, GetViewDrawFlags() | static_cast<uint32>(flags));
    }
}

void LayoutRenderer::DrawSpreadsInRegion(HRGN region, uint32 flags) {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    InterfacePtr<ILayoutControlData> controlData(GetBoss(), IID_ILAYOUTCONTROLDATA);
    Utils<ILayoutUIUtils> layoutUtils;
    if (!view || !controlData || !layoutUtils || !region) return;
    ZQRect visible = ToZQRect(view->GetBBox());
    view->WindowToContentTransform(visible);
    UIDList spreads = layoutUtils->GetSpreadsNearRect(view.get(), visible);
    SweepDocumentItemCaches(controlData->GetDocument());
    if (layoutUtils->IsPresentationMode(nullptr)) {
        const UIDRef& current = controlData->GetSpreadRef();
        spreads = UIDList(current.GetDataBase());
        if (current.GetDataBase() && current.GetUID() != kInvalidUID) spreads.Append(current.GetUID());
    }
    DrawSpreadsOnGPU(spreads, region, flags);
}

void LayoutRenderer::DrawSpreadsOnGPU(const UIDList& spreads, HRGN region, uint32 flags) {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    if (!view || !fGfx || spreads.IsEmpty()) return;
    const ZQMatrix contentToWindow = view->GetContentToWindowMatrix();

    // The spreads' area in window pixels.
    ZQRect U;
    bool any = false;
    for (int32 i = 0; i < spreads.Length(); ++i) {
        InterfacePtr<IShape> shape(spreads.GetRef(i), IID_ISHAPE);
        InterfacePtr<ITransform> transform(spreads.GetRef(i), IID_ITRANSFORM);
        if (!shape) continue;
        ZQRect bounds = shape->GetBoundsInSpace(IShape::kInnerCoordinateSpace, ZQMatrix{});
        if (transform) bounds = transform->GetInnerToPasteboardMatrix().Transform(bounds);
        bounds = contentToWindow.Transform(bounds.Inset(-kSpreadMargin, -kSpreadMargin));
        if (bounds.IsEmpty()) continue;
        U = any ? ZQRect{std::min(U.left, bounds.left), std::min(U.top, bounds.top), std::max(U.right, bounds.right),
                         std::max(U.bottom, bounds.bottom)}
                : bounds;
        any = true;
    }
    if (!any) return;
    const RECT u{static_cast<LONG>(std::floor(U.left)), static_cast<LONG>(std::floor(U.top)),
                 static_cast<LONG>(std::ceil(U.right)), static_cast<LONG>(std::ceil(U.bottom))};
    HRGN R = CreateRectRgnIndirect(&u);
    RegionHolder holder(R);
    CombineRgn(R, R, region, RGN_AND);
    if (!HasArea(BoxOf(R))) return;

    // The graphics, with what must not show here hidden.
    std::vector<SpreadGraphic> graphics;
    {
        NonMarkingZEBGraphicsContext nonMarking(view.get());
        std::vector<ShownWholeRecording> shownWhole;
        for (int32 i = 0; i < spreads.Length(); ++i) {
            TYVRef recorded;
            SpreadGraphic graphic =
                CreateSpreadGraphic(GetBoss(), fExcludedItems, spreads.GetRef(i), flags, 1, &recorded);
            ApplyVisibilityOnce(graphic, recorded, spreads.GetRef(i), flags, nonMarking.GetGraphicsData(), shownWhole);
            graphics.push_back(std::move(graphic));
        }
        fRecordingsShownWhole = std::move(shownWhole);
    }
    const float s = QV::os_utils::GetEffectiveScaleFactor(view.get());

    // The layer port. The host converts no colour (device RGB): the port
    // gets no colour space of the document.
    ZEBGraphixPortRef port = fGfx.GetLayerPort(nullptr);
    if (!port.ref) return;
    if (CheckPortError(port)) return;

    // Render options, as the bands set them for the GPU.
    TYVRef options = NewZEBRenderOptions(0);
    const ZEBRenderOptionsProcs* optionProcs = BindZEBRenderOptionsProcs();
    if (options && optionProcs) {
        auto proc = [&](std::size_t index) { return optionProcs->Entry(index); };
        Check(reinterpret_cast<ZEBPortOptionsProc>(proc(ZEBRenderOptionsProcs::IndexOf("PortOptions")))(options.Get(), 1,
                                                                                                        3, nullptr));
        Check(reinterpret_cast<ZEBRenderOptionsSetGroupPortOptionsMaskProc>(
            proc(ZEBRenderOptionsProcs::IndexOf("SetGroupPortOptionsMask")))(options.Get(), 0xFFFFFFFCu));
        Check(reinterpret_cast<ZEBRenderOptionsSetGreekInfoProc>(proc(ZEBRenderOptionsProcs::IndexOf("SetGreekInfo")))(
            options.Get(), ZQRealToInt32(GreekingThreshold() * s)));
        TYVRef grey = NewZEBBaseColorSpace(0, 0, true, false, false, false);
        const float components[1] = {0.4f};
        Check(reinterpret_cast<ZEBRenderOptionsSetGreekColorProc>(proc(ZEBRenderOptionsProcs::IndexOf("SetGreekColor")))(
            options.Get(), grey.Get(), components, 1));
        const int16_t visibility[1] = {1};
        Check(reinterpret_cast<ZEBRenderOptionsSetVisibilityProc>(proc(ZEBRenderOptionsProcs::IndexOf("SetVisibility")))(
            options.Get(), visibility, 1));
    }

    // Content to device pixels of the compositor's window, as the bands
    // compute theirs (in double precision, then single).
    const RECT box = view->GetBBox();
    float matrix[6];
    ToFloats(contentToWindow * ZQMatrix::Translation(-box.left, -box.top) * ZQMatrix::Scaling(s, s), matrix);
    uint32_t optionsWord = kLayerPortOption;
    InterfacePtr<ILayoutScrollingInfo> scrolling(GetBoss(), IID_ILAYOUTSCROLLINGINFO);
    if (!scrolling) Report("scrollingInfo");
    else if (scrolling->IsRecording() != 0) optionsWord |= 1;

    // A region of several rectangles (the L a diagonal scroll uncovers) is
    // drawn one rectangle at a time, as the processor's bands draw it: a
    // drawing area's box holds pixels that are not part of the region (the
    // pixels a scroll moved), which a drawing over the box would change.
    for (const std::array<int32_t, 4>& piece : WithinPass(MakeChangedArea(R, true))) {
        TYVRef changed = gfx_area::New();
        if (!changed) continue;
        gfx_area::AddRect(changed, piece.data());
        int8_t draw = 0;
        Check(QV_GRAPHIX(port, ZEBGraphixPortStartDrawingAreaProc, "StartDrawingArea")(
            port.ref.Get(), matrix, optionsWord, changed.Get(), kSpreadDrawingQuality, options.Get(), &draw));
        if (draw) {
            auto endDrawing = QV_GRAPHIX(port, ZEBGraphixPortEndDrawingProc, "EndDrawing");
            try {
                for (const SpreadGraphic& graphic : graphics) DrawGraphicInto(port, graphic.ref);
            } catch (...) {
                if (TYVErrorPtr error = endDrawing(port.ref.Get(), 0)) ThrowTYVError(error);
                throw;
            }
            Check(endDrawing(port.ref.Get(), 0));
        }
        if (CheckPortError(port)) return;
    }
    fGfx.CompositeLayerPort(port);
}

ZQReal LayoutRenderer::GreekingThreshold() const {
    // The drawing manager's threshold (device pixels) per window pixel, as
    // the bands of the processor greek with it; the host's draw-options sets
    // carry no threshold of their own.
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    if (!view) return kDefaultGreekingThreshold;
    NonMarkingZEBGraphicsContext nonMarking(view.get());
    InterfacePtr<IDrawManager> drawManager(nonMarking.GetGraphicsData()->graphicsPort, IID_IDRAWMANAGER);
    const ZQReal threshold = drawManager ? drawManager->GetGreekingThreshold() : kDefaultGreekingThreshold;
    const float s = QV::os_utils::GetEffectiveScaleFactor(view.get());
    return s > 0 ? threshold / s : threshold;
}

// --- Other code's drawing into the compositor -------------------------------------

uint8_t LayoutRenderer::AddGfxCacheDirtyArea(HRGN area, uint8_t* needsFullWindow) {
    TYVRef changed = MakeChangedArea(area, true);
    return fGfx.StartCompositing(GfxCompositor::kModeView, changed.Get(), needsFullWindow, nullptr);
}

void LayoutRenderer::SetGfxCacheEnabled(bool16 withChangedArea) { fGfx.EndPassWithChangedArea(withChangedArea != 0); }

void LayoutRenderer::DrawGfxCacheToPort(HRGN area, const GfxDrawingFunction& function) {
    fGfx.CacheCompositorImage();
    GfxZEBScope zeb(fGfx);
    if (!zeb.Port().ref) return;
    SetLayerPortOption(zeb.Port());
    // The host's imaging library has no image leaves to carry a drawing
    // made in a pixel buffer: the function is drawn into the layer port
    // directly (as with the GPU preview on).
    DrawFunctionIntoPort(zeb.Port(), function, area);
}

void LayoutRenderer::DrawFunctionIntoPort(const ZEBGraphixPortRef& port, const GfxDrawingFunction& function,
                                          HRGN region) {
    // The function is recorded as a graphic in device pixels of the window
    // and played into the port.
    TYVRef graphic = RecordIntoGraphic(function);
    DrawGraphicInto(port, graphic);
    (void)region;   // the host's region observer and panel overlay draw nothing
    CheckPortError(port);
}

bool16 LayoutRenderer::DrawTextOffscreen(HRGN) {
    // The host has no text offscreen (the text caret comes with text
    // editing): nothing is drawn, and the selection is drawn instead.
    return 0;
}

void LayoutRenderer::DrawSelectionFeedback(void* path) {
    if (!fGfx) return;
    int32_t bounds[4];
    fGfx.GetBounds(bounds);
    const int32_t box[4] = {std::min(bounds[0], bounds[2]), std::min(bounds[1], bounds[3]), bounds[2], bounds[3]};
    TYVRef changed = gfx_area::New();
    gfx_area::AddRect(changed, box);
    // Opened whatever the whole-window flag says: the feedback pass names
    // the whole window already.
    if (fGfx.CompositionCount() > 0) {
        fGfx.StartCompositing(GfxCompositor::kModeFeedback, changed.Get(), nullptr, nullptr);
    } else if (!fGfx.OpenPass(GfxCompositor::kModeFeedback, changed.Get(), nullptr)) {
        return;
    }
    GfxPassScope pass(fGfx, changed);
    fGfx.CacheCompositorImage();
    {
        GfxZEBScope zeb(fGfx);
        if (zeb.Port().ref) {
            InterfacePtr<ILayoutControlData> controlData(GetBoss(), IID_ILAYOUTCONTROLDATA);
            Utils<ISelectionUtils> selectionUtils;
            InterfacePtr<ISelectionManager> selection(
                selectionUtils && controlData ? selectionUtils->QueryViewSelectionManager(controlData.get()) : nullptr);
            if (!selection) Report("selectionManager");
            InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
            if (layout_overlay::ViewDrawsOverContent(selection.get(), view.get())) {
                const RECT viewBox = view ? view->GetBBox() : RECT{};
                DrawGraphicInto(zeb.Port(), RecordIntoGraphic(SelectionDrawing(selection.get(), viewBox)));
            }
            fGfx.XORBlendMode(static_cast<TYVObjectPtr>(path), 1);
        }
    }
    pass.End();
}

void LayoutRenderer::ReleaseCachedPort() {
    // No pixel buffer is kept: the drawing functions draw into the layer
    // port directly (see DrawGfxCacheToPort).
}

// --- Scrolling the compositor's pixels -----------------------------------------------

void LayoutRenderer::ScrollOnGPU(const ZQPoint& delta) {
    InterfacePtr<IControlView> view(GetBoss(), IID_ICONTROLVIEW);
    if (!view) return;
    TYVRef changed = gfx_area::New();
    const float s = QV::os_utils::GetEffectiveScaleFactor(view.get());
    const int32_t offset[2] = {ZQRealToInt32(delta.x * s), ZQRealToInt32(delta.y * s)};
    InterfacePtr<ILayoutController> controller(GetBoss(), IID_ILAYOUTCONTROLLER);
    if (!controller) Report("controller");
    if (fGfx.CompositionCount() > 0) {
        if (controller) controller->InvalidateContentRegion(nullptr, false);
        return;
    }
    if (controller) {
        HRGN pending = controller->CopyInvalidRegion();
        RegionHolder holder(pending);
        if (pending && HasArea(BoxOf(pending))) {
            OffsetRgn(pending, offset[0], offset[1]);
            changed = MakeChangedArea(pending, true);
        }
    }
    if (!fGfx) return;
    const RECT box = view->GetBBox();
    // Where the view's far edge falls inside a device pixel (a scale factor
    // of 1.5), the layer's last row or column is only partly covered by the
    // view's drawing. A scroll towards that edge moves it in beside the strip
    // it uncovers: it is drawn again, whole.
    int32_t bounds[4] = {0, 0, 0, 0};
    if (changed && fGfx.GetBounds(bounds)) {
        const double right = static_cast<double>(box.right - box.left) * s;
        const double bottom = static_cast<double>(box.bottom - box.top) * s;
        if (offset[0] > 0 && right != std::floor(right)) {
            const int32_t column = static_cast<int32_t>(std::floor(right)) - offset[0];
            const int32_t edge[4] = {column, bounds[1], column + 1, bounds[3]};
            if (column >= bounds[0]) gfx_area::AddRect(changed, edge);
        }
        if (offset[1] > 0 && bottom != std::floor(bottom)) {
            const int32_t row = static_cast<int32_t>(std::floor(bottom)) - offset[1];
            const int32_t edge[4] = {bounds[0], row, bounds[2], row + 1};
            if (row >= bounds[1]) gfx_area::AddRect(changed, edge);
        }
    }
    if (!fGfx.OpenPass(GfxCompositor::kModeView, changed.Get(), offset)) return;
    GfxPassScope pass(fGfx, changed);

    HRGN exposed = CreateRectRgn(0, 0, 0, 0);
    RegionHolder exposedHolder(exposed);
    if (TYVRef own = fGfx.GetChangedArea()) {
        changed = std::move(own);
        pass.SetChangedArea(changed);
    }
    // The view's pixels that touch the pass's device pixels, rounded outward:
    // a device pixel a view pixel only partly covers is drawn whole (the
    // layer port keeps the drawing within the pass's own area).
    for (int32_t i = 0, n = gfx_area::Count(changed); i < n; ++i) {
        int32_t d[4];
        if (!gfx_area::RectAt(changed, i, d)) continue;
        RECT r{static_cast<LONG>(std::floor(static_cast<float>(d[0]) / s)),
               static_cast<LONG>(std::floor(static_cast<float>(d[1]) / s)),
               static_cast<LONG>(std::ceil(static_cast<float>(d[2]) / s)),
               static_cast<LONG>(std::ceil(static_cast<float>(d[3]) / s))};
        OffsetRect(&r, box.left, box.top);
        HRGN part = CreateRectRgnIndirect(&r);
        CombineRgn(exposed, exposed, part, RGN_OR);
        DeleteRegion(part);
    }
    InterfacePtr<ILayoutScrollingInfo> scrolling(GetBoss(), IID_ILAYOUTSCROLLINGINFO);
    if (scrolling) {
        scrolling->OffsetExposedRegion(POINT{ZQRealToInt32(delta.x), ZQRealToInt32(delta.y)});
        scrolling->AddExposedRegion(exposed);
    }
    {
        GfxZEBScope zeb(fGfx);
        if (zeb.Port().ref) {
            SetLayerPortOption(zeb.Port());
            TYVRef background =
                RecordIntoGraphic([this, exposed](IGraphicsContext* c) { DrawRegionBackground(c, exposed); });
            DrawGraphicInto(zeb.Port(), background);
        }
    }
    DrawSpreadsInRegion(exposed, GetViewDrawFlags());

    InterfacePtr<ILayoutControlData> controlData(GetBoss(), IID_ILAYOUTCONTROLDATA);
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> selection(
        selectionUtils && controlData ? selectionUtils->QueryViewSelectionManager(controlData.get()) : nullptr);
    if (!selection) Report("selectionManager");
    if (layout_overlay::ViewDrawsOverContent(selection.get(), view.get()) && !DrawTextOffscreen(exposed))
        DrawGfxCacheToPort(nullptr, SelectionDrawing(selection.get(), box));
    pass.End();
}

bool LayoutRenderer::MakeGLContextCurrent() {
    if (!CanUseGPU()) return true;
    IControlView* widget = FindOpenGLWidget();
    if (widget && !widget->IsVisible(0)) return false;
    auto* context = static_cast<qvh::gl::Context*>(fGfx.GetContext());
    if (context && qvh::gl::GetCurrentContext() != context) qvh::gl::MakeCurrent(context);
    return true;
}
