// Command sequences: one undo step per outermost sequence, its name; abortable
// sequences with marks, roll-back and abort; the merging rules of auto-undo
// and undo-with-previous/redo-with-next sequences.
#include "cmd_test_support.h"
#include "subj/lazy_notifications.h"
#include "subj/observer.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// The document is built after CmdTest::SetUp, which has by then defined the test view's boss, so a
// test can create a view straight away.
class SequenceTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        d = SmallDoc::Make();
    }
    // Equal strings mean an equal document as far as the JSON carries it. The view's spread lives
    // in the view object, so the view tests check GetSpreadRef as well.
    std::string State() { return qvh::DocumentToJSON(d.doc); }
    // Makes a new history object on each call. That works because the steps stay with the
    // database: a test can undo through one object and redo through the next.
    qvh::UndoHistory History() { return qvh::UndoHistory(d.db); }
    SmallDoc d;
};

TEST_F(SequenceTest, ASequenceIsOneStepNamedBySequenceOrByItsFirstCommand) {
    std::string before = State();
    {
        // The sequence is open from here to the closing brace. The block matters, because the
        // commands become a step only when the sequence ends.
        SequencePtr sequence;
        sequence->SetName("Nudge and paint");
        MoveItem(d.db, d.rect1, {1, 0});
        FillItem(d.db, d.rect1, ItemColor::RGB(0x00ff00));
        MoveItem(d.db, d.rect2, {0, 1});
    }
    {
        // Without SetName the step takes the name of its first command. That is the fill, so "Set
        // Fill Colour" is expected and not the "Move" of the second command.
        SequencePtr unnamed;
        FillItem(d.db, d.rect2, ItemColor::RGB(0x0000ff));
        MoveItem(d.db, d.rect2, {0, 1});
    }
    EXPECT_EQ(History().StepNames(), (std::vector<std::string>{"Nudge and paint", "Set Fill Colour"}));
    // Five commands ran, but two undos are enough to get back to the start, one for each sequence.
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

TEST_F(SequenceTest, NestedSequencesArePartOfTheOutermost) {
    // Sequences begun by hand must also be ended by hand, the inner one before the outer one, as
    // the two End calls below do.
    auto* outer = CmdUtils::BeginCommandSequence();
    MoveItem(d.db, d.rect1, {1, 0});
    auto* inner = CmdUtils::BeginCommandSequence();
    inner->SetName("Inner");
    MoveItem(d.db, d.rect1, {1, 0});
    EXPECT_FALSE(History().CanUndo()) << "nothing is a step while the sequence is open";
    EXPECT_FALSE(History().Undo());
    CmdUtils::EndCommandSequence(inner);
    CmdUtils::EndCommandSequence(outer);
    // The move before the inner sequence was the first command, yet the step is not called "Move":
    // a name given to a nested sequence goes before the name of a command.
    EXPECT_EQ(History().StepNames(), std::vector<std::string>{"Inner"}) << "the outer had no name";
    ASSERT_TRUE(History().Undo());
    // Both moves, one made outside and one inside the inner sequence, are gone after the single
    // undo.
    EXPECT_EQ(MatrixOf(d.db, d.rect1), ZQMatrix{});
}

TEST_F(SequenceTest, EndingASequenceWithTheErrorSetRollsItBack) {
    std::string before = State();
    {
        SequencePtr sequence;
        MoveItem(d.db, d.rect1, {10, 0});
        // The move itself has succeeded. The error is seen only when the sequence ends at the
        // closing brace, and it makes the whole sequence roll back, including commands that went
        // well.
        ErrorUtils::ZQSetGlobalErrorCode(kFailure, "the user's disk is on fire");
    }
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kFailure) << "the error stays for the caller";
}

