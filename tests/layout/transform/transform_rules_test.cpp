// The rules of scaling and shearing by hand, as tables: the scale steps by
// distance, the factors for free, axis-locked, constrained and handle
// drags, and the shear's keep-away from the reference point and its length
// limit.
#include <gtest/gtest.h>

#include <cmath>

#include "transform/ScaleFactors.h"
#include "transform/ShearTracker.h"

namespace {

using transform::ComputeScaleFactorsFor;
using transform::ScaleFactorInput;

TEST(TransformRulesTest, ScaleStepsGetFinerTheFartherTheDragStarts) {
    struct Case {
        ZQReal distance, step;
    };
    const Case cases[] = {{0, 0.1},      {25, 0.1},    {29.99, 0.1},    {30, 0.05},    {79.99, 0.05},
                          {80, 0.01},    {100, 0.01},  {199.99, 0.01},  {200, 0.005},  {599.99, 0.005},
                          {600, 0.001},  {1499.99, 0.001}, {1500, 0.0001}, {1e9, 0.0001}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(transform::ScaleStepForDistance(c.distance), c.step) << c.distance;
}

// A view at 100 % whose window is the pasteboard moved: one pasteboard
// unit is one pixel.
ScaleFactorInput Drag(ZQPoint start, ZQPoint pointer, ZQPoint fixed = {0, 0}) {
    ScaleFactorInput in;
    in.start = start;
    in.pointer = pointer;
    in.fixed = fixed;
    in.toWindow = ZQMatrix::Translation(500, 400);
    return in;
}

TEST(TransformRulesTest, FreeAndAxisLockedFactors) {
    struct Case {
        const char* what;
        ZQPoint start, pointer;
        ZQReal sx, sy;
        bool horizontalOnly, verticalOnly;
    };
    const Case cases[] = {
        // 100 pixels out on both axes: steps of 0.01.
        {"free, both axes", {100, 100}, {150, 123}, 1.5, 1.23, false, false},
        {"free, rounded to the step", {100, 100}, {150.4, 123.6}, 1.5, 1.24, false, false},
        // Within 10 pixels of the horizontal line through the fixed point.
        {"near the horizontal axis", {100, 5}, {150, 80}, 1.5, 1.0, true, false},
        {"near the vertical axis", {-6, 100}, {-90, 150}, 1.0, 1.5, false, true},
        // 25 pixels out: steps of 0.1.
        {"coarse steps near the fixed point", {25, 25}, {36, 41}, 1.4, 1.6, false, false},
        // Through the fixed point: mirrored, never 0 (kept at the smallest
        // factor, then on the step's grid).
        {"through the fixed point", {100, 100}, {-2, -3}, -0.04, -0.04, false, false},
        {"onto the fixed point", {100, 100}, {0.5, 0.5}, 0.04, 0.04, false, false},
        {"just past the fixed point", {100, 100}, {-3.4, 50}, -0.04, 0.5, false, false},
    };
    for (const Case& c : cases) {
        const auto f = ComputeScaleFactorsFor(Drag(c.start, c.pointer));
        EXPECT_NEAR(f.sx, c.sx, 1e-9) << c.what;
        EXPECT_NEAR(f.sy, c.sy, 1e-9) << c.what;
        EXPECT_EQ(f.horizontalOnly, c.horizontalOnly) << c.what;
        EXPECT_EQ(f.verticalOnly, c.verticalOnly) << c.what;
        EXPECT_NE(f.sx, 0);
        EXPECT_NE(f.sy, 0);
    }
}

TEST(TransformRulesTest, ConstrainedFactorsFollowTheNearestOfSixLines) {
    struct Case {
        const char* what;
        ZQPoint pointer;
        ZQReal sx, sy;
    };
    // From (100, 100) about the origin.
    const Case cases[] = {
        {"proportional", {150, 152}, 1.51, 1.51},
        {"proportional, mirrored", {150, -148}, 1.49, -1.49},
        {"the horizontal through the start", {160, 103}, 1.6, 1.0},
        {"the vertical through the start", {98, 190}, 1.0, 1.9},
        {"the horizontal through the mirrored start", {-170, -98}, -1.7, -1.0},
        {"the vertical through the mirrored start", {-103, 180}, -1.0, 1.8},
    };
    for (const Case& c : cases) {
        ScaleFactorInput in = Drag({100, 100}, c.pointer);
        in.constrain = true;
        const auto f = ComputeScaleFactorsFor(in);
        EXPECT_NEAR(f.sx, c.sx, 1e-9) << c.what;
        EXPECT_NEAR(f.sy, c.sy, 1e-9) << c.what;
    }
}

TEST(TransformRulesTest, HandleDragsKeepProportionsOnTheirTwoLinesAndSnapTheItemsScale) {
    // A handle at (100, 50) of a box whose opposite corner is the origin.
    ScaleFactorInput in = Drag({100, 50}, {200, 60});
    in.resizeData = true;
    in.constrain = true;
    auto f = ComputeScaleFactorsFor(in);
    // Projected along the axes onto the proportional line: the farther one.
    EXPECT_NEAR(f.sx, 2.0, 1e-9);
    EXPECT_NEAR(f.sy, 2.0, 1e-9);
    // A handle on an axis of the fixed point: the other factor leads.
    ScaleFactorInput edge = Drag({100, 0}, {150, 30});
    edge.resizeData = true;
    edge.constrain = true;
    f = ComputeScaleFactorsFor(edge);
    EXPECT_NEAR(f.sx, f.sy, 1e-9);
    // Without Shift the item's resulting scale snaps: an item already at
    // twice its size snaps its new size, not the factor.
    ScaleFactorInput scaled = Drag({100, 100}, {151.3, 100});
    scaled.resizeData = true;
    scaled.frame = ZQMatrix::Scaling(2, 2);
    f = ComputeScaleFactorsFor(scaled);
    EXPECT_NEAR(2 * f.sx, std::floor(2 * 1.513 / f.stepX + 0.5) * f.stepX, 1e-9);
    // With Command or Shift the factors stay as dragged.
    scaled.modifiers = 1;
    f = ComputeScaleFactorsFor(scaled);
    EXPECT_NEAR(f.sx, 1.513, 1e-9);
}

TEST(TransformRulesTest, OneItemNeverGetsSmallerThanItsSmallestSize) {
    ScaleFactorInput in = Drag({100, 100}, {3, 60});
    in.smallestSize = ZQPoint{10, 10};
    in.itemsSize = ZQPoint{100, 100};
    const auto f = ComputeScaleFactorsFor(in);
    // 3 % of 100 would be 3 wide: raised to the first step that gives 10.
    EXPECT_GE(std::fabs(f.sx) * 100, 10 - 1e-9);
    EXPECT_NEAR(f.sx, 0.1, 1e-9);
    EXPECT_TRUE(f.sizeLimited);
    EXPECT_NEAR(f.sy, 0.6, 1e-9);
}

TEST(TransformRulesTest, ShearKeepsAwayFromTheReferencePointAndLimitsItsLength) {
    const ZQPoint R{0, 0};
    struct Case {
        const char* what;
        ZQPoint start, pointer;
        ZQReal distance;  // of the drag line from R after the rules
        ZQReal length;    // of the drag after the rules
    };
    const Case cases[] = {
        {"far from the point: as dragged", {0, -100}, {30, -100}, 100, 30},
        // Straight through the reference point: onto a tangent, finite.
        {"through the point", {0, -100}, {0, 100}, 10, 60},
        // A line 10 away, 100 long: cut to six times the distance.
        {"the sixfold limit", {-50, -10}, {50, -10}, 10, 60},
        {"within the limit", {-20, -10}, {20, -10}, 10, 40},
    };
    for (const Case& c : cases) {
        ZQReal d = -1;
        const ZQPoint p = transform::ShearTarget(R, c.start, c.pointer, &d);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
        EXPECT_NEAR(d, c.distance, 1e-6) << c.what;
        EXPECT_NEAR(std::hypot(p.x - c.start.x, p.y - c.start.y), c.length, 1e-6) << c.what;
    }
    // A start on the reference point: no shear at all.
    ZQReal d = -1;
    EXPECT_EQ(transform::ShearTarget(R, ZQPoint{3, 4}, ZQPoint{50, 60}, &d), (ZQPoint{3, 4}));
    EXPECT_EQ(d, 0);
}

} // namespace

#include "transform/RotateTracker.h"
#include "transform/RotateTrackerSprite.h"

namespace {

TEST(TransformRulesTest, AnglesSnapToTheStepAndStopWhereTheCheckerStops) {
    struct Case {
        const char* what;
        ZQReal pointer, current, step, limit;  // the checker takes turns up to `limit`
        std::optional<ZQReal> angle;
        int32 maxChecks;
    };
    // The start angle is 10 degrees throughout.
    const Case cases[] = {
        {"on the step", 10 + 43.7, 10, 1, 180, 10 + 44, 1},
        {"45 degrees with Shift", 10 + 100, 10, 45, 180, 10 + 90, 1},
        {"backwards", 10 - 67, 10, 5, 180, 10 - 65, 1},
        // Refused: halves from the last accepted angle towards it, within a degree.
        {"stops at the limit", 10 + 100, 10, 1, 30.5, 10 + 30.0, 9},
        {"stops at the limit backwards", 10 - 170, 10, 1, 12.25, 10 - 12, 10},
        // Within a degree of the last accepted angle: tested once more, kept.
        {"no room left", 10 + 31, 10 + 30.6, 1, 30.6, std::nullopt, 2},
        {"nothing at all accepted", 10 + 60, 10, 1, -1, std::nullopt, 9},
    };
    for (const Case& c : cases) {
        int32 checks = 0;
        const auto angle = transform::SnapAngle(c.pointer, 10, c.current, c.step, [&](ZQReal a) {
            ++checks;
            return std::fabs(a - 10) <= c.limit + 1e-9;
        });
        ASSERT_EQ(angle.has_value(), c.angle.has_value()) << c.what;
        if (angle) {
            EXPECT_LE(std::fabs(*angle - 10), c.limit + 1e-9) << c.what;
            EXPECT_NEAR(*angle, *c.angle, 1.0) << c.what;
            if (c.maxChecks == 1) EXPECT_DOUBLE_EQ(*angle, *c.angle) << c.what;
        }
        EXPECT_LE(checks, c.maxChecks) << c.what;
    }
}

TEST(TransformRulesTest, OneItemSnapsToAnotherItemsRotationWithinFourSteps) {
    struct Case {
        const char* what;
        ZQReal r, delta, step;  // the item's rotation after the turn `delta`
        std::optional<ZQReal> proposed;
        std::optional<ZQReal> turn;
    };
    const Case cases[] = {
        {"within reach: the item goes to 30 exactly", 29, 29, 0.5, 30, 30},
        {"from a turned item: only the difference is added", 47.5, 17.5, 1, 45, 15},
        {"backwards across the other's rotation", -118, -8, 1, -120, -10},
        {"four steps away is too far", 26, 26, 1, 30, std::nullopt},
        {"nothing proposed", 29, 29, 0.5, std::nullopt, std::nullopt},
        {"a proposal of no rotation", 1.5, 1.5, 0.1, 0, std::nullopt},
        {"within four steps of upright the item stays", 3.5, 3.5, 1, 2, std::nullopt},
        {"a proposal that is no number", 29, 29, 0.5, std::nan(""), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto turn = transform::SmartRotationDelta(c.r, c.delta, c.step, c.proposed);
        ASSERT_EQ(turn.has_value(), c.turn.has_value()) << c.what;
        if (turn) EXPECT_DOUBLE_EQ(*turn, *c.turn) << c.what;
    }
}

TEST(TransformRulesTest, SmartMarkersAreNeverShownForNoTurnOrAHalfOrWholeTurn) {
    for (ZQReal none : {0.0, 1e-9, 180.0, -180.0, 180.000000001, 360.0, -360.0, std::nan("")})
        EXPECT_FALSE(transform::RotationShowsSmartMarkers(none)) << none;
    for (ZQReal shown : {30.0, -30.0, 179.9, -180.1, 200.0, 359.0})
        EXPECT_TRUE(transform::RotationShowsSmartMarkers(shown)) << shown;
}

} // namespace
