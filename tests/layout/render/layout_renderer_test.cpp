// The renderer of a layout view: a small document drawn by DrawDocument into
// an image through a raster port (pasteboard, page, items in stacking order),
// only the region asked for, preview hiding a non-printing item, the spread
// events, an interrupted drawing invalidated again, the draw-options set of
// the view, and the GPU queries of a view that draws on the processor.
#include <cairo.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/IQLOffscreenViewPortCache.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "public/interfaces/ILayoutScrollingInfo.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "render/LayoutRenderer.h"
#include "render/LayoutSpreadGraphics.h"
#include "private/imaging/TYVGlue.h"
#include "doc/item_drawing_cache.h"
#include "gfx/gruser.h"
#include "imaging/imaging_host.h"
#include "imaging/zeb_procs.h"
#include "om/registry.h"
#include "session/purge_notification.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/draw_events.h"
#include "gfx/draw_manager.h"
#include "gfx/draw_options_set_id.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/offscreen.h"
#include "gfx/theme_colors.h"
#include "gfx/view_port.h"
#include "ids/host_class_ids.h"
#include "../window/layout_open_window_test_support.h"
#include "session/presentation_mode.h"
#include "session/view_mode.h"
#include "session/workspace.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/panorama.h"
#include "widgets/simple_draw_request.h"
#include "win/document_window.h"
#include "win/proofing.h"
#include "widgets/widget_parent.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace open_window_test {
namespace {

namespace model = qvh::model;

// Opens real document windows and checks what the renderer of their layout view paints, which
// events it sends and which caches it asks. LayoutRendererTest builds the document, window and
// view, and its Draw helper renders into a picture; LayoutRendererCachedTest adds the imaging glue
// and noting caches, and the fixtures derived from it set the cached path beside the simple one.
// The draw flags, the purge state, the interrupt count and the glue outlive a single test, so
// tests and fixtures put them back. The glue has to be loaded before the window opens and reset
// only after the window has gone.
constexpr uint32 kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;
// What the image holds before drawing, and the pasteboard's colour in these tests.
constexpr uint32 kUntouched = 0xFF00FF;
// Has to agree with the theme colour given in SetUp: 1, 128/255 and 0 make the bytes FF, 80 and
// 00.
constexpr uint32 kPasteboard = 0xFF8000;

// An image of the view's window, in window pixels.
// A picture painted magenta, so that whatever is not drawn shows.
class Picture : public qvh::test::Picture {
public:
    // The same magenta as kUntouched; the two have to change together, or the checks for undrawn
    // pixels fail.
    Picture(int width, int height) : qvh::test::Picture(width, height, {1.0, 0.0, 1.0}) {}
};

using qvh::test::Near;

// A background offscreen's bitmap of the view's size (the renderer only
// hands it on).
class Background {
public:
    explicit Background(const RECT& bounds) : fOffscreen(new QLPlatformOffscreen(bounds, 1.0, 1, 0)) {}
    // Releases the reference that came with creating the offscreen. Copying is deleted because two
    // holders would release that one reference twice.
    ~Background() { fOffscreen->Release(); }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    QLPlatformBitmap* get() const { return fOffscreen; }

private:
    QLPlatformOffscreen* fOffscreen;
};

// A draw-event handler that records the spread events it hears.
class SpreadEventLog final : public CZQUnknown<IDrwEvtHandler> {
public:
    struct Heard {
        uint32 event;
        IZQUnknown* object;
        uint32 flags;
        bool withGraphicsData;
    };
    // Made on the stack without a boss, so a test has to unregister it from the dispatcher before
    // it leaves scope, or the dispatcher is left with a handler that no longer exists.
    SpreadEventLog() : CZQUnknown(nullptr) {}
    void Register(IDrwEvtDispatcher*) override {}
    void UnRegister(IDrwEvtDispatcher*) override {}
    bool16 HandleEvent(uint32 eventID, DrawEventData* data) override {
        // The object is noted without a reference: its address serves for comparison with a
        // shape's and is not called through.
        heard.push_back({eventID, data->object, data->flags, data->graphicsData != nullptr});
        return 0;
    }
    // One draw of the view heard: it begins on `first` and ends on `last`,
    // with item events between, each with the view's draw flags and its
    // graphics data.
    void ExpectOneDraw(IShape* first, IShape* last) const {
        // Begin, at least one item and end make three. The fatal check also keeps front() and
        // back() away from an empty vector, though it leaves only this method and not the calling
        // test.
        ASSERT_GE(heard.size(), 3u);
        EXPECT_EQ(heard.front().event, kLayoutBeginDrawEvent);
        EXPECT_EQ(heard.front().object, static_cast<IZQUnknown*>(first));
        EXPECT_EQ(heard.back().event, kLayoutEndDrawEvent);
        EXPECT_EQ(heard.back().object, static_cast<IZQUnknown*>(last));
        int begins = 0, ends = 0, items = 0;
        for (const Heard& h : heard) {
            begins += h.event == kLayoutBeginDrawEvent;
            ends += h.event == kLayoutEndDrawEvent;
            items += h.event == kBeforeItemDrawEvent;
            // The expected flags are those of a special view mode, so the caller has to switch the
            // view to preview before drawing; in the normal mode the view draw flags are 0.
            EXPECT_EQ(h.flags, kViewDrawPreviewFlag) << "every event carries the view draw flags";
            EXPECT_TRUE(h.withGraphicsData);
        }
        EXPECT_EQ(begins, 1);
        EXPECT_EQ(ends, 1);
        EXPECT_GT(items, 0);
    }
    std::vector<Heard> heard;
};

// The session's draw-options preferences, naming set 3.
constexpr ImplementationID kTestDrawOptionsPrefsImpl{0xF0C781};
class TestDrawOptionsPrefs : public CZQUnknown<IDrawOptionsPrefs>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Differs from 1, the set a view takes when nothing is named, so finding 3 shows that the
    // preference was read.
    int32 GetActiveSetID() const override { return 3; }
};

