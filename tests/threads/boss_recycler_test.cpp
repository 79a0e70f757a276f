// The per-thread recycling of the two adornment bosses: when a thread starts
// pooling, what is pooled and what destroyed, reuse, flushing and thread exit.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "utils/BossRecycler.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "ids/host_misc_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/shutdown_notifier.h"
#include "runtime/threading.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

using AltText = _kAltTextOverlayAdornmentBoss_;
using Pill = _kSelectionPillAdornmentBoss_;

constexpr ZQIID IID_IRECYCLEPROBE{0xF0D101};
constexpr ImplementationID kRecycleProbeImpl{0xF0D101};
constexpr PluginID kProbePlugin{0xF0D101};
// The factories in the last test are registered under an id of their own, so forgetting them there
// leaves the probe implementation, registered under the other plug-in id, in place.
constexpr PluginID kFactoryPlugin{0xF0D102};

// Each test boss carries one probe, so this count stands for the bosses in existence, pooled ones
// included. It is shared by the whole process and changed from several threads, so it is atomic,
// and tests compare it with a value taken at their start, not with zero.
std::atomic<int> gLiveProbes{0};
// Only ever goes up, which tells reuse from a boss destroyed and made anew: both leave the live
// count alike, but only the second raises this one.
std::atomic<int> gProbesMade{0};

class IRecycleProbe : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRECYCLEPROBE;
};

// The one implementation of both test bosses: counts itself and carries state
// that survives pooling; it can run something from its destructor once.
class RecycleProbe : public CZQUnknown<IRecycleProbe>, public qvh::HostAllocated {
public:
    // Runs once for a boss newly made and not when a pooled one is handed out again, which is why
    // the fields below keep their values across pooling.
    explicit RecycleProbe(IZQUnknown* boss) : CZQUnknown(boss) {
        ++gLiveProbes;
        ++gProbesMade;
    }
    ~RecycleProbe() override {
        // The count drops before the action runs, so bosses the action makes are counted on top of
        // a probe already gone. The exchange clears the pointer first, so the action can run only
        // once.
        --gLiveProbes;
        if (auto action = std::exchange(onDestroy, nullptr)) action();
    }
    int value = 0;
    // A plain function pointer: what is stored here can capture nothing, so the tests use static
    // members or free functions.
    void (*onDestroy)() = nullptr;
};

// The nothrow form gives null when memory runs out and skips the constructor, so the counters stay
// untouched by a failed creation.
IZQUnknown* CreateProbe(IZQUnknown* boss) { return new (std::nothrow) RecycleProbe(boss); }
void DestroyProbe(IZQUnknown* object) { delete static_cast<RecycleProbe*>(object); }
size_t SizeOfProbe() { return sizeof(RecycleProbe); }

