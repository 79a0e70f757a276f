// Background tasks: ExecuteTask runs a function once on a worker and leaves
// the promise to its caller; two workers run at once; the manual pool holds
// tasks until the test runs them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/assert.h"
#include "runtime/background_tasks.h"
#include "testkit/host_hooks.h"

namespace {

using bgthread::execution::ExecuteTask;

// A gate the tests wait on, with a generous bound so a lost task fails the
// test instead of hanging it.
class Gate {
public:
    // Notifies under the lock: a waiter may destroy the gate as soon as it sees the count.
    void Open() {
        std::lock_guard lock(fMutex);
        ++fCount;
        fChanged.notify_all();
    }
    bool WaitFor(int count) {
        std::unique_lock lock(fMutex);
        return fChanged.wait_for(lock, std::chrono::seconds(60), [&] { return fCount >= count; });
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    int fCount = 0;
};

TEST(BackgroundTasksTest, ATaskRunsOnceOnAnotherThreadAndThePromiseIsTheCallers) {
    Gate done;
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    std::promise<bool>* promise = ExecuteTask([&] {
        ranOn = std::this_thread::get_id();
        ++runs;
        done.Open();
    });
    ASSERT_NE(promise, nullptr);
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    std::future<bool> future = promise->get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the host never fulfils the promise";
    promise->set_value(true);
    EXPECT_TRUE(future.get());
    delete promise;
}

TEST(BackgroundTasksTest, TwoTasksRunAtOnce) {
    Gate arrived, released;
    std::vector<std::promise<bool>*> promises;
    std::atomic<bool> bothInside{false};
    for (int i = 0; i < 2; ++i)
        promises.push_back(ExecuteTask([&] {
            arrived.Open();
            if (arrived.WaitFor(2)) bothInside = true;  // only when the other task runs meanwhile
            released.Open();
        }));
    ASSERT_TRUE(released.WaitFor(2));
    EXPECT_TRUE(bothInside.load());
    for (auto* promise : promises) delete promise;
}

TEST(BackgroundTasksTest, TasksFromManyThreadsAllRun) {
    Gate done;
    std::atomic<int> runs{0};
    std::vector<std::thread> callers;
    std::mutex promisesMutex;
    std::vector<std::promise<bool>*> promises;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                auto* promise = ExecuteTask([&] {
                    ++runs;
                    done.Open();
                });
                std::lock_guard lock(promisesMutex);
                promises.push_back(promise);
            }
        });
    for (auto& caller : callers) caller.join();
    ASSERT_TRUE(done.WaitFor(200));
    EXPECT_EQ(runs.load(), 200);
    for (auto* promise : promises) delete promise;
}

TEST(BackgroundTasksTest, AnEmptyFunctionIsReportedAndAnswersNil) {
    qvh::AssertionLog::Clear();
    qvh::SetAssertionPrinting(false);
    EXPECT_EQ(ExecuteTask(nullptr), nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("ExecuteTask: empty function"), 1);
    qvh::SetAssertionPrinting(true);
}

TEST(ManualBackgroundPoolTest, TasksWaitUntilTheTestRunsThemInOrder) {
    std::vector<int> order;
    std::vector<std::promise<bool>*> promises;
    std::weak_ptr<int> watch;
    {
        qvh::test::ManualBackgroundPool pool;
        promises.push_back(ExecuteTask([&] {
            order.push_back(1);
            promises.push_back(ExecuteTask([&] { order.push_back(3); }));
        }));
        promises.push_back(ExecuteTask([&] { order.push_back(2); }));
        EXPECT_EQ(pool.PendingCount(), 2u);
        EXPECT_TRUE(order.empty());
        EXPECT_EQ(pool.RunPending(), 3u) << "a task queued by a task runs too";
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(pool.PendingCount(), 0u);

        std::thread::id ranOn;
        promises.push_back(ExecuteTask([&] { ranOn = std::this_thread::get_id(); }));
        pool.RunPendingOnWorker();
        pool.WaitForWorker();
        EXPECT_NE(ranOn, std::thread::id());
        EXPECT_NE(ranOn, std::this_thread::get_id());

        auto witness = std::make_shared<int>(0);
        watch = witness;
        promises.push_back(ExecuteTask([witness] { ++*witness; }));
        witness.reset();
        EXPECT_FALSE(watch.expired());
    }  // the pool goes with a task that never ran
    EXPECT_TRUE(watch.expired()) << "a task that never ran is dropped with the pool";
    for (auto* promise : promises) delete promise;

    // Without the pool tasks go to the workers again.
    Gate done;
    auto* promise = ExecuteTask([&] { done.Open(); });
    EXPECT_TRUE(done.WaitFor(1));
    delete promise;
}

} // namespace
