// Real undo: every step undone and redone restores the document exactly (the
// saved file compares byte for byte), generically, for any command.
#include "cmd_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// Has no document of its own, unlike SequenceTest. Each test makes one, because some need other
// options.
class UndoTest : public CmdTest {};

TEST_F(UndoTest, UndoAndRedoRestoreTheDocumentExactly) {
    SmallDoc d = SmallDoc::Make();
    qvh::UndoHistory history(d.db);
    // states[i] is the document after i steps, so states[0] is the untouched one and three
    // commands give four entries.
    std::vector<std::string> states{qvh::DocumentToJSON(d.doc)};
    ASSERT_EQ(MoveItem(d.db, d.rect1, {5, 7}), kSuccess);
    states.push_back(qvh::DocumentToJSON(d.doc));
    ASSERT_EQ(FillItem(d.db, d.rect2, ItemColor::RGB(0xff8800)), kSuccess);
    states.push_back(qvh::DocumentToJSON(d.doc));
    ASSERT_EQ(MoveItem(d.db, d.rect2, {-20, 0}), kSuccess);
    states.push_back(qvh::DocumentToJSON(d.doc));
    // Guards the comparisons below, which would prove little if the commands changed nothing in
    // the JSON.
    EXPECT_NE(states[0], states[1]);
    EXPECT_EQ(history.StepNames(), (std::vector<std::string>{"Move", "Set Fill Colour", "Move"}));

    // i runs 3, 2, 1, and undoing step i must give states[i - 1]. The loop stops at 1 because step
    // 0 does not exist and an unsigned i cannot go below zero.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(qvh::DocumentToJSON(d.doc), states[i - 1]) << "after undoing step " << i;
    }
    EXPECT_FALSE(history.CanUndo());
    // Undo with nothing left returns false, and the redo list below still holds all three steps.
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(history.RedoStepNames(), (std::vector<std::string>{"Move", "Set Fill Colour", "Move"}));
    // Goes the other way: redoing step i must give states[i] again, up to the last one.
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(qvh::DocumentToJSON(d.doc), states[i]) << "after redoing step " << i;
    }
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(UndoTest, ANewStepAfterUndoDropsWhatCouldBeRedone) {
    SmallDoc d = SmallDoc::Make();
    qvh::UndoHistory history(d.db);
    MoveItem(d.db, d.rect1, {1, 1});
    MoveItem(d.db, d.rect1, {1, 1});
    ASSERT_TRUE(history.Undo());
    // Asserted first, so that the check after the fill shows a change and not something that was
    // false all along.
    ASSERT_TRUE(history.CanRedo());
    FillItem(d.db, d.rect1, ItemColor::RGB(0x123456));
    EXPECT_FALSE(history.CanRedo());
    // The second move was undone and is dropped for good. The first one stays below the new fill.
    EXPECT_EQ(history.StepNames(), (std::vector<std::string>{"Move", "Set Fill Colour"}));
}

TEST_F(UndoTest, ObjectsMadeAndDeletedInAStepComeAndGoWithUndoAndRedo) {
    SmallDoc d = SmallDoc::Make();
    qvh::UndoHistory history(d.db);
    std::string before = qvh::DocumentToJSON(d.doc);
    UID layer = qvh::model::SpreadLayerFor(d.doc, d.spread1, d.layer, false);
    UID made{0};
    {
        SequencePtr sequence;
        sequence->SetName("Replace");
        qvh::model::ItemSpec params;
        params.kind = "ellipse";
        params.bounds = {0, 0, 50, 50};
        made = qvh::model::AddItem(d.doc, layer, params);
        // The rectangle is taken out of its parent before its UID is deleted, so the layer does
        // not go on listing a child that no longer exists.
        InterfacePtr<IHierarchy>(UIDRef(d.db, layer), IID_IHIERARCHY)->RemoveChild(d.rect1);
        EXPECT_TRUE(d.db->DeleteUID(d.rect1));
    }
    std::string after = qvh::DocumentToJSON(d.doc);
    // A deleted UID is no longer valid and reports class 0, but it is not forgotten: undo brings
    // the object back under the same UID.
    EXPECT_FALSE(d.db->IsValidUID(d.rect1));
    EXPECT_EQ(d.db->GetClass(d.rect1), ClassID{0});
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    EXPECT_TRUE(d.db->IsValidUID(d.rect1)) << "the deleted object is back under its UID";
    // Undo works in both directions within the one step: the object made in it disappears as the
    // deleted one returns.
    EXPECT_FALSE(d.db->IsValidUID(made));
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), after);
    // Redo makes the ellipse again under its first UID, so a UID noted during the step is good
    // once more.
    EXPECT_TRUE(d.db->IsValidUID(made));
}

