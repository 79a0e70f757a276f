// Document windows: opening, the z-order and activation, closing, size
// ranges, document signals and the presentation finder.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "om/implementation_procs.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "ids/host_impl_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "session/active_context.h"
#include "session/service_registry.h"
#include "session/workspace.h"
#include "testkit/testkit.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"
#include "win/layout_window_state.h"
#include "win/presentation.h"
#include "testkit/document_signals.h"
#include "testkit/windows.h"
#include "testkit/host_hooks.h"

namespace {

// Drives document windows through opening, activation, resizing, closing and shutdown, with two
// documents made afresh for each test. Panels built on a recording view serve as window contents
// and write what they are told into one shared list; the signal responders write into another. The
// fixture empties both lists and the assertion log before the test body, so a test can compare
// them whole. The effect of a step is read from several sides: the z-order, the window's own
// flags, the session's active context and the recorded events.
constexpr PluginID kTestPlugin{0xF037F0};
constexpr ClassID kRecordingPanelBoss{0xF037F1};
constexpr ClassID kResponderBoss{0xF037F2};
constexpr ClassID kRefusingResponderBoss{0xF037F3};
constexpr ClassID kProviderWithoutResponderBoss{0xF037F4};
constexpr ImplementationID kRecordingViewImpl{0xF037F1};
constexpr ImplementationID kResponderProviderImpl{0xF037F2};
constexpr ImplementationID kResponderImpl{0xF037F3};
constexpr ImplementationID kRefusingResponderImpl{0xF037F4};
constexpr ServiceID kTestSignal{0xF037F1};

// What the recording views were told, in order: "<name> <event>".
std::vector<std::string>& Events() {
    // One list for the whole process, built on first use. It outlives the fixture and the host, so
    // it can still be read after a test has shut the host down, but it also carries over between
    // tests unless it is cleared.
    static std::vector<std::string> events;
    return events;
}

// A control view that only writes down its notifications. None of the overrides calls the base
// class, so the base's own handling of these five events does not run for panels made with this
// view.
class RecordingView : public AbstractControlView {
public:
    using AbstractControlView::AbstractControlView;
    void WindowActivated() override { Note("activated"); }
    void WindowDeactivated() override { Note("deactivated"); }
    void WindowClosed() override { Note("closed"); }
    void DoAutoDetach() override { Note("detached"); }
    void DoPostCreate() override { Note("postcreate"); }

private:
    // The widget ID is read when the event arrives, so it has to be set before the panel goes into
    // a window. Panel 3 being told that its window closed gives "3 closed".
    void Note(const char* what) { Events().push_back(std::to_string(GetWidgetID().Get()) + " " + what); }
};

// Returns the test kit's list by reference, so clearing it here clears it for the responders too.
std::vector<DocumentSignal>& Heard() { return qvh::test::HeardSignals(); }

using TestProvider = qvh::test::SignalServiceProvider<kTestSignal.Get()>;

// The answer is a template argument, which makes the accepting and the refusing responder two
// distinct types. Each therefore needs an implementation ID of its own.
template <ErrorCode kAnswer>
using Responder = qvh::test::RecordingSignalResponder<kAnswer>;

// Makes T creatable under the given ID. Only the ID is looked up, not the type, so two types
// sharing one ID would leave the second unregistered without a word.
template <typename T>
void Register(ImplementationID impl) {
    // SetUp comes through here before each test; an ID that is already known keeps its first
    // registration.
    if (qvh::FindImplementation(impl)) return;
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    om->RegisterImplementation(kTestPlugin, impl, &CreateImplementation<T>, &DestroyImplementation<T>, nullptr, nullptr, nullptr, nullptr);
}

class PresentationTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the steps below use the session and the boss scopes.
        HostTest::SetUp();
        Events().clear();
        Heard().clear();
        Register<RecordingView>(kRecordingViewImpl);
        Register<TestProvider>(kResponderProviderImpl);
        Register<Responder<kSuccess>>(kResponderImpl);
        Register<Responder<kCancel>>(kRefusingResponderImpl);
        // If the merge fails, the fatal assertion leaves SetUp at once and GoogleTest skips the
        // test body, so no test runs with null documents.
        ASSERT_TRUE(fBosses.Merge(
            "presentation-tests",
            {{kRecordingPanelBoss,
              std::nullopt,
              {{IID_ICONTROLVIEW, kRecordingViewImpl},
               {IID_IWIDGETPARENT, kHostWidgetParentImpl},
               {IID_IPANELCONTROLDATA, kHostPanelControlDataImpl}}}}));
        document = qvh::model::NewDocument("Doc");
        other = qvh::model::NewDocument("Other");
        // Cleared last, so that anything logged while setting up is not counted by the tests that
        // expect an exact number of assertions.
        qvh::AssertionLog::Clear();
    }
    // A panel named `id` (its widget ID) holding `children`.
    static InterfacePtr<IControlView> Panel(uint32_t id, std::vector<IControlView*> children = {}) {
        InterfacePtr<IControlView> panel(CreateObject2<IControlView>(kRecordingPanelBoss));
        // The ID comes before the children and before any window, since the recorded events are
        // named after it. Children are added under the ID they already carry, so a tree has to be
        // built from the leaves up.
        panel->SetWidgetID(WidgetID{id});
        InterfacePtr<IPanelControlData> data(panel.get(), IID_IPANELCONTROLDATA);
        for (IControlView* child : children) data->AddWidget(child, child->GetWidgetID());
        return panel;
    }
    // Gives -1 when the document has no window list at all, which keeps that case apart from a
    // list with 0 windows.
    static int32_t WindowCount(IDocument* doc) {
        InterfacePtr<IDocumentWindowList> windows(doc, IID_IDOCUMENTWINDOWLIST);
        return windows ? windows->GetWindowCount() : -1;
    }
    static IActiveContext* SessionContext() { return GetExecutionContextSession()->GetActiveContext(); }
    // The InterfacePtr gives its reference back on return, so the result is borrowed and good only
    // while the window lives. The tests use it just to compare identity with the session's
    // delegate.
    static IActiveContext* ContextOf(IDocumentPresentation* p) {
        InterfacePtr<IActiveContext> context(p, IID_IACTIVECONTEXT);
        return context.get();
    }

    // Borrowed pointers, set in SetUp. Once a test closes a document or shuts down the host, the
    // matching pointer must not be used again.
    IDocument* document = nullptr;
    IDocument* other = nullptr;
};

