// The runtime services: assertions, allocator, thread-local storage,
// performance counters, the Windows layer.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "files/resource_file.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/perf.h"
#include "runtime/shutdown_notifier.h"
#include "runtime/threading.h"
#include "win/float.h"
#include "win/windows.h"
#include "testkit/host_hooks.h"

namespace {

// Exercises the host's runtime services directly and checks what they answer at their edges:
// failure, null, an exhausted buffer, the end of a thread. The fixture silences assertion printing
// and empties the log before each of its tests, so a test can count just the assertions it
// provokes. Much of the state is per thread or shared by the process. Tests therefore use worker
// threads where a thread's end or its own values matter, join them before reading results, and
// restore the floating-point state they change.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvh::SetAssertionPrinting(false);
        qvh::AssertionLog::Clear();
    }
};

TEST_F(RuntimeTest, AnAssertionIsRecordedWithFileAndLineAndExecutionGoesOn) {
    // The expected line is worked out from this one, so the failing assertion must stay on the
    // very next line.
    int line = __LINE__ + 1;
    // The arguments are formatted into the record: -3.0 with four decimals gives -3.0000, and
    // 0x8001F padded to eight digits gives 0008001F.
    QV_ASSERT_MSG(1 == 2, "Value %4.4f is too small, word 0x%8.8X", -3.0, 0x8001Fu);
    // Without a message the text of the condition itself is recorded.
    QV_ASSERT(1 + 1 == 3);
    auto records = qvh::AssertionLog::Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "Value -3.0000 is too small, word 0x0008001F");
    EXPECT_EQ(records[0].file, "runtime_test.cpp");
    EXPECT_EQ(records[0].line, line);
    EXPECT_TRUE(records[0].onMainThread);
    EXPECT_EQ(records[1].text, "1 + 1 == 3");
    EXPECT_EQ(qvh::AssertionLog::Count("too small"), 1);
}