// Both recycled classes carry the probe for the test's time, as they are
// defined now (or with the probe alone).
void DefineProbeBosses(qvh::test::BossScopes& scopes) {
    // Registering is skipped when an earlier test of the same process has already left the
    // implementation in place.
    if (!qvh::FindImplementation(kRecycleProbeImpl)) {
        InterfacePtr<IObjectModel> objectModel(GetExecutionContextSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(objectModel);
        objectModel->RegisterImplementation(kProbePlugin, kRecycleProbeImpl, &CreateProbe, &DestroyProbe, &SizeOfProbe,
                                            nullptr, nullptr, nullptr);
    }
    for (ClassID classID : {AltText::kClassID, Pill::kClassID})
        scopes.AddIn(classID, {{IID_IRECYCLEPROBE, kRecycleProbeImpl}});
}

// The caller gets one reference and must release it on whichever thread the test is about. The
// cast passes null through, so a failed creation still arrives as null.
template <typename Tag>
BossRecycler<Tag>* Make() {
    return static_cast<BossRecycler<Tag>*>(BossRecycler<Tag>::CreateBoss(Tag::kClassID));
}

// The boss must not be null. The result carries no reference of its own: in the first test a boss
// is still down to zero after a single Release, though its probe was fetched twice before.
RecycleProbe* ProbeOf(ZQControllingUnknown* boss) {
    return static_cast<RecycleProbe*>(boss->PeekImplementation(IID_IRECYCLEPROBE));
}

// The calling thread's recycler values.
template <typename Tag>
uint32_t ThreadState() {
    // The tests read 1 as undecided, 2 as pooling and 0 as switched off for good. The value
    // belongs to the calling thread, so this has to run inside the body given to a worker or a new
    // thread.
    return static_cast<uint32_t>(QVThreading::PublicThreadLocalStorageGet(BossRecycler<Tag>::Keys().state, 1));
}
template <typename Tag>
uintptr_t ThreadPool() {
    // Zero means that the thread has no pool; the tests compare with zero and nothing else.
    return QVThreading::PublicThreadLocalStorageGet(BossRecycler<Tag>::Keys().pool, 0);
}
template <typename Tag>
uintptr_t ThreadNotifierFlag() {
    // Reads 1 while a flush is registered for the end of the thread, and 0 again once the shutdown
    // callbacks have run. A flush alone leaves it at 1.
    return QVThreading::PublicThreadLocalStorageGet(BossRecycler<Tag>::Keys().notifier, 0);
}

// A free function, so that its address fits the probe's onDestroy.
void MakeAndReleaseAltText() {
    if (auto* boss = Make<AltText>()) boss->Release();
}

// A thread that runs the tasks it is given one at a time and keeps its
// thread-local state between them; it ends (running its thread-exit
// notifications) when destroyed.
class Worker {
public:
    Worker() : fThread([this] { Loop(); }) {}
    ~Worker() {
        {
            // The flag is set under the mutex, so the loop cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard lock(fMutex);
            fStop = true;
        }
        fWake.notify_all();
        // Joining here keeps the mutex and the condition alive until the loop has left them. It
        // also means the thread's exit flush is over when the destructor returns, so counts can be
        // checked right after the worker's scope.
        fThread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs `task` on the worker and waits for it.
    void Run(const std::function<void()>& task) {
        // Only the address of the task is stored, which is enough because this call does not
        // return before the task is done. There is one slot, so one caller at a time, and a task
        // must not call Run on its own worker: it would wait for itself.
        std::unique_lock lock(fMutex);
        fTask = &task;
        fDone = false;
        fWake.notify_all();
        fWake.wait(lock, [&] { return fDone; });
    }

private:
    void Loop() {
        std::unique_lock lock(fMutex);
        for (;;) {
            fWake.wait(lock, [&] { return fStop || fTask; });
            // The task is looked at before the stop flag, so one already handed over is still run
            // when both are set.
            if (fTask) {
                // The slot is emptied before the task runs; otherwise the next turn of the loop
                // would run the same task again.
                const auto* task = std::exchange(fTask, nullptr);
                // The task runs without the mutex. Retaking it before fDone is set pairs with the
                // wait in Run, so the caller sees everything the task wrote.
                lock.unlock();
                (*task)();
                lock.lock();
                fDone = true;
                fWake.notify_all();
            } else if (fStop) {
                return;
            }
        }
    }

    std::mutex fMutex;
    std::condition_variable fWake;
    const std::function<void()>* fTask = nullptr;
    bool fDone = false;
    bool fStop = false;
    std::thread fThread;  // last: starts once the members above exist
};

// Runs `body` on a thread of its own and waits until the thread has ended.
void OnNewThread(const std::function<void()>& body) {
    // The join returns only after the thread's exit work, its pool flush included. That is why
    // many tests check inside the body that a boss is still alive and, right after this call, that
    // it is gone.
    std::thread thread(body);
    thread.join();
}

// Each test begins with a host whose session is not running yet; those that need pooling call
// StartSession themselves, so a test can also release a boss before that.
class BossRecyclerTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        // The base comes first, since defining the probe bosses needs the object model of the
        // session it sets up.
        HostTest::SetUp();
        DefineProbeBosses(fBosses);
    }
    void StartSession() { host().RunStartupServices(); }
    void RestartRunningHost() {
        // The old host is gone before the new one is built, so the two never exist together.
        fHost.reset();
        qvh::HostConfig config;
        config.printAssertions = false;
        fHost = std::make_unique<qvh::Host>(config);
        host().RunStartupServices();
    }
};

template <typename Tag>
class BossRecyclerClassTest : public BossRecyclerTest {};
using RecycledClasses = ::testing::Types<AltText, Pill>;
TYPED_TEST_SUITE(BossRecyclerClassTest, RecycledClasses);

