#include "runtime/background_tasks.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "runtime/assert.h"
#include "testkit/hooks/runtime/background_tasks.h"

struct qvh::test::ManualBackgroundPool::State {
    mutable std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    std::thread worker;
};

namespace qvh::detail {
namespace {

constexpr int kWorkerCount = 2;

// Started with the first task and never stopped: at process exit the
// workers are left waiting (or running) rather than joined, so that exit can
// neither hang on a task nor run a task whose module is already unloaded.
class WorkerPool {
public:
    void Add(std::function<void()> task) {
        {
            std::lock_guard lock(fMutex);
            if (!fStarted) {
                fStarted = true;
                for (int i = 0; i < kWorkerCount; ++i) std::thread([this] { Work(); }).detach();
            }
            fTasks.push_back(std::move(task));
        }
        fWake.notify_one();
    }

private:
    [[noreturn]] void Work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(fMutex);
                fWake.wait(lock, [&] { return !fTasks.empty(); });
                task = std::move(fTasks.front());
                fTasks.pop_front();
            }
            task();
        }
    }

    std::mutex fMutex;
    std::condition_variable fWake;
    std::deque<std::function<void()>> fTasks;
    bool fStarted = false;
};

WorkerPool& Pool() {
    static WorkerPool* pool = new WorkerPool;
    return *pool;
}

std::mutex gManualMutex;
test::ManualBackgroundPool::State* gManual = nullptr;  // guarded by gManualMutex

} // namespace
} // namespace qvh::detail

namespace bgthread::execution {

std::promise<bool>* ExecuteTask(std::function<void()> task) {
    if (!task) {
        QV_ASSERT_FAIL("bgthread::execution::ExecuteTask: empty function");
        return nullptr;
    }
    auto* promise = new std::promise<bool>;
    {
        std::lock_guard lock(qvh::detail::gManualMutex);
        if (auto* manual = qvh::detail::gManual) {
            std::lock_guard manualLock(manual->mutex);
            manual->tasks.push_back(std::move(task));
            return promise;
        }
    }
    qvh::detail::Pool().Add(std::move(task));
    return promise;
}

} // namespace bgthread::execution

namespace qvh::test {

ManualBackgroundPool::ManualBackgroundPool() : fState(new State) {
    std::lock_guard lock(detail::gManualMutex);
    QV_ASSERT_MSG(detail::gManual == nullptr, "one ManualBackgroundPool at a time");
    if (!detail::gManual) detail::gManual = fState;
}

ManualBackgroundPool::~ManualBackgroundPool() {
    WaitForWorker();
    {
        std::lock_guard lock(detail::gManualMutex);
        if (detail::gManual == fState) detail::gManual = nullptr;
    }
    delete fState;
}

size_t ManualBackgroundPool::PendingCount() const {
    std::lock_guard lock(fState->mutex);
    return fState->tasks.size();
}

size_t ManualBackgroundPool::RunPending() {
    size_t ran = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(fState->mutex);
            if (fState->tasks.empty()) return ran;
            task = std::move(fState->tasks.front());
            fState->tasks.pop_front();
        }
        task();
        ++ran;
    }
}

void ManualBackgroundPool::RunPendingOnWorker() {
    WaitForWorker();
    fState->worker = std::thread([this] { RunPending(); });
}

void ManualBackgroundPool::WaitForWorker() {
    if (fState->worker.joinable()) fState->worker.join();
}

} // namespace qvh::test
