#pragma once
// A graphics context on a view whose port draws nothing: the host's
// non-marking port under the view's content-to-window matrix, with the
// graphics data a measurement or a hit test hands around (the context, its
// port, the view and the session's draw-event dispatcher).
#include "gfx/draw_events.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "om/session.h"

class NonMarkingZEBGraphicsContext final {
public:
    explicit NonMarkingZEBGraphicsContext(IControlView* view)
        : fPort(qvh::gfx::CreateNonMarkingPort()),
          fGraphicsPort(fPort.get(), IID_IGRAPHICSPORT),
          fDispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER),
          fContext(fPort.get(), view, nullptr) {
        fData.context = &fContext;
        fData.graphicsPort = fGraphicsPort.get();
        fData.controlView = view;
        fData.contentToWindow = fContext.GetContentToViewTransform();
        fData.drawEventDispatcher = fDispatcher.get();
    }
    NonMarkingZEBGraphicsContext(const NonMarkingZEBGraphicsContext&) = delete;
    NonMarkingZEBGraphicsContext& operator=(const NonMarkingZEBGraphicsContext&) = delete;

    IGraphicsContext* GetContext() { return &fContext; }
    GraphicsData* GetGraphicsData() { return &fData; }
    // The context's transform: content coordinates to window pixels.
    ZQMatrix GetTransform() const { return fContext.GetContentToViewTransform(); }

private:
    InterfacePtr<IViewPort> fPort;
    InterfacePtr<IGraphicsPort> fGraphicsPort;
    InterfacePtr<IDrwEvtDispatcher> fDispatcher;
    ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> fContext;
    GraphicsData fData;
};
