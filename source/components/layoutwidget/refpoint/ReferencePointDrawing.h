#pragma once
// The reference-point symbol as part of a layout view's selection feedback:
// a draw-event handler, published as a provider of the draw-event handler
// service, that draws the symbol after the selection feedback (kSelectionEndDrawEvent) of
// the front view when the view shows it, invalidates it when items of the
// view moved (kMovedItemsDrawEvent, the event naming the view's reference-point data), and
// unites its area into the selection's bounds (kSelectionBoundsDrawEvent).
// Drawing the selection feedback may paint over the selection tool's hover
// feedback: when the area drawn meets the hovered item, the tool's hover
// watcher starts afresh, so that the next rest of the pointer draws it
// again. When a view's hover feedback may start (kHoverFeedbackDrawEvent,
// after a tracker ends), the watcher starts unless the selection's box
// is hidden.
#include <string>

#include "gfx/draw_events.h"
#include "runtime/alloc.h"
#include "session/service_registry.h"

// The drawing flag that leaves the symbol out.
constexpr uint32 kReferencePointIgnoreEventFlag = 0x200;

class ReferencePointDrawService : public CServiceProvider {
public:
    explicit ReferencePointDrawService(IZQUnknown* boss) : CServiceProvider(boss) {}
    ~ReferencePointDrawService() override = default;
    void GetName(std::string* name) override { *name = "ReferencePointDrawService"; }
    ServiceID GetServiceID() override;
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};

class ReferencePointDrawHandler : public CZQUnknown<IDrwEvtHandler>, public qvh::HostAllocated {
public:
    explicit ReferencePointDrawHandler(IZQUnknown* boss);
    ~ReferencePointDrawHandler() override = default;
    // For the selection feedback, moved items and the selection's bounds,
    // each with priority 1.
    void Register(IDrwEvtDispatcher* dispatcher) override;
    void UnRegister(IDrwEvtDispatcher* dispatcher) override;
    // Never claims an event: the other handlers draw theirs too.
    bool16 HandleEvent(uint32 eventID, DrawEventData* data) override;
};
