// A path painted past the sides of a strip through its kept coverage gives,
// byte for byte, the pixels cairo's own paint of the whole path gives there,
// over pixels of every level; the coverage is found again for the same path
// moved by whole pixels, never for a path that something shapes otherwise,
// and paints it cannot give so are left to the caller untouched.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gfx/past_sides.h"

namespace {

constexpr int kWidth = 900, kHeight = 140;
// The strip painted: device columns [600, 647), all rows.
constexpr qvh::gfx::PixelRect kStrip{600, 0, 647, kHeight};

// Pixels of every level, premultiplied (alpha at least each channel).
std::vector<uint32_t> Background() {
    std::mt19937 random(11);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (uint32_t& pixel : pixels) {
        const uint32_t a = random() % 4 == 0 ? 255 : random() % 256;
        pixel = a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 | (random() % (a + 1));
    }
    return pixels;
}

struct PaintCase {
    std::string name;
    bool shapedAsBefore = false;   // only its colour differs from the case before
    bool stroke = false;
    double red = 0.2, green = 0.5, blue = 0.8, alpha = 1;
    double width = 3;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    std::vector<double> dashes;
    double dashOffset = 0;
    cairo_matrix_t matrix{1, 0, 0, 1, 0, 0};   // the stroke's user space
    cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING;
    double tolerance = 0.1;
};

// A path wider than the strip, crossing it, in device space, moved by
// (dx, dy): a curved figure over a self-crossing one, open at its end.
cairo_path_t* DevicePath(double dx, double dy) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* c = cairo_create(scratch);
    auto move = [&](double x, double y) { cairo_move_to(c, x + dx, y + dy); };
    auto line = [&](double x, double y) { cairo_line_to(c, x + dx, y + dy); };
    auto curve = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        cairo_curve_to(c, x1 + dx, y1 + dy, x2 + dx, y2 + dy, x3 + dx, y3 + dy);
    };
    move(420.3, 20.6);
    curve(560, -10, 700, 40, 790.25, 70.5);
    curve(720, 130, 520, 110, 430.7, 90.2);
    cairo_close_path(c);
    move(450.5, 30.25);
    line(760, 120.75);
    line(680.4, 12.1);
    line(470, 115.9);
    cairo_path_t* path = cairo_copy_path(c);
    cairo_destroy(c);
    cairo_surface_destroy(scratch);
    return path;
}

void SetAttributes(cairo_t* c, const PaintCase& paint) {
    cairo_set_source_rgba(c, paint.red, paint.green, paint.blue, paint.alpha);
    cairo_set_line_join(c, paint.join);
    cairo_set_line_cap(c, paint.cap);
    cairo_set_fill_rule(c, paint.rule);
    cairo_set_tolerance(c, paint.tolerance);
}

// cairo's own paint of the whole path over the background.
std::vector<uint32_t> CairosPixels(const PaintCase& paint, const cairo_path_t* path) {
    std::vector<uint32_t> pixels = Background();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
    cairo_t* c = cairo_create(surface);
    SetAttributes(c, paint);
    cairo_append_path(c, path);
    if (paint.stroke) {
        cairo_set_matrix(c, &paint.matrix);
        cairo_set_line_width(c, paint.width);
        cairo_set_dash(c, paint.dashes.data(), int(paint.dashes.size()), paint.dashOffset);
        cairo_stroke(c);
    } else {
        cairo_fill(c);
    }
    cairo_destroy(c);
    cairo_surface_destroy(surface);
    return pixels;
}

// The strip painted through the kept coverage over the background; false
// when it was not painted so.
// The band: the path's own rows (its points' rows, a margin wider than any
// stroke here), all the columns.
qvh::gfx::PixelRect ReachOf(const cairo_path_t* path) {
    double top = 1e9, bottom = -1e9;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length)
        for (int j = 1; j < path->data[i].header.length; ++j) {
            top = std::min(top, path->data[i + j].point.y);
            bottom = std::max(bottom, path->data[i + j].point.y);
        }
    return {0, int(std::floor(top)) - 16, kWidth, int(std::ceil(bottom)) + 16};
}

