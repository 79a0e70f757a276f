// The address-lookup procedure: every name of every table answers a
// procedure, the implemented one or its stub.
#include <array>
#include <cstring>

#include "entry.h"
#include "procs.h"
#include "qvimaging_api.h"
#include "test_hooks.h"

namespace qvi {

void* ProcAddressAt(size_t index) {
    static const std::array<void*, kProcCount> addresses = [] {
        std::array<void*, kProcCount> table;
        // The array starts uninitialised, so each place first gets its stub; the loop below then
        // overwrites those that have an implementation. Should two lists name the same index, the
        // later one wins.
        for (size_t i = 0; i < kProcCount; ++i) table[i] = StubAddress(i);
        for (auto procs : {ContainerProcs(), ErrorProcs(), StringProcs(), MemoryProcs(), SharedBufferProcs(), GraphicProcs(),
                           DictionaryProcs(), ColorEngineProcs(), ImageProcs(), PortProcs()})
            for (const ProcAddress& proc : procs) table[proc.index] = proc.address;
        return table;
    }();
    return addresses[index];
}

} // namespace qvi

using namespace qvi;

void* QVImaging_GetAddrProc(const char* tableName, const char* shortName, const char* longName) {
    if (!tableName) return nullptr;
    // This table is answered by entry point names, not by index, and the long name is preferred
    // when both are given.
    if (std::strcmp(tableName, "TYV") == 0) {
        const char* name = longName ? longName : shortName;
        void* entry = EntryProcAddress(name);
        return entry && !IsOmitted(tableName, name) ? entry : nullptr;
    }
    const TableNames* table = FindTable(tableName);
    if (!table || table->isClass) return nullptr;
    const TableNames* tables[] = {table};
    size_t index = FindProc(tables, shortName, longName);
    // The order matters: kProcCount means not found and lies past the end of kProcNames, so it
    // must be ruled out before the name is read.
    if (index == kProcCount || IsOmitted(tableName, kProcNames[index].longName)) return nullptr;
    return ProcAddressAt(index);
}
