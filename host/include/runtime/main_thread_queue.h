#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The main-thread task queue: work any thread hands to the main thread. The
// event loop's task phase runs it, first queued first run, across every
// dispatcher and PostToMainThread alike. Scheduling never runs a task inside
// the call, even on the main thread: a caller may be called back only after
// it has stored what the scheduling call answered.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace qvh {

// Queues `fn` for the main thread. Any thread.
void PostToMainThread(std::function<void()> fn);
// Tasks queued and not yet run, every dispatcher's and posted ones together.
size_t PendingMainThreadTaskCount();

} // namespace qvh

// A dispatcher of tasks to the main thread.
//
// Scheduling mode 0 of Create (asynchronous) and mode 1 of
// ScheduleTask (queued for the main thread) are the only modes; any other is
// reported and treated like them. Tasks scheduled after Terminate are
// dropped. Destroying a dispatcher drops its pending tasks like Terminate:
// they usually point back at the dispatcher's owner, which is going. The
// queue lets go of a task on the main thread once it has run, and of a
// dropped task on the thread that dropped it.
class Dispatcher {
public:
    class Task {
    public:
        Task() = default;
        virtual ~Task() = default;
        Task(const Task&) = delete;
        Task& operator=(const Task&) = delete;
        virtual void Run() = 0;
    };

    static std::shared_ptr<Dispatcher> Create(int32_t mode);
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Any thread. A nil task is reported and ignored.
    void ScheduleTask(std::shared_ptr<Task> task, int32_t mode);
    // Drops every task of this dispatcher that has not started and every
    // later one. A task already running finishes. Any thread.
    void Terminate();

    struct State;  // shared with the queue's entries

private:
    struct Token {};

public:
    explicit Dispatcher(Token);

private:
    std::shared_ptr<State> fState;
};
QVHOST_PUBLIC_END
