// What a layout pane asks of the host: the workspaces' ruler preference, the
// selection highlight suite of a view's selection manager, and the selection
// utilities' operation that makes a view its window context's view.
#include <gtest/gtest.h>

#include "doc/doc_utils.h"
#include "doc/document.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_highlight.h"
#include "session/active_context.h"
#include "session/ruler_prefs.h"
#include "session/workspace.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/widget_parent.h"
#include "testkit/host_hooks.h"

namespace {

// A window-like top with a context of its own; a view with a selection.
constexpr ClassID kTestContextWindowBoss{0xF0C501};
constexpr ClassID kTestSelectableViewBoss{0xF0C502};

// Each entry gives a class, the class it derives from and the interfaces it adds. The window stays
// a panel that can hold widgets and gains a context and a subject; the view is a plain widget with
// a view selection added.
void DefineTestBosses(qvh::test::BossScopes& scopes) {
    scopes.Define({{kTestContextWindowBoss,
                    kHostPanelWidgetBoss,
                    {{IID_IACTIVECONTEXT, kActiveContextImpl}, {IID_ISUBJECT, kHostSubjectImpl}}},
                   {kTestSelectableViewBoss, kHostWidgetBoss, {{IID_IVIEWSELECTION, kViewSelectionImpl}}}});
}

// The two test classes are defined anew for each test, after the base SetUp and before a test
// creates objects of them.
class PaneSupportTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        DefineTestBosses(fBosses);
    }
};

TEST_F(PaneSupportTest, BothWorkspacesShowRulersUntilTurnedOff) {
    InterfacePtr<IRulerPrefs> session(static_cast<IRulerPrefs*>(QuerySessionPreferences(IID_IRULERPREFS)));
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->GetShowRulers());

    IDocument* document = qvh::test::DocBuilder("Rulers").Spread(1).Build();
    ASSERT_TRUE(document);
    InterfacePtr<IRulerPrefs> prefs(static_cast<IRulerPrefs*>(QueryPreferences(IID_IRULERPREFS, document)));
    ASSERT_TRUE(prefs);
    // Two separate objects: if the document's query handed back the session's preferences, turning
    // rulers off below would change both.
    EXPECT_NE(prefs.get(), session.get());
    EXPECT_TRUE(prefs->GetShowRulers());
    prefs->SetShowRulers(0);
    EXPECT_FALSE(prefs->GetShowRulers());
    // The document's choice is its own.
    EXPECT_TRUE(session->GetShowRulers());
    // A second query sees the change, so the setting lives with the document and not with the
    // pointer it was made through.
    InterfacePtr<IRulerPrefs> again(static_cast<IRulerPrefs*>(QueryPreferences(IID_IRULERPREFS, document)));
    EXPECT_FALSE(again->GetShowRulers());
}

TEST_F(PaneSupportTest, TheHighlightSuiteRedrawsTheViewItIsTold) {
    InterfacePtr<IControlView> view(CreateObject2<IControlView>(kTestSelectableViewBoss));
    ASSERT_TRUE(view);
    // The manager is reached through the view, which is why this test needs the class with a view
    // selection and not a plain host widget.
    InterfacePtr<ISelectionManager> manager(Utils<ISelectionUtils>()->QueryViewSelectionManager(view.get()));
    ASSERT_TRUE(manager);
    InterfacePtr<ISelectionHighlightSuite> suite(manager.get(), IID_ISELECTIONHIGHLIGHTSUITE);
    ASSERT_TRUE(suite);
    auto* base = static_cast<AbstractControlView*>(view.get());
    // Drops whatever creating the view and querying its manager may have recorded, so the count
    // below covers only the two calls.
    base->ClearInvalidations();

    suite->ViewActivationChanged(view.get());
    // Telling the same view twice is deliberate: the calls are not merged, and each gives one
    // notice and one invalidation.
    suite->ViewActivationChanged(view.get());
    EXPECT_EQ(qvh::test::SelectionHighlightNotices(manager.get()), 2);
    ASSERT_EQ(base->Invalidations().size(), 2u);
    EXPECT_TRUE(base->Invalidations().back().wholeView);

    suite->ViewActivationChanged(nullptr);
    // The nil view raises an assertion but is not counted as a notice, so the number stays at 2.
    EXPECT_EQ(qvh::test::SelectionHighlightNotices(manager.get()), 2);
    EXPECT_EQ(qvh::AssertionLog::Count("nil view"), 1);
    EXPECT_EQ(qvh::test::SelectionHighlightNotices(nullptr), 0);
}

