#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The host runtime's allocator. Every heap object of a plug-in comes from it,
// so the host can count live blocks and tests can make an allocation fail.
#include <cstddef>
#include <cstdint>
#include <new>

namespace qvh {

// nil when the allocation fails (or a test made it fail).
void* Alloc(size_t size) noexcept;
void* Realloc(void* block, size_t size) noexcept;
void Free(void* block) noexcept;
size_t BlockSize(const void* block) noexcept;

struct AllocStats {
    int64_t liveBlocks = 0;
    int64_t liveBytes = 0;
    int64_t totalAllocations = 0;
};
AllocStats GetAllocStats() noexcept;

// Base of classes allocated with the host allocator: `new` throws
// std::bad_alloc on failure, `new (std::nothrow)` answers nil.
struct HostAllocated {
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return Alloc(size); }
    static void operator delete(void* block) noexcept { Free(block); }
    static void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
};

} // namespace qvh
QVHOST_PUBLIC_END