TEST_F(PresentationTest, AnOpenedWindowIsListedActiveAndTheSessionFollowsItsContext) {
    IDocumentPresentation* window = qvh::test::OpenTestWindow(document);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowCount(document), 1);
    EXPECT_EQ(qvh::Windows::ZOrder(), std::vector<IDocumentPresentation*>{window});
    EXPECT_EQ(qvh::Windows::FrontPresentation(), window);
    EXPECT_TRUE(window->IsActive());
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetDocument(), document);
    EXPECT_EQ(window->GetDocumentUIDRef(), GetUIDRef(document));
    // The session's context is expected to delegate to the window's own context object, so this
    // compares identity and not equal contents.
    EXPECT_TRUE(SessionContext()->IsContextDelegate(ContextOf(window)));
    // The window's interfaces answer for it.
    InterfacePtr<IWindow> platform(window, IID_IWINDOW);
    ASSERT_TRUE(platform);
    // The window answers IWindow here although there is no native window behind it, so code
    // running in this host has to cope with a null handle.
    EXPECT_EQ(platform->GetNativeWindowHandle(), nullptr);
    EXPECT_EQ(platform->GetPresentation(), window);
    InterfacePtr<IPresentationViews> views(window, IID_IPRESENTATIONVIEWS);
    ASSERT_TRUE(views);
    EXPECT_EQ(views->GetDocument(), document);
    Utils<IDocumentWindowUtils> utils;
    ASSERT_TRUE(utils);
    EXPECT_EQ(utils->GetFrontPresentation(), window);
    EXPECT_EQ(utils->GetFrontDocument(), document);
}

