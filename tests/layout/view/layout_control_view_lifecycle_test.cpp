// The layout control view's life: the purge registration and the purge by
// level, the performance counters, the observers on attach and detach, and
// what the window's activation, deactivation and close do.
#include <optional>

#include "render/LayoutDrawPerformanceCounter.h"
#include "cmd/command.h"
#include "cmd/window_activated_cmd.h"
#include "layout_control_view_test_support.h"
#include "session/locale.h"
#include "session/purge_notification.h"
#include "subj/lazy_notifications.h"
#include "view_state_test_support.h"  // ChangeSpread
#include "testkit/host_hooks.h"

namespace control_view_test {
namespace {

// Answers -1 when the session has no purge notification interface, so a caller can tell a missing
// service from a count of 0. The registration test depends on that: its ASSERT_GE stops on -1
// before any counts are compared.
int32 PurgeRegistrations() {
    InterfacePtr<IPurgeNotification> purge(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
    return purge ? purge->GetRegistrationCount() : -1;
}

// Builds the expected purge list in a fixed order: spreads, then pages, then master spreads, since
// the tests compare whole lists. The exceptions filter the spreads alone. With spreads S0, S1, S2
// and S0 excepted, the result holds S1 and S2, but still every page, including those on S0, and
// every master spread.
std::vector<UID> AllSpreadsAndPages(IDocument* document, const UIDList& except = UIDList()) {
    std::vector<UID> uids;
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i)
        if (!except.Contains(spreads->GetNthSpreadUID(i))) uids.push_back(spreads->GetNthSpreadUID(i));
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    for (int32 i = 0; i < pages->GetPageCount(); ++i) uids.push_back(pages->GetNthPageUID(i));
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    for (int32 i = 0; i < masters->GetMasterSpreadCount(); ++i) uids.push_back(masters->GetNthMasterSpreadUID(i));
    return uids;
}

// --- Construction, destruction and the purge ---------------------------------------

TEST_F(LayoutControlViewTest, TheViewIsRegisteredForPurgesFromConstructionToDestruction) {
    // The count is compared with this starting value, so registrations that exist before the test
    // don't matter.
    const int32 before = PurgeRegistrations();
    ASSERT_GE(before, 0);
    // The optional lets the test choose the moments of construction and destruction, so the count
    // can be read right after each.
    std::optional<LayoutView> view;
    view.emplace();
    EXPECT_EQ(PurgeRegistrations(), before + 1);
    view.reset();
    EXPECT_EQ(PurgeRegistrations(), before);
}

TEST_F(LayoutControlViewTest, TheCallbackIgnoresANilView) {
    // Level 4 purges even the front document, so an empty log here is due to the nil view and not
    // to a level too low to purge.
    QLLayoutControlView::PurgeCallback(4, nullptr);
    EXPECT_TRUE(PurgeLog().empty());
}

class LayoutControlViewPurgeTest : public LayoutControlViewTest {
protected:
    void SetUp() override {
        LayoutControlViewTest::SetUp();
        fFront = NewDocument();
        fBackground = NewDocument();
        fFrontView.emplace();
        // Both views show the first spread of their own document. What sets the two documents
        // apart is the context document set below, not the views.
        fFrontView->Show(FirstSpread(fFront));
        fBackgroundView.emplace();
        fBackgroundView->Show(FirstSpread(fBackground));
        UserContext()->SetContextInterface(IID_IDOCUMENT, fFront);
        // The log collects across calls, so whatever the set-up wrote is dropped before a test
        // counts purges.
        PurgeLog().clear();
    }
    void TearDown() override {
        // The context stops naming the front document before the views and the base fixture are
        // torn down, so the next test doesn't start with a stale pointer.
        UserContext()->SetContextInterface(IID_IDOCUMENT, nullptr);
        fFrontView.reset();
        fBackgroundView.reset();
        LayoutControlViewTest::TearDown();
    }
    // The spreads the front view keeps at level 3: those near what it shows.
    UIDList NearSpreads() const {
        ZQRect r{0, 0, 0, 0};
        // The box starts out as the view's integer window rectangle. It is widened to reals,
        // turned into content coordinates in place, and only then compared with the spreads, so
        // the answer depends on what the view shows at the time of the call.
        const RECT box = fFrontView->get()->GetBBox();
        r = {static_cast<ZQReal>(box.left), static_cast<ZQReal>(box.top), static_cast<ZQReal>(box.right),
             static_cast<ZQReal>(box.bottom)};
        fFrontView->get()->WindowToContentTransform(r);
        return Utils<ILayoutUIUtils>()->GetSpreadsNearRect(fFrontView->get(), r);
    }

