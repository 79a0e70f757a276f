// The handler that hides non-printing items while a view shows its document
// as it prints: registered by the host at start-up through its service
// provider, driven by the drawing manager's item events (pixels of a small
// document drawn through a raster port), and its decisions on the events
// sent to it one by one (view modes, drawing flags and options, the events
// it does not expect).
#include <cairo.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "render/PreviewNonPrintDrawHandler.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/graphic_attributes.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/draw_events.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/view_port.h"
#include "../window/layout_open_window_test_support.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "session/service_registry.h"
#include "session/view_mode.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "widgets/widget_ids.h"
#include "testkit/picture.h"
#include "testkit/host_hooks.h"

namespace {

namespace model = qvh::model;

// A view with the plug-in's view mode, drawn for by the tests.
constexpr ClassID kNonPrintTestViewBoss{0xF0E7A1};

// Looked up in the assertion log by the last test; the count of this text is how an event the
// handler did not expect becomes visible.
const char* const kUnexpectedEventText = "reviewNonPrintDrawHandler shouldn't be watching this event!";

// Takes the layout widget's own resource under a test class id, keeps just the two interfaces the
// handler's decision needs, and puts the host's control view behind IID_ICONTROLVIEW. It has to
// run before the fixture creates an object of kNonPrintTestViewBoss.
void DefineTestView(qvh::test::BossScopes& scopes) {
    scopes.Define({qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss)
                       .As(kNonPrintTestViewBoss)
                       .Only({IID_ICONTROLVIEW, IID_IPREVIEWPREFS})
                       .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl}})});
}

// An option source answering the options it was given, the default for the others.
class FakeOptions final : public IDrawOptionSource {
public:
    // With no argument the map is empty, so GetOption gives back whatever default the caller
    // passed.
    explicit FakeOptions(std::map<int32, int32> options = {}) : fOptions(std::move(options)) {}
    // An option stored as 0 is still an answer: with {47620, 0} the result is 0 whatever the
    // default, while an option absent from the map yields the default.
    int32 GetOption(int32 optionID, int32 defaultValue) const override {
        auto found = fOptions.find(optionID);
        return found == fOptions.end() ? defaultValue : found->second;
    }

private:
    std::map<int32, int32> fOptions;
};

// An object standing for an item: logs the interfaces it is asked for and
// answers none of them.
class ItemSpy final : public IZQUnknown {
public:
    // The id is logged before the refusal, so a test can tell an item that was never asked from
    // one that was asked and had nothing to give.
    IZQUnknown* QueryInterface(ZQIID id) override {
        asked.push_back(id.Get());
        return nullptr;
    }
    // The spies live on the test's stack, so the counts are constants and Release never deletes.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    std::vector<uint32> asked;
};

// The image drawn into: the page white, the pasteboard grey.
// A picture painted mid grey, so that white and black both show.
class Picture : public qvh::test::Picture {
public:
    // The grey ground equals none of the five square colours, so a square that was not drawn
    // cannot pass for a drawn one.
    Picture(int width, int height) : qvh::test::Picture(width, height, {0.5, 0.5, 0.5}) {}
};

