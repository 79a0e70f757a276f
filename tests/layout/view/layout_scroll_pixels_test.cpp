// Scrolling a layout window's view on the processor: the panorama blits the
// window's pixels and moves those of the view's background offscreen, and has
// only the strips the scroll uncovers drawn again; a scroll beyond the view
// draws it all again. Each case is checked against a full redraw of the same
// window at the same position, at every view scale factor a window can have:
// byte for byte after a whole redraw, and after a moved one but for the few
// pixels where a shape crosses the view's left or right edge.
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "render/LayoutRenderer.h"
#include "private/imaging/TYVGlue.h"
#include "gfx/gruser.h"
#include "gfx/offscreen.h"
#include "host/host.h"
#include "runtime/event_loop.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "../window/layout_open_window_test_support.h"
#include "toolkit/ui_window.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/panorama.h"
#include "win/document_window.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace open_window_test {
namespace {

struct ScrollCase {
    const char* name;
    int32 dx;  // window pixels the view moves over the content
    int32 dy;
    bool whole;  // beyond the view: everything is drawn again
};

// Window pixels are multiples of 4 so that the content moves by whole device
// pixels at every factor (the panorama snaps its pixel amounts to such
// values: 2 window pixels at 1.5, 4 at 1.25).
const ScrollCase kCases[] = {
    {"RightAndDown", 8, 4, false},
    {"LeftAndUp", -4, -8, false},
    {"BeyondTheView", 0, 900, true},
};
const float kFactors[] = {1.0f, 1.25f, 1.5f, 2.0f};

std::string FactorName(float factor) {
    return factor == 1.0f ? "At100" : factor == 1.25f ? "At125" : factor == 1.5f ? "At150" : "At200";
}

constexpr ZQReal kZoom = 2.0;

// (view scale factor, case, cached draw path allowed)
using ScrollParam = std::tuple<float, int, bool>;

class ScrollPixelsTest : public OpenWindowTest, public ::testing::WithParamInterface<ScrollParam> {
protected:
    void TearDown() override {
        // The view goes with its window, before the glue that releases what
        // its compositor holds.
        panorama.reset();
        controller.reset();
        OpenWindowTest::TearDown();
        TYV_NT_MT::test::ResetGlueForTesting();
    }
    void SetUp() override {
        // The host of the fixture, made again at the scale factor of the case.
        qvh::AssertionLog::Clear();
        qvh::HostConfig config;
        config.printAssertions = false;
        config.viewScaleFactor = std::get<0>(GetParam());
        fHost = std::make_unique<qvh::Host>(config);
        // The imaging glue, as the plug-in loads it: the cached path records
        // and plays back through it.
        TYV_NT_MT::test::ResetGlueForTesting();
        ASSERT_EQ(TYV_NT_MT::LoadImagingGlue(GRUser::Instance()->GetAddrProc()), 1);
        // The renderer's path: the spreads' recorded graphics played back in
        // bands, or drawn directly.
        if (CScrollDrawFlagsUtils* flags = qvh::test::HostScrollDrawFlags()) {
            const uint32 drawFlags = flags->GetLayoutDrawFlags() & ~kLayoutDrawFlagCachedPath;
            flags->SetLayoutDrawFlags(std::get<2>(GetParam()) ? drawFlags | kLayoutDrawFlagCachedPath : drawFlags);
        }
        DefineLayoutPlugInResources(fBosses);
        Heard().clear();
        document = NewDocument("Doc");
        {
            // Shapes with curved, antialiased edges where the view looks.
            qvh::model::BuildingScope building(document);
            InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
            InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
            const UID spread = spreads->GetNthSpreadUID(0);
            const UID parent = qvh::model::SpreadLayerFor(document, spread, layers->GetNthLayerUID(layers->GetCount() - 1), false);
            auto add = [&](const char* kind, ZQRect bounds, uint32 fill) -> UID {
                qvh::model::ItemSpec item;
                item.kind = kind;
                item.bounds = bounds;
                item.fill = ItemColor::RGB(fill);
                item.stroke = ItemColor::RGB(0x202020);
                item.strokeWeight = 1.5;
                return qvh::model::AddItem(document, parent, item);
            };
            items.push_back(add("ellipse", {45.3, 150.7, 455.1, 449.9}, 0x55AA55));
            items.push_back(add("ellipse", {150.3, 40.7, 351.1, 251.9}, 0x3366CC));
            items.push_back(add("rect", {80.25, 100.5, 200.75, 240.25}, 0xCC3322));
        }

        window = Open(document);
        ASSERT_TRUE(window);
        DocumentPresentation::From(window)->SetSize({800, 600});
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        panorama = InterfacePtr<IPanorama>(view, IID_IPANORAMA);
        controller = InterfacePtr<ILayoutController>(view, IID_ILAYOUTCONTROLLER);
        InterfacePtr<IWindow> iwindow(window, IID_IWINDOW);
        ASSERT_TRUE(panorama && controller && iwindow);
        ui = iwindow->GetUIWindow();
        ASSERT_TRUE(ui);
        ASSERT_FLOAT_EQ(ui->GetScaleFactor(), std::get<0>(GetParam()));
        // At 200% (whole pixels per point) around a whole point near the
        // first page's top-left corner: the content is larger than the view
        // both ways and the page's edges are in sight.
        panorama->ScalePanorama(kZoom, kZoom);
        panorama->ScrollViewCenterTo({250.0, 300.0}, 1);
        Paint();
        // The path the case asks for is the one the renderer takes.
        InterfacePtr<ILayoutRenderer> renderer(view, IID_ILAYOUTRENDERER);
        auto* layoutRenderer = dynamic_cast<LayoutRenderer*>(renderer.get());
        InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
        InterfacePtr<IOffscreen> offscreen(cache ? cache->GetOffscreen(view) : nullptr);
        QLPlatformBitmap* bitmap = offscreen ? offscreen->QueryPlatformBitmap() : nullptr;
        ASSERT_TRUE(layoutRenderer && bitmap);
        const bool cached = layoutRenderer->UsesCachedPath(bitmap);
        bitmap->Release();
        EXPECT_EQ(cached, std::get<2>(GetParam()));
    }

