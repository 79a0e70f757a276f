/*
 * Bundles what is needed to invalidate the reference-point symbol outside a real drawing. The
 * constructor ties a view, its controller and a context into one GraphicsData; InvalidateSymbol
 * passes that data to the drawing utilities, and rectangles sent to its invalidation target reach
 * the controller's overlay through InvalidateRect.
 */
#include "refpoint/ReferencePointInvalidation.h"

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutController.h"
#include "gfx/draw_events.h"
#include "gfx/graphics_context.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/reference_point.h"
#include "widgets/control_view.h"

namespace refpoint {

// The order of the fields matters: `context` is built from `view`, so `view` must be declared
// before it.
struct OverlayInvalidation::Members {
    explicit Members(IZQUnknown* boss)
        : view(boss, IID_ICONTROLVIEW),
          controller(boss, IID_ILAYOUTCONTROLLER),
          dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER),
          context(nullptr, view.get(), nullptr) {}
    InterfacePtr<IControlView> view;
    InterfacePtr<ILayoutController> controller;
    InterfacePtr<IDrwEvtDispatcher> dispatcher;
    ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> context;
    GraphicsData data;
};

OverlayInvalidation::OverlayInvalidation(IZQUnknown* boss) : fMembers(new Members(boss)) {
    fMembers->data.context = &fMembers->context;
    fMembers->data.controlView = fMembers->view.get();
    fMembers->data.contentToWindow = fMembers->context.GetContentToViewTransform();
    fMembers->data.drawEventDispatcher = fMembers->dispatcher.get();
    // Without a controller there is no target, which is why InvalidateRect can use the controller
    // unchecked.
    fMembers->data.invalidationTarget = fMembers->controller ? this : nullptr;
}

OverlayInvalidation::~OverlayInvalidation() { delete fMembers; }

GraphicsData* OverlayInvalidation::Get() { return fMembers->view ? &fMembers->data : nullptr; }

void OverlayInvalidation::InvalidateSymbol(const ZQPoint& point) {
    Utils<IReferencePointDrawUtils> draw;
    if (draw && Get()) draw->InvalidateReferencePoint(Get(), point, 1);
}

void OverlayInvalidation::InvalidateRect(const ZQRect* windowRect, bool redraw) {
    fMembers->controller->InvalidateOverlayRect(windowRect, redraw);
}

} // namespace refpoint