bool KeptPixels(const PaintCase& paint, const cairo_path_t* path, std::vector<uint32_t>* pixels,
                qvh::gfx::PixelRect reach = {}) {
    if (reach.x1 <= reach.x0) reach = ReachOf(path);
    const qvh::gfx::PixelRect hit{kStrip.x0, std::max(kStrip.y0, reach.y0), kStrip.x1, std::min(kStrip.y1, reach.y1)};
    *pixels = Background();
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* attributes = cairo_create(scratch);
    SetAttributes(attributes, paint);
    qvh::gfx::PastSidesPaint past;
    past.path = path;
    past.stroke = paint.stroke;
    past.strokeMatrix = paint.matrix;
    past.lineWidth = paint.width;
    past.dashes = paint.dashes.data();
    past.dashCount = int(paint.dashes.size());
    past.dashOffset = paint.dashOffset;
    const bool painted = qvh::gfx::PaintThroughKeptCoverage(
        attributes, past, reach, reinterpret_cast<unsigned char*>(pixels->data()), kWidth * 4, 0, 0, hit);
    cairo_destroy(attributes);
    cairo_surface_destroy(scratch);
    return painted;
}

// The first pixel of the strip (or, with `outside`, of the rest) where the
// two differ.
std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, bool outside = false) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inStrip = x >= kStrip.x0 && x < kStrip.x1 && y >= kStrip.y0 && y < kStrip.y1;
            if (inStrip == outside) continue;
            const size_t i = size_t(y) * kWidth + x;
            if (a[i] != b[i]) {
                char text[80];
                std::snprintf(text, sizeof text, "(%d, %d): %08x, cairo %08x", x, y, a[i], b[i]);
                return text;
            }
        }
    return "none";
}

class GfxKeptCoverageTest : public ::testing::Test {
protected:
    void SetUp() override { qvh::gfx::ForgetKeptCoverage(); }
    void TearDown() override { qvh::gfx::ForgetKeptCoverage(); }
};

// Each case differs from the one before it in one thing that shapes the
// coverage, on the very same points, and is worked out anew (none takes the
// one before's), or in its colour alone, and takes the one before's; each
// gives cairo's pixels in the strip and leaves every other pixel alone.
TEST_F(GfxKeptCoverageTest, EachPaintGivesCairosPixelsAndWhatShapesItIsNeverTakenForAnother) {
    // Each step changes the paint of the step before.
    const struct {
        const char* name;
        bool shapedAsBefore;   // only its colour changes
        std::function<void(PaintCase&)> change;
    } steps[] = {
        {"filled, opaque", false, [](PaintCase&) {}},
        {"filled even-odd", false, [](PaintCase& p) { p.rule = CAIRO_FILL_RULE_EVEN_ODD; }},
        {"filled even-odd, translucent", true, [](PaintCase& p) { p.alpha = 0.45; }},
        {"filled even-odd, nearly opaque", true, [](PaintCase& p) { p.alpha = 0.998; }},
        {"filled even-odd, coarser curves", false, [](PaintCase& p) { p.tolerance = 0.6; }},
        {"stroked 3, mitred", false, [](PaintCase& p) { p = PaintCase{}, p.stroke = true; }},
        {"stroked 3.5", false, [](PaintCase& p) { p.width = 3.5; }},
        {"stroked 3.5, round joins", false, [](PaintCase& p) { p.join = CAIRO_LINE_JOIN_ROUND; }},
        {"stroked 3.5, round joins and caps", false, [](PaintCase& p) { p.cap = CAIRO_LINE_CAP_ROUND; }},
        {"dashed", false, [](PaintCase& p) { p.dashes = {9, 4, 2, 4}; }},
        {"dashed from further on", false, [](PaintCase& p) { p.dashOffset = 5; }},
        {"dashed in a stretched space", false, [](PaintCase& p) { p.matrix = {2, 0, 0.5, 1, 0, 0}; }},
        {"dashed in a stretched space, translucent", true, [](PaintCase& p) { p.alpha = 0.3, p.red = 1; }},
    };
    std::vector<PaintCase> cases;
    PaintCase paint;
    for (const auto& step : steps) {
        step.change(paint);
        paint.name = step.name;
        paint.shapedAsBefore = step.shapedAsBefore;
        cases.push_back(paint);
    }

    cairo_path_t* path = DevicePath(0, 0);
    for (const PaintCase& each : cases) {
        const qvh::gfx::KeptCoverageCounts before = qvh::gfx::KeptCoverageCountsSoFar();
        std::vector<uint32_t> kept;
        ASSERT_TRUE(KeptPixels(each, path, &kept)) << each.name;
        const std::vector<uint32_t> cairos = CairosPixels(each, path);
        EXPECT_EQ(FirstDifference(kept, cairos), "none") << each.name;
        EXPECT_EQ(FirstDifference(kept, Background(), true), "none") << each.name << ": painted outside the strip";
        const qvh::gfx::KeptCoverageCounts after = qvh::gfx::KeptCoverageCountsSoFar();
        if (each.shapedAsBefore) {
            EXPECT_EQ(after.kept - before.kept, 1) << each.name << ": the coverage of the same shape not found";
        } else {
            EXPECT_EQ(after.made - before.made, 1) << each.name << ": taken for another paint's coverage";
            EXPECT_EQ(after.kept - before.kept, 0) << each.name;
        }
    }
    cairo_path_destroy(path);
}

