/*
 * Pure arithmetic for placing: it keeps no state, and only ApplyGridKey changes values its caller
 * owns, the grid and its switch. ProportionalCorner and SnapToLayoutGrid each turn a dragged point
 * into an adjusted one. SheetCells relies on CellSize both for the cell measures and for the
 * decision whether there are cells at all. Comparisons allow for 1e-8 so that rounding noise does
 * not flip a case.
 */
#include "place/PlaceGridRules.h"

#include <algorithm>
#include <cmath>

namespace place {
namespace {
constexpr ZQReal kTolerance = 1e-8;
} // namespace

bool IsGridKey(int32 key) {
    return key == kKeyUp || key == kKeyDown || key == kKeyLeft || key == kKeyRight || key == kKeyPageUp ||
           key == kKeyPageDown;
}

GridKey ApplyGridKey(Grid& grid, int32& gridMode, int32 key, bool command, bool severalItems, ZQReal increment) {
    if (!IsGridKey(key)) return GridKey::kIgnored;
    // Command makes no difference while the grid is off. The other grid keys pass this test and
    // still alter the stored rows, columns or gaps, with the switch left at 0.
    if (!gridMode && (key == kKeyUp || key == kKeyRight)) {
        if (!severalItems) return GridKey::kSwallowed;
        gridMode = 1;
        grid.rows = key == kKeyUp ? 2 : 1;
        grid.columns = key == kKeyUp ? 1 : 2;
        return GridKey::kChanged;
    }
    // A negative increment counts as 0, so PageUp can never narrow a gap.
    const ZQReal step = std::max<ZQReal>(increment, 0);
    auto widen = [](ZQReal& gap, ZQReal by) {
        gap += by;
        if (gap < -kTolerance) gap = 0;
    };
    switch (key) {
        case kKeyPageDown:
        case kKeyPageUp: {
            const ZQReal by = key == kKeyPageUp ? step : -step;
            // Each gap is tested by itself. With gaps of 4 and 0 and an increment of 5, PageDown
            // takes the 4 to 0, after which PageUp leaves both at 0; only Command with an arrow
            // key opens them again.
            if (grid.columnGap > kTolerance) widen(grid.columnGap, by);
            if (grid.rowGap > kTolerance) widen(grid.rowGap, by);
            break;
        }
        case kKeyDown:
            if (command) widen(grid.rowGap, -step);
            else if (grid.rows > 1) --grid.rows;
            break;
        case kKeyUp:
            if (command) widen(grid.rowGap, step);
            else ++grid.rows;
            break;
        case kKeyLeft:
            if (command) widen(grid.columnGap, -step);
            else if (grid.columns > 1) --grid.columns;
            break;
        case kKeyRight:
            if (command) widen(grid.columnGap, step);
            else ++grid.columns;
            break;
        default: break;
    }
    if (gridMode && grid.rows == 1 && grid.columns == 1) gridMode = 0;
    return GridKey::kChanged;
}

ZQPoint ProportionalCorner(const ZQPoint& start, const ZQPoint& point, ZQReal width, ZQReal height, bool exact) {
    const ZQReal dx = point.x - start.x, dy = point.y - start.y;
    const bool sized = width > 0 && height > 0;
    // Halves round upward, so 52.5 percent becomes 53 but -52.5 becomes -52. Below half a percent
    // the ratio is 0 and the corner falls on the start.
    auto ratio = [&](ZQReal s) { return exact ? s : std::floor(100 * s + 0.5) / 100; };
    ZQPoint corner = point;
    // Equal sides count as driven by the height. Dragging from (0, 0) to (-30, 52.4) with a size
    // of 200 x 100 gives a ratio of 0.52 and the corner (-104, 52): the driving side keeps its
    // signed ratio, the other takes its direction from the drag.
    if (std::abs(dx) <= std::abs(dy) + kTolerance) {
        // The height drives.
        if (!sized) {
            corner.y = start.y + (dy <= kTolerance ? -std::abs(dx) : std::abs(dx));
        } else {
            const ZQReal s = ratio(dy / height);
            corner.x = start.x + (dx < -kTolerance ? -std::abs(s) * width : std::abs(s) * width);
            corner.y = start.y + height * s;
        }
    } else if (!sized) {
        corner.x = start.x + (dx <= kTolerance ? -std::abs(dy) : std::abs(dy));
    } else {
        const ZQReal s = ratio(dx / width);
        corner.y = start.y + (dy < -kTolerance ? -std::abs(s) * height : std::abs(s) * height);
        corner.x = start.x + width * s;
    }
    return corner;
}

// n cells have n - 1 gaps between them: 100 wide with insets of 5 on both sides, 3 columns and
// gaps of 6 gives (100 - 10 - 12) / 3 = 26. Both outputs are written even when the answer is
// false.
bool CellSize(const Sheet& sheet, ZQReal& width, ZQReal& height) {
    const int32 rows = std::max<int32>(sheet.rows, 1), columns = std::max<int32>(sheet.columns, 1);
    const ZQRect& r = sheet.cellRect;
    width = (r.right - r.left - sheet.insets.left - sheet.insets.right - (columns - 1) * sheet.columnGap) / columns;
    height = (r.bottom - r.top - sheet.insets.top - sheet.insets.bottom - (rows - 1) * sheet.rowGap) / rows;
    return width > kTolerance && height > kTolerance;
}

std::vector<ZQRect> SheetCells(const Sheet& sheet, size_t most) {
    std::vector<ZQRect> cells;
    ZQReal w = 0, h = 0;
    if (!CellSize(sheet, w, h)) return cells;
    const int32 rows = std::max<int32>(sheet.rows, 1), columns = std::max<int32>(sheet.columns, 1);
    const ZQReal firstLeft = sheet.cellRect.left + sheet.insets.left;
    ZQReal left = firstLeft, top = sheet.cellRect.top + sheet.insets.top;
    int32 row = 0, column = 0;
    while (cells.size() < most) {
        cells.push_back(ZQRect{left, top, left + w, top + h});
        // The next cell: along the row, or the start of the next row when
        // the row is full or, for a click, the next would start at or beyond
        // the spread's right edge.
        ++column;
        const ZQReal nextLeft = left + w + sheet.columnGap;
        // Only a cell's start is tested, so a cell may reach past the edge. With cells starting at
        // 5, 37 and 69 and an area ending at 60, a click gets two per row.
        if (column >= columns || (!sheet.moved && nextLeft >= sheet.areaRect.right - kTolerance)) {
            column = 0;
            ++row;
            left = firstLeft;
            top += h + sheet.rowGap;
        } else {
            left = nextLeft;
        }
        if (row >= rows || (!sheet.moved && top >= sheet.areaRect.bottom - kTolerance)) break;
    }
    return cells;
}

ZQReal SnapToLayoutGrid(ZQReal point, ZQReal first, ZQReal extent, ZQReal step) {
    if (std::abs(point - first) <= std::abs(extent) || std::abs(step) <= kTolerance) return first;
    // Counting from the far side leaves room for the extent itself. With first 100, extent 10 and
    // step 12, a point at 130 counts from 90, fits 3 steps and lands on 126; a point at 70 counts
    // from 110 and lands on 74.
    const ZQReal from = point > first + kTolerance ? first - extent : first + extent;
    const double steps = std::trunc((point - from) / step);
    // Outside what an int32 holds the count is cut to its ends.
    const int32 k = steps > 2147483647.0 ? 2147483647 : steps < -2147483648.0 ? -2147483647 - 1 : static_cast<int32>(steps);
    return k != 0 ? from + k * step : first;
}

} // namespace place