// A window on a document of one page (600 x 800 at the pasteboard's origin)
// with a red square, a blue one over it and a green non-printing one; below
// it a spread with four small red squares and an empty one.
class LayoutRendererTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        // Set before the window opens, so the view meets this pasteboard colour from its first
        // drawing on.
        qvh::test::SetThemeColor(ql_utils::kThemePasteboardColor, {1.0f, 128.0f / 255.0f, 0.0f});
        doc = NewPageDocument("Items", 3, [](int i, IDocument* doc, UID parent) {
            auto square = [&](ZQRect bounds, uint32 rgb, bool nonPrinting) {
                model::ItemSpec item;
                item.kind = "rect";
                item.bounds = bounds;
                item.fill = ItemColor::RGB(rgb);
                if (nonPrinting) item.traits = {"nonPrinting"};
                model::AddItem(doc, parent, item);
            };
            if (i == 0) {
                square({100, 100, 300, 300}, kRed, false);
                square({200, 200, 400, 400}, kBlue, false);
                square({100, 500, 300, 700}, kGreen, true);
            } else if (i == 1) {
                // Lefts at 100, 200, 300 and 400, each square 50 wide. Being four, they can be
                // told from the first spread's three when item events are counted.
                for (int k = 0; k < 4; ++k) square({100.0 + 100 * k, 100, 150.0 + 100 * k, 150}, kRed, false);
            }
        });
        window = Open(doc);
        ASSERT_TRUE(window);
        DocumentPresentation::From(window)->SetSize({900, 700});
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        renderer = InterfacePtr<ILayoutRenderer>(view, IID_ILAYOUTRENDERER);
        controller = InterfacePtr<ILayoutController>(view, IID_ILAYOUTCONTROLLER);
        ASSERT_TRUE(renderer && controller);
        // Drops whatever was logged while the document was built and the window opened, so that a
        // test expecting no assertions judges its own drawing.
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        // Repeated here for a test that left early through a fatal check while an interruption was
        // still armed. The module is likewise forgotten after each test, although a single one
        // merges it.
        qvh::test::SetInterruptAfterItems(-1);
        qvh::BossDefinitions::ForgetModule("renderer-test-prefs");
        // The view goes with its window, before the glue that releases what
        // its compositor holds.
        renderer.reset();
        controller.reset();
        OpenWindowTest::TearDown();
    }

    RECT ViewBox() const { return view->GetBBox(); }
    // The window pixel where the content point shows.
    POINT PixelOf(ZQPoint content) const {
        // Rounds down rather than towards zero, so a point slightly left of or above the window's
        // origin falls on pixel -1 and not on pixel 0.
        const ZQPoint p = view->GetContentToWindowMatrix().Transform(content);
        return POINT{static_cast<LONG>(std::floor(p.x)), static_cast<LONG>(std::floor(p.y))};
    }
    // The window rectangle of a content rectangle.
    RECT WindowRectOf(ZQRect content) const {
        view->ContentToWindowTransform(content);
        // Rounded outwards, so that each pixel the rectangle touches is inside: an edge pair of
        // 10.3 and 20.2 becomes 10 and 21.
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
        // Sized by the right and bottom edges rather than by the view's width and height. The
        // picture thus starts at the window's origin, and what PixelOf answers indexes it directly
        // even when the view sits further in.
        auto picture = std::make_unique<Picture>(box.right, box.bottom);
        HRGN region = CreateRectRgnIndirect(area ? area : &box);
        {
            // The inner block ends the context before the region it was built with is deleted.
            QLOffscreenGraphicsContext context(picture->Port(), view->GetContentToWindowMatrix(), view, region);
            renderer->DrawDocument(&context, &region, bitmap, nullptr);
        }
        DeleteObject(region);
        return picture;
    }

    // The simple path, whatever the layout draw flags say: the tests of
    // interruption are about it (the cached path is never interrupted).
    void RequestSimpleDrawing() {
        InterfacePtr<ILayoutSimpleDrawRequest> simple(view, IID_ILAYOUTSIMPLEDRAWREQUEST);
        ASSERT_TRUE(simple);
        simple->SetSimpleDrawRequested(1);
    }

    RECT ContentRegionBox() const {
        // The copy belongs to the caller, who deletes it. What comes back is the bounding box
        // alone, so separate invalid areas merge into one rectangle, and an empty region gives an
        // empty one.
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
    const POINT left = PixelOf({-20, 400});
    ASSERT_GT(left.x, ViewBox().left) << "the pasteboard shows left of the page";
    EXPECT_PRED2(Near, ColorAt(*picture, {-20, 400}), kPasteboard);
    EXPECT_PRED2(Near, ColorAt(*picture, {500, 100}), kWhite) << "the page";
    EXPECT_PRED2(Near, ColorAt(*picture, {150, 150}), kRed);
    // (250, 250) lies in both squares, red from 100 to 300 and blue from 200 to 400, so it tells
    // the order of stacking; (350, 350) is in the blue one alone.
    EXPECT_PRED2(Near, ColorAt(*picture, {250, 250}), kBlue) << "the later square lies over the earlier";
    EXPECT_PRED2(Near, ColorAt(*picture, {350, 350}), kBlue);
    EXPECT_PRED2(Near, ColorAt(*picture, {200, 600}), kGreen) << "non-printing items show outside preview";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

TEST_F(LayoutRendererTest, DrawsOnlyTheAreaOfTheRegion) {
    // Around the red square's left-top part, short of the blue square.
    const RECT area = WindowRectOf({50, 50, 180, 180});
    auto picture = Draw(&area);
    EXPECT_PRED2(Near, ColorAt(*picture, {150, 150}), kRed);
    EXPECT_PRED2(Near, ColorAt(*picture, {70, 70}), kWhite);
    // Two points on the blue square, one on the bare page and one on the pasteboard. They are
    // compared exactly and not with Near, because nothing at all may have touched them.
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
    // Starts 10 pixels to the right of the view. The picture ends at the view's right edge, so the
    // pixel looked at later lies inside the view, where a drawing that ignored the region would
    // show.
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
    const bool special = GetParam() != IPreviewPrefs::kNormal;
    auto* impl = static_cast<LayoutRenderer*>(renderer.get());
    // The three special modes share one flag; the renderer's flags do not tell preview, bleed and
    // slug apart.
    EXPECT_EQ(impl->GetViewDrawFlags(), special ? kViewDrawPreviewFlag : 0u);
    auto picture = Draw();
    EXPECT_PRED2(Near, ColorAt(*picture, {200, 600}), special ? kWhite : kGreen);
    EXPECT_PRED2(Near, ColorAt(*picture, {150, 150}), kRed) << "printing items show in every mode";
}

INSTANTIATE_TEST_SUITE_P(Modes, LayoutRendererViewModeTest,
                         testing::Values<int16>(IPreviewPrefs::kNormal, IPreviewPrefs::kPreview, IPreviewPrefs::kBleed,
                                                IPreviewPrefs::kSlug));

TEST_F(LayoutRendererTest, SendsTheSpreadEventsOnceEachAroundTheSpreads) {
    // ExpectOneDraw compares each event's flags with the preview flag, so the mode has to be set
    // before the drawing.
    InterfacePtr<IPreviewPrefs>(view, IID_IPREVIEWPREFS)->SetViewMode(IPreviewPrefs::kPreview);
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    ASSERT_TRUE(dispatcher);
    SpreadEventLog log;
    dispatcher->RegisterHandler(kLayoutBeginDrawEvent, &log, 0);
    dispatcher->RegisterHandler(kLayoutEndDrawEvent, &log, 0);
    // Item events come between the two.
    dispatcher->RegisterHandler(kBeforeItemDrawEvent, &log, 0);
    Draw();
    // Unregistered before the first check that can leave the test, since the log lives on the
    // stack.
    dispatcher->UnRegisterHandler(kLayoutBeginDrawEvent, &log);
    dispatcher->UnRegisterHandler(kLayoutEndDrawEvent, &log);
    dispatcher->UnRegisterHandler(kBeforeItemDrawEvent, &log);

    // The expected spreads are worked out from the view's visible rectangle and not written down,
    // because how many fit depends on the window's size and scale.
    ZQRect visible{static_cast<ZQReal>(ViewBox().left), static_cast<ZQReal>(ViewBox().top),
                   static_cast<ZQReal>(ViewBox().right), static_cast<ZQReal>(ViewBox().bottom)};
    view->WindowToContentTransform(visible);
    const UIDList spreads = Utils<ILayoutUIUtils>()->GetSpreadsNearRect(view, visible);
    ASSERT_FALSE(spreads.IsEmpty());
    InterfacePtr<IShape> first(spreads.GetRef(0), IID_ISHAPE);
    InterfacePtr<IShape> last(spreads.GetRef(spreads.Length() - 1), IID_ISHAPE);

    log.ExpectOneDraw(first.get(), last.get());
}

TEST_F(LayoutRendererTest, InPresentationModeOnlyTheCurrentSpreadIsDrawn) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    // The spreads' pages span 0 to 2800, so centring on 1400 at scale 0.2, about 560 pixels in
    // height, brings all three into view. Otherwise the other spreads might be missing merely
    // because they lie outside the window.
    panorama->SetScaleFactors(0.2, 0.2);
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
    // Left before the checks, so a failing one does not leave the session in presentation mode.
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
    // On the simple path a bitmap changes only that the drawing may be
    // interrupted; uninterrupted it draws the same.
    RequestSimpleDrawing();
    Background bitmap(ViewBox());
    auto picture = Draw(nullptr, bitmap.get());
    EXPECT_PRED2(Near, ColorAt(*picture, {250, 250}), kBlue);
    EXPECT_PRED2(Near, ColorAt(*picture, {150, 150}), kRed);
    // Confirms which path was taken: the request for simple drawing outweighs the presence of a
    // bitmap.
    EXPECT_FALSE(static_cast<LayoutRenderer*>(renderer.get())->UsesCachedPath(bitmap.get()));
}