TEST_F(PaneSupportTest, TheContextOperationMakesTheViewItsWindowContextsView) {
    InterfacePtr<IPanelControlData> window(CreateObject2<IPanelControlData>(kTestContextWindowBoss));
    InterfacePtr<IPanelControlData> pane(CreateObject2<IPanelControlData>(kHostPanelWidgetBoss));
    InterfacePtr<IControlView> first(CreateObject2<IControlView>(kHostWidgetBoss));
    InterfacePtr<IControlView> second(CreateObject2<IControlView>(kHostWidgetBoss));
    ASSERT_TRUE(window && pane && first && second);
    InterfacePtr<IControlView> paneView(pane.get(), IID_ICONTROLVIEW);
    // This builds the chain window, pane, view. Only the window's class adds a context here, so
    // the operation has to climb past the pane to find it.
    window->AddWidget(paneView.get(), WidgetID{1});
    pane->AddWidget(first.get(), WidgetID{2});
    pane->AddWidget(second.get(), WidgetID{3});
    InterfacePtr<IActiveContext> windowContext(window.get(), IID_IACTIVECONTEXT);
    ASSERT_TRUE(windowContext);

    Utils<ISelectionUtils> utils;
    // The second child goes first, so the pane's first child cannot pass as the answer by
    // position. Going back to the first then shows that an existing context view is replaced.
    for (IControlView* view : {second.get(), first.get()}) {
        // The answer is the window's own context object, compared by pointer.
        EXPECT_EQ(utils->MakeViewContextView(view), windowContext.get());
        InterfacePtr<IControlView> contextView(
            static_cast<IControlView*>(windowContext->QueryContextInterface(IID_ICONTROLVIEW)));
        EXPECT_EQ(contextView.get(), view);
    }

    // Outside a window there is no context to change.
    InterfacePtr<IControlView> loose(CreateObject2<IControlView>(kHostWidgetBoss));
    EXPECT_EQ(utils->MakeViewContextView(loose.get()), nullptr);
    EXPECT_EQ(utils->MakeViewContextView(nullptr), nullptr);
    // One assertion for the two calls above: the nil view is reported, while a view outside a
    // window is answered with nil without this message.
    EXPECT_EQ(qvh::AssertionLog::Count("nil view"), 1);
    // The tree is taken apart from the inside out. The loop left the first view as the context's
    // view, so the context is cleared as well before the objects go away.
    pane->RemoveWidget(first.get());
    pane->RemoveWidget(second.get());
    window->RemoveWidget(paneView.get());
    windowContext->ClearContext();
}

} // namespace

namespace {

TEST_F(PaneSupportTest, ANewViewShowsTheDocumentsCurrentSpreadOrElseItsFirst) {
    UID first{}, second{};
    // The builder writes each spread's UID through the pointer it is given, so both are known once
    // the document is built.
    IDocument* document = qvh::test::DocBuilder("Spreads").Spread(1, &first).Spread(1, &second).Build();
    ASSERT_TRUE(document);
    Utils<ISpreadUtils> spreads;
    ASSERT_TRUE(spreads);
    InterfacePtr<ICurrentSpread> current(document, IID_ICURRENTSPREAD);
    ASSERT_TRUE(current);
    // The second spread is chosen because the first is also the fallback and would not show that
    // the current spread was used.
    current->SetCurrentSpreadUID(second);
    EXPECT_EQ(spreads->GetDocumentSpreadRef(document), UIDRef(document->GetDataBase(), second));
    // This UID names no spread of the document, so the answer falls back to the first spread
    // instead of passing on a reference to nothing.
    current->SetCurrentSpreadUID(UID{999999});
    EXPECT_EQ(spreads->GetDocumentSpreadRef(document), UIDRef(document->GetDataBase(), first));
    EXPECT_EQ(spreads->GetDocumentSpreadRef(nullptr), UIDRef::gNull);
}

} // namespace
