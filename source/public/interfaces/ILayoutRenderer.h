#pragma once
// The renderer of one layout view (on the layout widget's boss): draws the
// document into the view's background offscreen when the control view
// paints, draws the selection feedback over it, and owns the view's choice
// between the processor and the GPU.
//
// Other plug-ins call the operations by their place in the interface, so
// they stand in the order callers rely on (InitGPU first) and new ones go at
// the end.
//
// On the GPU the view draws through the compositor of its OpenGL surface; a
// GPU paint without a compositor cannot draw and switches the view to the
// processor, and the operations that belong to the compositor answer that
// state or do nothing (see each).
#include <functional>

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/regions.h"

class IGraphicsContext;
class ISelectionManager;
class QLPlatformBitmap;
namespace inkloom {
class Inkloom;
}

class ILayoutRenderer : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTRENDERER;

    // What a drawing function of the GPU view draws into (the GPU work
    // brings its callers).
    using GfxDrawingFunction = std::function<void(IGraphicsContext*)>;

    // --- The GPU decision ---
    // The view draws on the GPU only while the session's GPU information
    // says the GPU is usable, the GPU preference allows it and the view has
    // its OpenGL surface (the child widget 118950); a GPU failure switches
    // the view to the processor for as long as the renderer lives.

    // The one-time GPU decision, then its application: answers whether the
    // GPU is used.
    virtual bool16 InitGPU() = 0;
    // Whether the view draws on the GPU now (decided for it, wanted, and not
    // put on the processor for a while).
    virtual bool16 IsGPUActive() = 0;
    // Switches the GPU on or off (`quiet`: without an immediate repaint);
    // answers whether it is on. Refused while the view is on the processor
    // for a while, and switching on after a GPU failure.
    virtual bool16 SetGPUEnabled(bool16 on, bool16 quiet) = 0;
    // Whether the view could draw on the GPU.
    virtual bool16 CanUseGPU() = 0;
    // Puts the view on the processor for a while, and back (only while its
    // OpenGL surface shows, or the view is already on the processor).
    virtual void EnterGPUContext() = 0;
    virtual void LeaveGPUContext() = 0;
    // Whether the view is on the processor for a while.
    virtual uint8_t HasFallenBackToCPU() = 0;

    // --- The document ---

    // Draws the document where `*region` says (window pixels; read, handed
    // on, never deleted) through `context` (the view's background
    // offscreen). `backgroundBitmap` is that offscreen's platform bitmap
    // (borrowed) or nil; with one, a long drawing may stop between spreads
    // when the user interrupts it, and what it did not draw is invalidated
    // again. `drawer` is the paint's toolkit drawer.
    virtual void DrawDocument(IGraphicsContext* context, HRGN* region, QLPlatformBitmap* backgroundBitmap,
                              inkloom::Inkloom* drawer) = 0;
    // Draws the selection feedback of `selection` clipped to `region` into
    // `context`. The selection feedback work brings it: now it draws nothing.
    virtual void DrawPanelOverlay(IGraphicsContext* context, ISelectionManager* selection, HRGN region) = 0;

    // --- The GPU compositor and its drawing (the GPU work brings these;
    // now they do nothing and answer the no-GPU state) ---

    // The GPU paint of `region` through the compositor. Without a compositor
    // nothing can be drawn: the view is switched to the processor.
    virtual void DrawSelection(HRGN region) = 0;
    // Moves the view's pixels by `delta` (window pixels, the amount the
    // content moved: positive x shows what lay further right). On the
    // processor the background offscreen is copied onto itself; nothing is
    // invalidated, the strips the scroll exposes are the caller's. On the GPU
    // the compositor's pixels move in a pass that redraws what the scroll
    // exposes.
    virtual void ScrollView(const ZQPoint& delta) = 0;
    // Releases the pixels the drawing functions drew into.
    virtual void ReleaseCachedPort() = 0;
    // The compositor of the view's OpenGL surface; nil (none, or it failed)
    // switches the view to the processor.
    virtual void SetGfxCache(void* compositor) = 0;
    // Sweeps the drawing caches of the document's spreads and pages and
    // drops the compositor.
    virtual void ResetGfxCache() = 0;
    virtual void* GetGfxCache() = 0;
    // Adds `area` to what the compositor must draw again; answers whether it
    // was taken (`needsFullWindow`, when given, whether the whole window must
    // be drawn). Now: 0, and 0 in `*needsFullWindow`.
    virtual uint8_t AddGfxCacheDirtyArea(HRGN area, uint8_t* needsFullWindow) = 0;
    virtual void SetGfxCacheEnabled(bool16 withChangedArea) = 0;
    virtual void DrawInvalidRegion(HRGN region, int32 flags) = 0;
    virtual void DrawGfxCacheToPort(HRGN area, const GfxDrawingFunction& function) = 0;
    // Draws the text offscreen (the caret) into the compositor; answers
    // whether it drew. Now: 0.
    virtual bool16 DrawTextOffscreen(HRGN area) = 0;

    // --- Spread graphics ---

    // Hides `items` from (add 1) or shows them again in (add 0) the recorded
    // spread graphics; the items' drawing caches are invalidated either way.
    virtual void UpdateExcludedItems(const UIDList& items, bool16 add) = 0;
    // Whether the layout draw flags ask for the GPU preview (0x8).
    virtual bool IsGPUPreviewOn() = 0;
    // Draws selection feedback along a compositor path (the GPU work).
    virtual void DrawSelectionFeedback(void* path) = 0;
    // Sweeps the drawing caches of the document's spreads and pages when the
    // view's OpenGL context can be made current (nothing otherwise).
    virtual void UpdateGfxCache() = 0;
};
