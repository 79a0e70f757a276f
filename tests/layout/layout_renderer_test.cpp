// The renderer of a layout view: a small document drawn by DrawDocument into
// an image through a raster port (pasteboard, page, items in stacking order),
// only the region asked for, preview hiding a non-printing item, the spread
// events, an interrupted drawing invalidated again, the draw-options set of
// the view, and the GPU queries of a view that draws on the processor.
#include <cairo.h>

#include <memory>
#include <vector>

#include "ILayoutController.h"
#include "IQLOffscreenViewPortCache.h"
#include "ILayoutRenderer.h"
#include "LayoutRenderer.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/draw_events.h"
#include "gfx/draw_manager.h"
#include "gfx/draw_options_set_id.h"
#include "gfx/graphics_context.h"
#include "gfx/offscreen.h"
#include "gfx/theme_colors.h"
#include "gfx/view_port.h"
#include "ids/host_class_ids.h"
#include "layout_open_window_test_support.h"
#include "session/presentation_mode.h"
#include "session/view_mode.h"
#include "session/workspace.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/panorama.h"
#include "win/document_window.h"

namespace open_window_test {
namespace {

namespace model = qvh::model;

// Colours are written 0xRRGGBB without alpha, the same form Picture::At returns, so a pixel and a
// constant can be compared directly.
constexpr uint32 kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;
// What the image holds before drawing, and the pasteboard's colour in these tests.
constexpr uint32 kUntouched = 0xFF00FF;
// Red 255, green 128, blue 0. SetUp gives the theme's pasteboard the same colour as the fractions
// 1, 128/255 and 0, so the two must be changed together.
constexpr uint32 kPasteboard = 0xFF8000;

// An image of the view's window, in window pixels.
class Picture {
public:
    Picture(int width, int height) : fSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
        cairo_t* cr = cairo_create(fSurface);
        // Full red and blue without green is kUntouched. The whole image gets it before the port
        // exists, so a pixel that still has this colour later was not reached by any drawing.
        cairo_set_source_rgb(cr, 1.0, 0.0, 1.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        fPort.reset(qvh::gfx::CreateRasterPort(fSurface));
    }
    // Members are destroyed only after the destructor's body has run. Without the explicit reset
    // the port would therefore be released after this object had given up its reference to the
    // surface the port draws on.
    ~Picture() {
        fPort.reset();
        cairo_surface_destroy(fSurface);
    }
    IViewPort* Port() const { return fPort.get(); }
    // Reads the image's memory directly, so the flush must come first to bring pending drawing
    // into it. The stride counts bytes, which is why the row is found on a byte pointer and only
    // then read as 32-bit pixels. The mask drops alpha. Both coordinates must lie inside the
    // image.
    uint32 At(int x, int y) const {
        cairo_surface_flush(fSurface);
        const unsigned char* row = cairo_image_surface_get_data(fSurface) + y * cairo_image_surface_get_stride(fSurface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }

private:
    cairo_surface_t* fSurface;
    InterfacePtr<IViewPort> fPort;
};

// Within 3 of each other in every channel.
bool Near(uint32 a, uint32 b) {
    // The shifts pick blue, green and red in turn. Each channel becomes an int before the
    // subtraction, since an unsigned difference would wrap when b is the larger. For example,
    // 0xFF8000 and 0xFF7E00 differ by 2 in green and are near, while 0xFF7C00 differs by 4 and is
    // not.
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) return false;
    return true;
}

// A background offscreen's bitmap of the view's size (the renderer only
// hands it on).
class Background {
public:
    // The object holds the reference that comes with the new offscreen and gives it back in the
    // destructor, so the pointer from get() is good only while the Background lives.
    explicit Background(const RECT& bounds) : fOffscreen(new QLPlatformOffscreen(bounds, 1.0, 1, 0)) {}
    ~Background() { fOffscreen->Release(); }
    // A copy would hold the same pointer without a reference of its own, and the two destructors
    // would release it twice.
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    QLPlatformBitmap* get() const { return fOffscreen; }

private:
    QLPlatformOffscreen* fOffscreen;
};

// A draw-event handler that records the spread events it hears.
class SpreadEventLog final : public CZQUnknown<IDrwEvtHandler> {
public:
    // One event as it arrived. The object is kept as a plain pointer without a reference, because
    // the tests only compare its identity. Of the graphics data only its presence is noted.
    struct Heard {
        uint32 event;
        IZQUnknown* object;
        uint32 flags;
        bool withGraphicsData;
    };
    // The tests create the log on the stack and register it themselves, which is why Register and
    // UnRegister are empty. Each test must unregister it for every event it asked for before the
    // log goes out of scope, or the dispatcher would be left with a dangling handler.
    SpreadEventLog() : CZQUnknown(nullptr) {}
    void Register(IDrwEvtDispatcher*) override {}
    void UnRegister(IDrwEvtDispatcher*) override {}
    // Entries are appended in order of arrival. The tests rely on this when they take front() and
    // back() as the first and the last event of a drawing.
    bool16 HandleEvent(uint32 eventID, DrawEventData* data) override {
        heard.push_back({eventID, data->object, data->flags, data->graphicsData != nullptr});
        return 0;
    }
    std::vector<Heard> heard;
};

// The session's draw-options preferences, naming set 3.
constexpr ImplementationID kTestDrawOptionsPrefsImpl{0xF0C781};
// Answers 3 because a view without these preferences starts with set 1, so a view that reports 3
// can only have taken it from here.
class TestDrawOptionsPrefs : public CZQUnknown<IDrawOptionsPrefs>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetActiveSetID() const override { return 3; }
};

// A window on a document of one page (600 x 800 at the pasteboard's origin)
// with a red square, a blue one over it and a green non-printing one; below
// it a spread with four small red squares and an empty one.
class LayoutRendererTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        qvh::test::SetThemeColor(ql_utils::kThemePasteboardColor, {1.0f, 128.0f / 255.0f, 0.0f});
        doc = model::NewDocument("Items");
        {
            // The scope covers only the building of the model and ends with this block, before the
            // window is opened on the finished document.
            model::BuildingScope building(doc);
            const UID layer = model::AddLayer(doc, "Layer 1");
            // The spreads start at content heights 0, 1000 and 2000 and their pages are 800 high,
            // which leaves a gap of 200 between pages. The tests use these numbers: 805 lies just
            // below the first page, 1000 is the top of the second, and 2800 is the bottom of the
            // third.
            for (int i = 0; i < 3; ++i) {
                model::SpreadSpec spec;
                spec.transform = ZQMatrix::Translation(0, 1000.0 * i);
                const UID spread = model::AddSpread(doc, spec);
                model::PageSpec page;
                page.size = {600, 800};
                page.position = ZQPoint{0, 0};
                model::AddPage(doc, spread, page);
                const UID parent = model::SpreadLayerFor(doc, spread, layer, false);
                // Adds a filled rectangle to the current spread's layer. The order of the calls is
                // the stacking order, so a later square covers an earlier one where they overlap.
                auto square = [&](ZQRect bounds, uint32 rgb, bool nonPrinting) {
                    model::ItemSpec item;
                    item.kind = "rect";
                    item.bounds = bounds;
                    item.fill = ItemColor::RGB(rgb);
                    if (nonPrinting) item.traits = {"nonPrinting"};
                    model::AddItem(doc, parent, item);
                };
                if (i == 0) {
                    // Red and blue share the area from 200 to 300 in both directions. So (150,
                    // 150) is red alone, (250, 250) shows which one lies on top, and (350, 350) is
                    // blue alone. The green square touches neither and is probed at (200, 600).
                    square({100, 100, 300, 300}, kRed, false);
                    square({200, 200, 400, 400}, kBlue, false);
                    square({100, 500, 300, 700}, kGreen, true);
                } else if (i == 1) {
                    // Four squares, each 50 wide, starting at x 100, 200, 300 and 400. Having four
                    // items here and three on the first spread lets a test tell from a count of
                    // item events which spread was drawn.
                    for (int k = 0; k < 4; ++k) square({100.0 + 100 * k, 100, 150.0 + 100 * k, 150}, kRed, false);
                }
            }
        }
        window = Open(doc);
        ASSERT_TRUE(window);
        DocumentPresentation::From(window)->SetSize({900, 700});
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        renderer = InterfacePtr<ILayoutRenderer>(view, IID_ILAYOUTRENDERER);
        controller = InterfacePtr<ILayoutController>(view, IID_ILAYOUTCONTROLLER);
        ASSERT_TRUE(renderer && controller);
        // Whatever was reported while the document and window were set up is dropped, so a test
        // that checks the log sees only assertions from its own steps.
        qvh::AssertionLog::Clear();
    }
    // A failed ASSERT leaves a test's body early, so the interruption and the merged preferences
    // are undone here as well. Both calls run after every test, including those that set neither.
    // The base class is torn down last.
    void TearDown() override {
        qvh::test::SetInterruptAfterItems(-1);
        qvh::BossDefinitions::ForgetModule("renderer-test-prefs");
        OpenWindowTest::TearDown();
    }

    RECT ViewBox() const { return view->GetBBox(); }
    // The window pixel where the content point shows.
    POINT PixelOf(ZQPoint content) const {
        // Floor picks the pixel that contains the point, also for negative coordinates: -0.5
        // belongs to pixel -1, while a plain cast would give 0.
        const ZQPoint p = view->GetContentToWindowMatrix().Transform(content);
        return POINT{static_cast<LONG>(std::floor(p.x)), static_cast<LONG>(std::floor(p.y))};
    }
    // The window rectangle of a content rectangle.
    RECT WindowRectOf(ZQRect content) const {
        // The rectangle was passed by value and is transformed in place. Its edges are then
        // rounded outwards so that partly covered pixels are included: an extent from 50.3 to
        // 180.2 becomes 50 to 181.
        view->ContentToWindowTransform(content);
        return RECT{static_cast<LONG>(std::floor(content.left)), static_cast<LONG>(std::floor(content.top)),
                    static_cast<LONG>(std::ceil(content.right)), static_cast<LONG>(std::ceil(content.bottom))};
    }
    uint32 ColorAt(const Picture& picture, ZQPoint content) const {
        const POINT p = PixelOf(content);
        return picture.At(p.x, p.y);
    }

    // Draws `area` (window pixels; the whole view when nil) into a new
    // picture of the window.
    std::unique_ptr<Picture> Draw(const RECT* area = nullptr, QLPlatformBitmap* bitmap = nullptr) {
        const RECT box = ViewBox();
        // The picture is indexed by window pixels, not by pixels of the view. It therefore reaches
        // from the window's origin to the view's right and bottom edges, and anything left of or
        // above the view keeps the untouched colour.
        auto picture = std::make_unique<Picture>(box.right, box.bottom);
        HRGN region = CreateRectRgnIndirect(area ? area : &box);
        {
            // The context was given the region, so it lives in a block of its own and is gone
            // before the region is deleted below.
            QLOffscreenGraphicsContext context(picture->Port(), view->GetContentToWindowMatrix(), view, region);
            renderer->DrawDocument(&context, &region, bitmap, nullptr);
        }
        DeleteObject(region);
        return picture;
    }

    // The controller hands out a copy, which has to be deleted here. The result is the bounding
    // box of the invalidated area: it is empty when nothing is invalidated, and it does not show
    // gaps inside the region.
    RECT ContentRegionBox() const {
        HRGN content = controller->CopyContentRegion();
        RECT box{};
        GetRgnBox(content, &box);
        DeleteObject(content);
        return box;
    }

    IDocument* doc = nullptr;
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    InterfacePtr<ILayoutRenderer> renderer;
    InterfacePtr<ILayoutController> controller;
};

