// Panes and the session's active context: a click in the inactive pane of a
// split window only moves the context there, a click in the active pane is
// announced and passes on, a wheel over an inactive pane still reaches its
// layout widget, and the panes follow the context's view.
#include "window/LayoutPanelEH.h"
#include "window/LayoutPanelObserver.h"
#include "layout_panel_test_support.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_highlight.h"
#include "widgets/pane_widget_utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/host_hooks.h"

namespace layout_panel_test {
namespace {

InterfacePtr<IEventHandler> HandlerOf(const Pane& pane) {
    return InterfacePtr<IEventHandler>(pane.view.get(), IID_IEVENTHANDLER);
}

int32 HighlightNotices(const Pane& pane) {
    InterfacePtr<ISelectionManager> manager(
        Utils<ISelectionUtils>()->QueryViewSelectionManager(pane.layoutWidget.get()));
    return qvh::test::SelectionHighlightNotices(manager.get());
}

// A window split into two panes, the first one the context's view.
class SplitWindowTest : public LayoutPanelTest {
protected:
    // The class of the panes' layout widgets: the plug-in's own, which
    // clicks are told apart by.
    virtual ClassID WidgetClass() const { return kLayoutWidgetBoss; }
    void SetUp() override {
        LayoutPanelTest::SetUp();
        split = Make<IControlView>(kHostSplitPanelBoss);
        ASSERT_TRUE(split);
        InterfacePtr<IPanelControlData> splitChildren(split.get(), IID_IPANELCONTROLDATA);
        first = std::make_unique<Pane>(kDocStatusPanelWidgetID, WidgetClass());
        second = std::make_unique<Pane>(kSecondLayoutPaneWidgetID, WidgetClass());
        ASSERT_TRUE(first->panel && second->panel && splitChildren);
        splitChildren->AddWidget(first->view.get(), kDocStatusPanelWidgetID);
        splitChildren->AddWidget(second->view.get(), kSecondLayoutPaneWidgetID);
        first->ShowDocument(document, firstSpread);
        second->ShowDocument(document, firstSpread);
        window = OpenWindow(split.get(), {first.get(), second.get()});
        ASSERT_TRUE(window);
        // What the window does with every widget once its tree is in place.
        for (Pane* pane : {first.get(), second.get()}) pane->view->DoAutoAttach();
        WindowContext(window)->SetContextInterface(IID_IDOCUMENT, document);
        WindowContext(window)->SetFrontView(first->layoutWidget.get());
        window->MakeActive();
        for (Pane* pane : {first.get(), second.get()}) pane->view->Show(1);
        // The window's activation reaches both panes; the context moving to
        // the second pane and back leaves the first the active one.
        WindowContext(window)->SetFrontView(second->layoutWidget.get());
        WindowContext(window)->SetFrontView(first->layoutWidget.get());
    }
    void TearDown() override {
        CloseWindows();
        first.reset();
        second.reset();
        split.reset();
        LayoutPanelTest::TearDown();
    }

