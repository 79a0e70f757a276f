// The drawing tool's rules as tables: what each recognized shape becomes,
// the corners of a triangle (which land on the corners the recognizer
// describes), the point size and frame of sketched text, the alignment
// features of existing items and when a scribble crosses an item out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/GesturePageItemRules.h"
#include "drawing/ScribbleRules.h"
#include "recognition/gesture_recognition.h"

namespace {

using namespace drawing;

// The table fixes the whole rule for each shape type. Only the line types 5, 15 and 16 resize with
// kOne, and they and the text frame of type 4 are the ones without the touch mode step. A corner
// effect other than 0 belongs to types 9, 13 and 14 alone.
TEST(GesturePageItemRules, EachShapeTypeMakesItsItemAndTheOthersNone) {
    struct Case {
        int32 type;
        ItemKind kind;
        int32 mode;
        PathGeometry geometry;
        uint32 corner;
        bool touchStep;
        ResizeMode resize;
    } cases[] = {
        {2, ItemKind::kPath, 1, PathGeometry::kOval, 0, true, ResizeMode::kPreference},
        {3, ItemKind::kPath, 1, PathGeometry::kRectangle, 0, true, ResizeMode::kPreference},
        {4, ItemKind::kTextFrame, 0, PathGeometry::kNone, 0, false, ResizeMode::kPreference},
        {5, ItemKind::kPath, 1, PathGeometry::kLine, 0, false, ResizeMode::kOne},
        {6, ItemKind::kPath, 2, PathGeometry::kRectangle, 0, true, ResizeMode::kPreference},
        {7, ItemKind::kPath, 2, PathGeometry::kRectangle, 0, true, ResizeMode::kPreference},
        {8, ItemKind::kPath, 2, PathGeometry::kOval, 0, true, ResizeMode::kPreference},
        {9, ItemKind::kPath, 2, PathGeometry::kRectangle, 23061, true, ResizeMode::kPreference},
        {11, ItemKind::kPath, 1, PathGeometry::kTriangle, 0, true, ResizeMode::kPreference},
        {12, ItemKind::kPath, 1, PathGeometry::kPolygon, 0, true, ResizeMode::kPreference},
        {13, ItemKind::kPath, 1, PathGeometry::kRectangle, 23061, true, ResizeMode::kPreference},
        {14, ItemKind::kPath, 1, PathGeometry::kRectangle, 23064, true, ResizeMode::kPreference},
        {15, ItemKind::kPath, 1, PathGeometry::kLine, 0, false, ResizeMode::kOne},
        {16, ItemKind::kPath, 1, PathGeometry::kLine, 0, false, ResizeMode::kOne},
    };
    for (const Case& c : cases) {
        const auto rule = FindShapeItemRule(c.type);
        // Checked before the rule is dereferenced; a type without a rule ends the test here and
        // names the type.
        ASSERT_TRUE(rule) << c.type;
        EXPECT_EQ(rule->kind, c.kind) << c.type;
        EXPECT_EQ(rule->creationMode, c.mode) << c.type;
        EXPECT_EQ(rule->geometry, c.geometry) << c.type;
        EXPECT_EQ(rule->cornerEffect, c.corner) << c.type;
        EXPECT_EQ(rule->touchModeStep, c.touchStep) << c.type;
        EXPECT_EQ(rule->resize, c.resize) << c.type;
    }
    // The types without an item: 10 is a gap inside the table, 1 and 17 lie just outside its ends
    // at 2 and 16, and the rest lie further off.
    for (int32 type : {-1, 0, 1, 10, 17, 1000}) EXPECT_FALSE(FindShapeItemRule(type)) << type;
}

TEST(GesturePageItemRules, TriangleCornersLandWhereTheRecognizerSaysTheTriangleIs) {
    // Width and height differ so that swapped axes would show. The y axis runs downwards: a
    // triangle with its apex up has its apex at y 0 and its base at y 60.
    const ZQRect box{0, 0, 100, 60};
    using P = ZQPoint;
    // The corners are compared as a list, so their order counts as well as their places.
    struct Case {
        int32 category, orientation;
        std::vector<P> corners;
    } cases[] = {
        {4, GestureRecognition::kApexUp, {{50, 0}, {0, 60}, {100, 60}}},
        {4, GestureRecognition::kApexDown, {{0, 0}, {100, 0}, {50, 60}}},
        {4, GestureRecognition::kApexLeft, {{100, 0}, {100, 60}, {0, 30}}},
        {4, GestureRecognition::kApexRight, {{0, 0}, {0, 60}, {100, 30}}},
        {5, GestureRecognition::kRightAngleBottomLeft, {{0, 0}, {0, 60}, {100, 60}}},
        {5, GestureRecognition::kRightAngleBottomRight, {{100, 0}, {100, 60}, {0, 60}}},
        {5, GestureRecognition::kRightAngleTopLeft, {{100, 0}, {0, 0}, {0, 60}}},
        {5, GestureRecognition::kRightAngleTopRight, {{0, 0}, {100, 0}, {100, 60}}},
        // Any category but the apex one is a right triangle.
        {0, GestureRecognition::kRightAngleTopRight, {{0, 0}, {100, 0}, {100, 60}}},
    };
    for (const Case& c : cases) {
        const auto indices = TriangleCornerIndices(c.category, c.orientation);
        ASSERT_TRUE(indices);
        std::vector<P> corners;
        // An index names a point of the box, which may be a corner or the middle of an edge. For
        // the apex pointing left the three points are (100, 0), (100, 60) and the middle of the
        // left edge, (0, 30).
        for (int i : *indices) corners.push_back(RectPoint(box, i));
        EXPECT_EQ(corners, c.corners) << c.category << "/" << c.orientation;
    }
    // An orientation that the category does not have gives no corners: 4 for the apex triangles,
    // -1 for the right-angled ones.
    EXPECT_FALSE(TriangleCornerIndices(4, 4));
    EXPECT_FALSE(TriangleCornerIndices(5, -1));
}

TEST(GesturePageItemRules, SketchedTextGetsItsPointSizeAndAFrameTallEnoughForItsLines) {
    // In these cases kinds 0, 1 and 2 come out at 14, 18 and 24 points whatever the box, and kind
    // 3 follows the box: 100 high with two lines gives 100 * 0.79 / 2 = 39.5, expected as 39. With
    // no lines there is nothing to divide by, and 50 * 0.79 = 39.5 is expected unrounded.
    struct Case {
        const char* name;
        int32 kind, lines;
        ZQRect box;
        double size;
        ZQRect frame;
    } cases[] = {
        {"sized by its box, no taller frame", 3, 2, {0, 0, 200, 100}, 39, {0, 0, 200, 100}},
        {"small writing: grown evenly", 0, 3, {0, 100, 200, 120}, 14, {0, 100 - (14 * 3 / 0.79 - 20) / 2, 200, 0}},
        {"kind 1", 1, 1, {0, 0, 200, 40}, 18, {0, 0, 200, 40}},
        {"kind 2 in a low box", 2, 1, {0, 0, 200, 20}, 24, {0, 10 - 12 / 0.79, 200, 10 + 12 / 0.79}},
        {"kind 3 with no lines keeps the box", 3, 0, {0, 0, 200, 50}, 50 * 0.79, {0, 0, 200, 50}},
    };
    // Taken by value because the expected bottom may be filled in below.
    for (Case c : cases) {
        const double size = TextPointSize(c.kind, c.box.Height(), c.lines);
        EXPECT_DOUBLE_EQ(size, c.size) << c.name;
        // The lines need size * lines / 0.79 of height, and the frame grows only if the box has
        // less. Two lines of 39 need about 98.7 and fit in 100. Three lines of 14 need about 53.2
        // in a box of 20, so the frame grows by about 16.6 above and below.
        const ZQRect frame = TextFrameRect(c.box, size, c.lines);
        // A bottom of 0 in the table means "worked out from the top". For the small writing that
        // is about 83.4 + 53.2 = 136.6.
        if (c.frame.bottom == 0) c.frame.bottom = c.frame.top + size * c.lines / 0.79;
        EXPECT_NEAR(frame.top, c.frame.top, 1e-9) << c.name;
        EXPECT_NEAR(frame.bottom, c.frame.bottom, 1e-9) << c.name;
        EXPECT_EQ(frame.left, c.box.left) << c.name;
    }
}

// The flags are sums of bits. A plain item has 126 = 2 + 4 + 8 + 16 + 32 + 64. The tested type
// takes away 32, leaving 94. The tested geometry alone takes away 2 and 4 from a tall item (120),
// or 8 and 16 from a wide one (102). An angle of 45 degrees takes away 2, 4, 8 and 16 (96). The
// page keeps just those four, even when turned by 30.
TEST(ScribbleRules, ExistingItemsOfferTheFeaturesTheirKindAndTurnAllow) {
    struct Case {
        const char* name;
        ItemAlignmentFacts facts;
        int flags;
    } cases[] = {
        {"a page", {true, false, false, 10, 10, 30}, 30},
        {"an item", {false, false, false, 10, 10, 0}, 126},
        {"an item of the tested type", {false, true, true, 10, 5, 0}, 94},
        {"a tall item of the tested geometry", {false, false, true, 5, 10, 0}, 120},
        {"a wide item of the tested geometry", {false, false, true, 10, 5, 0}, 102},
        {"an item turned a quarter", {false, false, false, 10, 10, 90}, 126},
        {"an item turned upside down", {false, false, false, 10, 10, -180}, 126},
        {"an item turned 45 degrees", {false, false, false, 10, 10, 45}, 96},
        {"a typed item turned 45 degrees", {false, true, false, 10, 10, -45}, 64},
    };
    for (const Case& c : cases) EXPECT_EQ(ExistingObjectFlags(c.facts), c.flags) << c.name;
}

// The span of the points so far is measured against the item. From x 100 to 260 is 160 of 400, or
// 40 %, while 100 to 180 is only 20 %. In the area case each side spans 39 of 100, just short of
// 40 %, but 39 * 39 = 1521 of 10000 is over 15 %.
TEST(ScribbleRules, AScribbleCrossesAnItemOutOnceItHasCoveredEnoughOfIt) {
    struct Case {
        const char* name;
        ZQRect item;
        bool firstHit;
        std::vector<ZQPoint> points;
        int crossedAt;  // index of the point that crosses it out, -1 never
    } cases[] = {
        {"across the middle of a wide frame: 40 % of its width", {0, 0, 400, 100}, false,
         {{100, 50}, {150, 52}, {200, 50}, {260, 51}}, 3},
        {"a short scribble stays short of it", {0, 0, 400, 100}, false, {{100, 50}, {150, 52}, {180, 50}}, -1},
        {"40 % of its height", {0, 0, 400, 100}, false, {{100, 10}, {101, 30}, {102, 50}}, 2},
        {"15 % of its area", {0, 0, 100, 100}, false, {{10, 10}, {49, 49}}, 1},
        {"an item the first touch crosses out", {0, 0, 400, 400}, true, {{10, 10}}, 0},
        {"an item of no area", {0, 0, 100, 0}, false, {{10, 0}, {11, 0}}, 1},
    };
    for (const Case& c : cases) {
        // The record carries the stroke's history from one point to the next, so each case needs a
        // new one.
        ScribbleItemRecord record;
        record.itemBounds = c.item;
        record.crossedOnFirstHit = c.firstHit;
        int crossedAt = -1;
        // IsCrossedOut stands first in the condition so that the record is given every point; the
        // second half keeps the index of the first crossing.
        for (size_t i = 0; i < c.points.size(); ++i)
            if (IsCrossedOut(record, c.points[i]) && crossedAt < 0) crossedAt = static_cast<int>(i);
        EXPECT_EQ(crossedAt, c.crossedAt) << c.name;
        // Once counted, never again for the same stroke.
        if (crossedAt >= 0) EXPECT_FALSE(IsCrossedOut(record, {1, 1})) << c.name;
    }
}

}  // namespace