TEST_F(LayoutRendererTest, AnInterruptionOnTheFirstSpreadInvalidatesTheWholeRegionAgain) {
    const RECT area = WindowRectOf({50, 50, 450, 450});
    RequestSimpleDrawing();
    // Opening the window may have left areas waiting to be drawn; they would enlarge the box read
    // after the drawing.
    controller->ClearContentRegion();
    // One item may be drawn before the interruption. That is the red square, so the page still
    // shows white at (350, 350), where the blue one belongs.
    qvh::test::SetInterruptAfterItems(1);
    Background bitmap(ViewBox());
    auto picture = Draw(&area, bitmap.get());
    qvh::test::SetInterruptAfterItems(-1);
    // The whole requested area comes back, including the part with the red square that was already
    // drawn: on the first spread nothing is credited as finished.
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
    RequestSimpleDrawing();
    // Three items are just enough for the first spread, which holds a red, a blue and a green
    // square, and one too few for the second with its four.
    qvh::test::SetInterruptAfterItems(3);
    Background bitmap(ViewBox());
    auto picture = Draw(nullptr, bitmap.get());
    qvh::test::SetInterruptAfterItems(-1);
    dispatcher->UnRegisterHandler(kLayoutEndDrawEvent, &log);

    const RECT again = ContentRegionBox(), box = ViewBox();
    ASSERT_FALSE(IsRectEmpty(&again));
    // The first page ends at 800 and the second begins at 1000, so the top of the invalid area has
    // to fall between 805 and 1000. At scale 0.2 that is a band of about 39 pixels.
    EXPECT_GT(again.top, PixelOf({0, 805}).y) << "the first spread stays drawn";
    EXPECT_LE(again.top, PixelOf({0, 1000}).y) << "the second spread draws again";
    // The third page ends at 2800, which may lie below the view; the invalid area need not reach
    // further than the view's bottom edge.
    EXPECT_GE(again.bottom, std::min<LONG>(PixelOf({0, 2800}).y, box.bottom)) << "and the third";
    EXPECT_GE(again.left, box.left);
    EXPECT_LE(again.right, box.right);
    EXPECT_LE(again.bottom, box.bottom);
    EXPECT_PRED2(Near, ColorAt(*picture, {250, 250}), kBlue);

    UIDRef last(doc->GetDataBase(), InterfacePtr<ISpreadList>(doc, IID_ISPREADLIST)->GetNthSpreadUID(2));
    InterfacePtr<IShape> lastShape(last, IID_ISHAPE);
    // One end event in spite of the interruption: a handler that heard the beginning still hears
    // the close, and it names the third spread although the drawing stopped on the second.
    ASSERT_EQ(log.heard.size(), 1u);
    EXPECT_EQ(log.heard[0].object, static_cast<IZQUnknown*>(lastShape.get())) << "the end event names the last spread";
}

TEST_F(LayoutRendererTest, WithoutABitmapNothingInterruptsTheDrawing) {
    controller->ClearContentRegion();
    // Armed exactly as in the interruption on the first spread, but without a bitmap. The blue
    // square is drawn all the same and nothing is invalidated.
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
    // Comes with a reference of its own, released at the end of the test, after the last read of
    // its pixels.
    QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
    ASSERT_TRUE(port && bitmap);
    const RECT box = ViewBox();
    HRGN region = CreateRectRgnIndirect(&box);
    {
        QLOffscreenGraphicsContext context(port.get(), view->GetContentToWindowMatrix(), view, region);
        renderer->DrawDocument(&context, &region, bitmap, nullptr);
    }
    DeleteObject(region);

    // Cairo may still hold drawing back; the surface has to be flushed before its memory is read
    // directly.
    cairo_surface_flush(offscreen->GetPlatformOffscreen()->GetSurface());
    const PlatformBitmapInfo info = bitmap->GetPlatformBitmapInfo();
    ASSERT_NE(info.baseAddress, nullptr);
    const ZQReal scale = offscreen->GetPlatformOffscreen()->GetScale();
    auto colorAt = [&](ZQPoint content) {
        const ZQPoint w = view->GetContentToWindowMatrix().Transform(content);
        // Window units times the scale give device pixels, and taking off the bitmap's left and
        // top gives the column and row. Rows are found through rowBytes, as they may be longer
        // than their pixels, and the mask drops the alpha byte.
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
    // Checks the precondition first: with preferences present, set 1 would not show what happens
    // in their absence.
    ASSERT_EQ(InterfacePtr<IZQUnknown>(QuerySessionPreferences(IID_IDRAWOPTIONSPREFS)).get(), nullptr);
    InterfacePtr<IDrawOptionsSetID> set(view, IID_IDRAWOPTIONSSETID);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetDrawOptionsSetID(), 1);
}

TEST_F(LayoutRendererTest, ANewViewTakesTheSetTheSessionPreferencesName) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    RegisterTestImplementation<TestDrawOptionsPrefs>(om.get(), kTestDrawOptionsPrefsImpl);
    std::string error;
    // The preferences are added to the session's workspace before the second window opens. The
    // view from SetUp was made earlier and would not show the choice a new view makes.
    ASSERT_TRUE(qvh::BossDefinitions::Merge("renderer-test-prefs", {},
                                            {{kSessionWorkspaceBoss, {{IID_IDRAWOPTIONSPREFS, kTestDrawOptionsPrefsImpl}}}},
                                            &error))
        << error;
    IDocumentPresentation* second = Open(document);
    ASSERT_TRUE(second);
    InterfacePtr<IDrawOptionsSetID> set(LayoutWidgetOf(second, kDocStatusPanelWidgetID), IID_IDRAWOPTIONSSETID);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetDrawOptionsSetID(), 3);
}

// A new view starts with set 1, so the case that sets 1 again is the one without a change. The
// other two move to set 2 and differ only in whether an invalidation is asked for.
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
    // Starts from an empty region, so whatever is found afterwards was invalidated by the setter.
    controller->ClearContentRegion();
    set->SetDrawOptionsSetID(GetParam().id, GetParam().invalidate);
    EXPECT_EQ(set->GetDrawOptionsSetID(), GetParam().expectedID);
    const RECT box = ContentRegionBox(), whole = ViewBox();
    if (GetParam().invalidates)
        EXPECT_TRUE(EqualRect(&box, &whole)) << "the whole view draws again";
    else
        EXPECT_TRUE(IsRectEmpty(&box));
}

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
    // Asking for the GPU is turned down with 0 and leaves the view on the processor.
    EXPECT_EQ(renderer->SetGPUEnabled(1, 0), 0);
    EXPECT_EQ(renderer->IsGPUActive(), 0);
    renderer->EnterGPUContext();
    EXPECT_EQ(renderer->HasFallenBackToCPU(), 0);
    renderer->LeaveGPUContext();
    EXPECT_EQ(renderer->GetGfxCache(), nullptr);
    // Starts at 1 so that the 0 found afterwards shows that the call wrote its answer even with a
    // null argument.
    uint8_t full = 1;
    EXPECT_EQ(renderer->AddGfxCacheDirtyArea(nullptr, &full), 0);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(renderer->DrawTextOffscreen(nullptr), 0);
}

