// The tracking machinery: the running tracker, the event handlers trackers
// pushed, and the tracker base. The session keeps the state (on the
// utilities boss), so every host starts with nothing running.
#include "tracking/tracking.h"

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
#include "sel/selection_suites.h"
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

namespace {

// Host-chosen (tracking area: 0xF0F300-0xF0F3FF).
constexpr ZQIID IID_IHOSTTRACKINGSTATE{0xF0F301};
constexpr ImplementationID kHostTrackingStateImpl{0xF0F302};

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

void SetTrackingIdleFlag(bool on);

class HostTrackingState final : public CZQUnknown<IHostTrackingState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~HostTrackingState() override {
        if (!running) return;
        runningBase = nullptr;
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

void SetTrackingIdleFlag(bool on) {
    auto& manager = qvh::IdleTaskManager::Instance();
    const uint32_t flags = manager.GetIdleFlags();
    manager.SetIdleFlags(on ? flags | IIdleTask::kTrackingInProgress : flags & ~IIdleTask::kTrackingInProgress);
}

} // namespace

namespace qvh {

void SetTrackerStartedListener(TrackerStartedListener listener) { Listener() = std::move(listener); }

ITracker* QueryRunningTracker() {
    Utils<IHostTrackingState> state;
    if (!state || !state->running) return nullptr;
    state->running->AddRef();
    return state->running;
}

namespace detail {

void TrackerBegan(ITracker* tracker) {
    Utils<IHostTrackingState> state;
    if (!tracker || !state) return;
    if (state->running && state->running != tracker) {
        // Only one tracker runs: the one before is aborted first.
        InterfacePtr<ITracker> before(state->running);
        before->AddRef();
        before->AbortTracking(nullptr);
        if (state->running == before.get()) TrackerFinished(before.get());
    }
    if (state->running != tracker) state->running = tracker;  // adopts the starter's reference
    SetTrackingIdleFlag(true);
    if (Listener()) {
        const ClassID cls = ::GetClass(tracker);
        Listener()(TrackerStarted{cls, BossDefinitions::ClassName(cls)});
    }
}

void TrackerFinished(ITracker* tracker) {
    Utils<IHostTrackingState> state;
    if (!state || !tracker || state->running != tracker) return;
    state->running = nullptr;
    state->runningBase = nullptr;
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
    if (it != state->handlers.rend()) state->handlers.erase(std::next(it).base());
}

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

bool16 IsDragOrTrackInProgress() {
    Utils<IHostTrackingState> state;
    return state && state->running ? 1 : 0;
}

// The handler a tracker pushes: moves continue the tracking, the button-up
// ends it, Escape and deactivation abort it; every other event is taken so
// that nothing under the pointer reacts while the tracker runs.
class CTracker::TrackerEventHandler final : public CEventHandler {
public:
    TrackerEventHandler(IZQUnknown* boss, CTracker* tracker) : CEventHandler(boss), fTracker(tracker) {}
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

// The tracker's running timers, one per class.
struct CTracker::Timers {
    struct Entry {
        CTracker* tracker = nullptr;
        ClassID timerClass{0};
        int32 firstDelay = 0, period = 0;
        InterfacePtr<ITimer> timer;
    };
    std::map<ClassID, std::unique_ptr<Entry>> running;

