#pragma once
// The entry procedures of table "TYV" and the unregister counter.
#include <cstdint>

namespace qvi {

// The entry procedure called `name` (entries have one name, which callers pass
// as both the short and the long name); nil when none.
void* EntryProcAddress(const char* name);

// Test hooks: a new count, as if an interface had been unregistered; and a
// nil counter address instead of the counter's.
void BumpUnregisterCount();
void SetUnregisterCountAddrNil(bool nil);

} // namespace qvi
