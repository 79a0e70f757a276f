// The rules of placing that depend only on numbers: the grid keys of a
// contact sheet, the corner that keeps a picture's proportions, the cells a
// sheet fills and the cells its sprite outlines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "place/PlaceGridRules.h"
#include "place/PlacePISprite.h"
#include "place/PlacePISpriteData.h"

namespace {

using place::Grid;
using place::GridKey;

// Grid is written as rows, columns, column gap, row gap. The command and severalItems flags hold
// for all keys of a row, and gridAfter is 0 when the keys have ended the grid.
struct KeyCase {
    const char* name;
    Grid before;
    int32 gridBefore;
    std::vector<int32> keys;
    bool command;
    bool severalItems;
    Grid after;
    int32 gridAfter;
};

TEST(PlaceGridKeys, EachKeyChangesTheGridAsTheTableSays) {
    const Grid start{3, 3, 9, 9};
    // While no grid is on, the stored 3 x 3 is not the starting point: the first Right gives 1 x
    // 2, the next 1 x 3. Two Lefts lead back through 1 x 2 to 1 x 1, which turns the grid off.
    // Gaps stop at 0, so 0.5 - 1 gives 0, and PageUp does not reopen a gap of 0.
    const std::vector<KeyCase> cases = {
        {"Right starts one row of two", start, 0, {place::kKeyRight}, false, true, {1, 2, 9, 9}, 1},
        {"Right again makes three", start, 0, {place::kKeyRight, place::kKeyRight}, false, true, {1, 3, 9, 9}, 1},
        {"Up starts two rows of one", start, 0, {place::kKeyUp}, false, true, {2, 1, 9, 9}, 1},
        {"Left twice after Right twice ends the grid", start, 0,
         {place::kKeyRight, place::kKeyRight, place::kKeyLeft, place::kKeyLeft}, false, true, {1, 1, 9, 9}, 0},
        {"a single item: Up starts no grid", start, 0, {place::kKeyUp}, false, false, start, 0},
        {"Down never goes below one row", {1, 3, 9, 9}, 1, {place::kKeyDown, place::kKeyDown}, false, true, {1, 3, 9, 9}, 1},
        {"Command+Up widens the row gap", {2, 2, 9, 9}, 1, {place::kKeyUp}, true, true, {2, 2, 9, 10}, 1},
        {"Command+Left narrows the column gap", {2, 2, 9, 9}, 1, {place::kKeyLeft}, true, true, {2, 2, 8, 9}, 1},
        {"PageDown narrows both gaps", {2, 2, 9, 9}, 1, {place::kKeyPageDown}, false, true, {2, 2, 8, 8}, 1},
        {"PageDown stops at 0", {2, 2, 0.5, 1}, 1, {place::kKeyPageDown, place::kKeyPageDown}, false, true, {2, 2, 0, 0}, 1},
        {"PageUp leaves a gap of 0 at 0", {2, 2, 0, 0}, 1, {place::kKeyPageUp}, false, true, {2, 2, 0, 0}, 1},
        {"PageUp widens a gap", {2, 2, 0, 4}, 1, {place::kKeyPageUp}, false, true, {2, 2, 0, 5}, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid = c.before;
        int32 gridMode = c.gridBefore;
        // Grid and mode are changed in place, so each key works on the result of the one before.
        // The last argument is the step of the gaps.
        for (int32 key : c.keys) place::ApplyGridKey(grid, gridMode, key, c.command, c.severalItems, 1.0);
        EXPECT_EQ(grid.rows, c.after.rows);
        EXPECT_EQ(grid.columns, c.after.columns);
        EXPECT_DOUBLE_EQ(grid.columnGap, c.after.columnGap);
        EXPECT_DOUBLE_EQ(grid.rowGap, c.after.rowGap);
        EXPECT_EQ(gridMode, c.gridAfter);
    }
}

TEST(PlaceGridKeys, ASingleItemSwallowsUpAndRightAndOtherKeysAreNotTheGrids) {
    Grid grid;
    int32 gridMode = 0;
    // Both answers leave the mode alone but tell the caller different things: a grid key that
    // cannot act on a single item is still used up, whereas 'A' is left for others.
    EXPECT_EQ(place::ApplyGridKey(grid, gridMode, place::kKeyRight, false, false, 1.0), GridKey::kSwallowed);
    EXPECT_EQ(place::ApplyGridKey(grid, gridMode, 'A', false, true, 1.0), GridKey::kIgnored);
    EXPECT_EQ(place::ApplyGridKey(grid, gridMode, 0x1B, false, true, 1.0), GridKey::kIgnored);
    EXPECT_EQ(gridMode, 0);
}

TEST(PlaceProportionalCorner, TheLongerSideOfTheDragDrivesInWholePercent) {
    struct Case {
        const char* name;
        ZQPoint drag;
        ZQReal width, height;
        bool exact;
        ZQPoint corner;
    };
    // 150 of 200 is 75 %, so the height becomes 75. 151 of 200 is 75.5 %, rounded to 76 %, which
    // moves the width as well, to 152; the exact case keeps 75.5 %. The signs of the drag are kept
    // apart from the scale.
    const std::vector<Case> cases = {
        {"200 x 100 dragged +150,+30: 75%", {150, 30}, 200, 100, false, {150, 75}},
        {"to the left and up keeps the signs", {-150, -30}, 200, 100, false, {-150, -75}},
        {"height drives when the drag is taller", {20, 50}, 200, 100, false, {100, 50}},
        {"the ratio is rounded to whole percent", {151, 30}, 200, 100, false, {152, 76}},
        {"a smart guide's size is kept exact", {151, 30}, 200, 100, true, {151, 75.5}},
        {"without a size: a square on the shorter side", {80, 30}, 0, 0, false, {30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start lies off the origin, so a corner worked out from absolute coordinates instead
        // of the drag would fail.
        const ZQPoint start{10, 20};
        const ZQPoint corner =
            place::ProportionalCorner(start, {start.x + c.drag.x, start.y + c.drag.y}, c.width, c.height, c.exact);
        EXPECT_NEAR(corner.x - start.x, c.corner.x, 1e-9);
        EXPECT_NEAR(corner.y - start.y, c.corner.y, 1e-9);
    }
}

TEST(PlaceSheetCells, TwoRowsOfThreeOver300By200AreFilledLeftToRightTopToBottom) {
    place::Sheet sheet;
    sheet.cellRect = {0, 0, 300, 200};
    sheet.rows = 2;
    sheet.columns = 3;
    sheet.columnGap = sheet.rowGap = 9;
    const std::vector<ZQRect> cells = place::SheetCells(sheet, 100);
    ASSERT_EQ(cells.size(), 6u);
    // Two gaps of 9 leave 300 - 18 = 282, or 94 for each column; one gap leaves 191, or 95.5 for
    // each row. The second cell starts at 94 + 9 = 103, and the fourth opens the second row at
    // 95.5 + 9 = 104.5.
    for (const ZQRect& cell : cells) {
        EXPECT_DOUBLE_EQ(cell.right - cell.left, 94);
        EXPECT_DOUBLE_EQ(cell.bottom - cell.top, 95.5);
    }
    EXPECT_DOUBLE_EQ(cells[1].left, 103);
    EXPECT_DOUBLE_EQ(cells[3].left, 0);
    EXPECT_DOUBLE_EQ(cells[3].top, 104.5);
    // No more cells than items.
    EXPECT_EQ(place::SheetCells(sheet, 4).size(), 4u);
}

TEST(PlaceSheetCells, CellsTooSmallFillNothingAndAClickStopsAtTheSpreadsEdges) {
    place::Sheet tiny;
    tiny.cellRect = {0, 0, 20, 20};
    tiny.rows = tiny.columns = 3;
    // Two gaps of 10 use up the whole 20, which leaves cells of width 0.
    tiny.columnGap = tiny.rowGap = 10;
    ZQReal w = 0, h = 0;
    EXPECT_FALSE(place::CellSize(tiny, w, h));
    EXPECT_TRUE(place::SheetCells(tiny, 9).empty());

    // A click: page-sized cells from the click point; the spread ends after
    // the first column and the first row.
    place::Sheet click;
    click.moved = false;
    click.cellRect = {400, 500, 1012, 1292};
    click.areaRect = {0, 0, 612, 792};
    click.rows = click.columns = 2;
    click.columnGap = click.rowGap = 0;
    const std::vector<ZQRect> cells = place::SheetCells(click, 4);
    // Cells are 612 / 2 = 306 by 792 / 2 = 396. The second column would start at 400 + 306 = 706,
    // past 612, and the second row at 896, past 792, so one cell is left. It reaches beyond the
    // spread's edge and still keeps its full width.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_DOUBLE_EQ(cells[0].left, 400);
    EXPECT_DOUBLE_EQ(cells[0].right - cells[0].left, 306);
}

// The sprite's grid: sprite data as the tracker fills it.
class SpriteGrid : public ::testing::Test {
protected:
    SpriteGrid() : fData(nullptr) {}
    PlacePISpriteData fData;
};

TEST_F(SpriteGrid, OutlinesEveryCellOnlyWhileTheGridIsOnAndLegible) {
    fData.SetRows(3);
    fData.SetColumns(3);
    fData.SetColumnGap(9);
    fData.SetRowGap(9);
    // The grid off: only the band is drawn.
    EXPECT_TRUE(PlacePISprite::GridCells({0, 0, 120, 60}, &fData, 1.0).empty());
    fData.SetGridFlag(1);
    const std::vector<ZQRect> cells = PlacePISprite::GridCells({0, 0, 120, 60}, &fData, 1.0);
    // The sizes are (120 - 18) / 3 = 34 and (60 - 18) / 3 = 14. A band of 20 leaves two thirds of
    // a point, and 34 x 0.02 is 0.68 of a pixel, so neither of those is drawn.
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_DOUBLE_EQ(cells[0].right - cells[0].left, 34);
    EXPECT_DOUBLE_EQ(cells[0].bottom - cells[0].top, 14);
    // Cells under a point wide are not drawn at all.
    EXPECT_TRUE(PlacePISprite::GridCells({0, 0, 20, 20}, &fData, 1.0).empty());
    // Nor cells under a device pixel at the view's zoom: 34 points at 2%.
    EXPECT_TRUE(PlacePISprite::GridCells({0, 0, 120, 60}, &fData, 0.02).empty());
    EXPECT_EQ(PlacePISprite::GridCells({0, 0, 120, 60}, &fData, 4.0).size(), 9u);
}

TEST_F(SpriteGrid, ItsDataStartsAsAThreeByThreeGridWithGapsOfNineAndNoInsets) {
    // A 3 x 3 grid is stored while the flag is 0, so rows and columns alone do not tell whether a
    // grid is drawn.
    EXPECT_EQ(fData.GetRows(), 3);
    EXPECT_EQ(fData.GetColumns(), 3);
    EXPECT_DOUBLE_EQ(fData.GetColumnGap(), 9);
    EXPECT_DOUBLE_EQ(fData.GetRowGap(), 9);
    EXPECT_EQ(fData.GetGridFlag(), 0);
    EXPECT_DOUBLE_EQ(fData.GetInsets().left + fData.GetInsets().right, 0);
}

} // namespace

namespace {

TEST(PlaceLayoutGridSnap, ACornerWithinTheExtentStaysAtTheFirstPointBeyondItGoesToWholeSteps) {
    struct Case {
        const char* name;
        ZQReal point, first, extent, step, snapped;
    };
    // 155 is 55 past the extent, five whole steps of 10 with the rest dropped, so 100 + 50 = 150.
    // With a step of 300 no whole step fits, and the result is the first point, not the edge of
    // the extent. A step of 0 must be caught before it is divided by.
    const std::vector<Case> cases = {
        {"within the extent", 80, 0, 100, 10, 0},
        {"right: whole steps from the far side", 155, 0, 100, 10, 150},
        {"left: the same the other way", -155, 0, 100, 10, -150},
        {"no whole step: the first point", 100.5, 0, 100, 300, 0},
        {"from a first point off the origin", 1155, 1000, 100, 10, 1150},
        {"a step of nothing: the first point", 500, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(place::SnapToLayoutGrid(c.point, c.first, c.extent, c.step), c.snapped);
    }
}

} // namespace
