// The drawing manager: spreads drawn into an image through a raster port,
// checked pixel by pixel (pages, masters, stacking order, images, text,
// guides), what is left out (preview, hidden, excluded, skipped by a
// handler), greeking, interruption, the region, and the draw events.
#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doc/doc_utils.h"
#include "doc/item_shape.h"
#include "om/object_model.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "../doc/doc_test_support.h"
#include "gfx/draw_events.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "testkit/doc_builder.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh;
using namespace qvh::test;
namespace model = qvh::model;

// Channels run from 0 to 255 and are kept as int, so Near can subtract them and get a negative
// difference instead of a wrapped one.
struct Pixel {
    int r = 0, g = 0, b = 0;
};

// Compares channel by channel with rgb packed as 0xRRGGBB. The tolerance takes up the rounding of
// fractional colours to bytes: the pasteboard's 0.86 gives 0.86 * 255 = 219.3, which the tests
// expect as 0xdb = 219.
bool Near(Pixel p, uint32_t rgb, int tolerance = 3) {
    return std::abs(p.r - int((rgb >> 16) & 0xFF)) <= tolerance && std::abs(p.g - int((rgb >> 8) & 0xFF)) <= tolerance &&
           std::abs(p.b - int(rgb & 0xFF)) <= tolerance;
}

// Used in failure messages. The result takes seven characters and a terminator, well within the
// buffer, because At masks each channel to a byte.
std::string Hex(Pixel p) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p.r, p.g, p.b);
    return text;
}

// An image the spreads are drawn into: the pasteboard (spread coordinates of
// `spread` when one is given) maps to pixels by `contentToView`.
class Picture : public qvh::test::Picture {
public:
    Picture(int width, int height) : qvh::test::Picture(width, height, {0.86, 0.86, 0.86}) {}  // the pasteboard

    // Hides the base class's At, which returns the packed value, so the base call has to be
    // qualified or this would call itself. Code that needs the packed form, such as the second
    // argument of Near, uses the base class directly, as the brochure test does for its PNG.
    Pixel At(int x, int y) const {
        const uint32_t v = qvh::test::Picture::At(x, y);
        return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    }
};

// The matrix that puts `spread`'s inner coordinates at the picture's origin,
// at `scale` view units a point.
ZQMatrix SpreadView(IDataBase* db, UID spread, ZQReal scale = 1) {
    InterfacePtr<ITransform> transform(UIDRef(db, spread), IID_ITRANSFORM);
    // The left factor applies first: the inverse takes pasteboard points to the spread's inner
    // coordinates, then the scaling takes those to pixels. At scale 0.25 the inner point (36, 468)
    // lands on pixel (9, 117).
    return transform->GetInnerToPasteboardMatrix().Inverse() * ZQMatrix::Scaling(scale, scale);
}

// The context is new for each call but the port is the picture's own, so exclusions, a region or a
// greeking threshold set through ManagerOf(picture) apply here and last over several calls. The
// picture is not cleared first; a second call paints over the first.
void Draw(Picture& picture, IDataBase* db, UID spread, ZQReal scale = 1, uint32 flags = 0) {
    ViewPortGraphicsContext context(picture.Port(), SpreadView(db, spread, scale), nullptr, nullptr);
    qvh::gfx::DrawSpreads(&context, UIDList(db, spread), flags);
}

// The manager is reached through the port, so two pictures have separate settings. Set things up
// on the same picture that is then passed to Draw.
InterfacePtr<IDrawManager> ManagerOf(Picture& picture) {
    return InterfacePtr<IDrawManager>(picture.Port(), IID_IDRAWMANAGER);
}

// A handler logging "event:uid" for the events it is registered for; it
// answers true for the pairs in `claim`.
class RecordingHandler final : public CZQUnknown<IDrwEvtHandler> {
public:
    RecordingHandler() : CZQUnknown(nullptr) {}
    // Registration is left to Record and TearDown, because the list of events differs from test to
    // test.
    void Register(IDrwEvtDispatcher*) override {}
    void UnRegister(IDrwEvtDispatcher*) override {}
    // The entry is logged before the claims are looked up, so a claimed event appears in the log
    // too. Claims match the whole string, event number and UID together.
    bool16 HandleEvent(uint32 eventID, DrawEventData* data) override {
        std::string entry = std::to_string(eventID) + ":" + std::to_string(GetUID(data->object).Get());
        log.push_back(entry);
        flags.push_back(data->flags);
        // Once false this stays false, so a single event without graphics data or a port is enough
        // to fail the check after the drawing.
        sawGraphicsData = sawGraphicsData && data->graphicsData && data->graphicsData->graphicsPort;
        for (auto& c : claim)
            if (c == entry) return 1;
        // Zero leaves the event unclaimed, and the item is drawn as usual.
        return 0;
    }
    std::vector<std::string> log;
    // Runs parallel to log: one entry for each event received, in the same order.
    std::vector<uint32> flags;
    std::vector<std::string> claim;
    // Starts out true, so it proves something only when the log is known not to be empty.
    bool sawGraphicsData = true;
};