TEST_F(LayoutRendererTest, DrawsThePasteboardThePageAndItsItemsInStackingOrder) {
    auto picture = Draw();
    // The point lies 20 units left of the page. The assertion makes sure it falls inside the view,
    // because outside it the pixel would say nothing about the pasteboard.
    const POINT left = PixelOf({-20, 400});
    ASSERT_GT(left.x, ViewBox().left) << "the pasteboard shows left of the page";
    EXPECT_PRED2(Near, ColorAt(*picture, {-20, 400}), kPasteboard);
    EXPECT_PRED2(Near, ColorAt(*picture, {500, 100}), kWhite) << "the page";
    EXPECT_PRED2(Near, ColorAt(*picture, {150, 150}), kRed);
    EXPECT_PRED2(Near, ColorAt(*picture, {250, 250}), kBlue) << "the later square lies over the earlier";
    EXPECT_PRED2(Near, ColorAt(*picture, {350, 350}), kBlue);
    EXPECT_PRED2(Near, ColorAt(*picture, {200, 600}), kGreen) << "non-printing items show outside preview";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

TEST_F(LayoutRendererTest, DrawsOnlyTheAreaOfTheRegion) {
    // Around the red square's left-top part, short of the blue square.
    const RECT area = WindowRectOf({50, 50, 180, 180});
    // The area ends at 180 and the blue square begins at 200. Inside it (150, 150) is red and (70,
    // 70) is bare page. The outside points are compared exactly, without Near, since nothing may
    // have painted there.
    auto picture = Draw(&area);
    EXPECT_PRED2(Near, ColorAt(*picture, {150, 150}), kRed);
    EXPECT_PRED2(Near, ColorAt(*picture, {70, 70}), kWhite);
    for (ZQPoint outside : {ZQPoint{250, 250}, ZQPoint{350, 350}, ZQPoint{500, 100}, ZQPoint{-20, 400}})
        EXPECT_EQ(ColorAt(*picture, outside), kUntouched) << outside.x << ", " << outside.y;
}

TEST_F(LayoutRendererTest, ARegionOutsideTheViewDrawsNothingAndSendsNoEvent) {
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    ASSERT_TRUE(dispatcher);
    SpreadEventLog log;
    dispatcher->RegisterHandler(kLayoutBeginDrawEvent, &log, 0);
    dispatcher->RegisterHandler(kLayoutEndDrawEvent, &log, 0);
    const RECT box = ViewBox();
    // Starts 10 pixels to the right of the view, so it shares no pixel with it. The events are
    // listened for as well as the pixels, because an empty picture alone would not show that the
    // drawing ended before its begin event.
    const RECT beyond{box.right + 10, box.top, box.right + 50, box.bottom};
    const RECT inside{box.left + 10, box.top + 10, box.left + 20, box.top + 20};
    auto picture = Draw(&beyond);
    EXPECT_TRUE(log.heard.empty());
    EXPECT_EQ(picture->At(inside.left, inside.top), kUntouched);
    dispatcher->UnRegisterHandler(kLayoutBeginDrawEvent, &log);
    dispatcher->UnRegisterHandler(kLayoutEndDrawEvent, &log);
}

class LayoutRendererViewModeTest : public LayoutRendererTest, public testing::WithParamInterface<int16> {};

TEST_P(LayoutRendererViewModeTest, SpecialViewModesHideNonPrintingItems) {
    InterfacePtr<IPreviewPrefs> prefs(view, IID_IPREVIEWPREFS);
    ASSERT_TRUE(prefs);
    prefs->SetViewMode(GetParam());
    // Normal is the one mode of the four that shows the green square. In the others its place at
    // (200, 600) shows the white page beneath it, and the flags hold exactly the preview flag.
    const bool special = GetParam() != IPreviewPrefs::kNormal;
    auto* impl = static_cast<LayoutRenderer*>(renderer.get());
    EXPECT_EQ(impl->GetViewDrawFlags(), special ? kViewDrawPreviewFlag : 0u);
    auto picture = Draw();
    EXPECT_PRED2(Near, ColorAt(*picture, {200, 600}), special ? kWhite : kGreen);
    EXPECT_PRED2(Near, ColorAt(*picture, {150, 150}), kRed) << "printing items show in every mode";
}

INSTANTIATE_TEST_SUITE_P(Modes, LayoutRendererViewModeTest,
                         testing::Values<int16>(IPreviewPrefs::kNormal, IPreviewPrefs::kPreview, IPreviewPrefs::kBleed,
                                                IPreviewPrefs::kSlug));

TEST_F(LayoutRendererTest, SendsTheSpreadEventsOnceEachAroundTheSpreads) {
    // Preview gives the view draw flags a value other than zero, so the check on each event's
    // flags cannot pass on a field that was simply left at 0.
    InterfacePtr<IPreviewPrefs>(view, IID_IPREVIEWPREFS)->SetViewMode(IPreviewPrefs::kPreview);
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    ASSERT_TRUE(dispatcher);
    SpreadEventLog log;
    dispatcher->RegisterHandler(kLayoutBeginDrawEvent, &log, 0);
    dispatcher->RegisterHandler(kLayoutEndDrawEvent, &log, 0);
    // Item events come between the two.
    dispatcher->RegisterHandler(kBeforeItemDrawEvent, &log, 0);
    Draw();
    dispatcher->UnRegisterHandler(kLayoutBeginDrawEvent, &log);
    dispatcher->UnRegisterHandler(kLayoutEndDrawEvent, &log);
    dispatcher->UnRegisterHandler(kBeforeItemDrawEvent, &log);

    ZQRect visible{static_cast<ZQReal>(ViewBox().left), static_cast<ZQReal>(ViewBox().top),
                   static_cast<ZQReal>(ViewBox().right), static_cast<ZQReal>(ViewBox().bottom)};
    view->WindowToContentTransform(visible);
    // The expected first and last spread come from the view's visible area, turned into content
    // coordinates, so the test does not depend on how many spreads fit in the window.
    const UIDList spreads = Utils<ILayoutUIUtils>()->GetSpreadsNearRect(view, visible);
    ASSERT_FALSE(spreads.IsEmpty());
    InterfacePtr<IShape> first(spreads.GetRef(0), IID_ISHAPE);
    InterfacePtr<IShape> last(spreads.GetRef(spreads.Length() - 1), IID_ISHAPE);

    ASSERT_GE(log.heard.size(), 3u);
    EXPECT_EQ(log.heard.front().event, kLayoutBeginDrawEvent);
    // The event carries the spread's IShape as its object. Both sides are compared as IZQUnknown
    // pointers made from that same interface; a pointer obtained through another interface of the
    // spread need not be equal.
    EXPECT_EQ(log.heard.front().object, static_cast<IZQUnknown*>(first.get()));
    EXPECT_EQ(log.heard.back().event, kLayoutEndDrawEvent);
    EXPECT_EQ(log.heard.back().object, static_cast<IZQUnknown*>(last.get()));
    int begins = 0, ends = 0, items = 0;
    for (const auto& heard : log.heard) {
        begins += heard.event == kLayoutBeginDrawEvent;
        ends += heard.event == kLayoutEndDrawEvent;
        items += heard.event == kBeforeItemDrawEvent;
        EXPECT_EQ(heard.flags, kViewDrawPreviewFlag) << "every event carries the view draw flags";
        EXPECT_TRUE(heard.withGraphicsData);
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_GT(items, 0);
}

TEST_F(LayoutRendererTest, InPresentationModeOnlyTheCurrentSpreadIsDrawn) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    panorama->SetScaleFactors(0.2, 0.2);
    // 1400 is the middle of the content from 0 to 2800, so at this scale all three spreads are
    // around the centre of the view. That only the second is drawn is then due to presentation
    // mode and not to scrolling.
    panorama->ScrollViewCenterTo({300, 1400});
    InterfacePtr<ILayoutControlData> data(view, IID_ILAYOUTCONTROLDATA);
    const UIDRef second(doc->GetDataBase(), InterfacePtr<ISpreadList>(doc, IID_ISPREADLIST)->GetNthSpreadUID(1));
    data->SetSpread(second, 1, 0);
    Utils<IPresentationModeUtils> presentation;
    ASSERT_TRUE(presentation);
    presentation->SetPresentationMode(1, window);
    ASSERT_TRUE(Utils<ILayoutUIUtils>()->IsPresentationMode(nullptr));

    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    SpreadEventLog log;
    dispatcher->RegisterHandler(kLayoutBeginDrawEvent, &log, 0);
    dispatcher->RegisterHandler(kLayoutEndDrawEvent, &log, 0);
    dispatcher->RegisterHandler(kBeforeItemDrawEvent, &log, 0);
    Draw();
    dispatcher->UnRegisterHandler(kLayoutBeginDrawEvent, &log);
    dispatcher->UnRegisterHandler(kLayoutEndDrawEvent, &log);
    dispatcher->UnRegisterHandler(kBeforeItemDrawEvent, &log);
    // The mode is switched off before the log is checked, so a failed assertion below cannot leave
    // it on for later tests.
    presentation->SetPresentationMode(0, window);

    InterfacePtr<IShape> secondShape(second, IID_ISHAPE);
    ASSERT_GE(log.heard.size(), 2u);
    EXPECT_EQ(log.heard.front().object, static_cast<IZQUnknown*>(secondShape.get()));
    EXPECT_EQ(log.heard.back().object, static_cast<IZQUnknown*>(secondShape.get()));
    int items = 0;
    for (const auto& heard : log.heard) items += heard.event == kBeforeItemDrawEvent;
    EXPECT_EQ(items, 4) << "the second spread's four squares, none of the first spread's";
}

TEST_F(LayoutRendererTest, WithABackgroundBitmapTheSpreadsDrawTheSame) {
    // While the cached path is missing a bitmap changes only that the
    // drawing may be interrupted; uninterrupted it draws the same.
    Background bitmap(ViewBox());
    auto picture = Draw(nullptr, bitmap.get());
    EXPECT_PRED2(Near, ColorAt(*picture, {250, 250}), kBlue);
    EXPECT_PRED2(Near, ColorAt(*picture, {150, 150}), kRed);
    EXPECT_FALSE(static_cast<LayoutRenderer*>(renderer.get())->UsesCachedPath(bitmap.get()));
}

TEST_F(LayoutRendererTest, AnInterruptionOnTheFirstSpreadInvalidatesTheWholeRegionAgain) {
    const RECT area = WindowRectOf({50, 50, 450, 450});
    // Invalidations add up in the controller. Clearing them first means that the box read after
    // the drawing comes from the interruption alone.
    controller->ClearContentRegion();
    qvh::test::SetInterruptAfterItems(1);
    // The bitmap is what allows the interruption; the same setting without one has no effect, as
    // WithoutABitmapNothingInterruptsTheDrawing shows.
    Background bitmap(ViewBox());
    auto picture = Draw(&area, bitmap.get());
    qvh::test::SetInterruptAfterItems(-1);
    const RECT again = ContentRegionBox();
    EXPECT_TRUE(EqualRect(&again, &area)) << again.left << " " << again.top << " " << again.right << " "
                                          << again.bottom;
    EXPECT_PRED2(Near, ColorAt(*picture, {150, 150}), kRed) << "the first item was drawn";
    EXPECT_PRED2(Near, ColorAt(*picture, {350, 350}), kWhite) << "the second was not";
}

TEST_F(LayoutRendererTest, AnInterruptionOnALaterSpreadInvalidatesItsRestAndTheLaterSpreads) {
    // All three spreads in view.
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    panorama->SetScaleFactors(0.2, 0.2);
    panorama->ScrollViewCenterTo({300, 1400});
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    SpreadEventLog log;
    dispatcher->RegisterHandler(kLayoutEndDrawEvent, &log, 0);
    controller->ClearContentRegion();
    // The first spread's three items draw; the second stops after three of its four.
    qvh::test::SetInterruptAfterItems(3);
    Background bitmap(ViewBox());
    auto picture = Draw(nullptr, bitmap.get());
    qvh::test::SetInterruptAfterItems(-1);
    dispatcher->UnRegisterHandler(kLayoutEndDrawEvent, &log);

    const RECT again = ContentRegionBox(), box = ViewBox();
    ASSERT_FALSE(IsRectEmpty(&again));
    // The top of the invalidated area must lie in the gap between the pages: below 805, so that
    // the first page is not drawn again, and no lower than 1000, so that the second page is drawn
    // again from its top.
    EXPECT_GT(again.top, PixelOf({0, 805}).y) << "the first spread stays drawn";
    EXPECT_LE(again.top, PixelOf({0, 1000}).y) << "the second spread draws again";
    // The third page ends at 2800, which may lie below the view. Invalidation stops at the view's
    // edge, so the nearer of the two is expected.
    EXPECT_GE(again.bottom, std::min<LONG>(PixelOf({0, 2800}).y, box.bottom)) << "and the third";
    EXPECT_GE(again.left, box.left);
    EXPECT_LE(again.right, box.right);
    EXPECT_LE(again.bottom, box.bottom);
    EXPECT_PRED2(Near, ColorAt(*picture, {250, 250}), kBlue);

    // Index 2 is the third spread, counted from zero. Although the drawing stopped on the second,
    // a single end event is still sent and it names the last spread in view.
    UIDRef last(doc->GetDataBase(), InterfacePtr<ISpreadList>(doc, IID_ISPREADLIST)->GetNthSpreadUID(2));
    InterfacePtr<IShape> lastShape(last, IID_ISHAPE);
    ASSERT_EQ(log.heard.size(), 1u);
    EXPECT_EQ(log.heard[0].object, static_cast<IZQUnknown*>(lastShape.get())) << "the end event names the last spread";
}

TEST_F(LayoutRendererTest, WithoutABitmapNothingInterruptsTheDrawing) {
    controller->ClearContentRegion();
    // The same count stops the drawing after the red square when a bitmap is given. Here the blue
    // square is drawn too and nothing is invalidated again.
    qvh::test::SetInterruptAfterItems(1);
    auto picture = Draw();
    qvh::test::SetInterruptAfterItems(-1);
    const RECT again = ContentRegionBox();
    EXPECT_TRUE(IsRectEmpty(&again));
    EXPECT_PRED2(Near, ColorAt(*picture, {350, 350}), kBlue);
}

TEST_F(LayoutRendererTest, DrawsIntoTheViewsOwnBackgroundOffscreen) {
    // As the control view's paint does: the view's offscreen, its port and
    // its bitmap.
    InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
    ASSERT_TRUE(cache);
    InterfacePtr<IOffscreen> offscreen(cache->GetOffscreen(view));
    ASSERT_TRUE(offscreen);
    InterfacePtr<IViewPort> port(offscreen->QueryViewPort());
    // This query hands over a reference held in a plain pointer, unlike the port above it, so it
    // is released by hand at the end of the test.
    QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
    ASSERT_TRUE(port && bitmap);
    const RECT box = ViewBox();
    HRGN region = CreateRectRgnIndirect(&box);
    {
        QLOffscreenGraphicsContext context(port.get(), view->GetContentToWindowMatrix(), view, region);
        renderer->DrawDocument(&context, &region, bitmap, nullptr);
    }
    DeleteObject(region);

    cairo_surface_flush(offscreen->GetPlatformOffscreen()->GetSurface());
    const PlatformBitmapInfo info = bitmap->GetPlatformBitmapInfo();
    ASSERT_NE(info.baseAddress, nullptr);
    const ZQReal scale = offscreen->GetPlatformOffscreen()->GetScale();
    auto colorAt = [&](ZQPoint content) {
        const ZQPoint w = view->GetContentToWindowMatrix().Transform(content);
        // The offscreen may have more pixels than the window, and its memory begins at the corner
        // of its bounds. With a scale of 2 and a left bound of 40, window x 100.3 becomes 200.6,
        // then pixel 200, then column 160.
        const int x = static_cast<int>(std::floor(w.x * scale)) - info.bounds.left;
        const int y = static_cast<int>(std::floor(w.y * scale)) - info.bounds.top;
        const auto* row = static_cast<const unsigned char*>(info.baseAddress) + y * info.rowBytes;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    };
    EXPECT_PRED2(Near, colorAt({500, 100}), kWhite) << "the page";
    EXPECT_PRED2(Near, colorAt({150, 150}), kRed);
    EXPECT_PRED2(Near, colorAt({250, 250}), kBlue);
    EXPECT_PRED2(Near, colorAt({-20, 400}), kPasteboard);
    bitmap->Release();
}

// --- The draw-options set of the view ----------------------------------------------

TEST_F(LayoutRendererTest, ANewViewTakesSetOneWhenTheSessionNamesNone) {
    // Set 1 is the answer only while the session has no draw-options preferences, so that is
    // checked first.
    ASSERT_EQ(InterfacePtr<IZQUnknown>(QuerySessionPreferences(IID_IDRAWOPTIONSPREFS)).get(), nullptr);
    InterfacePtr<IDrawOptionsSetID> set(view, IID_IDRAWOPTIONSSETID);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetDrawOptionsSetID(), 1);
}

