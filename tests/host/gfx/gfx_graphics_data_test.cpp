// The graphics data of a drawing carries the area it updates: the box of
// its context's clip, or none when the context does not clip.
#include <cairo.h>

#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

class GfxGraphicsDataTest : public qvh::test::HostTest {};

TEST_F(GfxGraphicsDataTest, ADrawingCarriesTheBoxOfItsClipAsItsUpdateArea) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 60);
    {
        InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
        ASSERT_TRUE(viewPort);
        InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
        InterfacePtr<IRasterPort> raster(viewPort.get(), IID_IRASTERPORT);
        // Two apart: the box holds both.
        HRGN region = CreateRectRgn(10, 5, 20, 15);
        HRGN other = CreateRectRgn(40, 30, 50, 45);
        CombineRgn(region, region, other, RGN_OR);
        {
            ViewPortGraphicsContext clipped(viewPort.get(), ZQMatrix{}, nullptr, region);
            const GraphicsData gd = MakeGraphicsData(&clipped, port.get(), raster.get(), nullptr);
            EXPECT_TRUE(gd.hasUpdateBox);
            EXPECT_EQ(gd.updateBox, (ZQRect{10, 5, 50, 45}));
        }
        {
            ViewPortGraphicsContext whole(viewPort.get(), ZQMatrix{}, nullptr, nullptr);
            EXPECT_FALSE(MakeGraphicsData(&whole, port.get(), raster.get(), nullptr).hasUpdateBox);
        }
        DeleteObject(other);
        DeleteObject(region);
    }
    cairo_surface_destroy(surface);
}

} // namespace
