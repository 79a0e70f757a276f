// A pixel-exact raster port paints fills of axis-aligned rectangles and the
// hairline outline of one in an opaque colour itself: the pixels must be
// cairo's own, byte for byte, wherever the rectangles lie on the pixel grid
// (cairo's fixed-point units), whatever lies under them and whatever clip
// holds them. Each scene is painted twice, by the port itself and by cairo,
// and the two surfaces compared.
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/rectangle_paint.h"
#include "gfx/view_port.h"
#include "testkit/testkit.h"
#include "testkit/picture.h"
#include "testkit/regions.h"
#include "testkit/host_hooks.h"

namespace {

using qvh::test::RegionOf;

constexpr int kWidth = 160;  // view units
constexpr int kHeight = 120;

struct Scene {
    const char* name;
    float scale;                // device pixels a view unit
    std::vector<RECT> region;   // the paint's update region, view units
    std::function<void(IGraphicsPort*)> draw;
};

// Outlines of boxes at fractional places and sizes, as a selection's item
// outlines lie at a zoom: from a sliver to a wide frame, some crossing the
// surface's sides and the region's edges.
void BoxOutlines(IGraphicsPort* port) {
    port->SetLineWidth(0);
    const ZQReal sizes[][2] = {{5.04, 5.04}, {0.3, 7.2}, {7.2, 0.0}, {12.5, 3.25}, {61.7, 40.1}, {1, 1}};
    int n = 0;
    for (const auto& size : sizes)
        for (ZQReal y = -3.6; y < kHeight; y += 19.37)
            for (ZQReal x = -4.1; x < kWidth; x += 23.0 + 0.13 * (n % 3), ++n) {
                port->SetRGBColor(0.31 * (n % 3), 0.6, 1.0 - 0.1 * (n % 4));
                port->NewPath();
                port->MoveTo(x, y);
                port->LineTo(x + size[0], y);
                port->LineTo(x + size[0], y + size[1]);
                port->LineTo(x, y + size[1]);
                port->ClosePath();
                port->Stroke();
            }
}

// Handle squares on whole and half pixels, and the same square twice at one
// place (the second blended over the first).
void HandleSquares(IGraphicsPort* port) {
    int n = 0;
    for (ZQReal y = -2; y < kHeight + 2; y += 7.25)
        for (ZQReal x = -2; x < kWidth + 2; x += 9.5, ++n) {
            port->SetRGBColor(n % 2 ? 1.0 : 0.0, 0.5, 0.25);
            port->NewPath();
            port->AddRectToPath({x - 2.5, y - 2.5, x + 2.5, y + 2.5});
            port->AddRectToPath({x + 3, y - 1.5, x + 6, y + 1.5});
            port->Fill();
        }
    port->NewPath();
    port->AddRectToPath({40.25, 40.25, 44.75, 44.75});
    port->Fill();
    port->NewPath();
    port->AddRectToPath({40.25, 40.25, 44.75, 44.75});
    port->Fill();
}

// A selection's highlight: each box's outline, then its eight handle
// squares in one path, for boxes from a few pixels (squares that overlap or
// share a pixel) to wider than the view (the outline crossing the surface's
// sides), on whole and fractional places.
void SelectionHighlights(IGraphicsPort* port) {
    port->SetLineWidth(0);
    const ZQRect boxes[] = {{20.3, 15.6, 140.8, 104.1}, {-10.5, 5.25, 175.25, 115.5}, {30, 30, 33.5, 34},
                            {50.1, 60.2, 57.9, 61.3}, {90.6, 20.4, 96.1, 27.9}, {3.75, 80.25, 70.5, 118.75}};
    int n = 0;
    for (const ZQRect& b : boxes) {
        port->SetRGBColor(0.31, 0.6 - 0.05 * n, 1.0);
        port->NewPath();
        port->AddRectToPath(b);
        port->Stroke();
        port->NewPath();
        const ZQReal xs[3] = {b.left, (b.left + b.right) / 2, b.right}, ys[3] = {b.top, (b.top + b.bottom) / 2, b.bottom};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != 1 || j != 1)
                    port->AddRectToPath({std::floor(xs[i]) - 2.5, std::floor(ys[j]) - 2.5, std::floor(xs[i]) + 2.5,
                                         std::floor(ys[j]) + 2.5});
        port->Fill();
        ++n;
    }
}

