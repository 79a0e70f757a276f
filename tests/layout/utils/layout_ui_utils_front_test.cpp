// The layout utility service: the front view, document and workspace, the
// control data of a window's focused pane, window counts, updates of every
// layout view, and the free functions.
#include "layout_ui_utils_test_support.h"

#include "session/session_data.h"
#include "session/workspace.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "public/interfaces/IOpenLayoutPresentationCmdData.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {
namespace {

class FrontObjectsTest : public LayoutUIUtilsTest {};

TEST_F(FrontObjectsTest, TheServiceIsOnTheUtilitiesBoss) {
    InterfacePtr<IZQUnknown> viaBoss(UtilsBoss::QueryUtils(IID_ILAYOUTUIUTILS));
    EXPECT_NE(viaBoss.get(), nullptr);
    EXPECT_NE(dynamic_cast<LayoutUIUtilsImpl*>(utils.get()), nullptr);
}

TEST_F(FrontObjectsTest, TheFrontDocumentNeedsAnOpenDocument) {
    // A document object the context names, while no document is open.
    InterfacePtr<IDocument> unopened(CreateObject2<IDocument>(kDocBoss));
    ASSERT_TRUE(unopened);
    SessionContext()->SetContextInterface(IID_IDOCUMENT, unopened.get());
    // The context does name a document, but with none open the answer is still null: the context
    // alone is not enough.
    EXPECT_EQ(InterfacePtr<IDocument>(utils->QueryFrontDocument()).get(), nullptr);

    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> sessionWorkspace(session->QueryWorkspace());
    // Without a front document the session's workspace takes the place of the document's.
    EXPECT_EQ(utils->GetFrontWorkspace(), sessionWorkspace.get());

    // Once a document is open, the context's document is the front one.
    SpreadFixture f = MakeSpreads("Open", {{0, 0}});
    struct Case {
        IDocument* inContext;
        IDocument* expected;
    } cases[] = {{f.document, f.document}, {unopened.get(), unopened.get()}, {nullptr, nullptr}};
    // The second case gives back the document that was never opened. What counts is that some
    // document is open, not that the one in the context is.
    for (const Case& c : cases) {
        SessionContext()->SetContextInterface(IID_IDOCUMENT, c.inContext);
        InterfacePtr<IDocument> front(utils->QueryFrontDocument());
        EXPECT_EQ(front.get(), c.expected);
    }
    // The loop ended with no document in the context, so it is named again before the workspace is
    // asked for.
    SessionContext()->SetContextInterface(IID_IDOCUMENT, f.document);
    InterfacePtr<IWorkspace> documentWorkspace(f.document->GetDocWorkSpace(), IID_IWORKSPACE);
    ASSERT_TRUE(documentWorkspace);
    EXPECT_EQ(utils->GetFrontWorkspace(), documentWorkspace.get());
    // If the two workspaces were one object, the checks above could not tell the document's from
    // the session's.
    EXPECT_NE(documentWorkspace.get(), sessionWorkspace.get());
}

TEST_F(FrontObjectsTest, OnlyALayoutViewInTheContextIsTheFrontView) {
    SpreadFixture f = MakeSpreads("Front", {{0, 0}});
    View layoutView(f.document, f.spreads[0]);
    InterfacePtr<IControlView> plainWidget(CreateObject2<IControlView>(kHostWidgetBoss));

    struct Case {
        const char* what;
        IZQUnknown* inContext;
        IControlView* expectedView;
    } cases[] = {
        {"a layout view", layoutView.view(), layoutView.view()},
        {"a widget without control data", plainWidget.get(), nullptr},
        {"no view", nullptr, nullptr},
    };
    // The view and its control data are asked for in the same round, because they must agree:
    // either both belong to the layout view or both are null. The plain widget is a control view
    // as well, so having that interface is not enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionContext()->SetContextInterface(IID_ICONTROLVIEW, c.inContext);
        InterfacePtr<IControlView> view(utils->QueryFrontView());
        InterfacePtr<ILayoutControlData> data(utils->QueryFrontLayoutControlData());
        EXPECT_EQ(view.get(), c.expectedView);
        EXPECT_EQ(data.get(), c.expectedView ? layoutView.data() : nullptr);
    }
}

class WindowPaneTest : public LayoutUIUtilsTest {};