TEST_F(SequenceTest, MarksRollBackWithoutEndingTheSequence) {
    std::string atStart = State();
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    sequence->SetName("Drag");
    MoveItem(d.db, d.rect1, {10, 0});
    std::string atMark = State();
    // The mark stands for the state after the first move, with rect1 shifted by 10. Rolling back
    // to it takes back the second move and the fill but keeps that first move.
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    MoveItem(d.db, d.rect1, {10, 0});
    FillItem(d.db, d.rect2, ItemColor::RGB(0x111111));
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(State(), atMark);
    MoveItem(d.db, d.rect2, {0, 5});
    // The start lies before the mark, so this takes back the first move as well as the move of
    // rect2 made after the earlier roll-back. The sequence stays open and can take further
    // commands.
    CmdUtils::RollBackCommandSequence(sequence, kSequenceStart);
    EXPECT_EQ(State(), atStart);
    MoveItem(d.db, d.rect1, {0, 3});
    std::string atEnd = State();
    CmdUtils::EndCommandSequence(sequence);
    // Of the five commands only the last move, {0, 3}, is left in the document. Undo and redo go
    // between the start and that result, without passing through what was rolled back.
    EXPECT_EQ(History().StepNames(), std::vector<std::string>{"Drag"});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), atStart);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), atEnd);
}

TEST_F(SequenceTest, AbortUndoesEverythingAndRecordsNothing) {
    std::string before = State();
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    MoveItem(d.db, d.rect1, {10, 0});
    // The mark is set but not used, to show that an abort goes back past it to the start of the
    // sequence.
    CmdUtils::SetSequenceMark(sequence);
    FillItem(d.db, d.rect1, ItemColor::RGB(0x222222));
    // Abort also closes the sequence, so no EndCommandSequence may follow for it.
    CmdUtils::AbortCommandSequence(sequence);
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(MoveItem(d.db, d.rect2, {1, 1}), kSuccess) << "no sequence is left open";
    // If the sequence were still open, this move would not be a step yet and the list would be
    // empty.
    EXPECT_EQ(History().StepNames(), std::vector<std::string>{"Move"});
}

TEST_F(SequenceTest, ALiveDragIsOneUndoStep) {
    std::string before = State();
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    sequence->SetName("Move");
    // The mark is set before the first dynamic command, so it stands for the item where the drag
    // began.
    CmdUtils::SetSequenceMark(sequence);
    // Each pointer move rolls back to the mark and applies the whole offset so far.
    for (double x : {5.0, 12.0, 30.0}) {
        auto command = MakeCommand(kMoveCmdBoss);
        command->SetItemList(UIDList(d.db, d.rect1));
        InterfacePtr<IMoveCmdData>(command.get(), IID_IMOVECMDDATA)->Set({x, 0}, 0);
        EXPECT_EQ(CmdUtils::ExecuteDynamicCommand(command.get()), kSuccess);
        // The offsets replace each other and do not add up: the second pass gives 12, not 5 + 12 =
        // 17, and the third gives 30, not 47.
        EXPECT_EQ(MatrixOf(d.db, d.rect1), ZQMatrix::Translation(x, 0));
    }
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(History().StepNames(), std::vector<std::string>{"Move"});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

TEST_F(SequenceTest, AnAutoUndoStepMergesWithThePreviousStep) {
    std::string before = State();
    MoveItem(d.db, d.rect1, {1, 0});
    {
        // An auto-undo sequence closes at the end of its block like a SequencePtr, but it joins
        // the step before it where there is one.
        AutoUndoSequencePtr automatic(d.db);
        FillItem(d.db, d.rect1, ItemColor::RGB(0x333333));
    }
    auto command = MakeCommand(kMoveCmdBoss);
    // The same merging is asked for on a single command, with no sequence around it. The
    // undoability has to be set before the command is processed.
    command->SetUndoability(ICommand::kAutoUndo);
    command->SetItemList(UIDList(d.db, d.rect2));
    InterfacePtr<IMoveCmdData>(command.get(), IID_IMOVECMDDATA)->Set({0, 9}, 0);
    CmdUtils::ProcessCommand(command.get());
    std::string after = State();
    // Three commands leave one step, under the name of the first. The fill's name is lost in the
    // merge.
    EXPECT_EQ(History().StepNames(), std::vector<std::string>{"Move"});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before) << "one undo takes back the step and what merged into it";
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), after);
}