// Slanted shapes: triangles, a zigzag hairline with sharp miters, a box
// turned by the port's matrix; and, painted by cairo alone among them, a
// half-transparent fill and a curve.
void SlantedShapes(IGraphicsPort* port) {
    port->SetLineWidth(0);
    for (int i = 0; i < 12; ++i) {
        const ZQReal x = 3.3 + i * 12.9, y = 5.7 + (i % 5) * 21.1;
        port->SetRGBColor(0.9, 0.1 * i / 2, 0.2);
        port->NewPath();
        port->MoveTo(x, y);
        port->LineTo(x + 9.1, y + 2.6);
        port->LineTo(x + 3.4, y + 8.8);
        port->ClosePath();
        if (i % 2) port->Fill();
        else port->Stroke();
    }
    port->NewPath();
    port->MoveTo(2, 100);
    for (int i = 1; i <= 20; ++i) port->LineTo(2 + i * 7.7, 100 + (i % 2 ? 11.3 : 0));
    port->SetRGBColor(0.1, 0.5, 0.9);
    port->Stroke();
    port->Save();
    port->Concat(ZQMatrix{0.955, 0.296, -0.296, 0.955, 80, 20});  // turned by some 17 degrees
    port->NewPath();
    port->AddRectToPath({0, 0, 13.3, 6.1});
    port->Stroke();
    port->NewPath();
    port->AddRectToPath({20, 0, 25, 5});
    port->Fill();
    port->Restore();
    port->SetOpacity(0.5, 0);
    port->NewPath();
    port->AddRectToPath({10.5, 60.5, 30.5, 70.5});
    port->Fill();
    port->SetOpacity(1.0, 0);
    port->NewPath();
    port->MoveTo(100, 60);
    port->CurveTo(110, 50, 120, 80, 130, 60);
    port->Stroke();
}

// Rectangles of every size from under a pixel to dozens, on arbitrary
// fixed-point places, overlapping one another: outlines, fills of one and
// of several (some going round the other way), and one fill of two that
// overlap going round opposite ways (nothing where they meet).
void ScatteredRectangles(IGraphicsPort* port) {
    port->SetLineWidth(0);
    uint32_t seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < 400; ++i) {
        const ZQReal x = (next(kWidth * 256 + 2048) - 1024) / 256.0, y = (next(kHeight * 256 + 2048) - 1024) / 256.0;
        const ZQReal w = next(i % 3 ? 8 * 256 : 40 * 256) / 256.0, h = next(i % 3 ? 8 * 256 : 40 * 256) / 256.0;
        port->SetRGBColor(next(256) / 255.0, next(256) / 255.0, next(256) / 255.0);
        port->NewPath();
        const bool reversed = i % 4 == 1;
        port->MoveTo(x, y);
        if (reversed) {
            port->LineTo(x, y + h);
            port->LineTo(x + w, y + h);
            port->LineTo(x + w, y);
        } else {
            port->LineTo(x + w, y);
            port->LineTo(x + w, y + h);
            port->LineTo(x, y + h);
        }
        port->ClosePath();
        if (i % 5 == 2) port->AddRectToPath({x + 1.3, y - 2.1, x + 4.7, y + 1.9});
        if (i % 2) port->Fill();
        else port->Stroke();
    }
    port->SetRGBColor(0.2, 0.8, 0.4);
    port->NewPath();
    port->MoveTo(20.1, 20.1);
    port->LineTo(40.6, 20.1);
    port->LineTo(40.6, 30.3);
    port->LineTo(20.1, 30.3);
    port->ClosePath();
    port->MoveTo(30.2, 25.5);
    port->LineTo(30.2, 35.7);
    port->LineTo(50.9, 35.7);
    port->LineTo(50.9, 25.5);
    port->ClosePath();
    port->Fill();
}

