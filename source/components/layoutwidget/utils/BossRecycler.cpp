#include "utils/BossRecycler.h"

#include <memory>
#include <new>
#include <type_traits>

#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/libs/publiclib/plugins/StaticInitOrder.h"
#include "ids/host_misc_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"

namespace {

// Session run state from which a thread starts pooling; below it the thread
// stays undecided, above it (the session is going away) pooling is off for good.
constexpr int32_t kSessionRunning = 2;

// One set of keys per recycled class, ready before any boss factory can run.
__attribute__((init_priority(kInitPriorityThreadLocalKeys))) BossRecyclerKeys gAltTextOverlayKeys;
__attribute__((init_priority(kInitPriorityThreadLocalKeys))) BossRecyclerKeys gSelectionPillKeys;

uint32_t ReadState(const BossRecyclerKeys& keys) {
    return static_cast<uint32_t>(QVThreading::PublicThreadLocalStorageGet(keys.state, kBossRecyclerUndecided));
}
void WriteState(const BossRecyclerKeys& keys, uint32_t state) {
    QVThreading::PublicThreadLocalStorageSet(keys.state, state);
}
BossRecyclerPool* ReadPool(const BossRecyclerKeys& keys) {
    return reinterpret_cast<BossRecyclerPool*>(QVThreading::PublicThreadLocalStorageGet(keys.pool, 0));
}
void WritePool(const BossRecyclerKeys& keys, BossRecyclerPool* pool) {
    QVThreading::PublicThreadLocalStorageSet(keys.pool, reinterpret_cast<uintptr_t>(pool));
}
bool NotifierRegistered(const BossRecyclerKeys& keys) {
    return QVThreading::PublicThreadLocalStorageGet(keys.notifier, 0) != 0;
}

// An empty pool with room for one boss, so that pooling never allocates; nil
// when host memory is short.
BossRecyclerPool* NewPool() {
    auto* pool = static_cast<BossRecyclerPool*>(qvh::Alloc(sizeof(BossRecyclerPool)));
    if (!pool) return nullptr;
    auto* storage = static_cast<ZQControllingUnknown**>(qvh::Alloc(sizeof(ZQControllingUnknown*)));
    if (!storage) {
        qvh::Free(pool);
        return nullptr;
    }
    *pool = {storage, storage, storage + 1};
    return pool;
}

void FreePool(BossRecyclerPool* pool) {
    if (!pool) return;
    qvh::Free(pool->begin);
    qvh::Free(pool);
}

bool PoolIsEmpty(const BossRecyclerPool* pool) { return !pool || pool->begin == pool->end; }

// Room for one more boss; false when the pool cannot grow.
bool ReserveOne(BossRecyclerPool* pool) {
    if (pool->end != pool->capacity) return true;
    size_t count = static_cast<size_t>(pool->end - pool->begin);
    size_t grown = count ? count * 2 : 1;
    auto* storage = static_cast<ZQControllingUnknown**>(qvh::Realloc(pool->begin, grown * sizeof(ZQControllingUnknown*)));
    if (!storage) return false;
    *pool = {storage, storage + count, storage + grown};
    return true;
}

ZQControllingUnknown* PopBack(BossRecyclerPool* pool) { return *--pool->end; }

// Destroys a boss through its deleting destructor.
void DestroyBoss(ZQControllingUnknown* boss) { delete boss; }

} // namespace

BossRecyclerKeys::BossRecyclerKeys()
    : state(QVThreading::PublicThreadLocalStorageAllocKey()),
      pool(QVThreading::PublicThreadLocalStorageAllocKey()),
      notifier(QVThreading::PublicThreadLocalStorageAllocKey()),
      helper(QVThreading::PublicThreadLocalSmartPointerAllocKey()) {}

BossRecyclerKeys::~BossRecyclerKeys() {
    QVThreading::PublicThreadLocalSmartPointerFreeKey(helper);
    QVThreading::PublicThreadLocalStorageFreeKey(notifier);
    QVThreading::PublicThreadLocalStorageFreeKey(pool);
    QVThreading::PublicThreadLocalStorageFreeKey(state);
}

BossRecyclerShutdownNotifierHelper::BossRecyclerShutdownNotifierHelper()
    : BaseShutdownNotifierHelper(kShutdownNotifierService) {}