TEST_F(WindowPaneTest, TheSecondPaneOnlyWhenItsViewIsTheWindowsActiveView) {
    SpreadFixture f = MakeSpreads("Split", {{0, 0}});
    // All three show the same spread of the same document, so a result can be told apart only by
    // the view it belongs to.
    View first(f.document, f.spreads[0]), second(f.document, f.spreads[0]), elsewhere(f.document, f.spreads[0]);
    Window window(f.document);
    window.AddPane(kDocStatusPanelWidgetID, first.view());
    window.AddPane(kSecondLayoutPaneWidgetID, second.view());

    struct Case {
        const char* what;
        IZQUnknown* active;
        ILayoutControlData* expected;
    } cases[] = {
        {"the second pane's view", second.view(), second.data()},
        {"the second pane's control data", second.data(), second.data()},
        {"the first pane's view", first.view(), first.data()},
        {"a view of another window", elsewhere.view(), first.data()},
        {"no active view", nullptr, first.data()},
    };
    // The second pane is chosen whether the active object is given as its view or as its control
    // data. Everything else falls back to the first pane, even an active view that is in no pane
    // of this window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.SetActiveView(c.active);
        InterfacePtr<ILayoutControlData> data(utils->QueryLayoutControlDataOfWindow(window.get()));
        EXPECT_EQ(data.get(), c.expected);
    }
}

TEST_F(WindowPaneTest, WithoutPanesTheWindowsOwnControlDataOrNothing) {
    SpreadFixture f = MakeSpreads("Bare", {{0, 0}});
    Window bare(f.document, kUtilsTestBareWindowBoss);
    InterfacePtr<ILayoutControlData> own(bare.get(), IID_ILAYOUTCONTROLDATA);
    ASSERT_TRUE(own);
    // This class of window has no panel to search for panes, so the control data on the window
    // object itself is the answer.
    EXPECT_EQ(InterfacePtr<ILayoutControlData>(utils->QueryLayoutControlDataOfWindow(bare.get())).get(), own.get());

    // A window with a panel but only a second pane: its first pane is missing,
    // so unless the second pane is active nothing is found.
    View second(f.document, f.spreads[0]);
    Window onlySecond(f.document);
    onlySecond.AddPane(kSecondLayoutPaneWidgetID, second.view());
    EXPECT_EQ(InterfacePtr<ILayoutControlData>(utils->QueryLayoutControlDataOfWindow(onlySecond.get())).get(),
              nullptr);
    // Making the second view active is enough for it to be found, although the first pane is still
    // missing.
    onlySecond.SetActiveView(second.view());
    EXPECT_EQ(InterfacePtr<ILayoutControlData>(utils->QueryLayoutControlDataOfWindow(onlySecond.get())).get(),
              second.data());

    EXPECT_EQ(utils->QueryLayoutControlDataOfWindow(nullptr), nullptr);
}

TEST_F(WindowPaneTest, WindowCountsSumEveryOpenDocumentsWindows) {
    EXPECT_EQ(utils->CountDocumentWindows(), 0);
    EXPECT_TRUE(utils->HasNoDocumentWindows());

    SpreadFixture a = MakeSpreads("A", {{0, 0}});
    SpreadFixture b = MakeSpreads("B", {{0, 0}});
    SpreadFixture c = MakeSpreads("C", {{0, 0}});
    // Open documents alone count for nothing: three are open here and none has a window yet.
    EXPECT_EQ(utils->CountDocumentWindows(), 0);
    EXPECT_TRUE(utils->HasNoDocumentWindows());
    {
        Window a1(a.document), a2(a.document), c1(c.document);
        // Two windows of A, none of B and one of C make 3. B stands between the others, so the sum
        // has to go on past a document without windows.
        EXPECT_EQ(utils->CountDocumentWindows(), 3);
        EXPECT_FALSE(utils->HasNoDocumentWindows());
    }
    // The windows ended with the block above while the documents stay open, so the count follows
    // the windows down again.
    EXPECT_EQ(utils->CountDocumentWindows(), 0);
}