TEST_F(SequenceTest, AnAutoUndoStepWithNothingBeforeItIsAStepOfItsOwn) {
    {
        // The history is still empty, so there is no step to merge with, and the sequence keeps
        // its own name.
        AutoUndoSequencePtr automatic(d.db);
        automatic->SetName("Auto");
        FillItem(d.db, d.rect1, ItemColor::RGB(0x444444));
    }
    EXPECT_EQ(History().StepNames(), std::vector<std::string>{"Auto"});
}

// A view change between two commands: undone with the command before it,
// redone with the command after it; never a step of its own.
TEST_F(SequenceTest, ViewStepsGoWithTheirNeighbours) {
    InterfacePtr<ITestView> view(static_cast<ITestView*>(CreateObject(kTestViewBoss, IID_ITESTVIEW)));
    // The view has to be bound to the database before its state changes, so that its undo support
    // takes part in this history. The test unbinds it with nullptr before the view goes out of
    // scope.
    InterfacePtr<IViewUndoSupport>(view.get(), IID_IVIEWUNDOSUPPORT)->BindToDataBase(d.db);
    MoveItem(d.db, d.rect1, {1, 0});  // A
    std::string afterA = State();
    // TestView::SetSpread opens the undo-with-previous sequence itself, so a plain call is enough
    // to make a view step. The view showed no spread before this.
    view->SetSpread(UIDRef(d.db, d.spread2), 1, 0);  // the view step
    MoveItem(d.db, d.rect1, {1, 0});  // B
    std::string afterB = State();
    EXPECT_EQ(History().StepNames(), (std::vector<std::string>{"Move", "Move"}));
    // StepNames leaves the view step out. AllStepNames lists it between the two moves, as "[]"
    // because it has no name.
    EXPECT_EQ(History().AllStepNames(), (std::vector<std::string>{"Move", "[]", "Move"}));

    ASSERT_TRUE(History().Undo());  // B alone
    EXPECT_EQ(State(), afterA);
    // Undoing B leaves the view on spread2, since the view step belongs to the undo of A.
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread2));
    // One call takes back two entries. Nothing can be undone afterwards, although three entries
    // were recorded.
    ASSERT_TRUE(History().Undo());  // the view step, then A
    EXPECT_EQ(view->GetSpreadRef(), UIDRef::gNull);
    EXPECT_FALSE(History().CanUndo());
    ASSERT_TRUE(History().Redo());  // A alone
    EXPECT_EQ(State(), afterA);
    // Redoing A must not bring the view step with it. The view still shows no spread here and
    // changes only with the redo of B.
    EXPECT_EQ(view->GetSpreadRef(), UIDRef::gNull);
    ASSERT_TRUE(History().Redo());  // the view step, then B
    EXPECT_EQ(State(), afterB);
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread2));
    InterfacePtr<IViewUndoSupport>(view.get(), IID_IVIEWUNDOSUPPORT)->BindToDataBase(nullptr);
}

TEST_F(SequenceTest, AViewStepWithNoStepBeforeItCannotBeUndoneAlone) {
    InterfacePtr<ITestView> view(static_cast<ITestView*>(CreateObject(kTestViewBoss, IID_ITESTVIEW)));
    InterfacePtr<IViewUndoSupport>(view.get(), IID_IVIEWUNDOSUPPORT)->BindToDataBase(d.db);
    view->SetSpread(UIDRef(d.db, d.spread1), 1, 0);
    // The view step is recorded, as AllStepNames shows, but there is no command before it that
    // could carry it, so there is nothing to undo.
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(History().StepNames().empty());
    EXPECT_EQ(History().AllStepNames().size(), 1u);
    // The last view step is undone with the command before it.
    MoveItem(d.db, d.rect1, {2, 0});
    view->SetSpread(UIDRef(d.db, d.spread2), 1, 0);
    // The entries are now view, move, view. One undo takes back the last view step and the move,
    // and stops before the first view step. The view therefore returns to spread1 and not to no
    // spread at all.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(view->GetSpreadRef(), UIDRef(d.db, d.spread1));
    EXPECT_EQ(MatrixOf(d.db, d.rect1), ZQMatrix{});
    InterfacePtr<IViewUndoSupport>(view.get(), IID_IVIEWUNDOSUPPORT)->BindToDataBase(nullptr);
}