// Owns the recording handler and undoes what a test leaves in the session: the handler's
// registrations and the interrupt hook.
class DrawManagerTest : public DocTest {
protected:
    // The dispatcher comes from the session and not from a test's document, so the handler is
    // taken off it while fHandler still exists and before the base class tears down.
    void TearDown() override {
        // Null in tests that never call Record; those have nothing to unregister.
        if (fHandler) {
            InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
            for (uint32 e : fEvents) dispatcher->UnRegisterHandler(e, fHandler.get());
        }
        // Done for every test, so the limit of 2 set by the interruption test cannot reach the
        // next one, even if that test stopped at a failed assertion.
        qvh::test::SetInterruptAfterItems(-1);
        DocTest::TearDown();
    }
    // A fatal ASSERT cannot be used in a function that returns a value, so a failure is noted here
    // and null is returned. Callers must check with ASSERT_TRUE before they use the document.
    IDocument* OpenSample(const std::string& name) {
        std::string error;
        IDocument* doc = OpenDocument((SamplesDir() / name).string(), &error);
        EXPECT_TRUE(doc) << error;
        return doc;
    }
    // Call this at most once in a test: fHandler and fEvents hold one registration set, and
    // TearDown unregisters just that one. The handler can still be given claims through the
    // returned reference, as long as that happens before the drawing.
    RecordingHandler& Record(std::vector<uint32> events) {
        fHandler = std::make_unique<RecordingHandler>();
        fEvents = events;
        InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
        for (uint32 e : events) dispatcher->RegisterHandler(e, fHandler.get(), 5);
        return *fHandler;
    }

    std::unique_ptr<RecordingHandler> fHandler;
    std::vector<uint32> fEvents;
};

// A small document: one page 200 x 200 on master A (a red band at the top);
// on layer "Back" a blue square, on layer "Front" a green square overlapping
// it, and a group of two items; a guide.
struct SmallDrawing {
    // A plain pointer: this struct neither closes nor releases the document.
    IDocument* doc = nullptr;
    IDataBase* db = nullptr;
    UID back, front, spread, master, blue, green, group, inGroup1, inGroup2, guide, masterBand;

    // The builder makes the layers, the master and the spread; the spread's items are then added
    // one by one. Items are added from back to front, and the event test expects them drawn in
    // that order.
    static SmallDrawing Make() {
        SmallDrawing d;
        model::ItemSpec band;
        band.kind = "rect";
        band.bounds = {0, 0, 200, 20};
        band.fill = ItemColor::RGB(0xff0000);
        // The order of the chain matters. Layer fills d.back before OnLayer reads it, and the band
        // is added between Master and Spread, so it belongs to the master and lies on layer
        // "Back".
        d.doc = DocBuilder("Small")
                    .PageSize({200, 200})
                    .Layer("Back", &d.back)
                    .Layer("Front", &d.front)
                    .Master("A", 1, &d.master)
                    .OnLayer(d.back)
                    .Item(band, &d.masterBand)
                    .Spread(1, &d.spread)
                    .Build();
        d.db = d.doc->GetDataBase();
        auto add = [&](UID parent, model::ItemSpec spec) { return model::AddItem(d.doc, parent, spec); };
        // Stays open until Make returns, so it covers every item added below. Tests that change
        // the model later open their own scope and close it before they draw.
        qvh::model::BuildingScope building(d.doc);
        UID backLayer = model::SpreadLayerFor(d.doc, d.spread, d.back, false);
        UID frontLayer = model::SpreadLayerFor(d.doc, d.spread, d.front, false);
        model::ItemSpec blueSpec;
        blueSpec.kind = "rect";
        blueSpec.bounds = {10, 10, 110, 110};  // over the master band
        blueSpec.fill = ItemColor::RGB(0x0000ff);
        d.blue = add(backLayer, blueSpec);
        // Blue covers 10 to 110 and green 60 to 160 on both axes. So (30, 30) is blue alone, (80,
        // 80) lies in the overlap and (140, 140) is green alone, which is why the tests probe
        // these points.
        model::ItemSpec greenSpec = blueSpec;
        greenSpec.bounds = {60, 60, 160, 160};
        greenSpec.fill = ItemColor::RGB(0x00ff00);
        d.green = add(frontLayer, greenSpec);
        model::ItemSpec groupSpec;
        groupSpec.kind = "group";
        // Moves the children down by 170: the first, at 0 to 20, lands at y 170 to 190, so (10,
        // 180) is inside it. Without the group's transform it would be drawn at the top of the
        // page.
        groupSpec.transform = ZQMatrix::Translation(0, 170);
        d.group = add(frontLayer, groupSpec);
        model::ItemSpec a = blueSpec;
        a.bounds = {0, 0, 20, 20};
        a.fill = ItemColor::RGB(0xffff00);
        d.inGroup1 = add(d.group, a);
        // The second child spans x 30 to 50, leaving a gap of 10 after the first, so (40, 180)
        // belongs to it alone.
        a.bounds = {30, 0, 50, 20};
        a.fill = ItemColor::RGB(0xff00ff);
        d.inGroup2 = add(d.group, a);
        model::ItemSpec guideSpec;
        guideSpec.kind = "guide";
        guideSpec.horizontal = false;
        // The half puts the line on the centre of pixel column 180. A line one pixel wide then
        // fills that column from 180 to 181, where a whole number would spread it over two columns
        // in a paler colour.
        guideSpec.position = 180.5;
        // The guide sits on layer "Front" like the green square, but on the spread layer fetched
        // with true, where the items use false.
        d.guide = add(model::SpreadLayerFor(d.doc, d.spread, d.front, true), guideSpec);
        return d;
    }
    // Gives tests access to an item's own settings, such as its visibility and traits. Changes
    // through it are made inside a BuildingScope.
    InterfacePtr<IPageItemData> Data(UID uid) const {
        return InterfacePtr<IPageItemData>(UIDRef(db, uid), IID_IPAGEITEMDATA);
    }
};

