// The tracking machinery: the running tracker, the event handlers trackers
// pushed, and the tracker base. The session keeps the state (on the
// utilities boss), so every host starts with nothing running.
#include "tracking/tracking.h"
#include "widgets/cursors.h"
#include "../widgets/cursor_dispatch.h"

#include "../dnd/drag_drop_internal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "sel/selection.h"
#include "toolkit/ui_window.h"
#include "sel/selection_suites.h"
#include "tracking/selection_tracker.h"
#include "widgets/view_hit_test.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "runtime/idle_task.h"
#include "runtime/timer.h"
#include "widgets/input_services.h"
#include "widgets/input_state.h"
#include "widgets/tools.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/panorama.h"
#include "widgets/snap_to.h"
#include "tracking/interaction_tunables.h"
#include "tracking_internal.h"
#include "../widgets/dispatch_internal.h"
#include "testkit/hooks/om/registry.h"
#include "testkit/hooks/runtime/timer.h"
#include "testkit/hooks/sel/selection.h"
#include "testkit/hooks/tracking/tracking.h"
#include "testkit/hooks/widgets/event_handler.h"
#include "testkit/hooks/widgets/input_state.h"

namespace {

// Host-chosen (tracking area: 0xF0F300-0xF0F3FF).
constexpr ZQIID IID_IHOSTTRACKINGSTATE{0xF0F301};
constexpr ImplementationID kHostTrackingStateImpl{0xF0F302};

// State shared by the free functions below, which reach it through Utils<IHostTrackingState>. When
// runningBase is set it names the same tracker as running and carries no reference of its own, so
// the two must be cleared together.
class IHostTrackingState : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHOSTTRACKINGSTATE;
    // The running tracker: the machinery holds the reference its starter had.
    ITracker* running = nullptr;
    // The same tracker as the host's base, when it is one (every tracker the
    // machinery starts through CTracker::BeginTracking).
    CTracker* runningBase = nullptr;
    // Pushed handlers, outermost first (borrowed: their trackers own them).
    std::vector<IEventHandler*> handlers;
};

// Declared ahead of its definition because the destructor below already needs it.
void SetTrackingIdleFlag(bool on);

class HostTrackingState final : public CZQUnknown<IHostTrackingState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~HostTrackingState() override {
        if (!running) return;
        runningBase = nullptr;
        // The field is emptied before the release, so code run by the tracker's own destruction no
        // longer finds it as the running one.
        std::exchange(running, nullptr)->Release();
        SetTrackingIdleFlag(false);
    }
};

void ContributeTrackingState(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostTrackingState>(kHostTrackingStateImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_IHOSTTRACKINGSTATE, kHostTrackingStateImpl}}});
}
qvh::detail::HostBossContributorRegistrar gTrackingState(&ContributeTrackingState);

// A function-local static is built on first use, so a listener can be set whatever the order in
// which static objects are initialized.
qvh::TrackerStartedListener& Listener() {
    static qvh::TrackerStartedListener listener;
    return listener;
}

void SetTrackingIdleFlag(bool on) {
    auto& manager = qvh::IdleTaskManager::Instance();
    // SetIdleFlags takes the whole set of flags, so the current ones are read first and just the
    // tracking bit is changed.
    const uint32_t flags = manager.GetIdleFlags();
    manager.SetIdleFlags(on ? flags | IIdleTask::kTrackingInProgress : flags & ~IIdleTask::kTrackingInProgress);
}

} // namespace

