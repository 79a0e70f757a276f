#include "runtime/event_loop.h"

#include <algorithm>
#include <atomic>

#include "main_thread_queue_internal.h"
#include "om/object_model.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "subj/lazy_notifications.h"

namespace qvh {
namespace {

std::atomic<EventLoop*> gCurrentLoop{nullptr};
// Process-wide, so that a timer boss that outlives one host can never stop a
// timer of the next.
std::atomic<uint64_t> gNextTimerID{1};

bool OnMainThread(const char* what) {
    if (QVThreading::IsMainThreadDomain()) return true;
    ReportAssertionF(__FILE__, __LINE__, "%s off the main thread: QVThreading::IsMainThreadDomain()", what);
    return false;
}

} // namespace

EventLoop::EventLoop(Clock& clock) : fClock(clock) {
    EventLoop* expected = nullptr;
    bool first = gCurrentLoop.compare_exchange_strong(expected, this);
    QV_ASSERT_MSG(first, "one event loop at a time");
    if (first) SetCurrentClock(&clock);
}

EventLoop::~EventLoop() {
    Shutdown();
    EventLoop* expected = this;
    if (gCurrentLoop.compare_exchange_strong(expected, nullptr)) SetCurrentClock(nullptr);
}

EventLoop* EventLoop::Current() { return gCurrentLoop.load(); }

bool EventLoop::Step() {
    if (!OnMainThread("EventLoop::Step")) return false;
    bool busy = RunTimers();
    busy |= RunHooks(Stage::kInput);
    busy |= RunCommands();
    busy |= detail::RunMainThreadTasks() > 0;
    busy |= FlushLazyNotifications() > 0;
    bool did = busy;
    if (!busy) did |= RunHooks(Stage::kIdle);
    did |= RunHooks(Stage::kPaint);
    return did;
}

bool EventLoop::RunUntilIdleOrQuit() {
    for (int turn = 0; turn < kMaxTurnsUntilIdle; ++turn) {
        if (fQuit.load() || !Step()) return true;
    }
    QV_ASSERT_FAIL("EventLoop: still busy after %d turns (work that never ends)", kMaxTurnsUntilIdle);
    return false;
}

void EventLoop::RunUntilIdle() {
    RunUntilIdleOrQuit();
    fQuit.store(false);
}

void EventLoop::RunFor(int64_t ms) {
    const auto end = fClock.Now() + std::chrono::milliseconds(std::max<int64_t>(ms, 0));
    if (auto* manual = fClock.IsManual() ? dynamic_cast<ManualClock*>(&fClock) : nullptr) {
        while (RunUntilIdleOrQuit() && !fQuit.load()) {
            auto next = NextTimerDue();
            if (!next || *next > end) {
                manual->AdvanceTo(end);
                break;
            }
            manual->AdvanceTo(*next);
        }
    } else {
        while (!fQuit.load() && fClock.Now() < end) {
            if (Step()) continue;
            auto next = NextTimerDue();
            WaitForWork(next ? std::min(*next, end) : end);
        }
    }
    fQuit.store(false);
}

void EventLoop::Run() {
    auto* manual = fClock.IsManual() ? dynamic_cast<ManualClock*>(&fClock) : nullptr;
    while (!fQuit.load()) {
        if (Step()) continue;
        auto next = NextTimerDue();
        if (manual && next)
            manual->AdvanceTo(*next);
        else
            WaitForWork(manual ? std::nullopt : next);
    }
    fQuit.store(false);
}

void EventLoop::Quit() {
    fQuit.store(true);
    Wake();
}

void EventLoop::Wake() { detail::WakeMainThread(); }

void EventLoop::WaitForWork(std::optional<std::chrono::nanoseconds> until) {
    if (!until) {
        detail::WaitForMainThreadWork(std::nullopt);
        return;
    }
    auto remaining = *until - fClock.Now();
    if (remaining.count() <= 0) return;
    detail::WaitForMainThreadWork(std::chrono::steady_clock::now() + remaining);
}

EventLoop::HookID EventLoop::AddHook(Stage stage, Hook hook) {
    if (!hook) {
        QV_ASSERT_FAIL("EventLoop::AddHook: empty hook");
        return 0;
    }
    if (!OnMainThread("EventLoop::AddHook") || fShutDown) return 0;
    HookID id = fNextHookID++;
    fHooks.push_back({id, stage, std::move(hook)});
    return id;
}

void EventLoop::RemoveHook(HookID id) {
    fHooks.erase(std::remove_if(fHooks.begin(), fHooks.end(), [&](const HookEntry& e) { return e.id == id; }),
                 fHooks.end());
}

bool EventLoop::RunHooks(Stage stage) {
    std::vector<HookID> ids;
    for (auto& entry : fHooks)
        if (entry.stage == stage) ids.push_back(entry.id);
    bool did = false;
    for (HookID id : ids) {
        auto it = std::find_if(fHooks.begin(), fHooks.end(), [&](const HookEntry& e) { return e.id == id; });
        if (it == fHooks.end()) continue;  // removed by an earlier hook
        Hook hook = it->hook;               // the hook may remove itself
        did |= hook();
    }
    return did;
}

// ---- scheduled commands

ErrorCode EventLoop::ScheduleCommand(ICommand* command, int32_t /*priority*/) {
    if (!command) {
        QV_ASSERT_FAIL("CmdUtils::ScheduleCommand: nil command");
        return kFailure;
    }
    if (!OnMainThread("CmdUtils::ScheduleCommand")) return kFailure;
    if (fShutDown) return kFailure;
    command->AddRef();
    fCommands.push_back(command);
    return kSuccess;
}

bool EventLoop::RunCommands() {
    if (fCommands.empty()) return false;
    std::vector<ICommand*> batch;
    batch.swap(fCommands);  // commands these schedule run in the next turn
    for (ICommand* command : batch) {
        {
            GlobalErrorStatePreserver preserver;
            ErrorCode result = CmdUtils::ProcessCommand(command);
            if (result != kSuccess)
                fCommandFailures.push_back(
                    {::GetClass(command), command->GetName(), result, ErrorUtils::ZQGetErrorString()});
        }
        command->Release();
    }
    return true;
}

// ---- timers

uint64_t EventLoop::StartTimer(TimerCallback callback, int32 periodMs, void* context) {
    if (!callback) {
        QV_ASSERT_FAIL("ITimer::Start: nil callback");
        return 0;
    }
    if (!OnMainThread("ITimer::Start") || fShutDown) return 0;
    if (periodMs < 0) {
        QV_ASSERT_FAIL("ITimer::Start: negative period %d (0 is used)", periodMs);
        periodMs = 0;
    }
    uint64_t id = gNextTimerID.fetch_add(1);
    fTimers.push_back({id, {callback, periodMs, context, fClock.Now() + std::chrono::milliseconds(periodMs)}});
    return id;
}

void EventLoop::StopTimer(uint64_t id) {
    fTimers.erase(std::remove_if(fTimers.begin(), fTimers.end(), [&](const auto& t) { return t.first == id; }),
                  fTimers.end());
}

bool EventLoop::RunTimers() {
    const auto now = fClock.Now();
    std::vector<std::pair<std::chrono::nanoseconds, uint64_t>> due;
    for (auto& [id, timer] : fTimers)
        if (timer.due <= now) due.push_back({timer.due, id});
    // Stable: timers due at the same time run in start order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto find = [&](uint64_t id) {
        return std::find_if(fTimers.begin(), fTimers.end(), [&](const auto& t) { return t.first == id; });
    };
    for (auto& [when, id] : due) {
        auto it = find(id);
        if (it == fTimers.end()) continue;  // stopped by an earlier callback of this turn
        TimerEntry timer = it->second;
        int32 answer = timer.callback(timer.context);
        // The callback may have stopped, restarted or destroyed the timer
        // (a restart has a new ID): then it keeps what the callback left.
        it = find(id);
        if (it == fTimers.end()) continue;
        if (answer > 0) it->second.periodMs = answer;
        it->second.due = now + std::chrono::milliseconds(it->second.periodMs);
    }
    return !due.empty();
}

std::optional<std::chrono::nanoseconds> EventLoop::NextTimerDue() const {
    std::optional<std::chrono::nanoseconds> next;
    for (auto& [id, timer] : fTimers)
        if (!next || timer.due < *next) next = timer.due;
    return next;
}

std::vector<TimerInfo> EventLoop::RunningTimers() const {
    std::vector<TimerInfo> list;
    for (auto& [id, timer] : fTimers) list.push_back({id, timer.periodMs, timer.due, timer.callback, timer.context});
    return list;
}

// ---- shutdown

void EventLoop::Shutdown() {
    if (fShutDown) return;
    fShutDown = true;
    fTimers.clear();
    // Hooks and tasks may hold code and objects of modules about to be unloaded.
    std::vector<HookEntry> hooks;
    hooks.swap(fHooks);
    hooks.clear();
    std::vector<ICommand*> commands;
    commands.swap(fCommands);
    for (ICommand* command : commands) command->Release();
    detail::DropMainThreadTasks();
}

} // namespace qvh