BaseShutdownNotifierHelper* GetBossRecyclerShutdownNotifier(QVThreading::ThreadLocalStorageKey holder) {
    if (std::shared_ptr<void> existing = QVThreading::PublicThreadLocalSmartPointerGet(holder))
        return static_cast<BossRecyclerShutdownNotifierHelper*>(existing.get());
    auto* helper = new (std::nothrow) BossRecyclerShutdownNotifierHelper();
    if (!helper) return nullptr;
    std::shared_ptr<BossRecyclerShutdownNotifierHelper> owner;
    try {
        owner.reset(helper);  // deletes the helper itself when the control block cannot be made
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    QVThreading::PublicThreadLocalSmartPointerSet(holder, owner);
    // The thread's smart pointer keeps the helper; nil when the key was not live.
    return QVThreading::PublicThreadLocalSmartPointerGet(holder) ? helper : nullptr;
}

template <typename Tag>
const BossRecyclerKeys& BossRecycler<Tag>::Keys() {
    if constexpr (std::is_same_v<Tag, _kAltTextOverlayAdornmentBoss_>) {
        return gAltTextOverlayKeys;
    } else {
        static_assert(std::is_same_v<Tag, _kSelectionPillAdornmentBoss_>, "a recycled class needs its own keys");
        return gSelectionPillKeys;
    }
}

template <typename Tag>
BossRecycler<Tag>::BossRecycler(ClassID classID)
    : ZQControllingUnknown(classID), executionContextId(QVThreading::CurrentExecutionContextId()) {}

template <typename Tag>
BossRecycler<Tag>::~BossRecycler() = default;

template <typename Tag>
uint32_t BossRecycler<Tag>::Release() {
    uint32_t count = DecrementRefCount();
    // A boss whose implementations query it while it is destroyed must not be pooled or destroyed again.
    if (count != 0 || IsDestroying()) return count;

    const BossRecyclerKeys& keys = Keys();
    // The first last-release once the session runs decides the thread.
    if (ReadState(keys) == kBossRecyclerUndecided) {
        ISession* session = GetExecutionContextSession();
        if (!session) {
            WriteState(keys, kBossRecyclerOff);
        } else {
            int32_t runState = session->GetRunState();
            if (runState > kSessionRunning) {
                WriteState(keys, kBossRecyclerOff);
            } else if (runState == kSessionRunning) {
                // Without memory for a pool the thread stays undecided, so the
                // next release tries again; the pool is never used meanwhile.
                if (BossRecyclerPool* pool = NewPool()) {
                    WritePool(keys, pool);
                    WriteState(keys, kBossRecyclerReady);
                }
            }
        }
    }

    // Busy for the rest of the call: a flush from inside a destructor below
    // must not free the pool under this release.
    uint32_t entered = ReadState(keys);
    if (entered == kBossRecyclerReady) WriteState(keys, kBossRecyclerBusy);

    bool pooled = false;
    BossRecyclerPool* pool = ReadPool(keys);
    if (executionContextId == QVThreading::CurrentExecutionContextId() && ReadState(keys) > kBossRecyclerUndecided &&
        pool && PoolIsEmpty(pool) && ReserveOne(pool)) {
        if (!NotifierRegistered(keys)) {
            uint8_t registered = 0;
            if (BaseShutdownNotifierHelper* helper = GetBossRecyclerShutdownNotifier(keys.helper))
                registered = helper->Register(&BossRecycler::FlushAtShutdown);
            QVThreading::PublicThreadLocalStorageSet(keys.notifier, registered);
        }
        // A boss nothing would ever flush is not kept.
        if (NotifierRegistered(keys)) {
            *pool->end++ = this;
            pooled = true;
        }
    }
    if (!pooled) DestroyBoss(this);

    if (entered == kBossRecyclerReady) WriteState(keys, kBossRecyclerReady);
    return 0;
}

template <typename Tag>
IZQUnknown* BossRecycler<Tag>::CreateBoss(ClassID classID) {
    const BossRecyclerKeys& keys = Keys();
    uint32_t entered = ReadState(keys);
    if (entered > kBossRecyclerUndecided) {
        if (entered == kBossRecyclerReady) WriteState(keys, kBossRecyclerBusy);
        ZQControllingUnknown* boss = nullptr;
        BossRecyclerPool* pool = ReadPool(keys);
        if (!PoolIsEmpty(pool)) {
            boss = PopBack(pool);
            boss->AddRef();  // a pooled boss has count 0
        }
        if (entered == kBossRecyclerReady) WriteState(keys, kBossRecyclerReady);
        if (boss) return boss;
    }
    try {
        return new (std::nothrow) BossRecycler(classID);
    } catch (const std::bad_alloc&) {
        return nullptr;  // building an implementation failed inside the constructor
    }
}

template <typename Tag>
void BossRecycler<Tag>::FlushThreadPool() {
    const BossRecyclerKeys& keys = Keys();
    if (ReadState(keys) != kBossRecyclerReady) return;
    WriteState(keys, kBossRecyclerBusy);
    BossRecyclerPool* pool = ReadPool(keys);
    // Each boss leaves the pool before it is destroyed, so that a create from
    // inside its destructor cannot hand the dying boss out again; a boss that
    // such a destructor releases into the pool is destroyed in turn.
    while (!PoolIsEmpty(pool)) DestroyBoss(PopBack(pool));
    FreePool(pool);
    WritePool(keys, nullptr);
    // The notifier flag stays set: the callback is registered once per thread.
    WriteState(keys, kBossRecyclerUndecided);
}

template <typename Tag>
void BossRecycler<Tag>::FlushAtShutdown() {
    FlushThreadPool();
    QVThreading::PublicThreadLocalStorageSet(Keys().notifier, 0);
}

template class BossRecycler<_kAltTextOverlayAdornmentBoss_>;
template class BossRecycler<_kSelectionPillAdornmentBoss_>;

namespace {

struct BossFactoryRecord {
    BossFactoryRecord(ClassID classID, BossFactoryProc factory) { RegisterBossFactory(&fRecord, classID, factory); }
    BossFactoryRegistration fRecord;
};

// Pushed in table order, so the host receives the selection pill's first.
__attribute__((init_priority(kInitPriorityBossFactories + 0))) BossFactoryRecord gAltTextOverlayFactory(
    _kAltTextOverlayAdornmentBoss_::kClassID, &BossRecycler<_kAltTextOverlayAdornmentBoss_>::CreateBoss);
__attribute__((init_priority(kInitPriorityBossFactories + 1))) BossFactoryRecord gSelectionPillFactory(
    _kSelectionPillAdornmentBoss_::kClassID, &BossRecycler<_kSelectionPillAdornmentBoss_>::CreateBoss);

} // namespace