TEST_F(PresentationTest, ANewWindowStaysHiddenBehindTheOthersUntilShownOrActivated) {
    IDocumentPresentation* front = qvh::test::OpenTestWindow(document);
    // Unlike OpenTestWindow, this helper only creates: the window is listed behind the existing
    // one, but neither shown nor activated.
    IDocumentPresentation* back =
        DocumentPresentation::Helper_CreateNewPresentation(kHostDocumentWindowBoss, document, 0, front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsVisible());
    EXPECT_FALSE(back->IsActive());
    EXPECT_FALSE(back->IsFrontmostInTabGroup());
    EXPECT_EQ(qvh::Windows::ZOrder(), (std::vector<IDocumentPresentation*>{front, back}));

    // Showing a window and activating it are separate steps. This one makes it visible and
    // frontmost in its tab group, while the front window and the active one stay as they were.
    back->MakeFrontmostInTabGroup();
    EXPECT_TRUE(back->IsVisible());
    EXPECT_TRUE(back->IsFrontmostInTabGroup());
    EXPECT_FALSE(back->IsActive());
    EXPECT_EQ(qvh::Windows::FrontPresentation(), front);

    // Activation is what changes the z-order, from {front, back} to {back, front}, and moves the
    // session's delegate along with it.
    back->MakeActive();
    EXPECT_EQ(qvh::Windows::ZOrder(), (std::vector<IDocumentPresentation*>{back, front}));
    EXPECT_TRUE(back->IsActive());
    EXPECT_FALSE(front->IsActive());
    EXPECT_TRUE(SessionContext()->IsContextDelegate(ContextOf(back)));
}

TEST_F(PresentationTest, AFurtherWindowKeepsItsBaseAndOpensBesideIt) {
    IDocumentPresentation* first = qvh::test::OpenTestWindow(document);
    // A size unlike the 1024 by 768 that a test window opens with, so that 640 by 480 on the
    // second window can only have come from its base.
    DocumentPresentation::From(first)->SetSize({640, 480});
    const PaletteRef palette{7};
    IDocumentPresentation* second = DocumentPresentation::Helper_CreateNewPresentation(
        kHostDocumentWindowBoss, document, 0x401, first, &palette);
    DocumentPresentation* base = DocumentPresentation::From(second);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetOpenOptions(), 0x401);
    EXPECT_EQ(base->GetBasePresentation(), first);
    EXPECT_EQ(second->GetPaletteRef(), palette);
    const ZQRect a = first->GetPresentationBounds(), b = second->GetPresentationBounds();
    EXPECT_EQ(b.Width(), 640);
    EXPECT_EQ(b.Height(), 480);
    // Only the direction of the offset, right and down, is fixed here; the distance is free to
    // change.
    EXPECT_GT(b.left, a.left);
    EXPECT_GT(b.top, a.top);
    // The base closes first: the further window forgets it.
    EXPECT_EQ(qvh::test::CloseWindow(first), kSuccess);
    // The link to the base is not an owning one: it has to turn null when the base closes, or the
    // further window would lead to a closed one.
    EXPECT_EQ(base->GetBasePresentation(), nullptr);
}

TEST_F(PresentationTest, ActivationTellsTheContentsOfBothWindows) {
    InterfacePtr<IControlView> one = Panel(1), two = Panel(2);
    IDocumentPresentation* a = qvh::test::OpenTestWindow(document, one.get());
    IDocumentPresentation* b = qvh::test::OpenTestWindow(other, two.get());
    // The new content hears of its creation before the old front window is deactivated, and its
    // own activation comes last. The order is part of what is checked.
    EXPECT_EQ(Events(), (std::vector<std::string>{"1 postcreate", "1 activated", "2 postcreate", "1 deactivated",
                                                  "2 activated"}));
    Events().clear();
    a->MakeActive();
    // The window losing activation is told before the one gaining it, so the contents never see
    // two active windows at once.
    EXPECT_EQ(Events(), (std::vector<std::string>{"2 deactivated", "1 activated"}));
    Events().clear();
    a->MakeActive();  // already in front: nothing to tell
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(SessionContext()->IsContextDelegate(ContextOf(a)));
    EXPECT_FALSE(b->IsActive());
}

