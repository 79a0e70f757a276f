// A raster port over an offscreen's surface draws each part of its area as a
// drawing of the whole area draws it, byte for byte, whatever the region the
// drawing is clipped to: what scrolling needs when it moves the pixels and
// draws only the strips it uncovered. Region edges on whole view units are
// widened to whole device pixels; the content's own clip edges are not.
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "testkit/testkit.h"
#include "testkit/picture.h"
#include "testkit/regions.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::RegionOf;

constexpr int kWidth = 240;  // view units
constexpr int kHeight = 160;

class GfxPortPixelExactTest : public qvh::test::HostTest, public ::testing::WithParamInterface<float> {
protected:
    // A surface for the view area at the scale, transparent.
    cairo_surface_t* NewSurface() const {
        const float s = GetParam();
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(kWidth * s)),
                                          static_cast<int>(std::ceil(kHeight * s)));
    }

    // Ellipses, filled and stroked, that cross the area's edges and each
    // other, and zigzags of sharp corners whose miters reach well past the
    // line, drawn through a context clipped to `region` (view units).
    void Draw(cairo_surface_t* surface, HRGN region) const {
        InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
        ASSERT_TRUE(viewPort);
        InterfacePtr<IRasterPort> raster(viewPort.get(), IID_IRASTERPORT);
        raster->SetScale(GetParam());
        ViewPortGraphicsContext context(viewPort.get(), ZQMatrix::Scaling(1.3, 1.3), nullptr, region);
        InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
        DrawShapes(port.get());
    }
    static void DrawShapes(IGraphicsPort* port) {
        const struct {
            ZQReal cx, cy, rx, ry;
            ZQReal r, g, b;
        } shapes[] = {{90.3, 60.7, 120.2, 70.9, 0.3, 0.7, 0.3}, {20.1, 100.4, 60.3, 40.2, 0.2, 0.4, 0.8},
                      {170.6, 20.2, 50.7, 45.1, 0.8, 0.2, 0.1}, {120.2, 118.8, 14.3, 9.7, 0.9, 0.8, 0.1}};
        constexpr ZQReal k = 0.5522847498;
        for (const auto& e : shapes) {
            port->NewPath();
            port->MoveTo(e.cx + e.rx, e.cy);
            port->CurveTo(e.cx + e.rx, e.cy + k * e.ry, e.cx + k * e.rx, e.cy + e.ry, e.cx, e.cy + e.ry);
            port->CurveTo(e.cx - k * e.rx, e.cy + e.ry, e.cx - e.rx, e.cy + k * e.ry, e.cx - e.rx, e.cy);
            port->CurveTo(e.cx - e.rx, e.cy - k * e.ry, e.cx - k * e.rx, e.cy - e.ry, e.cx, e.cy - e.ry);
            port->CurveTo(e.cx + k * e.rx, e.cy - e.ry, e.cx + e.rx, e.cy - k * e.ry, e.cx + e.rx, e.cy);
            port->ClosePath();
            port->SetRGBColor(e.r, e.g, e.b);
            port->SetOpacity(0.8, 0);
            port->Fill();
            port->NewPath();
            port->MoveTo(e.cx + e.rx, e.cy);
            port->CurveTo(e.cx + e.rx, e.cy + k * e.ry, e.cx + k * e.rx, e.cy + e.ry, e.cx, e.cy + e.ry);
            port->CurveTo(e.cx - k * e.rx, e.cy + e.ry, e.cx - e.rx, e.cy + k * e.ry, e.cx - e.rx, e.cy);
            port->SetRGBColor(0.1, 0.1, 0.1);
            port->SetOpacity(1.0, 0);
            port->SetLineWidth(1.1);
            port->Stroke();
        }
        // Zigzags across the part edges (x 14-16, 150-152, 200; y 36-38,
        // 120 in view units, under the context's 1.3): a hairline, a wide
        // line and a dashed one.
        const ZQReal widths[] = {0, 2.5, 1};
        for (int z = 0; z < 3; ++z) {
            port->NewPath();
            const ZQReal y = 20 + z * 40;
            port->MoveTo(2, y);
            for (int i = 1; i <= 24; ++i) port->LineTo(2 + i * 7.7, y + (i % 2 ? 22.3 : 0));
            port->SetRGBColor(0.1 * z, 0.5, 0.9 - 0.2 * z);
            port->SetLineWidth(widths[z]);
            const ZQReal dash[] = {3, 1.5};
            port->SetDash(z == 2 ? 2 : 0, dash, 0.5);
            port->Stroke();
        }
        port->SetDash(0, nullptr, 0);
    }

    static size_t Differences(cairo_surface_t* a, cairo_surface_t* b) {
        return static_cast<size_t>(qvh::test::DifferentPixels(a, b));
    }
};

