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
#include "widgets/selection_box.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "utils/SelectionOfView.h"
#include "win/regions.h"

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

    // The selection feedback of `items` is stale: when the view's selection
    // shows its box, what the box paints with them goes to the overlay.
    void InvalidateSelectionFeedback(const UIDList& items) {
        InterfacePtr<ISelectionBoxHandleShapeSuite> box =
            layoutselection::QuerySuiteOfView<ISelectionBoxHandleShapeSuite>(fView.get());
        GraphicsData* data = Get();
        if (!box || !data || !box->IsSelectionBoxShown(data)) return;
        InvalidateOverlay(box->GetInvalRegionWithItems(data, items));
    }
    // `region` (owned, nil allowed) goes to the controller's overlay and is
    // deleted.
    void InvalidateOverlay(HRGN region) {
        if (!region) return;
        if (fController) fController->InvalidateOverlayRegion(region, true);
        DeleteObject(region);
    }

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
