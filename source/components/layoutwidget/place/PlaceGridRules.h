#pragma once
// The rules of placing that depend on nothing but numbers: the grid keys of
// a contact sheet, the corner that keeps a picture's proportions, and the
// cells of a sheet in the order they are filled.
#include <cstddef>
#include <vector>

#include "runtime/geometry.h"

namespace place {

// The contact-sheet grid every place tracker of the process shares.
struct Grid {
    int32 rows = 3;
    int32 columns = 3;
    ZQReal columnGap = 9.0;
    ZQReal rowGap = 9.0;
};

// The keys of the grid (virtual keys).
constexpr int32 kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27,
                kKeyDown = 0x28;
bool IsGridKey(int32 key);

// What a key did to the grid.
enum class GridKey {
    kIgnored,    // not a grid key
    kSwallowed,  // Up or Right with a single item loaded: taken, nothing changes
    kChanged,    // the grid (or its switch) changed
};

// A key during the drag:
// - grid off, Up or Right: with several items loaded the grid comes on, two
//   rows of one column (Up) or one row of two columns (Right); with one item
//   the key is swallowed;
// - PageUp and PageDown widen and narrow both gaps by `increment` (a gap of
//   0 stays 0);
// - Up and Down add and take away a row (never below 1), with Command they
//   widen and narrow the row gap; Right and Left the same for columns;
// - no gap goes below 0; a grid of one row and one column switches off.
GridKey ApplyGridKey(Grid& grid, int32& gridMode, int32 key, bool command, bool severalItems, ZQReal increment);

// The corner of a drag from `start` to `point` that keeps a place size of
// `width` x `height`: the longer side of the drag drives, the ratio in whole
// percent unless `exact`; without a size (0 x 0) the drag makes a square on
// the shorter side.
ZQPoint ProportionalCorner(const ZQPoint& start, const ZQPoint& point, ZQReal width, ZQReal height, bool exact);

// A contact sheet: the cells of `rows` x `columns` inside `cellRect` less
// the insets (left, top, right, bottom), the gaps between them. For a click
// (`moved` false) `cellRect` is page-sized from the click and the cells stop
// at `areaRect`'s right and bottom edges.
struct Sheet {
    ZQRect cellRect{0, 0, 0, 0};
    ZQRect areaRect{0, 0, 0, 0};
    ZQRect insets{0, 0, 0, 0};
    int32 rows = 1, columns = 1;
    ZQReal columnGap = 0, rowGap = 0;
    bool moved = true;
};
// The size of one cell; false when either side is 1e-8 or less (then one
// item fills the whole rectangle instead).
bool CellSize(const Sheet& sheet, ZQReal& width, ZQReal& height);
// The cells, left to right, top to bottom, at most `most` of them.
std::vector<ZQRect> SheetCells(const Sheet& sheet, size_t most);

// One axis of a corner snapped to the layout grid: within `extent` of the
// first point it stays at the first point; beyond it, it goes to whole
// `step`s counted from the far side of the extent (the step count cut toward
// zero; none at all stays at the first point).
ZQReal SnapToLayoutGrid(ZQReal point, ZQReal first, ZQReal extent, ZQReal step);

} // namespace place
