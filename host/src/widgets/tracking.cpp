// The tracking machinery: the running tracker, the event handlers trackers
// pushed, and the tracker base. The session keeps the state (on the
// utilities boss), so every host starts with nothing running.
#include "widgets/tracking.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/idle_task.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/panorama.h"
#include "widgets/snap_to.h"

namespace {

// Host-chosen (tracking area: 0xF0F300-0xF0F3FF).
constexpr ZQIID IID_IHOSTTRACKINGSTATE{0xF0F301};
constexpr ImplementationID kHostTrackingStateImpl{0xF0F302};

class IHostTrackingState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHOSTTRACKINGSTATE;
    // The running tracker: the machinery holds the reference its starter had.
    ITracker* running = nullptr;
    // Pushed handlers, outermost first (borrowed: their trackers own them).
    std::vector<IEventHandler*> handlers;
};

// Declared ahead of its definition because the destructor of the state class below calls it.
void SetTrackingIdleFlag(bool on);

class HostTrackingState final : public CZQUnknown<IHostTrackingState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Covers a tracker that still runs when the state goes: the reference that TrackerBegan
    // adopted is paid back and the idle flag cleared. The field is nulled before Release, because
    // Release may destroy the tracker.
    ~HostTrackingState() override {
        if (!running) return;
        std::exchange(running, nullptr)->Release();
        SetTrackingIdleFlag(false);
    }
};

void ContributeTrackingState(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostTrackingState>(kHostTrackingStateImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IHOSTTRACKINGSTATE, kHostTrackingStateImpl}}});
}
qvh::detail::HostBossContributorRegistrar gTrackingState(&ContributeTrackingState);

qvh::TrackerStartedListener& Listener() {
    static qvh::TrackerStartedListener listener;
    return listener;
}

// Reads the current flags first so that the other idle flags survive: on adds the tracking bit,
// off takes away just that bit.
void SetTrackingIdleFlag(bool on) {
    auto& manager = qvh::IdleTaskManager::Instance();
    const uint32_t flags = manager.GetIdleFlags();
    manager.SetIdleFlags(on ? flags | IIdleTask::kTrackingInProgress : flags & ~IIdleTask::kTrackingInProgress);
}

} // namespace

namespace qvh {

void SetTrackerStartedListener(TrackerStartedListener listener) { Listener() = std::move(listener); }

// The caller gets a reference of its own and must release it; nil means that no tracker runs.
ITracker* QueryRunningTracker() {
    Utils<IHostTrackingState> state;
    if (!state || !state->running) return nullptr;
    state->running->AddRef();
    return state->running;
}

namespace detail {

// Stores the tracker without an AddRef; TrackerFinished or the state's destructor releases it
// later. The listener is told last, when the tracker is stored and the idle flag set, so it can
// already query the running tracker.
void TrackerBegan(ITracker* tracker) {
    Utils<IHostTrackingState> state;
    if (!tracker || !state) return;
    if (state->running && state->running != tracker) {
        // Only one tracker runs: the one before is aborted first.
        InterfacePtr<ITracker> before(state->running);
        // Without this extra reference, the release in TrackerFinished could destroy the tracker
        // in the middle of its own abort.
        before->AddRef();
        before->AbortTracking(nullptr);
        // CTracker::AbortTracking reaches TrackerFinished by itself and leaves nothing to do here.
        // Another ITracker that does not report its end is finished on its behalf.
        if (state->running == before.get()) TrackerFinished(before.get());
    }
    if (state->running != tracker) state->running = tracker;  // adopts the starter's reference
    SetTrackingIdleFlag(true);
    if (Listener()) {
        const ClassID cls = ::GetClass(tracker);
        Listener()(TrackerStarted{cls, BossDefinitions::ClassName(cls)});
    }
}

// A tracker that is not the running one is ignored, so a repeated call releases nothing twice. The
// state is cleared before Release, which may destroy the tracker; a caller that goes on using it
// needs its own reference.
void TrackerFinished(ITracker* tracker) {
    Utils<IHostTrackingState> state;
    if (!state || !tracker || state->running != tracker) return;
    state->running = nullptr;
    SetTrackingIdleFlag(false);
    tracker->Release();
}

void PushTrackerEventHandler(IEventHandler* handler) {
    Utils<IHostTrackingState> state;
    if (state && handler) state->handlers.push_back(handler);
}

void PopTrackerEventHandler(IEventHandler* handler) {
    Utils<IHostTrackingState> state;
    if (!state) return;
    auto it = std::find(state->handlers.rbegin(), state->handlers.rend(), handler);
    // The base of a reverse iterator lies one element further on, hence the step before the
    // conversion: with handlers A, B, C and B to go, it.base() points at C and
    // std::next(it).base() at B.
    if (it != state->handlers.rend()) state->handlers.erase(std::next(it).base());
}

// Asks the innermost handler alone. The result says whether there was a handler to ask; its answer
// goes to `handled`, which stays untouched when the result is false.
bool DeliverToTrackerHandler(IEvent* event, bool16* handled) {
    Utils<IHostTrackingState> state;
    if (!state || state->handlers.empty() || !event) return false;
    IEventHandler* handler = state->handlers.back();
    // The handler's tracker may finish (and go) while it handles the event.
    handler->AddRef();
    const bool16 answer = DeliverEvent(handler, event);
    handler->Release();
    if (handled) *handled = answer;
    return true;
}

} // namespace detail
} // namespace qvh