TEST_F(RuntimeTest, AFailedAllocationAnswersNilAndBlocksAreCounted) {
    // Counts are compared with this snapshot instead of zero, because other code in the process
    // may hold blocks of its own.
    auto before = qvh::GetAllocStats();
    void* block = qvh::Alloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(qvh::BlockSize(block), 100u);
    EXPECT_EQ(qvh::GetAllocStats().liveBlocks, before.liveBlocks + 1);
    qvh::Free(block);
    EXPECT_EQ(qvh::GetAllocStats().liveBytes, before.liveBytes);
    // The argument picks which coming allocation fails: the first succeeds, the second answers
    // null, and the third succeeds again because the failure happens only once.
    qvh::test::FailAllocation(2);
    void* first = qvh::Alloc(8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(qvh::Alloc(8), nullptr);
    void* third = qvh::Alloc(8);
    EXPECT_NE(third, nullptr);
    qvh::Free(first);
    qvh::Free(third);
    qvh::Free(nullptr);
}

TEST_F(RuntimeTest, ThreadLocalValuesAreSeparatePerThreadWithDefaults) {
    auto key = QVThreading::PublicThreadLocalStorageAllocKey();
    ASSERT_NE(key, QVThreading::kInvalidThreadLocalStorageKey);
    // The second argument is answered when this thread has set no value. Once 7 is stored, the
    // default of 1 passed further down is ignored.
    EXPECT_EQ(QVThreading::PublicThreadLocalStorageGet(key, 1), 1u);
    QVThreading::PublicThreadLocalStorageSet(key, 7);
    uintptr_t seenOnWorker = 0;
    uint32_t workerContext = 0;
    std::thread worker([&] {
        // The worker has set nothing yet, so it gets its own default of 5 and not the main
        // thread's 7. The 9 it stores next stays its own.
        seenOnWorker = QVThreading::PublicThreadLocalStorageGet(key, 5);
        QVThreading::PublicThreadLocalStorageSet(key, 9);
        workerContext = QVThreading::CurrentExecutionContextId();
    });
    worker.join();
    EXPECT_EQ(seenOnWorker, 5u);
    EXPECT_EQ(QVThreading::PublicThreadLocalStorageGet(key, 1), 7u);
    EXPECT_NE(workerContext, QVThreading::CurrentExecutionContextId());
    QVThreading::PublicThreadLocalStorageFreeKey(key);
    // A freed key answers the default again, although this thread had stored 7 under it.
    EXPECT_EQ(QVThreading::PublicThreadLocalStorageGet(key, 3), 3u);
    EXPECT_GE(QVThreading::GetHardwareConcurrency(), 1u);
}

// A key freed (or read, or written) once the thread's own storage is gone:
// what a library's exit-time functions do on the main thread as the process
// ends. Nothing of the thread's storage is touched any more.
struct LateKeyUser {
    QVThreading::ThreadLocalStorageKey key = 0, pointerKey = 0;
    uintptr_t seen = 0;
    // Runs at thread exit, after the thread's storage is destroyed. The write of 9 must have no
    // effect, so the read answers its default of 4, and both frees must cope with the missing
    // storage. The result pointer must have been set, since it is written through unchecked.
    ~LateKeyUser() {
        QVThreading::PublicThreadLocalStorageSet(key, 9);
        seen = QVThreading::PublicThreadLocalStorageGet(key, 4);
        QVThreading::PublicThreadLocalStorageFreeKey(key);
        QVThreading::PublicThreadLocalSmartPointerFreeKey(pointerKey);
        *result = seen;
    }
    // Points to a local of the test, which stays alive because the test joins the worker before it
    // returns.
    uintptr_t* result = nullptr;
};

TEST(Runtime, KeysFreedAfterAThreadsStorageIsGoneTouchNothingOfIt) {
    uintptr_t seenLate = 0;
    const auto key = QVThreading::PublicThreadLocalStorageAllocKey();
    const auto pointerKey = QVThreading::PublicThreadLocalSmartPointerAllocKey();
    std::thread worker([&] {
        // Made before the thread's storage, so destroyed after it.
        thread_local LateKeyUser late;
        late.key = key;
        late.pointerKey = pointerKey;
        late.result = &seenLate;
        // This is the first use of the thread's storage and must come after the object above is
        // made. Thread-locals are destroyed in reverse order, so the other way round the
        // destructor would still find the storage alive.
        QVThreading::PublicThreadLocalStorageSet(key, 5);
        QVThreading::PublicThreadLocalSmartPointerSet(pointerKey, std::make_shared<int>(1));
    });
    worker.join();
    EXPECT_EQ(seenLate, 4u);  // the default: the value went with the storage
}

// The count follows the processors the process may run on, not the
// machine's: a thread narrowed to some of them (as taskset narrows a
// process) sees as many, and its threads inherit the mask.
TEST_F(RuntimeTest, HardwareConcurrencyIsTheProcessorsTheAffinityMaskAllows) {
    cpu_set_t saved;
    CPU_ZERO(&saved);
    // A process ID of 0 means the calling thread, so this is the mask the count below has to
    // match.
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(QVThreading::GetHardwareConcurrency(), static_cast<uint32_t>(CPU_COUNT(&saved)));
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved)) allowed.push_back(cpu);
    for (size_t wanted : {size_t{1}, size_t{2}}) {
        // A machine that allows just one processor runs the first round and skips the second.
        if (allowed.size() < wanted) continue;
        uint32_t onThread = 0, onItsChild = 0;
        std::thread narrowed([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            // Processors are taken from the allowed list and not counted up from 0, since the
            // process may be barred from the low numbers.
            for (size_t i = 0; i < wanted; ++i) CPU_SET(allowed[i], &some);
            // If the mask cannot be set, both counts stay 0 and the expectations after the join
            // fail.
            if (sched_setaffinity(0, sizeof some, &some) != 0) return;
            onThread = QVThreading::GetHardwareConcurrency();
            std::thread child([&] { onItsChild = QVThreading::GetHardwareConcurrency(); });
            child.join();
        });
        narrowed.join();
        EXPECT_EQ(onThread, wanted);
        EXPECT_EQ(onItsChild, wanted);
    }
    EXPECT_EQ(QVThreading::GetHardwareConcurrency(), static_cast<uint32_t>(CPU_COUNT(&saved)))
        << "the other threads keep their mask";
}