TYPED_TEST(BossRecyclerClassTest, APooledBossComesBackWithOneReferenceAndItsState) {
    // The fixture is a dependent base in a typed test, so its members are reached through this.
    this->StartSession();
    int live = gLiveProbes;
    OnNewThread([&] {
        auto* boss = Make<TypeParam>();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->GetClass(), TypeParam::kClassID);
        EXPECT_EQ(boss->GetRefCount(), 1u);
        EXPECT_EQ(boss->executionContextId, QVThreading::CurrentExecutionContextId());
        ASSERT_NE(ProbeOf(boss), nullptr);
        ProbeOf(boss)->value = 42;

        // Release answers 0 although the boss lives on in the pool, and only for that reason may
        // it still be read below.
        EXPECT_EQ(boss->Release(), 0u);
        EXPECT_EQ(gLiveProbes, live + 1);  // kept with its implementation
        EXPECT_EQ(ThreadState<TypeParam>(), 2u);
        EXPECT_EQ(boss->GetRefCount(), 0u);

        auto* again = Make<TypeParam>();
        EXPECT_EQ(again, boss);
        EXPECT_EQ(again->GetRefCount(), 1u);
        EXPECT_EQ(ProbeOf(again)->value, 42);
        // Hands the boss back to the pool, so that the thread's end can destroy it; a reference
        // kept here would leave the count one too high after the thread.
        again->Release();
    });
    EXPECT_EQ(gLiveProbes, live);  // the thread's end flushed its pool
}

TYPED_TEST(BossRecyclerClassTest, RepeatedUseOnOneThreadMakesOneBoss) {
    this->StartSession();
    int made = gProbesMade;
    OnNewThread([&] {
        for (int i = 0; i < 100; ++i) {
            auto* boss = Make<TypeParam>();
            ASSERT_NE(boss, nullptr);
            // The count goes to 2, back to 1 and then to 0 in each round, so a release that is not
            // the last must neither pool nor destroy. A hundred rounds still make one probe.
            boss->AddRef();
            boss->Release();
            boss->Release();
        }
    });
    EXPECT_EQ(gProbesMade, made + 1);
}

TEST_F(BossRecyclerTest, OfTwoBossesReleasedInTurnTheFirstIsPooledAndTheSecondDestroyed) {
    StartSession();
    int live = gLiveProbes;
    OnNewThread([&] {
        // Both are made before either is released, or the second Make would hand back the first.
        // The pool holds one boss: the count stays at live + 2 after the first release and falls
        // to live + 1 after the second.
        auto* first = Make<AltText>();
        auto* second = Make<AltText>();
        ASSERT_NE(first, second);
        EXPECT_EQ(gLiveProbes, live + 2);
        first->Release();
        EXPECT_EQ(gLiveProbes, live + 2);
        second->Release();
        EXPECT_EQ(gLiveProbes, live + 1);
        auto* again = Make<AltText>();
        EXPECT_EQ(again, first);
        again->Release();
    });
    EXPECT_EQ(gLiveProbes, live);
}

TEST_F(BossRecyclerTest, BeforeTheSessionRunsABossIsDestroyedAndTheThreadStaysUndecided) {
    int live = gLiveProbes;
    // One worker serves both halves, because the point is that the same thread, still at 1 after
    // its early release, goes to 2 once the session runs.
    Worker worker;
    worker.Run([&] {
        ASSERT_EQ(GetExecutionContextSession()->GetRunState(), 1);
        Make<AltText>()->Release();
        EXPECT_EQ(gLiveProbes, live);
        EXPECT_EQ(ThreadState<AltText>(), 1u);
        EXPECT_EQ(ThreadPool<AltText>(), 0u);
    });
    StartSession();
    worker.Run([&] {
        Make<AltText>()->Release();
        EXPECT_EQ(gLiveProbes, live + 1);
        EXPECT_EQ(ThreadState<AltText>(), 2u);
    });
}

// The worker and boss released from the main thread's shutdown notification.
Worker* gShutdownWorker = nullptr;
// Globals carry the data here, as the notification is a plain function without captures.
ZQControllingUnknown* gShutdownBoss = nullptr;
int32_t gRunStateSeenAtRelease = 0;
void ReleaseOnTheWorkerDuringShutdown() {
    // Runs on the thread that is shutting the session down and blocks it until the worker has
    // released the boss, so the release surely falls within the shutdown.
    gShutdownWorker->Run([] {
        gRunStateSeenAtRelease = GetExecutionContextSession()->GetRunState();
        gShutdownBoss->Release();
    });
}