// Fills of one rectangle too big for the port's own rectangle paint that
// reach past the clip, as a view's pasteboard does a pixel past its sides:
// on whole and fractional places, opaque and half transparent, one going
// round the other way.
void PastTheClipFills(IGraphicsPort* port) {
    port->SetRGBColor(0.85, 0.86, 0.9);
    port->FillRect({-1, -1, kWidth + 1, kHeight + 1});
    port->SetRGBColor(0.3, 0.7, 0.2);
    port->FillRect({-3.3, 10.45, kWidth + 0.7, 100.2});
    port->SetOpacity(0.5, 0);
    port->SetRGBColor(0.9, 0.2, 0.1);
    port->FillRect({5.1, -2.6, 150.35, kHeight + 4.1});
    port->SetOpacity(1.0, 0);
    port->SetRGBColor(0.1, 0.2, 0.8);
    port->NewPath();
    port->MoveTo(-0.6, 3.3);
    port->LineTo(-0.6, 117.9);
    port->LineTo(kWidth + 0.4, 117.9);
    port->LineTo(kWidth + 0.4, 3.3);
    port->ClosePath();
    port->Fill();
}

class GfxPortRectanglePaintTest : public qvh::test::HostTest {
protected:
    void TearDown() override {
        qvh::gfx::SetPortsPaintRectangles(true);
        qvh::test::HostTest::TearDown();
    }

    // A surface of the scene's size with something under the paint in
    // every pixel: colours and levels of transparency that change from
    // pixel to pixel, premultiplied as cairo keeps them.
    static cairo_surface_t* Background(const Scene& scene) {
        const int w = static_cast<int>(kWidth * scene.scale), h = static_cast<int>(kHeight * scene.scale);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t a = (x * 7 + y * 13) % 4 == 0 ? 255 : static_cast<uint32_t>((x * 31 + y * 17) % 256);
                auto channel = [&](int k) { return static_cast<uint32_t>((x * (k + 3) + y * (k + 5) * 7) % 256) * a / 255; };
                const uint32_t pixel = a << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
                std::memcpy(data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, &pixel, 4);
            }
        cairo_surface_mark_dirty(surface);
        return surface;
    }

    static cairo_surface_t* Paint(const Scene& scene, bool byThePort) {
        qvh::gfx::SetPortsPaintRectangles(byThePort);
        cairo_surface_t* surface = Background(scene);
        {
            InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
            InterfacePtr<IRasterPort> raster(viewPort.get(), IID_IRASTERPORT);
            if (raster) raster->SetScale(scene.scale);
            HRGN region = RegionOf(scene.region);
            ViewPortGraphicsContext context(viewPort.get(), ZQMatrix{}, nullptr, region);
            DeleteObject(region);
            InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
            // The same scene twice, the second over the first.
            if (port)
                for (int pass = 0; pass < 2; ++pass) scene.draw(port.get());
        }
        cairo_surface_flush(surface);
        return surface;
    }
};