TEST_F(LayoutRendererTest, GPUPreviewFollowsTheLayoutDrawFlags) {
    CScrollDrawFlagsUtils* flags = qvh::test::HostScrollDrawFlags();
    ASSERT_TRUE(flags);
    // The flags belong to the host and not to this view. The checks in between are non-fatal, so
    // the last line puts the old value back in each case.
    const uint32 saved = flags->GetLayoutDrawFlags();
    flags->SetLayoutDrawFlags(kLayoutDrawFlagGPUPreview);
    EXPECT_TRUE(renderer->IsGPUPreviewOn());
    // Two other flags are set together, which shows that the answer depends on the preview flag
    // and not on the flags being non-zero.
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
        // Called directly into a picture of its own, because the Draw helper goes through
        // DrawDocument. The pixel looked at lies just inside the view's left-top corner and keeps
        // its magenta.
        renderer->DrawPanelOverlay(&context, nullptr, region);
    }
    DeleteObject(region);
    EXPECT_EQ(picture.At(box.left + 5, box.top + 5), kUntouched);
}

// --- The cached path: the choice, the excluded items, the spread graphics ---------

// Item drawing caches that note what they are asked, in order.
struct CacheCall {
    std::string what;
    // An identity to compare with what CacheOf answers; it is not called through.
    const void* cache;
    uint64_t word;
};
std::vector<CacheCall>& CacheCalls() {
    // One log for all the noting caches, which are created by the object model and not by the
    // tests. Tests clear it before the step they watch, since opening the window and drawing write
    // to it as well.
    static std::vector<CacheCall> calls;
    return calls;
}
class NotingItemDrawingCache final : public CZQUnknown<IItemDrawingCache>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    TYVObjectPtr GetCachedGraphic(uint64_t word) override {
        CacheCalls().push_back({"get", this, word});
        // Each lookup is a miss and stored graphics are not kept, so each cached drawing under
        // this fixture records its spreads anew and sends their item events again.
        return nullptr;
    }
    void StoreCachedGraphic(uint64_t word, TYVObjectPtr) override { CacheCalls().push_back({"store", this, word}); }
    void Purge() override { CacheCalls().push_back({"purge", this, 0}); }
    void Invalidate() override { CacheCalls().push_back({"invalidate", this, 0}); }
    void Sweep() override { CacheCalls().push_back({"sweep", this, 0}); }
};

// The window of the renderer tests with the imaging glue loaded on the host's
// library and noting drawing caches on every spread, page and item.
class LayoutRendererCachedTest : public LayoutRendererTest {
protected:
    void SetUp() override {
        // In place before the base fixture opens the window, so that the spreads, pages and items
        // get noting caches from the start.
        fCaches.emplace(kItemDrawingCacheImpl, &CreateImplementation<NotingItemDrawingCache>,
                        &DestroyImplementation<NotingItemDrawingCache>);
        CacheCalls().clear();
        TYV_NT_MT::test::ResetGlueForTesting();
        ASSERT_EQ(TYV_NT_MT::LoadImagingGlue(GRUser::Instance()->GetAddrProc()), 1);
        LayoutRendererTest::SetUp();
        flags = qvh::test::HostScrollDrawFlags();
        ASSERT_TRUE(flags);
        savedFlags = flags->GetLayoutDrawFlags();
    }
    void TearDown() override {
        // The flags are null when SetUp stopped before reading them; in that case there is nothing
        // to restore.
        if (flags) flags->SetLayoutDrawFlags(savedFlags);
        qvh::test::SetPurgeState(0);
        LayoutRendererTest::TearDown();
        TYV_NT_MT::test::ResetGlueForTesting();
        // Last of all, so that the override and its destroy function are still there while the
        // base fixture takes down the objects that carry noting caches.
        fCaches.reset();
    }
    LayoutRenderer* Impl() const { return static_cast<LayoutRenderer*>(renderer.get()); }
    // Whether the host's imaging library records graphics (the cached path needs it).
    static bool LibraryRecords() {
        return TYV_NT_MT::BindZEBGraphicProcs() && TYV_NT_MT::BindZEBGraphicGroupProcs() &&
               TYV_NT_MT::BindZEBGraphicBaseProcs();
    }
    UIDRef SpreadRef(int32 index) const {
        return UIDRef(doc->GetDataBase(), InterfacePtr<ISpreadList>(doc, IID_ISPREADLIST)->GetNthSpreadUID(index));
    }
    const void* CacheOf(const UIDRef& ref) const {
        InterfacePtr<IItemDrawingCache> cache(ref, IID_IITEMDRAWINGCACHE);
        // The cast back to the concrete class matters: the class has several bases, so an
        // interface pointer may differ in address from the `this` that the cache writes into the
        // log. A cache of another class gives nullptr.
        return static_cast<const void*>(dynamic_cast<NotingItemDrawingCache*>(cache.get()));
    }

    std::optional<qvh::test::ScopedImplementationOverride> fCaches;
    CScrollDrawFlagsUtils* flags = nullptr;
    uint32 savedFlags = 0;
};

TEST_F(LayoutRendererCachedTest, ResettingSweepsTheCachesOfSpreadsThenPagesAndUpdatingWithoutGPUDoesNothing) {
    // Built in the order the sweep has to follow: the three spreads by index, then the document's
    // pages by index. The comparison is exact, so an extra, a missing or a misplaced sweep fails.
    std::vector<const void*> expected;
    for (int32 i = 0; i < 3; ++i) expected.push_back(CacheOf(SpreadRef(i)));
    InterfacePtr<IPageList> pages(doc, IID_IPAGELIST);
    ASSERT_TRUE(pages);
    for (int32 i = 0; i < pages->GetPageCount(); ++i)
        expected.push_back(CacheOf(UIDRef(doc->GetDataBase(), pages->GetNthPageUID(i))));
    // Answers the swept caches since the last call and empties the log, so the update and the
    // reset are judged apart.
    auto sweeps = [] {
        std::vector<const void*> caches;
        for (const CacheCall& call : CacheCalls())
            if (call.what == "sweep") caches.push_back(call.cache);
        CacheCalls().clear();
        return caches;
    };
    CacheCalls().clear();
    renderer->UpdateGfxCache();
    EXPECT_TRUE(sweeps().empty()) << "without an OpenGL context nothing is swept";
    renderer->ResetGfxCache();
    EXPECT_EQ(sweeps(), expected);
    EXPECT_EQ(renderer->GetGfxCache(), nullptr);
}

struct PathChoiceCase {
    const char* name;
    // The first case meets each condition and the others change one field each, so a wrong answer
    // points to its condition.
    bool withBitmap, purging, recordingScroll, cachedAllowed, simpleRequested;
};

class LayoutRendererPathChoiceTest : public LayoutRendererCachedTest,
                                     public testing::WithParamInterface<PathChoiceCase> {};

