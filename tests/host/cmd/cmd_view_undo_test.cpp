// View-state undo (interface 358): a view's state follows undo and redo of
// the document it is bound to, through its implementation's stream-state hook.
#include "cmd_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// Fixture for a view whose state takes part in a document's undo. The view and its undo support
// are two interfaces of one boss, and SetUp binds that boss to the document's database. The tests
// then change the document and the view, step through the history and compare what each of them
// holds.
class ViewUndoTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        d = SmallDoc::Make();
        view.reset(static_cast<ITestView*>(CreateObject(kTestViewBoss, IID_ITESTVIEW)));
        support.reset(static_cast<IViewUndoSupport*>(view->QueryInterface(IID_IVIEWUNDOSUPPORT)));
        support->BindToDataBase(d.db);
    }
    void TearDown() override {
        // The pointer is null when a test has already let the view go. Otherwise the binding is
        // removed while the document's database is still there, before the base class tears down.
        if (support) support->BindToDataBase(nullptr);
        support.reset();
        view.reset();
        CmdTest::TearDown();
    }
    // The history is looked up by database on each call, so no test holds on to an old one.
    qvh::UndoHistory History() { return qvh::UndoHistory(d.db); }
    SmallDoc d;
    InterfacePtr<ITestView> view;
    InterfacePtr<IViewUndoSupport> support;
};

TEST_F(ViewUndoTest, TheSetSpreadCommandAndItsUndoRestoreDocumentAndView) {
    // Taken before both commands, yet it also describes the document after the first one: the
    // document already stands on spread 1, so that command changes only the view.
    std::string before = qvh::DocumentToJSON(d.doc);
    InterfacePtr<ICurrentSpread> current(d.doc, IID_ICURRENTSPREAD);
    ASSERT_EQ(current->GetCurrentSpreadUID(), d.spread1);
    ASSERT_EQ(SetSpread(d.doc, d.spread1, view.get()), kSuccess);  // the view's first spread
    ASSERT_EQ(SetSpread(d.doc, d.spread2, view.get()), kSuccess);
    std::string after = qvh::DocumentToJSON(d.doc);
    EXPECT_EQ(current->GetCurrentSpreadUID(), d.spread2);
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread2));
    EXPECT_EQ(History().StepNames(), (std::vector<std::string>{"Set Spread", "Set Spread"}));

    // One undo takes back the second command alone, and the document and the view return to spread
    // 1 together.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(current->GetCurrentSpreadUID(), d.spread1);
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread1));
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread2));
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), after);
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    // The second undo reaches the state before the view had any spread, so the view holds the null
    // reference again.
    EXPECT_EQ(view->GetSpreadRef(), UIDRef::gNull);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ViewUndoTest, StateIsRecordedOncePerStepAndOnlyWhenUndoable) {
    MoveItem(d.db, d.rect1, {1, 0});
    {
        SequencePtr sequence;
        view->SetActiveLayer(d.db, d.layer);
        view->SetActiveLayer(d.db, UID{77});  // the step keeps the first before-state
        // An explicit notice after both changes must not record again: a before-state taken now
        // would be layer 77, and the undo below would restore that.
        support->PreDirtyViewInterface(view.get(), view.get(), kTestViewImpl, 0);
    }
    ASSERT_TRUE(History().Undo());
    // The layer goes from 77 straight to 0, past the document's own layer that was set in between.
    // Redo goes back to the last value, 77.
    EXPECT_EQ(view->GetActiveLayer(), UID{0});
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(view->GetActiveLayer(), UID{77});
}