TEST_F(GfxPortRectanglePaintTest, RectanglesGiveCairosOwnPixelsWhereverTheyLie) {
    const std::vector<RECT> whole = {{0, 0, kWidth, kHeight}};
    // Regions of several rectangles, as a selection's update region is.
    const std::vector<RECT> parts = {{0, 0, 50, 40}, {50, 10, 110, 60}, {20, 70, 160, 120}, {120, 0, 160, 30}};
    const std::vector<Scene> scenes = {
        {"outlines at 100", 1.0f, whole, BoxOutlines},
        {"outlines at 150 in parts", 1.5f, parts, BoxOutlines},
        {"outlines at 200", 2.0f, whole, BoxOutlines},
        {"squares at 100 in parts", 1.0f, parts, HandleSquares},
        {"squares at 150", 1.5f, whole, HandleSquares},
        {"slanted at 100", 1.0f, whole, SlantedShapes},
        {"slanted at 150 in parts", 1.5f, parts, SlantedShapes},
        {"a region edge inside a device pixel", 1.5f, {{0, 0, 33, 41}, {33, 0, 97, 120}}, BoxOutlines},
        {"scattered at 100", 1.0f, whole, ScatteredRectangles},
        {"scattered at 125 in parts", 1.25f, parts, ScatteredRectangles},
        {"highlights at 100", 1.0f, whole, SelectionHighlights},
        {"highlights at 250 in parts", 2.5f, parts, SelectionHighlights},
        {"highlights at 150", 1.5f, whole, SelectionHighlights},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        cairo_surface_t* cairos = Paint(scene, false);
        cairo_surface_t* byThePort = Paint(scene, true);
        EXPECT_EQ(qvh::test::DifferentPixels(cairos, byThePort), 0);
        // Something was painted over the background at all.
        cairo_surface_t* untouched = Background(scene);
        EXPECT_GT(qvh::test::DifferentPixels(untouched, byThePort), 100);
        cairo_surface_destroy(untouched);
        cairo_surface_destroy(byThePort);
        cairo_surface_destroy(cairos);
    }
}

// The port's clip changed between paints (a paint going over the rectangles
// of its update region one by one), the same shapes painted under each, and
// a clip off whole pixels (cairo's own to paint) among them.
TEST_F(GfxPortRectanglePaintTest, ClipsChangingBetweenPaintsGiveCairosOwnPixels) {
    const Scene scene{"changing clips", 1.5f, {{0, 0, kWidth, kHeight}}, [](IGraphicsPort* port) {
                          const ZQRect clips[] = {{0, 0, 60, 120}, {60, 0, 160, 50}, {60, 50, 160, 120}, {10.3, 10.7, 90.2, 80.9}};
                          for (const ZQRect& clip : clips) {
                              port->PushClip();
                              port->ClipToRect(clip);
                              BoxOutlines(port);
                              HandleSquares(port);
                              port->PopClip();
                          }
                      }};
    cairo_surface_t* cairos = Paint(scene, false);
    cairo_surface_t* byThePort = Paint(scene, true);
    EXPECT_EQ(qvh::test::DifferentPixels(cairos, byThePort), 0);
    cairo_surface_destroy(byThePort);
    cairo_surface_destroy(cairos);
}

// Fills reaching past the port's clip, each clip on its own and then a
// whole-pixel one with another inside it (on whole pixels or not), at scales where the
// fills are too big for the port's own rectangle paint.
TEST_F(GfxPortRectanglePaintTest, FillsPastTheClipGiveCairosOwnPixels) {
    struct Case {
        const char* name;
        float scale;
        std::vector<ZQRect> clips;  // intersected, view units
    };
    const std::vector<Case> cases = {
        {"inside the view at 200", 2.0f, {{0, 0, 150, 110}}},
        {"a band across at 200", 2.0f, {{0, 30.5, 160, 60}}},
        {"a column at 250", 2.5f, {{40.2, 0, 80, 120}}},
        {"whole and off whole pixels at 200", 2.0f, {{10, 10, 150, 110}, {20.3, 15.7, 130.1, 90.9}}},
        {"two whole-pixel clips at 200", 2.0f, {{10, 10, 150, 110}, {20, 15.5, 130.5, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene scene{c.name, c.scale, {{0, 0, kWidth, kHeight}}, [&](IGraphicsPort* port) {
                              port->PushClip();
                              for (const ZQRect& clip : c.clips) port->ClipToRect(clip);
                              PastTheClipFills(port);
                              port->PopClip();
                          }};
        cairo_surface_t* cairos = Paint(scene, false);
        cairo_surface_t* byThePort = Paint(scene, true);
        EXPECT_EQ(qvh::test::DifferentPixels(cairos, byThePort), 0);
        cairo_surface_t* untouched = Background(scene);
        EXPECT_GT(qvh::test::DifferentPixels(untouched, byThePort), 1000);
        cairo_surface_destroy(untouched);
        cairo_surface_destroy(byThePort);
        cairo_surface_destroy(cairos);
    }
}

} // namespace
