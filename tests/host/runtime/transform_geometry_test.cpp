// The geometry of rotating, scaling and shearing by hand: the angle step at
// a radius, tangents to a circle, the sliding shear and Bezier arcs.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/transform_geometry.h"

namespace {

TEST(TransformGeometryTest, TheAngleStepGetsFinerAsThePointerGoesFarther) {
    struct Case {
        ZQReal radius, step;
    };
    // The finest step that one pixel of the pointer's circle still spans.
    const Case cases[] = {{0, 45}, {-3, 45}, {1, 45}, {2, 45}, {5, 15}, {20, 5}, {57.3, 1}, {100, 1},
                          {200, 0.5}, {300, 0.25}, {600, 0.1}, {1200, 0.05}, {1e9, 0.05}};
    ZQReal previous = 1e9;
    for (const Case& c : cases) {
        ZQReal step = -1, pixel = -1;
        Geometry::RotationAngleGranularity(c.radius, &step, &pixel);
        EXPECT_DOUBLE_EQ(step, c.step) << "radius " << c.radius;
        EXPECT_TRUE(std::isfinite(pixel));
        EXPECT_LE(step, previous);
        previous = step;
    }
}

TEST(TransformGeometryTest, TangentPointsTouchTheCircleAtRightAngles) {
    const ZQPoint centre{10, 20}, from{60, 20};
    ZQPoint t1, t2;
    ASSERT_TRUE(Geometry::CircleTangentLine(centre, 10, from, t1, t2));
    for (const ZQPoint& t : {t1, t2}) {
        EXPECT_NEAR(std::hypot(t.x - centre.x, t.y - centre.y), 10, 1e-9);
        // The radius to the point is at right angles to the tangent.
        EXPECT_NEAR((t.x - centre.x) * (from.x - t.x) + (t.y - centre.y) * (from.y - t.y), 0, 1e-9);
    }
    EXPECT_NEAR(t1.y + t2.y, 2 * centre.y, 1e-9);  // one on each side
    // From inside or on the circle there is no tangent.
    EXPECT_FALSE(Geometry::CircleTangentLine(centre, 10, ZQPoint{15, 20}, t1, t2));
    EXPECT_EQ(t1, (ZQPoint{15, 20}));
    EXPECT_FALSE(Geometry::CircleTangentLine(centre, 10, ZQPoint{20, 20}, t1, t2));
}

TEST(TransformGeometryTest, TheSlidingShearMovesTheStartToThePointerAndKeepsTheFixedPoint) {
    const ZQPoint fixed{0, 0}, from{0, -50}, to{30, -50};
    const ZQMatrix m = Geometry::MoveSegmentEndpointMatrix_SlideLine(fixed, from, to);
    const ZQPoint a = m.Transform(from), f = m.Transform(fixed);
    EXPECT_NEAR(a.x, to.x, 1e-9);
    EXPECT_NEAR(a.y, to.y, 1e-9);
    EXPECT_NEAR(f.x, 0, 1e-12);
    EXPECT_NEAR(f.y, 0, 1e-12);
    // A shear keeps areas.
    EXPECT_NEAR(m.Determinant(), 1, 1e-12);
    // The line through the fixed point along the slide stays where it is.
    const ZQPoint onAxis = m.Transform(ZQPoint{40, 0});
    EXPECT_NEAR(onAxis.x, 40, 1e-9);
    EXPECT_NEAR(onAxis.y, 0, 1e-9);
    // No slide, or a start on that line: the identity, never NaN.
    EXPECT_TRUE(Geometry::MoveSegmentEndpointMatrix_SlideLine(fixed, from, from).IsIdentity());
    EXPECT_TRUE(Geometry::MoveSegmentEndpointMatrix_SlideLine(fixed, ZQPoint{10, 0}, ZQPoint{20, 0}).IsIdentity());
    EXPECT_TRUE(Geometry::MoveSegmentEndpointMatrix_SlideLine(fixed, fixed, ZQPoint{5, 5}).IsIdentity());
}

TEST(TransformGeometryTest, ArcsAreUnitCirclePiecesOfAtMostAQuarterTurn) {
    struct Case {
        ZQReal from, to;
        int32 points;
    };
    const Case cases[] = {{0, 0, 0}, {0, 45, 4}, {0, 90, 4}, {0, 91, 7}, {0, -270, 10}, {0, -360, 13}, {0, 720, 13}};
    for (const Case& c : cases) {
        ZQPoint out[20];
        const int32 n = Geometry::ArcToBezier(c.from, c.to, out, 20);
        EXPECT_EQ(n, c.points) << c.from << " to " << c.to;
        if (n == 0) continue;
        const ZQReal end = std::clamp(c.to - c.from, -360.0, 360.0) / Geometry::kDegreesPerRadian;
        EXPECT_NEAR(out[0].x, 1, 1e-12);
        EXPECT_NEAR(out[0].y, 0, 1e-12);
        // Counter-clockwise as seen on a page whose y axis points down.
        EXPECT_NEAR(out[n - 1].x, std::cos(end), 1e-12);
        EXPECT_NEAR(out[n - 1].y, -std::sin(end), 1e-12);
        for (int32 i = 3; i < n; i += 3) EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1, 1e-12);
    }
    ZQPoint few[3];
    EXPECT_EQ(Geometry::ArcToBezier(0, 90, few, 3), 0);  // no room for one piece
}

TEST(TransformGeometryTest, QuarterTurnsAreExactAndTurnsAreCounterClockwiseAsSeen) {
    const ZQMatrix quarter = Geometry::VisibleRotation(90);
    EXPECT_EQ(quarter, (ZQMatrix{0, -1, 1, 0, 0, 0}));
    EXPECT_EQ(Geometry::VisibleRotation(-270), quarter);
    EXPECT_TRUE(Geometry::VisibleRotation(360).IsIdentity());
    // The x axis turned up (smaller y on the page).
    const ZQPoint p = Geometry::VisibleRotation(30).Transform(ZQPoint{1, 0});
    EXPECT_LT(p.y, 0);
    EXPECT_NEAR(Geometry::VisibleAngle(p), 30, 1e-9);
    EXPECT_NEAR(Geometry::VisibleRotationOf(Geometry::VisibleRotation(-120)), -120, 1e-9);
    EXPECT_EQ(Geometry::VisibleAngle(ZQPoint{0, 0}), 0);
}

} // namespace