TEST_F(PresentationTest, ClosingTellsEveryWidgetTopDownThenDetachesAndLetsTheWindowGo) {
    // Builds the tree 1 > [2 > [3], 4], innermost panel first, because a panel takes its children
    // when it is made.
    InterfacePtr<IControlView> leaf = Panel(3);
    InterfacePtr<IControlView> middle = Panel(2, {leaf.get()});
    InterfacePtr<IControlView> sibling = Panel(4);
    InterfacePtr<IControlView> content = Panel(1, {middle.get(), sibling.get()});
    IDocumentPresentation* window = qvh::test::OpenTestWindow(document, content.get());
    // Keeps the window object alive past its closing, so that its reference count can still be
    // read afterwards.
    InterfacePtr<IControllingUnknown> boss(window, IID_ICONTROLLINGUNKNOWN);
    Events().clear();

    InterfacePtr<IWindow> platform(window, IID_IWINDOW);
    qelui::ui::UI_Window* ui = platform->GetUIWindow();
    // Gives up the extra reference before closing; kept, it would make the final count 2 instead
    // of 1.
    platform.reset();
    EXPECT_EQ(ui->GetContentView(), content.get());
    EXPECT_EQ(qvh::test::CloseWindow(window), kSuccess);
    // Two full passes, both parent before child: 1, 2, 3, 4 hear "closed", and only then does the
    // first of them hear "detached". A widget being detached can thus rely on the whole tree
    // having heard of the closing.
    EXPECT_EQ(Events(), (std::vector<std::string>{"1 closed", "2 closed", "3 closed", "4 closed", "1 detached",
                                                  "2 detached", "3 detached", "4 detached"}));
    EXPECT_EQ(WindowCount(document), 0);
    EXPECT_TRUE(qvh::Windows::ZOrder().empty());
    EXPECT_EQ(qvh::Windows::FrontPresentation(), nullptr);
    // With the last window gone the session must not go on delegating to a closed window's
    // context.
    EXPECT_EQ(SessionContext()->GetContextDelegate(), nullptr);
    EXPECT_EQ(boss->GetRefCount(), 1u) << "only this test holds the window now";
    // The content left the window.
    InterfacePtr<IWidgetParent> parent(content.get(), IID_IWIDGETPARENT);
    // The test's own reference keeps the content alive after the window let go of it, so its
    // cleared parent link can be checked.
    EXPECT_EQ(parent->GetParent(), nullptr);
    EXPECT_TRUE(qvh::AssertionLog::Texts().empty()) << qvh::test::AssertionTexts();
}

TEST_F(PresentationTest, ClosingTheActiveWindowActivatesTheNextShownOne) {
    // Created first and never shown; the two windows opened after it go in front, which puts it
    // last in the z-order.
    IDocumentPresentation* hidden =
        DocumentPresentation::Helper_CreateNewPresentation(kHostDocumentWindowBoss, other, 0, nullptr, nullptr);
    IDocumentPresentation* back = qvh::test::OpenTestWindow(other);
    IDocumentPresentation* front = qvh::test::OpenTestWindow(document);
    ASSERT_EQ(qvh::Windows::ZOrder(), (std::vector<IDocumentPresentation*>{front, back, hidden}));
    // Leaves {back, hidden}. Activation, the session's delegate and the front document all have to
    // pass to the shown window next in line.
    qvh::test::CloseWindow(front);
    EXPECT_TRUE(back->IsActive());
    EXPECT_TRUE(SessionContext()->IsContextDelegate(ContextOf(back)));
    Utils<IDocumentWindowUtils> utils;
    EXPECT_EQ(utils->GetFrontDocument(), other);
    // A background window closes without changing the front one.
    qvh::test::CloseWindow(hidden);
    EXPECT_TRUE(back->IsActive());
}

