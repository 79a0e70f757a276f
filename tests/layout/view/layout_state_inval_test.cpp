// Undo and redo of a step that changed a layout view's current spread: the
// document and the view come back exactly, the providers' item hooks follow
// the view's spread, and the view is asked to scroll back to it. A view that
// has closed is never reached again.
#include <gtest/gtest.h>

#include <functional>

#include "../utils/layout_ui_utils_test_support.h"
#include "view_state_test_support.h"
#include "../commands/view_commands_test_support.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIInvalHandlerIDs.h"
#include "testkit/host_hooks.h"

namespace {

using namespace view_state_test;
using Op = ActionCall::Op;

// Watches the undo and redo notices of a document: `during` runs when the
// database has restored a step (after the cookies' AfterUndo or AfterRedo)
// and before it runs the second-phase actions.
class UndoWatch {
public:
    explicit UndoWatch(IDocument* document) : fSubject(document, IID_ISUBJECT) {
        fObserver.onNotification = [this](const qvh::test::ReceivedNotification&) {
            IZQUnknown* support = fDataBase ? fDataBase->GetUndoSupport() : nullptr;
            InterfacePtr<ISecondPhaseUndoRegistry> registry(support, IID_ISECONDPHASEUNDOREGISTRY);
            pendingScrollBacks.push_back(registry ? registry->CountPendingActions() : -1);
            if (during) during();
        };
        fDataBase = document->GetDataBase();
        if (fSubject) fSubject->AttachObserver(&fObserver, IID_IUNDOREDOPROTOCOL, IID_IOBSERVER);
    }
    ~UndoWatch() {
        if (fSubject) fSubject->DetachObserver(&fObserver, IID_IUNDOREDOPROTOCOL, IID_IOBSERVER);
    }
    std::vector<int32_t> pendingScrollBacks;
    std::function<void()> during;

private:
    InterfacePtr<ISubject> fSubject;
    IDataBase* fDataBase = nullptr;
    qvh::test::RecordingObserver fObserver;
};

class LayoutStateInvalTest : public ViewStateTest {};

TEST_F(LayoutStateInvalTest, UndoAndRedoOfASpreadChangeRestoreDocumentAndViewAndScrollBack) {
    layout_ui_utils_test::DefineLayoutUIUtils(fBosses);  // the scroll-back asks them for its command
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);  // as the panel shows the view
    InterfacePtr<IControlView> view(v.get(), IID_ICONTROLVIEW);
    ASSERT_TRUE(view);
    const ZQRect shownBounds = view->GetContentBounds_();