TEST_F(WindowPaneTest, IsLayoutPresentationTestsTheClass) {
    InterfacePtr<IZQUnknown> layoutWindow(CreateObject(kLayoutPresentationBoss, IID_IZQUNKNOWN));
    // Also a window, but of another class, so the test must go by the class and not by what the
    // object can do.
    InterfacePtr<IZQUnknown> other(CreateObject(kUtilsTestWindowBoss, IID_IZQUNKNOWN));
    ASSERT_TRUE(layoutWindow);
    EXPECT_TRUE(utils->IsLayoutPresentation(layoutWindow.get()));
    EXPECT_FALSE(utils->IsLayoutPresentation(other.get()));
    EXPECT_FALSE(utils->IsLayoutPresentation(nullptr));
}

TEST_F(WindowPaneTest, UpdatesOfEveryLayoutViewOfEveryWindowGoOffAndOn) {
    SpreadFixture a = MakeSpreads("A", {{0, 0}});
    SpreadFixture b = MakeSpreads("B", {{0, 0}});
    View a1(a.document, a.spreads[0]), a2(a.document, a.spreads[0]), b1(b.document, b.spreads[0]);
    // A has two windows, which shows that the walk does not stop at a document's first one. The
    // last window has no pane at all and must simply be passed over.
    Window wa1(a.document), wa2(a.document), wb(b.document), empty(b.document);
    wa1.AddPane(kDocStatusPanelWidgetID, a1.view());
    wa2.AddPane(kDocStatusPanelWidgetID, a2.view());
    wb.AddPane(kDocStatusPanelWidgetID, b1.view());
    auto updating = [](const View& v) {
        InterfacePtr<ILayoutController> controller(v.data(), IID_ILAYOUTCONTROLLER);
        return controller->IsUpdateEnabled() != 0;
    };
    // The starting state is checked first, since otherwise views that were off from the beginning
    // would pass the next step.
    ASSERT_TRUE(updating(a1) && updating(a2) && updating(b1));
    utils->DisableLayoutUpdates();
    // Joined with "or", so a single view that still updates fails the check. The check after
    // switching on is joined with "and" and needs all three.
    EXPECT_FALSE(updating(a1) || updating(a2) || updating(b1));
    utils->EnableLayoutUpdates();
    EXPECT_TRUE(updating(a1) && updating(a2) && updating(b1));
}