// Goes by the stored tracker, not by pushed handlers, so it turns 1 in TrackerBegan, after the
// tracker's DoBeginTracking has agreed.
bool16 IsDragOrTrackInProgress() {
    Utils<IHostTrackingState> state;
    return state && state->running ? 1 : 0;
}

// The handler a tracker pushes: moves continue the tracking, the button-up
// ends it, Escape and deactivation abort it; every other event is taken so
// that nothing under the pointer reacts while the tracker runs.
class CTracker::TrackerEventHandler final : public CEventHandler {
public:
    // The tracker pointer is uncounted: the tracker owns this handler and so outlives it.
    TrackerEventHandler(IZQUnknown* boss, CTracker* tracker) : CEventHandler(boss), fTracker(tracker) {}
    // The comma drops the tracker's own result, so the event counts as handled even when the
    // tracking has already ended.
    bool16 MouseMove(IEvent* e) override { return fTracker->HandleContinueTracking(e), 1; }
    bool16 MouseDrag(IEvent* e) override { return fTracker->HandleContinueTracking(e), 1; }
    bool16 LButtonUp(IEvent* e) override { return fTracker->EndTracking(e), 1; }
    bool16 RButtonUp(IEvent* e) override { return fTracker->EndTracking(e), 1; }
    bool16 LButtonDn(IEvent*) override { return 1; }
    bool16 RButtonDn(IEvent*) override { return 1; }
    bool16 ButtonDblClk(IEvent*) override { return 1; }
    bool16 ButtonTrplClk(IEvent*) override { return 1; }
    bool16 KeyDown(IEvent* e) override {
        if (e && e->GetVirtualKey() == kEscapeVirtualKey) fTracker->AbortTracking(e);
        return 1;
    }
    bool16 Deactivate(IEvent* e) override { return fTracker->AbortTracking(e), 1; }

    static constexpr int32 kEscapeVirtualKey = 0x1B;

private:
    CTracker* fTracker;
};

CTracker::CTracker(IZQUnknown* boss) : CZQUnknown(boss) {}

// The machinery merely borrows the handler's pointer, so the handler must leave the list before
// fHandler is destroyed with the other members.
CTracker::~CTracker() {
    if (fHandlerPushed) qvh::detail::PopTrackerEventHandler(fHandler.get());
    if (fView) fView->Release();
    if (fSnapTo) fSnapTo->Release();
    if (fItemContext) fItemContext->Release();
}

// The new object is AddRef'd before the old one is released, so passing the object already held
// cannot destroy it in between. Nil clears a field.
void CTracker::SetupTracker(IControlView* view, ISnapTo* snapTo, IItemContext* context) {
    if (view) view->AddRef();
    if (fView) fView->Release();
    fView = view;
    auto keep = [](auto*& field, auto* value) {
        if (value) value->AddRef();
        if (field) field->Release();
        field = value;
    };
    keep(fSnapTo, snapTo);
    keep(fItemContext, context);
}

IControlView* CTracker::QueryControlView() {
    if (fView) fView->AddRef();
    return fView;
}

// Keeps the event's point in global, window and pasteboard coordinates; without a view the three
// are equal. A nil event leaves the last points alone, which HandleContinueTracking then sees as
// no movement.
void CTracker::RecordPoint(IEvent* event, bool begin) {
    if (!event) return;
    const POINT g = event->GlobalWhere();
    fLastGlobal = ZQPoint{static_cast<ZQReal>(g.x), static_cast<ZQReal>(g.y)};
    fLastWindow = fView ? fView->GlobalToWindow(fLastGlobal) : fLastGlobal;
    fLastPasteboard = GlobalToPasteboard(fLastGlobal);
    if (begin) {
        fBeginGlobal = fLastGlobal;
        fBeginWindow = fLastWindow;
        fBeginPasteboard = fLastPasteboard;
    }
}

