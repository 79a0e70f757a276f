#pragma once
// The test kit's hooks into the host behind "runtime/background_tasks.h": what a test sets and
// reads of its state. The host defines them; only the test build of the
// library exports them.
#include "host/export.h"
#include "runtime/background_tasks.h"
QVHOST_PUBLIC_BEGIN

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
