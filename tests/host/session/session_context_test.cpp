// The active context: parts by interface ID, delegation to a window's
// context, and the protocol-290 broadcasts observers follow.
#include <gtest/gtest.h>

#include "ids/host_class_ids.h"
#include "session/active_context.h"
#include "session/workspace.h"
#include "session_test_support.h"
#include "testkit/subject_spy.h"
#include "testkit/host_hooks.h"

namespace {

using namespace session_test;
using qvh::test::RecordingObserver;

// Tests the active context, which keeps parts such as view, document, selection and workspace
// under their interface IDs. A query asks the delegate first, if there is one, and then the
// context's own parts. Each change is broadcast on the subject with the part's ID as data; the
// fixture's observer on the session turns these into a list of numbers that tests compare and
// clear between steps. Contexts hold their parts and their delegate, so tests that delegate undo
// the links before they end.
class ActiveContextTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        fSession = GetExecutionContextSession();
        fContext = fSession->GetActiveContext();
        ASSERT_TRUE(fContext);
        fSessionSubject.reset(static_cast<ISubject*>(fSession->QueryInterface(IID_ISUBJECT)));
        ASSERT_TRUE(fSessionSubject);
        // Attached for the whole test, so whatever the session context announces from here on is
        // in fObserver.parts until a test clears it.
        fSessionSubject->AttachObserver(&fObserver, IID_IACTIVECONTEXT, IID_IOBSERVER);
    }
    void TearDown() override {
        // Detaching comes first: it needs the subject, and the subject's reference should be gone
        // before the session is torn down.
        fSessionSubject->DetachObserver(&fObserver, IID_IACTIVECONTEXT, IID_IOBSERVER);
        fSessionSubject.reset();
        SessionTest::TearDown();
    }
    // Records the part each protocol-290 broadcast names (the data is only
    // valid during the call).
    struct PartObserver : RecordingObserver {
        PartObserver() {
            // The lambda keeps the address of this object, so a PartObserver must not be copied or
            // moved once it is built.
            onNotification = [this](const qvh::test::ReceivedNotification& n) {
                EXPECT_EQ(n.message, kActiveContextChangedMsg);
                EXPECT_EQ(n.protocol, IID_IACTIVECONTEXT);
                // The data points to the ID of the changed part; its plain number is kept, not the
                // pointer.
                parts.push_back(static_cast<const ZQIID*>(n.changedBy)->Get());
            };
        }
        std::vector<uint32_t> parts;
    };
    static std::vector<uint32_t> ChangedParts(const PartObserver& observer) { return observer.parts; }
    static IZQUnknown* Answer(IActiveContext* context, ZQIID part) {
        InterfacePtr<IZQUnknown> answer(context->QueryContextInterface(part));
        // The reference is released on return, so the result is good for comparing addresses and
        // stays valid only while something else holds the part.
        return answer.get();
    }
    InterfacePtr<IActiveContext> NewWindowContext() {
        return InterfacePtr<IActiveContext>(CreateObject2<IActiveContext>(kWindowBoss));
    }

    ISession* fSession = nullptr;
    IActiveContext* fContext = nullptr;
    InterfacePtr<ISubject> fSessionSubject;
    PartObserver fObserver;
};

TEST_F(ActiveContextTest, TheSessionContextIsOnTheSessionAndStartsWithTheSessionWorkspaceOnly) {
    InterfacePtr<IActiveContext> queried(fSession, IID_IACTIVECONTEXT);
    // Asking the session for the interface and calling GetActiveContext have to lead to the same
    // object.
    EXPECT_EQ(queried.get(), fContext);
    InterfacePtr<IWorkspace> workspace(fSession->QueryWorkspace());
    ASSERT_TRUE(workspace);
    EXPECT_EQ(Answer(fContext, IID_IWORKSPACE), workspace.get());
    // Apart from the workspace the parts are empty at the start, and an empty part answers null.
    for (ZQIID part : {kViewPart, IID_IDOCUMENT, kSelectionPart}) EXPECT_EQ(Answer(fContext, part), nullptr);
    EXPECT_EQ(fContext->GetContextDelegate(), nullptr);
}