bool16 CTracker::BeginTracking(IEvent* event) {
    if (!fEnabled || fTracking) return 0;
    RecordPoint(event, true);
    fTrackingState = 0;
    fEffect = kTrackingEffectBegin;
    NotifyBeginTracking();
    // A refusal has little to undo: the tracking flag, the pushed handler and the machinery's
    // reference all come after this point.
    if (!DoBeginTracking(event)) {
        fEffect = kTrackingEffectNone;
        return 0;
    }
    fTracking = 1;
    PushEventHandler();
    // A tracker that ran before is aborted in here, when our handler is already pushed. Its
    // handler is taken from below ours: the list goes from old, new to just new.
    qvh::detail::TrackerBegan(this);
    return 1;
}

bool16 CTracker::HandleContinueTracking(IEvent* event) {
    if (!fTracking) return 0;
    const ZQPoint before = fLastGlobal;
    RecordPoint(event, false);
    // With the last point at (100, 50), an event at (100, 52) gives moved = 1 and one at the same
    // place gives 0. The state bit set from it stays until the next BeginTracking.
    const bool16 moved = before.x != fLastGlobal.x || before.y != fLastGlobal.y ? 1 : 0;
    if (moved) fTrackingState |= kTrackingStateMoved;
    fEffect = kTrackingEffectContinue;
    NotifyContinueTracking();
    // Adjusted as a copy, so fLastPasteboard keeps the point as it was recorded.
    ZQPoint where = fLastPasteboard;
    AdjustPoint(where);
    ContinueTracking(where, moved);
    return 1;
}

// DoEndTracking runs while the tracker still counts as running. Should it abort the tracking
// itself, FinishTracking comes a second time and its steps find nothing left to do.
bool16 CTracker::EndTracking(IEvent* event) {
    if (!fTracking) return 0;
    // The machinery's reference may be the last one.
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    RecordPoint(event, false);
    fEffect = kTrackingEffectEnd;
    NotifyEndTracking();
    const bool16 done = DoEndTracking(event);
    FinishTracking();
    return done;
}

// Unlike EndTracking, this records no point, sends no end notification and does not call
// DoEndTracking.
void CTracker::AbortTracking(IEvent* event) {
    if (!fTracking) return;
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    fEffect = kTrackingEffectNone;
    FinishTracking();
}

// The flag falls first, so a nested continue, end or abort returns at once. TrackerFinished may
// give up the machinery's reference, which is why both callers hold `self` across this call.
void CTracker::FinishTracking() {
    fTracking = 0;
    PopEventHandler();
    qvh::detail::TrackerFinished(this);
}

void CTracker::PushEventHandler() {
    if (fHandlerPushed) return;
    if (!fHandler) fHandler = std::make_unique<TrackerEventHandler>(fBoss, this);
    qvh::detail::PushTrackerEventHandler(fHandler.get());
    fHandlerPushed = true;
}

// The handler object itself is kept, since this often runs inside one of its methods: LButtonUp
// leads to EndTracking and from there to here. The next push uses it again.
void CTracker::PopEventHandler() {
    if (!fHandlerPushed) return;
    qvh::detail::PopTrackerEventHandler(fHandler.get());
    fHandlerPushed = false;
}

ZQPoint CTracker::GlobalToPasteboard(const ZQPoint& global) const {
    if (!fView) return global;
    ZQPoint point = fView->GlobalToWindow(global);
    fView->WindowToContentTransform(point);
    return point;
}

// The inverse of GlobalToPasteboard, so the steps run the other way round: content to window
// first, then window to global.
ZQPoint CTracker::PasteboardToGlobal(const ZQPoint& pasteboard) const {
    if (!fView) return pasteboard;
    ZQPoint point = pasteboard;
    fView->ContentToWindowTransform(point);
    return fView->WindowToGlobal(point);
}

IPanorama* CTracker::QueryPanorama() const {
    return fView ? static_cast<IPanorama*>(fView->QueryInterface(IID_IPANORAMA)) : nullptr;
}

ZQPoint CTracker::ComputeAdjustedPoint(const ZQPoint& where) { return fSnapTo ? fSnapTo->SnapPoint(where) : where; }