    IDocument* fFront = nullptr;
    IDocument* fBackground = nullptr;
    // Optional, so the views can be made after their documents and destroyed in TearDown while the
    // base fixture is still up.
    std::optional<LayoutView> fFrontView, fBackgroundView;
};

TEST_F(LayoutControlViewPurgeTest, LevelOnePurgesNothing) {
    qvh::NotifyPurge(1);
    EXPECT_TRUE(PurgeLog().empty());
}

TEST_F(LayoutControlViewPurgeTest, LevelTwoPurgesBackgroundDocumentsOnly) {
    qvh::NotifyPurge(2);
    // One notification reaches both views. The log is split by database to show which document
    // each purge belongs to.
    EXPECT_TRUE(PurgedIn(fFront->GetDataBase()).empty());
    EXPECT_EQ(PurgedIn(fBackground->GetDataBase()), AllSpreadsAndPages(fBackground));
}

TEST_F(LayoutControlViewPurgeTest, LevelThreeKeepsTheFrontViewsNearbySpreads) {
    // Taken before the notification, so the expectation comes from the same view state that the
    // purge will see.
    const UIDList keep = NearSpreads();
    // At least one spread must be kept, or level 3 would look like level 4. Not all may be kept,
    // or the front document would have no spread left to show that distant ones are purged.
    ASSERT_GE(keep.Length(), 1);
    ASSERT_LT(keep.Length(), 3) << "the view must not be near every spread for this test";
    qvh::NotifyPurge(3);
    // Only spreads are spared. The pages of a kept spread are still expected in the log, as are
    // the master spreads.
    EXPECT_EQ(PurgedIn(fFront->GetDataBase()), AllSpreadsAndPages(fFront, keep));
    EXPECT_EQ(PurgedIn(fBackground->GetDataBase()), AllSpreadsAndPages(fBackground));
}

TEST_F(LayoutControlViewPurgeTest, LevelsFourAndAbovePurgeEverything) {
    for (int32 level : {4, 5, 9}) {
        // Without this the second pass, level 5, would also find the entries of level 4 and the
        // lists would no longer match.
        PurgeLog().clear();
        qvh::NotifyPurge(level);
        EXPECT_EQ(PurgedIn(fFront->GetDataBase()), AllSpreadsAndPages(fFront)) << "level " << level;
        EXPECT_EQ(PurgedIn(fBackground->GetDataBase()), AllSpreadsAndPages(fBackground)) << "level " << level;
    }
}

TEST_F(LayoutControlViewPurgeTest, WithoutAFrontDocumentEveryDocumentIsInTheBackground) {
    // The level 2 rule compares with the context's document. With none set, the document that was
    // in front loses its protection, although its view hasn't changed.
    UserContext()->SetContextInterface(IID_IDOCUMENT, nullptr);
    qvh::NotifyPurge(2);
    EXPECT_EQ(PurgedIn(fFront->GetDataBase()), AllSpreadsAndPages(fFront));
}

TEST_F(LayoutControlViewPurgeTest, AViewWithoutDocumentPurgesNothing) {
    LayoutView blank;
    PurgeLog().clear();
    // Called on the view directly, because a notification would also reach the fixture's two views
    // and fill the log.
    blank->PurgeSpreadCaches(4);
    EXPECT_TRUE(PurgeLog().empty());
}

// --- Performance counters ---------------------------------------------------------

struct CounterCase {
    // The operation code, handed to the callback unchanged as its first argument.
    int32 what;
    uint32_t id;
    uint64_t answer;
};
// Needs no layout fixture, since the callback is a free function and gets a null second argument
// in every case.
class LayoutDrawCounterTest : public testing::TestWithParam<CounterCase> {};

TEST_P(LayoutDrawCounterTest, Answers) {
    EXPECT_EQ(LayoutDrawPerformanceCounterCallback(GetParam().what, nullptr, PerformanceMetricID{GetParam().id}),
              GetParam().answer);
}

// Nothing adds to the accumulators, so every read answers 0 (the average
// is 0 frames in the 1 ms a reset leaves).
INSTANTIATE_TEST_SUITE_P(Table, LayoutDrawCounterTest,
                         testing::Values(CounterCase{1, 123978, 0}, CounterCase{0, 123978, 0},
                                         CounterCase{2, 123978, 0}, CounterCase{1, 123977, 0},
                                         CounterCase{0, 123977, 0}, CounterCase{1, 4711, 0},
                                         CounterCase{0, 4711, 0}));

// --- Attach and detach ----------------------------------------------------------

TEST_F(LayoutControlViewTest, AttachAndDetachTouchTheObserversInMirrorOrder) {
    // This boss supplies the observers that the view looks up. The default view in the next test
    // has none of them and logs nothing.
    LayoutView view(kTestObservedLayoutWidgetBoss);
    InterfacePtr<ISubject> subject = view.Query<ISubject>();
    // This observer is checked through the spy on the view's subject, since it doesn't appear in
    // the observer log.
    InterfacePtr<IObserver> referencePoint = view.Query<IObserver>(ZQIID{118815});
    qvh::test::SubjectSpy spy(subject.get());

    view->DoAutoAttach();
    EXPECT_TRUE(spy.Has(referencePoint.get(), kReferencePointProtocol, ZQIID{118815}, kImmediateAttachment))
        << spy.Describe();
    // The menu observer waits for the application's menu manager, which the host does not have yet.
    EXPECT_EQ(ObserverLog(), (std::vector<ObserverCall>{{118833, true, true},
                                                        {118817, true, true},
                                                        {118835, true, true},
                                                        {118842, true, true}}));
    // Cleared so that the next comparison sees the detach calls alone. They come in the same
    // sequence as the attach calls, with both flags false.
    ObserverLog().clear();

    view->DoAutoDetach();
    EXPECT_EQ(ObserverLog(), (std::vector<ObserverCall>{{118833, false, false},
                                                        {118817, false, false},
                                                        {118835, false, false},
                                                        {118842, false, false}}));
    // An empty spy shows that the reference point observer was also removed from the subject,
    // which the observer log can't tell.
    EXPECT_TRUE(spy.IsEmpty()) << spy.Describe();
}

TEST_F(LayoutControlViewTest, AttachWithoutObserversDoesNothingAndDetachHidesTheOpenGLChild) {
    LayoutView plain;
    plain->DoAutoAttach();
    plain->DoAutoDetach();
    EXPECT_TRUE(ObserverLog().empty());

    InterfacePtr<IControlView> child(CreateObject2<IControlView>(kHostWidgetBoss));
    InterfacePtr<IPanelControlData> panel = plain.Query<IPanelControlData>();
    // The widget ID is what marks the child as the one to hide. Attaching leaves it visible; only
    // the detach changes its state.
    panel->AddWidget(child.get(), kOpenGLWidgetID);
    plain->DoAutoAttach();
    EXPECT_TRUE(child->GetVisibleState());
    plain->DoAutoDetach();
    EXPECT_FALSE(child->GetVisibleState());
    panel->RemoveWidget(child.get());
}

// --- Window events ---------------------------------------------------------------

class LayoutControlViewWindowTest : public LayoutControlViewTest {
protected:
    void SetUp() override {
        LayoutControlViewTest::SetUp();
        fDocument = NewDocument();
        fView.emplace();
        fView->Show(FirstSpread(fDocument));
        // The window is built around the view, so the view has to exist first, and TearDown drops
        // the two in the opposite order.
        fWindow.emplace(fView->get());
    }
    void TearDown() override {
        qvh::SetLocale(ZQLocaleId{});
        // The session may still delegate to the window's context, so the link is cut before the
        // window goes. The locale and the shared selection are put back for the same reason: they
        // outlive the test.
        UserContext()->SetContextDelegate(nullptr);
        UserContext()->SetContextInterface(kSelectionPart, nullptr);
        fWindow.reset();
        fView.reset();
        LayoutControlViewTest::TearDown();
    }
    // Starts from the view's own handler to find the focus handler. Null means either that there
    // is no focus handler or that nobody holds the focus.
    IEventHandler* Focused() const {
        InterfacePtr<IEventHandler> handler = fView->Query<IEventHandler>();
        InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(handler.get()));
        InterfacePtr<IEventHandler> focused(focus ? focus->QueryKeyFocus() : nullptr);
        return focused.get();  // compared only
    }
    IEventHandler* OwnHandler() const { return fView->Query<IEventHandler>().get(); }

