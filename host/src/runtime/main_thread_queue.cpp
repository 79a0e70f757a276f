#include "runtime/main_thread_queue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "main_thread_queue_internal.h"
#include "runtime/assert.h"
#include "runtime/threading.h"

struct Dispatcher::State {
    bool terminated = false;  // guarded by the queue's mutex
};

namespace qvh::detail {
namespace {

struct Entry {
    std::shared_ptr<Dispatcher::State> owner;  // nil for PostToMainThread
    std::shared_ptr<Dispatcher::Task> task;
    std::function<void()> fn;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Entry> entries;
    bool wakeRequested = false;
};

Queue& GetQueue() {
    static Queue* queue = new Queue;  // workers may still post while the process exits
    return *queue;
}

void Push(Entry entry) {
    auto& q = GetQueue();
    {
        std::lock_guard lock(q.mutex);
        if (entry.owner && entry.owner->terminated) return;  // `entry` is dropped after the unlock
        q.entries.push_back(std::move(entry));
    }
    q.wake.notify_one();
}

} // namespace

size_t RunMainThreadTasks() {
    if (!QVThreading::IsMainThreadDomain()) {
        QV_ASSERT_FAIL("main-thread tasks run on the main thread only: QVThreading::IsMainThreadDomain()");
        return 0;
    }
    auto& q = GetQueue();
    size_t queued;
    {
        std::lock_guard lock(q.mutex);
        queued = q.entries.size();
    }
    size_t ran = 0;
    // Only what was queued before the phase: a task that posts another
    // cannot keep the phase running.
    for (size_t i = 0; i < queued; ++i) {
        Entry entry;
        {
            std::lock_guard lock(q.mutex);
            if (q.entries.empty()) break;  // a Terminate took some
            entry = std::move(q.entries.front());
            q.entries.pop_front();
        }
        if (entry.task)
            entry.task->Run();
        else if (entry.fn)
            entry.fn();
        ++ran;
    }
    return ran;
}

void WaitForMainThreadWork(std::optional<std::chrono::steady_clock::time_point> until) {
    auto& q = GetQueue();
    std::unique_lock lock(q.mutex);
    auto ready = [&] { return !q.entries.empty() || q.wakeRequested; };
    if (until)
        q.wake.wait_until(lock, *until, ready);
    else
        q.wake.wait(lock, ready);
    q.wakeRequested = false;
}

void WakeMainThread() {
    auto& q = GetQueue();
    {
        std::lock_guard lock(q.mutex);
        q.wakeRequested = true;
    }
    q.wake.notify_all();
}

void DropMainThreadTasks() {
    auto& q = GetQueue();
    std::deque<Entry> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.entries);
    }
}

} // namespace qvh::detail

namespace qvh {

void PostToMainThread(std::function<void()> fn) {
    if (!fn) {
        QV_ASSERT_FAIL("PostToMainThread: empty function");
        return;
    }
    detail::Push({nullptr, nullptr, std::move(fn)});
}

size_t PendingMainThreadTaskCount() {
    auto& q = detail::GetQueue();
    std::lock_guard lock(q.mutex);
    return q.entries.size();
}

} // namespace qvh

std::shared_ptr<Dispatcher> Dispatcher::Create(int32_t mode) {
    QV_ASSERT_MSG(mode == 0, "Dispatcher::Create: unknown scheduling mode %d (0 is used)", mode);
    return std::make_shared<Dispatcher>(Token{});
}

Dispatcher::Dispatcher(Token) : fState(std::make_shared<State>()) {}

Dispatcher::~Dispatcher() { Terminate(); }

void Dispatcher::ScheduleTask(std::shared_ptr<Task> task, int32_t mode) {
    if (!task) {
        QV_ASSERT_FAIL("Dispatcher::ScheduleTask: nil task");
        return;
    }
    QV_ASSERT_MSG(mode == 1, "Dispatcher::ScheduleTask: unknown scheduling mode %d (1 is used)", mode);
    qvh::detail::Push({fState, std::move(task), nullptr});
}

void Dispatcher::Terminate() {
    auto& q = qvh::detail::GetQueue();
    std::vector<qvh::detail::Entry> dropped;  // destroyed after the unlock: a task's destructor may schedule
    {
        std::lock_guard lock(q.mutex);
        fState->terminated = true;
        for (auto it = q.entries.begin(); it != q.entries.end();) {
            if (it->owner == fState) {
                dropped.push_back(std::move(*it));
                it = q.entries.erase(it);
            } else {
                ++it;
            }
        }
    }
}
