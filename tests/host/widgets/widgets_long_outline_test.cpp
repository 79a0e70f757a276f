// The outline of a path of many thousand points, drawn into an offscreen's
// port, comes back byte for byte as a fresh drawing gives it: when the port
// puts back the pixels of the same drawing over the same pixels, and when
// anything it depends on changed (the points through a command and its
// undo, the view's matrix, the pixels underneath), and when the port uses
// again the coverage it worked out for the same points and matrix over
// other pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "cmd/path_commands.h"
#include "cmd/undo_history.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "testkit/picture.h"
#include "testkit/testkit.h"
#include "widgets/handle_shape.h"
#include "testkit/host_hooks.h"

namespace {

constexpr int kSize = 420;

std::vector<ZQPathPoint> Star(int n, double inner, double outer) {
    std::vector<ZQPathPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, r = i % 2 ? inner : outer;
        points.push_back(ZQPathPoint::Corner({200 + r * std::cos(a), 200 + r * std::sin(a)}));
    }
    return points;
}

class LongOutlineTest : public qvh::test::HostTest {
protected:
    void TearDown() override {
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }

    // An image of `width` x kSize with the background `kind` (0: bands of
    // grey, 1: a gradient).
    static cairo_surface_t* Background(int width, int kind) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, kSize);
        cairo_t* cr = cairo_create(surface);
        if (kind == 0) {
            for (int y = 0; y < kSize; y += 30) {
                cairo_set_source_rgb(cr, 0.5 + 0.01 * (y % 40), 0.8, 0.7);
                cairo_rectangle(cr, 0, y, width, 30);
                cairo_fill(cr);
            }
        } else {
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kSize, kSize);
            cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 1, 0.9);
            cairo_pattern_add_color_stop_rgb(gradient, 1, 0.2, 0.3, 0.4);
            cairo_set_source(cr, gradient);
            cairo_paint(cr);
            cairo_pattern_destroy(gradient);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        return surface;
    }

    // The item's outline drawn as a hover draws it, through a pixel-exact
    // port over `surface`, the pasteboard placed on it by `toSurface`.
    void DrawOutline(cairo_surface_t* surface, const ZQMatrix& toSurface) {
        InterfacePtr<IViewPort> viewPort(qvh::gfx::CreateRasterPort(surface));
        InterfacePtr<IGraphicsPort> port(viewPort.get(), IID_IGRAPHICSPORT);
        ASSERT_TRUE(port);
        InterfacePtr<IHandleShape> shape(item, IID_IPATHHANDLESHAPE);
        ASSERT_TRUE(shape);
        port->SetCurrentMatrix(toSurface);
        GraphicsData gd;
        gd.graphicsPort = port.get();
        shape->DrawControlPointPath(&gd, 0);
    }

    // The outline over background `kind`, drawn twice on images of the
    // window's width (the second time the port may put the first one's
    // pixels back), each the same as on a wider image (a drawing of its own,
    // as the width differs).
    void ExpectFreshPixels(const ZQMatrix& toSurface, int kind) {
        // Each reference is wider than the last: never the same drawing again.
        cairo_surface_t* reference = Background(kSize + ++fWider, kind);
        std::vector<cairo_surface_t*> drawn = {Background(kSize, kind), Background(kSize, kind)};
        for (cairo_surface_t* s : drawn) DrawOutline(s, toSurface);
        DrawOutline(reference, toSurface);
        cairo_surface_flush(reference);
        const int refStride = cairo_image_surface_get_stride(reference);
        int changed = 0;
        for (cairo_surface_t* s : drawn) {
            cairo_surface_flush(s);
            const int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; y < kSize; ++y) {
                const unsigned char* a = cairo_image_surface_get_data(s) + static_cast<size_t>(y) * stride;
                const unsigned char* b = cairo_image_surface_get_data(reference) + static_cast<size_t>(y) * refStride;
                ASSERT_EQ(std::memcmp(a, b, static_cast<size_t>(kSize) * 4), 0) << "row " << y;
            }
        }
        // The outline was drawn at all.
        cairo_surface_t* plain = Background(kSize, kind);
        changed = static_cast<int>(qvh::test::DifferentPixels(plain, drawn[0]));
        EXPECT_GT(changed, 1000);
        cairo_surface_destroy(plain);
        for (cairo_surface_t* s : drawn) cairo_surface_destroy(s);
        cairo_surface_destroy(reference);
        // The last drawing left to be remembered is at `fLeave` over the
        // grey bands: what the next step's first drawing may wrongly take
        // for its own when it differs only by what changed in between.
        cairo_surface_t* leave = Background(kSize, 0);
        DrawOutline(leave, fLeave);
        cairo_surface_destroy(leave);
    }

    UIDRef item;
    ZQMatrix fLeave;
    int fWider = 0;
};

