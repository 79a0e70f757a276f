#pragma once
// Every procedure table and client-class method table of the imaging
// libraries, with every procedure's short and long name, as compile-time data
// built from the names file. A procedure is known everywhere in the library by
// its index in kProcNames.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace qvi {

struct ProcName {
    const char* table;      // the table (or client class) it belongs to
    const char* shortName;
    const char* longName;
};

struct TableNames {
    const char* name;
    bool isClass;           // client classes are resolved through GetMethod, not by table lookup
    size_t first;           // index of its first procedure in kProcNames
    size_t count;
};

namespace names_detail {

enum class Kind { Table, Class, Proc, End };
struct Item {
    Kind kind;
    const char* first;      // table name, or short name
    const char* second;     // long name
    size_t count;           // declared number of procedures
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

constexpr size_t CountOf(Kind kind) {
    size_t n = 0;
    for (const Item& item : kItems) n += item.kind == kind ? 1 : 0;
    return n;
}

// True when every table declares as many procedures as it lists.
constexpr bool DeclaredCountsMatch() {
    size_t declared = 0, listed = 0;
    bool open = false;
    for (const Item& item : kItems) {
        switch (item.kind) {
        case Kind::Table:
        case Kind::Class:
            if (open) return false;
            open = true, declared = item.count, listed = 0;
            break;
        case Kind::Proc:
            if (!open) return false;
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
static_assert(DeclaredCountsMatch(), "a table of the names file lists a different number of names than it declares");

} // namespace names_detail

inline constexpr size_t kProcCount = names_detail::CountOf(names_detail::Kind::Proc);
inline constexpr size_t kTableCount =
    names_detail::CountOf(names_detail::Kind::Table) + names_detail::CountOf(names_detail::Kind::Class);

inline constexpr std::array<ProcName, kProcCount> kProcNames = [] {
    std::array<ProcName, kProcCount> procs{};
    const char* table = nullptr;
    size_t n = 0;
    for (const names_detail::Item& item : names_detail::kItems) {
        if (item.kind == names_detail::Kind::Table || item.kind == names_detail::Kind::Class) table = item.first;
        if (item.kind == names_detail::Kind::Proc) procs[n++] = {table, item.first, item.second};
    }
    return procs;
}();

inline constexpr std::array<TableNames, kTableCount> kTables = [] {
    std::array<TableNames, kTableCount> tables{};
    size_t t = 0, procs = 0;
    for (const names_detail::Item& item : names_detail::kItems) {
        if (item.kind == names_detail::Kind::Table || item.kind == names_detail::Kind::Class)
            tables[t++] = {item.first, item.kind == names_detail::Kind::Class, procs, item.count};
        if (item.kind == names_detail::Kind::Proc) ++procs;
    }
    return tables;
}();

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