TEST_F(PresentationTest, ACloseCommandForAWindowThatIsNotOpenFails) {
    IDocumentPresentation* window = qvh::test::OpenTestWindow(document);
    // Both commands are made while the window is open. Processing the first closes it, so the
    // second is valid when created and stale when processed.
    InterfacePtr<ICommand> first(window->CreateCloseCommand(1));
    InterfacePtr<ICommand> second(window->CreateCloseCommand(1));
    InterfacePtr<IPresentationCmdData> data(first.get(), IID_IPRESENTATIONCMDDATA);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPresentation(), window);
    EXPECT_EQ(data->GetFlag(), 1);
    // The second command must not touch the window the first one closed.
    InterfacePtr<IZQUnknown> keep(window, IID_IZQUNKNOWN);
    // The reference taken just above keeps the window's object in existence through both commands,
    // although it is closed after the first.
    EXPECT_EQ(CmdUtils::ProcessCommand(first.get()), kSuccess);
    EXPECT_NE(CmdUtils::ProcessCommand(second.get()), kSuccess);
    // The failure was expected, so the global error code is put back to success and does not carry
    // over into whatever runs next.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    // Exactly one entry for both commands together: the close that succeeds must log nothing.
    EXPECT_EQ(qvh::AssertionLog::Texts().size(), 1u);
}

TEST_F(PresentationTest, TheSizeStaysInsideTheRangesAndTheContentFollowsIt) {
    InterfacePtr<IControlView> content = Panel(1);
    IDocumentPresentation* window = qvh::test::OpenTestWindow(document, content.get());
    InterfacePtr<IWindow> platform(window, IID_IWINDOW);
    EXPECT_EQ(content->GetFrame(), (ZQRect{0, 0, 1024, 768}));
    // Setting a range resizes the window at once if it no longer fits: 1024 wide is cut to 600,
    // while the height of 768 already lies within 80 to 10000 and stays.
    window->ChangeWidthRange(150, 600);
    window->ChangeHeightRange(80, 10000);
    EXPECT_EQ(platform->GetSize(), (ZQPoint{600, 768}));
    EXPECT_EQ(content->GetFrame(), (ZQRect{0, 0, 600, 768}));
    // The toolkit's window shows the content at the window's size.
    qelui::ui::UI_Window* ui = platform->GetUIWindow();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetContentView(), content.get());
    EXPECT_EQ(ui->GetWidth(), 600);
    EXPECT_EQ(ui->GetHeight(), 768);
    // Each side is clamped by itself and to the nearer limit: 100 rises to the minimum width 150,
    // and 20000 drops to the maximum height 10000.
    platform->SetSize({100, 20000});
    EXPECT_EQ(platform->GetSize(), (ZQPoint{150, 10000}));
    ZQReal low = 0, high = 0;
    window->GetWidthRange(low, high);
    EXPECT_EQ(low, 150);
    EXPECT_EQ(high, 600);
    // Not a range: reported, and the old range stays.
    window->ChangeWidthRange(500, 400);
    window->GetWidthRange(low, high);
    EXPECT_EQ(low, 150);
    EXPECT_EQ(high, 600);
    EXPECT_EQ(qvh::AssertionLog::Texts().size(), 1u);
}

TEST_F(PresentationTest, LabelsModifiedStateAndWindowStatesAreKept) {
    IDocumentPresentation* window = qvh::test::OpenTestWindow(document);
    window->SetPresentationLabels(ZQString("a"), ZQString("b"), ZQString("c"));
    ZQString one, two, three;
    window->GetPresentationLabels(&one, &two, &three);
    // Joining the three labels checks their order as well as their values; two swapped labels
    // would not give "abc".
    EXPECT_EQ(one.GetUTF8String() + two.GetUTF8String() + three.GetUTF8String(), "abc");
    window->ChangeDocumentModifiedState(1);
    EXPECT_TRUE(window->GetDocumentModifiedState());
    window->Minimize(1);
    EXPECT_TRUE(window->IsMinimized());
    // Maximizing ends the minimized state, so the two flags are never both set here.
    window->Maximize(1);
    EXPECT_TRUE(window->IsMaximized());
    EXPECT_FALSE(window->IsMinimized());
    window->Float(1);
    EXPECT_TRUE(window->IsFloating());
    window->SetPresentationActiveInTouchWorkspace(1);
    EXPECT_TRUE(window->IsPresentationActiveInTouchWorkspace());
}

