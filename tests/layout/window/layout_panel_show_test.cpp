// A pane's life in its window: post-create binds scroll bars and rulers, the
// first Show attaches the view state to the document, later Shows only set
// the spread again, and Hide undoes the first Show.
#include "layout_panel_test_support.h"
#include "session/locale.h"
#include "session/ruler_prefs.h"
#include "session/workspace.h"
#include "testkit/host_hooks.h"

namespace layout_panel_test {
namespace {

// Reports that are exactly "lw" (the missing layout widget).
int MissingWidgetReports() {
    int count = 0;
    // Each exact match adds one, so reports with other texts don't disturb the count. It covers
    // everything logged since the log was last cleared.
    for (const std::string& text : qvh::AssertionLog::Texts()) count += text == "lw";
    return count;
}

// This is the total for the document, whoever attached, so the tests compare counts taken before
// and after a step and don't expect a fixed number.
size_t DocumentAttachments(IDocument* document) {
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    return qvh::test::SubjectSpy(subject.get()).Count();
}

TEST_F(LayoutPanelTest, ShowFalseOnlyShowsOrHidesThePane) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    pane.ShowDocument(document, firstSpread);
    ASSERT_TRUE(OpenWindow(pane.view.get(), {&pane}));
    // Taken after the window is open, so attachments made by opening it are not blamed on Show.
    const size_t attached = DocumentAttachments(document);

    pane.view->Show(0);
    EXPECT_FALSE(pane.view->GetVisibleState());
    EXPECT_FALSE(pane.panel->IsShownOnDocument());
    EXPECT_EQ(DocumentAttachments(document), attached);
    EXPECT_EQ(MissingWidgetReports(), 0);
}

TEST_F(LayoutPanelTest, TheFirstShowAttachesTheDocumentAndASecondOnlySetsTheSpreadAgain) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    // ShowDocument is deliberately not called, so the view has no document yet and has to get its
    // spread from Show.
    IDocumentPresentation* window = OpenWindow(pane.view.get(), {&pane});
    ASSERT_TRUE(window);
    EXPECT_EQ(pane.controlData->GetDocument(), nullptr);
    const size_t before = DocumentAttachments(document);

    pane.view->Show(1);
    ASSERT_TRUE(pane.panel->IsShownOnDocument());
    // The document's current spread became the view's.
    EXPECT_EQ(pane.controlData->GetDocument(), document);
    EXPECT_EQ(pane.controlData->GetSpreadRef().GetUID(), firstSpread);
    const size_t attached = DocumentAttachments(document);
    // The check asks for more attachments, not for a number, so it still holds if the view state
    // gains another observer.
    EXPECT_GT(attached, before);
    IScrollBarPanoramaSync* sync = pane.panel->GetScrollBarSync();
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->GetPanorama(), pane.panorama.get());
    EXPECT_EQ(sync->GetScrollBarX(), pane.horizontalBar.get());
    EXPECT_EQ(sync->GetScrollBarY(), pane.verticalBar.get());

    InterfacePtr<ICurrentSpread> current(document, IID_ICURRENTSPREAD);
    ASSERT_TRUE(current);
    // Changing the document's current spread gives the second Show something to pick up, which
    // proves that it sets the spread again although the pane is already attached.
    current->SetCurrentSpreadUID(secondSpread);
    pane.view->Show(1);
    EXPECT_EQ(pane.controlData->GetSpreadRef().GetUID(), secondSpread);
    // An equal count shows that the second Show attached nothing twice, and the same pointer below
    // shows that the scroll bar sync was not replaced.
    EXPECT_EQ(DocumentAttachments(document), attached);
    EXPECT_EQ(pane.panel->GetScrollBarSync(), sync);
    EXPECT_EQ(MissingWidgetReports(), 0) << qvh::test::AssertionTexts();
}

TEST_F(LayoutPanelTest, HideUndoesTheFirstShowOnceAndTheNextShowAttachesAgain) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    ASSERT_TRUE(OpenSinglePane(pane));
    // OpenSinglePane has already called Show, so this is the count with the pane attached, the one
    // the last Show below must reach again.
    const size_t attached = DocumentAttachments(document);
    ASSERT_TRUE(pane.panel->GetScrollBarSync());

    pane.view->Hide();
    EXPECT_FALSE(pane.panel->IsShownOnDocument());
    EXPECT_EQ(pane.panel->GetScrollBarSync(), nullptr);
    EXPECT_EQ(pane.panel->GetActiveState(), 0);
    const size_t detached = DocumentAttachments(document);
    EXPECT_LT(detached, attached);
    // The rulers no longer follow the view.
    InterfacePtr<IPanorama> rulerPanorama(pane.horizontalRuler.get(), IID_IPANORAMA);
    EXPECT_EQ(rulerPanorama->GetPrimaryPanorama(), nullptr);
    InterfacePtr<IRulerLayoutWidget> ruler(pane.verticalRuler.get(), IID_IRULERLAYOUTWIDGET);
    EXPECT_EQ(ruler->GetLayoutWidget(), nullptr);
    EXPECT_FALSE(pane.horizontalRuler->GetVisibleState());
    EXPECT_FALSE(pane.corner->GetVisibleState());

    // Hiding again detaches nothing more.
    pane.view->Hide();
    // A second detach could upset the balance of attachments, so Hide has to notice that the pane
    // is no longer shown on the document.
    EXPECT_EQ(DocumentAttachments(document), detached);

    pane.view->Show(1);
    EXPECT_TRUE(pane.panel->IsShownOnDocument());
    // The count returns to exactly its first value, so Hide removed as much as Show adds and
    // repeated cycles don't pile up observers.
    EXPECT_EQ(DocumentAttachments(document), attached);
    EXPECT_TRUE(pane.panel->GetScrollBarSync());
}

