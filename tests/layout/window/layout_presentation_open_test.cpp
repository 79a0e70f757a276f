// Opening layout windows: the open-layout-window command and its data, the
// layout presentation's content, view state and predicates, and closing.
#include "layout_open_window_test_support.h"

#include "public/interfaces/ILayoutController.h"
#include "window/LayoutPresentation.h"
#include "cmd/command_data.h"
#include "doc/doc_utils.h"
#include "ids/host_class_ids.h"
#include "sel/context_selection.h"
#include "sel/selection.h"
#include "session/usage_log.h"
#include "subj/subject.h"
#include "testkit/subject_spy.h"
#include "widgets/panorama.h"
#include "win/layout_window_state.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/ids/LayoutUIServiceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/windows.h"
#include "testkit/host_hooks.h"

namespace open_window_test {
namespace {

using Windows = std::vector<IDocumentPresentation*>;

TEST_F(OpenWindowTest, AnOpenedLayoutWindowIsListedActiveAndShowsTheDocumentInItsFirstPane) {
    IDocumentPresentation* window = Open(document);
    ASSERT_NE(window, nullptr) << qvh::test::AssertionTexts();
    Utils<ILayoutUIUtils> utils;
    EXPECT_TRUE(utils->IsLayoutPresentation(window));
    EXPECT_EQ(WindowCount(document), 1);
    EXPECT_EQ(utils->CountDocumentWindows(), 1);
    EXPECT_EQ(qvh::Windows::ZOrder(), Windows{window});
    EXPECT_TRUE(window->IsActive());
    EXPECT_TRUE(window->IsVisible());

    // The content is the layout panel with both panes, each with its layout widget.
    IControlView* first = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
    IControlView* second = LayoutWidgetOf(window, kSecondLayoutPaneWidgetID);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    InterfacePtr<ILayoutControlData> controlData = ControlDataOf(window);
    ASSERT_TRUE(controlData);
    EXPECT_EQ(controlData->GetDocument(), document);
    Utils<ISpreadUtils> spreads;
    EXPECT_EQ(controlData->GetSpreadRef(), spreads->GetDocumentSpreadRef(document));
    InterfacePtr<ILayoutControlData> frontData(utils->QueryLayoutControlDataOfWindow(window));
    EXPECT_EQ(frontData.get(), controlData.get());
    // Both panes' views know the document's database.
    for (IControlView* view : {first, second}) {
        InterfacePtr<IViewSelection> selection(view, IID_IVIEWSELECTION);
        ASSERT_TRUE(selection);
        EXPECT_EQ(selection->GetDataBase(), document->GetDataBase());
    }

    // The window's context names the workspace, the document, the first
    // pane's view and its selection; the session follows the window.
    InterfacePtr<IActiveContext> context(window, IID_IACTIVECONTEXT);
    InterfacePtr<IZQUnknown> workspace(context->QueryContextInterface(IID_IWORKSPACE));
    InterfacePtr<IZQUnknown> docWorkspace(document->GetDocWorkSpace(), IID_IWORKSPACE);
    EXPECT_EQ(workspace.get(), docWorkspace.get());
    InterfacePtr<IDocument> contextDocument(static_cast<IDocument*>(context->QueryContextInterface(IID_IDOCUMENT)));
    EXPECT_EQ(contextDocument.get(), document);
    InterfacePtr<IControlView> contextView(static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)));
    EXPECT_EQ(contextView.get(), first);
    InterfacePtr<IViewSelection> viewSelection(first, IID_IVIEWSELECTION);
    InterfacePtr<ISelectionManager> manager(viewSelection->QuerySelectionManager());
    InterfacePtr<IZQUnknown> contextSelection(context->QueryContextInterface(IID_ICONTEXTSELECTION));
    InterfacePtr<IZQUnknown> managerBoss(manager.get(), IID_IZQUNKNOWN), selectionBoss(contextSelection.get(), IID_IZQUNKNOWN);
    EXPECT_EQ(selectionBoss.get(), managerBoss.get());
    EXPECT_TRUE(SessionContext()->IsContextDelegate(context.get()));
    InterfacePtr<IControlView> frontView(utils->QueryFrontView());
    EXPECT_EQ(frontView.get(), first);

