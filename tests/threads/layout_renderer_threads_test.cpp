// The renderer's cached path on the draw threads: a layout window drawn into
// its own background offscreen comes out byte for byte the same whether the
// bands are drawn on the main thread alone or by the workers, frame after
// frame (the later frames replay the spreads' cached graphics). Also run
// under ThreadSanitizer, which sees the workers race on any state of the
// recorded graphics, their visibility or the offscreen's rows.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <thread>
#include <vector>

#include "public/interfaces/ILayoutRenderer.h"
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "render/bands/LayoutDrawThreadsMgr.h"
#include "render/LayoutRenderer.h"
#include "private/imaging/TYVGlue.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/gruser.h"
#include "gfx/offscreen.h"
#include "gfx/theme_colors.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/panorama.h"
#include "win/document_window.h"

#include "../layout/window/layout_open_window_test_support.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/host_hooks.h"

namespace open_window_test {
namespace {

namespace model = qvh::model;

// A window on three spreads of a page each, with a few squares on each.
class LayoutRendererThreadsTest : public OpenWindowTest {
protected:
    void SetUp() override {
        TYV_NT_MT::test::ResetGlueForTesting();
        ASSERT_EQ(TYV_NT_MT::LoadImagingGlue(GRUser::Instance()->GetAddrProc()), 1);
        OpenWindowTest::SetUp();
        doc = NewPageDocument("Threads", 3, [](int, IDocument* doc, UID parent) {
            for (int k = 0; k < 5; ++k) {
                model::ItemSpec item;
                item.kind = "rect";
                item.bounds = {50.0 + 90 * k, 60.0 + 120 * k, 170.0 + 90 * k, 400.0 + 70 * k};
                item.fill = ItemColor::RGB(k % 2 ? 0x2040C0u : 0xC04020u);
                model::AddItem(doc, parent, item);
            }
        });
        window = Open(doc);
        ASSERT_TRUE(window);
        DocumentPresentation::From(window)->SetSize({900, 700});
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        renderer = InterfacePtr<ILayoutRenderer>(view, IID_ILAYOUTRENDERER);
        ASSERT_TRUE(renderer);
        flags = qvh::test::HostScrollDrawFlags();
        ASSERT_TRUE(flags);
        savedFlags = flags->GetLayoutDrawFlags();
    }
    void TearDown() override {
        if (flags) flags->SetLayoutDrawFlags(savedFlags);
        renderer.reset();
        OpenWindowTest::TearDown();
        TYV_NT_MT::test::ResetGlueForTesting();
    }

    std::vector<unsigned char> DrawView() {
        InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
        InterfacePtr<IOffscreen> offscreen(cache->GetOffscreen(view));
        InterfacePtr<IViewPort> port(offscreen ? offscreen->QueryViewPort() : nullptr);
        QLPlatformBitmap* bitmap = offscreen ? offscreen->QueryPlatformBitmap() : nullptr;
        if (!port || !bitmap) return {};
        EXPECT_TRUE(static_cast<LayoutRenderer*>(renderer.get())->UsesCachedPath(bitmap));
        const RECT box = view->GetBBox();
        // Other bytes first, so that a band left undrawn shows.
        InterfacePtr<IGraphicsPort> graphics(port.get(), IID_IGRAPHICSPORT);
        graphics->SetRGBColor(1.0, 0.0, 1.0);
        graphics->FillRect(ZQRect{ZQReal(box.left), ZQReal(box.top), ZQReal(box.right), ZQReal(box.bottom)});
        HRGN region = CreateRectRgnIndirect(&box);
        {
            QLOffscreenGraphicsContext context(port.get(), view->GetContentToWindowMatrix(), view, region);
            renderer->DrawDocument(&context, &region, bitmap, nullptr);
        }
        DeleteObject(region);
        cairo_surface_flush(offscreen->GetPlatformOffscreen()->GetSurface());
        const PlatformBitmapInfo info = bitmap->GetPlatformBitmapInfo();
        const auto* bytes = static_cast<const unsigned char*>(info.baseAddress);
        std::vector<unsigned char> out(bytes, bytes + info.rowBytes * (info.bounds.bottom - info.bounds.top));
        bitmap->Release();
        return out;
    }

    IDocument* doc = nullptr;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    InterfacePtr<ILayoutRenderer> renderer;
    CScrollDrawFlagsUtils* flags = nullptr;
    uint32 savedFlags = 0;
};

TEST_F(LayoutRendererThreadsTest, TheWorkersDrawTheViewByteForByteAsTheMainThreadFrameAfterFrame) {
    ASSERT_TRUE(TYV_NT_MT::BindZEBGraphicProcs() && TYV_NT_MT::BindZEBGraphicGroupProcs())
        << "the host's imaging library does not make graphics";
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    panorama->SetScaleFactors(0.3, 0.3);
    panorama->ScrollViewCenterTo({300, 1400});
    flags->SetLayoutDrawFlags(kLayoutDrawFlagCachedPath);
    const std::vector<unsigned char> single = DrawView();
    ASSERT_FALSE(single.empty());
    flags->SetLayoutDrawFlags(kLayoutDrawFlagCachedPath | kLayoutDrawFlagMultiThreaded);
    for (int frame = 0; frame < 4; ++frame) {
        std::vector<unsigned char> many = DrawView();
        EXPECT_TRUE(many == single) << "frame " << frame;
    }
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(LayoutDrawThreadsMgr::Instance().GetThreadCount(), 0u) << "no worker ran";
    }
}

} // namespace
} // namespace open_window_test