// The same paint moved by whole pixels, sideways and up and down, finds its
// coverage kept (its pixels still cairo's); moved by part of a pixel it is
// worked out again.
TEST_F(GfxKeptCoverageTest, APathMovedByWholePixelsFindsItsCoverageKept) {
    PaintCase stroke;
    stroke.name = "stroked";
    stroke.stroke = true;
    stroke.width = 2.5;
    stroke.dashes = {7, 3};
    PaintCase fill;
    fill.name = "filled";
    fill.alpha = 0.6;
    const struct {
        double dx, dy;
        bool kept;
    } moves[] = {{0, 0, false}, {-47, 0, true}, {-94, 0, true}, {-141, 3, true}, {-141.5, 3, false},
                 {-188.5, 3, true}, {-188.5, 3.25, false}};
    for (const PaintCase& paint : {stroke, fill})
        for (const auto& move : moves) {
            cairo_path_t* path = DevicePath(move.dx, move.dy);
            const qvh::gfx::KeptCoverageCounts before = qvh::gfx::KeptCoverageCountsSoFar();
            std::vector<uint32_t> kept;
            ASSERT_TRUE(KeptPixels(paint, path, &kept));
            const qvh::gfx::KeptCoverageCounts after = qvh::gfx::KeptCoverageCountsSoFar();
            EXPECT_EQ(FirstDifference(kept, CairosPixels(paint, path)), "none")
                << paint.name << " moved by " << move.dx << ", " << move.dy;
            EXPECT_EQ(after.kept - before.kept, move.kept ? 1 : 0) << paint.name << " moved by " << move.dx;
            cairo_path_destroy(path);
        }
}

// A path whose rows are too many to keep whole is worked out over the rows
// of the strip it paints, and still gives cairo's pixels there.
TEST_F(GfxKeptCoverageTest, APathTooTallToKeepWholeIsWorkedOutOverTheStripsRows) {
    PaintCase paint;
    paint.stroke = true;
    cairo_path_t* path = DevicePath(0, 0);
    std::vector<uint32_t> kept;
    ASSERT_TRUE(KeptPixels(paint, path, &kept, {0, -50000, kWidth, 50000}));
    EXPECT_EQ(FirstDifference(kept, CairosPixels(paint, path)), "none");
    cairo_path_destroy(path);
}

// What it cannot give as cairo would: another operator, a source other than
// one colour, no antialiasing, a band too large to keep. Nothing painted.
TEST_F(GfxKeptCoverageTest, PaintsItCannotGiveAreLeftUntouched) {
    cairo_path_t* path = DevicePath(0, 0);
    const struct {
        const char* name;
        std::function<void(cairo_t*)> set;
        int right;
    } refused[] = {
        {"source operator", [](cairo_t* c) { cairo_set_operator(c, CAIRO_OPERATOR_SOURCE); }, kWidth},
        {"a gradient",
         [](cairo_t* c) {
             cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 100, 0);
             cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 0, 0);
             cairo_pattern_add_color_stop_rgb(gradient, 1, 0, 0, 1);
             cairo_set_source(c, gradient);
             cairo_pattern_destroy(gradient);
         },
         kWidth},
        {"no antialiasing", [](cairo_t* c) { cairo_set_antialias(c, CAIRO_ANTIALIAS_NONE); }, kWidth},
        {"a band of 40,000 columns", [](cairo_t*) {}, 40000},
    };
    for (const auto& each : refused) {
        std::vector<uint32_t> pixels = Background();
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* attributes = cairo_create(scratch);
        cairo_set_source_rgb(attributes, 0, 0, 0);
        each.set(attributes);
        qvh::gfx::PastSidesPaint past;
        past.path = path;
        EXPECT_FALSE(qvh::gfx::PaintThroughKeptCoverage(attributes, past, {0, 0, each.right, kHeight},
                                                        reinterpret_cast<unsigned char*>(pixels.data()), kWidth * 4,
                                                        0, 0, kStrip))
            << each.name;
        EXPECT_EQ(FirstDifference(pixels, Background()), "none") << each.name;
        cairo_destroy(attributes);
        cairo_surface_destroy(scratch);
    }
    cairo_path_destroy(path);
}

} // namespace
