#pragma once
// A layout window that may draw on the GPU: the imaging glue loaded, the
// session started with a usable GPU report on a screen large enough, and
// a document whose first spread carries an ellipse, shown in a window of
// 640 x 480. The tests add their own items before the window opens.
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "../gpu/gpu_test_support.h"
#include "../window/layout_open_window_test_support.h"
#include "private/imaging/TYVGlue.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "render/LayoutRenderer.h"
#include "gfx/gruser.h"
#include "runtime/event_loop.h"
#include "toolkit/ui_window.h"
#include "win/document_window.h"
#include "win/windows_system.h"
#include "testkit/host_hooks.h"

namespace open_window_test {

class GPUWindowTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        TYV_NT_MT::test::ResetGlueForTesting();
        ASSERT_EQ(TYV_NT_MT::LoadImagingGlue(GRUser::Instance()->GetAddrProc()), 1);
        // The start-up services read the report, and the session's GPU
        // information judges it usable.
        StartGPUSnifferAtLoad();
        qvh::SetScreenSize(2560, 1440);
        fFolders.WriteReport(gpu_test::UsableReport());
        host().RunStartupServices();
        qvh::model::ItemSpec ellipse;
        ellipse.kind = "ellipse";
        ellipse.bounds = {60.5, 80.25, 380.75, 330.5};
        ellipse.fill = ItemColor::RGB(0x3366CC);
        ellipse.stroke = ItemColor::RGB(0x202020);
        ellipse.strokeWeight = 1.5;
        item = AddItem(ellipse);
    }
    void TearDown() override {
        renderer.reset();
        OpenWindowTest::TearDown();
        TYV_NT_MT::test::ResetGlueForTesting();
    }

    // Adds `spec` to the top layer of the document's first spread.
    UID AddItem(const qvh::model::ItemSpec& spec) {
        qvh::model::BuildingScope building(document);
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
        const UID parent = qvh::model::SpreadLayerFor(document, spreads->GetNthSpreadUID(0),
                                                      layers->GetNthLayerUID(layers->GetCount() - 1), false);
        return qvh::model::AddItem(document, parent, spec);
    }
    // Opens the document's window and finds its view, renderer and toolkit window.
    void OpenGPUWindow() {
        window = Open(document);
        ASSERT_TRUE(window);
        DocumentPresentation::From(window)->SetSize({640, 480});
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        renderer = InterfacePtr<ILayoutRenderer>(view, IID_ILAYOUTRENDERER);
        layoutRenderer = dynamic_cast<LayoutRenderer*>(renderer.get());
        ASSERT_TRUE(layoutRenderer);
        InterfacePtr<IWindow> iwindow(window, IID_IWINDOW);
        ui = iwindow ? iwindow->GetUIWindow() : nullptr;
        ASSERT_TRUE(ui);
    }

    void Paint() { host().GetEventLoop().RunUntilIdle(); }

    // The window's device pixels under the view.
    std::vector<uint32_t> ViewPixels() const {
        cairo_surface_t* s = ui->GetSurface();
        cairo_surface_flush(s);
        const RECT box = view->GetBBox();
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        std::vector<uint32_t> pixels;
        for (int y = box.top; y < box.bottom - 1; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            pixels.insert(pixels.end(), row + box.left, row + box.right - 1);
        }
        return pixels;
    }
    // What a GPU that drew nothing would leave: the view's pixels black.
    void BlackenView() {
        cairo_surface_t* s = ui->GetSurface();
        cairo_t* cr = cairo_create(s);
        const RECT box = view->GetBBox();
        cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_mark_dirty(s);
    }

    gpu_test::ScopedGPUFolders fFolders;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    InterfacePtr<ILayoutRenderer> renderer;
    LayoutRenderer* layoutRenderer = nullptr;
    qelui::ui::UI_Window* ui = nullptr;
    UID item = kInvalidUID;  // the ellipse
};

} // namespace open_window_test