    // The size ranges of a layout window.
    ZQReal low = 0, high = 0;
    window->GetWidthRange(low, high);
    EXPECT_EQ(low, 150.0);
    EXPECT_EQ(high, 10000.0);
    window->GetHeightRange(low, high);
    EXPECT_EQ(low, 80.0);
    EXPECT_EQ(high, 10000.0);
    // The host titled the window once it was set up, and again when the
    // shown pane's renderer made its GPU decision with its OpenGL surface.
    Utils<IDocumentWindowUtils> windowUtils;
    EXPECT_EQ(windowUtils->GetUpdateCount(document), 2);
}

TEST_F(OpenWindowTest, EachWindowRegistersItsTwoPanesLayoutWidgetsFirstPaneFirst) {
    IDocumentPresentation* a = Open(document);
    IDocumentPresentation* b = Open(document);
    ASSERT_TRUE(a && b);
    for (IDocumentPresentation* window : {a, b}) {
        std::vector<IZQUnknown*> views;
        window->GetSelectableViews(views);
        ASSERT_EQ(views.size(), 2u);
        InterfacePtr<IControlView> first(views[0], IID_ICONTROLVIEW), second(views[1], IID_ICONTROLVIEW);
        EXPECT_EQ(first.get(), LayoutWidgetOf(window, kDocStatusPanelWidgetID));
        EXPECT_EQ(second.get(), LayoutWidgetOf(window, kSecondLayoutPaneWidgetID));
        // The host's view list of the window answers the same views.
        InterfacePtr<IPresentationViews> list(window, IID_IPRESENTATIONVIEWS);
        std::vector<IControlView*> controls;
        list->GetLayoutViews(controls);
        EXPECT_EQ(controls, (std::vector<IControlView*>{first.get(), second.get()}));
    }
}

TEST_F(OpenWindowTest, SelectableViewsAreUniqueAndUnregisteringKeepsTheOrderOfTheRest) {
    IDocumentPresentation* window = Open(document);
    ASSERT_NE(window, nullptr);
    std::vector<IZQUnknown*> before;
    window->GetSelectableViews(before);
    ASSERT_EQ(before.size(), 2u);
    window->RegisterSelectableView(before[0]);  // already listed
    InterfacePtr<IControlView> extra(CreateObject2<IControlView>(kHostControlViewBoss));
    window->UnregisterSelectableView(extra.get());  // not listed
    std::vector<IZQUnknown*> after;
    window->GetSelectableViews(after);
    EXPECT_EQ(after, before);
    window->RegisterSelectableView(extra.get());
    window->UnregisterSelectableView(before[0]);
    std::vector<IZQUnknown*> rest;
    window->GetSelectableViews(rest);
    EXPECT_EQ(rest, (std::vector<IZQUnknown*>{before[1], extra.get()}));
    window->UnregisterSelectableView(extra.get());
    window->RegisterSelectableView(before[0]);
}

TEST_F(OpenWindowTest, FindViewOfSelectionAnswersTheViewThatOwnsIt) {
    IDocumentPresentation* window = Open(document);
    ASSERT_NE(window, nullptr);
    IControlView* second = LayoutWidgetOf(window, kSecondLayoutPaneWidgetID);
    InterfacePtr<IViewSelection> selection(second, IID_IVIEWSELECTION);
    InterfacePtr<ISelectionManager> manager(selection->QuerySelectionManager());
    EXPECT_EQ(window->FindViewOfSelection(manager.get()), second);
    InterfacePtr<ISelectionManager> stranger(CreateObject2<ISelectionManager>(kAbstractSelectionBoss));
    EXPECT_EQ(window->FindViewOfSelection(stranger.get()), nullptr);
    EXPECT_EQ(window->FindViewOfSelection(nullptr), nullptr);
}

// --- The command's data ---------------------------------------------------------