TEST_P(LayoutRendererPathChoiceTest, TheCachedPathNeedsEveryCondition) {
    const PathChoiceCase& c = GetParam();
    Background bitmap(ViewBox());
    qvh::test::SetPurgeState(c.purging ? 1 : 0);
    InterfacePtr<ILayoutScrollingInfo> scrolling(view, IID_ILAYOUTSCROLLINGINFO);
    ASSERT_TRUE(scrolling);
    scrolling->SetRecording(c.recordingScroll ? 1 : 0);
    // The refused case sets another flag rather than none, which shows that permission comes from
    // the cached-path flag itself.
    flags->SetLayoutDrawFlags(c.cachedAllowed ? kLayoutDrawFlagCachedPath : kLayoutDrawFlagMultiThreaded);
    InterfacePtr<ILayoutSimpleDrawRequest> simple(view, IID_ILAYOUTSIMPLEDRAWREQUEST);
    ASSERT_TRUE(simple) << "the widget boss carries the simple-drawing request";
    EXPECT_EQ(simple->IsSimpleDrawRequested(), 0) << "nobody asks for the simple drawing at first";
    simple->SetSimpleDrawRequested(c.simpleRequested ? 1 : 0);

    // A recording scroll or gesture keeps the cached path: its strips are
    // played back from the recorded spreads like any other area.
    const bool all = c.withBitmap && !c.purging && c.cachedAllowed && !c.simpleRequested;
    // The last condition, the imaging library's graphics, holds where the
    // host's library records.
    EXPECT_EQ(Impl()->UsesCachedPath(c.withBitmap ? bitmap.get() : nullptr), all && LibraryRecords());
    scrolling->SetRecording(0);
}

INSTANTIATE_TEST_SUITE_P(Conditions, LayoutRendererPathChoiceTest,
                         testing::Values(PathChoiceCase{"EveryConditionHolds", true, false, false, true, false},
                                         PathChoiceCase{"NoBackgroundBitmap", false, false, false, true, false},
                                         PathChoiceCase{"MemoryIsShort", true, true, false, true, false},
                                         PathChoiceCase{"ScrollingIsRecordedKeepsIt", true, false, true, true, false},
                                         PathChoiceCase{"CachedPathNotAllowed", true, false, false, false, false},
                                         PathChoiceCase{"SimpleDrawingRequested", true, false, false, true, true}),
                         [](const testing::TestParamInfo<PathChoiceCase>& info) { return info.param.name; });

TEST_F(LayoutRendererCachedTest, ThePurgeStateIsOnWhileMemoryIsShort) {
    InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
    ASSERT_TRUE(purge);
    EXPECT_EQ(purge->GetPurgeState(), 0);
    // Static because a lambda has to capture nothing to be passed as a plain function pointer. The
    // value -1 is neither of the states checked, so a procedure that was not called is noticed.
    static int16_t seen = -1;
    static IPurgeNotification* notification = nullptr;
    notification = purge.get();
    auto proc = [](int32_t, void*) { seen = notification->GetPurgeState(); };
    purge->RegisterPurgeProc(proc, nullptr, 0);
    qvh::NotifyPurge(kPurgeLevelLeast);
    purge->UnregisterPurgeProc(proc, nullptr);
    // The state is 1 while the registered procedures run, even at the least level, and is back at
    // 0 once the notification has returned.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(purge->GetPurgeState(), 0);
}

TEST_F(LayoutRendererCachedTest, ExcludedItemsChangeOnlyWhenTheyMustAndTheirCachesAreInvalidatedAlways) {
    const UIDRef s0 = SpreadRef(0), s1 = SpreadRef(1), s2 = SpreadRef(2);
    // Empties the log as it answers, so each step is compared with its own invalidations.
    auto invalidations = [&] {
        std::vector<const void*> caches;
        for (const CacheCall& call : CacheCalls())
            if (call.what == "invalidate") caches.push_back(call.cache);
        CacheCalls().clear();
        return caches;
    };
    auto listOf = [&](std::initializer_list<UID> uids) {
        UIDList list(doc->GetDataBase());
        for (UID uid : uids) list.Append(uid);
        return list;
    };
    CacheCalls().clear();
    // The steps build on one another, as the renderer keeps its list between them: {s1, s0} after
    // the first, unchanged by the second and third, {s0} after the last. A step that changes
    // nothing in the list still invalidates the cache of the item it names.
    struct Step {
        const char* what;
        UIDList items;
        bool16 add;
        UIDList expected;
        std::vector<const void*> invalidated;
    };
    const Step steps[] = {
        // Taken from the last to the first.
        {"add two", listOf({s0.GetUID(), s1.GetUID()}), 1, listOf({s1.GetUID(), s0.GetUID()}),
         {CacheOf(s1), CacheOf(s0)}},
        {"add one already excluded", listOf({s1.GetUID()}), 1, listOf({s1.GetUID(), s0.GetUID()}), {CacheOf(s1)}},
        {"remove one not excluded", listOf({s2.GetUID()}), 0, listOf({s1.GetUID(), s0.GetUID()}), {CacheOf(s2)}},
        {"remove one", listOf({s1.GetUID()}), 0, listOf({s0.GetUID()}), {CacheOf(s1)}},
    };
    for (const Step& step : steps) {
        renderer->UpdateExcludedItems(step.items, step.add);
        EXPECT_EQ(Impl()->GetExcludedItems().Items(), step.expected.Items()) << step.what;
        EXPECT_EQ(Impl()->GetExcludedItems().GetDataBase(), doc->GetDataBase()) << step.what;
        EXPECT_EQ(invalidations(), step.invalidated) << step.what;
    }
}

TEST_F(LayoutRendererCachedTest, TheDrawOptionsWordCarriesTheViewsSetAndNever0x80) {
    InterfacePtr<IDrawOptionsSetID>(view, IID_IDRAWOPTIONSSETID)->SetDrawOptionsSetID(5, 0);
    // The set's ID fills the upper 32 bits and the draw flags the lower ones, with 0x80 masked
    // out: 0x1080 leaves 0x1000, and 0x80 alone leaves 0. Drawings that differ in that bit alone
    // therefore share a cached graphic.
    EXPECT_EQ(SpreadDrawOptionsWord(view, 0x1080), (uint64_t{5} << 32) | 0x1000);
    EXPECT_EQ(SpreadDrawOptionsWord(view, 0x80), uint64_t{5} << 32);
}

TEST_F(LayoutRendererCachedTest, RecordingASpreadAsksItsCacheFirstAndStoresUnderTheSameWord) {
    InterfacePtr<IDrawOptionsSetID>(view, IID_IDRAWOPTIONSSETID)->SetDrawOptionsSetID(4, 0);
    const UIDRef spread = SpreadRef(0);
    CacheCalls().clear();
    SpreadGraphic graphic = CreateSpreadGraphic(view, UIDList(doc->GetDataBase()), spread, 0x1080, 0);
    // Worked out by hand and not through SpreadDrawOptionsWord, so the key of the cache is checked
    // independently: set 4 above, and 0x1080 without 0x80 below.
    const uint64_t word = (uint64_t{4} << 32) | 0x1000;
    std::vector<std::string> order;
    for (const CacheCall& call : CacheCalls())
        if (call.cache == CacheOf(spread) && (call.what == "get" || call.what == "store")) {
            order.push_back(call.what);
            EXPECT_EQ(call.word, word) << call.what;
        }
    EXPECT_EQ(order, (std::vector<std::string>{"get", "store"}));
}

