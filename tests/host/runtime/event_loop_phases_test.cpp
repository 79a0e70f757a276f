// One turn of the event loop: the order of its stages, idle work only when
// nothing else ran, work a stage adds waiting for the next turn, the lazy
// phase, and the ways a run ends.
#include <string>

#include "event_loop_test_support.h"
#include "runtime/main_thread_queue.h"
#include "runtime/timer.h"
#include "subj/lazy_notifications.h"
#include "testkit/subject_spy.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;
using Stage = qvh::EventLoop::Stage;

// Runs the event loop turn by turn on a manual clock and reads the order of events from one
// string, fLog, to which hooks, tasks, commands, timers and the lazy observer all append. A test
// queues work, moves the clock if a timer is involved, and then calls Step or one of the Run
// methods. Step's answer tells whether the turn had work, which separates busy turns from idle
// ones. The fixture attaches its observer in SetUp and detaches it with the same arguments in
// TearDown, so a test that changes the attachment has to put it back.
constexpr ZQIID kProto{0xF060F3};
constexpr ZQIID kObserverIID{0xF060F4};
constexpr ClassID kMsg{0xF060F5};

int32 LogTimer(void* context) {
    *static_cast<std::string*>(context) += "timer ";
    // An answer that is not positive keeps the current period, so the timer goes on until it is
    // stopped.
    return -1;
}

class EventLoopPhasesTest : public EventLoopTest {
protected:
    void SetUp() override {
        EventLoopTest::SetUp();
        // The subject's boss is defined by the base SetUp, so the object can't be created before
        // that call.
        fSubject.reset(CreateObject2<ISubject>(kLoopTestSubjectBoss));
        ASSERT_TRUE(fSubject);
        fSubject->AttachObserver(&fObserver, kProto, kObserverIID, kLazyAttachment);
        fObserver.onNotification = [this](const ReceivedNotification& n) {
            if (n.lazy) fLog += "lazy ";
        };
    }
    void TearDown() override {
        // The observer and the subject go first, while the bosses and the host that the base
        // TearDown removes still exist.
        fSubject->DetachObserver(&fObserver, kProto, kObserverIID, kLazyAttachment);
        fSubject.reset();
        // Cleared here and not in the test that installs a query, so it is also removed when that
        // test ends early at a failed ASSERT.
        qvh::SetCommandSequenceOpenQuery(nullptr);
        EventLoopTest::TearDown();
    }
    void QueueLazy() { fSubject->BroadcastLazy(nullptr, kMsg, kProto, nullptr, nullptr); }
    // The answer is read through the pointer at each call, so a test can change what the hook
    // reports between turns; the bool must live as long as the hook can be called. Without a
    // pointer the hook reports no work.
    void AddLoggingHook(Stage stage, std::string text, bool* answer = nullptr) {
        loop().AddHook(stage, [this, text, answer] {
            fLog += text + " ";
            return answer ? *answer : false;
        });
    }

    std::string fLog;
    InterfacePtr<ISubject> fSubject;
    RecordingObserver fObserver;
};

TEST_F(EventLoopPhasesTest, OneTurnRunsTimersInputCommandsTasksLazyIdleAndPaintInThatOrder) {
    bool inputDelivered = true;
    // The hooks are added back to front, and the task is posted before the command, so the logged
    // order can't come from the order of these calls.
    AddLoggingHook(Stage::kPaint, "paint");
    AddLoggingHook(Stage::kIdle, "idle");
    AddLoggingHook(Stage::kInput, "input", &inputDelivered);
    QueueLazy();
    qvh::PostToMainThread([this] { fLog += "task "; });
    LoopTestCommand::onDo = [this] { fLog += "command "; };
    ASSERT_EQ(ScheduleTestCommand(), kSuccess);
    InterfacePtr<ITimer> timer(CreateObject2<ITimer>(kTimerBoss));
    timer->Start(&LogTimer, 10, &fLog);
    fClock.Advance(10);
    EXPECT_EQ(fLog, "") << "scheduling runs nothing";

    EXPECT_TRUE(loop().Step());
    EXPECT_EQ(fLog, "timer input command task lazy paint ");

    fLog.clear();
    inputDelivered = false;
    // The clock still stands at 10 and the timer is next due at 20, the queues are empty and input
    // answers false. So the idle hook runs, and painting alone does not make the turn count as
    // work.
    EXPECT_FALSE(loop().Step());
    EXPECT_EQ(fLog, "input idle paint ");
    timer->Stop();
}