TEST_F(OpenWindowTest, AFreshCommandDataReadsBackItsStartingValues) {
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<ICommand> command(utils->CreateOpenLayoutPresentationCmd(document->GetDataBase()));
    InterfacePtr<IOpenLayoutPresentationCmdData> data(command.get(), IID_IOPENLAYOUTPRESENTATIONCMDDATA);
    ASSERT_TRUE(data);
    ZQReal x = 0, y = 0;
    ZQPoint point;
    uint32 fit = 0;
    data->GetInitialViewState(x, y, point, fit);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(point, (ZQPoint{-1e6, -1e6}));
    EXPECT_EQ(fit, 1u);
    IDocumentPresentation* base = reinterpret_cast<IDocumentPresentation*>(1);
    const PaletteRef* palette = reinterpret_cast<const PaletteRef*>(1);
    EXPECT_EQ(data->GetOpenOptions(&base, &palette), 0);
    EXPECT_EQ(base, nullptr);
    EXPECT_EQ(palette, nullptr);
    EXPECT_EQ(data->GetPresentation(), nullptr);
    EXPECT_EQ((*data->GetAuxiliaryValue()), (IOpenLayoutPresentationCmdData::AuxiliaryValue{0, 0}));
    EXPECT_EQ(command->GetUndoability(), ICommand::kUndoNotRequired);
    // Values set come back, and nil out-parameters are skipped.
    const PaletteRef chosen{9};
    data->SetOpenOptions(0x401, nullptr, &chosen);
    EXPECT_EQ(data->GetOpenOptions(nullptr, nullptr), 0x401);
    data->GetOpenOptions(nullptr, &palette);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(*palette, chosen);
    data->SetAuxiliaryValue({5, 6});
    EXPECT_EQ((*data->GetAuxiliaryValue()), (IOpenLayoutPresentationCmdData::AuxiliaryValue{5, 6}));
}

// --- Activation by the options ------------------------------------------------------

TEST_F(OpenWindowTest, TheOptionsDecideWhetherTheWindowIsActivatedOrOnlyBroughtToFront) {
    struct Case {
        uint16 options;
        bool active, frontInTabGroup;
    } cases[] = {
        {0x0000, true, true},    // activated
        {0x0200, false, false},  // in the background
        {0x0204, false, false},  // 0x200 wins over everything
        {0x0600, false, false},
        {0x0401, false, true},   // in front of its tab group, not active
        {0x0404, false, false},  // low byte 4: neither
        {0x0104, true, true},    // low byte 4 without 0x400: activated
    };
    for (const Case& c : cases) {
        IDocumentPresentation* window = Open(document, c.options);
        ASSERT_NE(window, nullptr) << c.options;
        EXPECT_EQ(window->IsActive() != 0, c.active) << std::hex << c.options;
        EXPECT_EQ(window->IsFrontmostInTabGroup() != 0, c.frontInTabGroup) << std::hex << c.options;
        EXPECT_EQ(window->IsVisible() != 0, c.frontInTabGroup) << std::hex << c.options;
        InterfacePtr<IActiveContext> context(window, IID_IACTIVECONTEXT);
        EXPECT_EQ(SessionContext()->IsContextDelegate(context.get()) != 0, c.active) << std::hex << c.options;
        DocumentPresentation* base = DocumentPresentation::From(window);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->GetOpenOptions(), c.options);
        qvh::test::CloseWindow(window);
    }
}

// --- View state ---------------------------------------------------------------------

struct ViewState {
    ZQReal x, y;
    ZQPoint scroll;
    uint32 fit;
    UIDRef spread;
};

ViewState StateOf(ILayoutControlData* data) {
    InterfacePtr<IPanorama> panorama(data, IID_IPANORAMA);
    return {panorama->GetXScaleFactor(1), panorama->GetYScaleFactor(1), panorama->GetScrollOffset_neg(),
            data->GetViewFlags(), data->GetSpreadRef()};
}

ViewState StoredState(IDocument* doc) {
    InterfacePtr<ILayoutWindowState> state(doc->GetDocWorkSpace(), IID_ILAYOUTWINDOWSTATE);
    return {state->GetXScale(), state->GetYScale(), state->GetScrollPoint(), state->GetFitMode(), UIDRef::gNull};
}