TEST_F(ActiveContextTest, FilledPartsAnswerAsTheirInterfaceAndEachChangeIsAnnouncedOnce) {
    auto view = NewPart();
    auto document = NewPart();
    fContext->SetFrontView(view.get());
    fContext->SetContextInterface(IID_IDOCUMENT, document.get());
    fContext->SetFrontView(view.get());  // the same view: no change
    // The answer is the interface of the asked ID on the object that was stored, not the pointer
    // handed to the setter, so the expected value goes through PartAs.
    EXPECT_EQ(Answer(fContext, kViewPart), PartAs(view.get(), kViewPart));
    EXPECT_EQ(Answer(fContext, IID_IDOCUMENT), PartAs(document.get(), IID_IDOCUMENT));
    EXPECT_EQ(ChangedParts(fObserver), (std::vector<uint32_t>{1537, 3586}));

    // SetFrontView fills the same slot as kViewPart, so the view can be emptied through the
    // general setter.
    fContext->SetContextInterface(kViewPart, nullptr);
    EXPECT_EQ(Answer(fContext, kViewPart), nullptr);
    fContext->ClearContext();
    EXPECT_EQ(Answer(fContext, IID_IDOCUMENT), nullptr);
    // ClearContext adds only the document's 3586. The view was emptied just before, and a part
    // that does not change is not announced again.
    EXPECT_EQ(ChangedParts(fObserver), (std::vector<uint32_t>{1537, 3586, 1537, 3586}));
}

TEST_F(ActiveContextTest, TheContextHoldsItsPartsUntilTheyAreReplaced) {
    {
        // The inner scope drops the test's own reference, so after it only the context can be
        // keeping the part.
        auto view = NewPart();
        fContext->SetFrontView(view.get());
    }
    // The one part made above accounts for all four markers; replacing it brings the count
    // straight to 0.
    EXPECT_EQ(Marker::live, 4) << "the context keeps the view's boss";
    fContext->SetFrontView(nullptr);
    EXPECT_EQ(Marker::live, 0);
}

TEST_F(ActiveContextTest, TheSessionFollowsItsDelegateAndAnnouncesWhatChanged) {
    auto window = NewWindowContext();
    ASSERT_TRUE(window);
    auto windowWorkspace = NewPart(), document = NewPart(), selection = NewPart(), view = NewPart();
    window->SetContextInterface(kSelectionPart, selection.get());
    window->SetContextInterface(IID_IDOCUMENT, document.get());
    window->SetContextInterface(IID_IWORKSPACE, windowWorkspace.get());
    window->SetFrontView(view.get());
    EXPECT_TRUE(fObserver.parts.empty()) << "the window's changes are its own until the session delegates";

    auto ownView = NewPart();
    // Gives the session a view of its own, so the test can see the delegate's view hide it and its
    // return when the delegation ends.
    fContext->SetFrontView(ownView.get());
    fObserver.parts.clear();
    fContext->SetContextDelegate(window.get());
    EXPECT_EQ(fContext->IsContextDelegate(window.get()), 1);
    EXPECT_EQ(Answer(fContext, kViewPart), PartAs(view.get(), kViewPart)) << "the delegate answers first";
    EXPECT_EQ(Answer(fContext, IID_IWORKSPACE), PartAs(windowWorkspace.get(), IID_IWORKSPACE));
    // All four parts change at once: document and selection were empty, while view and workspace
    // had other values. Each is announced once.
    EXPECT_EQ(ChangedParts(fObserver), (std::vector<uint32_t>{8705, 3586, 386, 1537}));

    // A change inside the delegate reaches the session's observers too.
    fObserver.parts.clear();
    PartObserver windowObserver;
    InterfacePtr<ISubject> windowSubject(window.get(), IID_ISUBJECT);
    windowSubject->AttachObserver(&windowObserver, IID_IACTIVECONTEXT, IID_IOBSERVER);
    auto otherView = NewPart();
    // One change is heard twice, once from the window's own subject and once from the session,
    // which passes on what its delegate changes.
    window->SetFrontView(otherView.get());
    EXPECT_EQ(ChangedParts(windowObserver), (std::vector<uint32_t>{1537}));
    EXPECT_EQ(ChangedParts(fObserver), (std::vector<uint32_t>{1537}));
    EXPECT_EQ(Answer(fContext, kViewPart), PartAs(otherView.get(), kViewPart));

    // Ending the delegation (with itself, as a closing window does) brings the own parts back.
    fObserver.parts.clear();
    fContext->SetContextDelegate(fContext);
    EXPECT_EQ(fContext->GetContextDelegate(), nullptr);
    EXPECT_EQ(Answer(fContext, kViewPart), PartAs(ownView.get(), kViewPart));
    InterfacePtr<IWorkspace> sessionWorkspace(fSession->QueryWorkspace());
    EXPECT_EQ(Answer(fContext, IID_IWORKSPACE), sessionWorkspace.get());
    // The same four change back: document and selection become empty again, view and workspace
    // return to the session's own.
    EXPECT_EQ(ChangedParts(fObserver), (std::vector<uint32_t>{8705, 3586, 386, 1537}));
    // windowObserver is a local variable, so it has to be detached before it goes out of scope
    // while the subject may still live.
    windowSubject->DetachObserver(&windowObserver, IID_IACTIVECONTEXT, IID_IOBSERVER);
    window->ClearContext();
    fContext->ClearContext();
}

