#pragma once
// The names of every imaging procedure table and client-class method table,
// in table order, as the host's names file gives them
// (imaging/imaging_names.h). Entry i of a table is the procedure at index i;
// the glue binds a table by passing
// each entry's short and long name to the lookup procedure (or, for a client
// class, to the container's GetMethod), and callers reach a procedure by its
// index, which they obtain here by name so that no index is ever hand-counted.
#include <cstddef>
#include <string_view>

#include "imaging/imaging_names.h"

namespace TYV_NT_MT {

using TYVProcName = qvh::imaging_names::ProcName;
using TYVTableNames = qvh::imaging_names::TableNames;

inline constexpr std::size_t kTYVProcNameCount = qvh::imaging_names::kProcCount;
inline constexpr std::size_t kTYVTableCount = qvh::imaging_names::kTableCount;
inline constexpr const auto& kTYVProcNames = qvh::imaging_names::kProcNames;
inline constexpr const auto& kTYVTableNames = qvh::imaging_names::kTables;

namespace names_detail {
constexpr bool Equal(const char* a, std::string_view b) { return a && std::string_view(a) == b; }
} // namespace names_detail

// Index in kTYVTableNames of the table (or client class) `name`; a compile
// error when the names file has none.
consteval std::size_t TYVTableIndex(std::string_view name) {
    for (std::size_t i = 0; i < kTYVTableCount; ++i)
        if (names_detail::Equal(kTYVTableNames[i].name, name)) return i;
    throw "no imaging table of that name";
}

// Index inside its table of the procedure whose short name is `shortName`; a
// compile error when the table has none.
consteval std::size_t TYVProcIndex(std::size_t table, std::string_view shortName) {
    const TYVTableNames& t = kTYVTableNames[table];
    for (std::size_t i = 0; i < t.count; ++i)
        if (names_detail::Equal(t.Procs()[i].shortName, shortName)) return i;
    throw "no imaging procedure of that short name in the table";
}

} // namespace TYV_NT_MT
