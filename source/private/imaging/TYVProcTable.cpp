#include "private/imaging/TYVProcTable.h"

#include "private/imaging/TYVGlueState.h"

namespace TYV_NT_MT {

namespace glue {
constinit std::atomic<TYVGetAddrProc> gGetAddrProc{nullptr};
constinit std::atomic<bool> gLoadSucceeded{false};
constinit std::atomic<volatile uint32_t*> gUnregisterCountAddr{nullptr};
constinit std::atomic<int32_t> gOffsetToPrimaryInstance{0};
constinit EntryProcs gEntryProcs{};
} // namespace glue

uint32_t TYVCurrentUnregisterCount() {
    volatile uint32_t* counter = glue::gUnregisterCountAddr.load(std::memory_order_acquire);
    if (!counter) return kTYVNoUnregisterCounter;
    // The library changes its counter from whatever thread unregisters; read
    // it atomically so that readers on draw threads do not race with it.
    return __atomic_load_n(counter, __ATOMIC_ACQUIRE);
}

bool TYVBindNamedTable(const TYVTableBinding& table, TYVBindFailure onFailure) {
    const uint32_t current = TYVCurrentUnregisterCount();
    if (table.boundAt->load(std::memory_order_acquire) == current) return true;

    const TYVTableNames& names = *table.names;
    const TYVProcName* procs = names.Procs();
    const TYVGetAddrProc lookup = glue::gGetAddrProc.load(std::memory_order_acquire);
    bool complete = true;
    for (std::size_t i = names.count; i-- > 0;) {
        void* address = lookup ? lookup(names.name, procs[i].shortName, procs[i].longName) : nullptr;
        table.entries[i].store(address, std::memory_order_relaxed);
        if (!address) {
            complete = false;
            break;
        }
    }
    if (complete) {
        table.boundAt->store(current, std::memory_order_release);
        return true;
    }
    if (onFailure == TYVBindFailure::ClearFirstEntry && names.count > 0)
        table.entries[0].store(nullptr, std::memory_order_relaxed);
    return false;
}

} // namespace TYV_NT_MT