TEST_F(LayoutRendererCachedTest, ARejectedOrEmptySpreadRecordsAnEmptyGroupWithoutTheCache) {
    CacheCalls().clear();
    // The invalid UID names no spread, so no cache can be asked, yet the caller still gets a
    // graphic it can handle like the others.
    SpreadGraphic graphic = CreateSpreadGraphic(view, UIDList(doc->GetDataBase()), UIDRef(doc->GetDataBase(), kInvalidUID), 0, 0);
    EXPECT_TRUE(CacheCalls().empty());
    ASSERT_TRUE(LibraryRecords()) << "the host's imaging library does not make graphics";
    ASSERT_TRUE(graphic.ref);
    // The library's functions are looked up by name in the glue's table, so the type given to Proc
    // has to be the signature that belongs to that name.
    EXPECT_EQ(TYV_NT_MT::ZEBGraphicProcTable().Proc<ZEBGraphicGetTypeProc>(
                  TYV_NT_MT::ZEBGraphicProcs::IndexOf("GetType"))(graphic.ref.Get()),
              1);
}

// A spread whose bottom lies beyond 16-bit coordinates.
class LayoutRendererFarSpreadTest : public LayoutRendererCachedTest {
protected:
    UIDRef FarSpread() {
        model::BuildingScope building(doc);
        model::SpreadSpec spec;
        // The offset to the right belongs to the spread and the great depth to the page inside it,
        // so the recording has to keep the two apart.
        spec.transform = ZQMatrix::Translation(2000, 0);
        const UID spread = model::AddSpread(doc, spec);
        model::PageSpec page;
        page.size = {600, 800};
        // A page 800 high that starts at 39200 ends at 40000, beyond 32767, the largest signed
        // 16-bit value.
        page.position = ZQPoint{0, 39200};
        model::AddPage(doc, spread, page);
        return UIDRef(doc->GetDataBase(), spread);
    }
};

TEST_F(LayoutRendererFarSpreadTest, AFarSpreadIsRecordedShiftedAndTheShiftIsUndoneInside) {
    const UIDRef spread = FarSpread();
    InterfacePtr<IShape> shape(spread, IID_ISHAPE);
    ASSERT_TRUE(shape);
    // Checks the precondition in the spread's own space: only a bottom edge beyond the 16-bit
    // range calls for a shift.
    const ZQRect inner = shape->GetBoundsInSpace(IShape::kInnerCoordinateSpace, ZQMatrix{});
    ASSERT_NEAR(inner.bottom + 5.0, 40005.0, 1.0) << "the page's bottom edge lies at 40000";
    ASSERT_TRUE(LibraryRecords()) << "the host's imaging library does not make graphics";
    SpreadGraphic graphic = CreateSpreadGraphic(view, UIDList(doc->GetDataBase()), spread, 0, 0);
    ASSERT_TRUE(graphic.ref);
    const auto& groups = TYV_NT_MT::ZEBGraphicGroupProcTable();
    EXPECT_EQ(TYV_NT_MT::ZEBGraphicProcTable().Proc<ZEBGraphicGetTypeProc>(
                  TYV_NT_MT::ZEBGraphicProcs::IndexOf("GetType"))(graphic.ref.Get()),
              1);
    EXPECT_EQ(groups.Proc<ZEBGraphicGroupIsFinalizedProc>(TYV_NT_MT::ZEBGraphicGroupProcs::IndexOf("IsFinalized"))(
                  graphic.ref.Get()),
              1)
        << "finished, so that draw threads may play it back";
    // Entries 4 and 5 are the translation. They hold the spread's place of 2000 and 0; a shift of
    // 7234 left over in the outer matrix would show in entry 5.
    float matrix[6] = {};
    ASSERT_EQ(groups.Proc<ZEBGraphicGroupGetGroupMatrixProc>(TYV_NT_MT::ZEBGraphicGroupProcs::IndexOf("GetGroupMatrix"))(
                  graphic.ref.Get(), matrix),
              nullptr);
    EXPECT_FLOAT_EQ(matrix[4], 2000.0f) << "the wrapper places the spread on the pasteboard";
    EXPECT_FLOAT_EQ(matrix[5], 0.0f);
    float box[4] = {};
    ASSERT_EQ(TYV_NT_MT::ZEBGraphicProcTable().Proc<ZEBGraphicGetBoundingBoxProc>(
                  TYV_NT_MT::ZEBGraphicProcs::IndexOf("GetBoundingBox"))(graphic.ref.Get(), box),
              nullptr);
    // Recorded 7234 up (40000 - 32767 + 1) and put back inside the recording:
    // the page shows where it lies.
    EXPECT_NEAR(box[3], 40000.0f, 2.0f);
    EXPECT_NEAR(box[1], 39200.0f, 2.0f);
    EXPECT_NEAR(box[0], 2000.0f, 2.0f);
}

// The view's own background offscreen drawn whole, as the control view's
// paint draws it; answers its pixels row by row.
struct OffscreenPixels {
    std::vector<uint32_t> pixels;
    // The left and top are the bitmap's origin in window pixels. At counts from the bitmap's first
    // pixel, so callers take these two off a window position first.
    int width = 0, height = 0, left = 0, top = 0;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class LayoutRendererPathsTest : public LayoutRendererCachedTest {
protected:
    OffscreenPixels DrawView(bool simple) {
        // Set anew on each call, so simple and cached drawings may follow each other in any order.
        InterfacePtr<ILayoutSimpleDrawRequest>(view, IID_ILAYOUTSIMPLEDRAWREQUEST)->SetSimpleDrawRequested(simple ? 1 : 0);
        InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
        InterfacePtr<IOffscreen> offscreen(cache->GetOffscreen(view));
        InterfacePtr<IViewPort> port(offscreen->QueryViewPort());
        QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
        OffscreenPixels out;
        // The empty result has width 0, which a caller has to rule out before reading pixels.
        if (!port || !bitmap) return out;
        // Guards the comparisons: a silent fall back to the simple path would compare that path
        // with itself. It needs layout draw flags that allow the cached path.
        EXPECT_EQ(Impl()->UsesCachedPath(bitmap), !simple);
        // Start from a colour neither path paints.
        InterfacePtr<IGraphicsPort> graphics(port.get(), IID_IGRAPHICSPORT);
        const RECT box = ViewBox();
        // Successive calls draw into the same offscreen, so without this fill an area missed by
        // the second drawing would still show the first one's pixels and pass.
        graphics->SetRGBColor(1.0, 0.0, 1.0);
        graphics->FillRect(ToZQ(box));
        HRGN region = CreateRectRgnIndirect(&box);
        {
            QLOffscreenGraphicsContext context(port.get(), view->GetContentToWindowMatrix(), view, region);
            renderer->DrawDocument(&context, &region, bitmap, nullptr);
        }
        DeleteObject(region);
        cairo_surface_flush(offscreen->GetPlatformOffscreen()->GetSurface());
        const PlatformBitmapInfo info = bitmap->GetPlatformBitmapInfo();
        out.width = info.bounds.right - info.bounds.left;
        out.height = info.bounds.bottom - info.bounds.top;
        out.left = info.bounds.left;
        out.top = info.bounds.top;
        // The callers use window positions as pixel positions, which holds only at scale 1.
        EXPECT_EQ(offscreen->GetPlatformOffscreen()->GetScale(), 1.0);
        out.pixels.resize(static_cast<size_t>(out.width) * out.height);
        // Copied row by row, because rowBytes may be more than the width times four. The copy also
        // has to outlast the next call, which paints over the same bitmap.
        for (int y = 0; y < out.height; ++y)
            std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width],
                        static_cast<const unsigned char*>(info.baseAddress) + y * info.rowBytes, out.width * 4);
        bitmap->Release();
        return out;
    }
    static ZQRect ToZQ(const RECT& r) {
        return {ZQReal(r.left), ZQReal(r.top), ZQReal(r.right), ZQReal(r.bottom)};
    }
};

