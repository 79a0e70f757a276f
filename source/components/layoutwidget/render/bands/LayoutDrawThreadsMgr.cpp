#include "render/bands/LayoutDrawThreadsMgr.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <boost/bind/bind.hpp>
#include <boost/thread/thread.hpp>

#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/panorama.h"

namespace {


LayoutDrawThreadsMgr* gInstance = nullptr;  // main thread only

uint32_t HostHardwareConcurrency() { return QVThreading::GetHardwareConcurrency(); }

uint32_t CurrentLayoutDrawFlags() {
    Utils<IScrollDrawFlagsUtils> flags;
    return flags ? flags->GetLayoutDrawFlags() : 0;
}

// The text of a task's error, for the report.
void ReportTaskError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const char* what = e.what();
        QV_ASSERT_FAIL("A band draw task failed: %s", what ? what : "(no message)");
    } catch (...) {
        QV_ASSERT_FAIL("A band draw task failed: %s", "unknown exception");
    }
}

} // namespace

LayoutDrawThreadsMgr& LayoutDrawThreadsMgr::Instance() {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    static LayoutDrawThreadsMgr manager;
    gInstance = &manager;
    return manager;
}

LayoutDrawThreadsMgr* LayoutDrawThreadsMgr::ExistingInstance() {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    return gInstance;
}

uint64_t LayoutDrawThreadsMgr::WorkerCountFor(uint32_t hardwareConcurrency, bool multiThreaded) {
    if (!multiThreaded) return 0;
    return static_cast<uint64_t>(std::max<uint32_t>(hardwareConcurrency, 1)) - 1;
}

LayoutDrawThreadsMgr::LayoutDrawThreadsMgr(HardwareConcurrencyProc hardwareConcurrency)
    : fHardwareConcurrency(hardwareConcurrency ? hardwareConcurrency : &HostHardwareConcurrency) {
    // Both queues start empty with the largest capacity the queue allows
    // (its default).
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    const uint32_t concurrency = fHardwareConcurrency();
    fWorkerCount = WorkerCountFor(concurrency, true);
    fBandCount = std::max<uint32_t>(concurrency, 1);
}

LayoutDrawThreadsMgr::~LayoutDrawThreadsMgr() {
    Stop();
    if (gInstance == this) gInstance = nullptr;
}

void LayoutDrawThreadsMgr::Configure() { Configure(CurrentLayoutDrawFlags()); }

void LayoutDrawThreadsMgr::Configure(uint32_t layoutDrawFlags) {
    if ((layoutDrawFlags & kLayoutDrawFlagMultiThreaded) != 0) {
        fWorkerCount = WorkerCountFor(fHardwareConcurrency(), true);
        if (!fThreadGroup) fThreadGroup = new boost::thread_group;
    } else {
        fWorkerCount = 0;
        Stop();
    }
}

std::vector<LayoutBand> LayoutDrawThreadsMgr::SplitIntoBands(HRGN dirtyRegion,
                                                            const std::vector<LayoutSpreadArea>& spreads) const {
    return SplitIntoBands(dirtyRegion, spreads, CurrentLayoutDrawFlags());
}

std::vector<LayoutBand> LayoutDrawThreadsMgr::SplitIntoBands(HRGN dirtyRegion,
                                                            const std::vector<LayoutSpreadArea>& spreads,
                                                            uint32_t layoutDrawFlags) const {
    RECT box{};
    GetRgnBox(dirtyRegion, &box);
    return CutLayoutBands(box, spreads, fBandCount, (layoutDrawFlags & kLayoutDrawFlagMultiThreaded) != 0);
}

void LayoutDrawThreadsMgr::DrawBands(const std::vector<LayoutBand>& bands, const TaskMaker& makeTask) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    if (bands.empty()) return;
    Configure();
    try {
        for (const LayoutBand& band : bands) Submit(makeTask(band));
    } catch (...) {
        Drain();
        throw;
    }
    Drain();
}

void LayoutDrawThreadsMgr::DrawBandsOnMainThread(const std::vector<LayoutBand>& bands, const TaskMaker& makeTask) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    if (bands.empty()) return;
    // As every draw: with multi-threaded drawing off no worker stays alive.
    Configure();
    for (const LayoutBand& band : bands) {
        LayoutDrawTaskPtr task = makeTask(band);
        if (!task) continue;
        ++fTasksWaiting;
        RunOnMainThread(*task);
        Finish(task);
    }
}