TEST_F(LayoutRendererTest, ANewViewTakesTheSetTheSessionPreferencesName) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    RegisterTestImplementation<TestDrawOptionsPrefs>(om.get(), kTestDrawOptionsPrefsImpl);
    std::string error;
    // Adds the preferences to the session's workspace under the module name that TearDown forgets
    // again, so later tests start without them.
    ASSERT_TRUE(qvh::BossDefinitions::Merge("renderer-test-prefs", {},
                                            {{kSessionWorkspaceBoss, {{IID_IDRAWOPTIONSPREFS, kTestDrawOptionsPrefsImpl}}}},
                                            &error))
        << error;
    // The view from SetUp was created before the preferences existed. A second window is needed
    // because a view takes its set when it is created.
    IDocumentPresentation* second = Open(document);
    ASSERT_TRUE(second);
    InterfacePtr<IDrawOptionsSetID> set(LayoutWidgetOf(second, kDocStatusPanelWidgetID), IID_IDRAWOPTIONSSETID);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetDrawOptionsSetID(), 3);
}

// The id and the invalidate flag are the arguments of the call; the last two fields are the set
// and the redraw expected after it.
struct SetIDCase {
    const char* name;
    int32 id;
    uint8_t invalidate;
    int32 expectedID;
    bool invalidates;
};