    ASSERT_EQ(ChangeSpread(Ref(doc, kSpread2), v.get()), kSuccess);
    EXPECT_EQ(CurrentSpreadOf(doc), kSpread2);
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread2));
    qvh::UndoHistory history(DB(doc));
    ASSERT_TRUE(history.CanUndo());

    UndoWatch watch(doc);
    ActionLog().clear();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(CurrentSpreadOf(doc), kSpread1);
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread1));
    // The hooks came off the spread shown before the undo and went onto the restored one.
    EXPECT_EQ(CallsOf(Op::kDetachFromItem), HooksFor({kSpread2}));
    EXPECT_EQ(CallsOf(Op::kAttachToItem), HooksFor({kSpread1, kMasterA, kMasterB}));
    ASSERT_FALSE(ActionLog().empty());
    EXPECT_EQ(ActionLog().front().op, Op::kDetachFromItem);
    // The scroll-back was pending when the undo finished, and has run since.
    EXPECT_EQ(watch.pendingScrollBacks, (std::vector<int32_t>{1}));
    InterfacePtr<ISecondPhaseUndoRegistry> registry(DB(doc)->GetUndoSupport(), IID_ISECONDPHASEUNDOREGISTRY);
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->CountPendingActions(), 0);
    // Centring comes with the layout window; until then the view stays where it is.
    EXPECT_EQ(view->GetContentBounds_(), shownBounds);

    ActionLog().clear();
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(CurrentSpreadOf(doc), kSpread2);
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread2));
    EXPECT_EQ(CallsOf(Op::kDetachFromItem), HooksFor({kSpread1, kMasterA, kMasterB}));
    EXPECT_EQ(CallsOf(Op::kAttachToItem), HooksFor({kSpread2}));
    EXPECT_EQ(watch.pendingScrollBacks, (std::vector<int32_t>{1, 1}));

    view.reset();
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// With the scroll-to-point command in place, the scroll-back really moves a
// view that scrolls: after the undo its centre is the restored spread's, after
// the redo the redone spread's.
TEST_F(LayoutStateInvalTest, TheScrollBackCentresAScrollingViewOnTheSpreadOfTheUndoneAndRedoneStep) {
    layout_ui_utils_test::DefineLayoutUIUtils(fBosses);
    view_commands_test::DefineViewCommandBosses(fBosses);
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    layout_ui_utils_test::View v;  // a layout widget with a panorama
    ASSERT_TRUE(v.panorama());
    v.data()->SetSpread(Ref(doc, kSpread1), 1, 0);
    v.data()->SetViewFlags(1);  // fitted, as a new window: centred on the spread itself
    auto centreOf = [&](UID spread) {
        Utils<IBoundsUtils> bounds;
        return bounds->GetBounds(Ref(doc, spread), kPasteboardSpace, ZQMatrix{}, 0).GetCenter();
    };
    const ZQPoint far{5000, -7000};
    ASSERT_NE(centreOf(kSpread1), centreOf(kSpread2));

    ASSERT_EQ(ChangeSpread(Ref(doc, kSpread2), v.data()), kSuccess);
    qvh::UndoHistory history(DB(doc));
    v.panorama()->ScrollViewCenterTo(far);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(v.data()->GetSpreadRef(), Ref(doc, kSpread1));
    EXPECT_EQ(v.panorama()->GetViewCenter(), centreOf(kSpread1));
    EXPECT_EQ(v.view()->GetContentBounds_().GetCenter(), centreOf(kSpread1));

    v.panorama()->ScrollViewCenterTo(far);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(v.data()->GetSpreadRef(), Ref(doc, kSpread2));
    EXPECT_EQ(v.panorama()->GetViewCenter(), centreOf(kSpread2));
    // The view's scrolling is no step of the history.
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.CanUndo());
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutStateInvalTest, TheActiveLayerFollowsUndoAndRedoToo) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    v->SetActiveLayer(kLayer1);
    {
        SequencePtr step;
        ASSERT_EQ(ChangeSpread(Ref(doc, kSpread3), nullptr), kSuccess);
        v->SetSpread(Ref(doc, kSpread3), 1, 0);
        v->SetActiveLayer(kLayer2);
    }
    qvh::UndoHistory history(DB(doc));
    ASSERT_TRUE(history.Undo());
    UID layer;
    v->GetActiveLayer(layer);
    EXPECT_EQ(layer, kLayer1);
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread1));
    ASSERT_TRUE(history.Redo());
    v->GetActiveLayer(layer);
    EXPECT_EQ(layer, kLayer2);
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread3));
    v.Close();
}

TEST_F(LayoutStateInvalTest, TwoSpreadChangesInOneStepStartRecordingOnceAndMakeOneCookie) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    LayoutStateInvalHandler* handler = v.impl->GetLayoutStateInvalHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->IsRecording());  // the step of the first spread has ended
    {
        SequencePtr step;
        v->SetSpread(Ref(doc, kSpread2), 1, 0);
        EXPECT_TRUE(handler->IsRecording());
        v->SetSpread(Ref(doc, kSpread3), 1, 0);
        EXPECT_TRUE(handler->IsRecording());
        // The database asks for the cookie at the end of the command.
        ASSERT_EQ(ChangeSpread(Ref(doc, kSpread3), nullptr), kSuccess);
        EXPECT_FALSE(handler->IsRecording());
    }
    EXPECT_FALSE(handler->IsRecording());
    EXPECT_EQ(qvh::AssertionLog::Count("Unbalanced"), 0);

    // One cookie: the undo detaches the hooks once, from the last spread.
    ActionLog().clear();
    ASSERT_TRUE(qvh::UndoHistory(DB(doc)).Undo());
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread1));
    EXPECT_EQ(CallsOf(Op::kDetachFromItem), HooksFor({kSpread3, kMasterC, kMasterA, kMasterB}));
    EXPECT_EQ(CallsOf(Op::kAttachToItem), HooksFor({kSpread1, kMasterA, kMasterB}));
    v.Close();
}

