#include "runtime/alloc.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include "testkit/hooks/runtime/alloc.h"

namespace qvh {
namespace {

// Each block carries its size in a header, so Free can keep the live-bytes
// count exact without asking the C library.
struct alignas(std::max_align_t) Header {
    size_t size;
};

std::atomic<int64_t> gLiveBlocks{0};
std::atomic<int64_t> gLiveBytes{0};
std::atomic<int64_t> gTotal{0};
std::atomic<int64_t> gFailCountdown{0};

bool ShouldFail() {
    int64_t n = gFailCountdown.load(std::memory_order_relaxed);
    while (n > 0) {
        if (gFailCountdown.compare_exchange_weak(n, n - 1)) return n == 1;
    }
    return false;
}

Header* HeaderOf(const void* block) { return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(Header)); }

} // namespace

void* Alloc(size_t size) noexcept {
    if (ShouldFail()) return nullptr;
    if (size > SIZE_MAX - sizeof(Header)) return nullptr;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) return nullptr;
    header->size = size;
    gLiveBlocks.fetch_add(1, std::memory_order_relaxed);
    gLiveBytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
    gTotal.fetch_add(1, std::memory_order_relaxed);
    return header + 1;
}

void* Realloc(void* block, size_t size) noexcept {
    if (!block) return Alloc(size);
    if (size == 0) {
        Free(block);
        return nullptr;
    }
    if (ShouldFail()) return nullptr;
    if (size > SIZE_MAX - sizeof(Header)) return nullptr;
    Header* old = HeaderOf(block);
    size_t oldSize = old->size;
    auto* header = static_cast<Header*>(std::realloc(old, sizeof(Header) + size));
    if (!header) return nullptr;
    header->size = size;
    gLiveBytes.fetch_add(static_cast<int64_t>(size) - static_cast<int64_t>(oldSize), std::memory_order_relaxed);
    return header + 1;
}

void Free(void* block) noexcept {
    if (!block) return;
    Header* header = HeaderOf(block);
    gLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
    gLiveBytes.fetch_sub(static_cast<int64_t>(header->size), std::memory_order_relaxed);
    std::free(header);
}

size_t BlockSize(const void* block) noexcept { return block ? HeaderOf(block)->size : 0; }

AllocStats GetAllocStats() noexcept {
    return {gLiveBlocks.load(), gLiveBytes.load(), gTotal.load()};
}

void* HostAllocated::operator new(size_t size) {
    void* block = Alloc(size);
    if (!block) throw std::bad_alloc();
    return block;
}

namespace test {
void FailAllocation(int64_t n) noexcept { gFailCountdown.store(n < 0 ? 0 : n); }
} // namespace test

} // namespace qvh
