/*
 * Lets tests steer and inspect the running library: hide chosen entries from lookup, disturb the
 * unregister counter, create bare objects and read live counts. Omissions live in one shared list
 * that QVImaging_TestOmitName fills, IsOmitted consults and QVImaging_TestRestoreHooks empties, so
 * a test that omits a name should restore the hooks before the next one runs.
 */
#include "test_hooks.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "atoms.h"
#include "client_classes.h"
#include "entry.h"
#include "names.h"
#include "object.h"
#include "qvimaging_api.h"

namespace qvi {
namespace {

struct OmittedNames {
    std::atomic<bool> any{false};   // lookups skip the lock while nothing is omitted
    std::mutex lock;
    std::vector<std::pair<std::string, std::string>> names;   // (table, long name)
};

// Allocated once and never deleted, so a lookup during program exit still finds a live mutex and
// list.
OmittedNames& Omitted() {
    static OmittedNames* omitted = new OmittedNames;
    return *omitted;
}

// Names under "TYV" are resolved by EntryProcAddress, all others in their own table, where
// kProcCount means not found.
bool IsEntry(const char* tableName, const char* longName) {
    if (std::strcmp(tableName, "TYV") == 0) return EntryProcAddress(longName) != nullptr;
    const TableNames* table = FindTable(tableName);
    if (!table) return false;
    const TableNames* tables[] = {table};
    return FindProc(tables, nullptr, longName) != kProcCount;
}

struct TestObject : Object {
    explicit TestObject(const ClassInfo& info) : Object(info, &DestroyAs<TestObject>) {}
};

TYVObjectPtr NewTestObject(const ClassInfo& info) {
    return HandleOf(new (std::nothrow) TestObject(info));
}

} // namespace

bool IsOmitted(const char* tableName, const char* longName) {
    OmittedNames& omitted = Omitted();
    // The acquire load pairs with the release stores made under the lock.
    if (!omitted.any.load(std::memory_order_acquire)) return false;
    std::lock_guard guard(omitted.lock);
    for (const auto& [table, name] : omitted.names)
        if (table == tableName && name == longName) return true;
    return false;
}

} // namespace qvi

using namespace qvi;

extern "C" {

void QVImaging_TestBumpUnregisterCount(void) { BumpUnregisterCount(); }

void QVImaging_TestSetUnregisterCountAddrNil(int32_t nil) { SetUnregisterCountAddrNil(nil != 0); }

int32_t QVImaging_TestOmitName(const char* tableName, const char* longName) {
    // A misspelt name answers 0 here rather than being recorded and silently matching nothing.
    if (!tableName || !longName || !IsEntry(tableName, longName)) return 0;
    OmittedNames& omitted = Omitted();
    std::lock_guard guard(omitted.lock);
    // Both strings are copied. Omitting a name twice adds a second pair, which is harmless because
    // restoring clears the whole list.
    omitted.names.emplace_back(tableName, longName);
    omitted.any.store(true, std::memory_order_release);
    return 1;
}

// Undoes the omissions and the nil counter address only; counter bumps and created objects remain.
void QVImaging_TestRestoreHooks(void) {
    SetUnregisterCountAddrNil(false);
    OmittedNames& omitted = Omitted();
    std::lock_guard guard(omitted.lock);
    omitted.names.clear();
    omitted.any.store(false, std::memory_order_release);
}

TYVObjectPtr QVImaging_TestNewObject(const char* className) {
    const ClassInfo* info = ClientClassNamed(className);
    return info ? NewTestObject(*info) : nullptr;
}

TYVObjectPtr QVImaging_TestNewNamelessObject(void) { return NewTestObject(NamelessClass()); }

int64_t QVImaging_TestLiveObjectCount(void) { return LiveObjectCount(); }

int64_t QVImaging_TestLiveAtomCount(void) { return LiveAtomCount(); }

} // extern "C"
