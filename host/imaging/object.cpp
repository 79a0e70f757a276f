/*
 * Counts references to library objects and checks their handles. An object starts with one
 * reference; the Release that takes the count from 1 to 0 calls the object's own destroy
 * procedure. The constructor and destructor alone keep the process-wide tally of live objects.
 */
#include "object.h"

#include <atomic>

#include "runtime/assert.h"

namespace qvi {
namespace {

std::atomic<int64_t> gLiveObjects{0};

} // namespace

Object::Object(const ClassInfo& classInfo, DestroyProc destroyProc, bool isPermanent) noexcept
    : primary{&classInfo, classInfo.name}, destroy(destroyProc), permanent(isPermanent) {
    if (!permanent) gLiveObjects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    magic = 0;   // a stale handle is then refused rather than used
    if (!permanent) gLiveObjects.fetch_sub(1, std::memory_order_relaxed);
}

Object* ObjectFromHandle(const void* handle) {
    if (!handle) return nullptr;
    auto* object = static_cast<Object*>(const_cast<void*>(handle));
    if (object->magic != Object::kMagic) {
        QV_ASSERT_FAIL("imaging: %p is not a live library object", handle);
        return nullptr;
    }
    return object;
}

uint32_t AddRef(Object* object) {
    if (!object) return 0;
    // Relaxed order is enough: the caller must already hold a reference, which keeps the object
    // alive.
    uint32_t previous = std::atomic_ref<uint32_t>(object->refCount).fetch_add(1, std::memory_order_relaxed);
    QV_ASSERT_MSG(previous != 0, "imaging: AddRef on an object without references");
    return previous + 1;
}

uint32_t Release(Object* object) {
    if (!object) return 0;
    std::atomic_ref<uint32_t> count(object->refCount);
    uint32_t previous = count.load(std::memory_order_relaxed);
    // A compare-and-swap loop lets a refused call leave the count untouched: a permanent object at
    // 1 stays at 1. If another thread changes the count first, `previous` is reloaded and both
    // checks run again.
    do {
        if (previous == 0) {
            QV_ASSERT_FAIL("imaging: Release on an object without references");
            return 0;
        }
        if (previous == 1 && object->permanent) {
            QV_ASSERT_FAIL("imaging: Release of the library's own reference to a permanent object");
            return 1;
        }
    } while (!count.compare_exchange_weak(previous, previous - 1, std::memory_order_acq_rel));
    // Just one thread can make the step from 1 to 0, and acquire-release order shows it the writes
    // other threads made before their releases.
    if (previous == 1) object->destroy(object);
    return previous - 1;
}

uint32_t* RefCountAddress(Object* object) { return object ? &object->refCount : nullptr; }

int32_t PrimaryInstanceOffset() { return static_cast<int32_t>(offsetof(Object, primary)); }

int64_t LiveObjectCount() { return gLiveObjects.load(std::memory_order_relaxed); }

} // namespace qvi