class LayoutDrawOptionsSetIDTest : public LayoutRendererTest, public testing::WithParamInterface<SetIDCase> {};

TEST_P(LayoutDrawOptionsSetIDTest, SettingTheSetInvalidatesTheViewOnlyWhenItChangesAndIsAskedTo) {
    InterfacePtr<IDrawOptionsSetID> set(view, IID_IDRAWOPTIONSSETID);
    ASSERT_TRUE(set);
    controller->ClearContentRegion();
    set->SetDrawOptionsSetID(GetParam().id, GetParam().invalidate);
    EXPECT_EQ(set->GetDrawOptionsSetID(), GetParam().expectedID);
    const RECT box = ContentRegionBox(), whole = ViewBox();
    if (GetParam().invalidates)
        EXPECT_TRUE(EqualRect(&box, &whole)) << "the whole view draws again";
    else
        EXPECT_TRUE(IsRectEmpty(&box));
}

// Every case starts from set 1, the default of a new view. Asking for 1 again changes nothing even
// with the flag set, 2 without the flag changes the set silently, and 2 with it also invalidates
// the whole view. The names become part of the test names, so they must be unique and contain no
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutDrawOptionsSetIDTest,
                         testing::Values(SetIDCase{"SameWithInvalidate", 1, 1, 1, false},
                                         SetIDCase{"NewWithoutInvalidate", 2, 0, 2, false},
                                         SetIDCase{"NewWithInvalidate", 2, 1, 2, true}),
                         [](const testing::TestParamInfo<SetIDCase>& info) { return info.param.name; });