    IDocument* fDocument = nullptr;
    std::optional<LayoutView> fView;
    std::optional<Window> fWindow;
};

TEST_F(LayoutControlViewWindowTest, ActivationMakesTheSessionFollowTheWindowAndProcessesTheCommand) {
    // A running total, so the tests look at the difference and not at the absolute count.
    const int commands = qvh::test::WindowActivatedCmdCount();
    fView->get()->WindowActivated();
    EXPECT_EQ(UserContext()->GetContextDelegate(), fWindow->context.get());
    EXPECT_EQ(qvh::test::WindowActivatedCmdCount(), commands + 1);
}

TEST_F(LayoutControlViewWindowTest, TheCommandRunsWithAClearErrorStateThatIsPutBackAfterwards) {
    const int commands = qvh::test::WindowActivatedCmdCount();
    // Plants an older error. The command must run in spite of it, and both the code and its string
    // must be there again afterwards.
    ErrorUtils::ZQSetGlobalErrorCode(kCancel, "earlier");
    fView->get()->WindowActivated();
    EXPECT_EQ(qvh::test::WindowActivatedCmdCount(), commands + 1);
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kCancel);
    EXPECT_EQ(ErrorUtils::ZQGetErrorString(), "earlier");
    // The error state is global, so the planted error is removed before other tests run.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
}