TEST_F(OpenWindowTest, AWindowOpenedFromAViewOfTheSameDocumentTakesItsZoomScrollSpreadAndFitMode) {
    IDocumentPresentation* first = Open(document);
    InterfacePtr<ILayoutControlData> front = ControlDataOf(first);
    InterfacePtr<IPanorama> panorama(front.get(), IID_IPANORAMA);
    panorama->ScalePanorama(2.0, 2.0);
    {
        // The third spread made current as a user makes it: with the command,
        // which makes it the document's current spread too.
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
        InterfacePtr<ILayoutCmdData> data(command.get(), IID_ILAYOUTCMDDATA);
        ASSERT_TRUE(command && data);
        data->Set(GetUIDRef(document), front.get());
        command->SetItemList(UIDList(document->GetDataBase(), SpreadRef(document, 2).GetUID()));
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    }
    ASSERT_EQ(front->GetSpreadRef(), SpreadRef(document, 2));
    panorama->ScrollTo_neg({-40, 1950}, 1, nullptr);
    front->SetViewFlags(3);
    const ViewState was = StateOf(front.get());
    ASSERT_EQ(was.x, 2.0);

    IDocumentPresentation* second = first->OpenAnotherPresentation(nullptr, 0);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    DocumentPresentation* base = DocumentPresentation::From(second);
    EXPECT_EQ(base->GetBasePresentation(), first);
    const ViewState now = StateOf(ControlDataOf(second).get());
    EXPECT_EQ(now.x, was.x);
    EXPECT_EQ(now.y, was.y);
    // Through the window state, from which the view's panorama takes its
    // start when the panel first shows the document.
    EXPECT_EQ(now.scroll, was.scroll);
    EXPECT_EQ(now.fit, 3u);
    EXPECT_EQ(now.spread, SpreadRef(document, 2));
    const ViewState stored = StoredState(document);
    EXPECT_EQ(stored.x, was.x);
    EXPECT_EQ(stored.y, was.y);
    EXPECT_EQ(stored.scroll, was.scroll);
    EXPECT_EQ(stored.fit, 3u);
}

TEST_F(OpenWindowTest, AViewOfAnotherDocumentInFrontLeavesTheCommandDatasViewState) {
    IDocument* other = NewDocument("Other");
    IDocumentPresentation* first = Open(other);
    InterfacePtr<IPanorama> panorama(ControlDataOf(first).get(), IID_IPANORAMA);
    panorama->ScalePanorama(3.0, 3.0);

    Utils<ILayoutUIUtils> utils;
    InterfacePtr<ICommand> command(utils->CreateOpenLayoutPresentationCmd(document->GetDataBase()));
    InterfacePtr<IOpenLayoutPresentationCmdData> data(command.get(), IID_IOPENLAYOUTPRESENTATIONCMDDATA);
    data->SetInitialViewState(1.5, 1.25, {10, 20}, 2);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    IDocumentPresentation* window = data->GetPresentation();
    ASSERT_NE(window, nullptr);
    const ViewState stored = StoredState(document);
    EXPECT_EQ(stored.x, 1.5);
    EXPECT_EQ(stored.y, 1.25);
    EXPECT_EQ(stored.scroll, (ZQPoint{10, 20}));
    EXPECT_EQ(stored.fit, 2u);
    EXPECT_NE(StateOf(ControlDataOf(window).get()).x, 3.0) << "the other document's zoom stays with it";
}

// --- Signals -----------------------------------------------------------------------------

TEST_F(OpenWindowTest, ResponderRefusingTheOpeningCancelsItQuietly) {
    AddResponders(/*refuseOpening*/ true);
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<ICommand> command(utils->CreateOpenLayoutPresentationCmd(document->GetDataBase()));
    InterfacePtr<IOpenLayoutPresentationCmdData> data(command.get(), IID_IOPENLAYOUTPRESENTATIONCMDDATA);
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_EQ(data->GetPresentation(), nullptr);
    EXPECT_EQ(WindowCount(document), 0);
    EXPECT_TRUE(qvh::Windows::ZOrder().empty());
    // Only the refusal was heard: no signal that a window opened.
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].signal, kBeforeOpenDocWindowSignal);
    EXPECT_EQ(Heard()[0].document, document);
    EXPECT_EQ(Heard()[0].window, nullptr);
    EXPECT_TRUE(qvh::AssertionLog::Texts().empty()) << qvh::test::AssertionTexts();
}

