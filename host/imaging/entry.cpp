#include "entry.h"

#include <atomic>
#include <cstring>

#include "errors.h"
#include "imaging/imaging_procs.h"
#include "names.h"
#include "runtime/assert.h"

namespace qvi {
namespace {

// Clients remember the count each table was bound at (0 before the first
// binding) and bind again when it changes, so it starts at 1 and never reads 0.
uint32_t gUnregisterCount = 1;
std::atomic<bool> gNilCounterAddress{false};

// The stand-in's tables are fixed; registering is refused (0).
int32_t RegisterProcAddress(const char* tableName, const char* name, void* address) { return 0; }

// Reports the error's message through the assertion service; the caller keeps its count.
void ReportError(TYVErrorPtr error) {
    const char* text = ErrorMessageText(error);
    QV_ASSERT_FAIL("imaging error reported: %s", text ? text : "(no message)");
}

// Unregistering a known table changes the count (1); an unknown one is refused (0).
int32_t UnregisterInterface(const char* tableName) {
    const TableNames* table = FindTable(tableName);
    if (!table || table->isClass) return 0;
    BumpUnregisterCount();
    return 1;
}

volatile uint32_t* GetUnregisterCountAddr() {
    return gNilCounterAddress.load(std::memory_order_relaxed) ? nullptr : &gUnregisterCount;
}

// Counting and the atom table are thread-safe.
int32_t IsMultiThreaded() { return 1; }

struct EntryProc {
    const char* name;
    void* address;
};

const EntryProc kEntryProcs[] = {
    {"TYVRegisterProcAddress", reinterpret_cast<void*>(static_cast<TYVRegisterProcAddressProc>(&RegisterProcAddress))},
    {"TYVReportError", reinterpret_cast<void*>(static_cast<TYVReportErrorProc>(&ReportError))},
    {"TYVUnregisterInterface", reinterpret_cast<void*>(static_cast<TYVUnregisterInterfaceProc>(&UnregisterInterface))},
    {"TYVGetUnregisterCountAddr",
     reinterpret_cast<void*>(static_cast<TYVGetUnregisterCountAddrProc>(&GetUnregisterCountAddr))},
    {"TYVIsMultiThreaded", reinterpret_cast<void*>(static_cast<TYVIsMultiThreadedProc>(&IsMultiThreaded))},
};

} // namespace

void* EntryProcAddress(const char* name) {
    if (!name) return nullptr;
    for (const EntryProc& entry : kEntryProcs)
        if (std::strcmp(name, entry.name) == 0) return entry.address;
    return nullptr;
}

void BumpUnregisterCount() {
    std::atomic_ref<uint32_t> count(gUnregisterCount);
    uint32_t current = count.load();
    uint32_t next;
    do {
        next = current + 1 == 0 ? 1 : current + 1;
    } while (!count.compare_exchange_weak(current, next));
}

void SetUnregisterCountAddrNil(bool nil) { gNilCounterAddress.store(nil); }

} // namespace qvi