    static int32 Fire(void* context) {
        auto* entry = static_cast<Entry*>(context);
        CTracker* tracker = entry->tracker;
        const ClassID timerClass = entry->timerClass;
        const int32 period = entry->period;
        if (timerClass == kMouseSteadyTimerClass) tracker->fTrackingState |= kMouseSteady;
        tracker->TimerMessage(timerClass.Get());  // may stop this timer, or end the tracking
        return period;
    }
};

CTracker::CTracker(IZQUnknown* boss) : CZQUnknown(boss), fTimers(std::make_unique<Timers>()) {}

void CTracker::StartTimer(ClassID timerClass, int32 firstDelay, int32 period, int32 minimum) {
    auto& slot = fTimers->running[timerClass];
    if (!slot) {
        slot = std::make_unique<Timers::Entry>();
        slot->timer.reset(CreateObject2<ITimer>(kTimerBoss));
    }
    slot->tracker = this;
    slot->timerClass = timerClass;
    slot->firstDelay = std::max(firstDelay, 0);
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

bool CTracker::IsTimerRunning(ClassID timerClass) const {
    for (const auto& t : qvh::test::TimerLog::Running())
        if (auto it = fTimers->running.find(timerClass); it != fTimers->running.end() && t.context == it->second.get())
            return true;
    return false;
}

uint32_t CTracker::GetElapsedTime() const { return GetTickCount() - fBeginTime; }

CTracker::~CTracker() {
    for (auto& [cls, entry] : fTimers->running)
        if (entry->timer) entry->timer->Stop();
    if (fHandlerPushed) qvh::detail::PopTrackerEventHandler(fHandler.get());
    if (fView) fView->Release();
    if (fSnapTo) fSnapTo->Release();
    if (fItemContext) fItemContext->Release();
}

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
    if (WantTimer()) StartTimer(kMouseSteadyTimerClass, GetSteadyDelay(), 250, 50);
    qvh::detail::TrackerBegan(this);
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
        if (it != fTimers->running.end() && IsTimerRunning(kMouseSteadyTimerClass))
            it->second->timer->Start(&Timers::Fire, it->second->firstDelay, it->second.get());
    }
    fEffect = kTrackingEffectContinue;
    NotifyContinueTracking();
    ZQPoint where = fLastPasteboard;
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
    const bool16 done = DoEndTracking(event);
    FinishTracking();
    return done;
}

void CTracker::AbortTracking(IEvent* event) {
    if (!fTracking) return;
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    fEffect = kTrackingEffectNone;
    FinishTracking();
}

void CTracker::ChangeModalCursor(int32 cursorID) {
    if (!fCursorChanged) {
        fCursorBefore = qvh::GetViewCursor(fView);
        fCursorChanged = true;
    }
    qvh::SetViewCursor(fView, cursorID);
}

void CTracker::FinishTracking() {
    fTracking = 0;
    if (fCursorChanged) {
        qvh::SetViewCursor(fView, fCursorBefore);
        fCursorChanged = false;
    }
    for (auto& [cls, entry] : fTimers->running)
        if (entry->timer) entry->timer->Stop();
    PopEventHandler();
    qvh::detail::TrackerFinished(this);
}

void CTracker::PushEventHandler() {
    if (fHandlerPushed) return;
    if (!fHandler) fHandler = std::make_unique<TrackerEventHandler>(fBoss, this);
    qvh::detail::PushTrackerEventHandler(fHandler.get());
    fHandlerPushed = true;
}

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

bool16 CLayoutTracker::DoBeginTracking(IEvent*) {
    fDragStarted = 0;
    return StartDrag(GetBeginPasteboard());
}

void CLayoutTracker::ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) {
    if (!fDragStarted) {
        const ZQPoint from = GetBeginGlobal(), now = GetLastGlobal();
        if (std::abs(now.x - from.x) >= kDragStartDistance || std::abs(now.y - from.y) >= kDragStartDistance) {
            fDragStarted = 1;
            DragStarted();
        }
    }
    ContinueDrag(where, mouseDidMove);
}

bool16 CLayoutTracker::DoEndTracking(IEvent*) { return StopDrag(GetLastPasteboard()); }

bool16 CLayoutTracker::IsShiftDown() const { return IsShiftKeyPressed(); }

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
        fTriples[{context, type}] = trackerClass;
        bool carries = false;
        for (const auto& entry : qvh::BossDefinitions::Resolve(trackerClass))
            if (entry.iid == IID_ITRACKER) carries = true;
        return carries ? 1 : 0;
    }
    bool16 RemoveTracker(ClassID context, ClassID type) override {
        Build();
        return fTriples.erase({context, type}) ? 1 : 0;
    }
    ClassID GetTrackerClass(ClassID context, ClassID type) override {
        Build();
        if (auto it = fTriples.find({context, type}); it != fTriples.end()) return it->second;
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
    const int32 depth = port->GetStateDepth();
    port->Save();
    state->runningBase->DrawTrackingFeedback(gd);
    while (port->GetStateDepth() > depth) port->Restore();
}

} // namespace qvh

// --- The selection tracker ------------------------------------------------------