TEST_F(ViewUndoTest, AnInterfaceThatIsNoImplementationOfTheBossIsReported) {
    SequencePtr sequence;
    InterfacePtr<IViewUndoSupport> other(view.get(), IID_IVIEWUNDOSUPPORT);
    // The document's interface belongs to another boss than the view, so there is no
    // implementation of this view to record.
    support->PreDirtyViewInterface(view.get(), d.doc, ImplementationID{0}, 1);
    EXPECT_EQ(qvh::AssertionLog::Count("is no implementation of the boss"), 1);
    // This time the boss is right, but the implementation named has no hook through which its
    // state could be streamed.
    support->PreDirtyViewInterface(view.get(), view.get(), kViewUndoSupportImpl, 1);
    EXPECT_EQ(qvh::AssertionLog::Count("has no streamState hook"), 1);
    // Both reports were provoked here, so they are removed from the log before the test ends.
    qvh::AssertionLog::Clear();
}

TEST_F(ViewUndoTest, UnbindingCallsTheResetHookAndForgetsTheRecordedStates) {
    MoveItem(d.db, d.rect1, {1, 0});
    // Changed while bound, so this state is recorded and would follow the undo below if the
    // binding stayed.
    view->SetSpread(UIDRef(d.db, d.spread2), 1, 0);
    EXPECT_EQ(view->ResetCount(), 0);
    support->BindToDataBase(nullptr);
    EXPECT_EQ(view->ResetCount(), 1);
    EXPECT_EQ(support->GetBoundDataBase(), nullptr);
    support->BindToDataBase(nullptr);
    EXPECT_EQ(view->ResetCount(), 1) << "only a binding that is removed resets";
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread2)) << "undo no longer reaches the unbound view";
    // The step itself outlives the unbinding: the document's move is undone although the view
    // stays as it is.
    EXPECT_EQ(MatrixOf(d.db, d.rect1), ZQMatrix{});
    // Unbound, nothing is recorded.
    view->SetSpread(UIDRef(d.db, d.spread1), 1, 0);
    EXPECT_TRUE(History().AllStepNames().empty());
}

TEST_F(ViewUndoTest, AViewThatGoesAwayTakesItsRecordedStatesWithIt) {
    MoveItem(d.db, d.rect1, {1, 0});
    view->SetSpread(UIDRef(d.db, d.spread2), 1, 0);
    // Both pointers belong to the same boss, so both have to be let go before it can be destroyed.
    support.reset();
    view.reset();  // the boss is destroyed while bound
    // Undo and the redo below have to pass over a recorded state whose view no longer exists, and
    // still move the rectangle.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(MatrixOf(d.db, d.rect1), ZQMatrix{});
    ASSERT_TRUE(History().Redo());
}

TEST_F(ViewUndoTest, TheUndoSupportForgetsAViewThatLeavesTheDatabase) {
    MoveItem(d.db, d.rect1, {1, 0});
    view->SetSpread(UIDRef(d.db, d.spread2), 1, 0);
    InterfacePtr<IUndoSupportViewLink> link(d.db->GetUndoSupport(), IID_IUNDOSUPPORTVIEWLINK);
    ASSERT_TRUE(link);
    link->ViewLeaving(UIDRef::gNull);  // a view that is no persistent object: nothing to match
    // This call names the view itself. The view stays alive and bound, so it is this notice alone
    // that keeps the undo from reaching it.
    link->ViewLeaving(static_cast<IZQUnknown*>(view.get()));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread2));
}

TEST_F(ViewUndoTest, TheStandInLayoutWidgetBossCarriesTheSupportAndASubject) {
    InterfacePtr<IViewUndoSupport> widget(static_cast<IViewUndoSupport*>(CreateObject(kStandInLayoutWidgetBoss, IID_IVIEWUNDOSUPPORT)));
    ASSERT_TRUE(widget);
    EXPECT_TRUE(InterfacePtr<IZQUnknown>(widget.get(), IID_ISUBJECT));
    // The same binding calls as on the test view have to work on this boss. It is unbound again
    // before the pointer goes out of scope.
    widget->BindToDataBase(d.db);
    EXPECT_EQ(widget->GetBoundDataBase(), d.db);
    widget->BindToDataBase(nullptr);
}

} // namespace