TEST_F(LayoutRendererPathsTest, TheCachedPathDrawsTheSamePixelsAsTheSimplePath) {
    ASSERT_TRUE(LibraryRecords()) << "the host's imaging library does not make graphics";
    // All three spreads in view, so that the spread frames and the
    // pasteboard between them are part of the picture.
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    panorama->SetScaleFactors(0.25, 0.25);
    panorama->ScrollViewCenterTo({300, 1400});
    flags->SetLayoutDrawFlags(kLayoutDrawFlagCachedPath);
    const OffscreenPixels simple = DrawView(true);
    const OffscreenPixels cached = DrawView(false);
    ASSERT_GT(simple.width, 0);
    ASSERT_EQ(simple.width, cached.width);
    ASSERT_EQ(simple.height, cached.height);

    // The spread frames: the simple path strokes them in the view before the
    // spreads, 5 units inside each spread, where the page then paints over
    // them; the cached path records them inside each spread graphic, clipped
    // to the unit square at the spread's origin, which the page covers too.
    // So the frames show in neither picture.
    //
    // What differs: the pages' one-pixel frames along their top and bottom
    // edges, where the played-back hairline covers the two pixel rows it
    // straddles a little differently from the direct one (at most 10 per
    // channel). Everything else is the same byte for byte.
    std::vector<LONG> edgeRows;
    // The tops and bottoms of the three pages: 0 and 800, 1000 and 1800, 2000 and 2800, turned
    // into rows of the bitmap.
    for (ZQReal y : {0.0, 800.0, 1000.0, 1800.0, 2000.0, 2800.0})
        edgeRows.push_back(PixelOf({0, y}).y - simple.top);
    auto nearAnEdge = [&](int y) {
        // Four rows count for each edge: for an edge at row 100 these are rows 98 to 101, enough
        // for a line that straddles two rows on either side of the rounding.
        for (LONG row : edgeRows)
            if (y >= row - 2 && y <= row + 1) return true;
        return false;
    };
    auto channelsWithin = [](uint32_t a, uint32_t b, int most) {
        // Compares the four bytes one by one, alpha included; a difference taken on the whole word
        // would mix the channels.
        for (int shift : {0, 8, 16, 24})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > most) return false;
        return true;
    };
    // Differences are counted and judged after the loop, so a broken drawing gives one failure
    // with its extent and not one message per pixel.
    int elsewhere = 0, atEdges = 0, tooFar = 0;
    for (int y = 0; y < simple.height; ++y)
        for (int x = 0; x < simple.width; ++x) {
            const uint32_t a = simple.At(x, y), b = cached.At(x, y);
            if (a == b) continue;
            if (!nearAnEdge(y)) {
                ++elsewhere;
                continue;
            }
            ++atEdges;
            tooFar += !channelsWithin(a, b, 10);
        }
    EXPECT_EQ(elsewhere, 0) << "pixels away from the pages' top and bottom edges differ";
    EXPECT_EQ(tooFar, 0) << "edge pixels differing by more than 10 in a channel";
    // Both drew the document, not just the pasteboard.
    const POINT red = PixelOf({125, 1125});  // a square of the second spread
    EXPECT_PRED2(Near, cached.At(red.x - cached.left, red.y - cached.top) & 0xFFFFFF, kRed);
    EXPECT_EQ(cached.At(red.x - cached.left, red.y - cached.top), simple.At(red.x - simple.left, red.y - simple.top));
    RecordProperty("differingEdgePixels", atEdges);
}

TEST_F(LayoutRendererPathsTest, TheCachedPathSendsTheSpreadEventsAroundTheRecordedSpreads) {
    ASSERT_TRUE(LibraryRecords()) << "the host's imaging library does not make graphics";
    // Preview is needed for the flags that ExpectOneDraw compares, as with the simple path.
    InterfacePtr<IPreviewPrefs>(view, IID_IPREVIEWPREFS)->SetViewMode(IPreviewPrefs::kPreview);
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    panorama->SetScaleFactors(0.25, 0.25);
    panorama->ScrollViewCenterTo({300, 1400});
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    SpreadEventLog log;
    for (uint32 event : {kLayoutBeginDrawEvent, kLayoutEndDrawEvent, kBeforeItemDrawEvent})
        dispatcher->RegisterHandler(event, &log, 0);
    DrawView(false);
    for (uint32 event : {kLayoutBeginDrawEvent, kLayoutEndDrawEvent, kBeforeItemDrawEvent})
        dispatcher->UnRegisterHandler(event, &log);

    // All three spreads are in view, so the events have to name the first and the third.
    InterfacePtr<IShape> first(SpreadRef(0), IID_ISHAPE), last(SpreadRef(2), IID_ISHAPE);
    // The end event follows the recording of every spread (their item
    // events), before the bands play them back.
    log.ExpectOneDraw(first.get(), last.get());
}

TEST_F(LayoutRendererPathsTest, AnExcludedItemIsLeftOutOfTheRecordedSpreadUntilItIsShownAgain) {
    ASSERT_TRUE(LibraryRecords()) << "the host's imaging library does not make graphics";
    // The blue square: the second item of the first spread's layer.
    UID blue = kInvalidUID;
    InterfacePtr<ILayerList> layers(doc, IID_ILAYERLIST);
    for (int32 i = 0; layers && i < layers->GetCount(); ++i) {
        const UID spreadLayer = model::SpreadLayerFor(doc, SpreadRef(0).GetUID(), layers->GetNthLayerUID(i), false);
        InterfacePtr<IHierarchy> items(UIDRef(doc->GetDataBase(), spreadLayer), IID_IHIERARCHY);
        // The squares share one layer, recognised by its three children; index 1 is the blue one,
        // added after the red and before the green.
        if (items && items->GetChildCount() == 3) blue = items->GetChildUID(1);
    }
    ASSERT_NE(blue, kInvalidUID);
    auto colorAt = [&](const OffscreenPixels& pixels, ZQPoint content) {
        const POINT p = PixelOf(content);
        return pixels.At(p.x - pixels.left, p.y - pixels.top) & 0xFFFFFF;
    };
    // With blue left out, red shows at (250, 250), where the two overlap, and the page at (350,
    // 350). The noting caches return no graphic, so both drawings record the spread afresh and the
    // difference comes from the excluded list itself.
    renderer->UpdateExcludedItems(UIDList(doc->GetDataBase(), blue), 1);
    const OffscreenPixels without = DrawView(false);
    EXPECT_PRED2(Near, colorAt(without, {350, 350}), kWhite);
    EXPECT_PRED2(Near, colorAt(without, {250, 250}), kRed) << "the red square shows where the blue one covered it";
    renderer->UpdateExcludedItems(UIDList(doc->GetDataBase(), blue), 0);
    const OffscreenPixels with = DrawView(false);
    EXPECT_PRED2(Near, colorAt(with, {350, 350}), kBlue);
    EXPECT_PRED2(Near, colorAt(with, {250, 250}), kBlue);
}

