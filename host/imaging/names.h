#pragma once
// Every procedure table and client-class method table of the imaging
// libraries, with every procedure's short and long name, as the names file
// gives them (imaging/imaging_names.h). A procedure is known everywhere in
// the library by its index in kProcNames.
#include <cstddef>
#include <span>
#include <string_view>

#include "imaging/imaging_names.h"

namespace qvi {

using qvh::imaging_names::ProcName;
using qvh::imaging_names::TableNames;
using qvh::imaging_names::kProcCount;
using qvh::imaging_names::kTableCount;
using qvh::imaging_names::kProcNames;
inline constexpr const auto& kTables = qvh::imaging_names::kTables;

// The table or client class of that name; a compile error when there is none.
consteval const TableNames& TableNamed(std::string_view name) {
    for (const TableNames& table : kTables)
        if (name == table.name) return table;
    throw "no table of that name in the names file";
}

// Index of the procedure `longName` of `table`; a compile error when there is
// none, so an implementation can never be filed under a misspelt name.
consteval size_t ProcIndex(std::string_view table, std::string_view longName) {
    const TableNames& t = TableNamed(table);
    for (size_t i = t.first; i < t.first + t.count; ++i)
        if (longName == kProcNames[i].longName) return i;
    throw "no procedure of that name in the table";
}

// The table or client class named `name`; nil when there is none (or for nil).
const TableNames* FindTable(const char* name);

// The procedure of `tables` that the pair names. The long name decides when
// it is given: it carries the version of the calling convention, so a pair
// whose long name is unknown answers nothing even if its short name is known.
// The short name is used only when the long name is nil; then the first table
// listing it wins. Answers kProcCount when nothing matches.
size_t FindProc(std::span<const TableNames* const> tables, const char* shortName, const char* longName);

} // namespace qvi