TEST_F(LayoutControlViewWindowTest, ActivationGivesTheKeyFocusToTheViewAndDeactivationTakesItBack) {
    fView->get()->WindowActivated();
    EXPECT_EQ(Focused(), OwnHandler());
    fView->get()->WindowDeactivated();
    EXPECT_EQ(Focused(), nullptr);
}

TEST_F(LayoutControlViewWindowTest, TheKeyFocusStaysWithAWidgetInsideTheView) {
    InterfacePtr<IControlView> inside(CreateObject2<IControlView>(kTestFocusWidgetBoss));
    InterfacePtr<IControlView> outside(CreateObject2<IControlView>(kTestFocusWidgetBoss));
    fView->Query<IPanelControlData>()->AddWidget(inside.get(), WidgetID{0xF0ED01});
    // Added to the window's panel, beside the view and not below it. That is the whole difference
    // between the two widgets.
    InterfacePtr<IPanelControlData>(fWindow->boss.get(), IID_IPANELCONTROLDATA)->AddWidget(outside.get(), WidgetID{0xF0ED02});
    InterfacePtr<IEventHandler> insideHandler(inside.get(), IID_IEVENTHANDLER);
    InterfacePtr<IEventHandler> outsideHandler(outside.get(), IID_IEVENTHANDLER);
    // The handler found from the inner widget also serves the view and the outer widget, so
    // Focused() sees changes made through it.
    InterfacePtr<IKeyFocusHandler> focus(QueryKeyFocusHandler(insideHandler.get()));
    ASSERT_TRUE(focus);

    ASSERT_TRUE(focus->SetKeyFocus(insideHandler.get(), 1));
    fView->get()->WindowActivated();
    EXPECT_EQ(Focused(), insideHandler.get());

    // The focus is now elsewhere in the window, so activation must move it to the view, whereas
    // the inner widget was left alone above.
    ASSERT_TRUE(focus->SetKeyFocus(outsideHandler.get(), 1));
    fView->get()->WindowActivated();
    EXPECT_EQ(Focused(), OwnHandler());
    // Deactivation gives up only the view's own focus.
    focus->SetKeyFocus(outsideHandler.get(), 1);
    fView->get()->WindowDeactivated();
    EXPECT_EQ(Focused(), outsideHandler.get());
    focus->ReleaseKeyFocus(1);
    fView->Query<IPanelControlData>()->RemoveWidget(inside.get());
}