// Each callback appends a digit, so the number records the order: second then first gives 2 and
// then 21, while the other order would give 12.
int gNotified = 0;
void Notified() { gNotified = gNotified * 10 + 1; }
void NotifiedSecond() { gNotified = gNotified * 10 + 2; }

TEST_F(RuntimeTest, ShutdownCallbacksRunOnTheirThreadNewestFirst) {
    gNotified = 0;
    std::thread worker([] {
        BaseShutdownNotifierHelper helper(ServiceID{285});
        EXPECT_EQ(helper.Register(&Notified), 1);
        EXPECT_EQ(helper.Register(&NotifiedSecond), 1);
        EXPECT_EQ(helper.Register(nullptr), 0);
    });
    // Joining waits for the callbacks run at thread exit, and makes their writes to the plain
    // global visible here.
    worker.join();
    EXPECT_EQ(gNotified, 21);  // at thread exit, second then first
    BaseShutdownNotifierHelper helper(ServiceID{285});
    helper.Register(&Notified);
    EXPECT_EQ(qvh::PendingThreadShutdownCallbacks(), 1);
    // The main thread does not end within the test, so its callbacks are run by hand, which also
    // empties the pending list.
    qvh::RunThreadShutdownCallbacks();
    EXPECT_EQ(qvh::PendingThreadShutdownCallbacks(), 0);
}

// Mixes both arguments into the answer to show that they arrive: for 2 and the ID 987651 it gives
// 2 * 100 + 1 = 201.
uint64_t Sample(int32_t what, void* data, PerformanceMetricID id) { return what * 100 + id.Get() % 10; }

TEST_F(RuntimeTest, PerformanceCountersAreARegistry) {
    PerformanceMetricID id{987651};
    EXPECT_TRUE(PerformanceStats::RegisterCounter(id, "Name", "Description", &Sample, nullptr));
    // A second registration under the same ID is refused and logs an assertion.
    EXPECT_FALSE(PerformanceStats::RegisterCounter(id, "Name", "Description", &Sample, nullptr));
    EXPECT_EQ(qvh::AssertionLog::Count("already registered"), 1);
    EXPECT_EQ(qvh::SampleCounter(id, 2), 201u);
    PerformanceStats::DeRegisterCounter(id);
    // With no counter registered the sample is 0, not an error.
    EXPECT_EQ(qvh::SampleCounter(id, 2), 0u);
    PerformanceStats::DeRegisterCounter(id);
    EXPECT_EQ(qvh::AssertionLog::Count("not registered"), 1);
}

TEST_F(RuntimeTest, TheControlWordFollowsMXCSR) {
    // A mask of 0 changes no bits, so the call only reads the control word.
    EXPECT_EQ(_controlfp(0, 0), kDefaultFPControlWord);
    EXPECT_TRUE(qvh::FPControlWordIsDefault());
    struct Case {
        uint32_t mxcsr;
        uint32_t word;
    };
    // The bits sit in different places in the two words. Clearing bit 9 of MXCSR, for example,
    // clears 0x08 in the control word, so 0x8001F becomes 0x80017.
    const Case cases[] = {
        {0x1F80, 0x8001F},                     // every exception masked, round to nearest
        {0x1F80 & ~(1u << 9), 0x80017},        // divide by zero unmasked
        {0x1F80 | (3u << 13), 0x8031F},        // chop
        {0x1F80 | (1u << 15), 0x0108001F},     // flush to zero
        {0x0000, 0x00000},
    };
    for (auto& c : cases) EXPECT_EQ(qvh::ControlWordFromMXCSR(c.mxcsr), c.word) << std::hex << c.mxcsr;
    // MXCSR belongs to the thread, so without restoring it later tests on this thread would go on
    // rounding by chopping.
    uint32_t saved = qvh::ReadMXCSR();
    qvh::WriteMXCSR(saved | (3u << 13));
    EXPECT_FALSE(qvh::FPControlWordIsDefault());
    EXPECT_EQ(_controlfp(0, 0), 0x8031Fu);
    qvh::WriteMXCSR(saved);
}

