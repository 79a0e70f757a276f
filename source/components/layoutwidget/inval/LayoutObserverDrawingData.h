#pragma once
// The drawing data on which the model observers of a layout view hand
// invalidations to the shapes of page items: a non-marking context on the
// view (no port: nothing is drawn), the view's content-to-window matrix and
// the view's controller as the invalidation target, so that what a shape
// invalidates is recorded in the controller's content region and its pending
// copy (and so invalidated again on undo and redo).
#include "public/interfaces/ILayoutController.h"
#include "gfx/draw_events.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "om/session.h"
#include "widgets/control_view.h"
#include "public/ids/LayoutUIInterfaceIDs.h"

class LayoutObserverDrawingData final : private IInvalidationTarget {
public:
    // `boss` is any interface of the layout widget's boss.
    explicit LayoutObserverDrawingData(IZQUnknown* boss)
        : fView(boss, IID_ICONTROLVIEW),
          fController(boss, IID_ILAYOUTCONTROLLER),
          fDispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER),
          fContext(nullptr, fView.get(), nullptr) {
        fData.context = &fContext;
        fData.controlView = fView.get();
        fData.contentToWindow = fContext.GetContentToViewTransform();
        fData.drawEventDispatcher = fDispatcher.get();
        fData.invalidationTarget = fController ? this : nullptr;
    }
    LayoutObserverDrawingData(const LayoutObserverDrawingData&) = delete;
    LayoutObserverDrawingData& operator=(const LayoutObserverDrawingData&) = delete;

    // Nil without a view: there is nothing to invalidate in.
    GraphicsData* Get() { return fView ? &fData : nullptr; }
    IControlView* GetView() const { return fView.get(); }
    ILayoutController* GetController() const { return fController.get(); }

private:
    void InvalidateRect(const ZQRect* windowRect, bool redraw) override {
        fController->InvalidateContentRect(windowRect, redraw);
    }

    InterfacePtr<IControlView> fView;
    InterfacePtr<ILayoutController> fController;
    InterfacePtr<IDrwEvtDispatcher> fDispatcher;
    ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> fContext;
    GraphicsData fData;
};
