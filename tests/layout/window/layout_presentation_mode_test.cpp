// Presentation mode of a layout window: the test other code asks, the switch
// in and out of the mode, the mouse-poll timer on the manual clock, and the
// theme colours of a view.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "utils/LayoutUIUtilsImpl.h"
#include "gfx/theme_colors.h"
#include "host/host.h"
#include "om/registry.h"
#include "om/session.h"
#include "presentation_test_support.h"
#include "runtime/assert.h"
#include "runtime/clock.h"
#include "runtime/shutdown_notifier.h"
#include "runtime/event_loop.h"
#include "runtime/timer.h"
#include "session/color_utils.h"
#include "session/pointer_activity.h"
#include "session/presentation_mode.h"
#include "subj/subject.h"
#include "testkit/boss_builder.h"
#include "testkit/subject_spy.h"
#include "widgets/input_state.h"
#include "widgets/widget_parent.h"
#include "widgets/widget_utils.h"
#include "win/document_window.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/host_hooks.h"

namespace {

using presentation_test::TestView;
using view_commands_test::ItemsDocument;

constexpr ImplementationID kTestPresentationViewsImpl{0xF0E9A3};

// The window's document, as a layout window answers it.
class TestPresentationViews : public CZQUnknown<IPresentationViews>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IDocument* GetDocument() const override { return fDocument; }
    void GetLayoutViews(std::vector<IControlView*>&) const override {}
    void ViewClosed(IControlView*) override {}
    void Activate() override {}
    IControlView* GetPanel() const override { return nullptr; }
    IDocument* fDocument = nullptr;
};

// A plain record of what a window keeps during the mode.
constexpr ClassID kTestPresentationWindowBoss{0xF0E9A4};
constexpr ClassID kTestWindowWithoutRestoreDataBoss{0xF0E9A5};

void DefineWindowBosses(qvh::test::BossScopes& scopes) {
    presentation_test::DefinePresentationBosses(scopes);
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    presentation_test::Register<TestPresentationViews>(om.get(), kTestPresentationViewsImpl);
    scopes.Define({{kTestPresentationWindowBoss,
                    std::nullopt,
                    {{IID_IPANELCONTROLDATA, kHostPanelControlDataImpl},
                     {IID_IACTIVECONTEXT, kActiveContextImpl},
                     {IID_IPRESENTATIONVIEWS, kTestPresentationViewsImpl},
                     {IID_IWINDOWRESTOREDATA, kHostWindowRestoreDataImpl}}},
                   {kTestWindowWithoutRestoreDataBoss,
                    std::nullopt,
                    {{IID_IPANELCONTROLDATA, kHostPanelControlDataImpl},
                     {IID_IACTIVECONTEXT, kActiveContextImpl},
                     {IID_IPRESENTATIONVIEWS, kTestPresentationViewsImpl}}}});
}

// A host on a manual clock with the layout utility service.
class PresentationModeTest : public ::testing::Test {
protected:
    void SetUp() override { StartHost(true); }
    // A new host: its utilities boss is made from the definitions as they
    // stand now (an implementation a boss already made stays until it goes).
    void RestartHost() {
        if (impl) impl->StopMousePollTimer();
        impl = nullptr;
        utils.reset();
        fHost.reset();
        StartHost(false);
    }
    // `defineBosses`: the window's bosses for the test's time (a restart
    // keeps those the test defined).
    void StartHost(bool defineBosses) {
        qvh::AssertionLog::Clear();
        qvh::HostConfig config;
        config.printAssertions = false;
        config.clock = &fClock;
        fHost = std::make_unique<qvh::Host>(config);
        if (defineBosses) DefineWindowBosses(fBosses);
        utils.reset(static_cast<ILayoutUIUtils*>(UtilsBoss::QueryUtils(IID_ILAYOUTUIUTILS)));
        ASSERT_TRUE(utils);
        impl = dynamic_cast<LayoutUIUtilsImpl*>(utils.get());
        ASSERT_TRUE(impl);
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        if (impl) impl->StopMousePollTimer();
        impl = nullptr;
        utils.reset();
        if (ISession* session = GetExecutionContextSession()) session->GetActiveContext()->ClearContext();
        fBosses.Clear();
        fHost.reset();
    }

