// The main-thread task queue on the main thread alone: tasks never run inside
// ScheduleTask, run first-in first-out across dispatchers and posts, and
// Terminate (or the dispatcher's end, or the host's) drops pending ones.
#include <string>

#include "event_loop_test_support.h"
#include "runtime/main_thread_queue.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// Appends its name to a log when run; counts the live tasks.
class LogTask : public Dispatcher::Task {
public:
    // Counts objects, not runs, so a test can tell a dropped task that was destroyed from one
    // still held somewhere.
    static inline int live = 0;
    LogTask(std::string name, std::string* log, std::function<void()> then = nullptr)
        : fName(std::move(name)), fLog(log), fThen(std::move(then)) {
        ++live;
    }
    ~LogTask() override { --live; }
    void Run() override {
        *fLog += fName + " ";
        // Runs after the name is logged, so whatever the follow-up causes appears behind this
        // task's own entry.
        if (fThen) fThen();
    }

private:
    std::string fName;
    // Not owned: the log must outlive the task. The fixture's string does, since the host and its
    // queue go in TearDown.
    std::string* fLog;
    std::function<void()> fThen;
};

class MainThreadTaskTest : public EventLoopTest {
protected:
    void SetUp() override {
        EventLoopTest::SetUp();
        LogTask::live = 0;
    }
    void TearDown() override {
        // The host is destroyed before the checks, so they also cover tasks that a test left in
        // the queue.
        EventLoopTest::TearDown();
        EXPECT_EQ(LogTask::live, 0);
        EXPECT_EQ(qvh::PendingMainThreadTaskCount(), 0u);
    }
    // Tests pass the result straight on and keep no copy, so the live count falls as soon as the
    // queue lets go of the task.
    std::shared_ptr<Dispatcher::Task> Task(std::string name, std::function<void()> then = nullptr) {
        return std::make_shared<LogTask>(std::move(name), &fLog, std::move(then));
    }
    std::string fLog;
};

TEST_F(MainThreadTaskTest, ATaskNeverRunsInsideScheduleTaskAndRunsInTheNextTurn) {
    auto dispatcher = Dispatcher::Create(0);
    ASSERT_TRUE(dispatcher);
    dispatcher->ScheduleTask(Task("a"), 1);
    EXPECT_EQ(fLog, "");
    EXPECT_EQ(qvh::PendingMainThreadTaskCount(), 1u);
    EXPECT_TRUE(loop().Step());
    EXPECT_EQ(fLog, "a ");
    EXPECT_EQ(LogTask::live, 0) << "the queue lets go of a task once it ran";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << AssertionTexts();
}

TEST_F(MainThreadTaskTest, TasksRunFirstInFirstOutAcrossDispatchersAndPosts) {
    auto first = Dispatcher::Create(0), second = Dispatcher::Create(0);
    first->ScheduleTask(Task("1a"), 1);
    second->ScheduleTask(Task("2a"), 1);
    qvh::PostToMainThread([this] { fLog += "post "; });
    // Goes behind the second dispatcher's task and the post, although its own dispatcher was used
    // first: the order is that of the calls, not grouped by dispatcher.
    first->ScheduleTask(Task("1b"), 1);
    loop().Step();
    EXPECT_EQ(fLog, "1a 2a post 1b ");
}

TEST_F(MainThreadTaskTest, TerminateDropsPendingAndLaterTasksOfThatDispatcherOnly) {
    auto doomed = Dispatcher::Create(0), other = Dispatcher::Create(0);
    doomed->ScheduleTask(Task("d1"), 1);
    other->ScheduleTask(Task("o1"), 1);
    doomed->ScheduleTask(Task("d2"), 1);
    doomed->Terminate();
    // Of the three queued tasks d1 and d2 are gone, and o1 of the other dispatcher stays.
    EXPECT_EQ(LogTask::live, 1) << "dropped tasks are destroyed at once";
    doomed->ScheduleTask(Task("d3"), 1);
    // Still just o1: d3 came after Terminate and was not queued.
    EXPECT_EQ(qvh::PendingMainThreadTaskCount(), 1u);
    loop().Step();
    EXPECT_EQ(fLog, "o1 ");
}

// The recognizer's case: its tasks point back at it, and it owns the dispatcher.
TEST_F(MainThreadTaskTest, ADestroyedDispatcherDropsItsPendingTasks) {
    auto dispatcher = Dispatcher::Create(0);
    dispatcher->ScheduleTask(Task("late"), 1);
    dispatcher.reset();
    EXPECT_EQ(LogTask::live, 0);
    // A dropped task leaves nothing behind that would count as work.
    EXPECT_FALSE(loop().Step());
    EXPECT_EQ(fLog, "");
}

TEST_F(MainThreadTaskTest, ATaskThatTerminatesItsDispatcherDropsTheRest) {
    auto dispatcher = Dispatcher::Create(0);
    // When this runs, "b" is already waiting in the same turn and is dropped all the same, while
    // the post, which belongs to no dispatcher, still runs. The lambda refers to the local
    // dispatcher, which therefore has to outlive the turn.
    dispatcher->ScheduleTask(Task("a", [&] { dispatcher->Terminate(); }), 1);
    dispatcher->ScheduleTask(Task("b"), 1);
    qvh::PostToMainThread([this] { fLog += "post "; });
    loop().Step();
    EXPECT_EQ(fLog, "a post ");
}

TEST_F(MainThreadTaskTest, ATaskScheduledByATaskRunsInTheNextTurn) {
    auto dispatcher = Dispatcher::Create(0);
    dispatcher->ScheduleTask(Task("a", [&] { dispatcher->ScheduleTask(Task("b"), 1); }), 1);
    loop().Step();
    // "b" joined the queue while the turn was running its tasks, and the turn did not pick it up.
    EXPECT_EQ(fLog, "a ");
    loop().Step();
    EXPECT_EQ(fLog, "a b ");
}

TEST_F(MainThreadTaskTest, TheHostShutdownDropsPendingTasks) {
    auto dispatcher = Dispatcher::Create(0);
    dispatcher->ScheduleTask(Task("never"), 1);
    qvh::PostToMainThread([this] { fLog += "never "; });
    // The dispatcher is still alive here, so it is the host's shutdown that drops the task and not
    // the dispatcher's end.
    fHost->Shutdown();
    EXPECT_EQ(qvh::PendingMainThreadTaskCount(), 0u);
    EXPECT_EQ(LogTask::live, 0);
    EXPECT_EQ(fLog, "");
}

TEST_F(MainThreadTaskTest, BadArgumentsAreReported) {
    auto dispatcher = Dispatcher::Create(3);
    EXPECT_EQ(qvh::AssertionLog::Count("Dispatcher::Create: unknown scheduling mode 3"), 1) << AssertionTexts();
    // Create reported the unknown mode but still returned a dispatcher that can be used.
    dispatcher->ScheduleTask(nullptr, 1);
    EXPECT_EQ(qvh::AssertionLog::Count("nil task"), 1) << AssertionTexts();
    dispatcher->ScheduleTask(Task("mode 2"), 2);
    EXPECT_EQ(qvh::AssertionLog::Count("ScheduleTask: unknown scheduling mode 2"), 1) << AssertionTexts();
    qvh::PostToMainThread(nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("PostToMainThread: empty function"), 1) << AssertionTexts();
    loop().Step();
    // The log holds a single entry, so the nil task and the empty function were reported without
    // being queued.
    EXPECT_EQ(fLog, "mode 2 ") << "an unknown mode is queued like mode 1";
}

} // namespace
