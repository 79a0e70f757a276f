#pragma once
// A task that draws one band of a banded draw. The main thread creates it and
// hands it to the draw-thread manager; a worker (or the main thread itself)
// runs it, and the main thread always finishes it.
//
// Tasks are counted intrusively with an atomic 32-bit count and held through
// LayoutDrawTaskPtr. The manager hands each task on from queue to queue
// without keeping a count of its own on a worker, so the last reference of a
// task always goes on the main thread: a task's destructor may release
// document and imaging objects.
#include <atomic>
#include <cstdint>
#include <exception>

#include <boost/core/noncopyable.hpp>
#include <boost/smart_ptr/intrusive_ptr.hpp>

#include "runtime/assert.h"

class LayoutDrawThreadsMgr;

class ILayoutDrawTask : private boost::noncopyable {
public:
    virtual ~ILayoutDrawTask() = default;
    // Draws the band. Called once, on a worker or on the main thread; must
    // touch nothing but the task's own state and the pixels of its band.
    virtual void Run() = 0;
    // Completes the band. Called once, on the main thread, after Run (also
    // when Run failed: see RunFailed).
    virtual void FinishOnMainThread() = 0;

    void AddRef() const noexcept { fRefCount.fetch_add(1, std::memory_order_relaxed); }
    // Releasing the last reference deletes the task; releasing at count 0 is
    // reported and changes nothing.
    void Release() const noexcept;
    int32_t RefCount() const noexcept { return fRefCount.load(std::memory_order_acquire); }

    // True when Run ended with an exception. The manager reports the error on
    // the main thread after FinishOnMainThread; a task may use this to leave a
    // half-drawn band out of its result.
    bool RunFailed() const noexcept { return static_cast<bool>(fRunError); }

protected:
    ILayoutDrawTask() = default;

private:
    friend class LayoutDrawThreadsMgr;
    mutable std::atomic<int32_t> fRefCount{0};
    // Set by the thread that ran the task, read on the main thread after the
    // task has passed through a queue (which orders the two).
    std::exception_ptr fRunError;
};

inline void ILayoutDrawTask::Release() const noexcept {
    const int32_t oldCount = fRefCount.fetch_sub(1, std::memory_order_acq_rel);
    QV_ASSERT(oldCount > 0);
    if (oldCount <= 0) {
        fRefCount.fetch_add(1, std::memory_order_relaxed);  // put the count back; delete nothing
        return;
    }
    if (oldCount == 1) delete this;
}

inline void intrusive_ptr_add_ref(const ILayoutDrawTask* task) noexcept { task->AddRef(); }
inline void intrusive_ptr_release(const ILayoutDrawTask* task) noexcept { task->Release(); }

using LayoutDrawTaskPtr = boost::intrusive_ptr<ILayoutDrawTask>;
