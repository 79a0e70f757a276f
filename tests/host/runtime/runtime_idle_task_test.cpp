// Idle tasks: run in the event loop's idle phase, at the delay each run
// answers, with the idle flags passed on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "runtime/idle_task.h"
#include "testkit/testkit.h"

namespace {

// A task without a boss (its counts are not kept); it answers the delays it is given.
class ScriptedTask : public CIdleTask {
public:
    // With a null boss this task can be installed and run without any object model behind it.
    ScriptedTask() : CIdleTask(nullptr) {}
    int32_t RunTask(uint32_t flags) override {
        flagsSeen.push_back(flags);
        // The hook runs after the flags are recorded and before a delay is taken, so it may still
        // change the script or uninstall tasks.
        if (onRun) onRun();
        // An exhausted script answers a delay far beyond what the tests advance the clock, so the
        // task stays installed but does not run again.
        if (delays.empty()) return 1000000;
        int32_t d = delays.front();
        delays.erase(delays.begin());
        return d;
    }
    const char* GetTaskName() override { return "ScriptedTask"; }
    std::vector<int32_t> delays;
    std::vector<uint32_t> flagsSeen;
    std::function<void()> onRun;
};

class IdleTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvh::HostConfig config;
        config.printAssertions = false;
        // The host keeps time by the fixture's clock, so time moves only when a test advances it.
        // The clock is declared before the host and therefore outlives it.
        config.clock = &fClock;
        fHost = std::make_unique<qvh::Host>(config);
    }
    void TearDown() override {
        // Tasks leave the manager while the host still exists. A task that was never installed, or
        // is already out, may be uninstalled again.
        a.UninstallTask();
        b.UninstallTask();
        fHost.reset();
        // The manager is shared by the whole process, so flags set by one test would otherwise
        // reach the next.
        qvh::IdleTaskManager::Instance().SetIdleFlags(0);
    }
    qvh::EventLoop& Loop() { return fHost->GetEventLoop(); }

    qvh::ManualClock fClock{5000};
    std::unique_ptr<qvh::Host> fHost;
    ScriptedTask a, b;
};

TEST_F(IdleTaskTest, ATaskRunsInTheIdlePhaseAgainAtTheDelayItAnswers) {
    a.delays = {IIdleTask::kRunAsSoonAsPossible, IIdleTask::kRunAsSoonAsPossible, 3000};
    a.InstallTask(IIdleTask::kRunAsSoonAsPossible);
    EXPECT_TRUE(qvh::IdleTaskManager::Instance().IsInstalled(&a));
    Loop().RunUntilIdle();
    EXPECT_EQ(a.flagsSeen.size(), 3u);  // twice as soon as possible, then it waits
    EXPECT_EQ(qvh::IdleTaskManager::Instance().DelayOf(&a), 3000);
    // The third run answered 3000 at time 5000, so the task is due at 8000. At 7999 it must still
    // wait, and one more step makes it run.
    fClock.Advance(2999);
    Loop().RunUntilIdle();
    EXPECT_EQ(a.flagsSeen.size(), 3u);
    fClock.Advance(1);
    Loop().RunUntilIdle();
    EXPECT_EQ(a.flagsSeen.size(), 4u);
}

TEST_F(IdleTaskTest, InstalledTasksRunInOrderAndAnUninstalledOneNoMore) {
    std::vector<std::string> runs;
    a.onRun = [&] {
        runs.push_back("a");
        // b was installed first and has already run in this pass, so its removal shows in the next
        // one.
        b.UninstallTask();  // takes effect at once
    };
    b.onRun = [&] { runs.push_back("b"); };
    b.InstallTask(0);
    a.InstallTask(0);
    EXPECT_EQ(qvh::IdleTaskManager::Instance().InstalledTasks(), (std::vector<IIdleTask*>{&b, &a}));
    EXPECT_TRUE(qvh::IdleTaskManager::Instance().RunDueTasks());
    EXPECT_EQ(runs, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(qvh::IdleTaskManager::Instance().RunDueTasks() == false);  // a waits its long delay
    a.UninstallTask();
    EXPECT_TRUE(qvh::IdleTaskManager::Instance().InstalledTasks().empty());
    // A delay of -1 means that the task is not installed.
    EXPECT_EQ(qvh::IdleTaskManager::Instance().DelayOf(&a), -1);
    a.UninstallTask();  // not installed: nothing
}

TEST_F(IdleTaskTest, TheIdleFlagsArePassedOn) {
    a.delays = {IIdleTask::kRunAsSoonAsPossible};
    qvh::IdleTaskManager::Instance().SetIdleFlags(IIdleTask::kInputPending | IIdleTask::kTrackingInProgress);
    a.InstallTask(0);
    qvh::IdleTaskManager::Instance().RunDueTasks();
    // The two flags combined give 0xA, and the task must receive exactly that value in its one
    // run.
    EXPECT_EQ(a.flagsSeen, (std::vector<uint32_t>{0xA}));
}

} // namespace