TEST_F(EventLoopPhasesTest, IdleHooksRunOnlyInATurnWhereNoOtherStageHadWork) {
    struct Case {
        const char* kind;
        std::function<void()> addWork;
    };
    InterfacePtr<ITimer> timer(CreateObject2<ITimer>(kTimerBoss));
    bool inputDelivered = false;
    AddLoggingHook(Stage::kInput, "", &inputDelivered);
    int idle = 0;
    loop().AddHook(Stage::kIdle, [&] {
        ++idle;
        return false;
    });
    std::vector<Case> cases{
        {"timer",
         [&] {
             timer->Start(&LogTimer, 5, &fLog);
             fClock.Advance(5);
         }},
        {"input", [&] { inputDelivered = true; }},
        {"command", [] { ScheduleTestCommand(); }},
        {"task", [] { qvh::PostToMainThread([] {}); }},
        {"lazy", [this] { QueueLazy(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        idle = 0;
        c.addWork();
        EXPECT_TRUE(loop().Step());
        EXPECT_EQ(idle, 0);
        timer->Stop();
        // Input would go on reporting work until switched off, while the other kinds are used up
        // by their turn. Stopping a timer that never started does nothing.
        inputDelivered = false;
        EXPECT_FALSE(loop().Step());
        EXPECT_EQ(idle, 1);
    }
}

TEST_F(EventLoopPhasesTest, WorkAStageAddsForItselfWaitsForTheNextTurn) {
    qvh::PostToMainThread([this] {
        fLog += "task1 ";
        qvh::PostToMainThread([this] { fLog += "task2 "; });
    });
    int commands = 0;
    LoopTestCommand::onDo = [&] {
        fLog += "command" + std::to_string(++commands) + " ";
        if (commands == 1) ScheduleTestCommand();
    };
    ScheduleTestCommand();
    fObserver.onNotification = [this](const ReceivedNotification&) {
        fLog += "lazy ";
        // The count already includes the notification being delivered, so the first one queues a
        // second and the second queues none.
        if (fObserver.LazyCount() == 1) QueueLazy();
    };
    QueueLazy();

    loop().Step();
    EXPECT_EQ(fLog, "command1 task1 lazy ");
    loop().Step();
    EXPECT_EQ(fLog, "command1 task1 lazy command2 task2 lazy ");
    EXPECT_FALSE(loop().Step());
}

// Lazy notifications held back by an open sequence are not work: the loop
// goes idle and delivers them in the first turn after the sequence ends.
TEST_F(EventLoopPhasesTest, LazyNotificationsAreDeliveredByTheLoopOnceNoSequenceHoldsThem) {
    // Static, so that the lambda below can read it without a capture.
    static bool sequenceOpen = false;
    qvh::SetCommandSequenceOpenQuery([](IDataBase*) { return sequenceOpen; });
    int dummyDatabase = 0;
    // Just an address to tell this database from none; the query ignores its argument, and nothing
    // may be read through the pointer.
    IDataBase* database = reinterpret_cast<IDataBase*>(&dummyDatabase);
    // The observer is attached anew for this database; the end of the test swaps it back so that
    // the detach in TearDown matches.
    fSubject->DetachObserver(&fObserver, kProto, kObserverIID, kLazyAttachment);
    fSubject->AttachObserver(database, &fObserver, kProto, kObserverIID, kLazyAttachment);
    sequenceOpen = true;
    fSubject->BroadcastLazy(database, kMsg, kProto, nullptr, new ListLazyNotificationData<int32>(7));
    EXPECT_EQ(qvh::PendingLazyNotificationCount(), 1u);
    int idle = 0;
    loop().AddHook(Stage::kIdle, [&] {
        ++idle;
        return false;
    });

    loop().RunUntilIdle();
    EXPECT_EQ(fObserver.LazyCount(), 0u);
    // A held notification that counted as work would have kept the idle hook from running.
    EXPECT_EQ(idle, 1);
    sequenceOpen = false;
    EXPECT_TRUE(loop().Step());
    ASSERT_EQ(fObserver.LazyCount(), 1u);
    EXPECT_EQ(fObserver.Received()[0].Items<int32>(), (std::vector<int32>{7}));
    EXPECT_EQ(qvh::PendingLazyNotificationCount(), 0u);
    fSubject->DetachObserver(database, &fObserver, kProto, kObserverIID, kLazyAttachment);
    fSubject->AttachObserver(&fObserver, kProto, kObserverIID, kLazyAttachment);
}

TEST_F(EventLoopPhasesTest, HooksRunInTheOrderAddedAndARemovedHookIsNotCalled) {
    qvh::EventLoop::HookID second = 0;
    loop().AddHook(Stage::kPaint, [&] {
        fLog += "first ";
        // The second turn asks again to remove a hook that is already gone, which must do no harm.
        loop().RemoveHook(second);
        return false;
    });
    second = loop().AddHook(Stage::kPaint, [&] {
        fLog += "second ";
        return false;
    });
    qvh::EventLoop::HookID self = 0;
    self = loop().AddHook(Stage::kPaint, [&] {
        fLog += "self ";
        loop().RemoveHook(self);  // a hook may remove itself while it runs
        return true;
    });
    EXPECT_TRUE(loop().Step());
    EXPECT_EQ(fLog, "first self ");
    EXPECT_FALSE(loop().Step());
    EXPECT_EQ(fLog, "first self first ");
}

int32 QuitAt300(void* context) {
    auto* loop = static_cast<qvh::EventLoop*>(context);
    // With a period of 100 the calls come at 100, 200 and 300, so the exact comparison is met
    // once; later calls leave the loop running.
    if (loop->GetClock().NowMs() == 300) loop->Quit();
    return -1;
}

TEST_F(EventLoopPhasesTest, QuitEndsTheRunningRunAfterItsTurnAndIsUsedUp) {
    InterfacePtr<ITimer> timer(CreateObject2<ITimer>(kTimerBoss));
    timer->Start(&QuitAt300, 100, &loop());
    int turnsAfterQuit = 0;
    loop().AddHook(Stage::kPaint, [&] {
        // Timers run before paint, so this hook still sees the request in the turn that made it.
        // Another turn before the run ended would make the count 2.
        if (loop().IsQuitRequested()) ++turnsAfterQuit;
        return false;
    });
    loop().RunFor(1000);
    EXPECT_EQ(NowMs(), 300) << "the clock stays where the quit happened";
    EXPECT_EQ(turnsAfterQuit, 1) << "the turn that quit ends, no other begins";
    EXPECT_FALSE(loop().IsQuitRequested());

    loop().RunFor(500);
    EXPECT_EQ(NowMs(), 800) << "the next run is not ended by the used-up request";

    // A quit outside any run ends the next run before its first turn.
    loop().Quit();
    int calls = 0;
    loop().AddHook(Stage::kInput, [&] {
        ++calls;
        return false;
    });
    // Run has no end time, so the waiting request is what makes it return. It is used up by that,
    // and RunUntilIdle then gets its one turn, with the timer not due before 900.
    loop().Run();
    EXPECT_EQ(calls, 0);
    loop().RunUntilIdle();
    EXPECT_EQ(calls, 1);
    timer->Stop();
}

int32 QuitOnFifthCall(void* context) {
    static int calls = 0;
    if (++calls == 5) {
        // Starts the static count afresh, so that a repeated test in the same process again quits
        // on its fifth call.
        calls = 0;
        static_cast<qvh::EventLoop*>(context)->Quit();
    }
    return -1;
}

TEST_F(EventLoopPhasesTest, RunOnAManualClockJumpsFromTimerToTimer) {
    InterfacePtr<ITimer> timer(CreateObject2<ITimer>(kTimerBoss));
    timer->Start(&QuitOnFifthCall, 250, &loop());
    loop().Run();
    // The calls come at 250, 500, 750, 1000 and 1250. The test never advances the clock itself;
    // Run moves it to each due time.
    EXPECT_EQ(NowMs(), 1250);
    timer->Stop();
}

TEST_F(EventLoopPhasesTest, RunForWithoutTimersRunsPendingWorkAndEndsAtTheEnd) {
    qvh::PostToMainThread([this] { fLog += "task "; });
    QueueLazy();
    loop().RunFor(40);
    EXPECT_EQ(fLog, "task lazy ");
    EXPECT_EQ(NowMs(), 40);
}

class EventLoopShutdownTest : public EventLoopTest {};

TEST_F(EventLoopShutdownTest, TheHostShutdownDropsHooks) {
    int calls = 0;
    loop().AddHook(Stage::kPaint, [&] { return ++calls, false; });
    fHost->Shutdown();
    // The loop object lives until the host is destroyed, so it can still be stepped after the
    // shutdown.
    loop().Step();
    EXPECT_EQ(calls, 0);
    // An id of 0 means that no hook was added.
    EXPECT_EQ(loop().AddHook(Stage::kPaint, [] { return false; }), 0u) << "refused after shutdown";
}

} // namespace
