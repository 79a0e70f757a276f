/*
 * Answers the hit-test item draw event with the visibility utility's verdict on the item
 * concerned. The handler attaches to a dispatcher for that single event and detaches from it
 * again, while the service class supplies a name and the draw-event handler service ID.
 */
#include "hittest/VisibilityHitDrawEventHandler.h"

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "om/utils.h"
#include "runtime/assert.h"

QV_REGISTER_IMPLEMENTATION(VisibilityHitDrawEventHandler, kVisibilityHitDrawEventHandlerImpl)
QV_REGISTER_IMPLEMENTATION(VisibilityHitDrawEventService, kVisibilityHitDrawEventServiceImpl)

namespace {
constexpr int32 kHandlerPriority = 4;
} // namespace

void VisibilityHitDrawEventHandler::Register(IDrwEvtDispatcher* dispatcher) {
    if (dispatcher) dispatcher->RegisterHandler(kHitTestItemDrawEvent, this, kHandlerPriority);
}

void VisibilityHitDrawEventHandler::UnRegister(IDrwEvtDispatcher* dispatcher) {
    if (dispatcher) dispatcher->UnRegisterHandler(kHitTestItemDrawEvent, this);
}

bool16 VisibilityHitDrawEventHandler::HandleEvent(uint32 eventID, DrawEventData* data) {
    if (eventID != kHitTestItemDrawEvent) {
        qvh::ReportAssertionF("source/components/layoutwidget/hittest/VisibilityHitDrawEventHandler", __LINE__,
                              "VisibilityHitDrawEventHandler shouldn't be watching this event!");
        return 0;
    }
    // Each case that cannot be decided answers 0, the same as for an item that is not hidden: no
    // data, no object, an object without a hierarchy interface, or no visibility utility. A
    // nonzero answer comes only from IsHidden.
    if (!data || !data->object) return 0;
    InterfacePtr<IHierarchy> hierarchy(data->object, IID_IHIERARCHY);
    if (!hierarchy) return 0;
    Utils<IVisibilityUtils> visibility;
    return visibility ? visibility->IsHidden(GetUIDRef(hierarchy.get())) : 0;
}

void VisibilityHitDrawEventService::GetName(std::string* name) {
    if (name) *name = "VisibilityHitDrawEventService";
}

ServiceID VisibilityHitDrawEventService::GetServiceID() { return kDrawEventHandlerService; }
