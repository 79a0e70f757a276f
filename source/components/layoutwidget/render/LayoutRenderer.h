#pragma once
// The renderer of one layout view (ILayoutRenderer, on the layout widget's
// boss). Draws on the processor, either straight into the view (the simple
// path) or through recorded spread graphics played back in bands (the
// cached path). It decides per view whether the GPU draws instead, and
// sends the view to the processor for good when the GPU fails; on the GPU
// it draws through the compositor of the view's OpenGL surface
// (LayoutRendererGPU.cpp).
#include <array>
#include <vector>

#include "public/interfaces/ILayoutRenderer.h"
#include "private/imaging/TYVClientClasses.h"
#include "render/GfxCompositor.h"
#include "render/LayoutSpreadGraphics.h"
#include "doc/uid.h"
#include "runtime/alloc.h"
#include "win/windows.h"

class IControlView;
class ITimer;
struct GraphicsData;

class LayoutRenderer : public CZQUnknown<ILayoutRenderer>, public qvh::HostAllocated {
public:
    explicit LayoutRenderer(IZQUnknown* boss);
    ~LayoutRenderer() override;
    LayoutRenderer(const LayoutRenderer&) = delete;
    LayoutRenderer& operator=(const LayoutRenderer&) = delete;

    bool16 InitGPU() override;
    bool16 IsGPUActive() override;
    bool16 SetGPUEnabled(bool16 on, bool16 quiet) override;
    bool16 CanUseGPU() override;
    void EnterGPUContext() override { SwitchGPUSuspension(true); }
    void LeaveGPUContext() override { SwitchGPUSuspension(false); }
    uint8_t HasFallenBackToCPU() override { return fGPUSuspended ? 1 : 0; }

    void DrawDocument(IGraphicsContext* context, HRGN* region, QLPlatformBitmap* backgroundBitmap,
                      inkloom::Inkloom* drawer) override;
    void DrawPanelOverlay(IGraphicsContext* context, ISelectionManager* selection, HRGN region) override;

    void DrawSelection(HRGN region) override;
    void ScrollView(const ZQPoint& delta) override;
    void ReleaseCachedPort() override;
    void SetGfxCache(void* compositor) override;
    void ResetGfxCache() override;
    void* GetGfxCache() override { return fGfx.Get(); }
    uint8_t AddGfxCacheDirtyArea(HRGN area, uint8_t* needsFullWindow) override;
    void SetGfxCacheEnabled(bool16 withChangedArea) override;
    void DrawInvalidRegion(HRGN region, int32 flags) override;
    void DrawGfxCacheToPort(HRGN area, const GfxDrawingFunction& function) override;
    bool16 DrawTextOffscreen(HRGN area) override;

    void UpdateExcludedItems(const UIDList& items, bool16 add) override;
    bool IsGPUPreviewOn() override;
    void DrawSelectionFeedback(void* path) override;
    void UpdateGfxCache() override;

    // The view draw flags of the next drawing: 0x1000 in a special view mode
    // (preview, bleed, slug), which hides the non-printing items.
    uint32 GetViewDrawFlags() const;
    // Whether DrawDocument takes the cached path for these arguments.
    bool UsesCachedPath(QLPlatformBitmap* backgroundBitmap) const;
    // The items hidden from the recorded spread graphics.
    const UIDList& GetExcludedItems() const { return fExcludedItems; }
    // Makes the view's OpenGL context current when the view draws on the
    // GPU; false when the OpenGL surface is there but hidden.
    bool MakeGLContextCurrent();
    // A GPU failure: from now on the view draws on the processor; the switch
    // itself runs from the host's timer, outside the drawing that failed.
    void ScheduleFallbackToCPU();
    bool IsFallbackPending() const { return fFallbackPending; }
    // After drawing into a port of the GPU view: when the port holds an
    // error, the fallback is scheduled and the answer is true.
    bool CheckPortError(const TYV_NT_MT::ZEBGraphixPortRef& port);
    // The timer's callback; `context` is the renderer (or nil).
    static int32 FallbackToCPU(void* context);

