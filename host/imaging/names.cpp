/*
 * Looks up tables and procedures at run time by linear, case-sensitive scans of constant tables,
 * where the first match wins.
 */
#include "names.h"

#include <cstring>

namespace qvi {

const TableNames* FindTable(const char* name) {
    if (!name) return nullptr;
    for (const TableNames& table : kTables)
        if (std::strcmp(name, table.name) == 0) return &table;
    return nullptr;
}

namespace {

// A table covers one run of kProcNames: with first 10 and count 3, entries 10 to 12 are compared,
// through whichever name `field` selects.
size_t FindByName(std::span<const TableNames* const> tables, const char* name, const char* ProcName::*field) {
    for (const TableNames* table : tables)
        for (size_t i = table->first; i < table->first + table->count; ++i)
            if (std::strcmp(name, kProcNames[i].*field) == 0) return i;
    return kProcCount;
}

} // namespace

size_t FindProc(std::span<const TableNames* const> tables, const char* shortName, const char* longName) {
    if (longName) return FindByName(tables, longName, &ProcName::longName);
    if (shortName) return FindByName(tables, shortName, &ProcName::shortName);
    return kProcCount;
}

} // namespace qvi
