// The main-thread task queue under real threads: workers schedule while the
// main thread's loop runs, and a worker terminates a dispatcher while the main
// thread runs its tasks. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/event_loop.h"
#include "runtime/main_thread_queue.h"
#include "runtime/threading.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Generous bound on the real-clock runs below, so a lost task fails the test
// instead of hanging it.
constexpr int64_t kSafetyLimitMs = 60000;

// One line of evidence per task: which worker scheduled it, its place in that worker's sequence,
// and the thread it ran on. The flag starts false and is set inside the running task, so a record
// stored without the thread check would fail the test.
struct Record {
    int worker;
    int sequence;
    bool onMainThread;
};

class RecordTask : public Dispatcher::Task {
public:
    // Counts the tasks that exist, whether or not they ran. Tasks are built on workers and
    // destroyed on whichever thread drops the last reference, hence the atomic. Zero at the end of
    // a test shows that nothing still holds a task.
    static inline std::atomic<int> live{0};
    RecordTask(Record record, std::vector<Record>* records, std::function<void()> after)
        : fRecord(record), fRecords(records), fAfter(std::move(after)) {
        ++live;
    }
    ~RecordTask() override { --live; }
    void Run() override {
        fRecord.onMainThread = QVThreading::IsMainThreadDomain();
        fRecords->push_back(fRecord);  // main thread only: unsynchronised on purpose
        // Called last, because the callback may quit the loop: by then this task's record must
        // already be stored.
        fAfter();
    }

private:
    Record fRecord;
    std::vector<Record>* fRecords;
    std::function<void()> fAfter;
};

class MainThreadQueueThreadsTest : public qvh::test::HostTest {
protected:
    qvh::EventLoop& loop() { return host().GetEventLoop(); }
};

TEST_F(MainThreadQueueThreadsTest, TasksFromWorkersRunOnTheMainThreadInEachWorkersOrder) {
    constexpr int kWorkers = 4;
    constexpr int kPerWorker = 500;
    auto dispatcher = Dispatcher::Create(0);
    std::vector<Record> records;
    int ran = 0;  // main thread only
    auto after = [&] {
        // With 4 workers and 500 tasks each, the 2000th task to run stops the loop.
        if (++ran == kWorkers * kPerWorker) loop().Quit();
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kPerWorker; ++i) {
                Record record{w, i, false};
                if (i % 3 == 2)  // posts and dispatcher tasks share one queue and one order
                    qvh::PostToMainThread([&records, record, after]() mutable {
                        record.onMainThread = QVThreading::IsMainThreadDomain();
                        records.push_back(record);
                        after();
                    });
                else
                    dispatcher->ScheduleTask(std::make_shared<RecordTask>(record, &records, after), 1);
            }
        });
    loop().RunFor(kSafetyLimitMs);
    // Joined before the first ASSERT, since a failing ASSERT returns from the test and destroying
    // a thread that is still joinable ends the process.
    for (auto& worker : workers) worker.join();

    ASSERT_EQ(records.size(), size_t(kWorkers * kPerWorker));
    // Holds the sequence number expected next from each worker. Workers may interleave freely;
    // only the order within one worker is checked.
    std::vector<int> next(kWorkers, 0);
    for (auto& record : records) {
        EXPECT_TRUE(record.onMainThread);
        EXPECT_EQ(record.sequence, next[record.worker]) << "worker " << record.worker;
        // Set from the record rather than incremented, so one gap gives one failure: after 0, 1, 3
        // the next expected is 4, and a following 4 passes.
        next[record.worker] = record.sequence + 1;
    }
    EXPECT_EQ(RecordTask::live.load(), 0);
    EXPECT_EQ(qvh::PendingMainThreadTaskCount(), 0u);
}

TEST_F(MainThreadQueueThreadsTest, AWorkerTerminatesADispatcherWhileTheMainThreadRunsItsTasks) {
    auto doomed = Dispatcher::Create(0);
    auto survivor = Dispatcher::Create(0);
    std::vector<Record> records;
    std::atomic<bool> producing{true};
    std::atomic<int> scheduledAfterTerminate{0};
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i) {
            doomed->ScheduleTask(std::make_shared<RecordTask>(Record{0, i, false}, &records, [] {}), 1);
            // Task 1000 is scheduled just before this call, so 0 to 1000 are the sequences allowed
            // to run. The 999 tasks from 1001 to 1999 come after it.
            if (i == 1000) doomed->Terminate();
            if (i > 1000) ++scheduledAfterTerminate;
        }
        survivor->ScheduleTask(std::make_shared<RecordTask>(Record{1, 0, false}, &records, [] {}), 1);
        doomed.reset();  // the last reference goes on the worker
        // Cleared last, so when the main thread leaves its loop all scheduling and the release of
        // the dispatcher are done.
        producing = false;
    });
    while (producing.load()) loop().Step();
    worker.join();
    // Runs what was queued between the loop's last step and the end of the worker.
    loop().RunUntilIdle();

    EXPECT_EQ(scheduledAfterTerminate.load(), 999);
    size_t doomedRan = 0;
    for (auto& record : records) {
        EXPECT_TRUE(record.onMainThread);
        if (record.worker == 0) {
            ++doomedRan;
            EXPECT_LE(record.sequence, 1000) << "nothing scheduled after Terminate runs";
        }
    }
    // Only an upper limit, because how many of the 1001 tasks ran before Terminate depends on
    // timing.
    EXPECT_LE(doomedRan, 1001u);
    EXPECT_EQ(records.back().worker, 1) << "the other dispatcher's task still runs";
    EXPECT_EQ(RecordTask::live.load(), 0);
    EXPECT_EQ(qvh::PendingMainThreadTaskCount(), 0u);
}

} // namespace
