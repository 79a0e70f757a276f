// The session's purge notification (310) and drawing context, the
// paint-pass notice, the window-activated command (kWindowActivatedCmdBoss) and the
// view selection's close notice.
#include <vector>

#include "cmd/command.h"
#include "cmd/window_activated_cmd.h"
#include "ids/host_class_ids.h"
#include "om/boss.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "sel/selection.h"
#include "session/drawing_context.h"
#include "session/purge_notification.h"
#include "testkit/testkit.h"
#include "widgets/paint_pass.h"
#include "testkit/host_hooks.h"

namespace {

// Exercises the session's purge notification with recording procedures, and beside it the drawing
// context, the window-activated command and a boss that joins a paint-pass notice to a view
// selection. A procedure called by qvh::NotifyPurge appends its level and data pointer to the one
// list behind Calls, which the tests compare whole, so both order and number matter. The fixture
// empties that list and publishes the notification through gPurge, which lets a procedure change
// the registrations while it is being called.
struct Call {
    int32_t level;
    void* data;
    bool operator==(const Call&) const = default;
};
std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}
void RecordA(int32_t level, void* data) { Calls().push_back({level, data}); }

// A procedure receives just a level and a data pointer, so Meddling needs this to reach the
// notification. It takes no reference: the fixture's purge keeps the object, and TearDown nulls
// this first.
IPurgeNotification* gPurge = nullptr;
// Only the addresses count. As data pointers they tell apart registrations of the same procedure;
// the values are never read.
int gA = 1, gB = 2, gC = 3;
// Unregisters the second registration and registers a third while it runs.
void Meddling(int32_t level, void* data) {
    Calls().push_back({level, data});
    gPurge->UnregisterPurgeProc(&RecordA, &gB);
    gPurge->RegisterPurgeProc(&RecordA, &gC, 1);
}

class PurgeNotificationTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Calls().clear();
        purge = InterfacePtr<IPurgeNotification>(GetExecutionContextSession(), IID_IPURGENOTIFICATION);
        gPurge = purge.get();
    }
    void TearDown() override {
        gPurge = nullptr;
        // Released before the base class tears the host down, so the fixture holds no session
        // interface past that point.
        purge.reset();
        HostTest::TearDown();
    }
    InterfacePtr<IPurgeNotification> purge;
};

TEST_F(PurgeNotificationTest, RegisteredProceduresHearTheLevelInRegistrationOrder) {
    ASSERT_TRUE(purge);
    purge->RegisterPurgeProc(&RecordA, &gA, 1);
    purge->RegisterPurgeProc(&RecordA, &gB, 1);
    qvh::NotifyPurge(3);
    EXPECT_EQ(Calls(), (std::vector<Call>{{3, &gA}, {3, &gB}}));
    // Procedure and data together name a registration, so the one with &gB stays although it uses
    // the same RecordA.
    purge->UnregisterPurgeProc(&RecordA, &gA);
    Calls().clear();
    qvh::NotifyPurge(kPurgeLevelFreeMemory);
    EXPECT_EQ(Calls(), (std::vector<Call>{{5, &gB}}));
    EXPECT_EQ(purge->GetRegistrationCount(), 1);
}

TEST_F(PurgeNotificationTest, ARegistrationTwiceIsReportedAndKeptOnce) {
    purge->RegisterPurgeProc(&RecordA, &gA, 1);
    purge->RegisterPurgeProc(&RecordA, &gA, 1);
    EXPECT_EQ(qvh::AssertionLog::Count("registered already"), 1);
    EXPECT_EQ(purge->GetRegistrationCount(), 1);
    purge->UnregisterPurgeProc(&RecordA, &gB);  // never registered: nothing
    EXPECT_EQ(purge->GetRegistrationCount(), 1);
}

TEST_F(PurgeNotificationTest, ChangesDuringANotificationTakeEffectSafely) {
    purge->RegisterPurgeProc(&Meddling, &gA, 1);
    purge->RegisterPurgeProc(&RecordA, &gB, 1);
    qvh::NotifyPurge(2);
    // The second was unregistered before its turn; the third waits.
    EXPECT_EQ(Calls(), (std::vector<Call>{{2, &gA}}));
    Calls().clear();
    // Left registered, Meddling would run again and record {2, &gA}; now the registration for &gC,
    // made during the first pass, is the one left.
    purge->UnregisterPurgeProc(&Meddling, &gA);
    qvh::NotifyPurge(2);
    EXPECT_EQ(Calls(), (std::vector<Call>{{2, &gC}}));
}

TEST_F(PurgeNotificationTest, TheDrawingContextKeepsOneRecordUntilReset) {
    InterfacePtr<ISessionDrawingContext> context(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->GetDrawingMode(), ISessionDrawingContext::kNoDrawingMode);
    int window = 0;
    auto* windowObject = reinterpret_cast<IZQUnknown*>(&window);  // only handed back, never called
    context->RecordDrawingWindow(ISessionDrawingContext::kOtherWindowMode, windowObject);
    EXPECT_EQ(context->GetDrawingMode(), ISessionDrawingContext::kOtherWindowMode);
    EXPECT_EQ(context->GetDrawingWindow(), windowObject);
    context->ResetDrawingWindow(nullptr);
    EXPECT_EQ(context->GetDrawingMode(), ISessionDrawingContext::kNoDrawingMode);
    EXPECT_EQ(context->GetDrawingWindow(), nullptr);
    // The count is of records made, so the reset leaves it at 1 though mode and window are back to
    // their empty state.
    EXPECT_EQ(context->GetRecordCount(), 1);
}

TEST_F(PurgeNotificationTest, TheWindowActivatedCommandIsDoneAndCounted) {
    // The test compares against a starting count, so commands processed earlier don't matter.
    const int before = qvh::test::WindowActivatedCmdCount();
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kWindowActivatedCmdBoss));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->GetUndoability(), ICommand::kUndoNotRequired);
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_TRUE(command->IsDone());
    EXPECT_EQ(qvh::test::WindowActivatedCmdCount(), before + 1);
}

constexpr ClassID kNoticeTestBoss{0xF0ED21};

TEST_F(PurgeNotificationTest, APaintPassNoticeCountsAndAClosedViewSelectionStartsAfresh) {
    // Both interfaces sit on one boss, which lets the test get from the notice to the selection by
    // a query.
    fBosses.Define({{kNoticeTestBoss,
                     std::nullopt,
                     {{IID_IPAINTPASSNOTICE, kPaintPassNoticeImpl}, {IID_IVIEWSELECTION, kViewSelectionImpl}}}});
    InterfacePtr<IPaintPassNotice> notice(CreateObject2<IPaintPassNotice>(kNoticeTestBoss));
    ASSERT_TRUE(notice);
    notice->PaintPassEnded();
    notice->PaintPassEnded();
    EXPECT_EQ(notice->GetEndedPassCount(), 2);

    InterfacePtr<IViewSelection> selection(notice.get(), IID_IVIEWSELECTION);
    InterfacePtr<ISelectionManager> first(selection->QuerySelectionManager());
    selection->ViewClosed();
    InterfacePtr<ISelectionManager> second(selection->QuerySelectionManager());
    // The first manager is still held here, so its address can't have been freed and used again;
    // differing pointers do mean a new manager.
    EXPECT_NE(first.get(), second.get());
}

} // namespace
