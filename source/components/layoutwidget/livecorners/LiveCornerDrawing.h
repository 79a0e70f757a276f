#pragma once
// The live-corner adornments of the one selected frame in the front view,
// drawn with the selection feedback: the mode switch (a small yellow square
// inside the frame's top right corner) while the selection tool is active,
// and, while live-corner mode is on for the frame, a diamond at each corner.
// A press on either is found here too, so that the drawing and the press
// can never disagree on where they are.
#include <string>

#include "doc/uid.h"
#include "gfx/draw_events.h"
#include "runtime/alloc.h"
#include "session/service_registry.h"

class IControlView;

class LiveCornerDrawService : public CServiceProvider {
public:
    explicit LiveCornerDrawService(IZQUnknown* boss) : CServiceProvider(boss) {}
    void GetName(std::string* name) override { *name = "LiveCornerDrawService"; }
    ServiceID GetServiceID() override;
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};

class LiveCornerDrawHandler : public CZQUnknown<IDrwEvtHandler>, public qvh::HostAllocated {
public:
    explicit LiveCornerDrawHandler(IZQUnknown* boss) : CZQUnknown(boss) {}
    void Register(IDrwEvtDispatcher* dispatcher) override;
    void UnRegister(IDrwEvtDispatcher* dispatcher) override;
    // Never claims an event.
    bool16 HandleEvent(uint32 eventID, DrawEventData* data) override;
};

namespace livecorners {
// What a press at `pasteboard` in `view` hits of the adornments: the frame
// and the corner value of its diamond (`switchHit` false), or the frame of
// the mode switch (`switchHit` true). False when it hits neither.
struct AdornmentHit {
    UIDRef item;
    int32 cornerValue = -1;
    bool switchHit = false;
};
bool HitTestAdornments(IControlView* view, const ZQPoint& pasteboard, AdornmentHit* hit);
} // namespace livecorners
