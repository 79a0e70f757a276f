#pragma once
// The draw threads: worker threads that run band tasks while the main thread
// runs its share, and the two queues between them.
//
// Only the main thread makes the manager, submits, drains and stops. Workers
// touch nothing but the two queues and the task they run (its Run alone):
// never a document, a boss or any other host object. Every task reaches the
// main thread and is finished there exactly once, also when its Run throws;
// the last reference of every task goes on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <boost/core/noncopyable.hpp>
#include <oneapi/tbb/concurrent_queue.h>

#include "render/bands/ILayoutDrawTask.h"
#include "render/bands/LayoutBands.h"
#include "win/regions.h"

namespace boost {
class thread_group;
}

class LayoutDrawThreadsMgr : private boost::noncopyable {
public:
    // The queue's pages come from the standard allocator rather than the
    // library's own: pages are freed by one thread and reused by another,
    // and the standard allocator's free and reuse are what race detectors
    // see and understand.
    using TaskQueue = tbb::concurrent_bounded_queue<LayoutDrawTaskPtr, std::allocator<LayoutDrawTaskPtr>>;
    using HardwareConcurrencyProc = uint32_t (*)();
    using TaskMaker = std::function<LayoutDrawTaskPtr(const LayoutBand&)>;

    // The process's manager, made on the first call and destroyed at exit
    // (which stops its workers). Main thread only.
    static LayoutDrawThreadsMgr& Instance();
    // The process's manager when Instance has made it, else nil; never makes
    // it. Main thread only.
    static LayoutDrawThreadsMgr* ExistingInstance();

    // The most workers for a hardware concurrency: one less than it (the main
    // thread draws too), 0 while multi-threaded drawing is off. A concurrency
    // of 0 counts as 1.
    static uint64_t WorkerCountFor(uint32_t hardwareConcurrency, bool multiThreaded);

    // A manager of its own (the process's one is Instance); `hardwareConcurrency`
    // answers the processor's hardware threads (the host's by default). The
    // number of bands an area is cut into is read from it once, here.
    explicit LayoutDrawThreadsMgr(HardwareConcurrencyProc hardwareConcurrency = nullptr);
    // Stops the workers.
    ~LayoutDrawThreadsMgr();

    // At the start of every banded draw: with multi-threaded drawing on (layout
    // draw flag 0x2) the worker count follows the hardware concurrency and a
    // thread group is made when none exists; with it off the worker count is 0
    // and the workers are stopped. The first form reads the host's layout
    // draw flags.
    void Configure();
    void Configure(uint32_t layoutDrawFlags);

    // The bands of a draw over `dirtyRegion`'s bounding box; multi-threaded
    // cutting follows the host's layout draw flags (the second form: the
    // flags given).
    std::vector<LayoutBand> SplitIntoBands(HRGN dirtyRegion, const std::vector<LayoutSpreadArea>& spreads) const;
    std::vector<LayoutBand> SplitIntoBands(HRGN dirtyRegion, const std::vector<LayoutSpreadArea>& spreads,
                                           uint32_t layoutDrawFlags) const;

    // One banded draw: nothing when there is no band; else Configure, a task
    // made and submitted for each band in order, and the drain. When making a
    // task throws, the tasks submitted so far are drained before the
    // exception goes on.
    void DrawBands(const std::vector<LayoutBand>& bands, const TaskMaker& makeTask);
    // The same drawn on the calling (main) thread alone, band after band,
    // without waking a worker. It configures as DrawBands does, so that a
    // draw with multi-threaded drawing off stops the workers here too; with
    // it on the workers stay as they are, idle.
    void DrawBandsOnMainThread(const std::vector<LayoutBand>& bands, const TaskMaker& makeTask);

    // Starts a worker for the task (while the group holds fewer than the
    // worker count), queues the task and counts it as waiting. A worker that
    // cannot be started is reported; the main thread then draws its share.
    void Submit(LayoutDrawTaskPtr task);
    // Starts one more worker when the thread group exists and holds fewer
    // threads than the worker count.
    void StartWorker();
    // Runs and finishes every task not yet taken by a worker, then finishes
    // the workers' tasks as they complete; returns when every submitted task
    // is finished. A task whose Run threw is finished too, and its error is
    // reported here, on the main thread.
    void Drain();
    // Ends and joins every worker and removes the thread group. Tasks still
    // waiting are drained first (reported: a draw leaves none).
    void Stop();

    uint64_t GetWorkerCount() const { return fWorkerCount; }
    uint32_t GetBandCount() const { return fBandCount; }
    bool HasThreadGroup() const { return fThreadGroup != nullptr; }
    // Worker threads in the group (0 without one).
    size_t GetThreadCount() const;
    int64_t GetTasksWaiting() const { return fTasksWaiting; }
    bool IsInputQueueEmpty() const { return fInputQueue.empty(); }

private:
    void WorkerLoop();
    void RunOnMainThread(ILayoutDrawTask& task);
    void Finish(LayoutDrawTaskPtr& task);

    uint64_t fWorkerCount = 0;
    TaskQueue fInputQueue;
    TaskQueue fOutputQueue;
    boost::thread_group* fThreadGroup = nullptr;
    int64_t fTasksWaiting = 0;
    HardwareConcurrencyProc fHardwareConcurrency;
    uint32_t fBandCount = 1;
};

// Stops the workers of the process's manager (made when it does not exist yet).
void StopLayoutDrawThreads();
// Stops them only when the manager exists: for the plug-in's unload, which
// must leave no worker running the module's code.
void StopLayoutDrawThreadsIfRunning();
