#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The main-thread domain, execution contexts and thread-local storage.
// Key allocation works during a plug-in's static initialisation, before any
// host exists: keys come from a process-wide counter.
#include <cstdint>
#include <memory>

namespace QVThreading {

// True on the host's main thread (the thread that made the host, or before
// that the thread that loaded the host library).
bool IsMainThreadDomain();
// The processors the calling thread may run on (its affinity mask; the
// machine's hardware threads where the mask cannot be read), or the count
// the host was configured with. At least 1: callers divide by it and
// subtract 1 from it.
uint32_t GetHardwareConcurrency();
// The session's ID on the main thread; a distinct per-thread ID elsewhere.
uint32_t CurrentExecutionContextId();

void BeginPublicThreadBottleneck();
void EndPublicThreadBottleneck();
int32_t PublicThreadBottleneckDepth();

using ThreadLocalStorageKey = uint32_t;
constexpr ThreadLocalStorageKey kInvalidThreadLocalStorageKey = 0;

ThreadLocalStorageKey PublicThreadLocalStorageAllocKey();
void PublicThreadLocalStorageFreeKey(ThreadLocalStorageKey key);
// `defaultValue` for a thread that never wrote the key (or a freed key).
uintptr_t PublicThreadLocalStorageGet(ThreadLocalStorageKey key, uintptr_t defaultValue);
void PublicThreadLocalStorageSet(ThreadLocalStorageKey key, uintptr_t value);

// Thread-local smart pointers: each thread's value is released when the
// thread exits (the main thread's at process exit or when the key is freed).
ThreadLocalStorageKey PublicThreadLocalSmartPointerAllocKey();
void PublicThreadLocalSmartPointerFreeKey(ThreadLocalStorageKey key);
std::shared_ptr<void> PublicThreadLocalSmartPointerGet(ThreadLocalStorageKey key);
void PublicThreadLocalSmartPointerSet(ThreadLocalStorageKey key, std::shared_ptr<void> value);

} // namespace QVThreading

namespace qvh {
// Makes the calling thread the main thread (the host does this when it is made).
void SetMainThreadToCurrent();
// Configured hardware concurrency; 0 means "ask the machine". Always >= 1 when read.
void SetHardwareConcurrency(uint32_t count);
// The execution-context ID answered on the main thread.
constexpr uint32_t kMainExecutionContextId = 1;
} // namespace qvh
QVHOST_PUBLIC_END