TEST_F(RuntimeTest, ModuleFileNameOfTheProgramAndOfALoadedLibrary) {
    WCHAR buffer[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    ASSERT_GT(n, 0u);
    std::string self = qvh::ToUTF8(std::u16string(buffer, n));
    EXPECT_NE(self.find("host_tests"), std::string::npos) << self;

    // RTLD_NOLOAD answers a handle only if the library is already loaded, but still adds a
    // reference, which the dlclose below gives back.
    void* handle = dlopen("libqvhost.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    n = GetModuleFileNameW(handle, buffer, MAX_PATH);
    std::string lib = qvh::ToUTF8(std::u16string(buffer, n));
    EXPECT_NE(lib.find("libqvhost.so"), std::string::npos) << lib;
    dlclose(handle);

    WCHAR small[4];
    // A path that does not fit is cut to three characters and a terminator. The return value is
    // then the buffer size, and the last error tells this apart from a full answer.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(small[3], 0);
}

TEST_F(RuntimeTest, PseudoModulesAndCriticalSections) {
    HMODULE kernel = GetModuleHandleW(u"KERNEL32.DLL");
    EXPECT_NE(kernel, nullptr);
    // A known module can still lack a function, so a valid handle does not promise a usable
    // address.
    EXPECT_EQ(GetProcAddress(kernel, "SetCriticalSectionSpinCount"), nullptr);
    EXPECT_NE(GetModuleHandleW(u"user32.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"gdi32.dll"), nullptr);
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    // The same thread may enter again without blocking, but each entry needs its own leave.
    EnterCriticalSection(&section);  // recursive, as on Windows
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
}

TEST_F(RuntimeTest, UTF16RoundTrip) {
    // Holds sequences of two, three and four bytes. The four-byte one needs a surrogate pair in
    // UTF-16, so both directions must handle pairs.
    std::string text = "Layout \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(qvh::ToUTF8(qvh::FromUTF8(text)), text);
    EXPECT_EQ(qvh::FromUTF8("\xE2\x82").size(), 1u);  // a cut sequence becomes one replacement
}

TEST_F(RuntimeTest, ResourceFilesWithFaultsGiveOneClearError) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // The expected texts are fragments that name the place of the fault, with list positions
    // counted from 0.
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[]", "top level: expected an object"},
        {"{}", "plugin: missing"},
        {R"({"plugin": {"id": -1}})", "plugin.id: ID out of range"},
        {R"({"plugin": {"id": 5}, "bosses": [{"class": 1, "interfaces": [[1]]}]})", "bosses[0].interfaces[0]: expected [iid, implementation]"},
        {R"({"plugin": {"id": 5}, "addins": [{"interfaces": []}]})", "addins[0]: expected an object with a class"},
        {R"({"plugin": {"id": 5}, "bosses": [{"class": 1, "name": 3}]})", "bosses[0].name: expected a text"},
    };
    // The process ID in the name keeps test processes running side by side from overwriting each
    // other's file.
    std::string path = ::testing::TempDir() + "/bad_" + std::to_string(::getpid()) + ".qvres.json";
    for (auto& c : cases) {
        SCOPED_TRACE(c.content);
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(c.content, f);
        std::fclose(f);
        std::string error;
        EXPECT_FALSE(qvh::ReadResourceFile(path, &error).has_value());
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    FILE* f = std::fopen(path.c_str(), "w");
    // A valid file may leave out the add-ins. The pair [1, 2] is an interface ID followed by its
    // implementation ID.
    std::fputs(R"({"plugin": {"id": 5, "name": "X"}, "bosses": [{"class": 7, "parent": 6, "name": "SevenBoss", "interfaces": [[1, 2]]}]})", f);
    std::fclose(f);
    std::string error;
    auto file = qvh::ReadResourceFile(path, &error);
    ASSERT_TRUE(file.has_value()) << error;
    EXPECT_EQ(file->plugin, PluginID{5});
    ASSERT_EQ(file->bosses.size(), 1u);
    EXPECT_EQ(file->bosses[0].parent, ClassID{6});
    EXPECT_EQ(file->bosses[0].interfaces[0].impl, ImplementationID{2});
    EXPECT_EQ(file->bosses[0].name, "SevenBoss");
    // The resource file lies beside the plug-in, with the extension replaced and not appended.
    EXPECT_EQ(qvh::ResourceFilePathFor("/a/b/LayoutUI.vpln"), "/a/b/LayoutUI.qvres.json");
}

} // namespace