namespace {

// The marquee's outline: a one-pixel dashed line in window pixels, dark on
// the light page and pasteboard.
constexpr ZQReal kMarqueeDash = 3.0;
constexpr ZQReal kMarqueeGray = 0.15;
// How far the marquee's invalidation reaches past its outline (window pixels).
constexpr LONG kMarqueeInvalMargin = 2;
// The tolerance (window pixels) of the hit test of a press.
constexpr int16 kPressHitTolerance = 2;

ZQRect Normalized(const ZQPoint& a, const ZQPoint& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

ISelectionManager* QueryViewSelection(IControlView* view) {
    Utils<ISelectionUtils> utils;
    return utils && view ? utils->QueryViewSelectionManager(view) : nullptr;
}

} // namespace

ILayoutSelectionSuite* CSelectionTracker::QueryLayoutSelectionSuite() const {
    InterfacePtr<ISelectionManager> manager(QueryViewSelection(fView));
    Utils<ISelectionUtils> utils;
    if (!manager || !utils) return nullptr;
    return static_cast<ILayoutSelectionSuite*>(utils->QuerySuite(IID_ILAYOUTSELECTIONSUITE, manager.get()));
}

UIDRef CSelectionTracker::HitItemAt(const ZQPoint& point, ClassID handlerClass) const {
    if (!fView || handlerClass == ClassID{0}) return {};
    InterfacePtr<ILayoutViewHitTest> hitTest(fView, IID_ILAYOUTVIEWHITTEST);
    if (!hitTest) return {};
    InterfacePtr<IZQUnknown> hit(hitTest->QueryHitItem(point, handlerClass, IID_IGEOMETRY, kPressHitTolerance));
    return hit ? ::GetUIDRef(hit.get()) : UIDRef{};
}

bool16 CSelectionTracker::DoBeginTracking(IEvent* event) {
    Initialize();
    fStartPoint = GlobalToPasteboard(GetBeginGlobal());
    fCurrent = fStartPoint;
    fMarquee = 0;
    fShift = event && event->ShiftKeyDown() ? 1 : 0;
    fOption = event && event->OptionAltKeyDown() ? 1 : 0;
    fHitItem = HitItemAt(fStartPoint, GetHitTestHandlerBossClass());
    if (fHitItem.GetUID() == kInvalidUID) return CLayoutTracker::DoBeginTracking(event);
    InterfacePtr<ILayoutSelectionSuite> suite(QueryLayoutSelectionSuite());
    fHitWasSelected = suite && suite->IsItemSelected(fHitItem.GetUID()) ? 1 : 0;
    if (suite) {
        const UIDList one(fHitItem.GetDataBase(), fHitItem.GetUID());
        if (fShift && fHitWasSelected)
            suite->DeselectPageItems(one);
        else if (fShift)
            suite->SelectPageItems(one, Selection::kAddTo, Selection::kDontScroll);
        else if (!fHitWasSelected)
            suite->SelectPageItems(one, Selection::kReplace, Selection::kDontScroll);
    }
    return CLayoutTracker::DoBeginTracking(event);
}

void CSelectionTracker::DragStarted() {
    if (fHitItem.GetUID() == kInvalidUID) {
        fMarquee = 1;
        return;
    }
    // A drag from an item moves what is selected: the move tracker takes the
    // press from here (its start ends this tracker).
    InterfacePtr<IZQUnknown> item(fHitItem, IID_IGEOMETRY);
    if (!item) return;
    InterfacePtr<ITracker> mover(CreateMoveTracker(item.get(), fStartPoint, GetHitTestFlags(), fHitWasSelected,
                                                   nullptr));
    if (!mover) return;
    const POINT begin{static_cast<LONG>(std::lround(GetBeginGlobal().x)),
                      static_cast<LONG>(std::lround(GetBeginGlobal().y))};
    // The mover's start ends this tracker, which may be the last hold on it.
    InterfacePtr<ITracker> self(this, IID_ITRACKER);
    QLEvent press(IEvent::kLButtonDn, begin);
    press.shift = fShift;
    press.optionAlt = fOption;
    press.buttons = IEvent::kLeftButton;
    if (mover->BeginTracking(&press)) mover.forget();  // the machinery holds it now
}

ZQRect CSelectionTracker::GetMarqueeRect() const { return fMarquee ? Normalized(fStartPoint, fCurrent) : ZQRect{}; }

RECT CSelectionTracker::FeedbackArea() const {
    if (!fMarquee || !fView) return RECT{0, 0, 0, 0};
    ZQRect window = GetMarqueeRect();
    ZQPoint a{window.left, window.top}, b{window.right, window.bottom};
    fView->ContentToWindowTransform(a);
    fView->ContentToWindowTransform(b);
    window = Normalized(a, b);
    return RECT{static_cast<LONG>(std::floor(window.left)) - kMarqueeInvalMargin,
                static_cast<LONG>(std::floor(window.top)) - kMarqueeInvalMargin,
                static_cast<LONG>(std::ceil(window.right)) + kMarqueeInvalMargin + 1,
                static_cast<LONG>(std::ceil(window.bottom)) + kMarqueeInvalMargin + 1};
}

void CSelectionTracker::InvalidateFeedback() {
    // What was painted goes, what is to be painted comes: both areas are drawn
    // again from the view's content.
    const RECT now = FeedbackArea();
    if (fView && fPainted.right > fPainted.left) fView->InvalidateRect(&fPainted);
    if (fView && now.right > now.left) fView->InvalidateRect(&now);
    fPainted = now;
}

void CSelectionTracker::ContinueDrag(const ZQPoint& where, bool16) {
    if (!fMarquee || !IsTracking()) return;
    // The marquee follows the pointer itself, not a snapped point.
    fCurrent = GetLastPasteboard();
    (void)where;
    InvalidateFeedback();
}

void CSelectionTracker::DrawTrackingFeedback(GraphicsData* gd) {
    IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
    if (!port || !fMarquee) return;
    const ZQRect r = GetMarqueeRect();
    ZQPoint a{r.left, r.top}, b{r.right, r.bottom};
    a = gd->contentToWindow.Transform(a);
    b = gd->contentToWindow.Transform(b);
    const ZQRect w = Normalized(a, b);
    // On the pixel centres, so that the one-pixel line is crisp. A corner on
    // a pixel's edge stays on that pixel whichever way the view's matrix was
    // multiplied out (the GPU's drawing is offset by the view's origin).
    const auto pixel = [](ZQReal v) { return std::floor(v + 1e-6) + 0.5; };
    const ZQRect line{pixel(w.left), pixel(w.top), pixel(w.right), pixel(w.bottom)};
    port->SetCurrentMatrix(ZQMatrix{});
    port->SetGray(kMarqueeGray);
    port->SetLineWidth(1.0);
    const ZQReal dash[2] = {kMarqueeDash, kMarqueeDash};
    port->SetDash(2, dash, 0);
    port->NewPath();
    port->RectanglePath(line);
    port->Stroke();
}

bool16 CSelectionTracker::StopDrag(const ZQPoint&) {
    InterfacePtr<ILayoutSelectionSuite> suite(QueryLayoutSelectionSuite());
    if (fMarquee) {
        fCurrent = GetLastPasteboard();
        const ZQRect rect = GetMarqueeRect();
        // The outline goes before the selection shows.
        const RECT painted = fPainted;
        fMarquee = 0;
        fPainted = RECT{0, 0, 0, 0};
        if (fView && painted.right > painted.left) fView->InvalidateRect(&painted);
        // The keys held as the marquee is let go decide what it does.
        const bool shift = IsShiftKeyPressed() || fShift, option = IsOptionAltKeyPressed() || fOption;
        const uint32_t flags = static_cast<uint32_t>(GetHitTestFlags());
        int32_t action = shift ? Selection::kAddTo : Selection::kReplace;
        if (option && (flags & 2)) action |= 4;
        if (suite) suite->SelectItemsInRect(fView, rect, action, flags, shift ? 1 : 0, Selection::kDontScroll);
        return 1;
    }
    if (fHitItem.GetUID() == kInvalidUID && !IsDragStarted() && !fShift && suite && !suite->IsSelectionEmpty())
        suite->DeselectAll();
    return 1;
}

void CSelectionTracker::AbortTracking(IEvent* event) {
    if (fMarquee) {
        const RECT painted = fPainted;
        fMarquee = 0;
        fPainted = RECT{0, 0, 0, 0};
        if (fView && painted.right > painted.left) fView->InvalidateRect(&painted);
    }
    CLayoutTracker::AbortTracking(event);
}