TEST_F(LayoutControlViewWindowTest, ADisabledViewKeepsTheFocusOnDeactivationInARestrictedFeatureSet) {
    // Activated while still enabled, so that the view really holds the focus it is later expected
    // to keep.
    fView->get()->WindowActivated();
    ASSERT_EQ(Focused(), OwnHandler());
    qvh::SetLocale(ZQLocaleId{0x0200});
    fView->get()->Disable(0);
    fView->get()->WindowDeactivated();
    EXPECT_EQ(Focused(), OwnHandler());
    // The view is still disabled and only the locale changes, yet the focus is now given up. It
    // takes both conditions together to make the view ignore the event.
    qvh::SetLocale(ZQLocaleId{0x0100});
    fView->get()->WindowDeactivated();
    EXPECT_EQ(Focused(), nullptr);
}

struct LocaleCase {
    uint16 locale;
    bool enabled;
    // Whether activation is expected to run the command and tie the session to the window's
    // context; the test checks both.
    bool acts;
};
// The window fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second base.
class LayoutControlViewLocaleTest : public LayoutControlViewWindowTest, public testing::WithParamInterface<LocaleCase> {};

TEST_P(LayoutControlViewLocaleTest, ADisabledViewIgnoresItsWindowInTwoFeatureSets) {
    qvh::SetLocale(ZQLocaleId{GetParam().locale});
    if (!GetParam().enabled) fView->get()->Disable(0);
    const int commands = qvh::test::WindowActivatedCmdCount();
    fView->get()->WindowActivated();
    EXPECT_EQ(qvh::test::WindowActivatedCmdCount(), commands + (GetParam().acts ? 1 : 0));
    // The null case relies on the session having no delegate beforehand, which holds because
    // TearDown clears it and this test never calls Front().
    EXPECT_EQ(UserContext()->GetContextDelegate(), GetParam().acts ? fWindow->context.get() : nullptr);
}

// 0xFF00 appears twice to show that an enabled view acts where a disabled one doesn't. 0x02A5
// shares its high byte with 0x0200 and gives the same result, while a disabled view still acts
// under 0x0100 and 0x0300.
INSTANTIATE_TEST_SUITE_P(Locales, LayoutControlViewLocaleTest,
                         testing::Values(LocaleCase{0x0100, false, true}, LocaleCase{0xFF00, false, false},
                                         LocaleCase{0x0200, false, false}, LocaleCase{0x02A5, false, false},
                                         LocaleCase{0xFF00, true, true}, LocaleCase{0x0300, false, true}));

TEST_F(LayoutControlViewWindowTest, AClosingFrontWindowUntiesTheSessionContextAndLeavesTheDocument) {
    // Makes the session delegate to this window's context, the link that the close has to undo.
    fWindow->Front();
    InterfacePtr<ISelectionManager> before(Utils<ISelectionUtils>()->QueryViewSelectionManager(fView->get()));

    fView->get()->WindowClosed();

    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    EXPECT_FALSE(UserContext()->IsContextDelegate(fWindow->context.get()));
    EXPECT_EQ(fWindow->context->GetContextDelegate(), nullptr);
    EXPECT_EQ(fWindow->views->closed, (std::vector<IControlView*>{fView->get()}));
    // The first pointer still holds its reference, so a new manager can't turn up at the old
    // address and make the comparison fail by chance.
    InterfacePtr<ISelectionManager> after(Utils<ISelectionUtils>()->QueryViewSelectionManager(fView->get()));
    EXPECT_NE(after.get(), before.get()) << "the view selection was told";
    EXPECT_EQ(fView->data->GetDocument(), nullptr);
    EXPECT_EQ(fView->data->GetSpreadRef(), UIDRef::gNull);
}

