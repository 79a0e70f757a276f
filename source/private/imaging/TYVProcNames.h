#pragma once
// The names of every imaging procedure table and client-class method table,
// in table order, as compile-time data read from the host's names file. Entry
// i of a table is the procedure at index i; the glue binds a table by passing
// each entry's short and long name to the lookup procedure (or, for a client
// class, to the container's GetMethod), and callers reach a procedure by its
// index, which they obtain here by name so that no index is ever hand-counted.
#include <array>
#include <cstddef>
#include <string_view>

namespace TYV_NT_MT {

struct TYVProcName {
    const char* shortName;
    const char* longName;
};

struct TYVTableNames {
    const char* name;    // the table name, or the client class's name in the names file
    std::size_t first;   // index of its first procedure in kTYVProcNames
    std::size_t count;
    bool isClass;        // client classes are resolved per object through GetMethod

    constexpr const TYVProcName* Procs() const;
};

namespace names_detail {

enum class Kind { Table, Class, Proc, End };

struct Item {
    Kind kind;
    const char* first;    // table or class name, or a short name
    const char* second;   // long name
    std::size_t count;    // declared number of procedures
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

// Every table lists exactly as many names as it declares, and no name lies
// outside a table.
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

constexpr bool Equal(const char* a, std::string_view b) { return a && std::string_view(a) == b; }

} // namespace names_detail

inline constexpr std::size_t kTYVProcNameCount = names_detail::CountOf(names_detail::Kind::Proc);
inline constexpr std::size_t kTYVTableCount =
    names_detail::CountOf(names_detail::Kind::Table) + names_detail::CountOf(names_detail::Kind::Class);

inline constexpr std::array<TYVProcName, kTYVProcNameCount> kTYVProcNames = [] {
    std::array<TYVProcName, kTYVProcNameCount> procs{};
    std::size_t n = 0;
    for (const names_detail::Item& item : names_detail::kItems)
        if (item.kind == names_detail::Kind::Proc) procs[n++] = {item.first, item.second};
    return procs;
}();

inline constexpr std::array<TYVTableNames, kTYVTableCount> kTYVTableNames = [] {
    std::array<TYVTableNames, kTYVTableCount> tables{};
    std::size_t t = 0, procs = 0;
    for (const names_detail::Item& item : names_detail::kItems) {
        if (item.kind == names_detail::Kind::Table || item.kind == names_detail::Kind::Class)
            tables[t++] = {item.first, procs, item.count, item.kind == names_detail::Kind::Class};
        if (item.kind == names_detail::Kind::Proc) ++procs;
    }
    return tables;
}();

constexpr const TYVProcName* TYVTableNames::Procs() const { return kTYVProcNames.data() + first; }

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