TEST_F(PresentationTest, TheFinderFiltersByTheCriterionAndOrdersByTheFurtherOnes) {
    IDocumentPresentation* hidden =
        DocumentPresentation::Helper_CreateNewPresentation(kHostDocumentWindowBoss, document, 0, nullptr, nullptr);
    IDocumentPresentation* shown = qvh::test::OpenTestWindow(document);
    IDocumentPresentation* active = qvh::test::OpenTestWindow(document);
    IDocumentPresentation* elsewhere = qvh::test::OpenTestWindow(other, nullptr, false);
    // Minimizing does not take the window out of the z-order: it still comes second in the
    // unfiltered result below.
    shown->Minimize(1);
    Utils<IDocumentWindowUtils> utils;
    using List = std::vector<IDocumentPresentation*>;
    List all;
    utils->FindPresentations(document, all, FindPresCriteria::is_any);
    // Without further criteria the order is that of the z-order, front to back. The hidden window
    // is included, and the window of the other document is not.
    EXPECT_EQ(all, (List{active, shown, hidden}));
    List ordered;
    // The first criterion only filters; the listed ones rank what is left, the earlier one
    // weighing more. The minimized window moves to the front, the active one follows, and the
    // hidden window, matching neither, ends up last.
    utils->FindPresentations(document, ordered, FindPresCriteria::is_any,
                             {FindPresCriteria::is_minimized, FindPresCriteria::is_active});
    EXPECT_EQ(ordered, (List{shown, active, hidden}));
    List minimized;
    utils->FindPresentations(document, minimized, FindPresCriteria::is_minimized);
    EXPECT_EQ(minimized, List{shown});
    List layouts;
    // A null document means the windows of every document are searched.
    utils->FindPresentations(nullptr, layouts, FindPresCriteria::is_layout);
    EXPECT_TRUE(layouts.empty()) << "the host's own windows are not layout windows";
    List everywhere;
    utils->FindPresentations(nullptr, everywhere, FindPresCriteria::is_any);
    // Three windows of the first document and one of the other.
    EXPECT_EQ(everywhere.size(), 4u);
    (void)elsewhere;
}