    InterfacePtr<IControlView> split;
    std::unique_ptr<Pane> first, second;
    IDocumentPresentation* window = nullptr;
};

TEST_F(SplitWindowTest, TheContextsViewIsTheActivePane) {
    EXPECT_EQ(ContextView(SessionContext()), first->layoutWidget.get());
    EXPECT_EQ(first->panel->GetActiveState(), 1);
    EXPECT_EQ(second->panel->GetActiveState(), 0);
    // The active pane's children are enabled, the other's are not.
    EXPECT_TRUE(first->layoutWidget->IsEnabled());
    EXPECT_TRUE(first->horizontalBar->IsEnabled());
    EXPECT_FALSE(second->layoutWidget->IsEnabled());
    EXPECT_FALSE(second->verticalBar->IsEnabled());
}

TEST_F(SplitWindowTest, AClickInTheInactivePaneOnlySwitchesToIt) {
    qvh::test::RecordingObserver clicks;
    InterfacePtr<ISubject> subject(second->layoutWidget.get(), IID_ISUBJECT);
    subject->AttachObserver(&clicks, IID_ILAYOUTCLICKPROTOCOL, IID_IOBSERVER);
    QLEvent click(IEvent::kLButtonDn, POINT{300, 200});
    Utils<IDocumentWindowUtils> documentWindows;
    ASSERT_TRUE(documentWindows);
    documentWindows->SetFrontDocument(nullptr);

    EXPECT_TRUE(HandlerOf(*second)->LButtonDn(&click));
    // The pane's document is the front one.
    EXPECT_EQ(documentWindows->GetFrontDocument(), document);
    EXPECT_EQ(ContextView(SessionContext()), second->layoutWidget.get());
    EXPECT_EQ(SessionContext()->GetContextDelegate(), WindowContext(window));
    EXPECT_EQ(second->panel->GetActiveState(), 1);
    EXPECT_EQ(first->panel->GetActiveState(), 0);
    EXPECT_TRUE(second->layoutWidget->IsEnabled());
    EXPECT_FALSE(first->layoutWidget->IsEnabled());
    EXPECT_EQ(clicks.ImmediateCount(), 0u);

    // Now the pane is active: the next click is announced and passes on.
    EXPECT_FALSE(HandlerOf(*second)->LButtonDn(&click));
    ASSERT_EQ(clicks.ImmediateCount(), 1u);
    EXPECT_EQ(clicks.Received()[0].message, kLayoutWidgetClickMsg);
    EXPECT_EQ(clicks.Received()[0].changedBy, static_cast<void*>(&click));
    subject->DetachObserver(&clicks, IID_ILAYOUTCLICKPROTOCOL, IID_IOBSERVER);
}

// Panes whose layout widgets always carry the recording wheel handler (the
// plug-in's own layout widget class may have been defined without it by
// another test of the same process).
class SplitWindowWheelTest : public SplitWindowTest {
protected:
    ClassID WidgetClass() const override { return kCentreRecordingWidgetBoss; }
};

TEST_F(SplitWindowWheelTest, AWheelOverAnInactivePaneReachesItsLayoutWidget) {
    QLEvent wheel(IEvent::kMouseWheel, POINT{300, 200});
    wheel.wheel = {0, -3};
    ASSERT_EQ(second->panel->GetActiveState(), 0);
    EXPECT_TRUE(HandlerOf(*second)->MouseWheel(&wheel));
    EXPECT_EQ(RecordingWheelHandler::Calls(), 1);
    RecordingWheelHandler::Answer() = 0;
    EXPECT_FALSE(HandlerOf(*second)->MouseWheel(&wheel));
    EXPECT_EQ(RecordingWheelHandler::Calls(), 2);

    // Over the active pane it is left to the layout widget itself.
    ASSERT_EQ(first->panel->GetActiveState(), 1);
    EXPECT_FALSE(HandlerOf(*first)->MouseWheel(&wheel));
    EXPECT_EQ(RecordingWheelHandler::Calls(), 2);
}

TEST_F(LayoutPanelTest, AWheelOverAPaneNeverActivatedReachesItsLayoutWidget) {
    Pane pane(kDocStatusPanelWidgetID, kCentreRecordingWidgetBoss);
    ASSERT_TRUE(pane.panel);
    ASSERT_EQ(pane.panel->GetActiveState(), -1);
    QLEvent wheel(IEvent::kMouseWheel, POINT{10, 10});
    EXPECT_TRUE(HandlerOf(pane)->MouseWheel(&wheel));
    EXPECT_EQ(RecordingWheelHandler::Calls(), 1);
}

TEST_F(LayoutPanelTest, AClickInAPaneWithoutItsLayoutWidgetIsNotHandled) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    pane.children->RemoveWidget(pane.layoutWidget.get());
    QLEvent click(IEvent::kLButtonDn, POINT{10, 10});
    EXPECT_FALSE(HandlerOf(pane)->LButtonDn(&click));
}

TEST_F(SplitWindowTest, TheSelectionHighlightIsToldOnlyWhenTheStateChanges) {
    const int32 firstBefore = HighlightNotices(*first);
    const int32 secondBefore = HighlightNotices(*second);
    first->view->WindowActivated();
    first->view->WindowActivated();
    EXPECT_EQ(HighlightNotices(*first), firstBefore);
    second->view->WindowDeactivated();
    EXPECT_EQ(HighlightNotices(*second), secondBefore);

    second->view->WindowActivated();
    EXPECT_EQ(HighlightNotices(*second), secondBefore + 1);
    second->view->WindowDeactivated();
    second->view->WindowDeactivated();
    EXPECT_EQ(HighlightNotices(*second), secondBefore + 2);
}

TEST_F(SplitWindowTest, WhenAPaneGoesTheOtherBecomesTheContextsView) {
    // The first pane is the first of the window's views: the one after it takes over.
    InterfacePtr<IObserver> observer(first->view.get(), IID_IOBSERVER);
    InterfacePtr<ISubject> contextSubject(SessionContext(), IID_ISUBJECT);
    ASSERT_TRUE(qvh::test::SubjectSpy(contextSubject.get())
                    .Has(observer.get(), IID_IACTIVECONTEXT, IID_IOBSERVER, kImmediateAttachment));
    first->view->DoAutoDetach();
    EXPECT_FALSE(qvh::test::SubjectSpy(contextSubject.get())
                     .Has(observer.get(), IID_IACTIVECONTEXT, IID_IOBSERVER, kImmediateAttachment));
    EXPECT_EQ(ContextView(SessionContext()), second->layoutWidget.get());
    EXPECT_EQ(second->panel->GetActiveState(), 1);
    // The detached pane no longer follows the context.
    EXPECT_EQ(first->panel->GetActiveState(), 1);
    EXPECT_EQ(static_cast<LayoutPanelObserver*>(observer.get())->GetLayoutView(), nullptr);
}

// The optional widget's utility, as a feature of the host would offer it.
class AvailablePaneWidget : public CZQUnknown<IPaneWidgetUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsPaneWidgetAvailable() const override { return 1; }
};
constexpr ImplementationID kAvailablePaneWidgetImpl{0xF0C5B1};