TEST_F(LongOutlineTest, TheOutlineIsTheFreshDrawingsWhateverChangedBetweenDrawings) {
    IDocument* doc = qvh::model::NewDocument("outline");
    {
        qvh::model::BuildingScope building(doc);
        const UID layer = qvh::model::AddLayer(doc, "Layer 1");
        const UID spread = qvh::model::AddSpread(doc, {});
        qvh::model::PageSpec page;
        page.size = {400, 400};
        qvh::model::AddPage(doc, spread, page);
        qvh::model::ItemSpec star;
        star.kind = "polygon";
        star.points = Star(3000, 120, 180);
        star.fill = ItemColor::RGB(0xcc6633);
        item = UIDRef(doc->GetDataBase(),
                      qvh::model::AddItem(doc, qvh::model::SpreadLayerFor(doc, spread, layer, false), star));
    }
    ASSERT_GT(Star(3000, 120, 180).size(), PathHandleShape::kStrokeRun);
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    ASSERT_TRUE(transform);
    // The item's inner origin where the surface's (5, 5) is.
    const ZQMatrix pasteboardToItem = transform->GetInnerToPasteboardMatrix().Inverse();
    const ZQMatrix atFull = pasteboardToItem * ZQMatrix::Translation(5.25, 5.5);
    const ZQMatrix atHalf = pasteboardToItem * ZQMatrix{0.5, 0, 0, 0.5, 60.3, 40.1};
    fLeave = atFull;

    {
        SCOPED_TRACE("as it is");
        ExpectFreshPixels(atFull, 0);
    }
    {
        SCOPED_TRACE("over other pixels");
        ExpectFreshPixels(atFull, 1);
    }
    {
        SCOPED_TRACE("at another zoom");
        ExpectFreshPixels(atHalf, 0);
    }
    {
        SCOPED_TRACE("scrolled by a part of a pixel");
        ExpectFreshPixels(pasteboardToItem * ZQMatrix::Translation(42.75, -7.5), 0);
    }
    {
        SCOPED_TRACE("back where it was, over other pixels");
        ExpectFreshPixels(atFull, 1);
    }
    InterfacePtr<ICommand> replace(CmdUtils::CreateCommand(kReplacePathPointsCmdBoss));
    ASSERT_TRUE(replace);
    replace->SetItemList(UIDList(item.GetDataBase(), item.GetUID()));
    InterfacePtr<IPathCmdData> data(replace.get(), IID_IPATHCMDDATA);
    data->Set(0, 0, 0);
    data->SetPoints(Star(3000, 60, 180), 0);  // the same bounds
    ASSERT_EQ(CmdUtils::ProcessCommand(replace.get()), kSuccess);
    {
        SCOPED_TRACE("after its points changed");
        ExpectFreshPixels(atFull, 0);
    }
    ASSERT_TRUE(qvh::UndoHistory(item.GetDataBase()).Undo());
    {
        SCOPED_TRACE("after the change was undone");
        ExpectFreshPixels(atFull, 0);
    }
    {
        SCOPED_TRACE("after the undo, over other pixels");
        ExpectFreshPixels(atFull, 1);
    }
}

} // namespace