TEST_F(ActiveContextTest, AMissingPartOfTheDelegateFallsBackToTheOwnPart) {
    auto window = NewWindowContext();
    auto view = NewPart(), document = NewPart();
    window->SetFrontView(view.get());
    fContext->SetContextInterface(IID_IDOCUMENT, document.get());
    fContext->SetContextDelegate(window.get());
    // The window has no document, so the session's own one shows through, while the view comes
    // from the window: the choice is made part by part.
    EXPECT_EQ(Answer(fContext, IID_IDOCUMENT), PartAs(document.get(), IID_IDOCUMENT));
    EXPECT_EQ(Answer(fContext, kViewPart), PartAs(view.get(), kViewPart));
    // Null ends the delegation, as delegating to itself does in the test before.
    fContext->SetContextDelegate(nullptr);
    window->ClearContext();
    fContext->ClearContext();
}

TEST_F(ActiveContextTest, ADelegationCycleIsRefused) {
    auto first = NewWindowContext(), second = NewWindowContext();
    fContext->SetContextDelegate(first.get());
    first->SetContextDelegate(second.get());
    // The chain runs session, first, second; this call would close it into a ring, and a query for
    // an empty part would then go round without end. It is reported once and second stays without
    // a delegate.
    second->SetContextDelegate(fContext);
    EXPECT_EQ(qvh::AssertionLog::Count("would delegate back"), 1);
    EXPECT_EQ(second->GetContextDelegate(), nullptr);
    EXPECT_EQ(second->IsContextDelegate(fContext), 0);
    first->SetContextDelegate(nullptr);
    fContext->SetContextDelegate(nullptr);
}

TEST_F(ActiveContextTest, AContextDelegatingToAnotherKeepsItAlive) {
    // forget() hands the reference to the raw pointer, so the test has to release it itself, which
    // it does below.
    IActiveContext* window = NewWindowContext().forget();
    auto view = NewPart();
    window->SetFrontView(view.get());
    fContext->SetContextDelegate(window);
    window->Release();  // the session's context still holds it
    EXPECT_EQ(Answer(fContext, kViewPart), PartAs(view.get(), kViewPart));
    // Must come before the delegation ends: the session holds the last reference, so window may
    // not be used after the next line.
    window->ClearContext();
    fContext->SetContextDelegate(nullptr);
}

} // namespace
