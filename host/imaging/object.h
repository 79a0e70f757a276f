#pragma once
// Library objects: every object the library hands out (errors, shared
// buffers, ports, dictionaries, ...) starts with this header. Counting is
// atomic, because draw worker threads add and drop references.
#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/imaging_procs.h"
#include "names.h"
#include "runtime/alloc.h"

namespace qvi {

struct Object;

// What every object of one class shares. `name` is the class-name text that
// the object's primary instance carries: one stable address per class.
struct ClassInfo {
    const char* name;
    // The client-class method tables the class answers through GetMethod.
    std::span<const TableNames* const> methodTables;
};

using DestroyProc = void (*)(Object* object) noexcept;

// Clients find the class name at a fixed offset from the object pointer,
// in the second pointer-sized word.
struct PrimaryInstance {
    const ClassInfo* classInfo;
    const char* className;
};

struct Object : qvh::HostAllocated {
    static constexpr uint32_t kMagic = 0x51564f42;   // "QVOB": a live library object

    // A permanent object is owned by the library for the whole process: it is
    // not counted as live and its count never reaches zero.
    // `destroy` deletes the object as what it was made (see DestroyAs).
    Object(const ClassInfo& classInfo, DestroyProc destroy, bool permanent = false) noexcept;
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t magic = kMagic;
    uint32_t refCount = 1;          // only through std::atomic_ref
    PrimaryInstance primary;
    DestroyProc destroy;
    bool permanent;
};

template <class T>
void DestroyAs(Object* object) noexcept {
    delete static_cast<T*>(object);
}

// The object behind a handle; nil for nil, and nil (reported) for a pointer
// that is not a live library object.
Object* ObjectFromHandle(const void* handle);
inline TYVObjectPtr HandleOf(Object* object) { return reinterpret_cast<TYVObjectPtr>(object); }

// AddRef answers the new count (0 for nil); Release the remaining count,
// destroying the object when it was the last.
uint32_t AddRef(Object* object);
uint32_t Release(Object* object);
uint32_t* RefCountAddress(Object* object);

int32_t PrimaryInstanceOffset();
// Objects alive now, permanent ones left out.
int64_t LiveObjectCount();

} // namespace qvi
