// The memory table: the host's allocator, so blocks the plug-in gets from the
// library are counted with the host's own and tests can make them fail.
#include "procs.h"
#include "runtime/alloc.h"

namespace qvi {
namespace {

void* MemAlloc(size_t size) { return qvh::Alloc(size); }
void* MemRealloc(void* block, size_t size) { return qvh::Realloc(block, size); }
void MemFree(void* block) { qvh::Free(block); }
size_t MemBlockSize(void* block) { return qvh::BlockSize(block); }

const ProcAddress kMemoryProcs[] = {
    Implements<TYVMemAllocProc>(ProcIndex("TYVMemoryInterface", "TYVMemAllocProc"), &MemAlloc),
    Implements<TYVMemReallocProc>(ProcIndex("TYVMemoryInterface", "TYVMemReallocProc"), &MemRealloc),
    Implements<TYVMemFreeProc>(ProcIndex("TYVMemoryInterface", "TYVMemFreeProc"), &MemFree),
    Implements<TYVMemGetBlockSizeProc>(ProcIndex("TYVMemoryInterface", "TYVMemGetBlockSizeProc"), &MemBlockSize),
};

} // namespace

std::span<const ProcAddress> MemoryProcs() { return kMemoryProcs; }

} // namespace qvi