// The area drawn whole, and drawn again part by part (columns, rows, an L
// of two rectangles): every part's pixels are the whole drawing's.
TEST_P(GfxPortPixelExactTest, PartsOfTheAreaDrawnAloneGiveTheWholeDrawingsPixels) {
    cairo_surface_t* whole = NewSurface();
    HRGN all = RegionOf({{0, 0, kWidth, kHeight}});
    Draw(whole, all);
    DeleteObject(all);

    // Part edges on even view units: whole device pixels at every scale
    // here, so that no device pixel belongs to two parts.
    const std::vector<std::vector<RECT>> partitions = {
        {{0, 0, 14, kHeight}, {14, 0, 150, kHeight}, {150, 0, 152, kHeight}, {152, 0, kWidth, kHeight}},
        {{0, 0, kWidth, 36}, {0, 36, kWidth, 38}, {0, 38, kWidth, kHeight}},
        {{0, 0, 200, 120}, {200, 0, kWidth, kHeight}, {0, 120, 200, kHeight}},
    };
    for (size_t i = 0; i < partitions.size(); ++i) {
        SCOPED_TRACE(i);
        cairo_surface_t* parts = NewSurface();
        if (i == 2) {
            // One part is an L of two rectangles, one region.
            HRGN l = RegionOf({partitions[i][1], partitions[i][2]});
            Draw(parts, l);
            DeleteObject(l);
            HRGN rest = RegionOf({partitions[i][0]});
            Draw(parts, rest);
            DeleteObject(rest);
        } else {
            for (const RECT& r : partitions[i]) {
                HRGN part = RegionOf({r});
                Draw(parts, part);
                DeleteObject(part);
            }
        }
        EXPECT_EQ(Differences(whole, parts), 0u);
        cairo_surface_destroy(parts);
    }

    // A region of many parts, as a large selection's update region is: the
    // cells of a checkerboard, black and then white, each colour one region
    // of 48 rectangles that every shape crosses dozens of.
    cairo_surface_t* cells = NewSurface();
    for (int colour = 0; colour < 2; ++colour) {
        std::vector<RECT> rects;
        for (int row = 0; row < kHeight / 20; ++row)
            for (int column = 0; column < kWidth / 20; ++column)
                if ((row + column) % 2 == colour)
                    rects.push_back({column * 20, row * 20, column * 20 + 20, row * 20 + 20});
        HRGN region = RegionOf(rects);
        Draw(cells, region);
        DeleteObject(region);
    }
    EXPECT_EQ(Differences(whole, cells), 0u);
    cairo_surface_destroy(cells);
    cairo_surface_destroy(whole);
}

// One port drawing the parts one after the other, its clip changed between
// them (as a view's paint goes over the rectangles of its update region):
// the same pixels as the whole drawing.
TEST_P(GfxPortPixelExactTest, OnePortDrawingPartAfterPartUnderChangingClipsGivesTheWholeDrawingsPixels) {
    cairo_surface_t* whole = NewSurface();
    HRGN all = RegionOf({{0, 0, kWidth, kHeight}});
    Draw(whole, all);
    DeleteObject(all);

    cairo_surface_t* parts = NewSurface();
    {
        InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(parts));
        ASSERT_TRUE(viewPort);
        InterfacePtr<IRasterPort> raster(viewPort.get(), IID_IRASTERPORT);
        raster->SetScale(GetParam());
        HRGN everything = RegionOf({{0, 0, kWidth, kHeight}});
        ViewPortGraphicsContext context(viewPort.get(), ZQMatrix::Scaling(1.3, 1.3), nullptr, everything);
        DeleteObject(everything);
        InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
        // Part edges on whole device pixels at every scale here (view units
        // under the context's 1.3).
        const ZQRect columns[] = {{0, 0, 40 / 1.3, kHeight / 1.3},
                                  {40 / 1.3, 0, 150 / 1.3, kHeight / 1.3},
                                  {150 / 1.3, 0, kWidth / 1.3, 60 / 1.3},
                                  {150 / 1.3, 60 / 1.3, kWidth / 1.3, kHeight / 1.3}};
        for (const ZQRect& part : columns) {
            port->PushClip();
            port->ClipToRect(part);
            DrawShapes(port.get());
            port->PopClip();
        }
    }
    EXPECT_EQ(Differences(whole, parts), 0u);
    cairo_surface_destroy(parts);
    cairo_surface_destroy(whole);
}

INSTANTIATE_TEST_SUITE_P(Scales, GfxPortPixelExactTest, ::testing::Values(1.0f, 1.5f, 2.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::string(info.param == 1.0f ? "At100" : info.param == 1.5f ? "At150" : "At200");
                         });

// At 1.5 a region edge on an odd view unit lies inside a device pixel: the
// pixel is drawn whole, not blended half. A clip edge of the content (off
// whole view units) keeps its antialiased cut.
class GfxPortSnapTest : public qvh::test::HostTest {};

TEST_F(GfxPortSnapTest, RegionEdgesCoverTheirDevicePixelsWholeContentEdgesStayCut) {
    auto pixel = [](cairo_surface_t* surface, int x, int y) { return qvh::test::ArgbAt(surface, x, y); };
    for (bool contentEdge : {false, true}) {
        SCOPED_TRACE(contentEdge ? "content edge at 3.3" : "region edge at 5");
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30);
        {
            InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
            ASSERT_TRUE(viewPort);
            InterfacePtr<IRasterPort> raster(viewPort.get(), IID_IRASTERPORT);
            raster->SetScale(1.5);
            HRGN region = RegionOf({contentEdge ? RECT{0, 0, 10, 10} : RECT{0, 0, 5, 5}});
            ViewPortGraphicsContext context(viewPort.get(), ZQMatrix{}, nullptr, region);
            DeleteObject(region);
            InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
            if (contentEdge) port->ClipToRect({0, 0, 3.3, 10});
            port->SetRGBColor(1, 0, 0);
            port->FillRect({-10, -10, 40, 40});
        }
        if (!contentEdge) {
            EXPECT_EQ(pixel(surface, 7, 3), 0xFFFF0000u);  // device 7..8 holds view 4.67..5.33
            EXPECT_EQ(pixel(surface, 8, 3), 0u);
            EXPECT_EQ(pixel(surface, 3, 7), 0xFFFF0000u);
            EXPECT_EQ(pixel(surface, 3, 8), 0u);
        } else {
            const uint32_t cut = pixel(surface, 4, 3);  // device 4.95
            EXPECT_NE(cut, 0xFFFF0000u);
            EXPECT_NE(cut, 0u);
            EXPECT_EQ(pixel(surface, 3, 3), 0xFFFF0000u);
        }
        cairo_surface_destroy(surface);
    }
}

} // namespace
