// The cursor snap-to cached in a view's control data is dropped when a step
// taken while it was in use is undone or redone, and only then, and only in
// the view that recorded the step.
#include <gtest/gtest.h>

#include "view_state_test_support.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "testkit/host_hooks.h"

namespace {

using namespace view_state_test;

class SnapToInvalTest : public ViewStateTest {
protected:
    // One undo step that changes the document; with `record`, the view's
    // helper is called first (`times` times) and the snap-to cached.
    void Step(View& v, IDocument* doc, UID spread, bool record, int times = 1) {
        SequencePtr step;
        InterfacePtr<ISnapToInvalHandlerHelper> helper(v.get(), IID_ISNAPTOINVALHANDLERHELPER);
        ASSERT_TRUE(helper);
        for (int i = 0; record && i < times; ++i) helper->StartRecordingSnapToInvals();
        ASSERT_EQ(ChangeSpread(Ref(doc, spread), nullptr), kSuccess);
    }
};

TEST_F(SnapToInvalTest, UndoAndRedoOfARecordedStepDropTheSnapTo) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
    v->SetCursorSnapTo(snapTo.get());
    Step(v, doc, kSpread2, true);
    EXPECT_EQ(v->GetCursorSnapTo(), snapTo.get());  // the step itself keeps it

    qvh::UndoHistory history(DB(doc));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(v->GetCursorSnapTo(), nullptr);
    EXPECT_EQ(RefCountOf(snapTo.get()), 1u);

    v->SetCursorSnapTo(snapTo.get());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(v->GetCursorSnapTo(), nullptr);
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(SnapToInvalTest, AStepThatDidNotRecordLeavesTheSnapToInPlace) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
    v->SetCursorSnapTo(snapTo.get());
    Step(v, doc, kSpread2, false);
    qvh::UndoHistory history(DB(doc));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(v->GetCursorSnapTo(), snapTo.get());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(v->GetCursorSnapTo(), snapTo.get());
    v.Close();
}

TEST_F(SnapToInvalTest, CallingTheHelperTwiceInOneStepRecordsOnce) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    SnapToInvalHandler* handler = v.impl->GetSnapToInvalHandler();
    ASSERT_NE(handler, nullptr);
    {
        SequencePtr step;
        InterfacePtr<ISnapToInvalHandlerHelper> helper(v.get(), IID_ISNAPTOINVALHANDLERHELPER);
        helper->StartRecordingSnapToInvals();
        EXPECT_TRUE(handler->IsRecording());
        helper->StartRecordingSnapToInvals();
        EXPECT_TRUE(handler->IsRecording());
        ASSERT_EQ(ChangeSpread(Ref(doc, kSpread2), nullptr), kSuccess);
    }
    EXPECT_FALSE(handler->IsRecording());
    EXPECT_EQ(qvh::AssertionLog::Count("Unbalanced"), 0) << qvh::test::AssertionTexts();
    InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
    v->SetCursorSnapTo(snapTo.get());
    ASSERT_TRUE(qvh::UndoHistory(DB(doc)).Undo());
    EXPECT_EQ(v->GetCursorSnapTo(), nullptr);
    v.Close();
}

TEST_F(SnapToInvalTest, TheHelperDoesNothingWithoutADocumentOrAHandler) {
    // No document.
    View bare;
    InterfacePtr<ISnapToInvalHandlerHelper> helper(bare.get(), IID_ISNAPTOINVALHANDLERHELPER);
    ASSERT_TRUE(helper);
    helper->StartRecordingSnapToInvals();
    bare.Close();
    // A database that keeps no undo carries no handler.
    IDocument* doc = Open(kViewStateDocument, qvh::DocumentOptions{false});
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    InterfacePtr<ISnapToInvalHandlerHelper> other(v.get(), IID_ISNAPTOINVALHANDLERHELPER);
    other->StartRecordingSnapToInvals();
    EXPECT_EQ(v.impl->GetSnapToInvalHandler(), nullptr);
    v.Close();
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

// Every view of a document attaches its own snap-to handler under the same
// ID; the helper must start its own view's, or undo would drop the snap-to
// of another window.
TEST_F(SnapToInvalTest, WithTwoViewsOnlyTheRecordingViewLosesItsSnapTo) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View first, second;
    first->SetSpread(Ref(doc, kSpread1), 1, 0);
    second->SetSpread(Ref(doc, kSpread1), 1, 0);
    InterfacePtr<IZQUnknown> firstSnap = NewSnapTo(), secondSnap = NewSnapTo();
    first->SetCursorSnapTo(firstSnap.get());
    second->SetCursorSnapTo(secondSnap.get());
    Step(second, doc, kSpread2, true);
    ASSERT_TRUE(qvh::UndoHistory(DB(doc)).Undo());
    EXPECT_EQ(first->GetCursorSnapTo(), firstSnap.get());
    EXPECT_EQ(second->GetCursorSnapTo(), nullptr);
    first.Close();
    second.Close();
}

TEST_F(SnapToInvalTest, ACookieOfAClosedViewDoesNothing) {
    IDocument* doc = Open();
    ASSERT_TRUE(doc);
    View v;
    v->SetSpread(Ref(doc, kSpread1), 1, 0);
    LayoutViewLink* link = v.impl->GetSnapToInvalHandler()->GetLink();
    link->AddRef();
    SnapToCacheInvalCookie live(link);
    InterfacePtr<IZQUnknown> snapTo = NewSnapTo();
    v->SetCursorSnapTo(snapTo.get());
    live.BeforeUndo();
    EXPECT_EQ(v->GetCursorSnapTo(), snapTo.get());
    live.AfterUndo();
    EXPECT_EQ(v->GetCursorSnapTo(), nullptr);
    v.Close();
    SnapToCacheInvalCookie late(link);
    late.AfterUndo();
    late.AfterRedo();
    EXPECT_TRUE(link->IsSevered());
    link->Release();
}

} // namespace