TEST_F(BossRecyclerTest, ASessionShuttingDownOrGoneTurnsPoolingOffForTheThreadForGood) {
    enum class When { kWhileShuttingDown, kWithoutSession };
    for (When when : {When::kWhileShuttingDown, When::kWithoutSession}) {
        SCOPED_TRACE(when == When::kWhileShuttingDown ? "while shutting down" : "without session");
        RestartRunningHost();
        int live = gLiveProbes;
        Worker worker;
        ZQControllingUnknown* boss = nullptr;
        // Made while the session still runs, so only the moment of release differs between the two
        // cases.
        worker.Run([&] { boss = Make<AltText>(); });
        if (when == When::kWhileShuttingDown) {
            gShutdownWorker = &worker;
            gShutdownBoss = boss;
            BaseShutdownNotifierHelper mainThreadNotifier(kShutdownNotifierService);
            ASSERT_EQ(mainThreadNotifier.Register(&ReleaseOnTheWorkerDuringShutdown), 1);
            host().Shutdown();
            EXPECT_EQ(gRunStateSeenAtRelease, 3);
        } else {
            host().Shutdown();
            worker.Run([&] {
                EXPECT_EQ(GetExecutionContextSession(), nullptr);
                boss->Release();
            });
        }
        worker.Run([&] {
            EXPECT_EQ(gLiveProbes, live);
            EXPECT_EQ(ThreadState<AltText>(), 0u);
        });
        // A running session later does not turn it on again.
        RestartRunningHost();
        worker.Run([&] {
            Make<AltText>()->Release();
            EXPECT_EQ(gLiveProbes, live);
            EXPECT_EQ(ThreadState<AltText>(), 0u);
            EXPECT_EQ(ThreadPool<AltText>(), 0u);
        });
    }
}