namespace qvh {

// There is one listener; a new one replaces the last, and an empty one turns the notice off
// because TrackerBegan tests it before calling.
void SetTrackerStartedListener(TrackerStartedListener listener) { Listener() = std::move(listener); }

// The caller receives a reference of its own and must release it; null means that no tracker runs.
ITracker* QueryRunningTracker() {
    Utils<IHostTrackingState> state;
    if (!state || !state->running) return nullptr;
    state->running->AddRef();
    return state->running;
}

void LetGoOfRunningTracker() {
    // A drag and drop that runs instead of a tracker ends with it, dropping nothing.
    detail::CancelDragInProgress();
    Utils<IHostTrackingState> state;
    if (!state || !state->running) return;
    if (CTracker* base = state->runningBase) {
        // Goes straight to the clean-up: DoEndTracking is not called, and the false leaves out the
        // final cursor update for the view.
        base->FinishTracking(false);
        return;
    }
    // A tracker of its own making: only the machinery's hold goes.
    detail::TrackerFinished(state->running);
}

namespace detail {

// A running tracker is let go only if its view belongs to this window. One without a view is left
// running, since it can't be tied to a window.
void LetGoOfTrackerInWindow(const qelui::ui::UI_Window& window) {
    Utils<IHostTrackingState> state;
    if (!state || !state->running) return;
    InterfacePtr<IControlView> view(state->running->QueryControlView());
    if (view && qelui::ui::UI_Window::FindForView(view.get()) == &window) LetGoOfRunningTracker();
}

void TrackerBegan(ITracker* tracker) {
    Utils<IHostTrackingState> state;
    if (!tracker || !state) return;
    if (state->running && state->running != tracker) {
        // Only one tracker runs: the one before is aborted first.
        InterfacePtr<ITracker> before(state->running);
        // InterfacePtr takes over a raw pointer without adding a reference, so this one balances
        // its release. It keeps the old tracker alive while the abort drops the machinery's
        // reference.
        before->AddRef();
        before->AbortTracking(nullptr);
        // A CTracker has already reported itself finished by now. This covers a tracker whose
        // AbortTracking does not, so that its reference is dropped before the field is
        // overwritten.
        if (state->running == before.get()) TrackerFinished(before.get());
    }
    if (state->running != tracker) state->running = tracker;  // adopts the starter's reference
    // Must follow the abort above, because finishing the earlier tracker switches the flag off.
    SetTrackingIdleFlag(true);
    if (Listener()) {
        const ClassID cls = ::GetClass(tracker);
        Listener()(TrackerStarted{cls, BossDefinitions::ClassName(cls)});
    }
}

// Acts just for the tracker that is registered as running, so a repeated call, or one for a
// tracker already replaced, changes nothing and releases nothing.
void TrackerFinished(ITracker* tracker) {
    Utils<IHostTrackingState> state;
    if (!state || !tracker || state->running != tracker) return;
    state->running = nullptr;
    state->runningBase = nullptr;
    SetTrackingIdleFlag(false);
    // Comes last because it may destroy the tracker, whose destructor goes back to this state to
    // pop its handler.
    tracker->Release();
}

void PushTrackerEventHandler(IEventHandler* handler) {
    Utils<IHostTrackingState> state;
    if (state && handler) state->handlers.push_back(handler);
}

void PopTrackerEventHandler(IEventHandler* handler) {
    Utils<IHostTrackingState> state;
    if (!state) return;
    // Searched from the innermost end and matched by identity, since the handler need not be on
    // top: a new tracker pushes its own before the previous one is aborted.
    auto it = std::find(state->handlers.rbegin(), state->handlers.rend(), handler);
    // Turns the reverse iterator into the forward one for the same element. With {A, B, A},
    // popping A finds index 2, and std::next(it).base() also points to index 2, leaving {A, B}.
    if (it != state->handlers.rend()) state->handlers.erase(std::next(it).base());
}

// False means that no pushed handler was there to take the event, and handled is then left
// unwritten. True means that the innermost one got it, whatever it answered; outer handlers are
// not tried.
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

// A drag and drop counts as well, although it can run with no tracker registered in the state.
bool16 IsDragOrTrackInProgress() {
    Utils<IHostTrackingState> state;
    return (state && state->running) || qvh::detail::IsDragInProgress() ? 1 : 0;
}

// A handler made by PushEventHandler is given its tracker directly; one that sits on a boss looks
// it up there.
ITracker* CTrackerEventHandler::Tracker() const {
    if (fTracker) return fTracker;
    // The tracker lives on the same boss: no reference is kept.
    InterfacePtr<ITracker> tracker(const_cast<CTrackerEventHandler*>(this), IID_ITRACKER);
    return tracker.get();
}

// Answers 1 even when no tracker is found, so the event counts as handled. MouseDrag takes the
// same path, which makes moves with and without a button equal.
bool16 CTrackerEventHandler::MouseMove(IEvent* e) {
    if (ITracker* t = Tracker()) t->HandleContinueTracking(e);
    return 1;
}
bool16 CTrackerEventHandler::MouseDrag(IEvent* e) { return MouseMove(e); }
bool16 CTrackerEventHandler::LButtonUp(IEvent* e) {
    if (ITracker* t = Tracker()) t->EndTracking(e);
    return 1;
}
bool16 CTrackerEventHandler::RButtonUp(IEvent* e) { return LButtonUp(e); }
bool16 CTrackerEventHandler::KeyDown(IEvent* e) {
    // Escape aborts; other keys do nothing here but are still reported as handled while the
    // tracker has the events.
    if (ITracker* t = Tracker(); t && e && e->GetVirtualKey() == kEscapeVirtualKey) t->AbortTracking(e);
    return 1;
}
// Losing activation ends the tracking as an abort, not as a release of the button.
bool16 CTrackerEventHandler::Deactivate(IEvent* e) {
    if (ITracker* t = Tracker()) t->AbortTracking(e);
    return 1;
}

// The tracker's running timers, one per class.
struct CTracker::Timers {
    struct Entry {
        CTracker* tracker = nullptr;
        ClassID timerClass{0};
        int32 firstDelay = 0, period = 0;
        InterfacePtr<ITimer> timer;
    };
    // Each entry is allocated separately and its address is the context handed to the timer, so it
    // must stay in place while that timer can fire.
    std::map<ClassID, std::unique_ptr<Entry>> running;

