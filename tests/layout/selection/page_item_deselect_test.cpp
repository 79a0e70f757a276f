// A layout view lets items go from its selection when they are locked (while
// the session keeps locked items out of selections) or hidden: the host's
// lock and show-and-hide commands on a fixture document opened in a layout
// window, as a user's Object menu runs them.
#include "../hittest/fixture_window_support.h"

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "om/utils.h"
#include "public/interfaces/ILayoutController.h"
#include "widgets/rollover_state.h"
#include "testkit/host_hooks.h"

namespace {

using UIDs = std::vector<UID>;

// The small fixture's second spread: group 210 holding 211 and 212, image 213,
// path 214.
constexpr UID kGroup{210}, kMember{211}, kOtherMember{212}, kImage{213}, kPath{214};

class PageItemDeselectTest : public fixture_window::FixtureWindowTest {
protected:
    PageItemDeselectTest() : FixtureWindowTest("small.qvdoc.json") {}
    void TearDown() override {
        Utils<IInterfacePrefsUtils> prefs;
        if (prefs) prefs->SetPreventsSelectingLockedItems(1);
        FixtureWindowTest::TearDown();
    }
    // Locks (1) or unlocks (0) `items`, or hides or shows them: one step.
    ErrorCode Process(ClassID commandClass, int32 value, const UIDs& items) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
        EXPECT_TRUE(command);
        if (!command) return kFailure;
        if (InterfacePtr<IIntData> data(command.get(), IID_IINTDATA); data) data->Set(value);
        if (InterfacePtr<IBoolData> data(command.get(), IID_IBOOLDATA); data) data->Set(value ? 1 : 0);
        UIDList list(db);
        for (UID u : items) list.Append(u);
        command->SetItemList(list);
        return CmdUtils::ProcessCommand(command.get());
    }
    bool Locked(UID item) { return Item<IPageItemData>(item, IID_IPAGEITEMDATA)->IsLocked() != 0; }
    bool Visible(UID item) { return Item<IPageItemData>(item, IID_IPAGEITEMDATA)->IsVisible() != 0; }
    // Brings the fixture's second spread into the view as a user does (once
    // a test), and selects `items` there.
    void SelectOnSecondSpread(const UIDs& items) {
        InterfacePtr<ILayoutControlData> data(main.view, IID_ILAYOUTCONTROLDATA);
        ASSERT_TRUE(data);
        InterfacePtr<ISpreadList> spreads(main.document, IID_ISPREADLIST);
        const UID second = spreads->GetNthSpreadUID(1);
        if (data->GetSpreadRef().GetUID() != second) {
            InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
            InterfacePtr<ILayoutCmdData> cmdData(command.get(), IID_ILAYOUTCMDDATA);
            ASSERT_TRUE(command && cmdData);
            cmdData->Set(GetUIDRef(main.document), data.get());
            command->SetItemList(UIDList(db, second));
            ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        }
        Select(items);
        ASSERT_EQ(Selection(), items);
    }
};

// Which items leave the selection: the locked or hidden ones and those
// holding them; a lock leaves the selection alone while the session lets
// locked items be selected, an unlock and a show never deselect.
TEST_F(PageItemDeselectTest, LockingOrHidingSelectedItemsDeselectsThemAndWhatHoldsThem) {
    struct Case {
        const char* what;
        UIDs selected;
        ClassID command;
        int32 value;
        UIDs items;
        bool lockedKeptOut;
        UIDs after;
    } cases[] = {
        {"locking one of two", {kImage, kPath}, kSetLockCmdBoss, 1, {kImage}, true, {kPath}},
        {"hiding one of two", {kImage, kPath}, kShowHideCmdBoss, 0, {kPath}, true, {kImage}},
        {"locking a selected group's member", {kGroup}, kSetLockCmdBoss, 1, {kMember}, true, {kGroup}},
        {"hiding a group with its members selected", {kMember, kOtherMember}, kShowHideCmdBoss, 0, {kGroup}, true, {}},
        {"locking what is not selected", {kImage}, kSetLockCmdBoss, 1, {kPath}, true, {kImage}},
        {"locking while locked items may be selected", {kImage, kPath}, kSetLockCmdBoss, 1, {kImage}, false,
         {kImage, kPath}},
        {"hiding while locked items may be selected", {kImage, kPath}, kShowHideCmdBoss, 0, {kImage}, false, {kPath}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Utils<IInterfacePrefsUtils> prefs;
        ASSERT_TRUE(prefs);
        prefs->SetPreventsSelectingLockedItems(c.lockedKeptOut ? 1 : 0);
        SelectOnSecondSpread(c.selected);
        ASSERT_EQ(Process(c.command, c.value, c.items), kSuccess) << ErrorUtils::ZQGetErrorString();
        EXPECT_EQ(Selection(), c.after);
        ASSERT_TRUE(qvh::UndoHistory(db).Undo());
        for (UID u : c.items) EXPECT_TRUE(!Locked(u) && Visible(u)) << u.Get();
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(PageItemDeselectTest, UnlockingAndShowingKeepTheSelection) {
    SelectOnSecondSpread({kImage, kPath});
    ASSERT_EQ(Process(kSetLockCmdBoss, 0, {kImage}), kSuccess);
    ASSERT_EQ(Process(kShowHideCmdBoss, 1, {kPath}), kSuccess);
    EXPECT_EQ(Selection(), (UIDs{kImage, kPath}));
}

// The lock is one step "Lock" that Undo takes back whole: the item is
// unlocked again and can be selected again, which it could not while locked.
TEST_F(PageItemDeselectTest, ALockIsOneStepThatUndoTakesBack) {
    SelectOnSecondSpread({kImage});
    ASSERT_EQ(Process(kSetLockCmdBoss, 1, {kImage}), kSuccess);
    EXPECT_TRUE(Selection().empty());
    ASSERT_FALSE(qvh::UndoHistory(db).StepNames().empty());
    EXPECT_EQ(qvh::UndoHistory(db).StepNames().back(), "Lock");
    Select({kImage});
    EXPECT_TRUE(Selection().empty()) << "a locked item stays out of the selection";
    ASSERT_TRUE(qvh::UndoHistory(db).Undo());
    EXPECT_FALSE(Locked(kImage));
    Select({kImage});
    EXPECT_EQ(Selection(), (UIDs{kImage}));
    ASSERT_TRUE(qvh::UndoHistory(db).Redo());
    EXPECT_TRUE(Locked(kImage));
}

// After a lock or a hide the whole view is drawn again (the handles go, the
// lock's badge comes), whether or not anything was selected.
TEST_F(PageItemDeselectTest, ALockOrAHideRedrawsTheWholeView) {
    InterfacePtr<ILayoutController> controller(main.view, IID_ILAYOUTCONTROLLER);
    ASSERT_TRUE(controller);
    auto clear = [&] {
        controller->ClearContentRegion();
        controller->ClearOverlayRegion();
    };
    SelectOnSecondSpread({});
    clear();
    controller->InvalidateContentRect(nullptr, false);
    const ZQRect whole = controller->GetInvalidBounds();
    ASSERT_FALSE(whole.IsEmpty());
    for (ClassID command : {kSetLockCmdBoss, kShowHideCmdBoss}) {
        SCOPED_TRACE(command.Get());
        clear();
        ASSERT_EQ(Process(command, command == kSetLockCmdBoss ? 1 : 0, {kPath}), kSuccess);
        EXPECT_EQ(controller->GetInvalidBounds(), whole);
        ASSERT_TRUE(qvh::UndoHistory(db).Undo());
    }
}

} // namespace
