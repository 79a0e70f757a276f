// The imaging library's counts and atom table used from several threads at
// once, as the draw workers use them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "gfx/gruser.h"
#include "imaging/imaging_host.h"
#include "imaging/imaging_procs.h"
#include "testkit/host_hooks.h"

namespace {

// Drives reference counts, interned atoms and a shared buffer's release from eight threads, then
// checks on the main thread that the totals came back exact. Bind fetches a proc by table and
// name, giving null when there is no lookup function, and RunThreads runs one body on all the
// threads and returns after joining them. A lost or doubled update would show as a wrong count, a
// changed live total or a wrong number of frees.
template <class Proc>
Proc Bind(const char* table, const char* shortName, const char* longName) {
    TYVGetAddrProc lookup = GRUser::Instance()->GetAddrProc();
    return lookup ? reinterpret_cast<Proc>(lookup(table, shortName, longName)) : nullptr;
}

constexpr int kThreads = 8;
constexpr int kRounds = 2000;

template <class Body>
void RunThreads(Body body) {
    std::vector<std::thread> threads;
    // The body is copied into each thread, but what it captured by reference is still the caller's
    // locals; the join below keeps those alive long enough.
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(body, t);
    for (std::thread& thread : threads) thread.join();
}

TEST(ImagingThreadsTest, ReferenceCountsStayExact) {
    auto addRef = Bind<TYVContainerAddRefProc>("TYVContainerInterface", "AddRef", "TYVAddRefContainerV2Proc");
    auto release = Bind<TYVContainerReleaseProc>("TYVContainerInterface", "Release", "TYVReleaseContainerProc");
    auto refCount = Bind<TYVContainerDebugGetRefCountAddrProc>("TYVContainerInterface", "DebugGetRefCountAddr",
                                                              "TYVGetRefCountAddrProc");
    ASSERT_NE(addRef, nullptr);
    int64_t liveBefore = qvh::test::ImagingLiveObjectCount();
    TYVObjectPtr shared = qvh::test::NewImagingTestObject("ZEBGraphixPort");
    ASSERT_NE(shared, nullptr);

    RunThreads([&](int) {
        // Adds and releases balance within a pass, so 8 x 2000 = 16000 of each must leave the
        // single count shared was made with.
        for (int i = 0; i < kRounds; ++i) {
            addRef(shared);
            // Each thread's own objects come and go beside the shared one.
            TYVObjectPtr own = qvh::test::NewImagingTestObject("QXODictionary");
            addRef(own);
            // Made with one count and raised to two: the first release leaves one, the second ends
            // the object.
            release(own);
            release(own);
            release(shared);
        }
    });

    // Read through the count's address, so this has to come before the release that ends the
    // object.
    EXPECT_EQ(*refCount(shared), 1u);
    EXPECT_EQ(release(shared), 0u);
    EXPECT_EQ(qvh::test::ImagingLiveObjectCount(), liveBefore);
}

TEST(ImagingThreadsTest, AtomsInternOnceAcrossThreads) {
    auto newAtom = Bind<TYVStringNewStringAtomProc>("TYVStringInterface", "NewStringAtom", "TYVNewStringAtomProc");
    auto deleteAtom = Bind<TYVStringDeleteStringAtomProc>("TYVStringInterface", "DeleteStringAtom", "TYVDeleteStringAtomProc");
    auto cString = Bind<TYVStringGetCStringProc>("TYVStringInterface", "GetCString", "TYVGetCStringProc");
    ASSERT_NE(newAtom, nullptr);
    int64_t atomsBefore = qvh::test::ImagingLiveAtomCount();
    // One count held throughout, so every thread must see this same atom.
    TYVAtomPtr held = newAtom("shared between workers");
    std::atomic<int> mismatches{0};

    RunThreads([&](int t) {
        const std::string own = "worker " + std::to_string(t);
        for (int i = 0; i < kRounds; ++i) {
            TYVAtomPtr shared = newAtom("shared between workers");
            TYVAtomPtr mine = newAtom(own.c_str());
            // Made and dropped by every thread: the atom comes and goes under contention.
            TYVAtomPtr churn = newAtom("made and dropped");
            // held keeps its atom alive, so pointers can be compared. Nothing holds churn between
            // passes, so its address may change and its text is checked instead, before the
            // deletes below.
            if (shared != held || own != cString(mine) || std::string("made and dropped") != cString(churn))
                mismatches.fetch_add(1);
            deleteAtom(churn);
            deleteAtom(mine);
            deleteAtom(shared);
        }
    });

    EXPECT_EQ(mismatches.load(), 0);
    deleteAtom(held);
    EXPECT_EQ(qvh::test::ImagingLiveAtomCount(), atomsBefore);
}

std::atomic<int> gBufferFrees{0};
// Runs on whichever thread drops the last count, hence the atomic. It frees nothing, as the
// buffer's bytes are static.
void CountFree(void*) { gBufferFrees.fetch_add(1); }

TEST(ImagingThreadsTest, SharedBufferIsFreedOnceByWhicheverThreadReleasesLast) {
    auto newBuffer = Bind<TYVSharedBuffNewBufferProc>("TYVSharedBuffInterface", "NewBuffer", "TYVSharedBuffNewBufferV3Proc");
    auto addRef = Bind<TYVSharedBuffAddRefProc>("TYVSharedBuffInterface", "AddRef", "TYVSharedBuffAddRefProc");
    auto release = Bind<TYVSharedBuffReleaseProc>("TYVSharedBuffInterface", "Release", "TYVSharedBuffReleaseProc");
    ASSERT_NE(newBuffer, nullptr);
    static uint16_t data = 0;
    for (int round = 0; round < 50; ++round) {
        gBufferFrees.store(0);
        TYVSharedBufferPtr buffer = newBuffer(sizeof data, &data, &CountFree, 0, nullptr);
        ASSERT_NE(buffer, nullptr);
        // One count from newBuffer plus seven added here makes eight, one for each thread to
        // release.
        for (int t = 1; t < kThreads; ++t) addRef(buffer);
        RunThreads([&](int) { release(buffer); });
        EXPECT_EQ(gBufferFrees.load(), 1);
    }
}

} // namespace