TEST_F(OpenWindowTest, RespondersHearTheOpenedWindowAfterwards) {
    AddResponders(/*refuseOpening*/ false);
    IDocumentPresentation* window = Open(document);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].signal, kOpenLayoutSignalResponderService);
    EXPECT_EQ(Heard()[0].document, document);
    EXPECT_EQ(Heard()[0].window, window);
}

TEST_F(OpenWindowTest, TheSignalServiceIsDeclaredByThePlugIn) {
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    ASSERT_EQ(registry->GetServiceProviderCount(kOpenLayoutSignalResponderService), 1);
    InterfacePtr<IZQUnknown> provider(registry->QueryNthServiceProvider(kOpenLayoutSignalResponderService, 0));
    InterfacePtr<IR7ServiceProvider> service(provider.get(), IID_ISERVICEPROVIDER);
    ASSERT_TRUE(service);
    std::string name;
    service->GetName(&name);
    EXPECT_EQ(name, "DocumentSignalRespService");
    EXPECT_EQ(service->IsPreferredProvider(), 0);
    EXPECT_EQ(service->GetProviderKind(), 0);
    EXPECT_FALSE(service->HasMultipleIDs());
}

TEST_F(OpenWindowTest, AWindowWhoseContentCannotBeBuiltDoesNotStayOpenButTheAfterSignalStillRuns) {
    AddResponders(/*refuseOpening*/ false);
    qvh::ForgetViewResources(kLayoutUIPluginID);  // no layout panel to build
    IDocumentPresentation* window = Open(document);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(WindowCount(document), 0);
    EXPECT_TRUE(qvh::Windows::ZOrder().empty());
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].signal, kOpenLayoutSignalResponderService);
    EXPECT_EQ(Heard()[0].window, nullptr);
    EXPECT_FALSE(qvh::AssertionLog::Texts().empty());
}

TEST_F(OpenWindowTest, TheCommandTellsTheDocumentsObserversOfTheNewWindow) {
    qvh::test::RecordingObserver observer;
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    subject->AttachObserver(&observer, IID_IDOCUMENTWINDOWLIST, IID_IOBSERVER);
    Open(document);
    subject->DetachObserver(&observer, IID_IDOCUMENTWINDOWLIST, IID_IOBSERVER);
    std::vector<ClassID> messages;
    for (const auto& r : observer.Received()) messages.push_back(r.message);
    EXPECT_NE(std::find(messages.begin(), messages.end(), kOpenLayoutPresentationCmdBoss), messages.end());
}

// --- Usage --------------------------------------------------------------------------

TEST_F(OpenWindowTest, TheWorkspaceIsLoggedOnlyWhileUsageLoggingIsOn) {
    qvh::UsageLog::ClearEvents();
    qvh::UsageLog::SetLoggingOn(false);
    Open(document);
    EXPECT_TRUE(qvh::UsageLog::Events().empty());
    qvh::UsageLog::SetLoggingOn(true);
    Open(document);
    const auto events = qvh::UsageLog::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].group, "Workspace");
    EXPECT_EQ(events[0].name, "Workspace");
    qvh::UsageLog::SetLoggingOn(false);
}

// --- Predicates ----------------------------------------------------------------------

TEST_F(OpenWindowTest, TheKindPredicateAcceptsEveryLayoutWindowWhoeverMadeIt) {
    IDocument* other = NewDocument("Other");
    IDocumentPresentation* a = Open(document);
    IDocumentPresentation* b = Open(other);
    IDocumentPresentation* plain = qvh::test::OpenTestWindow(document);
    std::unique_ptr<IDocumentPresentation::SamePresentationKind> kind(a->CreateSameKindPredicate());
    EXPECT_TRUE((*kind)(a));
    EXPECT_TRUE((*kind)(b));
    EXPECT_FALSE((*kind)(plain));
    EXPECT_FALSE((*kind)(nullptr));
    // A window not yet built is of the kind as well.
    IDocumentPresentation* bare =
        DocumentPresentation::Helper_CreateNewPresentation(kLayoutPresentationBoss, other, 0, nullptr, nullptr);
    EXPECT_TRUE((*kind)(bare));
    qvh::test::CloseWindow(bare);
}

