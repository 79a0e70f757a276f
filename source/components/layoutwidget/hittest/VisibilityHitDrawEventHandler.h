#pragma once
// Hidden items take no part in hit tests: the walk's item filter sends draw
// event 10526 for every item, and this handler answers true for an item the
// visibility utility calls hidden.
#include <string>

#include "gfx/draw_events.h"
#include "runtime/alloc.h"
#include "session/service_registry.h"

class VisibilityHitDrawEventHandler : public CZQUnknown<IDrwEvtHandler>, public qvh::HostAllocated {
public:
    explicit VisibilityHitDrawEventHandler(IZQUnknown* boss) : CZQUnknown(boss) {}
    // For 10526 with priority 4.
    void Register(IDrwEvtDispatcher* dispatcher) override;
    void UnRegister(IDrwEvtDispatcher* dispatcher) override;
    bool16 HandleEvent(uint32 eventID, DrawEventData* data) override;
};

// The provider of the draw-event handler service whose boss carries
// the handler; the host registers it at start-up.
class VisibilityHitDrawEventService : public CServiceProvider {
public:
    explicit VisibilityHitDrawEventService(IZQUnknown* boss) : CServiceProvider(boss) {}
    void GetName(std::string* name) override;
    ServiceID GetServiceID() override;
    int32 IsPreferredProvider() override { return 1; }
    int32 GetProviderKind() override { return 0; }
};
