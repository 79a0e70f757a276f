// The rules of a drag of page items that need no window: the arrow keys'
// table of the copy grid, the cells a dropped grid fills, how far dragged
// items may leave the spread's area, and the cursor the drag source shows
// for a target's answer, the pace of auto-scroll and the spacing of the
// copy grid's preview.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dnd/LayoutDDSrcPageItemHelper.h"
#include "dnd/LayoutDDTargetPageItemFlavorHelper.h"

namespace {

using Helper = LayoutDDTargetPageItemFlavorHelper;
using Grid = Helper::Grid;
using Keys = Helper::ArrowKeys;

constexpr Keys kNone{};
constexpr Keys kUp{true, false, false, false};
constexpr Keys kRight{false, true, false, false};
constexpr Keys kLeft{false, false, true, false};
constexpr Keys kDown{false, false, false, true};

// Presses each key once (released before the next), from `grid`.
Grid Press(Grid grid, const std::vector<Keys>& presses) {
    for (const Keys& keys : presses) {
        Helper::GridKeys(grid, keys);
        Helper::GridKeys(grid, kNone);
    }
    return grid;
}

TEST(CopyGridKeys, EachPressChangesTheGridAsTheTableSays) {
    struct Case {
        const char* what;
        Grid from;
        std::vector<Keys> presses;
        Grid expected;
    };
    const Grid one{};
    const Case cases[] = {
        {"Up from 1x1 makes a line of three rows", one, {kUp}, {true, false, 3, 1}},
        {"Down then ends the grid", one, {kUp, kDown}, {false, false, 1, 1}},
        {"Right twice gives four columns", one, {kRight, kRight}, {true, false, 1, 4}},
        {"Right on three rows adds a column", {true, false, 3, 1}, {kRight}, {true, false, 3, 2}},
        {"Left then keeps the line of three", {true, false, 3, 2}, {kLeft}, {true, false, 3, 1}},
        {"Left on 2x2 leaves a line of two: the grid ends", {true, false, 2, 2}, {kLeft}, {false, false, 1, 1}},
        {"Left and Down on 1x1 change nothing", one, {kLeft, kDown}, {false, false, 1, 1}},
        {"Up then Right gives 3x2", one, {kUp, kRight}, {true, false, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Press(c.from, c.presses), c.expected);
    }
}

TEST(CopyGridKeys, AHeldKeyChangesTheGridOnceAndReleasingEveryArrowReArmsIt) {
    Grid grid;
    EXPECT_TRUE(Helper::GridKeys(grid, kUp));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Helper::GridKeys(grid, kUp));
    EXPECT_EQ(grid.rows, 3);
    // Another key while one is still held does nothing either.
    EXPECT_FALSE(Helper::GridKeys(grid, Keys{true, true, false, false}));
    EXPECT_EQ(grid.columns, 1);
    EXPECT_FALSE(Helper::GridKeys(grid, kNone));
    EXPECT_TRUE(Helper::GridKeys(grid, kUp));
    EXPECT_EQ(grid.rows, 4);
}

TEST(CopyGridCells, TheCellsBetweenTheSourceAndTheDropAreFilledRowByRow) {
    // 3x3 dropped 200 right and 100 down: seven copies, 100 by 50 apart,
    // from row 0, column 1.
    const std::vector<ZQPoint> grid =
        Helper::GridCellOffsets(Grid{true, false, 3, 3}, ZQPoint{200, 100});
    const std::vector<ZQPoint> expected{{100, 0}, {200, 0}, {0, 50}, {100, 50}, {200, 50}, {0, 100}, {100, 100}};
    ASSERT_EQ(grid.size(), expected.size());
    for (size_t i = 0; i < grid.size(); ++i) {
        EXPECT_DOUBLE_EQ(grid[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(grid[i].y, expected[i].y) << i;
    }
    // A line lies on the straight line from the start to the drop.
    const std::vector<ZQPoint> line = Helper::GridCellOffsets(Grid{true, false, 1, 4}, ZQPoint{90, 30});
    ASSERT_EQ(line.size(), 2u);
    EXPECT_DOUBLE_EQ(line[0].x, 30);
    EXPECT_DOUBLE_EQ(line[0].y, 10);
    EXPECT_DOUBLE_EQ(line[1].x, 60);
    EXPECT_DOUBLE_EQ(line[1].y, 20);
    // No grid, no cells.
    EXPECT_TRUE(Helper::GridCellOffsets(Grid{}, ZQPoint{90, 30}).empty());
}

TEST(DraggedItemsOnTheSpread, TheFarEdgeStopsOnTheArea) {
    const ZQRect items{0, 0, 100, 50};
    const ZQRect area{-300, -300, 300, 300};
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        ZQPoint offset;
        ZQPoint expected;
    };
    const Case cases[] = {
        {"inside: as given", {50, 20}, {50, 20}},
        {"far right: the left edge on the right of the area", {5000, 0}, {300, 0}},
        {"far left: the right edge on the left of the area", {-5000, 0}, {-400, 0}},
        {"far down and up", {0, 1e308}, {0, 300}},
        {"infinity", {-inf, inf}, {-400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZQPoint kept = Helper::KeepOnArea(items, area, c.offset);
        EXPECT_DOUBLE_EQ(kept.x, c.expected.x);
        EXPECT_DOUBLE_EQ(kept.y, c.expected.y);
    }
}

// A pointer held near the view's edge: the first step comes more than ten
// ticks (about 180 ms) after it got there, each later one a tick sooner
// down to three, with an amount that grows with the seconds it has rested;
// a null amount re-arms the pace, and a moved pointer restarts the growth.
TEST(DragAutoScroll, StepsComeAfterARestThenFasterAndLarger) {
    Helper::ScrollPace pace;
    const ZQPoint step{0, 10};
    auto at = [&](uint32 tick, bool moved, ZQPoint* scaled = nullptr) {
        ZQPoint amount = step;
        const bool due = Helper::AutoScrollStep(pace, tick, moved, amount);
        if (scaled) *scaled = amount;
        return due;
    };
    EXPECT_FALSE(at(1000, true));  // just arrived near the edge
    EXPECT_FALSE(at(1010, false));
    ZQPoint amount;
    EXPECT_TRUE(at(1011, true, &amount));
    EXPECT_DOUBLE_EQ(amount.y, 10.0);  // rested under half a second: as given
    // Intervals shrink 9, 8, ... 3 and stay there.
    std::vector<uint32> dueTicks;
    for (uint32 tick = 1012; tick < 1080; ++tick)
        if (at(tick, false)) dueTicks.push_back(tick);
    const std::vector<uint32> expected{1021, 1030, 1038, 1045, 1051, 1056, 1060, 1064, 1068, 1072, 1076};
    EXPECT_EQ(dueTicks, expected);
    // Two seconds of rest from the last move (tick 1011): four times the amount.
    Helper::ScrollPace rested = pace;
    ZQPoint big{0, 10};
    ASSERT_TRUE(Helper::AutoScrollStep(rested, 1131, false, big));
    EXPECT_NEAR(big.y, 40.0, 1e-9);
    // A null amount: no step, and the pace starts over.
    ZQPoint none{0, 0};
    EXPECT_FALSE(Helper::AutoScrollStep(pace, 1200, false, none));
    EXPECT_FALSE(at(1201, false));
    EXPECT_EQ(pace.interval, 10u);
    EXPECT_TRUE(at(1212, false));
}

TEST(CopyGridPreview, TheCellsSpacingSplitsTheDragAcrossTheGrid) {
    const ZQRect start{0, 0, 50, 20};
    const ZQRect now{200, 100, 250, 120};
    struct Case {
        const char* what;
        Grid grid;
        ZQPoint spacing;
    };
    const Case cases[] = {
        {"3 rows by 3 columns", {true, false, 3, 3}, {100, 50}},
        {"a column of three runs along the drag", {true, false, 3, 1}, {100, 50}},
        {"a row of five runs along the drag", {true, false, 1, 5}, {50, 25}},
        {"3 rows by 2 columns", {true, false, 3, 2}, {200, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZQPoint spacing = Helper::GridSpacing(c.grid, start, now);
        EXPECT_DOUBLE_EQ(spacing.x, c.spacing.x);
        EXPECT_DOUBLE_EQ(spacing.y, c.spacing.y);
    }
}

TEST(DragSourceCursor, TheCursorFollowsTheTargetsAnswer) {
    struct Case {
        int32 response;
        bool16 drawsFeedback;
        int32 cursor;
    };
    const Case cases[] = {{1, 1, 275}, {2, 1, 276}, {1, 0, -99}, {2, 0, -99}, {0, 1, -99}, {3, 1, -99}};
    for (const Case& c : cases)
        EXPECT_EQ(LayoutDDSrcPageItemHelper::GetDragCursor(c.response, c.drawsFeedback).cursorID, c.cursor)
            << c.response << " " << c.drawsFeedback;
}

} // namespace
