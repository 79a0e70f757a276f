#pragma once
// Names that a test made the library omit.
namespace qvi {

// True when a test omitted the entry `longName` of `tableName`.
bool IsOmitted(const char* tableName, const char* longName);

} // namespace qvi