    // One tick of the 100 ms timer.
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) qvh::EventLoop::Current()->RunFor(100);
    }
    static uint32_t BossRefs(IZQUnknown* object) {
        InterfacePtr<IControllingUnknown> boss(object, IID_ICONTROLLINGUNKNOWN);
        return boss ? boss->GetRefCount() - 1 : 0;
    }

    qvh::ManualClock fClock;
    std::unique_ptr<qvh::Host> fHost;
    qvh::test::BossScopes fBosses;
    InterfacePtr<ILayoutUIUtils> utils;
    LayoutUIUtilsImpl* impl = nullptr;
};

// ---- the mouse-poll timer

TEST_F(PresentationModeTest, ARunningTimerIsStoppedWhenTheSessionShutsDown) {
    // Otherwise the reference the timer holds would keep the utilities
    // alive past the session's end.
    const uint32_t refs = BossRefs(utils.get());
    utils->StartMousePollTimer();
    ASSERT_EQ(qvh::test::TimerLog::Count(), 1u);
    qvh::RunThreadShutdownCallbacks();
    EXPECT_EQ(qvh::test::TimerLog::Count(), 0u);
    EXPECT_EQ(BossRefs(utils.get()), refs);
}

TEST_F(PresentationModeTest, StartingTwiceKeepsOneTimerAndOneReferenceAndStoppingTwiceIsHarmless) {
    const uint32_t refs = BossRefs(utils.get());
    utils->StartMousePollTimer();
    utils->StartMousePollTimer();
    ASSERT_EQ(qvh::test::TimerLog::Count(), 1u);
    EXPECT_EQ(qvh::test::TimerLog::Periods(), std::vector<int32>{100});
    EXPECT_EQ(BossRefs(utils.get()), refs + 1);
    utils->StopMousePollTimer();
    EXPECT_EQ(qvh::test::TimerLog::Count(), 0u);
    EXPECT_EQ(BossRefs(utils.get()), refs);
    utils->StopMousePollTimer();
    EXPECT_EQ(BossRefs(utils.get()), refs);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(PresentationModeTest, AStillPointerIsReportedOnTheThirtyFirstTickThenOnEveryTick) {
    qvh::test::SetGlobalMouseLocation({10, 10});
    utils->StartMousePollTimer();
    Tick(30);
    EXPECT_EQ(qvh::test::PointerNoticeCounts().still, 0u);
    EXPECT_EQ(qvh::test::PointerNoticeCounts().moved, 0u);
    Tick();
    EXPECT_EQ(qvh::test::PointerNoticeCounts().still, 1u);
    Tick(3);
    EXPECT_EQ(qvh::test::PointerNoticeCounts().still, 4u);

    // One movement: told at the next tick, and the count starts again.
    qvh::test::SetGlobalMouseLocation({10, 11});
    Tick();
    EXPECT_EQ(qvh::test::PointerNoticeCounts().moved, 1u);
    Tick(30);
    EXPECT_EQ(qvh::test::PointerNoticeCounts().still, 4u);
    Tick();
    EXPECT_EQ(qvh::test::PointerNoticeCounts().still, 5u);

    // The timer keeps its period, and after Stop nothing more is told.
    EXPECT_EQ(qvh::test::TimerLog::Periods(), std::vector<int32>{100});
    utils->StopMousePollTimer();
    qvh::test::SetGlobalMouseLocation({50, 50});
    Tick(40);
    EXPECT_EQ(qvh::test::PointerNoticeCounts().moved, 1u);
    EXPECT_EQ(qvh::test::PointerNoticeCounts().still, 5u);
}

TEST_F(PresentationModeTest, APointerThatKeepsMovingIsNeverStill) {
    utils->StartMousePollTimer();
    for (int i = 1; i <= 50; ++i) {
        qvh::test::SetGlobalMouseLocation({i, 0});
        Tick();
    }
    EXPECT_EQ(qvh::test::PointerNoticeCounts().moved, 50u);
    EXPECT_EQ(qvh::test::PointerNoticeCounts().still, 0u);
}

// ---- the test

TEST_F(PresentationModeTest, TheApplicationIsPresentingWhileAnyWindowIs) {
    InterfacePtr<IZQUnknown> a(CreateObject(kTestPresentationWindowBoss, IID_IZQUNKNOWN));
    InterfacePtr<IZQUnknown> b(CreateObject(kTestPresentationWindowBoss, IID_IZQUNKNOWN));
    Utils<IPresentationModeUtils> presentation;
    ASSERT_TRUE(presentation);
    EXPECT_FALSE(utils->IsPresentationMode(nullptr));
    presentation->SetPresentationMode(1, a.get());
    presentation->SetPresentationMode(1, b.get());
    EXPECT_TRUE(utils->IsPresentationMode(nullptr));
    presentation->SetPresentationMode(0, a.get());
    EXPECT_TRUE(utils->IsPresentationMode(nullptr));
    presentation->SetPresentationMode(0, b.get());
    EXPECT_FALSE(utils->IsPresentationMode(nullptr));
}

TEST_F(PresentationModeTest, AWindowPresentsOnlyWhenToldAndActiveAndNotInTouchMode) {
    InterfacePtr<IZQUnknown> window(CreateObject(kTestPresentationWindowBoss, IID_IZQUNKNOWN));
    InterfacePtr<IZQUnknown> bare(CreateObject(kTestWindowWithoutRestoreDataBoss, IID_IZQUNKNOWN));
    InterfacePtr<IWindowRestoreData> restoreData(window.get(), IID_IWINDOWRESTOREDATA);
    Utils<IPresentationModeUtils> presentation;
    struct Case {
        bool told;
        bool active;
        bool touch;
        bool presents;
    };
    for (const Case& c : {Case{false, true, false, false}, Case{true, false, false, false},
                          Case{true, true, false, true}, Case{true, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "told " << c.told << " active " << c.active << " touch " << c.touch);
        presentation->SetPresentationMode(c.told ? 1 : 0, window.get());
        restoreData->SetActive(c.active ? 1 : 0);
        qvh::test::SetTouchMode(c.touch);
        EXPECT_EQ(utils->IsPresentationMode(window.get()) != 0, c.presents);
        // Any interface of the window names it.
        EXPECT_EQ(utils->IsPresentationMode(restoreData.get()) != 0, c.presents);
    }
    // A window without restore data never presents.
    qvh::test::SetTouchMode(false);
    presentation->SetPresentationMode(1, bare.get());
    EXPECT_FALSE(utils->IsPresentationMode(bare.get()));
    presentation->SetPresentationMode(0, bare.get());
    presentation->SetPresentationMode(0, window.get());
}

// ---- the switch

// A layout window: a split panel with the first pane, which holds the layout
// widget, a ruler, a hidden scroll bar and the frame widget the layout
// widget takes in the mode; a window widget hidden in the mode.
struct PresentationWindow {
    explicit PresentationWindow(IDocument* document) {
        window.reset(CreateObject(kTestPresentationWindowBoss, IID_IZQUNKNOWN));
        InterfacePtr<IPresentationViews> views(window.get(), IID_IPRESENTATIONVIEWS);
        static_cast<TestPresentationViews*>(views.get())->fDocument = document;
        split.reset(CreateObject2<IControlView>(kHostPanelWidgetBoss));
        pane.reset(CreateObject2<IControlView>(kHostPanelWidgetBoss));
        ruler.reset(CreateObject2<IControlView>(kHostWidgetBoss));
        scrollBar.reset(CreateObject2<IControlView>(kHostWidgetBoss));
        frameWidget.reset(CreateObject2<IControlView>(kHostWidgetBoss));
        windowWidget.reset(CreateObject2<IControlView>(kHostWidgetBoss));
        split->SetFrame({0, 0, 1000, 800}, 0);
        pane->SetFrame({0, 0, 1000, 800}, 0);
        frameWidget->SetFrame({0, 0, 1000, 800}, 0);
        view.view->SetFrame({16, 16, 984, 784}, 0);
        scrollBar->Hide();
        InterfacePtr<IPanelControlData> paneChildren(pane.get(), IID_IPANELCONTROLDATA);
        paneChildren->AddWidget(view.view.get(), kLayoutWidgetID);
        paneChildren->AddWidget(ruler.get(), WidgetID{118788});
        paneChildren->AddWidget(scrollBar.get(), WidgetID{118786});
        paneChildren->AddWidget(frameWidget.get(), WidgetID{118798});
        InterfacePtr<IPanelControlData> splitChildren(split.get(), IID_IPANELCONTROLDATA);
        splitChildren->AddWidget(pane.get(), kDocStatusPanelWidgetID);
        InterfacePtr<IPanelControlData> windowChildren(window.get(), IID_IPANELCONTROLDATA);
        windowChildren->AddWidget(split.get(), kSplitLayoutPanelWidgetID);
        windowChildren->AddWidget(windowWidget.get(), WidgetID{118917});
        InterfacePtr<IActiveContext> context(window.get(), IID_IACTIVECONTEXT);
        context->SetContextInterface(IID_IDOCUMENT, document);
        context->SetContextInterface(IID_ICONTROLVIEW, view.view.get());
    }
    ~PresentationWindow() {
        InterfacePtr<IActiveContext> context(window.get(), IID_IACTIVECONTEXT);
        if (context) context->ClearContext();
        view.Close();
    }
    IWindowRestoreData* RestoreData() const {
        InterfacePtr<IWindowRestoreData> data(window.get(), IID_IWINDOWRESTOREDATA);
        return data.get();  // the window keeps it
    }

    TestView view;
    InterfacePtr<IZQUnknown> window;
    InterfacePtr<IControlView> split, pane, ruler, scrollBar, frameWidget, windowWidget;
};

TEST_F(PresentationModeTest, EnteringHidesTheWidgetsAndLeavingPutsEverythingBack) {
    ItemsDocument doc("Presenting");
    PresentationWindow w(doc.document);
    w.view.Show(doc.document, doc.spreads[0]);
    w.view.panorama->SetScaleFactors(2.0, 2.0);
    w.view.data->SetViewFlags(0);
    w.view.prefs->SetViewMode(IPreviewPrefs::kBleed);
    const ZQRect frame = w.view.view->GetFrame();

    utils->RestoreWindowArrangement(w.window.get());
    EXPECT_TRUE(utils->IsPresentationMode(w.window.get()));
    EXPECT_TRUE(utils->IsPresentationMode(nullptr));
    EXPECT_FALSE(w.ruler->IsVisible(0));
    EXPECT_FALSE(w.scrollBar->IsVisible(0));
    EXPECT_FALSE(w.windowWidget->IsVisible(0));
    EXPECT_TRUE(w.view.view->IsVisible(0));
    EXPECT_EQ(w.RestoreData()->GetHiddenWidgets(), (std::vector<WidgetID>{WidgetID{118788}, WidgetID{118798}}));
    EXPECT_EQ(w.RestoreData()->GetFrameMargins(), (ZQRect{16, 16, 16, 16}));
    EXPECT_EQ(w.RestoreData()->GetViewMode(), IPreviewPrefs::kBleed);
    EXPECT_EQ(w.RestoreData()->GetViewFlags(), 0u);
    EXPECT_DOUBLE_EQ(w.RestoreData()->GetXScale(), 2.0);
    EXPECT_EQ(w.view.Mode(), IPreviewPrefs::kPreview);
    EXPECT_EQ(qvh::test::TimerLog::Count(), 1u);
    Utils<IWidgetUtils> widgetUtils;
    if (widgetUtils) {
        EXPECT_EQ(w.view.view->GetFrame(), w.frameWidget->GetFrame());
    }

    utils->RestoreWindowArrangement(w.window.get());
    EXPECT_FALSE(utils->IsPresentationMode(w.window.get()));
    EXPECT_FALSE(utils->IsPresentationMode(nullptr));
    EXPECT_TRUE(w.ruler->IsVisible(0));
    EXPECT_FALSE(w.scrollBar->IsVisible(0));  // hidden before: stays hidden
    EXPECT_TRUE(w.frameWidget->IsVisible(0));
    EXPECT_TRUE(w.windowWidget->IsVisible(0));
    EXPECT_EQ(w.view.view->GetFrame(), frame);
    EXPECT_EQ(w.view.Mode(), IPreviewPrefs::kBleed);
    EXPECT_DOUBLE_EQ(w.view.panorama->GetXScaleFactor(), 2.0);
    EXPECT_EQ(w.view.data->GetViewFlags(), 0u);
    EXPECT_EQ(qvh::test::TimerLog::Count(), 0u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(PresentationModeTest, InTouchModeTheWindowNeitherEntersNorLeaves) {
    ItemsDocument doc("Touch");
    PresentationWindow w(doc.document);
    w.view.Show(doc.document, doc.spreads[0]);
    qvh::test::SetTouchMode(true);
    utils->RestoreWindowArrangement(w.window.get());
    EXPECT_FALSE(w.RestoreData()->IsActive());
    EXPECT_TRUE(w.ruler->IsVisible(0));
    EXPECT_EQ(qvh::test::TimerLog::Count(), 0u);

    qvh::test::SetTouchMode(false);
    utils->RestoreWindowArrangement(w.window.get());
    ASSERT_TRUE(w.RestoreData()->IsActive());
    qvh::test::SetTouchMode(true);
    utils->RestoreWindowArrangement(w.window.get());
    EXPECT_TRUE(w.RestoreData()->IsActive());
    EXPECT_FALSE(w.ruler->IsVisible(0));
    qvh::test::SetTouchMode(false);
    utils->RestoreWindowArrangement(w.window.get());
    EXPECT_FALSE(w.RestoreData()->IsActive());
    EXPECT_TRUE(w.ruler->IsVisible(0));
}

TEST_F(PresentationModeTest, AWindowWithoutWhatTheSwitchNeedsIsLeftAlone) {
    ItemsDocument doc("Incomplete");
    // Nil, and a window that is not a layout window (no first pane).
    utils->RestoreWindowArrangement(nullptr);
    InterfacePtr<IZQUnknown> empty(CreateObject(kTestPresentationWindowBoss, IID_IZQUNKNOWN));
    InterfacePtr<IPresentationViews> views(empty.get(), IID_IPRESENTATIONVIEWS);
    static_cast<TestPresentationViews*>(views.get())->fDocument = doc.document;
    utils->RestoreWindowArrangement(empty.get());
    InterfacePtr<IWindowRestoreData> restoreData(empty.get(), IID_IWINDOWRESTOREDATA);
    EXPECT_FALSE(restoreData->IsActive());
    EXPECT_EQ(qvh::test::TimerLog::Count(), 0u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(PresentationModeTest, AWindowWithoutRestoreDataIsReported) {
    ItemsDocument doc("NoRestoreData");
    TestView view;
    view.Show(doc.document, doc.spreads[0]);
    InterfacePtr<IZQUnknown> window(CreateObject(kTestWindowWithoutRestoreDataBoss, IID_IZQUNKNOWN));
    InterfacePtr<IPresentationViews> views(window.get(), IID_IPRESENTATIONVIEWS);
    static_cast<TestPresentationViews*>(views.get())->fDocument = doc.document;
    InterfacePtr<IControlView> pane(CreateObject2<IControlView>(kHostPanelWidgetBoss));
    InterfacePtr<IPanelControlData> paneChildren(pane.get(), IID_IPANELCONTROLDATA);
    paneChildren->AddWidget(view.view.get(), kLayoutWidgetID);
    InterfacePtr<IPanelControlData> windowChildren(window.get(), IID_IPANELCONTROLDATA);
    windowChildren->AddWidget(pane.get(), kDocStatusPanelWidgetID);
    utils->RestoreWindowArrangement(window.get());
    EXPECT_EQ(qvh::AssertionLog::Count("restoreData"), 1) << qvh::test::AssertionTexts();
    EXPECT_EQ(qvh::test::TimerLog::Count(), 0u);
    InterfacePtr<IActiveContext> context(window.get(), IID_IACTIVECONTEXT);
    context->ClearContext();
}

// ---- the presentation background colour

// A colour utility whose kind k names the colour with UID 100 + k, and whose
// identifier of a colour is its UID plus 1000.
class TestColorUtils : public CZQUnknown<IColorUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ColorRecord GetColorRecord(uint32 kind, IDocument* document) override {
        return {UIDRef(document->GetDataBase(), UID{100 + kind}), kind};
    }
    uint32 GetColorIdentifier(UID color, IDocument*) override { return color.Get() + 1000; }
    std::array<ZQReal, 3> GetColorRGB(const UIDRef&) override { return {0, 0, 0}; }
    std::array<ZQReal, 3> GetThemeUIColorRGB(int32) override { return {0, 0, 0}; }
    std::array<ZQReal, 3> GetUIColorRGB(IDataBase*, uint32) override { return {0, 0, 0}; }
    std::array<ZQReal, 3> GetTintRGB(const std::array<ZQReal, 3>& rgb, ZQReal) override { return rgb; }
};
constexpr ImplementationID kTestColorUtilsImpl{0xF0E9A5};

bool UtilsBossHasColorUtils() {
    for (const qvh::InterfaceEntry& entry : qvh::BossDefinitions::Resolve(kUtilsBoss))
        if (entry.iid == IID_ICOLORUTILS) return true;
    return false;
}

uint32 SessionBackgroundColor() {
    InterfacePtr<IPresentationBackgroundColor> color(GetExecutionContextSession(), IID_IPRESENTATIONBACKGROUNDCOLOR);
    return color ? color->GetColorIdentifier() : 0xFFFFFFFF;
}

TEST_F(PresentationModeTest, TheHostsColourUtilityNamesNoColourForAKindSoNoBackgroundColourIsSelected) {
    // The host's utility defines no colour kinds; a test that swaps in its
    // own takes it away at its end.
    ASSERT_TRUE(UtilsBossHasColorUtils());
    ASSERT_FALSE(dynamic_cast<TestColorUtils*>(Utils<IColorUtils>().get()));
    ItemsDocument doc("NoColours");
    PresentationWindow w(doc.document);
    utils->SelectPresentationBackgroundColor(8, w.window.get());
    EXPECT_EQ(SessionBackgroundColor(), 0u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(PresentationModeTest, SelectingABackgroundColourTellsTheSessionOnlyWhenItChanges) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    presentation_test::Register<TestColorUtils>(om.get(), kTestColorUtilsImpl);
    fBosses.AddIn(kUtilsBoss, {{IID_ICOLORUTILS, kTestColorUtilsImpl}});
    RestartHost();
    Utils<IColorUtils> colors;
    ASSERT_TRUE(dynamic_cast<TestColorUtils*>(colors.get()));
    ItemsDocument doc("Colours");
    PresentationWindow w(doc.document);
    InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
    qvh::test::RecordingObserver observer;
    session->AttachObserver(&observer, IID_IPRESENTATIONBACKGROUNDCOLOR, IID_IOBSERVER);
    struct Step {
        uint32 kind;
        uint32 identifier;
        size_t told;  // broadcasts so far
    };
    for (const Step& s : {Step{7, 1107, 1}, Step{7, 1107, 1}, Step{36, 1136, 2}, Step{8, 1108, 3}}) {
        utils->SelectPresentationBackgroundColor(s.kind, w.window.get());
        EXPECT_EQ(SessionBackgroundColor(), s.identifier) << s.kind;
        ASSERT_EQ(observer.ImmediateCount(), s.told) << s.kind;
        EXPECT_EQ(observer.Received().back().message, kPresentationBackgroundColorChangedMsg);
        EXPECT_EQ(observer.Received().back().changedBy, static_cast<void*>(utils.get()));
    }
    // Entering presentation mode selects kind 8; leaving selects nothing.
    utils->SelectPresentationBackgroundColor(36, w.window.get());
    ASSERT_EQ(observer.ImmediateCount(), 4u);
    w.view.Show(doc.document, doc.spreads[0]);
    utils->RestoreWindowArrangement(w.window.get());
    EXPECT_EQ(SessionBackgroundColor(), 1108u);
    EXPECT_EQ(observer.ImmediateCount(), 5u);
    utils->RestoreWindowArrangement(w.window.get());
    EXPECT_EQ(SessionBackgroundColor(), 1108u);
    EXPECT_EQ(observer.ImmediateCount(), 5u);
    session->DetachObserver(&observer, IID_IPRESENTATIONBACKGROUNDCOLOR, IID_IOBSERVER);
}

// ---- theme colours

TEST_F(PresentationModeTest, TheThemeColoursComeFromTheToolkitsTheme) {
    qvh::test::SetThemeColor(11040, {0.25f, 0.5f, 0.75f});
    EXPECT_EQ(utils->GetThemeAccentColorRGB(nullptr), (ZQRGBComponents{0.25, 0.5, 0.75}));
    const ql_utils::ThemeColor panel = ql_utils::GetThemeColor(11024, nullptr);
    EXPECT_EQ(utils->GetThemePanelBackgroundColorRGB(nullptr),
              (ZQRGBComponents{ZQReal(panel.red), ZQReal(panel.green), ZQReal(panel.blue)}));
}

} // namespace