TEST_F(BossRecyclerTest, ABossReleasedInAnotherExecutionContextIsDestroyed) {
    StartSession();
    int live = gLiveProbes;
    Worker maker, releaser;
    struct Case {
        const char* madeOn;
        std::function<ZQControllingUnknown*()> make;
    };
    Case cases[] = {
        {"another worker", [&] {
             ZQControllingUnknown* boss = nullptr;
             maker.Run([&] { boss = Make<AltText>(); });
             return boss;
         }},
        {"the main thread", [] { return static_cast<ZQControllingUnknown*>(Make<AltText>()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.madeOn);
        ZQControllingUnknown* boss = c.make();
        ASSERT_NE(boss, nullptr);
        releaser.Run([&] {
            // The maker's context id is kept in the boss, and differs here from that of the
            // releasing thread.
            EXPECT_NE(static_cast<BossRecycler<AltText>*>(boss)->executionContextId,
                      QVThreading::CurrentExecutionContextId());
            boss->Release();
            EXPECT_EQ(gLiveProbes, live);
            // Decided and ready, but nothing went into the pool.
            EXPECT_EQ(ThreadState<AltText>(), 2u);
            auto* fresh = Make<AltText>();
            EXPECT_EQ(gLiveProbes, live + 1);
            fresh->Release();
        });
        releaser.Run([&] {
            // The releaser lives through both cases. Without this flush the fresh boss would stay
            // pooled, and the second case would find live + 1 after its release where it expects
            // live.
            BossRecycler<AltText>::FlushThreadPool();
            EXPECT_EQ(gLiveProbes, live);
        });
    }
}

TEST_F(BossRecyclerTest, AFlushOnAnUndecidedThreadDoesNothing) {
    StartSession();
    OnNewThread([] {
        BossRecycler<AltText>::FlushThreadPool();
        EXPECT_EQ(ThreadState<AltText>(), 1u);
        EXPECT_EQ(ThreadPool<AltText>(), 0u);
        // The thread still decides at its first release.
        Make<AltText>()->Release();
        EXPECT_EQ(ThreadState<AltText>(), 2u);
    });
}

TEST_F(BossRecyclerTest, AFlushFromInsideAReleaseLeavesThePoolAlone) {
    StartSession();
    int live = gLiveProbes;
    OnNewThread([&] {
        auto* pooled = Make<AltText>();
        auto* second = Make<AltText>();
        ProbeOf(pooled)->value = 7;
        pooled->Release();
        // The second finds the pool full and is destroyed while the thread is busy.
        ProbeOf(second)->onDestroy = &BossRecycler<AltText>::FlushThreadPool;
        second->Release();
        EXPECT_EQ(gLiveProbes, live + 1);
        EXPECT_EQ(ThreadState<AltText>(), 2u);
        auto* again = Make<AltText>();
        EXPECT_EQ(again, pooled);
        EXPECT_EQ(ProbeOf(again)->value, 7);
        again->Release();
    });
    EXPECT_EQ(gLiveProbes, live);
}

TEST_F(BossRecyclerTest, AFlushEmptiesThePoolAndTheNextReleaseSetsItUpWithoutRegisteringAgain) {
    StartSession();
    int live = gLiveProbes;
    OnNewThread([&] {
        Make<AltText>()->Release();
        EXPECT_EQ(ThreadNotifierFlag<AltText>(), 1u);
        int registered = qvh::PendingThreadShutdownCallbacks();
        EXPECT_EQ(registered, 1);

        BossRecycler<AltText>::FlushThreadPool();
        EXPECT_EQ(gLiveProbes, live);
        EXPECT_EQ(ThreadState<AltText>(), 1u);
        EXPECT_EQ(ThreadPool<AltText>(), 0u);
        // The registration outlives the flush, so the flag must stay set; the next pool then
        // relies on it and the number of pending callbacks remains 1.
        EXPECT_EQ(ThreadNotifierFlag<AltText>(), 1u);

        Make<AltText>()->Release();
        EXPECT_EQ(gLiveProbes, live + 1);
        EXPECT_EQ(ThreadState<AltText>(), 2u);
        EXPECT_NE(ThreadPool<AltText>(), 0u);
        EXPECT_EQ(qvh::PendingThreadShutdownCallbacks(), registered);
    });
    EXPECT_EQ(gLiveProbes, live);  // the one registration still flushed the new pool
}

// The host runs a thread's shutdown callbacks and forgets them (the main
// thread's at each session's end): the pool made in the thread's next
// session must be flushed by a registration of its own, not left to leak.
TEST_F(BossRecyclerTest, AfterTheShutdownCallbacksRanTheNextPoolRegistersItsFlushAgain) {
    StartSession();
    int live = gLiveProbes;
    OnNewThread([&] {
        Make<AltText>()->Release();
        EXPECT_EQ(qvh::PendingThreadShutdownCallbacks(), 1);

        qvh::RunThreadShutdownCallbacks();
        EXPECT_EQ(gLiveProbes, live);
        EXPECT_EQ(ThreadPool<AltText>(), 0u);
        EXPECT_EQ(ThreadNotifierFlag<AltText>(), 0u);

        Make<AltText>()->Release();
        EXPECT_EQ(gLiveProbes, live + 1);
        EXPECT_EQ(ThreadNotifierFlag<AltText>(), 1u);
        EXPECT_EQ(qvh::PendingThreadShutdownCallbacks(), 1);
    });
    EXPECT_EQ(gLiveProbes, live);  // the thread's end flushed the second pool
}

TEST_F(BossRecyclerTest, ACreateFromADestructorDuringAFlushGetsANewBoss) {
    StartSession();
    int live = gLiveProbes;
    OnNewThread([&] {
        auto* boss = Make<AltText>();
        // In the flush the count falls to live, the destructor makes another boss and it rises to
        // live + 1, and that one must be gone too when the flush returns. The new probe has no
        // action, so the chain ends there.
        ProbeOf(boss)->onDestroy = &MakeAndReleaseAltText;
        boss->Release();
        // The dying boss is out of the pool before its destructor runs; what
        // that destructor pools meanwhile goes with the flush.
        BossRecycler<AltText>::FlushThreadPool();
        EXPECT_EQ(gLiveProbes, live);
        EXPECT_EQ(ThreadState<AltText>(), 1u);
        EXPECT_EQ(ThreadPool<AltText>(), 0u);
    });
    EXPECT_EQ(gLiveProbes, live);
}

TEST_F(BossRecyclerTest, EachThreadAndEachClassHasItsOwnPoolFlushedWhenTheThreadEnds) {
    StartSession();
    int live = gLiveProbes;
    {
        Worker a, b;
        ZQControllingUnknown *bossA = nullptr, *bossB = nullptr, *pillA = nullptr;
        a.Run([&] {
            bossA = Make<AltText>();
            pillA = Make<Pill>();
            bossA->Release();
            pillA->Release();
            // One callback for each class that pooled on this thread.
            EXPECT_EQ(qvh::PendingThreadShutdownCallbacks(), 2);
        });
        b.Run([&] {
            bossB = Make<AltText>();
            bossB->Release();
        });
        // Three bosses are pooled: two on the first worker, one for each class, and one on the
        // second. Flushing the first worker's alt-text pool below brings this to live + 2.
        EXPECT_EQ(gLiveProbes, live + 3);
        b.Run([&] {
            auto* again = Make<AltText>();
            EXPECT_EQ(again, bossB);
            again->Release();
        });
        a.Run([&] {
            auto* again = Make<AltText>();
            EXPECT_EQ(again, bossA);
            again->Release();
            BossRecycler<AltText>::FlushThreadPool();  // the other class's pool stays
            auto* pill = Make<Pill>();
            EXPECT_EQ(pill, pillA);
            pill->Release();
        });
        EXPECT_EQ(gLiveProbes, live + 2);
    }
    EXPECT_EQ(gLiveProbes, live);
}

void NoShutdownWork() {}

TEST_F(BossRecyclerTest, AThreadThatRegisteredAnotherNotificationFirstStillFlushesAtItsEnd) {
    StartSession();
    int live = gLiveProbes;
    OnNewThread([&] {
        // Before the thread touched any thread-local storage.
        BaseShutdownNotifierHelper other(kShutdownNotifierService);
        ASSERT_EQ(other.Register(&NoShutdownWork), 1);
        Make<AltText>()->Release();
        EXPECT_EQ(gLiveProbes, live + 1);
    });
    EXPECT_EQ(gLiveProbes, live);
}

TEST_F(BossRecyclerTest, WithoutMemoryForThePoolTheBossIsDestroyedAndTheThreadDecidesLater) {
    StartSession();
    int live = gLiveProbes;
    for (int64_t failing : {1, 2}) {  // the pool itself, then its storage
        SCOPED_TRACE(failing);
        OnNewThread([&] {
            auto* boss = Make<AltText>();
            // Set only after the boss exists, so that its own allocations are not counted and the
            // failure falls on setting up the pool during Release. Zero switches the failing off
            // again before the next boss is made.
            qvh::test::FailAllocation(failing);
            boss->Release();
            qvh::test::FailAllocation(0);
            EXPECT_EQ(gLiveProbes, live);
            EXPECT_EQ(ThreadState<AltText>(), 1u);
            EXPECT_EQ(ThreadPool<AltText>(), 0u);
            Make<AltText>()->Release();
            EXPECT_EQ(gLiveProbes, live + 1);
            EXPECT_EQ(ThreadState<AltText>(), 2u);
        });
        EXPECT_EQ(gLiveProbes, live);
    }
}

TEST_F(BossRecyclerTest, ANewBossThatCannotBeAllocatedIsNil) {
    StartSession();
    OnNewThread([] {
        qvh::test::FailAllocation(1);
        EXPECT_EQ(BossRecycler<AltText>::CreateBoss(AltText::kClassID), nullptr);
        qvh::test::FailAllocation(0);
    });
}

TEST_F(BossRecyclerTest, TheObjectModelMakesTheRecycledClassesThroughTheFactories) {
    StartSession();
    InterfacePtr<IObjectModel> objectModel(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(objectModel);
    HandBossFactoriesTo(objectModel.get(), kFactoryPlugin, BossFactoryListHead());
    int live = gLiveProbes;
    OnNewThread([&] {
        for (ClassID classID : {AltText::kClassID, Pill::kClassID}) {
            SCOPED_TRACE(classID.ToString());
            // The cast down is valid because RecycleProbe is the one class that implements this
            // interface here.
            auto* probe = static_cast<RecycleProbe*>(CreateObject2<IRecycleProbe>(classID));
            ASSERT_NE(probe, nullptr);
            EXPECT_EQ(GetClass(probe), classID);
            probe->value = 5;
            probe->Release();
            // Getting the same probe with its value of 5 shows that creation through the object
            // model reaches the recycler, and that releasing the interface returned the whole boss
            // to the pool.
            auto* again = static_cast<RecycleProbe*>(CreateObject2<IRecycleProbe>(classID));
            EXPECT_EQ(again, probe);
            EXPECT_EQ(again->value, 5);
            again->Release();
        }
        EXPECT_EQ(gLiveProbes, live + 2);
    });
    qvh::ForgetPluginRegistrations(kFactoryPlugin);
    EXPECT_EQ(gLiveProbes, live);
}

} // namespace
