#include "refpoint/ReferencePointDrawing.h"

#include "refpoint/ReferencePointSupport.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "gfx/graphics_data.h"
#include "om/utils.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(ReferencePointDrawService, kReferencePointDrawServiceImpl)
QV_REGISTER_IMPLEMENTATION(ReferencePointDrawHandler, kReferencePointDrawHandlerImpl)

namespace {

constexpr uint32 kEvents[] = {kSelectionEndDrawEvent, kMovedItemsDrawEvent, kSelectionBoundsDrawEvent};

// The control data of the view a drawing is of, when it shows its reference point.
InterfacePtr<ILayoutControlData> ShowingView(IZQUnknown* viewObject) {
    InterfacePtr<ILayoutControlData> controlData(viewObject, IID_ILAYOUTCONTROLDATA);
    Utils<IReferencePointUtils> utils;
    if (!controlData || !utils || !utils->IsReferencePointShown(controlData.get())) return {};
    return controlData;
}

} // namespace

ServiceID ReferencePointDrawService::GetServiceID() { return kDrawEventHandlerService; }

ReferencePointDrawHandler::ReferencePointDrawHandler(IZQUnknown* boss) : CZQUnknown(boss) {}

void ReferencePointDrawHandler::Register(IDrwEvtDispatcher* dispatcher) {
    if (!dispatcher) return;
    for (uint32 event : kEvents) dispatcher->RegisterHandler(event, this, 1);
}

void ReferencePointDrawHandler::UnRegister(IDrwEvtDispatcher* dispatcher) {
    if (!dispatcher) return;
    for (uint32 event : kEvents) dispatcher->UnRegisterHandler(event, this);
}

bool16 ReferencePointDrawHandler::HandleEvent(uint32 eventID, DrawEventData* data) {
    Utils<IReferencePointUtils> utils;
    Utils<IReferencePointDrawUtils> draw;
    if (!data || !utils || !draw) return 0;
    GraphicsData* gd = data->graphicsData;
    switch (eventID) {
        case kSelectionEndDrawEvent: {
            if (data->flags & kReferencePointIgnoreEventFlag) return 0;
            if (!gd || !gd->controlView) return 0;
            // Only the front view shows the point: a background window's
            // selection is not the one a transform would act on.
            Utils<ILayoutUIUtils> layout;
            InterfacePtr<IControlView> front(layout ? layout->QueryFrontView() : nullptr);
            if (front.get() != gd->controlView) return 0;
            InterfacePtr<ILayoutControlData> controlData = ShowingView(gd->controlView);
            if (controlData) draw->DrawReferencePoint(gd, utils->GetPoint(controlData.get()));
            return 0;
        }
        case kMovedItemsDrawEvent: {
            InterfacePtr<ILayoutControlData> controlData = ShowingView(data->object);
            if (controlData && gd) draw->InvalidateReferencePoint(gd, utils->GetPoint(controlData.get()), 1);
            return 0;
        }
        case kSelectionBoundsDrawEvent: {
            InterfacePtr<ILayoutControlData> controlData =
                ShowingView(data->object ? data->object : (gd ? gd->controlView : nullptr));
            if (controlData && gd && data->bounds)
                *data->bounds = data->bounds->Union(draw->GetReferencePointBounds(gd, utils->GetPoint(controlData.get())));
            return 0;
        }
        default:
            return 0;
    }
}