TEST_F(LayoutStateInvalTest, AnUnbalancedEndIsReportedAndYieldsNoCookie) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    for (IInvalHandler* handler : {static_cast<IInvalHandler*>(v.impl->GetLayoutStateInvalHandler()),
                                   static_cast<IInvalHandler*>(v.impl->GetSnapToInvalHandler())}) {
        ASSERT_NE(handler, nullptr);
        qvh::AssertionLog::Clear();
        EXPECT_EQ(handler->EndCollectingInvals(), nullptr);
        ASSERT_EQ(qvh::AssertionLog::Count("Unbalanced inval handler Start/End recording"), 1);
        const std::string file = qvh::AssertionLog::Records().back().file;
        EXPECT_EQ(file, handler->GetInvalHandlerID() == kLayoutStateInvalHandlerID ? "LayoutStateInvalHandler.cpp"
                                                                                    : "SnapToInvalHandler.cpp");
    }
    EXPECT_EQ(v.impl->GetLayoutStateInvalHandler()->GetInvalHandlerID(), kLayoutStateInvalHandlerID);
    EXPECT_EQ(v.impl->GetSnapToInvalHandler()->GetInvalHandlerID(), kSnapToInvalHandlerID);
    v.Close();
}

TEST_F(LayoutStateInvalTest, OutsideARecordedStepNothingIsRecorded) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    LayoutStateInvalHandler* handler = v.impl->GetLayoutStateInvalHandler();
    handler->StartRecording();  // no command is being recorded: the database refuses
    EXPECT_FALSE(handler->IsRecording());
    v.Close();
}

TEST_F(LayoutStateInvalTest, ADatabaseWithoutUndoRecordsNothing) {
    IDocument* doc = Open(kViewStateDocument, qvh::DocumentOptions{false});
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    EXPECT_EQ(ChangeSpread(Ref(doc, kSpread2), v.get()), kSuccess);
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread2));
    EXPECT_EQ(v.impl->GetLayoutStateInvalHandler(), nullptr);
    EXPECT_FALSE(qvh::UndoHistory(DB(doc)).CanUndo());
    v.Close();
}

TEST_F(LayoutStateInvalTest, UndoingTheFirstSpreadDetachesItsHooksAndSchedulesNoScrollBack) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    {
        SequencePtr step;
        ASSERT_EQ(ChangeSpread(Ref(doc, kSpread3), v.get()), kSuccess);
    }
    EXPECT_EQ(v->GetSpreadRef(), Ref(doc, kSpread3));
    UndoWatch watch(doc);
    ActionLog().clear();
    ASSERT_TRUE(qvh::UndoHistory(DB(doc)).Undo());
    EXPECT_EQ(v->GetSpreadRef(), UIDRef::gNull);
    EXPECT_EQ(CallsOf(Op::kDetachFromItem), HooksFor({kSpread3, kMasterC, kMasterA, kMasterB}));
    EXPECT_TRUE(CallsOf(Op::kAttachToItem).empty());
    EXPECT_EQ(watch.pendingScrollBacks, (std::vector<int32_t>{0}));
    v.Close();
}

TEST_F(LayoutStateInvalTest, AWholesaleChangeMovesTheHooksLikeAnUndo) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    LayoutStateInvalHandler* handler = v.impl->GetLayoutStateInvalHandler();
    ActionLog().clear();
    handler->BeforeChange();
    EXPECT_EQ(CallsOf(Op::kDetachFromItem), HooksFor({kSpread1, kMasterA, kMasterB}));
    handler->AfterChange();
    EXPECT_EQ(CallsOf(Op::kAttachToItem), HooksFor({kSpread1, kMasterA, kMasterB}));
    // The scroll-back waits for the next undo or redo.
    InterfacePtr<ISecondPhaseUndoRegistry> registry(DB(doc)->GetUndoSupport(), IID_ISECONDPHASEUNDOREGISTRY);
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->CountPendingActions(), 1);
    // Leaving the document drops it.
    v.Close();
    EXPECT_EQ(registry->CountPendingActions(), 0);
}

