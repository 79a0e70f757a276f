#pragma once
// Per-thread recycling of the adornment bosses that the layout makes and drops
// many times per drawing. BossRecycler<Tag> is the boss class and the boss
// factory of one class: the last release of a boss keeps it (count 0, its
// implementations and their state intact) in a pool of the calling thread, and
// the factory hands that boss out again before it allocates a new one. The
// pool holds at most one boss per thread and class. A shutdown notification of
// the thread empties it.
//
// Everything is thread-local, so nothing is locked: a boss pooled on a thread
// is only ever handed out on that thread, and a boss whose last release comes
// from another execution context than the one that made it is destroyed.
#include <cstdint>

#include "public/ids/LayoutUIClassIDs.h"
#include "om/boss.h"
#include "runtime/shutdown_notifier.h"
#include "runtime/threading.h"

// Boss class tags, one per recycled class.
struct _kAltTextOverlayAdornmentBoss_ {
    static constexpr ClassID kClassID = kAltTextOverlayAdornmentBoss;
};
struct _kSelectionPillAdornmentBoss_ {
    static constexpr ClassID kClassID = kSelectionPillAdornmentBoss;
};

// Per-thread state of one recycled class (the value under BossRecyclerKeys::state).
enum BossRecyclerThreadState : uint32_t {
    kBossRecyclerOff = 0,        // this thread never pools (decided for good)
    kBossRecyclerUndecided = 1,  // no release has decided yet (the default)
    kBossRecyclerReady = 2,      // the pool exists and is free
    kBossRecyclerBusy = 3,       // a release or a create of this thread is using the pool
};

// The pool of one thread and class: a growable array of boss pointers in host
// memory, owned by the thread's slot. It exists whenever the state is ready or busy.
struct BossRecyclerPool {
    ZQControllingUnknown** begin;
    ZQControllingUnknown** end;
    ZQControllingUnknown** capacity;
};

// The thread-local keys of one recycled class, allocated while the library
// loads and freed when it unloads.
struct BossRecyclerKeys {
    BossRecyclerKeys();
    ~BossRecyclerKeys();
    BossRecyclerKeys(const BossRecyclerKeys&) = delete;
    BossRecyclerKeys& operator=(const BossRecyclerKeys&) = delete;

    QVThreading::ThreadLocalStorageKey state;     // BossRecyclerThreadState, default undecided
    QVThreading::ThreadLocalStorageKey pool;      // BossRecyclerPool*, default nil
    QVThreading::ThreadLocalStorageKey notifier;  // the flush callback is registered (u8), default 0
    QVThreading::ThreadLocalStorageKey helper;    // smart pointer: the thread's notifier helper
};

// The shutdown notifier of a thread (service 285), kept alive by the thread's
// smart pointer for as long as the thread runs.
class BossRecyclerShutdownNotifierHelper : public BaseShutdownNotifierHelper, public qvh::HostAllocated {
public:
    BossRecyclerShutdownNotifierHelper();
};

// This thread's notifier helper under the smart-pointer key `holder`, made on
// first use; nil when it cannot be made.
BaseShutdownNotifierHelper* GetBossRecyclerShutdownNotifier(QVThreading::ThreadLocalStorageKey holder);

template <typename Tag>
class BossRecycler : public ZQControllingUnknown {
public:
    // The boss factory of the class: this thread's pooled boss with a reference
    // added, or a new boss bound to the calling execution context; nil when the
    // allocation fails.
    static IZQUnknown* CreateBoss(ClassID classID);
    // Destroys this thread's pooled bosses and frees the pool; only while the
    // pool is ready (an undecided, off or busy thread is left alone).
    static void FlushThreadPool();
    static const BossRecyclerKeys& Keys();

    // The last release pools the boss or destroys it.
    uint32_t Release() override;
    ~BossRecycler() override;

    // The execution context that made the boss; only a release from the same
    // context pools it.
    const uint32_t executionContextId;

private:
    explicit BossRecycler(ClassID classID);
    // The callback the thread's shutdown notifier runs: the flush, and the
    // registration is spent (the host clears the callbacks it ran), so that
    // the thread's next session registers the flush again.
    static void FlushAtShutdown();
};

extern template class BossRecycler<_kAltTextOverlayAdornmentBoss_>;
extern template class BossRecycler<_kSelectionPillAdornmentBoss_>;