TEST_F(UndoTest, AFailingCommandChangesNothingAndLeavesNoStep) {
    SmallDoc d = SmallDoc::Make();
    qvh::UndoHistory history(d.db);
    std::string before = qvh::DocumentToJSON(d.doc);
    // The fill command fills the first item, then finds a UID that is no page item.
    auto command = MakeCommand(kSetFillColorCmdBoss);
    UIDList items(d.db, d.rect1);
    // The order matters. With the rectangle first, one fill has been made when the spread is
    // refused, so there is something to roll back; with the spread first the test would show less.
    items.Append(d.spread1);
    command->SetItemList(items);
    InterfacePtr<IFillColorCmdData>(command.get(), IID_IFILLCOLORCMDDATA)->Set(ItemColor::RGB(0xabcdef));
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kFailure);
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kFailure);
    EXPECT_NE(ErrorUtils::ZQGetErrorString().find("is not a page item"), std::string::npos);
    EXPECT_EQ(command->GetCommandState(), ICommand::kNotDone);
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    EXPECT_TRUE(history.StepNames().empty());
    // While the error stands no command runs.
    EXPECT_EQ(MoveItem(d.db, d.rect1, {1, 1}), kFailure);
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    // The error is global and stays until it is cleared. The same move that was refused above then
    // succeeds.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(MoveItem(d.db, d.rect1, {1, 1}), kSuccess);
}

TEST_F(UndoTest, AStepThatChangedNothingIsNoStep) {
    SmallDoc d = SmallDoc::Make();
    qvh::UndoHistory history(d.db);
    // Both commands report success, since having nothing to change is no failure. They leave no
    // step and do not make the document modified.
    EXPECT_EQ(MoveItem(d.db, d.rect1, {0, 0}), kSuccess);
    EXPECT_EQ(FillItem(d.db, d.rect1, FillOf(d.db, d.rect1)), kSuccess);
    EXPECT_TRUE(history.StepNames().empty());
    EXPECT_FALSE(d.doc->IsModified());
}

TEST_F(UndoTest, TheDocumentIsModifiedUntilUndoneBackOrSaved) {
    SmallDoc d = SmallDoc::Make();
    qvh::UndoHistory history(d.db);
    EXPECT_FALSE(d.doc->IsModified());
    MoveItem(d.db, d.rect1, {3, 0});
    EXPECT_TRUE(d.doc->IsModified());
    history.Undo();
    // Undoing back to the starting state clears the flag without a save.
    EXPECT_FALSE(d.doc->IsModified());
    history.Redo();
    EXPECT_TRUE(d.doc->IsModified());
    std::string error;
    ASSERT_TRUE(qvh::SaveDocument(d.doc, (fFolder / "saved.qvdoc.json").string(), &error)) << error;
    // Saving moves the point that counts as unmodified to the state with the move in it.
    EXPECT_FALSE(d.doc->IsModified());
    history.Undo();
    // The same undo that cleared the flag before now sets it, because it leads away from the saved
    // state.
    EXPECT_TRUE(d.doc->IsModified());
}

TEST_F(UndoTest, AChangeOutsideACommandIsReportedAndCannotBeUndone) {
    SmallDoc d = SmallDoc::Make();
    // Calls the interface directly, with no command around it. The change is made and counts as a
    // modification, but it is logged as an assertion and leaves nothing to undo.
    InterfacePtr<ITransform>(UIDRef(d.db, d.rect1), IID_ITRANSFORM)->SetInnerToParentMatrix(ZQMatrix::Translation(1, 2));
    EXPECT_EQ(qvh::AssertionLog::Count("change outside a command"), 1) << qvh::test::AssertionTexts();
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
    EXPECT_TRUE(d.doc->IsModified());
}

TEST_F(UndoTest, ADatabaseThatKeepsNoUndoRecordsNothing) {
    // The false here turns undo off for the document's database, as the next two checks confirm.
    SmallDoc d = SmallDoc::Make({false});
    EXPECT_FALSE(d.db->KeepsUndo());
    EXPECT_EQ(d.db->GetUndoSupport(), nullptr);
    EXPECT_EQ(MoveItem(d.db, d.rect1, {5, 5}), kSuccess);
    EXPECT_EQ(MatrixOf(d.db, d.rect1), ZQMatrix::Translation(5, 5));
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
    EXPECT_TRUE(d.doc->IsModified());
    // Keeping no undo is not the same as changing outside a command, so nothing may be reported.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(UndoTest, ACommandThatIsNotRecordedLeavesTheHistoryAlone) {
    SmallDoc d = SmallDoc::Make();
    auto command = MakeCommand(kMoveCmdBoss);
    // Only the recording is switched off. The change still runs inside a command, so it is not
    // reported, though the database itself keeps undo.
    command->SetUndoability(ICommand::kUndoNotRequired);
    command->SetItemList(UIDList(d.db, d.rect1));
    InterfacePtr<IMoveCmdData>(command.get(), IID_IMOVECMDDATA)->Set({4, 4}, 0);
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_EQ(MatrixOf(d.db, d.rect1), ZQMatrix::Translation(4, 4));
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

} // namespace