    void Paint() { fHost->GetEventLoop().RunUntilIdle(); }

    // The window's surface, row by row (the stride's padding left out).
    std::vector<unsigned char> Pixels() const { return Pixels(ui->GetSurface(), nullptr); }
    // The pixels of the view's background offscreen.
    std::vector<unsigned char> OffscreenPixels() const {
        InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
        InterfacePtr<IOffscreen> offscreen(cache ? cache->GetOffscreen(view) : nullptr);
        QLPlatformOffscreen* platform = offscreen ? offscreen->GetPlatformOffscreen() : nullptr;
        return platform ? Pixels(platform->GetSurface(), nullptr) : std::vector<unsigned char>{};
    }
    // The surface's pixels row by row; with `area` (device pixels) only those.
    static std::vector<unsigned char> Pixels(cairo_surface_t* surface, const RECT* area) {
        return area ? qvh::test::PixelBytes(surface, area->left, area->top, area->right, area->bottom)
                    : qvh::test::PixelBytes(surface);
    }

    // How two pictures of `width` device pixels a row differ inside `area`
    // (device pixels): how many pixels, by how many levels at most.
    struct Difference {
        size_t pixels = 0;
        int levels = 0;
    };
    static Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, size_t width,
                              const RECT& area) {
        Difference d;
        for (LONG y = area.top; y < area.bottom; ++y)
            for (LONG x = area.left; x < area.right; ++x) {
                const size_t i = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4;
                if (std::memcmp(&a[i], &b[i], 4) == 0) continue;
                ++d.pixels;
                for (int k = 0; k < 4; ++k) d.levels = std::max(d.levels, std::abs(int(a[i + k]) - int(b[i + k])));
            }
        return d;
    }
    // The device pixels wholly inside the window rectangle `r` at the factor,
    // relative to the device pixel of window point `origin`.
    static RECT WholePixels(const RECT& r, float factor, POINT origin = {0, 0}) {
        const double ox = std::round(origin.x * factor);
        const double oy = std::round(origin.y * factor);
        return RECT{static_cast<LONG>(std::ceil(r.left * factor - ox)), static_cast<LONG>(std::ceil(r.top * factor - oy)),
                    static_cast<LONG>(std::floor(r.right * factor - ox)),
                    static_cast<LONG>(std::floor(r.bottom * factor - oy))};
    }