    static int32 Fire(void* context) {
        auto* entry = static_cast<Entry*>(context);
        CTracker* tracker = entry->tracker;
        const ClassID timerClass = entry->timerClass;
        // Copied before TimerMessage, which may end the tracking and destroy the tracker along
        // with this entry. Nothing after that call may touch either of them.
        const int32 period = entry->period;
        if (timerClass == kMouseSteadyTimerClass) tracker->fTrackingState |= kMouseSteady;
        tracker->TimerMessage(timerClass.Get());  // may stop this timer, or end the tracking
        return period;
    }
};

CTracker::CTracker(IZQUnknown* boss) : CZQUnknown(boss), fTimers(std::make_unique<Timers>()) {}

// Starting a class again reuses its entry and timer object, with the new delay and period
// replacing the old ones.
void CTracker::StartTimer(ClassID timerClass, int32 firstDelay, int32 period, int32 minimum) {
    auto& slot = fTimers->running[timerClass];
    if (!slot) {
        slot = std::make_unique<Timers::Entry>();
        slot->timer.reset(CreateObject2<ITimer>(kTimerBoss));
    }
    slot->tracker = this;
    slot->timerClass = timerClass;
    slot->firstDelay = std::max(firstDelay, 0);
    // The period is raised to the minimum and to at least 1: period 5 with minimum 10 gives 10,
    // and period 0 with minimum 0 gives 1.
    slot->period = std::max(period, std::max(minimum, 1));
    if (slot->timer) slot->timer->Start(&Timers::Fire, slot->firstDelay, slot.get());
}

void CTracker::StopTimer(ClassID timerClass) {
    auto it = fTimers->running.find(timerClass);
    if (it == fTimers->running.end()) return;
    if (it->second->timer) it->second->timer->Stop();
    // Kept (stopped) rather than freed: this may run inside the timer's own call.
    it->second->tracker = this;
}

// An entry in the map proves nothing, as stopped ones stay there. A timer counts as running when
// the log lists one whose context is this tracker's entry.
bool CTracker::IsTimerRunning(ClassID timerClass) const {
    for (const auto& t : qvh::test::TimerLog::Running())
        if (auto it = fTimers->running.find(timerClass); it != fTimers->running.end() && t.context == it->second.get())
            return true;
    return false;
}

uint32_t CTracker::GetElapsedTime() const { return GetTickCount() - fBeginTime; }

CTracker::~CTracker() {
    // Stopped before the entries are freed, since each timer holds a plain pointer to its entry.
    for (auto& [cls, entry] : fTimers->running)
        if (entry->timer) entry->timer->Stop();
    // Applies when the tracker goes away without having finished; otherwise the borrowed pointer
    // would remain in the handler list.
    if (fHandlerPushed) qvh::detail::PopTrackerEventHandler(fPushed);
    if (fView) fView->Release();
    if (fSnapTo) fSnapTo->Release();
    if (fItemContext) fItemContext->Release();
}

void CTracker::SetupTracker(IControlView* view, ISnapTo* snapTo, IItemContext* context) {
    // The new view gets its reference before the old one is released, so passing the view already
    // held can't drop it to zero. The helper below keeps the same order; null clears a field.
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

// Without an event the last points stay as they were, so ending with null ends at the last known
// position. With no view, the global point also serves as window and pasteboard point.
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

// Returns 0 without side effects if the tracker is disabled or already tracking. If
// DoBeginTracking refuses, no handler, timer or registration has been set up yet, so only the
// effect is reset.
bool16 CTracker::BeginTracking(IEvent* event) {
    if (!fEnabled || fTracking) return 0;
    RecordPoint(event, true);
    fBeginTime = GetTickCount();
    fTrackingState = 0;
    fEffect = kTrackingEffectBegin;
    NotifyBeginTracking();
    if (!DoBeginTracking(event)) {
        fEffect = kTrackingEffectNone;
        return 0;
    }
    fTracking = 1;
    PushEventHandler();
    if (WantTimer()) StartTimer(kMouseSteadyTimerClass, GetSteadyDelay(), kSteadyRepeat, kSteadyMinimumPeriod);
    qvh::detail::TrackerBegan(this);
    // Set after TrackerBegan, because finishing the previous tracker clears runningBase. The
    // comparison keeps it unset if the registration did not take place.
    if (Utils<IHostTrackingState> state; state && state->running == this) state->runningBase = this;
    return 1;
}

bool16 CTracker::HandleContinueTracking(IEvent* event) {
    if (!fTracking) return 0;
    const ZQPoint before = fLastGlobal;
    RecordPoint(event, false);
    const bool16 moved = before.x != fLastGlobal.x || before.y != fLastGlobal.y ? 1 : 0;
    if (moved) {
        fTrackingState |= kTrackingStateMoved;
        // The pointer is no longer steady: the steady wait starts again.
        fTrackingState &= ~kMouseSteady;
        auto it = fTimers->running.find(kMouseSteadyTimerClass);
        // Restarts with the stored first delay, so the steady message waits for a full pause after
        // the latest move. Fire sets the bit that was cleared above.
        if (it != fTimers->running.end() && IsTimerRunning(kMouseSteadyTimerClass))
            it->second->timer->Start(&Timers::Fire, it->second->firstDelay, it->second.get());
    }
    fEffect = kTrackingEffectContinue;
    NotifyContinueTracking();
    ZQPoint where = fLastPasteboard;
    // Adjusts a copy: fLastPasteboard keeps the unadjusted point. ContinueTracking is called
    // without movement too, with moved at 0.
    AdjustPoint(where);
    ContinueTracking(where, moved);
    return 1;
}

bool16 CTracker::EndTracking(IEvent* event) {
    if (!fTracking) return 0;
    // The machinery's reference may be the last one.
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    RecordPoint(event, false);
    fEffect = kTrackingEffectEnd;
    NotifyEndTracking();
    // DoEndTracking runs while the handler and the view's changed cursor are still in place, and
    // its answer is kept because FinishTracking takes them down.
    const bool16 done = DoEndTracking(event);
    FinishTracking();
    return done;
}

// Sets the effect to none and cleans up, without NotifyEndTracking or DoEndTracking, so those
// steps run for a regular end only.
void CTracker::AbortTracking(IEvent* event) {
    if (!fTracking) return;
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    fEffect = kTrackingEffectNone;
    FinishTracking();
}

void CTracker::ChangeModalCursor(int32 cursorID) {
    // Only the first change saves the cursor. If it was 3 and is set to 7 and then 9,
    // fCursorBefore stays 3, and FinishTracking puts 3 back.
    if (!fCursorChanged) {
        fCursorBefore = qvh::GetViewCursor(fView);
        fCursorChanged = true;
    }
    qvh::SetViewCursor(fView, cursorID);
}

// Shared by end, abort and letting go. Tracking is marked off first, so further continue, end or
// abort calls return at once.
void CTracker::FinishTracking(bool showCursor) {
    fTracking = 0;
    if (fCursorChanged) {
        qvh::SetViewCursor(fView, fCursorBefore);
        fCursorChanged = false;
    }
    for (auto& [cls, entry] : fTimers->running)
        if (entry->timer) entry->timer->Stop();
    PopEventHandler();
    // The machinery's reference may be the last one: the view is held
    // apart from the tracker.
    InterfacePtr<ICursorRegion> region(showCursor ? fView : nullptr, IID_ICURSORREGION);
    InterfacePtr<IControlView> view(region.get(), IID_ICONTROLVIEW);
    // The tracker may be destroyed by this call when the caller holds no reference, so what
    // follows uses the local view and no members.
    qvh::detail::TrackerFinished(this);
    // The view shows what a press would do now that none runs.
    if (view) qvh::detail::UpdateCursorForEvent(nullptr, view.get());
}

void CTracker::PushEventHandler() {
    if (fHandlerPushed) return;
    // The boss's own handler when it has one (held without a reference: it
    // lives as long as the boss).
    InterfacePtr<IEventHandler> own(fBoss, IID_ITRACKEREVENTHANDLER);
    if (own) {
        fPushed = own.get();
    } else {
        // Made on first need and kept, so a later run of the same tracker pushes the same object
        // again.
        if (!fHandler) fHandler = std::make_unique<CTrackerEventHandler>(fBoss, this);
        fPushed = fHandler.get();
    }
    qvh::detail::PushTrackerEventHandler(fPushed);
    fHandlerPushed = true;
}

void CTracker::PopEventHandler() {
    if (!fHandlerPushed) return;
    // Pops the pointer that was pushed instead of looking the handler up anew, so push and pop
    // match.
    qvh::detail::PopTrackerEventHandler(fPushed);
    fHandlerPushed = false;
}

// Goes through window coordinates, and PasteboardToGlobal takes the same two steps backwards.
// Without a view both return the point unchanged.
ZQPoint CTracker::GlobalToPasteboard(const ZQPoint& global) const {
    if (!fView) return global;
    ZQPoint point = fView->GlobalToWindow(global);
    fView->WindowToContentTransform(point);
    return point;
}

ZQPoint CTracker::PasteboardToGlobal(const ZQPoint& pasteboard) const {
    if (!fView) return pasteboard;
    ZQPoint point = pasteboard;
    fView->ContentToWindowTransform(point);
    return fView->WindowToGlobal(point);
}

// The caller owns the reference it gets; null comes back if there is no view or the view has no
// panorama.
IPanorama* CTracker::QueryPanorama() const {
    return fView ? static_cast<IPanorama*>(fView->QueryInterface(IID_IPANORAMA)) : nullptr;
}

ZQPoint CTracker::ComputeAdjustedPoint(const ZQPoint& where) { return fSnapTo ? fSnapTo->SnapPoint(where) : where; }


namespace {

// The registry: (context, type) -> tracker class, filled on first use.
class HostTrackerFactory final : public CZQUnknown<ITrackerFactory>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetTrackerCount() override {
        Build();
        return static_cast<int32>(fTriples.size());
    }
    bool16 InstallTracker(ClassID context, ClassID type, ClassID trackerClass) override {
        Build();  // a triple entered now is not replaced by the registers' later
        // Overwrites an earlier entry for the same pair. The class is stored even when it carries
        // no ITracker; the result tells the caller whether it does.
        fTriples[{context, type}] = trackerClass;
        bool carries = false;
        for (const auto& entry : qvh::BossDefinitions::Resolve(trackerClass))
            if (entry.iid == IID_ITRACKER) carries = true;
        return carries ? 1 : 0;
    }
    bool16 RemoveTracker(ClassID context, ClassID type) override {
        // Built first, so the later filling can't bring a removed entry back.
        Build();
        return fTriples.erase({context, type}) ? 1 : 0;
    }
    ClassID GetTrackerClass(ClassID context, ClassID type) override {
        Build();
        if (auto it = fTriples.find({context, type}); it != fTriples.end()) return it->second;
        // The exact context wins over the general one. With (A, T) giving X and
        // (kAnyTrackerContext, T) giving Y, a query for (A, T) returns X and one for (B, T)
        // returns Y.
        if (auto it = fTriples.find({kAnyTrackerContext, type}); it != fTriples.end()) return it->second;
        return ClassID{0};
    }
    ITracker* QueryTracker(ClassID context, ClassID type) override {
        const ClassID cls = GetTrackerClass(context, type);
        if (cls == ClassID{0}) return nullptr;
        return CreateObject2<ITracker>(cls);
    }

private:
    void Build() {
        if (fBuilt) return;
        // Set before the registers run, because they call InstallTracker on this object, which
        // calls Build again and would otherwise recurse without end.
        fBuilt = true;
        qvh::detail::InstallHostToolTrackers(this);
        qvh::detail::InstallHostResizeTrackers(this);
        qvh::detail::InstallSelectionBoxTouchHandleTracker(this);
        for (ClassID cls : qvh::BossDefinitions::ClassesWith(IID_ITRACKERREGISTER)) {
            InterfacePtr<ITrackerRegister> reg(CreateObject2<ITrackerRegister>(cls));
            if (reg) reg->Register(this);
        }
    }
    bool fBuilt = false;
    std::map<std::pair<ClassID, ClassID>, ClassID> fTriples;
};

void ContributeTrackerFactory(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostTrackerFactory>(kHostTrackerFactoryImpl);
    qvh::detail::RegisterHostImplementation<CTracker>(kHostEmptyTrackerImpl);
    qvh::detail::RegisterHostImplementation<CLayoutTracker>(kHostLayoutTrackerImpl);
    qvh::detail::RegisterHostImplementation<CSelectionTracker>(kHostSelectionTrackerImpl);
    contribution.addIns.push_back({kSessionBoss, {{IID_ITRACKERFACTORY, kHostTrackerFactoryImpl}}});
}
qvh::detail::HostBossContributorRegistrar gTrackerFactory(&ContributeTrackerFactory);

// Builds the event a driver step sends. The left button counts as held for a press or drag and as
// up for kLButtonUp.
QLEvent DriverEvent(IEvent::EventType type, POINT global, uint32_t modifiers) {
    QLEvent event(type, global);
    event.shift = (modifiers & IEvent::kShiftModifier) ? 1 : 0;
    event.command = (modifiers & IEvent::kCommandModifier) ? 1 : 0;
    event.optionAlt = (modifiers & IEvent::kOptionAltModifier) ? 1 : 0;
    event.time = GetTickCount();
    event.buttons = type == IEvent::kLButtonUp ? 0u : static_cast<uint32_t>(IEvent::kLeftButton);
    qvh::detail::NoteInputEvent(&event);
    return event;
}

} // namespace

namespace qvh::test {

TrackerDriver::TrackerDriver(ITracker* tracker) : fTracker(tracker) {}

bool TrackerDriver::Begin(POINT global, uint32_t modifiers) {
    if (!fTracker) return false;
    QLEvent event = DriverEvent(IEvent::kLButtonDn, global, modifiers);
    return fTracker->BeginTracking(&event) != 0;
}

void TrackerDriver::MoveTo(POINT global, uint32_t modifiers) {
    if (!fTracker) return;
    QLEvent event = DriverEvent(IEvent::kMouseDrag, global, modifiers);
    fTracker->HandleContinueTracking(&event);
}

void TrackerDriver::Wait(int64_t ms) {
    // Runs the current event loop for the given time; with no loop on hand it returns at once,
    // without waiting.
    if (EventLoop* loop = EventLoop::Current()) loop->RunFor(ms);
}

bool TrackerDriver::End(POINT global, uint32_t modifiers) {
    if (!fTracker) return false;
    QLEvent event = DriverEvent(IEvent::kLButtonUp, global, modifiers);
    return fTracker->EndTracking(&event) != 0;
}

void TrackerDriver::Abort() {
    if (fTracker) fTracker->AbortTracking(nullptr);
}

} // namespace qvh::test

// --- Tracking feedback ---------------------------------------------------------

namespace qvh {

// True only for the view the running tracker works in, so other views draw no feedback. A tracker
// not started through CTracker::BeginTracking has no runningBase and gives 0.
bool16 HasTrackingFeedback(IControlView* view) {
    Utils<IHostTrackingState> state;
    if (!state || !state->runningBase || !view) return 0;
    InterfacePtr<IControlView> trackerView(state->runningBase->QueryControlView());
    return trackerView.get() == view && state->runningBase->HasTrackingFeedback() ? 1 : 0;
}

void DrawTrackingFeedback(GraphicsData* gd) {
    if (!gd || !gd->graphicsPort || !HasTrackingFeedback(gd->controlView)) return;
    Utils<IHostTrackingState> state;
    IGraphicsPort* port = gd->graphicsPort;
    // Measured before Save, so the loop at the end also undoes states the tracker left open. From
    // depth 2 it restores until the depth is 2 again, however many saves were added.
    const int32 depth = port->GetStateDepth();
    port->Save();
    state->runningBase->DrawTrackingFeedback(gd);
    while (port->GetStateDepth() > depth) port->Restore();
}

} // namespace qvh
