#pragma once
// A named imaging procedure table and the one routine that binds any of them.
//
// A table is N procedure addresses in the order of the names file plus the
// unregister count at which it was last bound completely. Draw worker threads
// read tables while the main thread may bind them again, so every entry and
// the bound-at count are atomics: a binding stores the entries (relaxed) and
// then publishes the count (release); a reader that sees the current count
// (acquire) sees the entries of that binding. A binding only ever stores the
// addresses that the library answers for the table, so a reader racing with a
// rebinding sees an old or a new address of the same procedure, never a torn one.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "private/imaging/TYVProcNames.h"

namespace TYV_NT_MT {

using TYVProcSlot = std::atomic<void*>;

// The count that means "bound": the library's unregister counter, read afresh
// at every check, or 0xFFFFFFFF when the library gave no counter (every table
// then binds once and never again).
inline constexpr uint32_t kTYVNoUnregisterCounter = 0xFFFFFFFFu;
uint32_t TYVCurrentUnregisterCount();

// What the binding routine needs of a table, whatever its size.
struct TYVTableBinding {
    const TYVTableNames* names;
    TYVProcSlot* entries;
    std::atomic<uint32_t>* boundAt;
};

template <std::size_t kTableIndex>
class TYVProcTable {
public:
    static constexpr const TYVTableNames& kNames = kTYVTableNames[kTableIndex];
    static constexpr std::size_t kCount = kNames.count;
    static_assert(!kNames.isClass, "client classes have per-class method tables, not a named table");

    constexpr TYVProcTable() = default;
    TYVProcTable(const TYVProcTable&) = delete;
    TYVProcTable& operator=(const TYVProcTable&) = delete;

    static constexpr const char* Name() { return kNames.name; }
    // Index of a procedure by its short name; a compile error for a name the table lacks.
    static consteval std::size_t IndexOf(std::string_view shortName) { return TYVProcIndex(kTableIndex, shortName); }

    void* Entry(std::size_t index) const { return fEntries[index].load(std::memory_order_relaxed); }
    template <typename Fn>
    Fn Proc(std::size_t index) const {
        return reinterpret_cast<Fn>(Entry(index));
    }
    uint32_t BoundAt() const { return fBoundAt.load(std::memory_order_acquire); }
    bool IsBound() const { return BoundAt() == TYVCurrentUnregisterCount(); }

    // For the glue's binding routine (and the empty-procedure presets).
    TYVTableBinding Binding() { return {&kNames, fEntries.data(), &fBoundAt}; }

private:
    std::array<TYVProcSlot, kCount> fEntries{};
    std::atomic<uint32_t> fBoundAt{0};
};

// What a failed binding does with entry 0: the tables of the base library
// keep it; the graphics manager's and the colour engine's tables clear it.
enum class TYVBindFailure { KeepFirstEntry, ClearFirstEntry };

// Binds a table unless it is bound at the current count: fetches entries from
// the last to the first through the recorded lookup procedure and stops at the
// first missing one (entries already fetched stay). On success the current
// count becomes the table's bound-at count; on failure that count is left as
// it was, so the next use tries again.
bool TYVBindNamedTable(const TYVTableBinding& table, TYVBindFailure onFailure);

} // namespace TYV_NT_MT
