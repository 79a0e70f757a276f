// Scheduled commands: success at scheduling, processed by the loop as a step
// of their own, failures kept without blocking later commands, and the
// references the loop holds.
#include "../cmd/cmd_test_support.h"
#include "event_loop_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// Schedules commands through CmdUtils::ScheduleCommand and checks what a turn of the event loop
// does to the document, the undo history, the kept failures and the number of live commands. The
// document tests fill a command's item list and data before scheduling it, because Do runs later,
// inside Step or RunUntilIdle. The failure and lifetime tests put their behaviour into
// LoopTestCommand::onDo instead. That hook is static, so the fixtures clear it before and after
// each test. The last test has no fixture and sets up the assertion log itself.
class ScheduledCommandTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        DefineLoopTestBosses(fBosses);
        LoopTestCommand::onDo = nullptr;
    }
    void TearDown() override {
        LoopTestCommand::onDo = nullptr;
        CmdTest::TearDown();
    }
    qvh::EventLoop& loop() { return host().GetEventLoop(); }
};

TEST_F(ScheduledCommandTest, AScheduledCommandRunsInTheLoopAndUndoesAsOneStep) {
    SmallDoc d = SmallDoc::Make();
    qvh::UndoHistory history(d.db);
    std::string before = qvh::DocumentToJSON(d.doc);
    ZQMatrix matrix = MatrixOf(d.db, d.rect1);
    {
        auto command = MakeCommand(kMoveCmdBoss);
        command->SetItemList(UIDList(d.db, d.rect1));
        InterfacePtr<IMoveCmdData>(command.get(), IID_IMOVECMDDATA)->Set({5, 7}, 0);
        EXPECT_EQ(CmdUtils::ScheduleCommand(command.get(), 1), kSuccess);
        EXPECT_FALSE(command->IsDone()) << "scheduling does not process";
    }  // the caller's reference goes; the loop keeps its own
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    EXPECT_EQ(loop().PendingCommandCount(), 1u);
    EXPECT_TRUE(history.StepNames().empty());

    loop().Step();
    EXPECT_EQ(loop().PendingCommandCount(), 0u);
    EXPECT_NE(qvh::DocumentToJSON(d.doc), before);
    EXPECT_EQ(history.StepNames(), (std::vector<std::string>{"Move"}));
    // One undo brings back the earlier JSON and leaves nothing more to undo, so the command made a
    // single step.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
    EXPECT_EQ(MatrixOf(d.db, d.rect1), matrix);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << AssertionTexts();
}

TEST_F(ScheduledCommandTest, ScheduledCommandsRunInSchedulingOrderEachItsOwnStep) {
    SmallDoc d = SmallDoc::Make();
    qvh::UndoHistory history(d.db);
    auto move = MakeCommand(kMoveCmdBoss);
    move->SetItemList(UIDList(d.db, d.rect1));
    InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set({1, 1}, 0);
    auto fill = MakeCommand(kSetFillColorCmdBoss);
    fill->SetItemList(UIDList(d.db, d.rect2));
    InterfacePtr<IFillColorCmdData>(fill.get(), IID_IFILLCOLORCMDDATA)->Set(ItemColor::RGB(0x00ff00));
    // The fill is scheduled first although it was created second, so the expected names tell
    // scheduling order from creation order.
    CmdUtils::ScheduleCommand(fill.get());
    CmdUtils::ScheduleCommand(move.get());
    loop().RunUntilIdle();
    EXPECT_EQ(history.StepNames(), (std::vector<std::string>{"Set Fill Colour", "Move"}));
}

class ScheduledCommandLoopTest : public EventLoopTest {};

TEST_F(ScheduledCommandLoopTest, AFailureIsKeptAndClearedSoLaterCommandsStillRun) {
    int runs = 0;
    LoopTestCommand::onDo = [&] {
        // Sets an error in the first run alone; the second run leaves the global code as it finds
        // it.
        if (++runs == 1) ErrorUtils::ZQSetGlobalErrorCode(kCancel, "stopped by the test");
    };
    EXPECT_EQ(ScheduleTestCommand(), kSuccess);
    EXPECT_EQ(ScheduleTestCommand(), kSuccess);
    loop().Step();
    EXPECT_EQ(runs, 2) << "the second command is not blocked by the first one's error";
    ASSERT_EQ(loop().ScheduledCommandFailures().size(), 1u);
    auto& failure = loop().ScheduledCommandFailures()[0];
    EXPECT_EQ(failure.commandClass, kLoopTestCmdBoss);
    EXPECT_EQ(failure.name, "Loop Test");
    EXPECT_EQ(failure.code, kCancel);
    EXPECT_EQ(failure.text, "stopped by the test");
    // The error moved into the failure record and the global code was reset, which is what let the
    // second command run.
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kSuccess);

    // An error already set when the loop reaches the commands neither stops
    // them nor is lost.
    ErrorUtils::ZQSetGlobalErrorCode(kFailure, "earlier");
    // This third run sets no error, so the kFailure seen afterwards is the earlier one put back.
    // The failure count stays at 1, so that error is not blamed on the command.
    ScheduleTestCommand();
    loop().Step();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kFailure);
    EXPECT_EQ(ErrorUtils::ZQGetErrorString(), "earlier");
    EXPECT_EQ(loop().ScheduledCommandFailures().size(), 1u);
    loop().ClearScheduledCommandFailures();
    EXPECT_TRUE(loop().ScheduledCommandFailures().empty());
}

TEST_F(ScheduledCommandLoopTest, ANilCommandIsReportedAndPendingCommandsGoWithTheHost) {
    EXPECT_EQ(CmdUtils::ScheduleCommand(nullptr, 1), kFailure);
    EXPECT_EQ(qvh::AssertionLog::Count("CmdUtils::ScheduleCommand: nil command"), 1) << AssertionTexts();

    int runs = 0;
    LoopTestCommand::onDo = [&] { ++runs; };
    ScheduleTestCommand();
    ScheduleTestCommand();
    // ScheduleTestCommand gives up its own reference on return, so these two live objects hang on
    // the loop alone.
    EXPECT_EQ(LoopTestCommand::live, 2) << "the loop holds them";
    fHost->Shutdown();
    EXPECT_EQ(LoopTestCommand::live, 0) << "released at shutdown";
    EXPECT_EQ(runs, 0);
}

TEST(ScheduledCommandWithoutHostTest, IsReportedAndAnswersFailure) {
    qvh::AssertionLog::Clear();
    qvh::SetAssertionPrinting(false);
    // A non-null pointer to something that is no command: ScheduleCommand must notice the absent
    // loop before it uses the pointer.
    int notACommand = 0;
    EXPECT_EQ(CmdUtils::ScheduleCommand(reinterpret_cast<ICommand*>(&notACommand), 1), kFailure);
    EXPECT_EQ(qvh::AssertionLog::Count("there is no event loop"), 1);
    // The setting outlasts this test, so printing is turned on again for the tests that follow.
    qvh::SetAssertionPrinting(true);
}

} // namespace