constexpr uint32 kPageWhite = 0xffffff;
// Green works out as 0.62 * 255 = 158.1, one below the 0x9f = 159 written here, so compare it
// through Near and not for equality.
constexpr uint32 kGuideRGB = 0x4a9ffa;  // the guide colour (0.29, 0.62, 0.98)

TEST_F(DrawManagerTest, ThePortCarriesADrawManager) {
    Picture picture(10, 10);
    auto manager = ManagerOf(picture);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetGreekingThreshold(), kDefaultGreekingThreshold);
    EXPECT_FALSE(manager->IsDrawing());
    manager->BeginDrawing();
    EXPECT_TRUE(manager->IsDrawing());
    manager->EndDrawing();
    EXPECT_FALSE(manager->IsDrawing());
    // The refusal shows in two ways: the threshold keeps its earlier value, and an assertion
    // naming the method is raised.
    manager->SetGreekingThreshold(-1);
    EXPECT_EQ(manager->GetGreekingThreshold(), kDefaultGreekingThreshold) << "a negative threshold is refused";
    EXPECT_NE(AssertionTexts().find("SetGreekingThreshold"), std::string::npos);
}

TEST_F(DrawManagerTest, PagesMastersLayersAndGuidesInTheirOrder) {
    SmallDrawing d = SmallDrawing::Make();
    Picture picture(220, 220);
    Draw(picture, d.db, d.spread);
    // Each point is picked so that one layer of the stack decides its colour. The band covers y 0
    // to 20 and blue starts at x 10, so (5, 15) is band alone while (50, 15) has blue over it. The
    // page ends at 200, so x 210 is pasteboard.
    struct Case {
        int x, y;
        uint32_t rgb;
        const char* what;
    } cases[] = {
        {5, 15, 0xff0000, "the master's band"},
        {50, 15, 0x0000ff, "a page item above the master's item"},
        {30, 30, 0x0000ff, "the back layer's item"},
        {80, 80, 0x00ff00, "the front layer over the back layer"},
        {140, 140, 0x00ff00, "the front item alone"},
        {30, 130, kPageWhite, "the page"},
        {10, 180, 0xffff00, "the group's first child, under the group's transform"},
        {40, 180, 0xff00ff, "the group's second child"},
        {180, 100, kGuideRGB, "the guide, over the page"},
        {210, 100, 0xdbdbdb, "the pasteboard, the caller's"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(picture.At(c.x, c.y), c.rgb)) << c.what << ": " << Hex(picture.At(c.x, c.y));
    // The edge pixel need not be pure black, hence the tolerance of 40; a white page or the grey
    // pasteboard would still fail by far.
    EXPECT_TRUE(Near(picture.At(0, 100), 0x000000, 40)) << "the page frame: " << Hex(picture.At(0, 100));
}

TEST_F(DrawManagerTest, PreviewHidesNonPrintingItemsAndGuides) {
    SmallDrawing d = SmallDrawing::Make();
    {
        qvh::model::BuildingScope building(d.doc);
        // Only green is marked, so the probe in the overlap can show blue coming through while the
        // other items stay as they were.
        d.Data(d.green)->SetTrait("nonPrinting", 1);
    }
    Picture normal(220, 220), preview(220, 220);
    // The same document is drawn twice and just the flag differs, so any difference between the
    // pictures comes from preview.
    Draw(normal, d.db, d.spread);
    Draw(preview, d.db, d.spread, 1, kViewDrawPreviewFlag);
    EXPECT_TRUE(Near(normal.At(140, 140), 0x00ff00)) << "drawn outside preview";
    EXPECT_TRUE(Near(preview.At(140, 140), kPageWhite)) << Hex(preview.At(140, 140));
    EXPECT_TRUE(Near(preview.At(80, 80), 0x0000ff)) << "what lay under it shows";
    EXPECT_TRUE(Near(preview.At(180, 100), kPageWhite)) << "no guides in preview";
    EXPECT_TRUE(Near(preview.At(10, 180), 0xffff00)) << "printing items stay";
}

TEST_F(DrawManagerTest, HiddenItemsLayersAndGroupsAreLeftOut) {
    SmallDrawing d = SmallDrawing::Make();
    {
        qvh::model::BuildingScope building(d.doc);
        d.Data(d.green)->SetVisible(0);
        // Only the group itself is hidden; its children keep their own setting and still must not
        // appear.
        d.Data(d.group)->SetVisible(0);
        InterfacePtr<IDocumentLayer> back(UIDRef(d.db, d.back), IID_IDOCUMENTLAYER);
        // Hiding "Back" removes the blue square and the master's band as well, since the band lies
        // on that layer. The probe at (5, 15) checks that master items obey layer visibility.
        back->SetVisible(0);
    }
    Picture picture(220, 220);
    Draw(picture, d.db, d.spread);
    for (auto [x, y] : {std::pair{140, 140}, {30, 30}, {10, 180}, {40, 180}, {5, 15}})
        EXPECT_TRUE(Near(picture.At(x, y), kPageWhite)) << x << "," << y << ": " << Hex(picture.At(x, y));
    EXPECT_TRUE(Near(picture.At(180, 100), kGuideRGB)) << "the front layer's guides stay";
}

TEST_F(DrawManagerTest, ExcludedItemsAreNotDrawnUntilShownAgain) {
    SmallDrawing d = SmallDrawing::Make();
    Picture picture(220, 220);
    auto manager = ManagerOf(picture);
    manager->SetExcluded(d.green, 1);
    // Just the group's UID is given; the children are never excluded by themselves.
    manager->SetExcluded(d.group, 1);
    Draw(picture, d.db, d.spread);
    EXPECT_TRUE(Near(picture.At(140, 140), kPageWhite));
    EXPECT_TRUE(Near(picture.At(10, 180), kPageWhite)) << "an excluded group's children go with it";
    EXPECT_TRUE(Near(picture.At(30, 30), 0x0000ff));
    // Takes back one exclusion. The group's stays in force, which the white pixel at (10, 180)
    // confirms after the next drawing.
    manager->SetExcluded(d.green, 0);
    Draw(picture, d.db, d.spread);
    EXPECT_TRUE(Near(picture.At(140, 140), 0x00ff00));
    EXPECT_TRUE(Near(picture.At(10, 180), kPageWhite));
    manager->ClearExcluded();
    Draw(picture, d.db, d.spread);
    EXPECT_TRUE(Near(picture.At(10, 180), 0xffff00));
}

// Compares the whole log at once, so a missing, extra or misplaced event fails. Seven items with
// three events each and two for the spread make 23 entries.
TEST_F(DrawManagerTest, EventsAroundSpreadsAndItemsInDrawingOrder) {
    SmallDrawing d = SmallDrawing::Make();
    RecordingHandler& handler = Record({kBeforeItemDrawEvent, kBeforeItemContentDrawEvent, kAfterItemDrawEvent,
                                        kLayoutBeginDrawEvent, kLayoutEndDrawEvent});
    Picture picture(220, 220);
    Draw(picture, d.db, d.spread, 1, 0x100);
    // The three events of an item without children follow each other directly: before the item,
    // before its content, after the item.
    auto item = [](UID uid) {
        std::string u = std::to_string(uid.Get());
        return std::vector<std::string>{"10500:" + u, "10518:" + u, "10502:" + u};
    };
    std::vector<std::string> expected{"10565:" + std::to_string(d.spread.Get())};
    // The master's item comes first, then layer "Back", then layer "Front".
    for (UID uid : {d.masterBand, d.blue, d.green}) {
        auto e = item(uid);
        expected.insert(expected.end(), e.begin(), e.end());
    }
    // A group's events enclose those of its children: its end is logged only after the last
    // child's, so the triple from the helper above cannot be used.
    std::string g = std::to_string(d.group.Get());
    expected.push_back("10500:" + g);
    expected.push_back("10518:" + g);
    for (UID uid : {d.inGroup1, d.inGroup2}) {
        auto e = item(uid);
        expected.insert(expected.end(), e.begin(), e.end());
    }
    expected.push_back("10502:" + g);
    // The guide comes after the items, although it belongs to the same layer as green and the
    // group.
    auto e = item(d.guide);
    expected.insert(expected.end(), e.begin(), e.end());
    expected.push_back("10566:" + std::to_string(d.spread.Get()));
    EXPECT_EQ(handler.log, expected);
    for (uint32 f : handler.flags) EXPECT_EQ(f, 0x100u) << "the view draw flags go with every event";
    EXPECT_TRUE(handler.sawGraphicsData);
}

TEST_F(DrawManagerTest, AHandlerSkipsAnItemOrItsContent) {
    SmallDrawing d = SmallDrawing::Make();
    RecordingHandler& handler = Record({kBeforeItemDrawEvent, kBeforeItemContentDrawEvent, kAfterItemDrawEvent});
    // The two claims act at different stages. Green is refused before it starts; the group starts,
    // but what it contains is not drawn.
    handler.claim = {"10500:" + std::to_string(d.green.Get()), "10518:" + std::to_string(d.group.Get())};
    Picture picture(220, 220);
    Draw(picture, d.db, d.spread);
    EXPECT_TRUE(Near(picture.At(140, 140), kPageWhite)) << "skipped before the item";
    EXPECT_TRUE(Near(picture.At(80, 80), 0x0000ff));
    EXPECT_TRUE(Near(picture.At(10, 180), kPageWhite)) << "the group's content skipped";
    auto count = [&](const std::string& entry) { return std::count(handler.log.begin(), handler.log.end(), entry); };
    std::string green = std::to_string(d.green.Get()), group = std::to_string(d.group.Get());
    // Green's 10500 is in the log, since claimed events are logged too; neither of its later
    // events may follow.
    EXPECT_EQ(count("10518:" + green) + count("10502:" + green), 0) << "nothing more for a skipped item";
    EXPECT_EQ(count("10502:" + group), 1) << "the item's end follows a skipped content";
    EXPECT_EQ(count("10500:" + std::to_string(d.inGroup1.Get())), 0);
    // Of the seven items, green and the two children drop out. The group still counts, though its
    // content was skipped.
    EXPECT_EQ(ManagerOf(picture)->GetItemsDrawn(), 4) << "band, blue, group, guide";
}

TEST_F(DrawManagerTest, TheSpreadDrawingSendsNoSpreadEvents) {
    // The layout renderer sends 10565/10566 itself around its spreads.
    SmallDrawing d = SmallDrawing::Make();
    RecordingHandler& handler = Record({kLayoutBeginDrawEvent, kLayoutEndDrawEvent});
    Picture picture(220, 220);
    ViewPortGraphicsContext context(picture.Port(), SpreadView(d.db, d.spread), nullptr, nullptr);
    InterfacePtr<IDrawManager> manager(qvh::gfx::QueryDrawManager(&context));
    InterfacePtr<IGraphicsPort> port(picture.Port(), IID_IGRAPHICSPORT);
    InterfacePtr<ITransform> transform(UIDRef(d.db, d.spread), IID_ITRANSFORM);
    // DrawSpread is called directly here, so the test moves the port into the spread's inner
    // coordinates itself. This cancels the inverse in SpreadView, and inner (140, 140) lands on
    // pixel (140, 140).
    port->Concat(transform->GetInnerToPasteboardMatrix());
    manager->DrawSpread(&context, UIDRef(d.db, d.spread), 0);
    EXPECT_TRUE(handler.log.empty());
    // Shows that the spread really was drawn; an empty log alone would also result from drawing
    // nothing.
    EXPECT_TRUE(Near(picture.At(140, 140), 0x00ff00));
}

TEST_F(DrawManagerTest, AnInterruptedDrawingStopsBetweenItems) {
    SmallDrawing d = SmallDrawing::Make();
    Picture picture(220, 220);
    ViewPortGraphicsContext context(picture.Port(), SpreadView(d.db, d.spread), nullptr, nullptr);
    InterfacePtr<IDrawManager> manager(qvh::gfx::QueryDrawManager(&context));
    InterfacePtr<IGraphicsPort> port(picture.Port(), IID_IGRAPHICSPORT);
    InterfacePtr<ITransform> transform(UIDRef(d.db, d.spread), IID_ITRANSFORM);
    port->Concat(transform->GetInnerToPasteboardMatrix());
    // Taken after the Concat and before the drawing, so a state saved but not restored on the
    // interrupted path shows up as a difference.
    const int32 depth = port->GetStateDepth();
    // Two items are the master's band and the blue square, so green is the first one left out.
    qvh::test::SetInterruptAfterItems(2);
    // Covers the whole picture, so whatever is missing afterwards is due to the interruption and
    // not to the window.
    RECT window{0, 0, 220, 220};
    manager->DrawSpreadWithInterruption(&context, UIDRef(d.db, d.spread), 0, nullptr, nullptr, &window, 120);
    EXPECT_TRUE(manager->WasInterrupted());
    EXPECT_EQ(manager->GetItemsDrawn(), 2);
    EXPECT_EQ(port->GetStateDepth(), depth) << "the port's state is as it was";
    EXPECT_TRUE(Near(picture.At(30, 30), 0x0000ff)) << "the first items are drawn";
    EXPECT_TRUE(Near(picture.At(140, 140), kPageWhite)) << "the rest is not";
    // Without interruption (the plain drawing never stops).
    manager->DrawSpread(&context, UIDRef(d.db, d.spread), 0);
    // The hook has not been reset since the interrupted run. The false answer therefore also shows
    // that the earlier result does not linger in the manager.
    EXPECT_FALSE(manager->WasInterrupted());
    EXPECT_TRUE(Near(picture.At(140, 140), 0x00ff00));
}

TEST_F(DrawManagerTest, TheRegionLimitsTheDrawing) {
    SmallDrawing d = SmallDrawing::Make();
    Picture picture(220, 220);
    auto manager = ManagerOf(picture);
    // The region ends at x 100, so (80, 80) is inside and (140, 140) is outside. Outside it not
    // even the white page is painted, and the pasteboard grey remains.
    HRGN region = CreateRectRgn(0, 0, 100, 220);
    manager->SetRegion(&region);
    Draw(picture, d.db, d.spread);
    EXPECT_TRUE(Near(picture.At(80, 80), 0x00ff00));
    EXPECT_TRUE(Near(picture.At(140, 140), 0xdbdbdb)) << "outside the region nothing changes";
    // The manager was given the address of this handle, so the region is ended before the handle
    // is deleted.
    manager->EndRegion();
    DeleteObject(region);
    Draw(picture, d.db, d.spread);
    EXPECT_TRUE(Near(picture.At(140, 140), 0x00ff00));
}

TEST_F(DrawManagerTest, TheBrochuresFirstSpread) {
    IDocument* doc = OpenSample("brochure.qvdoc.json");
    ASSERT_TRUE(doc);
    IDataBase* db = doc->GetDataBase();
    Picture picture(620, 800);
    Draw(picture, db, UID{100});
    EXPECT_EQ(AssertionTexts(), "");
    // Master A's right page: its band (swatch "Deep Blue") and its guides.
    EXPECT_TRUE(Near(picture.At(300, 24), 0x1f3b73)) << Hex(picture.At(300, 24));
    // Searches a few rows around 72 with a wide tolerance, because the line may fall between two
    // pixel rows and come out paler. The probe at y 60 lies between the band's end at 48 and this
    // guide.
    EXPECT_TRUE(picture.HasColor(300, 70, 301, 74, kGuideRGB, 60)) << "the master's horizontal guide at 72";
    EXPECT_TRUE(Near(picture.At(300, 60), kPageWhite));
    // The placed image, pixel for pixel at its frame's left top.
    const qvh::test::Picture png((SamplesDir() / "images/sunrise.png").string());
    // Without a readable file there would be nothing to compare the placed image with.
    ASSERT_TRUE(png.Ok());
    for (auto [x, y] : {std::pair{5, 5}, {32, 20}, {60, 35}})
        EXPECT_TRUE(Near(picture.At(36 + x, 96 + y), png.At(x, y), 2)) << x << "," << y;
    EXPECT_TRUE(Near(picture.At(300, 300), kPageWhite)) << "the frame beyond the image";
    // The text frame shows ink in its first column's first line, none below its text.
    EXPECT_TRUE(picture.HasInk(36, 468, 297, 486));
    // The frame runs down to y 720; the search stops just short of that edge.
    EXPECT_FALSE(picture.HasInk(36, 600, 576, 719));
    // The hidden layer's ellipse is not drawn.
    EXPECT_TRUE(Near(picture.At(520, 80), kPageWhite)) << Hex(picture.At(520, 80));
}

TEST_F(DrawManagerTest, MastersBasedOnMastersAndGroupsInTheSamples) {
    IDocument* newsletter = OpenSample("newsletter.qvdoc.json");
    ASSERT_TRUE(newsletter);
    Picture page(600, 850);
    Draw(page, newsletter->GetDataBase(), UID{100});
    EXPECT_TRUE(Near(page.At(300, 48), 0x2e7d32)) << "master C shows the items of A it is based on: "
                                                   << Hex(page.At(300, 48));

    IDocument* brochure = OpenSample("brochure.qvdoc.json");
    ASSERT_TRUE(brochure);
    Picture spread(1230, 800);
    Draw(spread, brochure->GetDataBase(), UID{120});
    EXPECT_TRUE(Near(spread.At(172, 200), 0x1f3b73)) << "the group's polygon over its rectangle";
    EXPECT_TRUE(Near(spread.At(82, 130), 0xe8d8b0)) << "the rectangle beside it";
    // Master B is based on A, so a spread that applies B must show A's band at the top as well as
    // B's own at the bottom.
    EXPECT_TRUE(Near(spread.At(300, 24), 0x1f3b73)) << "master A under master B";
    EXPECT_TRUE(Near(spread.At(900, 770), 0xe8d8b0)) << "master B's own band";
}

TEST_F(DrawManagerTest, SmallTextIsGreeked) {
    IDocument* doc = OpenSample("brochure.qvdoc.json");
    ASSERT_TRUE(doc);
    Picture small(160, 200), noGreeking(160, 200);
    // At a quarter of the size the text falls below the greeking threshold, and grey boxes stand
    // in for its lines.
    Draw(small, doc->GetDataBase(), UID{100}, 0.25);
    // The text frame (36, 468)-(576, 720) at a quarter: (9, 117)-(144, 180).
    EXPECT_TRUE(small.HasColor(9, 117, 144, 122, 0x666666, 2)) << "grey 0.4 boxes";
    // The limit of 60 is darker than the boxes' 102, so they do not count as ink. The check
    // without greeking uses 200, which lets small, faint letters count.
    EXPECT_FALSE(small.HasInk(9, 117, 144, 180, 60)) << "no letters";
    // Set on the second picture's manager before it is drawn; zero switches greeking off for that
    // picture alone.
    ManagerOf(noGreeking)->SetGreekingThreshold(0);
    Draw(noGreeking, doc->GetDataBase(), UID{100}, 0.25);
    EXPECT_FALSE(noGreeking.HasColor(9, 117, 144, 122, 0x666666, 2));
    EXPECT_TRUE(noGreeking.HasInk(9, 117, 144, 122, 200));
}

TEST_F(DrawManagerTest, AMasterChainThatLoopsIsCutWhereItComesBack) {
    // The file reader refuses such masters; a document changed in code may
    // still make one.
    SmallDrawing d = SmallDrawing::Make();
    {
        qvh::model::BuildingScope building(d.doc);
        InterfacePtr<ISpread> master(UIDRef(d.db, d.master), IID_ISPREAD);
        // The applied master is a property of a page, so the loop is made on the master's own
        // first page.
        InterfacePtr<IAppliedMaster> applied(UIDRef(d.db, master->GetNthPageUID(0)), IID_IAPPLIEDMASTER);
        applied->SetMaster(d.master, 0);  // the master's page applies itself
    }
    Picture picture(220, 220);
    Draw(picture, d.db, d.spread);
    // Getting here at all matters as much as the colour: a walk that followed the loop without a
    // check would not end.
    EXPECT_TRUE(Near(picture.At(5, 15), 0xff0000)) << "the master's items are drawn once";
}

TEST_F(DrawManagerTest, AnImageWhoseFileIsMissingLeavesItsFrameEmpty) {
    UID spread, frame;
    model::ItemSpec image;
    image.kind = "image";
    image.bounds = {10, 10, 100, 100};
    image.image = "no-such-image.png";
    image.fill = ItemColor::RGB(0x00ffff);
    image.stroke = ItemColor::RGB(0x000000);
    image.strokeWeight = 4;
    UID layer;
    IDocument* doc = DocBuilder("Missing").PageSize({200, 200}).Layer("L", &layer).Spread(1, &spread, true).Item(image, &frame).Build();
    Picture picture(220, 220);
    Draw(picture, doc->GetDataBase(), spread);
    EXPECT_TRUE(Near(picture.At(50, 50), 0x00ffff)) << "the frame's fill";
    // The stroke of weight 4 is centred on the frame's left edge at x 10 and so covers 8 to 12,
    // with pixel 10 well inside it.
    EXPECT_TRUE(Near(picture.At(10, 50), 0x000000)) << "the frame's stroke";
    // A missing file is an ordinary state of a document and must not raise an assertion.
    EXPECT_EQ(AssertionTexts(), "");
}

// A callback noting each item, where its shape lands and the master context.
class VisitRecorder final : public ICallback {
public:
    // Keeps a plain pointer without a reference of its own, so the iteration must outlive the
    // recorder.
    explicit VisitRecorder(IDrawIteration* iteration) : fIteration(iteration) {}
    // The master context is read during the visit because the iteration drops it when the walk
    // ends. Each visit adds one entry to all four vectors, so the same index refers to the same
    // item in each.
    void Visit(const ZQMatrix* matrix, IZQUnknown* item) override {
        uids.push_back(GetUID(item));
        InterfacePtr<IShape> shape(item, IID_ISHAPE);
        // An item without a shape gets an empty rectangle, which keeps the vectors in step.
        bounds.push_back(shape ? shape->GetPaintedBounds(*matrix) : ZQRect{});
        masters.push_back(fIteration->GetMasterSpreadUID());
        pages.push_back(fIteration->GetMasterContextPageUID());
        // Tries to start a second walk on the iteration that is making this very call.
        if (nested) fIteration->Iterate(item, matrix, this, kIterateOwnItems);
    }
    IDrawIteration* GetIterator() override { return fIteration; }

    std::vector<UID> uids, masters, pages;
    std::vector<ZQRect> bounds;
    bool nested = false;

private:
    IDrawIteration* fIteration;
};

TEST_F(DrawManagerTest, TheIterationObjectWalksMasterAndSpreadItemsInDrawingOrder) {
    IDocument* doc = OpenSample("brochure.qvdoc.json");
    ASSERT_TRUE(doc);
    IDataBase* db = doc->GetDataBase();
    InterfacePtr<IDrawIteration> iteration(static_cast<IDrawIteration*>(CreateObject(kDrawIterationBoss, IID_IDRAWITERATION)));
    ASSERT_TRUE(iteration);
    InterfacePtr<IHierarchy> spread(UIDRef(db, UID{100}), IID_IHIERARCHY);
    VisitRecorder items(iteration.get());
    // The two sums noted in this test, 12 and 20, share the bit 4 for master items; own items add
    // 8 and guides add 16.
    iteration->Iterate(spread.get(), nullptr, &items, kIterateMasterItems | kIterateOwnItems);  // 12
    EXPECT_EQ(items.uids, (std::vector<UID>{UID{53}, UID{110}, UID{111}})) << "the hidden layer's ellipse is left out";
    // Master A's band, laid over page 101 from the master's right page.
    EXPECT_EQ(items.bounds[0], (ZQRect{-612, 0, 612, 48}));
    // Only the first item comes from a master. For the spread's own items both the master and the
    // page are zero.
    EXPECT_EQ(items.masters, (std::vector<UID>{UID{50}, UID{0}, UID{0}}));
    EXPECT_EQ(items.pages, (std::vector<UID>{UID{101}, UID{0}, UID{0}}));
    // The frame starts at 36; its stroke reaches half a point beyond that.
    EXPECT_EQ(items.bounds[1].left, 35.5) << "a spread item in the spread's inner coordinates (stroke included)";
    EXPECT_EQ(iteration->GetMasterSpreadUID(), kInvalidUID) << "no master context after the walk";

    VisitRecorder guides(iteration.get());
    iteration->Iterate(spread.get(), nullptr, &guides, kIterateMasterItems | kIterateGuides);  // 20
    // The spread's own items 110 and 111 are gone because their flag is not set, and 54 and 55
    // come in through the guides flag.
    EXPECT_EQ(guides.uids, (std::vector<UID>{UID{53}, UID{54}, UID{55}}));

    // A walk from within a walk is refused.
    VisitRecorder nested(iteration.get());
    nested.nested = true;
    iteration->Iterate(spread.get(), nullptr, &nested, kIterateOwnItems);
    // The outer walk goes on after each refusal: both own items are visited once, and the refused
    // walks add no visits.
    EXPECT_EQ(nested.uids.size(), 2u);
    EXPECT_NE(AssertionTexts().find("a walk is running already"), std::string::npos);
}

// A picture of every spread of each sample, for a person to look at.
TEST_F(DrawManagerTest, PicturesOfTheSamples) {
    // Found from the running program's location, two levels up, so the pictures land in the same
    // place whatever the working directory is.
    std::filesystem::path out =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "draw_manager_pictures";
    std::filesystem::create_directories(out);
    for (const char* name : {"brochure", "newsletter", "poster"}) {
        IDocument* doc = OpenSample(std::string(name) + ".qvdoc.json");
        ASSERT_TRUE(doc);
        IDataBase* db = doc->GetDataBase();
        InterfacePtr<ISpreadList> list(doc, IID_ISPREADLIST);
        UIDList spreads(db);
        ZQRect all;
        for (int32 i = 0; i < list->GetSpreadCount(); ++i) {
            UID uid = list->GetNthSpreadUID(i);
            spreads.Append(uid);
            InterfacePtr<IGeometry> geometry(UIDRef(db, uid), IID_IGEOMETRY);
            InterfacePtr<ITransform> transform(UIDRef(db, uid), IID_ITRANSFORM);
            // Each box is taken in pasteboard coordinates, the one system the spreads share, so
            // the union covers them all as they lie relative to each other.
            all = all.Union(geometry->GetPathBoundingBox(transform->GetInnerToPasteboardMatrix()));
        }
        const ZQReal scale = 0.75, margin = 18;  // text stays above the greeking threshold
        // The margin is in points and is scaled with the rest: a union 612 wide gives (612 + 36) *
        // 0.75 = 486 pixels.
        Picture picture(int((all.Width() + 2 * margin) * scale), int((all.Height() + 2 * margin) * scale));
        // Moves the union's left top corner to (18, 18) first and scales afterwards, so it lands
        // at pixel 13.5 on both axes. In the other order the margin would not match the picture's
        // size.
        ZQMatrix contentToView =
            ZQMatrix::Translation(margin - all.left, margin - all.top) * ZQMatrix::Scaling(scale, scale);
        ViewPortGraphicsContext context(picture.Port(), contentToView, nullptr, nullptr);
        qvh::gfx::DrawSpreads(&context, spreads, 0);
        picture.Save(out / (std::string(name) + ".png"));
        EXPECT_TRUE(std::filesystem::exists(out / (std::string(name) + ".png")));
    }
}

} // namespace
