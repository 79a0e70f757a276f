#pragma once
// Where the children of a large group lie, so that a drawing of a small
// area visits the children that can reach it instead of all of them.
//
// A grid of cells over the group's bounds (group space) lists, per cell, the
// children whose boxes meet it, in child order; children whose boxes cover
// much of the grid are listed apart and always visited. A group copied to be
// recorded again shares its original's grid and notes, child by child, the
// children put in place of others (`Moved`): those are looked at on their
// own, and their old entries in the grid are passed over. Built on the main
// thread when a group is finalised; read by any number of players at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics.h"

namespace qvi {

class ChildGrid {
public:
    // Fewer children than this are walked one by one: a grid gains nothing.
    static constexpr size_t kLeastChildren = 256;

    // The grid of `group`'s children as they are; nil when it has too few.
    static std::shared_ptr<const ChildGrid> Build(const Group& group);

    // Appends to `out`, in child order, the children that may reach `area`
    // (group space) among `childCount` children: the grid's, less those
    // `moved` names, and those of `moved` whose boxes meet the area. `out`
    // is cleared first.
    using Moved = MovedChild;
    void Candidates(const Box& area, const std::vector<Moved>& moved, std::vector<int32_t>* out) const;

    int32_t ChildCount() const { return fChildCount; }

private:
    Box fExtent;
    int32_t fColumns = 0, fRows = 0;
    double fCellWidth = 1, fCellHeight = 1;
    int32_t fChildCount = 0;
    std::vector<uint32_t> fCellStart;   // fColumns * fRows + 1 offsets into fEntries
    std::vector<int32_t> fEntries;
    std::vector<int32_t> fLarge;        // always visited
};

} // namespace qvi
