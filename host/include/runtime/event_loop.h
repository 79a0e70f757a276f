#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host's event loop: one per host, on the main thread. One turn runs, in
// order:
//   - the timers that are due, in due-time order (ties: start order);
//   - input events (the kInput hooks, where X11 or scripted input delivers);
//   - scheduled commands (CmdUtils::ScheduleCommand), first scheduled first;
//   - main-thread tasks (runtime/main_thread_queue.h);
//   - the lazy phase of notifications (subj/lazy_notifications.h);
//   - idle hooks, only when the stages before had nothing to do;
//   - paint hooks (invalid areas of windows).
// Work that a stage adds for itself (a timer started with period 0, a
// command scheduled by a scheduled command, a task posted by a task, a
// notification queued by an observer) waits for the next turn, so one turn
// always ends.
//
// With a manual clock (HostConfig::clock), RunFor moves the clock from timer
// to timer instead of waiting, so tests never depend on real time.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "cmd/command.h"
#include "runtime/clock.h"
#include "runtime/timer.h"

namespace qvh {

// A running timer of the event loop, as RunningTimers lists it.
struct TimerInfo {
    uint64_t id = 0;                 // distinct for every start
    int32 periodMs = 0;
    std::chrono::nanoseconds due{};  // clock time of the next call
    TimerCallback callback = nullptr;
    void* context = nullptr;
};

class EventLoop {
public:
    enum class Stage { kInput, kIdle, kPaint };
    // A hook does the work pending for its stage and answers whether it did any.
    using Hook = std::function<bool()>;
    using HookID = uint64_t;

    // The most turns RunUntilIdle runs before it reports work
    // that never ends (a timer of period 0 that keeps going, a task that
    // posts itself again) and returns.
    static constexpr int kMaxTurnsUntilIdle = 10000;

    explicit EventLoop(Clock& clock);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // The loop of the current host (nil without one).
    static EventLoop* Current();
    Clock& GetClock() const { return fClock; }

    // One turn; answers whether any stage did something.
    bool Step();
    // Turns until one does nothing (timers not yet due are not waited for).
    void RunUntilIdle();
    // Runs for `ms` of clock time: a manual clock is moved to each timer's
    // due time in turn (running until idle at each) and finally to the end;
    // with the real clock the loop waits between turns.
    void RunFor(int64_t ms);
    // Runs until Quit: between turns it waits for the next timer or for a
    // task posted from another thread (a manual clock is moved to the next
    // timer instead).
    void Run();
    // Run, RunFor and RunUntilIdle return after the turn in which Quit was
    // called; the request is used up by the run that returns. A Quit outside
    // any run ends the next one before its first turn. Any thread.
    void Quit();
    bool IsQuitRequested() const { return fQuit.load(); }
    // Interrupts a wait between turns (any thread).
    void Wake();

    // Hooks of a stage run in the order they were added. Removing a hook
    // inside a turn takes effect at once.
    HookID AddHook(Stage stage, Hook hook);
    void RemoveHook(HookID id);

    // Queues a command for stage 3 (adds a reference, dropped once it ran).
    // `priority` (callers pass 1) does not reorder: commands
    // run in the order they were scheduled. A scheduled command runs with a
    // clear global error state, and the state before is put back afterwards;
    // a failure is kept in ScheduledCommandFailures. Answers kSuccess; a nil
    // command or a call off the main thread is reported and answers
    // kFailure, and so (quietly) does a call after the loop shut down.
    ErrorCode ScheduleCommand(ICommand* command, int32_t priority);
    size_t PendingCommandCount() const { return fCommands.size(); }
    struct CommandFailure {
        ClassID commandClass;
        std::string name;
        ErrorCode code = kSuccess;
        std::string text;
    };
    const std::vector<CommandFailure>& ScheduledCommandFailures() const { return fCommandFailures; }
    void ClearScheduledCommandFailures() { fCommandFailures.clear(); }

    // The due time of the earliest running timer.
    std::optional<std::chrono::nanoseconds> NextTimerDue() const;

    // The host's shutdown: drops scheduled commands (releasing them),
    // timers and the main-thread tasks still queued; later work is refused.
    void Shutdown();

    // For the host timer (runtime/timer.h): answers the timer's ID, 0 when
    // it was refused.
    uint64_t StartTimer(TimerCallback callback, int32 periodMs, void* context);
    void StopTimer(uint64_t id);
    std::vector<TimerInfo> RunningTimers() const;

private:
    struct TimerEntry {
        TimerCallback callback;
        int32 periodMs;
        void* context;
        std::chrono::nanoseconds due;
    };
    struct HookEntry {
        HookID id;
        Stage stage;
        Hook hook;
    };

    bool RunTimers();
    bool RunCommands();
    bool RunHooks(Stage stage);
    // Answers false when the turn limit was reached first.
    bool RunUntilIdleOrQuit();
    void WaitForWork(std::optional<std::chrono::nanoseconds> until);

    Clock& fClock;
    std::atomic<bool> fQuit{false};
    bool fShutDown = false;
    std::vector<std::pair<uint64_t, TimerEntry>> fTimers;  // start order
    std::vector<ICommand*> fCommands;
    std::vector<CommandFailure> fCommandFailures;
    HookID fNextHookID = 1;
    std::vector<HookEntry> fHooks;
};

} // namespace qvh
QVHOST_PUBLIC_END