// A view closes in the ways a window can close; then the steps it took part
// in are undone and redone. Nothing may reach the closed view (asan checks
// the memory), and the document still comes back exactly.
TEST_F(LayoutStateInvalTest, UndoAndRedoAfterTheViewClosedReachNothingOfIt) {
    struct Case {
        const char* name;
        std::function<void(View&)> close;
    };
    const Case cases[] = {
        {"closed as the window does", [](View& v) { v.Close(); }},
        {"destroyed without leaving the document", [](View& v) { v.data.reset(); }},
        {"left without a spread, then destroyed",
         [](View& v) {
             // A view state without a spread read back: only the document
             // stays, and the destructor must take the rest.
             qvh::BinaryStream state;
             UID none{0};
             state.XferReference(none);
             state.XferReference(none);
             qvh::BinaryStream reading(state.Bytes());
             LayoutControlData::StreamStateHook(v.impl, &reading);
             ASSERT_EQ(v->GetSpreadRef(), UIDRef::gNull);
             v->DetachFromDocument();
             ASSERT_NE(v->GetDocument(), nullptr);
             v.data.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDocument* doc = Open();
        ASSERT_TRUE(doc);
        {
            View v;
            v->SetSpread(Ref(doc, kSpread1), 1, 0);
            ASSERT_EQ(ChangeSpread(Ref(doc, kSpread2), v.get()), kSuccess);
            InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
            {
                SequencePtr step;
                InterfacePtr<ISnapToInvalHandlerHelper> helper(v.get(), IID_ISNAPTOINVALHANDLERHELPER);
                helper->StartRecordingSnapToInvals();
                v->SetCursorSnapTo(snapTo.get());
                ASSERT_EQ(ChangeSpread(Ref(doc, kSpread3), v.get()), kSuccess);
            }
            v->SetCursorSnapTo(nullptr);
            c.close(v);
        }
        ActionLog().clear();
        qvh::UndoHistory history(DB(doc));
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(CurrentSpreadOf(doc), kSpread2);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(CurrentSpreadOf(doc), kSpread1);
        ASSERT_TRUE(history.Redo());
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(CurrentSpreadOf(doc), kSpread3);
        EXPECT_TRUE(ActionLog().empty());
        EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kLayoutStateInvalHandlerID), nullptr);
        EXPECT_EQ(DBUtils::GetInvalHandler(DB(doc), kSnapToInvalHandlerID), nullptr);
        qvh::CloseDocument(doc);
    }
}

TEST_F(LayoutStateInvalTest, AViewThatClosesDuringAnUndoIsNotScrolledAfterIt) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    auto* v = new View;
    (*v)->SetSpread(Ref(doc, kSpread1), 1, 0);
    ASSERT_EQ(ChangeSpread(Ref(doc, kSpread2), v->get()), kSuccess);
    UndoWatch watch(doc);
    // The undo has registered the scroll-back; the view closes before it runs.
    watch.during = [&] {
        if (!v) return;
        v->Close();
        delete v;
        v = nullptr;
    };
    ASSERT_TRUE(qvh::UndoHistory(DB(doc)).Undo());
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(watch.pendingScrollBacks, (std::vector<int32_t>{1}));
    InterfacePtr<ISecondPhaseUndoRegistry> registry(DB(doc)->GetUndoSupport(), IID_ISECONDPHASEUNDOREGISTRY);
    EXPECT_EQ(registry->CountPendingActions(), 0);
    EXPECT_EQ(CurrentSpreadOf(doc), kSpread1);
}

TEST_F(LayoutStateInvalTest, ADocumentThatClosesUnderItsViewLeavesTheViewEmpty) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    ASSERT_EQ(ChangeSpread(Ref(doc, kSpread2), v.get()), kSuccess);
    qvh::CloseDocument(doc);
    EXPECT_EQ(v->GetDocument(), nullptr);
    EXPECT_EQ(v->GetSpreadRef(), UIDRef::gNull);
    EXPECT_EQ(v.impl->GetLayoutStateInvalHandler(), nullptr);
    EXPECT_EQ(v.Query<IViewUndoSupport>()->GetBoundDataBase(), nullptr);
    // The window closes afterwards: nothing of the closed document is touched.
    qvh::AssertionLog::Clear();
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutStateInvalTest, TheScrollBackOfASeveredLinkDoesNothing) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    LayoutViewLink* link = v.impl->GetLayoutStateInvalHandler()->GetLink();
    ASSERT_NE(link, nullptr);
    ASSERT_FALSE(link->IsSevered());
    ScollToSpread_SecondPhaseUndoRedo live(link);
    live.Run();  // the utilities' centring: nothing moves yet
    link->AddRef();
    v.Close();
    ActionLog().clear();
    EXPECT_TRUE(link->IsSevered());
    EXPECT_EQ(link->View(), nullptr);
    ScollToSpread_SecondPhaseUndoRedo late(link);
    late.Run();
    LayoutStateInvalCookie cookie(link);
    cookie.BeforeUndo();
    cookie.AfterUndo();
    cookie.BeforeRedo();
    cookie.AfterRedo();
    EXPECT_TRUE(ActionLog().empty());
    link->Release();
}

} // namespace
