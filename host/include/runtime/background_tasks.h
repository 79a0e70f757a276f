#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Background tasks: functions run once on one of the host's two worker threads.
//
// ExecuteTask makes the promise before the task can start and
// answers it; the host never fulfils it (the task's own code does, through a
// handle the caller gave it) and never deletes it: the caller owns it.
// Tasks start in the order they were handed in. An empty function is
// reported and answers nil. Any thread.
#include <cstddef>
#include <functional>
#include <future>

namespace bgthread::execution {
std::promise<bool>* ExecuteTask(std::function<void()> task);
} // namespace bgthread::execution

namespace qvh::test {

// While one lives, ExecuteTask queues its tasks here instead of handing them
// to the workers; they run only when the test says so.
class ManualBackgroundPool {
public:
    ManualBackgroundPool();
    // Waits for a worker started by RunPendingOnWorker; tasks still queued
    // are dropped without running.
    ~ManualBackgroundPool();
    ManualBackgroundPool(const ManualBackgroundPool&) = delete;
    ManualBackgroundPool& operator=(const ManualBackgroundPool&) = delete;

    size_t PendingCount() const;
    // Runs the queued tasks on the calling thread, oldest first (tasks they
    // queue run too); answers how many ran.
    size_t RunPending();
    // Runs the queued tasks on a new worker thread and answers at once (for
    // race tests); WaitForWorker joins it.
    void RunPendingOnWorker();
    void WaitForWorker();

    struct State;

private:
    State* fState;
};

} // namespace qvh::test
QVHOST_PUBLIC_END