TEST_F(LayoutRendererPathsTest, TheColourEngineOptionIsBackOnAfterTheBandsAndUntouchedBySimpleDrawing) {
    ASSERT_TRUE(LibraryRecords()) << "the host's imaging library does not make graphics";
    constexpr uint32_t kMPS = 0x4D505320;
    ASSERT_TRUE(TYV_NT_MT::BindNIVProcs());
    const auto* niv = TYV_NT_MT::NIVProcsBound();
    // Any value other than 1 would do as a marker, since 1 is what the cached path leaves behind.
    ASSERT_EQ(niv->Proc<NIVSetOptionProc>(TYV_NT_MT::NIVProcs::IndexOf("SetOption"))(kMPS, 7), nullptr);
    int32_t value = -1;
    // The simple drawing has to come first: the cached one overwrites the marker.
    DrawView(true);
    ASSERT_TRUE(qvh::test::GetImagingColorEngineOption(kMPS, &value));
    EXPECT_EQ(value, 7) << "the simple path leaves the option alone";
    DrawView(false);
    ASSERT_TRUE(qvh::test::GetImagingColorEngineOption(kMPS, &value));
    EXPECT_EQ(value, 1);
}

TEST_F(LayoutRendererPathsTest, TheCachedPathDrawsTheSameBytesOnOneThreadAndOnTheWorkers) {
    ASSERT_TRUE(LibraryRecords()) << "the host's imaging library does not make graphics";
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    panorama->SetScaleFactors(0.25, 0.25);
    panorama->ScrollViewCenterTo({300, 1400});
    flags->SetLayoutDrawFlags(kLayoutDrawFlagCachedPath);
    const OffscreenPixels single = DrawView(false);
    flags->SetLayoutDrawFlags(kLayoutDrawFlagCachedPath | kLayoutDrawFlagMultiThreaded);
    // Repeated because the workers may share out the bands differently each time; each result has
    // to match the single-threaded one byte for byte.
    for (int i = 0; i < 3; ++i) {
        const OffscreenPixels many = DrawView(false);
        // Compared inside EXPECT_TRUE so that a failure does not print both pixel arrays.
        EXPECT_TRUE(many.pixels == single.pixels) << "draw " << i;
    }
}

// Notes how many proofing brackets of the window are open whenever an item is drawn.
class ProofingProbe final : public CZQUnknown<IDrwEvtHandler> {
public:
    explicit ProofingProbe(IProofing* proofing) : CZQUnknown(nullptr), fProofing(proofing) {}
    void Register(IDrwEvtDispatcher*) override {}
    void UnRegister(IDrwEvtDispatcher*) override {}
    bool16 HandleEvent(uint32, DrawEventData*) override {
        // Read at the moment of the event, as the brackets are closed again by the time the
        // drawing returns.
        open.push_back(fProofing->GetOpenBrackets());
        return 0;
    }
    std::vector<int32> open;

private:
    IProofing* fProofing;
};

TEST_F(LayoutRendererPathsTest, TheWindowsProofingBracketsEveryDrawingOfBothPaths) {
    ASSERT_TRUE(LibraryRecords()) << "the host's imaging library does not make graphics";
    InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
    // The cast relies on the ID asked for: what is answered for IID_IPROOFING is taken to be that
    // interface. The InterfacePtr takes over the reference that the query brings.
    InterfacePtr<IProofing> proofing(static_cast<IProofing*>(parent ? parent->QueryParentFor(IID_IPROOFING) : nullptr));
    ASSERT_TRUE(proofing) << "the document window carries its proofing setup";
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    struct Case {
        bool simple;
        int32 openWhileItemsDraw;   // both steps on the simple path, the first while recording
    };
    // The simple path draws its items with both brackets open. The cached path draws them while
    // recording, with one open, and its second bracket belongs to the playback, which sends no
    // item events.
    for (const Case& c : {Case{true, 2}, Case{false, 1}}) {
        ProofingProbe probe(proofing.get());
        dispatcher->RegisterHandler(kBeforeItemDrawEvent, &probe, 0);
        qvh::AssertionLog::Clear();
        DrawView(c.simple);
        dispatcher->UnRegisterHandler(kBeforeItemDrawEvent, &probe);
        // An empty list would let the loop below pass without checking a thing.
        ASSERT_FALSE(probe.open.empty()) << c.simple;
        for (int32 open : probe.open) EXPECT_EQ(open, c.openWhileItemsDraw) << (c.simple ? "simple" : "cached");
        EXPECT_EQ(proofing->GetOpenBrackets(), 0) << "every bracket is closed after the draw";
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << (qvh::AssertionLog::Size() ? qvh::AssertionLog::Texts()[0] : "");
    }
}

// With the host's own drawing caches: the second draw of an unchanged
// document plays back what the first one recorded.
class LayoutRendererSteadyTest : public LayoutRendererTest {
protected:
    void SetUp() override {
        // The same order as in LayoutRendererCachedTest, but without the noting caches, which miss
        // on each lookup; here the host's own caches may answer the later frames.
        TYV_NT_MT::test::ResetGlueForTesting();
        ASSERT_EQ(TYV_NT_MT::LoadImagingGlue(GRUser::Instance()->GetAddrProc()), 1);
        LayoutRendererTest::SetUp();
    }
    void TearDown() override {
        LayoutRendererTest::TearDown();
        TYV_NT_MT::test::ResetGlueForTesting();
    }
};

TEST_F(LayoutRendererSteadyTest, ASteadyFrameFromTheSpreadCachesDrawsWhatTheFirstFrameDrew) {
    ASSERT_TRUE(TYV_NT_MT::BindZEBGraphicProcs() && TYV_NT_MT::BindZEBGraphicGroupProcs())
        << "the host's imaging library does not make graphics";
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    panorama->SetScaleFactors(0.25, 0.25);
    panorama->ScrollViewCenterTo({300, 1400});
    InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
    InterfacePtr<IOffscreen> offscreen(cache->GetOffscreen(view));
    InterfacePtr<IViewPort> port(offscreen->QueryViewPort());
    // The port and the bitmap are fetched once for all three frames, so no refit comes between
    // them and each frame lands in the same memory.
    QLPlatformBitmap* bitmap = offscreen->QueryPlatformBitmap();
    ASSERT_TRUE(port && bitmap);
    ASSERT_TRUE(static_cast<LayoutRenderer*>(renderer.get())->UsesCachedPath(bitmap));
    auto draw = [&] {
        const RECT box = ViewBox();
        HRGN region = CreateRectRgnIndirect(&box);
        {
            QLOffscreenGraphicsContext context(port.get(), view->GetContentToWindowMatrix(), view, region);
            renderer->DrawDocument(&context, &region, bitmap, nullptr);
        }
        DeleteObject(region);
        cairo_surface_flush(offscreen->GetPlatformOffscreen()->GetSurface());
        const PlatformBitmapInfo info = bitmap->GetPlatformBitmapInfo();
        const auto* bytes = static_cast<const unsigned char*>(info.baseAddress);
        // Takes whole rows, including any bytes beyond the visible width, and copies them because
        // the next frame draws over the same buffer.
        return std::vector<unsigned char>(bytes, bytes + info.rowBytes * (info.bounds.bottom - info.bounds.top));
    };
    // The first frame records and fills the caches, and the next two can play back from them; the
    // third would show a playback that changes what it plays.
    const std::vector<unsigned char> first = draw();
    const std::vector<unsigned char> second = draw();
    const std::vector<unsigned char> third = draw();
    EXPECT_TRUE(first == second) << "the second frame, from the caches, draws the same bytes";
    EXPECT_TRUE(first == third);
    bitmap->Release();
}

} // namespace
} // namespace open_window_test