// Holds the session's event dispatcher, one test view and, after StartUp, the handler. Start-up is
// left to each test, so that the state before registration can be looked at too.
class NonPrintingHandlerTest : public qvh::test::HostTest {
protected:
    // The order matters: the base brings up the host, the classes are defined next, and only then
    // can the view be created from its class. The log is cleared last, so that assertions raised
    // by the setup do not count against tests that expect it to be empty.
    void SetUp() override {
        HostTest::SetUp();
        open_window_test::DefineLayoutPlugInResources(fBosses);
        DefineTestView(fBosses);
        fDispatcher = InterfacePtr<IDrwEvtDispatcher>(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
        ASSERT_TRUE(fDispatcher);
        fView = InterfacePtr<IControlView>(CreateObject2<IControlView>(kNonPrintTestViewBoss));
        ASSERT_TRUE(fView);
        qvh::AssertionLog::Clear();
    }
    // The view and the dispatcher are let go before the documents close and the host goes down in
    // the base class.
    void TearDown() override {
        fView.reset();
        fDispatcher.reset();
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }

    // Running the start-up services is what registers the handler with the dispatcher; the lookup
    // afterwards only fetches it. fHandler stays empty if the provider is not found.
    void StartUp() {
        host().RunStartupServices();
        fHandler = FindHandler();
    }

    // The handler on the plug-in's provider of the draw-event handler service.
    static InterfacePtr<IDrwEvtHandler> FindHandler() {
        InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
        // A missing registry ends the loop before its first turn, and the result is then an empty
        // pointer, as it is when no provider has the wanted class.
        for (int32 n = 0; registry && n < registry->GetServiceProviderCount(kDrawEventHandlerService); ++n) {
            InterfacePtr<IZQUnknown> provider(registry->QueryNthServiceProvider(kDrawEventHandlerService, n));
            // The provider is known by its class, since other providers may offer the same
            // service. The handler is another interface of that same object.
            if (GetClass(provider.get()) == kPreviewNonPrintDrawServiceBoss)
                return InterfacePtr<IDrwEvtHandler>(provider.get(), IID_IDRWEVTHANDLER);
        }
        return {};
    }

    // Changes only the view's preferences and sends no event. The handler takes notice at the next
    // kBeforeItemDrawEvent that names this view.
    void SetMode(int16 mode) {
        InterfacePtr<IPreviewPrefs> prefs(fView.get(), IID_IPREVIEWPREFS);
        prefs->SetViewMode(mode);
    }

    // Graphics data of a drawing for the test view (or for no view).
    GraphicsData DataFor(bool withView, IDrawOptionSource* options = nullptr) {
        // A null option source and a source with an empty map are different cases: the preview
        // flag starts the watch with the second but not with the first. The source belongs to the
        // caller and must stay alive as long as the data is used.
        GraphicsData gd;
        gd.controlView = withView ? fView.get() : nullptr;
        gd.drawEventDispatcher = fDispatcher.get();
        gd.optionSource = options;
        return gd;
    }

    // The result is the dispatcher's answer: true to kBeforeItemContentDrawEvent means that the
    // item is to be hidden. An event nobody listens to answers false.
    bool16 Send(uint32 event, IZQUnknown* object, GraphicsData* gd, uint32 flags = 0) {
        return fDispatcher->SendEvent(event, object, gd, flags);
    }
    // Tells the handler's state from outside: 1 while it watches a drawing, 0 while it is idle.
    // This holds as long as no other handler listens to these two events. Both counts are compared
    // on every call, so half a registration fails the test that asked.
    int32 Watched() const {
        int32 content = fDispatcher->GetHandlerCount(kBeforeItemContentDrawEvent);
        int32 after = fDispatcher->GetHandlerCount(kAfterItemDrawEvent);
        EXPECT_EQ(content, after) << "10518 and 10502 are watched together";
        return content;
    }

    InterfacePtr<IDrwEvtDispatcher> fDispatcher;
    InterfacePtr<IControlView> fView;
    // Empty until StartUp has run.
    InterfacePtr<IDrwEvtHandler> fHandler;
};

// ---- registration

TEST_F(NonPrintingHandlerTest, TheHostRegistersTheHandlerForBeforeItemAtStartUp) {
    // The zero before start-up shows that the count of 1 below comes from the start-up services.
    ASSERT_EQ(fDispatcher->GetHandlerCount(kBeforeItemDrawEvent), 0);
    StartUp();
    ASSERT_TRUE(fHandler) << "the provider carries the handler";
    EXPECT_EQ(fDispatcher->GetHandlerCount(kBeforeItemDrawEvent), 1);
    EXPECT_EQ(Watched(), 0) << "idle until a drawing asks for it";

    // Asked of the handler itself, which shows that the provider and the handler are one object.
    InterfacePtr<IR7ServiceProvider> provider(fHandler.get(), IID_ISERVICEPROVIDER);
    ASSERT_TRUE(provider);
    std::string name;
    provider->GetName(&name);
    EXPECT_EQ(name, "PreviewNonPrintDrawService");
    EXPECT_EQ(provider->GetServiceID(), kDrawEventHandlerService);
    EXPECT_EQ(provider->IsPreferredProvider(), 0);
    EXPECT_EQ(provider->GetProviderKind(), 0);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(NonPrintingHandlerTest, UnRegisterLeavesBeforeItemAndKeepsTheWatchedEvents) {
    StartUp();
    ASSERT_TRUE(fHandler);
    SetMode(IPreviewPrefs::kPreview);
    GraphicsData gd = DataFor(true);
    Send(kBeforeItemDrawEvent, nullptr, &gd);
    ASSERT_EQ(Watched(), 1);

    // The handler is on three events here: kBeforeItemDrawEvent since start-up, and the content
    // and end events since the beginning sent above. UnRegister takes off the first alone; the
    // other two go when the end event arrives.
    fHandler->UnRegister(fDispatcher.get());
    EXPECT_EQ(fDispatcher->GetHandlerCount(kBeforeItemDrawEvent), 0);
    EXPECT_EQ(Watched(), 1) << "the end of the drawing still stops the watch";
    Send(kAfterItemDrawEvent, nullptr, &gd);
    EXPECT_EQ(Watched(), 0);

    // Registered again, it is registered once.
    fHandler->Register(fDispatcher.get());
    EXPECT_EQ(fDispatcher->GetHandlerCount(kBeforeItemDrawEvent), 1);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(NonPrintingHandlerTest, ShutdownWhileWatchingLeavesNothingBehind) {
    StartUp();
    SetMode(IPreviewPrefs::kPreview);
    GraphicsData gd = DataFor(true);
    Send(kBeforeItemDrawEvent, nullptr, &gd);
    ASSERT_EQ(Watched(), 1);
    // The test drops its own references while the watch is still on, so that Shutdown has to clear
    // a handler registered for all its events.
    fView.reset();
    fDispatcher.reset();
    fHandler.reset();
    host().Shutdown();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// ---- drawing a document

// A page 200 x 200: a printing green square, a non-printing blue square, and
// a group holding a non-printing red square and a printing yellow one; a
// non-printing group with a printing cyan square.
struct NonPrintingDrawing {
    IDocument* doc = nullptr;
    IDataBase* db = nullptr;
    UID spread, layer, green, blue, group, red, yellow, hiddenGroup, cyan;

    // For kGreen this gives (10 + 50) / 2 = 30 both ways, the point (30, 30).
    static ZQPoint Centre(const ZQRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // The five squares lie apart from one another and inside the 200 x 200 page, so each centre
    // shows one item only. A square moved over another would make the colour checks meaningless.
    static constexpr ZQRect kGreen{10, 10, 50, 50};
    static constexpr ZQRect kBlue{60, 10, 100, 50};
    static constexpr ZQRect kRed{10, 110, 50, 150};
    static constexpr ZQRect kYellow{60, 110, 100, 150};
    static constexpr ZQRect kCyan{130, 110, 170, 150};

    // The nesting carries the test: red is hidden for its own trait inside a printing group, while
    // cyan prints by itself and can only vanish along with its group.
    static NonPrintingDrawing Make() {
        NonPrintingDrawing d;
        d.doc = qvh::test::DocBuilder("NonPrinting")
                    .PageSize({200, 200})
                    .Layer("Layer 1", &d.layer)
                    .Spread(1, &d.spread, true)
                    .Build();
        d.db = d.doc->GetDataBase();
        // Stays open to the end of Make and so covers each item added below.
        model::BuildingScope building(d.doc);
        UID spreadLayer = model::SpreadLayerFor(d.doc, d.spread, d.layer, false);
        // The parent passed in decides whether the square lies directly on the spread layer or
        // inside a group.
        auto rect = [&](UID parent, ZQRect bounds, uint32_t rgb, bool nonPrinting) {
            model::ItemSpec spec;
            spec.kind = "rect";
            spec.bounds = bounds;
            spec.fill = ItemColor::RGB(rgb);
            if (nonPrinting) spec.traits = {"nonPrinting"};
            return model::AddItem(d.doc, parent, spec);
        };
        auto group = [&](bool nonPrinting) {
            model::ItemSpec spec;
            spec.kind = "group";
            if (nonPrinting) spec.traits = {"nonPrinting"};
            return model::AddItem(d.doc, spreadLayer, spec);
        };
        d.green = rect(spreadLayer, kGreen, 0x00ff00, false);
        d.blue = rect(spreadLayer, kBlue, 0x0000ff, true);
        d.group = group(false);
        d.red = rect(d.group, kRed, 0xff0000, true);
        d.yellow = rect(d.group, kYellow, 0xffff00, false);
        d.hiddenGroup = group(true);
        d.cyan = rect(d.hiddenGroup, kCyan, 0x00ffff, false);
        return d;
    }
};

// What a drawing of the document shows at each square's centre.
struct Shown {
    // True when the centre pixel has exactly the item's colour; anything else there counts as not
    // shown.
    bool green, blue, red, yellow, cyan;
};

// Draws the spread into a fresh picture on each call, so nothing is left over from an earlier
// mode, and then reads one pixel per square.
Shown DrawAndLook(const NonPrintingDrawing& d, IControlView* view, uint32 flags) {
    Picture picture(200, 200);
    InterfacePtr<ITransform> transform(UIDRef(d.db, d.spread), IID_ITRANSFORM);
    // The inverse cancels the spread's own place on the pasteboard, so spread coordinates serve
    // directly as pixels: the centre of kGreen is read at pixel (30, 30).
    const ZQMatrix spreadToPicture = transform->GetInnerToPasteboardMatrix().Inverse();
    {
        // The view given here is where the handler finds the mode. The context is gone at the end
        // of the block, before any pixel is read.
        ViewPortGraphicsContext context(picture.Port(), spreadToPicture, view, nullptr);
        qvh::gfx::DrawSpreads(&context, UIDList(d.db, d.spread), flags);
    }
    auto at = [&](const ZQRect& r) {
        ZQPoint c = NonPrintingDrawing::Centre(r);
        return picture.At(int(c.x), int(c.y));
    };
    // The values must follow the order of the fields in Shown: green, blue, red, yellow, cyan.
    return {at(NonPrintingDrawing::kGreen) == 0x00ff00, at(NonPrintingDrawing::kBlue) == 0x0000ff,
            at(NonPrintingDrawing::kRed) == 0xff0000, at(NonPrintingDrawing::kYellow) == 0xffff00,
            at(NonPrintingDrawing::kCyan) == 0x00ffff};
}

TEST_F(NonPrintingHandlerTest, NonPrintingItemsAreHiddenInEveryModeButNormal) {
    StartUp();
    NonPrintingDrawing d = NonPrintingDrawing::Make();
    struct Case {
        int16 mode;
        uint32 flags;
        bool nonPrintingShown;
    };
    const Case cases[] = {
        {IPreviewPrefs::kNormal, 0, true},
        {IPreviewPrefs::kPreview, 0, false},
        {IPreviewPrefs::kBleed, 0, false},
        {IPreviewPrefs::kSlug, 0, false},
        // As a layout view draws in preview: its preview flag set too.
        {IPreviewPrefs::kPreview, kViewDrawPreviewFlag, false},
    };
    // The same document serves all cases. Normal mode comes first and proves that the non-printing
    // squares do get drawn when nothing hides them.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " flags " << c.flags);
        SetMode(c.mode);
        Shown shown = DrawAndLook(d, fView.get(), c.flags);
        EXPECT_TRUE(shown.green);
        EXPECT_TRUE(shown.yellow) << "a printing item of a printing group";
        EXPECT_EQ(shown.blue, c.nonPrintingShown);
        EXPECT_EQ(shown.red, c.nonPrintingShown) << "a non-printing item inside a group";
        EXPECT_EQ(shown.cyan, c.nonPrintingShown) << "the content of a non-printing group";
        EXPECT_EQ(Watched(), 0) << "the end of the last item stops the watch";
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(NonPrintingHandlerTest, WithoutTheHandlerRegisteredBleedShowsNonPrintingItems) {
    // Not started: nobody hides the items in bleed mode, the drawing manager
    // only hides them under the preview flag.
    NonPrintingDrawing d = NonPrintingDrawing::Make();
    SetMode(IPreviewPrefs::kBleed);
    // The test above draws with this mode and these flags and loses both squares; the handler's
    // registration is the only difference.
    Shown shown = DrawAndLook(d, fView.get(), 0);
    EXPECT_TRUE(shown.blue);
    EXPECT_TRUE(shown.cyan);
}

TEST_F(NonPrintingHandlerTest, AModeChangeBetweenDrawingsTakesEffectOnTheNext) {
    StartUp();
    NonPrintingDrawing d = NonPrintingDrawing::Make();
    // The mode is read anew at each beginning, so neither the hiding nor the showing may carry
    // over: slug hides, normal shows, preview hides again.
    SetMode(IPreviewPrefs::kSlug);
    EXPECT_FALSE(DrawAndLook(d, fView.get(), 0).blue);
    SetMode(IPreviewPrefs::kNormal);
    EXPECT_TRUE(DrawAndLook(d, fView.get(), 0).blue);
    SetMode(IPreviewPrefs::kPreview);
    EXPECT_FALSE(DrawAndLook(d, fView.get(), 0).blue);
}

TEST_F(NonPrintingHandlerTest, TheItemsOwnEventsAnswerTheHostsNonPrintTest) {
    StartUp();
    NonPrintingDrawing d = NonPrintingDrawing::Make();
    SetMode(IPreviewPrefs::kPreview);
    GraphicsData gd = DataFor(true);
    InterfacePtr<IShape> blue(UIDRef(d.db, d.blue), IID_ISHAPE);
    InterfacePtr<IShape> green(UIDRef(d.db, d.green), IID_ISHAPE);
    InterfacePtr<IShape> spread(UIDRef(d.db, d.spread), IID_ISHAPE);
    // Opens the watch; without it the content events below would not reach the handler and would
    // all answer false.
    Send(kBeforeItemDrawEvent, blue.get(), &gd);
    EXPECT_TRUE(Send(kBeforeItemContentDrawEvent, blue.get(), &gd));
    EXPECT_FALSE(Send(kBeforeItemContentDrawEvent, green.get(), &gd));
    // An object without graphic attributes (a spread) is not hidden.
    EXPECT_FALSE(Send(kBeforeItemContentDrawEvent, spread.get(), &gd));
    EXPECT_FALSE(Send(kBeforeItemContentDrawEvent, nullptr, &gd));
    // Bit 0x200 makes the handler ignore the event.
    EXPECT_FALSE(Send(kBeforeItemContentDrawEvent, blue.get(), &gd, kNonPrintIgnoreEventFlag));
    // The end event answers false even for a non-printing item, and stops the watch.
    EXPECT_FALSE(Send(kAfterItemDrawEvent, blue.get(), &gd));
    EXPECT_EQ(Watched(), 0);
}

// ---- the events one by one

TEST_F(NonPrintingHandlerTest, TheIgnoreFlagSkipsTheTestWithoutAskingTheItem) {
    StartUp();
    SetMode(IPreviewPrefs::kPreview);
    GraphicsData gd = DataFor(true);
    Send(kBeforeItemDrawEvent, nullptr, &gd);
    ASSERT_EQ(Watched(), 1);
    ItemSpy spy;
    EXPECT_FALSE(Send(kBeforeItemContentDrawEvent, &spy, &gd, kNonPrintIgnoreEventFlag));
    EXPECT_TRUE(spy.asked.empty());
    // Without the flag the item is asked for its graphic attributes.
    EXPECT_FALSE(Send(kBeforeItemContentDrawEvent, &spy, &gd));
    // One query and no more. The spy's null answer counts as an item that prints, hence the false
    // above.
    EXPECT_EQ(spy.asked, std::vector<uint32>{IID_IITEMGRAPHICATTRS.Get()});
    // Nor does the flag let a 10502 end the watch, nor a 10500 start one.
    Send(kAfterItemDrawEvent, nullptr, &gd, kNonPrintIgnoreEventFlag);
    EXPECT_EQ(Watched(), 1);
    // This end, without the flag, brings the handler back to idle first. The 0 below therefore
    // shows that the flagged beginning started nothing.
    Send(kAfterItemDrawEvent, nullptr, &gd);
    Send(kBeforeItemDrawEvent, nullptr, &gd, kNonPrintIgnoreEventFlag);
    EXPECT_EQ(Watched(), 0);
}

TEST_F(NonPrintingHandlerTest, TwoBeginningsInARowWatchOnce) {
    StartUp();
    SetMode(IPreviewPrefs::kBleed);
    GraphicsData gd = DataFor(true);
    Send(kBeforeItemDrawEvent, nullptr, &gd);
    // Comes with no end in between and finds the watch already on. Registering the pair again
    // would show as a count of 2 or as an assertion.
    Send(kBeforeItemDrawEvent, nullptr, &gd);
    EXPECT_EQ(Watched(), 1);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << "no pair registered twice: " << qvh::test::AssertionTexts();
}

TEST_F(NonPrintingHandlerTest, ABeginningWhoseConditionsNoLongerHoldStopsTheWatch) {
    StartUp();
    GraphicsData gd = DataFor(true);
    SetMode(IPreviewPrefs::kPreview);
    Send(kBeforeItemDrawEvent, nullptr, &gd);
    ASSERT_EQ(Watched(), 1);
    SetMode(IPreviewPrefs::kNormal);
    // No end event was sent; the beginning alone finds the conditions gone and takes the pair off.
    Send(kBeforeItemDrawEvent, nullptr, &gd);
    EXPECT_EQ(Watched(), 0);
    // Once idle, the same beginning must not try to take the pair off a second time, which the
    // empty log confirms.
    Send(kBeforeItemDrawEvent, nullptr, &gd);
    EXPECT_EQ(Watched(), 0);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(NonPrintingHandlerTest, MissingGraphicsDataChangesNothing) {
    StartUp();
    SetMode(IPreviewPrefs::kPreview);
    Send(kBeforeItemDrawEvent, nullptr, nullptr);
    EXPECT_EQ(Watched(), 0) << "idle stays idle";
    GraphicsData gd = DataFor(true);
    Send(kBeforeItemDrawEvent, nullptr, &gd);
    // Normal mode would stop the watch if the next beginning carried data, as the test before this
    // one shows. The 1 that remains means that a beginning without data is not judged at all.
    SetMode(IPreviewPrefs::kNormal);
    Send(kBeforeItemDrawEvent, nullptr, nullptr);
    EXPECT_EQ(Watched(), 1) << "watching stays watching";
}

TEST_F(NonPrintingHandlerTest, AnEndWhileIdleDoesNothing) {
    StartUp();
    GraphicsData gd = DataFor(true);
    EXPECT_FALSE(Send(kAfterItemDrawEvent, nullptr, &gd));  // nobody listens to it
    fHandler->HandleEvent(kAfterItemDrawEvent, nullptr);    // no data: nothing
    DrawEventData data{nullptr, 0, &gd, nullptr};
    // Called directly, because the dispatcher does not deliver this event while the handler is
    // idle. The handler must cope with it by itself and not try to take off registrations it does
    // not have.
    EXPECT_FALSE(fHandler->HandleEvent(kAfterItemDrawEvent, &data));
    EXPECT_EQ(Watched(), 0);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(NonPrintingHandlerTest, InNormalModeWithoutOptionsItemsAreNeverTested) {
    StartUp();
    // Answers both options with the asker's default, so neither of them starts the watch.
    FakeOptions none;
    GraphicsData gd = DataFor(true, &none);
    ItemSpy spy;
    Send(kBeforeItemDrawEvent, &spy, &gd);
    EXPECT_FALSE(Send(kBeforeItemContentDrawEvent, &spy, &gd));
    Send(kAfterItemDrawEvent, &spy, &gd);
    EXPECT_EQ(Watched(), 0);
    // Not a single query over the three events: in normal mode the handler costs the items
    // nothing.
    EXPECT_TRUE(spy.asked.empty());
}

// Which beginnings start the watch: the view's mode first, then the drawing's
// preview flag unless option 47620 says otherwise, then option 71956.
TEST_F(NonPrintingHandlerTest, TheViewModeFlagsAndOptionsDecideTheWatch) {
    StartUp();
    struct Case {
        const char* what;
        // When false the drawing names no view, and the mode set on the test view plays no part.
        bool withView;
        int16 mode;
        uint32 flags;
        // When false the drawing has no option source at all, and options is not used.
        bool withOptions;
        std::map<int32, int32> options;
        bool watches;
    };
    // Take the case with options 47620 = 1 and 71956 = 2: there is no view, so the mode decides
    // nothing; the preview flag is set but 47620 is not zero, so the flag does not count; 71956 is
    // not zero, so the watch starts. Mode 7 shows that the handler tests for anything but normal,
    // not for a list of known modes.
    const Case cases[] = {
        {"normal view, nothing else", true, IPreviewPrefs::kNormal, 0, true, {}, false},
        {"preview view", true, IPreviewPrefs::kPreview, 0, false, {}, true},
        {"slug view", true, IPreviewPrefs::kSlug, 0, false, {}, true},
        {"an unknown special mode", true, 7, 0, false, {}, true},
        {"no view: the options decide", false, IPreviewPrefs::kNormal, 0, true, {}, false},
        {"preview flag, option 47620 at its default", false, 0, kViewDrawPreviewFlag, true, {}, true},
        {"preview flag, option 47620 zero", false, 0, kViewDrawPreviewFlag, true, {{47620, 0}}, true},
        {"preview flag, option 47620 non-zero", false, 0, kViewDrawPreviewFlag, true, {{47620, 1}}, false},
        {"preview flag without an option source", true, IPreviewPrefs::kNormal, kViewDrawPreviewFlag, false, {},
         false},
        {"option 71956 non-zero", false, 0, 0, true, {{71956, 1}}, true},
        {"option 71956 despite 47620", false, 0, kViewDrawPreviewFlag, true, {{47620, 1}, {71956, 2}}, true},
        {"option 71956 zero", false, 0, 0, true, {{71956, 0}}, false},
        {"other flags", true, IPreviewPrefs::kNormal, kViewDrawDocumentPrefFlag | kViewDrawWindowPreviewFlag,
         true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMode(c.mode);
        FakeOptions options(c.options);
        GraphicsData gd = DataFor(c.withView, c.withOptions ? &options : nullptr);
        Send(kBeforeItemDrawEvent, nullptr, &gd, c.flags);
        EXPECT_EQ(Watched(), c.watches ? 1 : 0);
        // Returns the handler to idle, so that each case starts from a count of 0 and cannot pass
        // on the watch of the one before.
        Send(kAfterItemDrawEvent, nullptr, &gd, c.flags);
        EXPECT_EQ(Watched(), 0);
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(NonPrintingHandlerTest, AnEventItDoesNotExpectIsReported) {
    StartUp();
    GraphicsData gd = DataFor(true);
    DrawEventData data{nullptr, 0, &gd, nullptr};
    // Sent straight to the handler, since it does not register for this event.
    EXPECT_FALSE(fHandler->HandleEvent(kLayoutBeginDrawEvent, &data));
    EXPECT_EQ(qvh::AssertionLog::Count(kUnexpectedEventText), 1) << qvh::test::AssertionTexts();
    // With the ignore flag, even an unexpected event is ignored silently.
    data.flags = kNonPrintIgnoreEventFlag;
    EXPECT_FALSE(fHandler->HandleEvent(kLayoutBeginDrawEvent, &data));
    // Still the one report from the first call, so the flag is looked at before the kind of event.
    EXPECT_EQ(qvh::AssertionLog::Count(kUnexpectedEventText), 1);
}

} // namespace
