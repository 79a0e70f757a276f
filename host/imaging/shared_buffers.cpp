// Shared buffers: counted wrappers of caller data. A buffer owns its data from
// the moment it is made and frees it with the caller's free procedure exactly
// once, when its last count goes.
#include <new>

#include "object.h"
#include "procs.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

struct SharedBuffer : Object {
    SharedBuffer(size_t byteSize, void* bytes, TYVSharedBufferFreeProc free);
    ~SharedBuffer() {
        if (freeProc) freeProc(data);
    }
    size_t size;
    void* data;
    TYVSharedBufferFreeProc freeProc;   // nil: the data is not the buffer's to free
};

const ClassInfo kSharedBufferClass{"TYVSharedBuffer", {}};

SharedBuffer::SharedBuffer(size_t byteSize, void* bytes, TYVSharedBufferFreeProc free)
    : Object(kSharedBufferClass, &DestroyAs<SharedBuffer>), size(byteSize), data(bytes), freeProc(free) {}

SharedBuffer* BufferOf(TYVSharedBufferPtr handle) {
    Object* object = ObjectFromHandle(handle);
    if (!object) return nullptr;
    if (object->primary.classInfo == &kSharedBufferClass) return static_cast<SharedBuffer*>(object);
    QV_ASSERT_FAIL("imaging: %p is not a shared buffer", static_cast<void*>(handle));
    return nullptr;
}

// A buffer always wraps caller data, so nil data fails (nil).
// On failure the data stays the caller's: it is not freed here.
// `flags` and `reserved` are accepted and not used.
TYVSharedBufferPtr NewBuffer(size_t size, void* data, TYVSharedBufferFreeProc freeProc, uint32_t flags, void* reserved) {
    if (!data) return nullptr;
    auto* buffer = new (std::nothrow) SharedBuffer(size, data, freeProc);
    return reinterpret_cast<TYVSharedBufferPtr>(static_cast<Object*>(buffer));
}

// Destroys a buffer that no one else holds, as its last Release would. A
// buffer that others still hold only loses the caller's count (reported), so
// their data is never freed under them.
void DeleteUnowned(TYVSharedBufferPtr handle) {
    SharedBuffer* buffer = BufferOf(handle);
    if (!buffer) return;
    uint32_t remaining = Release(buffer);
    QV_ASSERT_MSG(remaining == 0, "imaging: DeleteUnowned on a shared buffer that is still held (%u more)", remaining);
}

uint32_t BufferAddRef(TYVSharedBufferPtr buffer) { return AddRef(BufferOf(buffer)); }
uint32_t BufferRelease(TYVSharedBufferPtr buffer) { return Release(BufferOf(buffer)); }

void* BufferData(TYVSharedBufferPtr handle) {
    SharedBuffer* buffer = BufferOf(handle);
    return buffer ? buffer->data : nullptr;
}

size_t BufferSize(TYVSharedBufferPtr handle) {
    SharedBuffer* buffer = BufferOf(handle);
    return buffer ? buffer->size : 0;
}

constexpr const char* kTable = "TYVSharedBuffInterface";
const ProcAddress kSharedBufferProcs[] = {
    Implements<TYVSharedBuffNewBufferProc>(ProcIndex(kTable, "TYVSharedBuffNewBufferV3Proc"), &NewBuffer),
    Implements<TYVSharedBuffDeleteUnownedProc>(ProcIndex(kTable, "TYVSharedBuffDelUnownedProc"), &DeleteUnowned),
    Implements<TYVSharedBuffAddRefProc>(ProcIndex(kTable, "TYVSharedBuffAddRefProc"), &BufferAddRef),
    Implements<TYVSharedBuffReleaseProc>(ProcIndex(kTable, "TYVSharedBuffReleaseProc"), &BufferRelease),
    Implements<TYVSharedBuffGetBufferProc>(ProcIndex(kTable, "TYVSharedBuffGetBufferProc"), &BufferData),
    Implements<TYVSharedBuffGetSizeProc>(ProcIndex(kTable, "TYVSharedBuffGetSizeProc"), &BufferSize),
};

} // namespace

std::span<const ProcAddress> SharedBufferProcs() { return kSharedBufferProcs; }

} // namespace qvi