TEST_F(PresentationTest, ASignalReachesTheRespondersOfItsServiceAndAnErrorStopsIt) {
    // The three bosses share one provider implementation, so they belong to the same service and
    // differ only in the responder: none, one that accepts and one that answers kCancel.
    ASSERT_TRUE(fBosses.Merge(
        "presentation-providers",
        {{kProviderWithoutResponderBoss, std::nullopt, {{IID_ISERVICEPROVIDER, kResponderProviderImpl}}},
         {kResponderBoss,
          std::nullopt,
          {{IID_ISERVICEPROVIDER, kResponderProviderImpl}, {IID_IDOCUMENTSIGNALRESPONDER, kResponderImpl}}},
         {kRefusingResponderBoss,
          std::nullopt,
          {{IID_ISERVICEPROVIDER, kResponderProviderImpl}, {IID_IDOCUMENTSIGNALRESPONDER, kRefusingResponderImpl}}}}));
    Utils<IDocumentWindowUtils> utils;
    IDocumentPresentation* window = qvh::test::OpenTestWindow(document);
    // The refusing responder's answer becomes the result of the whole signal, so a caller can tell
    // that it was turned down.
    EXPECT_EQ(utils->SignalDocument(document, window, kTestSignal), kCancel);
    ASSERT_EQ(Heard().size(), 2u) << "the provider without a responder is skipped";
    EXPECT_EQ(Heard()[0].signal, kTestSignal);
    EXPECT_EQ(Heard()[0].document, document);
    EXPECT_EQ(Heard()[0].window, window);
    // Another service's signal reaches none of them.
    Heard().clear();
    // A signal that none of these responders serves counts as a success, and the window may be
    // null.
    EXPECT_EQ(utils->SignalDocument(document, nullptr, kBeforeOpenDocWindowSignal), kSuccess);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(PresentationTest, TheDocumentUpdateTitlesEveryGroupOfWindows) {
    IDocumentPresentation* a = qvh::test::OpenTestWindow(document);
    IDocumentPresentation* b = qvh::test::OpenTestWindow(other);
    IDocumentPresentation* c = qvh::test::OpenTestWindow(document);
    Utils<IDocumentWindowUtils> utils;
    utils->UpdateDocumentWindows(document);
    // The count goes up for the updated document alone.
    EXPECT_EQ(utils->GetUpdateCount(document), 1);
    EXPECT_EQ(utils->GetUpdateCount(other), 0);
    ZQString title;
    c->GetPresentationLabels(&title, nullptr, nullptr);
    // Two windows show this document, so their titles are numbered, front to back: c was opened
    // last and is in front, which makes it "Doc:1", and a becomes "Doc:2". The other document has
    // a single window and keeps its plain name. A null pointer skips a label that is not wanted.
    EXPECT_EQ(title.GetUTF8String(), "Doc:1");
    a->GetPresentationLabels(&title, nullptr, nullptr);
    EXPECT_EQ(title.GetUTF8String(), "Doc:2");
    b->GetPresentationLabels(&title, nullptr, nullptr);
    EXPECT_EQ(title.GetUTF8String(), "Other");
}

TEST_F(PresentationTest, WorkspacesCarryTheLayoutWindowStateWithUnsetDefaults) {
    InterfacePtr<ILayoutWindowState> state(document->GetDocWorkSpace(), IID_ILAYOUTWINDOWSTATE);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->GetXScale(), 1.0);
    EXPECT_EQ(state->GetYScale(), 1.0);
    // Both coordinates at -1e6 mark a scroll position that was never set, so code restoring a view
    // has to check for that before scrolling there.
    EXPECT_EQ(state->GetScrollPoint(), (ZQPoint{-1e6, -1e6}));
    EXPECT_EQ(state->GetFitMode(), 1u);
    state->SetScrollPoint({10, 20});
    EXPECT_EQ(state->GetScrollPoint(), (ZQPoint{10, 20}));
    InterfacePtr<IZQUnknown> session(static_cast<IZQUnknown*>(QuerySessionPreferences(IID_ILAYOUTWINDOWSTATE)));
    EXPECT_TRUE(session);
}

TEST_F(PresentationTest, ClosingADocumentClosesItsWindowsFirst) {
    InterfacePtr<IControlView> content = Panel(1);
    IDocumentPresentation* kept = qvh::test::OpenTestWindow(other);
    qvh::test::OpenTestWindow(document, content.get());
    qvh::test::OpenTestWindow(document);
    // Drops the events from opening, so that only those caused by closing the document remain.
    Events().clear();
    qvh::CloseDocument(document);
    // Two windows close, but only one had a recording panel, hence a single pair of events. From
    // here on `document` is gone, and the checks use only the other one.
    EXPECT_EQ(Events(), (std::vector<std::string>{"1 closed", "1 detached"}));
    EXPECT_EQ(qvh::Windows::ZOrder(), std::vector<IDocumentPresentation*>{kept});
    EXPECT_TRUE(kept->IsActive());
    EXPECT_EQ(kept->GetDocument(), other);
}

TEST_F(PresentationTest, WindowsStillOpenAtShutdownCloseBeforeTheirDocuments) {
    InterfacePtr<IControlView> content = Panel(1);
    qvh::test::OpenTestWindow(document, content.get());
    content.reset();  // the window holds its content
    Events().clear();
    // Shuts the host down inside the test body instead of leaving it to the teardown, so the
    // events can still be checked. The content's "closed" and "detached" must arrive while its
    // window and document still exist.
    fHost.reset();
    EXPECT_EQ(Events(), (std::vector<std::string>{"1 closed", "1 detached"}));
    EXPECT_TRUE(qvh::Windows::ZOrder().empty());
}

} // namespace