TEST_F(SequenceTest, AViewSequenceInsideACommandIsPartOfTheCommandsStep) {
    InterfacePtr<ITestView> view(static_cast<ITestView*>(CreateObject(kTestViewBoss, IID_ITESTVIEW)));
    InterfacePtr<IViewUndoSupport>(view.get(), IID_IVIEWUNDOSUPPORT)->BindToDataBase(d.db);
    // The command calls the view's SetSpread while it runs, so the view's sequence is nested in
    // the command's step. That is why no "[]" entry appears below.
    ASSERT_EQ(SetSpread(d.doc, d.spread2, view.get()), kSuccess);
    EXPECT_EQ(History().AllStepNames(), std::vector<std::string>{"Set Spread"});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(view->GetSpreadRef(), UIDRef::gNull);
    InterfacePtr<IViewUndoSupport>(view.get(), IID_IVIEWUNDOSUPPORT)->BindToDataBase(nullptr);
}

TEST_F(SequenceTest, AnUndoWithPreviousSequenceWithoutADatabaseIsNone) {
    EXPECT_EQ(CmdPrivateUtils::BeginUndoWithPreviousRedoWithNextSequence(nullptr), nullptr);
    // The guard accepts a null sequence and opens nothing, so the move below is an ordinary step.
    // TestView relies on this when it is given a spread without a database.
    CmdPrivateUtils::UndoWithPreviousRedoWithNextSequencePtr none(nullptr);
    EXPECT_EQ(MoveItem(d.db, d.rect1, {1, 0}), kSuccess);
    EXPECT_EQ(History().StepNames(), std::vector<std::string>{"Move"});
}

// Counts the lazy updates it gets and looks at none of their arguments, so a test sees how many
// were delivered.
class LazyCounter : public CObserver {
public:
    using CObserver::CObserver;
    void LazyUpdate(ISubject*, const ZQIID&, const LazyNotificationData*) override { ++count; }
    int count = 0;
};

TEST_F(SequenceTest, LazyNotificationsWaitUntilTheSequenceEnds) {
    InterfacePtr<ISubject> subject(d.doc, IID_ISUBJECT);
    LazyCounter observer(nullptr, IID_IOBSERVER);
    // The observer is attached to the document's subject, not to the rectangle's, and only for
    // lazy updates on the transform protocol.
    subject->AttachObserver(d.db, &observer, IID_ITRANSFORM, IID_IOBSERVER, kLazyAttachment);
    {
        SequencePtr sequence;
        MoveItem(d.db, d.rect1, {1, 0});  // its notice is a model change on the transform protocol
        EXPECT_TRUE(qvh::IsCommandSequenceOpen(d.db));
        // Even an explicit flush delivers nothing while a sequence is open.
        qvh::FlushLazyNotifications();
        EXPECT_EQ(observer.count, 0);
    }
    EXPECT_FALSE(qvh::IsCommandSequenceOpen(d.db));
    qvh::FlushLazyNotifications();
    // The notice was held back, not lost: the first flush after the end delivers it once.
    EXPECT_EQ(observer.count, 1);
    // The observer is a local object, so it must be detached before the test ends, or the subject
    // would keep a pointer to a dead object. The arguments match those of the attach call.
    subject->DetachObserver(d.db, &observer, IID_ITRANSFORM, IID_IOBSERVER, kLazyAttachment);
}

} // namespace