// Show is not called here: the bindings checked below have to come from opening the window.
TEST_F(LayoutPanelTest, PostCreateBindsTheScrollBarsAndRulersOfAVisiblePane) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    pane.ShowDocument(document, firstSpread);
    ASSERT_TRUE(OpenWindow(pane.view.get(), {&pane}));
    ASSERT_TRUE(pane.panel->GetScrollBarSync());
    for (IControlView* ruler : {pane.horizontalRuler.get(), pane.verticalRuler.get()}) {
        InterfacePtr<IPanorama> rulerPanorama(ruler, IID_IPANORAMA);
        EXPECT_EQ(rulerPanorama->GetPrimaryPanorama(), pane.panorama.get());
        InterfacePtr<IRulerLayoutWidget> link(ruler, IID_IRULERLAYOUTWIDGET);
        EXPECT_EQ(link->GetLayoutWidget(), pane.layoutWidget.get());
        EXPECT_TRUE(ruler->GetVisibleState());
    }
    // The layout widget starts beside the rulers.
    const ZQRect frame = pane.layoutWidget->GetFrame();
    // The axes cross: the left edge comes from the vertical ruler's width and the top from the
    // horizontal ruler's height, both 16 in the default layout.
    EXPECT_DOUBLE_EQ(frame.left, pane.verticalRuler->GetFrame().Width());
    EXPECT_DOUBLE_EQ(frame.top, pane.horizontalRuler->GetFrame().Height());
}

TEST_F(LayoutPanelTest, WithoutAWindowPostCreateDoesNothing) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    pane.ShowDocument(document, firstSpread);
    // Called by hand because there is no window to do it. The pane has its document and its
    // children, so the window is the one thing it lacks.
    pane.view->DoPostCreate();
    EXPECT_EQ(pane.panel->GetScrollBarSync(), nullptr);
    InterfacePtr<IPanorama> rulerPanorama(pane.horizontalRuler.get(), IID_IPANORAMA);
    EXPECT_EQ(rulerPanorama->GetPrimaryPanorama(), nullptr);
    // Show outside a window attaches nothing either.
    pane.view->Show(1);
    EXPECT_FALSE(pane.panel->IsShownOnDocument());
}

TEST_F(LayoutPanelTest, RulersHiddenByTheDocumentsPreferenceLeaveTheWidgetTheWholePane) {
    InterfacePtr<IRulerPrefs> prefs(static_cast<IRulerPrefs*>(QueryPreferences(IID_IRULERPREFS, document)));
    ASSERT_TRUE(prefs);
    // The preference belongs to the document and has to be set before the pane opens, because the
    // rulers are shown or hidden in the course of opening.
    prefs->SetShowRulers(0);
    Pane pane;
    ASSERT_TRUE(pane.panel);
    ASSERT_TRUE(OpenSinglePane(pane));
    EXPECT_FALSE(pane.horizontalRuler->GetVisibleState());
    EXPECT_FALSE(pane.verticalRuler->GetVisibleState());
    EXPECT_FALSE(pane.corner->GetVisibleState());
    // With visible rulers the widget would start at 16, 16. Hidden ones take no room, so it moves
    // to the pane's origin.
    EXPECT_DOUBLE_EQ(pane.layoutWidget->GetFrame().left, 0);
    EXPECT_DOUBLE_EQ(pane.layoutWidget->GetFrame().top, 0);
}

TEST_F(LayoutPanelTest, APaneWithoutItsLayoutWidgetReportsItWhenShownAndHidden) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    ASSERT_TRUE(OpenWindow(pane.view.get(), {&pane}));
    // The widget is removed after the window has opened, because OpenWindow registers it as one of
    // the window's views.
    pane.children->RemoveWidget(pane.layoutWidget.get());
    pane.view->Show(1);
    // Once where the spread is set, once where the document is attached.
    EXPECT_EQ(MissingWidgetReports(), 2);
    // Clearing the log makes the next count cover Hide alone; otherwise the two reports from Show
    // would be added to it.
    qvh::AssertionLog::Clear();
    pane.view->Hide();
    EXPECT_EQ(MissingWidgetReports(), 1);
}

TEST_F(LayoutPanelTest, TheOptionalWidgetIsHiddenInSomeLocales) {
    for (uint16 locale : {uint16{0xFF00}, uint16{0x0200}, uint16{0x0100}}) {
        SCOPED_TRACE(testing::Message() << std::hex << locale);
        // Set before the pane is built and opened, so that the whole of its creation runs under
        // this locale.
        qvh::SetLocale(ZQLocaleId(locale));
        Pane pane;
        ASSERT_TRUE(pane.panel);
        ASSERT_TRUE(OpenSinglePane(pane));
        // Of the three locales, 0x0100 is the one that keeps the widget visible. The comparison
        // with 0 turns the visible state into a bool, so that both sides have the same type.
        EXPECT_EQ(pane.optional->GetVisibleState() != 0, locale == 0x0100);
    }
    // The locale is shared by the whole host, so the default is put back for whatever runs next.
    qvh::SetLocale(ZQLocaleId());
}

} // namespace
} // namespace layout_panel_test