TEST_F(SplitWindowTest, TheOptionalWidgetIsEnabledOnlyWhenItsUtilitySaysSo) {
    EXPECT_FALSE(first->optional->IsEnabled());
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    RegisterTestImplementation<AvailablePaneWidget>(om.get(), kAvailablePaneWidgetImpl);
    fBosses.AddIn(kUtilsBoss, {{IID_IPANEWIDGETUTILS, kAvailablePaneWidgetImpl}});
    first->view->WindowActivated();
    EXPECT_TRUE(first->optional->IsEnabled());
}

} // namespace
} // namespace layout_panel_test

namespace layout_panel_test {
namespace {

TEST_F(SplitWindowTest, OnlyAChangeOfTheContextsViewMovesThePanes) {
    InterfacePtr<IObserver> observer(second->view.get(), IID_IOBSERVER);
    ASSERT_TRUE(observer);
    InterfacePtr<ISubject> contextSubject(SessionContext(), IID_ISUBJECT);
    // The view part changed, but on another protocol; another part changed.
    WindowContext(window)->SetFrontView(second->layoutWidget.get());
    ASSERT_EQ(second->panel->GetActiveState(), 1);
    second->view->WindowDeactivated();
    const ZQIID viewPart = IID_ICONTROLVIEW, documentPart = IID_IDOCUMENT;
    observer->Update(kActiveContextChangedMsg, contextSubject.get(), IID_ISUBJECT, const_cast<ZQIID*>(&viewPart));
    observer->Update(kActiveContextChangedMsg, contextSubject.get(), IID_IACTIVECONTEXT, const_cast<ZQIID*>(&documentPart));
    observer->Update(kActiveContextChangedMsg, contextSubject.get(), IID_IACTIVECONTEXT, nullptr);
    EXPECT_EQ(second->panel->GetActiveState(), 0);
    observer->Update(kActiveContextChangedMsg, contextSubject.get(), IID_IACTIVECONTEXT, const_cast<ZQIID*>(&viewPart));
    EXPECT_EQ(second->panel->GetActiveState(), 1);
}

} // namespace
} // namespace layout_panel_test
