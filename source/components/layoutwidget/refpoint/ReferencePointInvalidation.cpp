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

struct OverlayInvalidation::Parts {
    explicit Parts(IZQUnknown* boss)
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

OverlayInvalidation::OverlayInvalidation(IZQUnknown* boss) : fParts(new Parts(boss)) {
    fParts->data.context = &fParts->context;
    fParts->data.controlView = fParts->view.get();
    fParts->data.contentToWindow = fParts->context.GetContentToViewTransform();
    fParts->data.drawEventDispatcher = fParts->dispatcher.get();
    fParts->data.invalidationTarget = fParts->controller ? this : nullptr;
}

OverlayInvalidation::~OverlayInvalidation() { delete fParts; }

GraphicsData* OverlayInvalidation::Get() { return fParts->view ? &fParts->data : nullptr; }

void OverlayInvalidation::InvalidateSymbol(const ZQPoint& point) {
    Utils<IReferencePointDrawUtils> draw;
    if (draw && Get()) draw->InvalidateReferencePoint(Get(), point, 1);
}

void OverlayInvalidation::InvalidateRect(const ZQRect* windowRect, bool redraw) {
    fParts->controller->InvalidateOverlayRect(windowRect, redraw);
}

} // namespace refpoint
