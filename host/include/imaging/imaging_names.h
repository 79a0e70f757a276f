#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The names file of the imaging libraries (imaging/imaging_names.inc) as
// compile-time data: every procedure table and client-class method table, in
// file order, with every procedure's short and long name. The libraries file
// their procedures by these names and the plug-in's glue binds by them; both
// read them here, so the two sides can never parse the file differently.
// Entry i of a table is the procedure at index i of that table.
#include <array>
#include <cstddef>

namespace qvh::imaging_names {

struct ProcName {
    const char* table;      // the table (or client class) it belongs to
    const char* shortName;
    const char* longName;
};

struct TableNames {
    const char* name;       // the table name, or the client class's name
    bool isClass;           // client classes are resolved per object through GetMethod
    std::size_t first;      // index of its first procedure in kProcNames
    std::size_t count;

    constexpr const ProcName* Procs() const;
};

namespace detail {

enum class Kind { Table, Class, Proc, End };

struct Item {
    Kind kind;
    const char* first;      // table or class name, or a short name
    const char* second;     // long name
    std::size_t count;      // declared number of procedures
};

inline constexpr Item kItems[] = {
#define QV_IMAGING_TABLE(name, count) {Kind::Table, name, nullptr, count},
#define QV_IMAGING_CLASS(name, count) {Kind::Class, name, nullptr, count},
#define QV_IMAGING_PROC(shortName, longName) {Kind::Proc, shortName, longName, 0},
#define QV_IMAGING_END() {Kind::End, nullptr, nullptr, 0},
#include "imaging/imaging_names.inc"
#undef QV_IMAGING_TABLE
#undef QV_IMAGING_CLASS
#undef QV_IMAGING_PROC
#undef QV_IMAGING_END
};

constexpr std::size_t CountOf(Kind kind) {
    std::size_t n = 0;
    for (const Item& item : kItems) n += item.kind == kind ? 1 : 0;
    return n;
}

// Every table lists exactly as many names (short and long) as it declares,
// and no name lies outside a table.
constexpr bool WellFormed() {
    std::size_t declared = 0, listed = 0;
    bool open = false;
    for (const Item& item : kItems) {
        switch (item.kind) {
        case Kind::Table:
        case Kind::Class:
            if (open) return false;
            open = true, declared = item.count, listed = 0;
            break;
        case Kind::Proc:
            if (!open || !item.first || !item.second) return false;
            ++listed;
            break;
        case Kind::End:
            if (!open || listed != declared) return false;
            open = false;
            break;
        }
    }
    return !open;
}
static_assert(WellFormed(), "the imaging names file is malformed");

} // namespace detail

inline constexpr std::size_t kProcCount = detail::CountOf(detail::Kind::Proc);
inline constexpr std::size_t kTableCount = detail::CountOf(detail::Kind::Table) + detail::CountOf(detail::Kind::Class);

inline constexpr std::array<ProcName, kProcCount> kProcNames = [] {
    std::array<ProcName, kProcCount> procs{};
    const char* table = nullptr;
    std::size_t n = 0;
    for (const detail::Item& item : detail::kItems) {
        if (item.kind == detail::Kind::Table || item.kind == detail::Kind::Class) table = item.first;
        if (item.kind == detail::Kind::Proc) procs[n++] = {table, item.first, item.second};
    }
    return procs;
}();

inline constexpr std::array<TableNames, kTableCount> kTables = [] {
    std::array<TableNames, kTableCount> tables{};
    std::size_t t = 0, procs = 0;
    for (const detail::Item& item : detail::kItems) {
        if (item.kind == detail::Kind::Table || item.kind == detail::Kind::Class)
            tables[t++] = {item.first, item.kind == detail::Kind::Class, procs, item.count};
        if (item.kind == detail::Kind::Proc) ++procs;
    }
    return tables;
}();

constexpr const ProcName* TableNames::Procs() const { return kProcNames.data() + first; }

} // namespace qvh::imaging_names
QVHOST_PUBLIC_END