    // The compositor client (its pass counts).
    const GfxCompositor& GetGfxCompositor() const { return fGfx; }
    // The changed area (device pixels of the compositor's window) of a
    // region in window pixels, or relative to the view (`viewRelative`
    // false), grown by about a pixel on every side.
    TYV_NT_MT::TYVRef MakeChangedArea(HRGN region, bool viewRelative) const;
    // The rectangles of `area` (device pixels of the compositor's window)
    // within the open pass's own area: what a drawing of the pass may touch.
    std::vector<std::array<int32_t, 4>> WithinPass(const TYV_NT_MT::TYVRef& area) const;

private:
    // The GPU half (LayoutRendererGPU.cpp).
    void ScrollOnGPU(const ZQPoint& delta);
    void DropGfxCache();
    float ScaleFactor() const;
    void DrawSpreadsInRegion(HRGN region, uint32 flags);
    void DrawSpreadsOnGPU(const UIDList& spreads, HRGN region, uint32 flags);
    // A drawing function recorded as a graphic in device pixels of the
    // compositor's window; nil when nothing was recorded.
    TYV_NT_MT::TYVRef RecordIntoGraphic(const GfxDrawingFunction& function);
    void DrawRegionBackground(IGraphicsContext* context, HRGN region);
    void DrawFunctionIntoPort(const TYV_NT_MT::ZEBGraphixPortRef& port, const GfxDrawingFunction& function,
                              HRGN region);
    static void DrawGraphicInto(const TYV_NT_MT::ZEBGraphixPortRef& port, const TYV_NT_MT::TYVRef& graphic);
    static void SetLayerPortOption(const TYV_NT_MT::ZEBGraphixPortRef& port);
    ZQReal GreekingThreshold() const;

    // The processor's scroll: the background offscreen copied onto itself
    // by `delta` (window pixels, rounded down).
    void ScrollOffscreen(const ZQPoint& delta);
    void DrawDocumentSimple(IGraphicsContext* context, HRGN* region, QLPlatformBitmap* backgroundBitmap,
                            inkloom::Inkloom* drawer);
    void DrawDocumentUsingZEBGfxCache(IGraphicsContext* context, HRGN* region, QLPlatformBitmap* backgroundBitmap,
                                      inkloom::Inkloom* drawer);
    // After an interrupted drawing of spread `index`: what was not drawn
    // becomes invalid again.
    void InvalidateRest(int32 index, const UIDList& spreads, const ZQMatrix& contentToView, const ZQRect& dirty,
                        const ZQRect& windowArea, const RECT& spreadRect, HRGN region);

    // Hides what must not show of a spread's graphic in the drawing of
    // `data` (ApplyGraphicVisibility), unless its recording `recorded` was
    // seen to show whole before: such a recording sets nothing new until it
    // changes (a change records a new one). `shownWhole` collects this
    // drawing's recordings that show whole.
    // A recording of `spread` made again from one seen whole is walked
    // over the pieces it put in place of that one's alone.
    void ApplyVisibilityOnce(const SpreadGraphic& graphic, const TYV_NT_MT::TYVRef& recorded, const UIDRef& spread,
                             uint32 flags, GraphicsData* data, std::vector<ShownWholeRecording>& shownWhole) const;

    void SwitchGPUSuspension(bool suspend);
    // The OpenGL surface among the view's children (borrowed), or nil.
    IControlView* FindOpenGLWidget() const;

    // The GPU decision.
    bool fGPUWanted = true;
    bool fGPUSuspended = false;
    UIDList fExcludedItems;
    bool fGPUInitialised = false;
    bool fFallbackPending = false;
    // The fallback has switched the view: it is on the processor for good,
    // and a later failure neither switches it again nor is reported again.
    bool fFallenBack = false;
    ITimer* fFallbackTimer = nullptr;  // one reference
    // The compositor of the view's OpenGL surface, nil without one.
    GfxCompositor fGfx;
    // The recordings of the last drawing that show whole (each held, so that
    // its address names it and no other until it goes from this list).
    std::vector<ShownWholeRecording> fRecordingsShownWhole;
};