TEST_F(OpenWindowTest, TheContentPredicateGroupsLayoutWindowsOfOneDocument) {
    IDocument* other = NewDocument("Other");
    IDocumentPresentation* a = Open(document);
    IDocumentPresentation* b = Open(document);
    IDocumentPresentation* c = Open(other);
    IDocumentPresentation* plain = qvh::test::OpenTestWindow(document);
    std::unique_ptr<IDocumentPresentation::SamePresentationContent> same(a->CreateSameContentPredicate());
    EXPECT_TRUE((*same)(a));
    EXPECT_TRUE((*same)(b));
    EXPECT_FALSE((*same)(c));
    EXPECT_FALSE((*same)(plain));
    // A window whose front view is no layout view keys on its class alone.
    InterfacePtr<IActiveContext> context(b, IID_IACTIVECONTEXT);
    InterfacePtr<IControlView> plainView(CreateObject2<IControlView>(kHostControlViewBoss));
    context->SetContextInterface(IID_ICONTROLVIEW, plainView.get());
    EXPECT_EQ(LayoutPresentation::ContentKeyOf(b).document, nullptr);
    EXPECT_EQ(LayoutPresentation::ContentKeyOf(b).classID, kLayoutPresentationBoss);
    EXPECT_FALSE((*same)(b));
}

// --- Closing ------------------------------------------------------------------------

TEST_F(OpenWindowTest, TheCloseCommandNamesTheWindowAndTheFlag) {
    IDocumentPresentation* window = Open(document);
    InterfacePtr<ICommand> command(window->CreateCloseCommand(1));
    ASSERT_TRUE(command);
    EXPECT_EQ(GetClass(command.get()), kCloseLayoutCmdBoss);
    InterfacePtr<IPresentationCmdData> data(command.get(), IID_IPRESENTATIONCMDDATA);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPresentation(), window);
    EXPECT_EQ(data->GetFlag(), 1);
}

TEST_F(OpenWindowTest, ClosingDetachesTheViewsFromTheDocumentAndUnregistersThem) {
    IDocumentPresentation* first = Open(document);
    IDocumentPresentation* window = Open(document);
    InterfacePtr<ILayoutControlData> front = ControlDataOf(window);
    InterfacePtr<ILayoutControlData> back = ControlDataOf(window, kSecondLayoutPaneWidgetID);
    ASSERT_TRUE(front && back);
    ASSERT_EQ(front->GetDocument(), document);
    std::vector<IZQUnknown*> views;
    window->GetSelectableViews(views);
    ASSERT_EQ(views.size(), 2u);

    EXPECT_EQ(window->ClosePresentation(1), kSuccess);
    EXPECT_EQ(front->GetDocument(), nullptr) << "the view left the document";
    EXPECT_EQ(WindowCount(document), 1);
    EXPECT_EQ(qvh::Windows::ZOrder(), Windows{first});
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(qvh::AssertionLog::Count("The Document Window interface is being destructed but there are still "
                                       "selectable views registered."),
              0)
        << qvh::test::AssertionTexts();
}

TEST_F(OpenWindowTest, AViewStillRegisteredWhenTheWindowGoesIsReported) {
    IDocumentPresentation* window = Open(document);
    InterfacePtr<IControlView> stray(CreateObject2<IControlView>(kHostControlViewBoss));
    window->RegisterSelectableView(stray.get());
    window->ClosePresentation(1);
    EXPECT_EQ(qvh::AssertionLog::Count("The Document Window interface is being destructed but there are still "
                                       "selectable views registered."),
              1);
}

TEST_F(OpenWindowTest, OpeningForAnotherDocumentOpensAWindowOfItsOwn) {
    IDocument* other = NewDocument("Other");
    IDocumentPresentation* window = Open(document);
    IDocumentPresentation* opened = window->OpenPresentationForDocument(other, nullptr, 0);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetDocument(), other);
    EXPECT_TRUE(opened->IsActive());
    EXPECT_EQ(WindowCount(other), 1);
    EXPECT_EQ(DocumentPresentation::From(opened)->GetBasePresentation(), window);
}

} // namespace
} // namespace open_window_test
