// A hairline of many thousand segments stroked through a raster port looks
// as cairo's stroke of it looks (the port draws it itself at device
// resolution): the same pixels inked, a path that runs back and forth over
// a ring fills the ring, the clip holds, and a clipped drawing's pixels are
// the unclipped drawing's there.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

constexpr int kSize = 420;

struct Point {
    double x, y;
};

// `n` points round (210.3, 209.6): on a circle of radius `outer`, or, with
// `inner`, every other one on the inner circle (a zigzag over the ring).
std::vector<Point> Ring(int n, double outer, double inner = 0) {
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, r = inner > 0 && i % 2 ? inner : outer;
        points.push_back({210.3 + r * std::cos(a), 209.6 + r * std::sin(a)});
    }
    return points;
}

// The alpha of every pixel of a transparent surface after `draw`.
std::vector<int> Alpha(const std::function<void(cairo_surface_t*)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    draw(surface);
    cairo_surface_flush(surface);
    std::vector<int> alpha(static_cast<size_t>(kSize) * kSize);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            alpha[static_cast<size_t>(y) * kSize + x] = reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24;
    cairo_surface_destroy(surface);
    return alpha;
}

class DenseHairlineTest : public qvh::test::HostTest {
protected:
    // The closed polyline as a hairline through a raster port, black,
    // clipped to `clip` when it is not empty.
    static std::vector<int> ThroughPort(const std::vector<Point>& points, const ZQRect& clip = {}) {
        return Alpha([&](cairo_surface_t* surface) {
            InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
            InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
            ASSERT_TRUE(port);
            if (!clip.IsEmpty()) port->ClipToRect(clip);
            port->SetGray(0);
            port->SetLineWidth(0);
            port->NewPath();
            port->MoveTo(points[0].x, points[0].y);
            for (size_t i = 1; i < points.size(); ++i) port->LineTo(points[i].x, points[i].y);
            port->ClosePath();
            port->Stroke();
        });
    }
    // cairo's own one-pixel stroke of it.
    static std::vector<int> ByCairo(const std::vector<Point>& points) {
        return Alpha([&](cairo_surface_t* surface) {
            cairo_t* cr = cairo_create(surface);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, points[0].x, points[0].y);
            for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
            cairo_close_path(cr);
            cairo_stroke(cr);
            cairo_destroy(cr);
        });
    }
    static double DistanceFromCentre(int x, int y) { return std::hypot(x + 0.5 - 210.3, y + 0.5 - 209.6); }
};

TEST_F(DenseHairlineTest, ACircleOfManyPointsInksThePixelsCairosStrokeInks) {
    const std::vector<Point> circle = Ring(20000, 150);
    const std::vector<int> ours = ThroughPort(circle), theirs = ByCairo(circle);
    int64_t ourInk = 0, theirInk = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        ourInk += ours[i];
        theirInk += theirs[i];
        const int x = static_cast<int>(i % kSize), y = static_cast<int>(i / kSize);
        // Every pixel one inks well the other inks too.
        if (theirs[i] >= 160) {
            EXPECT_GE(ours[i], 48) << x << "," << y;
        }
        if (ours[i] >= 160) {
            EXPECT_GE(theirs[i], 48) << x << "," << y;
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(theirInk, 0);
    EXPECT_NEAR(double(ourInk) / double(theirInk), 1.0, 0.2);
}

TEST_F(DenseHairlineTest, AZigzagOfAHundredThousandPointsFillsItsRingAndNothingElse) {
    const std::vector<int> ours = ThroughPort(Ring(100000, 200, 150));
    int inside = 0, inkedInside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const double d = DistanceFromCentre(x, y);
            const int a = ours[static_cast<size_t>(y) * kSize + x];
            if (d > 152 && d < 198) {
                ++inside;
                if (a >= 200) ++inkedInside;
            }
            if (d < 147 || d > 203) {
                ASSERT_EQ(a, 0) << x << "," << y;
            }
        }
    EXPECT_GT(inside, 0);
    EXPECT_GE(inkedInside, inside * 99 / 100);
}

TEST_F(DenseHairlineTest, TheClipHoldsAndLeavesTheUnclippedPixelsWhereItShows) {
    const std::vector<Point> circle = Ring(20000, 150);
    const std::vector<int> whole = ThroughPort(circle);
    const std::vector<int> half = ThroughPort(circle, ZQRect{0, 0, 210, kSize});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const size_t i = static_cast<size_t>(y) * kSize + x;
            ASSERT_EQ(half[i], x < 210 ? whole[i] : 0) << x << "," << y;
        }
}

} // namespace