    // The whole window shown again from the offscreen, which is drawn only
    // where the controller says it is invalid.
    void ShowWholeView() {
        ui->Invalidate(nullptr);
        Paint();
    }

    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    std::vector<UID> items;
    InterfacePtr<IPanorama> panorama;
    InterfacePtr<ILayoutController> controller;
    qelui::ui::UI_Window* ui = nullptr;
};

// The strips the panorama invalidates for a move of (ix, iy) window pixels:
// each one pixel wider than the distance.
// Where a window pixel is not a whole number of device pixels, an inner edge
// goes on outward to the next window pixel on a whole device pixel so that
// no device pixel is half moved, half drawn.
HRGN ExpectedStrips(const RECT& r, int32 ix, int32 iy, float factor) {
    auto snap = [&](LONG edge, LONG direction) {
        while (std::fabs(edge * factor - std::round(edge * factor)) > 1e-6) edge += direction;
        return edge;
    };
    HRGN strips = CreateRectRgn(0, 0, 0, 0);
    auto add = [&](LONG l, LONG t, LONG rr, LONG b) {
        HRGN part = CreateRectRgn(l, t, rr, b);
        CombineRgn(strips, strips, part, RGN_OR);
        DeleteObject(part);
    };
    if (ix > 0) add(snap(r.right - ix - 1, -1), r.top, r.right, r.bottom);
    if (ix < 0) add(r.left, r.top, snap(r.left - ix + 1, 1), r.bottom);
    if (iy > 0) add(r.left, snap(r.bottom - iy - 1, -1), r.right, r.bottom);
    if (iy < 0) add(r.left, r.top, r.right, snap(r.top - iy + 1, 1));
    return strips;
}