TEST_F(WindowPaneTest, TheOpenLayoutWindowCommandCarriesTheDocument) {
    SpreadFixture f = MakeSpreads("Opened", {{0, 0}});
    InterfacePtr<ICommand> command(utils->CreateOpenLayoutPresentationCmd(f.db()));
    ASSERT_TRUE(command);
    EXPECT_EQ(GetClass(command.get()), kOpenLayoutPresentationCmdBoss);
    // The command is only made, not processed: the caller still has to run it.
    EXPECT_EQ(command->GetCommandState(), ICommand::kNotDone);
    ASSERT_NE(command->GetItemList(), nullptr);
    // The list must hold the document's own reference and nothing else, though the service was
    // given just the database.
    EXPECT_EQ(*command->GetItemList(), UIDList(GetUIDRef(f.document)));
    InterfacePtr<IOpenLayoutPresentationCmdData> data(command.get(), IID_IOPENLAYOUTPRESENTATIONCMDDATA);
    EXPECT_TRUE(data) << "the plug-in's command, with the data of the window it opens";

    // A null database still gives a command, with an empty item list and without an assertion.
    InterfacePtr<ICommand> withoutDocument(utils->CreateOpenLayoutPresentationCmd(nullptr));
    ASSERT_TRUE(withoutDocument);
    EXPECT_TRUE(withoutDocument->GetItemList()->IsEmpty());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

class GeneralOperationsTest : public LayoutUIUtilsTest {};

TEST_F(GeneralOperationsTest, QueryInterfaceOrParentAsksTheObjectThenItsAncestors) {
    SpreadFixture f = MakeSpreads("Parents", {{0, 0}});
    View view(f.document, f.spreads[0]);
    Window window(f.document);
    window.AddPane(kDocStatusPanelWidgetID, view.view());

    InterfacePtr<IZQUnknown> own(utils->QueryInterfaceOrParent(view.view(), IID_IPANORAMA));
    // Compared by the object behind the interface, since two interfaces of one object need not
    // have the same address.
    EXPECT_EQ(BossOf(own.get()), BossOf(view.view()));
    // The view has no active context of its own. Adding it as a pane made the window its ancestor,
    // and the search finds the context there.
    InterfacePtr<IZQUnknown> fromWindow(utils->QueryInterfaceOrParent(view.view(), IID_IACTIVECONTEXT));
    EXPECT_EQ(BossOf(fromWindow.get()), BossOf(window.get()));
    InterfacePtr<IZQUnknown> none(utils->QueryInterfaceOrParent(view.view(), IID_IDOCUMENT));
    // Neither the view nor the window above it has this interface, so the search ends at the top
    // with null.
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(utils->QueryInterfaceOrParent(nullptr, IID_ICONTROLVIEW), nullptr);
    // Without a widget parent only the object itself is asked.
    InterfacePtr<IZQUnknown> alone(utils->QueryInterfaceOrParent(window.get(), IID_ILAYOUTCONTROLDATA));
    // The view inside the window does have control data, but the search goes upwards only and does
    // not look into the window's children.
    EXPECT_EQ(alone.get(), nullptr);
}

TEST_F(GeneralOperationsTest, TheDocumentOfAViewComesFromItsWindowsContext) {
    SpreadFixture f = MakeSpreads("Context", {{0, 0}});
    // Made without a document, so the one found later can't come from the view itself. The three
    // differ in what lies above them: a window with a context, nothing, and a panel without a
    // context.
    View inWindow, orphan, inPanelOnly;
    Window window(f.document);
    window.AddPane(kDocStatusPanelWidgetID, inWindow.view());
    window.SetContextDocument(f.document);
    InterfacePtr<IControlView> panel(CreateObject2<IControlView>(kHostPanelWidgetBoss));
    InterfacePtr<IPanelControlData>(panel.get(), IID_IPANELCONTROLDATA)->AddWidget(inPanelOnly.view(), WidgetID{1});

    EXPECT_EQ(GetDocumentFromView(inWindow.view()), f.document);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();

    struct Case {
        IControlView* view;
        const char* assertion;
    } cases[] = {
        {orphan.view(), "LayoutUIUtils::GetDocumentFromView - iActiveContext is nil"},
        {inPanelOnly.view(), "LayoutUIUtils::GetDocumentFromView - iActiveContext is nil"},
        {nullptr, "LayoutUIUtils::GetDocumentFromView - iParent is nil"},
    };
    // A null view is reported as having no parent to start from. The other two have a start, but
    // no active context turns up on the way, and both get the same message.
    for (const Case& c : cases) {
        // Cleared in each round, so that the count of exactly 1 is this case's own report.
        qvh::AssertionLog::Clear();
        EXPECT_EQ(GetDocumentFromView(c.view), nullptr);
        EXPECT_EQ(qvh::AssertionLog::Count(c.assertion), 1) << qvh::test::AssertionTexts();
    }
}

TEST_F(GeneralOperationsTest, SessionDataIsReadAsA16BitValueOrTheDefault) {
    // One store serves the whole process, so the key is removed again at the end and does not
    // reach other tests.
    auto& store = QuorvaneSessionDataManager::Instance();
    struct Case {
        const char* what;
        QuorvaneSessionDataValue stored;
        bool absent;
        uint16 expected;
    } cases[] = {
        {"absent", {}, true, 7},
        {"a 16-bit value", QuorvaneSessionDataValue(uint16{1}), false, 1},
        {"a 16-bit zero", QuorvaneSessionDataValue(uint16{0}), false, 0},
        {"a 32-bit integer", QuorvaneSessionDataValue(int32{1}), false, 7},
        {"a text", QuorvaneSessionDataValue(std::string("1")), false, 7},
        {"blank", QuorvaneSessionDataValue(boost::blank()), false, 7},
    };
    // The default 7 is stored in no case, so a 7 means that the stored value was not used. A
    // 32-bit 1 is not converted and gives 7, while a 16-bit 0 is a real value and gives 0, not the
    // default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The key is removed rather than left alone, so this case holds wherever it stands in the
        // table.
        if (c.absent) store.RemoveKey(16);
        else store.Insert(16, c.stored);
        EXPECT_EQ(GetSessionDataU16(16, uint16{7}), c.expected);
    }
    store.RemoveKey(16);
}

} // namespace
} // namespace layout_ui_utils_test