// --- The GPU queries of a view on the processor ------------------------------------

TEST_F(LayoutRendererTest, TheGPUQueriesAnswerTheProcessor) {
    EXPECT_EQ(renderer->IsGPUActive(), 0);
    EXPECT_EQ(renderer->HasFallenBackToCPU(), 0);
    EXPECT_EQ(renderer->CanUseGPU(), 0);
    EXPECT_EQ(renderer->InitGPU(), 0);
    EXPECT_EQ(renderer->InitGPU(), 0) << "decided once, applied again";
    EXPECT_EQ(renderer->IsGPUActive(), 0);
    EXPECT_EQ(renderer->SetGPUEnabled(1, 0), 0);
    EXPECT_EQ(renderer->IsGPUActive(), 0);
    renderer->EnterGPUContext();
    EXPECT_EQ(renderer->HasFallenBackToCPU(), 0);
    renderer->LeaveGPUContext();
    EXPECT_EQ(renderer->GetGfxCache(), nullptr);
    // Starts at 1 so that the 0 checked afterwards proves that the call wrote the value.
    uint8_t full = 1;
    EXPECT_EQ(renderer->AddGfxCacheDirtyArea(nullptr, &full), 0);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(renderer->DrawTextOffscreen(nullptr), 0);
}

TEST_F(LayoutRendererTest, GPUPreviewFollowsTheLayoutDrawFlags) {
    CScrollDrawFlagsUtils* flags = qvh::test::HostScrollDrawFlags();
    ASSERT_TRUE(flags);
    // The flags belong to the host and not to this view, so the earlier value is kept and put back
    // at the end.
    const uint32 saved = flags->GetLayoutDrawFlags();
    flags->SetLayoutDrawFlags(kLayoutDrawFlagGPUPreview);
    EXPECT_TRUE(renderer->IsGPUPreviewOn());
    // Two other flags are set instead of clearing all of them, which shows that the answer depends
    // on the preview flag itself and not on the flags being nonzero.
    flags->SetLayoutDrawFlags(kLayoutDrawFlagCachedPath | kLayoutDrawFlagMultiThreaded);
    EXPECT_FALSE(renderer->IsGPUPreviewOn());
    flags->SetLayoutDrawFlags(saved);
}

TEST_F(LayoutRendererTest, ThePanelOverlayDrawsNothingYet) {
    const RECT box = ViewBox();
    Picture picture(box.right, box.bottom);
    HRGN region = CreateRectRgnIndirect(&box);
    {
        QLOffscreenGraphicsContext context(picture.Port(), view->GetContentToWindowMatrix(), view, region);
        renderer->DrawPanelOverlay(&context, nullptr, region);
    }
    DeleteObject(region);
    // The region covers the whole view, so a pixel 5 in from its corner would be open to drawing.
    // It still has the colour the picture was filled with.
    EXPECT_EQ(picture.At(box.left + 5, box.top + 5), kUntouched);
}

} // namespace
} // namespace open_window_test