TEST_P(ScrollPixelsTest, MovesTheOffscreenDrawsTheExposedStripAndMatchesAFullRedraw) {
    const ScrollCase& c = kCases[std::get<1>(GetParam())];
    const std::vector<unsigned char> before = Pixels();
    const RECT box = view->GetBBox();
    qvh::gfx::test::ClearOffscreenCopies();

    // In points: two window pixels a point.
    const ZQPoint delta{c.dx / kZoom, c.dy / kZoom};
    ASSERT_EQ(panorama->ScrollBy(delta, 0, nullptr), delta);

    // What the next paint hands the renderer: the strips, or the whole view.
    HRGN pending = controller->CopyContentRegion();
    HRGN expected = c.whole ? CreateRectRgnIndirect(&box) : ExpectedStrips(box, c.dx, c.dy, std::get<0>(GetParam()));
    EXPECT_TRUE(EqualRgn(pending, expected));
    DeleteObject(pending);
    DeleteObject(expected);

    // The offscreen was copied onto itself by the distance, or not at all.
    std::vector<qvh::gfx::test::OffscreenCopyRecord> scrolls;
    for (const auto& copy : qvh::gfx::test::OffscreenCopies())
        if (copy.mode == kOffscreenCopyScroll) scrolls.push_back(copy);
    if (c.whole) {
        EXPECT_TRUE(scrolls.empty());
    } else {
        ASSERT_EQ(scrolls.size(), 1u);
        const auto& copy = scrolls[0];
        EXPECT_EQ(copy.caller, "QLLayoutPanorama::ScrollBy");
        EXPECT_TRUE(copy.sameBitmap);
        EXPECT_FALSE(copy.toDrawer);
        EXPECT_TRUE(copy.drew);
        EXPECT_EQ(copy.sourceRect.left - copy.destinationRect.left, c.dx);
        EXPECT_EQ(copy.sourceRect.top - copy.destinationRect.top, c.dy);
        EXPECT_EQ(copy.sourceRect.right - copy.sourceRect.left, (box.right - box.left) - std::abs(c.dx));
        EXPECT_EQ(copy.sourceRect.bottom - copy.sourceRect.top, (box.bottom - box.top) - std::abs(c.dy));
    }

    // The window's pixels moved too: what the next paint draws again is
    // the strips and the view's edges, not the middle of the view.
    HRGN invalid = ui->CopyInvalidRegion();
    EXPECT_EQ(PtInRegion(invalid, (box.left + box.right) / 2, (box.top + box.bottom) / 2) != 0, c.whole);
    DeleteObject(invalid);
    Paint();
    EXPECT_TRUE(controller->GetInvalidBounds().IsEmpty());
    EXPECT_FALSE(ui->HasInvalidArea());
    const std::vector<unsigned char> scrolledPixels = Pixels();
    const std::vector<unsigned char> scrolledOffscreen = OffscreenPixels();
    EXPECT_NE(scrolledPixels, before);  // the page moved in sight

    // The same position drawn from scratch.
    controller->InvalidateContentRect(nullptr, true);
    ShowWholeView();
    const std::vector<unsigned char> redrawn = Pixels();
    const std::vector<unsigned char> redrawnOffscreen = OffscreenPixels();
    ASSERT_FALSE(redrawnOffscreen.empty());
    ASSERT_EQ(scrolledPixels.size(), redrawn.size());
    ASSERT_EQ(scrolledOffscreen.size(), redrawnOffscreen.size());

    // Byte for byte, where the view covers whole device pixels: at 1.25 and
    // 1.5 its right and bottom edges cut device pixels, and the view's
    // drawing (its pasteboard fills the view's window area) covers those
    // only in part, blending them with what they held, so they differ even
    // between two full redraws. On the window the view's last row and
    // column are left out too: the scroll bars are drawn over them.
    const float factor = std::get<0>(GetParam());
    const size_t offscreenWidth = static_cast<size_t>(std::ceil((box.right - box.left) * factor - 1e-6));
    const Difference inOffscreen = Compare(scrolledOffscreen, redrawnOffscreen, offscreenWidth,
                                           WholePixels(box, factor, POINT{box.left, box.top}));
    const Difference onScreen = Compare(scrolledPixels, redrawn, static_cast<size_t>(ui->GetPixelWidth()),
                                        WholePixels({box.left, box.top, box.right - 1, box.bottom - 1}, factor));
    // The moved pixels too: shapes that cross the view's left or right side
    // are painted past the offscreen's sides, so the drawing they came from
    // cut them nowhere a drawing at the new position would not.
    EXPECT_EQ(inOffscreen.pixels, 0u) << "by up to " << inOffscreen.levels << " levels";
    EXPECT_EQ(onScreen.pixels, 0u) << "by up to " << onScreen.levels << " levels";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// Pan steps on a view whose items are selected.
class PanStepPixelsTest : public ScrollPixelsTest {
protected:
    void Select() {
        InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
        Utils<ISelectionUtils> selectionUtils;
        InterfacePtr<ISelectionManager> selection(
            selectionUtils && controlData ? selectionUtils->QueryViewSelectionManager(controlData.get()) : nullptr);
        InterfacePtr<ILayoutSelectionSuite> layoutSelection(selection.get(), IID_ILAYOUTSELECTIONSUITE);
        ASSERT_TRUE(layoutSelection);
        UIDList list(::GetDataBase(document));
        for (UID item : items) list.Append(item);
        layoutSelection->SelectPageItems(list, 0, 0);
        Paint();
        ASSERT_TRUE(selection->SelectionExists(ClassID{0}, 2));
    }
};

// With the selection's frame and handles drawn over the content, pan steps
// of whole device pixels and of other amounts (in window pixels: 2.5 and 3
// are no whole device pixels at 1.25 or 1.5), two of each in a row: after
// each pair the window shows, byte for byte, what a drawing of the view at
// the new position shows.
TEST_P(PanStepPixelsTest, StepsWithTheSelectionShownMatchAFullRedraw) {
    Select();
    const float factor = std::get<0>(GetParam());
    const RECT box = view->GetBBox();
    const RECT compared = WholePixels({box.left, box.top, box.right - 1, box.bottom - 1}, factor);
    const ZQPoint steps[] = {{8, 0}, {-12, 0}, {0, 8}, {-4, -4}, {3, 0}, {2.5, 0}, {0, -6}};
    for (const ZQPoint& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + ", " + std::to_string(step.y) + " window pixels");
        const std::vector<unsigned char> before = Pixels();
        for (int i = 0; i < 2; ++i) {
            panorama->ScrollBy({step.x / kZoom, step.y / kZoom}, 1, nullptr);
            Paint();
        }
        EXPECT_FALSE(ui->HasInvalidArea());
        const std::vector<unsigned char> stepped = Pixels();
        EXPECT_NE(stepped, before);
        controller->InvalidateContentRect(nullptr, true);
        ShowWholeView();
        const Difference d = Compare(stepped, Pixels(), static_cast<size_t>(ui->GetPixelWidth()), compared);
        EXPECT_EQ(d.pixels, 0u) << "by up to " << d.levels << " levels";
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// The renderer's half alone: the background offscreen copied onto itself.
class RendererScrollTest : public ScrollPixelsTest {};

TEST_P(RendererScrollTest, CopiesTheOffscreenOntoItselfRoundedDownAndInvalidatesNothing) {
    InterfacePtr<ILayoutRenderer> renderer(view, IID_ILAYOUTRENDERER);
    ASSERT_TRUE(renderer);
    ASSERT_FALSE(renderer->IsGPUActive());
    const float factor = std::get<0>(GetParam());
    const RECT box = view->GetBBox();
    const std::vector<unsigned char> before = OffscreenPixels();
    ASSERT_FALSE(before.empty());
    qvh::gfx::test::ClearOffscreenCopies();

    // Rounded down, not truncated: (2.7, -1.2) moves by (2, -2).
    renderer->ScrollView({2.7, -1.2});
    const auto copies = qvh::gfx::test::OffscreenCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].mode, kOffscreenCopyScroll);
    EXPECT_TRUE(copies[0].sameBitmap && copies[0].drew);
    EXPECT_EQ(copies[0].sourceRect, (RECT{box.left + 2, box.top, box.right, box.bottom - 2}));
    EXPECT_EQ(copies[0].destinationRect, (RECT{box.left, box.top + 2, box.right - 2, box.bottom}));
    // The pixels moved by whole device pixels, the rest stayed.
    const std::vector<unsigned char> after = OffscreenPixels();
    const size_t width = static_cast<size_t>(std::ceil((box.right - box.left) * factor));
    const LONG shift = static_cast<LONG>(2 * factor);
    const RECT inside = WholePixels({box.left, box.top + 2, box.right - 2, box.bottom}, factor, {box.left, box.top});
    size_t wrong = 0;
    for (LONG y = inside.top; y < inside.bottom; ++y)
        for (LONG x = inside.left; x < inside.right; ++x)
            if (std::memcmp(&after[(y * width + x) * 4], &before[((y - shift) * width + x + shift) * 4], 4) != 0) ++wrong;
    EXPECT_EQ(wrong, 0u);
    // The strips are the caller's: nothing became invalid.
    EXPECT_TRUE(controller->GetInvalidBounds().IsEmpty());
    EXPECT_FALSE(ui->HasInvalidArea());

    // Beyond the view, or not a number: nothing is copied, nothing changes.
    qvh::gfx::test::ClearOffscreenCopies();
    renderer->ScrollView({static_cast<ZQReal>(box.right - box.left), 0.0});
    renderer->ScrollView({0.0, -static_cast<ZQReal>(box.bottom - box.top) - 0.5});
    renderer->ScrollView({std::nan(""), 1.0});
    renderer->ScrollView({1e300, 1.0});
    EXPECT_TRUE(qvh::gfx::test::OffscreenCopies().empty());
    EXPECT_EQ(OffscreenPixels(), after);
    EXPECT_TRUE(controller->GetInvalidBounds().IsEmpty());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// At 1.25 two window pixels are not a whole number of device pixels: the
// copy by (2, -2) cannot move whole pixels there (the panorama never asks
// for such a move).
std::string PathName(bool cached) { return cached ? "Cached" : "Simple"; }

INSTANTIATE_TEST_SUITE_P(Scales, RendererScrollTest,
                         ::testing::Combine(::testing::Values(1.0f, 1.5f, 2.0f), ::testing::Values(0),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ScrollParam>& info) {
                             return FactorName(std::get<0>(info.param)) + PathName(std::get<2>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Scales, PanStepPixelsTest,
                         ::testing::Combine(::testing::ValuesIn(kFactors), ::testing::Values(0), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ScrollParam>& info) {
                             return FactorName(std::get<0>(info.param)) + PathName(std::get<2>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Scales, ScrollPixelsTest,
                         ::testing::Combine(::testing::ValuesIn(kFactors), ::testing::Values(0, 1, 2), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ScrollParam>& info) {
                             return std::string(kCases[std::get<1>(info.param)].name) + FactorName(std::get<0>(info.param)) +
                                    PathName(std::get<2>(info.param));
                         });

} // namespace
} // namespace open_window_test