TEST_F(LayoutControlViewWindowTest, AClosedViewIsNotTouchedByLaterDocumentChanges) {
    fView->get()->WindowClosed();
    auto* base = dynamic_cast<AbstractControlView*>(fView->get());
    // The close may itself invalidate or leave regions behind. Clearing them here means that
    // anything found at the end came from the later document change.
    base->ClearInvalidations();
    fView->controller->ClearContentRegion();
    fView->controller->ClearOverlayRegion();

    // The document moves to another spread and grows a page.
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    ASSERT_EQ(view_state_test::ChangeSpread(UIDRef(fDocument->GetDataBase(), spreads->GetNthSpreadUID(1)), nullptr),
              kSuccess);
    // Lazy notifications wait until they are flushed. Without this the checks would run before the
    // change could reach the view, and would prove nothing.
    qvh::FlushLazyNotifications();

    EXPECT_EQ(fView->data->GetSpreadRef(), UIDRef::gNull);
    EXPECT_EQ(fView->ContentBox(), (RECT{0, 0, 0, 0}));
    EXPECT_TRUE(base->Invalidations().empty());
}

TEST_F(LayoutControlViewWindowTest, ABackgroundWindowClosesWithoutTouchingTheSessionContext) {
    LayoutView front;
    Window frontWindow(front.get());
    // The session now delegates to the other window, and the close of the fixture's window must
    // leave that link as it is.
    frontWindow.Front();
    fView->get()->WindowClosed();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    EXPECT_EQ(UserContext()->GetContextDelegate(), frontWindow.context.get());
}

TEST_F(LayoutControlViewWindowTest, SharingTheSelectionWithoutDelegatingIsReported) {
    InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryViewSelectionManager(fView->get()));
    // The session holds the view's selection, but Front() isn't called, so it doesn't delegate to
    // the window. The close reports this mismatch.
    UserContext()->SetContextInterface(kSelectionPart, selection.get());
    fView->get()->WindowClosed();
    // The assertion is found by its expression text, spaces included, so rewording the condition
    // in the view means changing this string too.
    EXPECT_EQ(qvh::AssertionLog::Count("userContext->IsContextDelegate( windowContext )"), 1)
        << qvh::test::AssertionTexts();
    EXPECT_EQ(fView->data->GetDocument(), nullptr) << "the close went on";
}

TEST_F(LayoutControlViewWindowTest, DelegatingWithoutSharingTheSelectionIsReported) {
    fWindow->context->SetContextInterface(kSelectionPart, nullptr);
    // The reverse mismatch: the session delegates to the window through Front() but holds a
    // selection manager unrelated to the view's.
    InterfacePtr<ISelectionManager> own(CreateObject2<ISelectionManager>(kAbstractSelectionBoss));
    UserContext()->SetContextInterface(kSelectionPart, own.get());
    fWindow->Front();
    fView->get()->WindowClosed();
    EXPECT_EQ(qvh::AssertionLog::Count("!userContext->IsContextDelegate( windowContext )"), 1)
        << qvh::test::AssertionTexts();
    // The window's context is untied even though the mismatch was reported.
    EXPECT_EQ(fWindow->context->GetContextDelegate(), nullptr);
}

TEST_F(LayoutControlViewTest, AViewInNoWindowReportsTheMissingContextAndStillLeavesItsDocument) {
    IDocument* document = NewDocument();
    LayoutView view;
    view.Show(FirstSpread(document));
    // No Window was built around this view, so there is no window context to find. That is
    // reported once, and the document is still let go.
    view->WindowClosed();
    EXPECT_EQ(qvh::AssertionLog::Count("windowContext"), 1) << qvh::test::AssertionTexts();
    EXPECT_EQ(view.data->GetDocument(), nullptr);
}

} // namespace
} // namespace control_view_test
