#include "runtime/threading.h"

#include <sched.h>

#include <atomic>
#include <thread>
#include <unordered_map>
#include <vector>

#include "runtime/assert.h"

namespace qvh {
namespace {

std::atomic<std::thread::id> gMainThread{std::this_thread::get_id()};  // the thread that loaded the host library
std::atomic<uint32_t> gHardwareConcurrency{0};
std::atomic<uint32_t> gNextContextId{1000};
std::atomic<int32_t> gBottleneckDepth{0};

// Keys of both kinds come from one process-wide counter and are never reused,
// so a value a thread stored under a freed key can never be read back under a
// new one. 0 is never a key. The live flags are read lock-free: recycled
// bosses read their keys on every create and release.
constexpr uint32_t kMaxKeys = 1u << 16;
std::atomic<uint32_t> gNextKey{1};
std::atomic<bool> gLiveKeys[kMaxKeys];

// Set when the thread's slots are destroyed: the thread is ending (for the
// main thread: the process exits, and the exit-time functions that free keys
// run after the thread's own storage is gone). Plain, so it outlives them.
thread_local bool tSlotsGone = false;

struct ThreadSlots {
    std::vector<std::pair<bool, uintptr_t>> values;          // (written, value) by key
    std::unordered_map<uint32_t, std::shared_ptr<void>> pointers;
    uint32_t contextId = 0;
    ~ThreadSlots() { tSlotsGone = true; }
};

ThreadSlots& Slots() {
    thread_local ThreadSlots slots;
    return slots;
}

bool KeyIsLive(uint32_t key) { return key > 0 && key < kMaxKeys && gLiveKeys[key].load(std::memory_order_acquire); }

uint32_t AllocKey() {
    uint32_t key = gNextKey.fetch_add(1);
    if (key >= kMaxKeys) {
        QV_ASSERT_FAIL("out of thread-local storage keys");
        return 0;
    }
    gLiveKeys[key].store(true, std::memory_order_release);
    return key;
}

void FreeKey(uint32_t key) {
    if (key > 0 && key < kMaxKeys) gLiveKeys[key].store(false, std::memory_order_release);
}

} // namespace

void SetMainThreadToCurrent() { gMainThread.store(std::this_thread::get_id()); }
void SetHardwareConcurrency(uint32_t count) { gHardwareConcurrency.store(count); }

} // namespace qvh

namespace QVThreading {

bool IsMainThreadDomain() { return std::this_thread::get_id() == qvh::gMainThread.load(); }

uint32_t GetHardwareConcurrency() {
    uint32_t configured = qvh::gHardwareConcurrency.load();
    if (configured == 0) {
        // The processors this process may run on (its affinity mask, as
        // taskset or a container's CPU set leave it), not all the machine
        // has: threads beyond them would only take turns.
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) configured = static_cast<uint32_t>(CPU_COUNT(&allowed));
    }
    if (configured == 0) configured = std::thread::hardware_concurrency();
    return configured == 0 ? 1 : configured;
}

uint32_t CurrentExecutionContextId() {
    if (IsMainThreadDomain()) return qvh::kMainExecutionContextId;
    auto& slots = qvh::Slots();
    if (slots.contextId == 0) slots.contextId = qvh::gNextContextId.fetch_add(1);
    return slots.contextId;
}

void BeginPublicThreadBottleneck() { qvh::gBottleneckDepth.fetch_add(1); }
void EndPublicThreadBottleneck() {
    if (qvh::gBottleneckDepth.fetch_sub(1) <= 0) {
        qvh::gBottleneckDepth.fetch_add(1);
        QV_ASSERT_FAIL("EndPublicThreadBottleneck without BeginPublicThreadBottleneck");
    }
}
int32_t PublicThreadBottleneckDepth() { return qvh::gBottleneckDepth.load(); }

ThreadLocalStorageKey PublicThreadLocalStorageAllocKey() { return qvh::AllocKey(); }
void PublicThreadLocalStorageFreeKey(ThreadLocalStorageKey key) {
    qvh::FreeKey(key);
    if (qvh::tSlotsGone) return;
    auto& values = qvh::Slots().values;
    if (key < values.size()) values[key] = {false, 0};
}

uintptr_t PublicThreadLocalStorageGet(ThreadLocalStorageKey key, uintptr_t defaultValue) {
    if (qvh::tSlotsGone) return defaultValue;
    auto& values = qvh::Slots().values;
    if (key == 0 || key >= values.size() || !values[key].first) return defaultValue;
    if (!qvh::KeyIsLive(key)) return defaultValue;
    return values[key].second;
}

void PublicThreadLocalStorageSet(ThreadLocalStorageKey key, uintptr_t value) {
    if (key == 0 || !qvh::KeyIsLive(key)) {
        QV_ASSERT_FAIL("thread-local storage key %u is not allocated", key);
        return;
    }
    if (qvh::tSlotsGone) return;
    auto& values = qvh::Slots().values;
    if (key >= values.size()) values.resize(key + 1, {false, 0});
    values[key] = {true, value};
}

ThreadLocalStorageKey PublicThreadLocalSmartPointerAllocKey() { return qvh::AllocKey(); }
void PublicThreadLocalSmartPointerFreeKey(ThreadLocalStorageKey key) {
    qvh::FreeKey(key);
    if (!qvh::tSlotsGone) qvh::Slots().pointers.erase(key);
}

std::shared_ptr<void> PublicThreadLocalSmartPointerGet(ThreadLocalStorageKey key) {
    if (!qvh::KeyIsLive(key) || qvh::tSlotsGone) return {};
    auto& pointers = qvh::Slots().pointers;
    auto it = pointers.find(key);
    return it == pointers.end() ? nullptr : it->second;
}

void PublicThreadLocalSmartPointerSet(ThreadLocalStorageKey key, std::shared_ptr<void> value) {
    if (key == 0 || !qvh::KeyIsLive(key)) {
        QV_ASSERT_FAIL("thread-local smart pointer key %u is not allocated", key);
        return;
    }
    if (qvh::tSlotsGone) return;
    qvh::Slots().pointers[key] = std::move(value);
}

} // namespace QVThreading