void LayoutDrawThreadsMgr::Submit(LayoutDrawTaskPtr task) {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    if (!task) return;  // a null task is the workers' stop signal, never a draw's
    try {
        StartWorker();
    } catch (const std::exception& e) {
        QV_ASSERT_FAIL("A band draw worker could not start: %s", e.what());
    }
    // The queue takes the caller's reference: from here on only the queues,
    // the thread that runs the task and finally the drain hold it.
    fInputQueue.push(std::move(task));
    ++fTasksWaiting;
}

void LayoutDrawThreadsMgr::StartWorker() {
    if (!fThreadGroup || fThreadGroup->size() >= fWorkerCount) return;
    fThreadGroup->create_thread(boost::bind(&LayoutDrawThreadsMgr::WorkerLoop, this));
}

size_t LayoutDrawThreadsMgr::GetThreadCount() const { return fThreadGroup ? fThreadGroup->size() : 0; }

void LayoutDrawThreadsMgr::WorkerLoop() {
    QVThreading::BeginPublicThreadBottleneck();
    try {
        for (;;) {
            LayoutDrawTaskPtr task;
            fInputQueue.pop(task);
            if (!task) {
                // Stop: leave the signal for the other workers.
                fInputQueue.push(std::move(task));
                break;
            }
            // A failing band must still reach the main thread, or the drain
            // would wait for it forever; the worker goes on with the next.
            try {
                task->Run();
            } catch (...) {
                task->fRunError = std::current_exception();
            }
            // Hand the reference on: the worker keeps none, so the task is
            // never destroyed here.
            fOutputQueue.push(std::move(task));
        }
    } catch (...) {
        // Only the queues themselves can fail here (out of memory); the
        // worker ends.
    }
    QVThreading::EndPublicThreadBottleneck();
}

void LayoutDrawThreadsMgr::RunOnMainThread(ILayoutDrawTask& task) {
    try {
        task.Run();
    } catch (...) {
        task.fRunError = std::current_exception();
    }
}

void LayoutDrawThreadsMgr::Finish(LayoutDrawTaskPtr& task) {
    try {
        task->FinishOnMainThread();
    } catch (...) {
        ReportTaskError(std::current_exception());
    }
    if (task->fRunError) ReportTaskError(task->fRunError);
    --fTasksWaiting;
    task.reset();
}

void LayoutDrawThreadsMgr::Drain() {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    LayoutDrawTaskPtr task;
    // The bands no worker has taken yet: all of them while multi-threaded
    // drawing is off.
    while (fInputQueue.try_pop(task)) {
        if (!task) continue;
        RunOnMainThread(*task);
        Finish(task);
    }
    // The workers' bands, in the order they complete.
    while (fTasksWaiting > 0) {
        if (GetThreadCount() == 0) {
            // No worker can be holding a task: whatever is not in the output
            // queue now will never come.
            if (!fOutputQueue.try_pop(task)) {
                QV_ASSERT(fTasksWaiting == 0);
                fTasksWaiting = 0;
                break;
            }
        } else {
            fOutputQueue.pop(task);
        }
        if (task) Finish(task);
    }
}

void LayoutDrawThreadsMgr::Stop() {
    QV_ASSERT(QVThreading::IsMainThreadDomain());
    QV_ASSERT(fTasksWaiting == 0);
    QV_ASSERT(fInputQueue.empty());
    // Tasks left by a broken draw are finished rather than dropped, so that
    // none is destroyed unfinished and the count starts the next draw at 0.
    if (fTasksWaiting > 0) Drain();
    if (fThreadGroup) {
        fInputQueue.push(LayoutDrawTaskPtr());
        fThreadGroup->join_all();
        delete fThreadGroup;
        fThreadGroup = nullptr;
    }
    // Removes the stop signal that the last worker put back.
    fInputQueue.clear();
}

void StopLayoutDrawThreads() { LayoutDrawThreadsMgr::Instance().Stop(); }

void StopLayoutDrawThreadsIfRunning() {
    if (LayoutDrawThreadsMgr* manager = LayoutDrawThreadsMgr::ExistingInstance()) manager->Stop();
}
