// The badges a paint of the view draws come from an index of the items
// that may show one, gathered again whenever the document changes. A lock
// shows on an item from the moment it is locked to the moment it is
// unlocked, through undo and redo, though the index was first gathered
// while the item showed none; a badge whose item cannot show it is not
// drawn, and one that can is, as before there was an index.
#include "adornments_test_support.h"

#include "../utils/layout_ui_utils_test_support.h"

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "doc/lock_state.h"
#include "doc/page_item_notices.h"
#include "handles/AdornmentDrawing.h"
#include "testkit/host_hooks.h"

namespace adornments_test {
namespace {

class BadgeIndexTest : public BadgesTest {
protected:
    // The paint asks the layout utilities for the spreads the view shows.
    void SetUp() override {
        BadgesTest::SetUp();
        if (!layout_ui_utils_test::UtilsBossHasLayoutUIUtils()) layout_ui_utils_test::DefineLayoutUIUtils(fBosses);
        ASSERT_TRUE(Utils<ILayoutUIUtils>());
        // Every item carries the lock, as the plug-in's resources give it.
        for (UID item : {kLockedRect, kLockedGroup, kLockedMember, kUnlockedMember, kMissingBoldField, kInstalledField,
                         kCartFrame, kInSyncFrame, kUnusableField}) {
            InterfacePtr<IPageItemAdornmentList> list(Ref(item), IID_IPAGEITEMADORNMENTLIST);
            ASSERT_TRUE(list);
            list->AddAdornment(kLockAdornmentBoss, kAdornmentOrderOverItem);
        }
    }
    // The images the view's badges paint over everything the view shows.
    size_t BadgeImages() {
        qvh::test::RecordingPort port;
        ViewPortGraphicsContext context(&port, view->GetContentToWindowMatrix(), view, nullptr);
        port.Clear();
        handles::DrawViewAdornments(&context, ZQRect{-1e5, -1e5, 1e5, 1e5});
        return port.CallsNamed("DrawImage").size();
    }
    void SetLocked(UID item, bool locked) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetLockCmdBoss));
        InterfacePtr<IIntData> on(command.get(), IID_IINTDATA);
        ASSERT_TRUE(command && on);
        on->Set(locked ? 1 : 0);
        UIDList list(db);
        list.Append(item);
        command->SetItemList(list);
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    }
    bool Locked(UID item) const {
        InterfacePtr<ILockState> lock(Ref(item), IID_ILOCKSTATE);
        return lock && lock->IsLocked();
    }
};

TEST_F(BadgeIndexTest, ALockShowsFromTheLockToTheUnlockThroughUndoAndRedo) {
    // The cart frame is not locked: the paint that gathers the index finds
    // no lock to show on it, and those of the locked rectangle and group.
    ASSERT_FALSE(Locked(kCartFrame));
    const size_t unlocked = BadgeImages();
    EXPECT_EQ(unlocked, 2u);
    qvh::UndoHistory history(db);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool locked;
    };
    const Step steps[] = {
        {"locked", [&] { SetLocked(kCartFrame, true); }, true},
        {"the lock undone", [&] { ASSERT_TRUE(history.Undo()); }, false},
        {"the lock redone", [&] { ASSERT_TRUE(history.Redo()); }, true},
        {"unlocked", [&] { SetLocked(kCartFrame, false); }, false},
        {"the unlock undone", [&] { ASSERT_TRUE(history.Undo()); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_EQ(Locked(kCartFrame), step.locked);
        EXPECT_EQ(BadgeImages(), unlocked + (step.locked ? 1 : 0));
    }
}

// The index keeps an item for a badge only where the badge may draw: the
// lock of a locked item, the warning of a form field, and nothing for the
// lock of an unlocked item or the warning of a frame that is no field.
TEST_F(BadgeIndexTest, EachBadgeTellsWhetherItMayDrawForAnItemAndHowFarItReaches) {
    struct Case {
        const char* name;
        ClassID badge;
        UID item;
        bool mayDraw;
    };
    const Case cases[] = {
        {"the lock of a locked item", kLockAdornmentBoss, kLockedRect, true},
        {"the lock of an unlocked member of a locked group", kLockAdornmentBoss, kUnlockedMember, false},
        {"the lock of an unlocked frame", kLockAdornmentBoss, kCartFrame, false},
        {"the warning of a field whose font is missing", kFormFieldMissingFontAdornmentBoss, kMissingBoldField, true},
        {"the warning of a field whose font is installed", kFormFieldMissingFontAdornmentBoss, kInstalledField, true},
        {"the warning of a frame that is no field", kFormFieldMissingFontAdornmentBoss, kCartFrame, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<IAdornmentShape> badge(static_cast<IAdornmentShape*>(CreateObject(c.badge, IID_IADORNMENTSHAPE)));
        auto* indexed = dynamic_cast<handles::IndexedBadge*>(badge.get());
        ASSERT_TRUE(indexed);
        InterfacePtr<IShape> shape = Shape(c.item);
        ASSERT_TRUE(shape);
        EXPECT_EQ(indexed->MayDrawFor(shape.get()), c.mayDraw);
        EXPECT_EQ(indexed->WindowReach(), std::optional<ZQReal>(handles::kIconBadgeReach));
    }
}

// The index a paint keeps follows each edit by the items it changed: after
// every edit, undo and redo it holds what gathering it afresh finds, item by
// item, in drawing order, filed where a paint looks for them.
TEST_F(BadgeIndexTest, TheKeptIndexHoldsWhatGatheringAfreshFindsAfterEachEdit) {
    InterfacePtr<IHierarchy> rect(Ref(kLockedRect), IID_IHIERARCHY);
    ASSERT_TRUE(rect);
    const UID spread = rect->GetSpreadUID(), layer = rect->GetParentUID();
    qvh::UndoHistory history(db);
    auto process = [&](ClassID command, const std::vector<UID>& items, auto&& fill) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(command));
        ASSERT_TRUE(cmd);
        UIDList list(db);
        for (UID item : items) list.Append(item);
        cmd->SetItemList(list);
        fill(cmd.get());
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
    };
    auto none = [](ICommand*) {};
    auto move = [&](std::vector<UID> items) {
        process(kMoveCmdBoss, items, [](ICommand* cmd) {
            InterfacePtr<IMoveCmdData>(cmd, IID_IMOVECMDDATA)->Set({40, -25}, 0);
        });
    };
    UID added = kInvalidUID;
    struct Edit {
        const char* name;
        std::function<void()> act;
    };
    const Edit edits[] = {
        {"a locked item moved", [&] { move({kLockedRect}); }},
        {"a locked group moved with its members", [&] { move({kLockedGroup}); }},
        {"an unlocked frame locked", [&] { SetLocked(kCartFrame, true); }},
        {"the lock undone", [&] { ASSERT_TRUE(history.Undo()); }},
        {"the lock redone", [&] { ASSERT_TRUE(history.Redo()); }},
        {"a locked item added",
         [&] {
             InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
             ASSERT_TRUE(cmd);
             qvh::model::ItemSpec spec;
             spec.kind = "rect";
             spec.bounds = {300, 300, 360, 340};
             spec.locked = true;
             InterfacePtr<INewPageItemCmdData>(cmd.get(), IID_INEWPAGEITEMCMDDATA)->Set(Ref(layer), spec);
             cmd->SetItemList(UIDList(db));
             ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
             ASSERT_FALSE(cmd->GetItemList()->IsEmpty());
             added = cmd->GetItemList()->At(0);
         }},
        {"the added item moved", [&] { move({added}); }},
        {"two items grouped", [&] { process(kGroupPageItemsCmdBoss, {kLockedRect, kCartFrame}, none); }},
        {"the grouping undone", [&] { ASSERT_TRUE(history.Undo()); }},
        {"the added item deleted", [&] { process(kDeletePageItemsCmdBoss, {added}, none); }},
        {"the deletion undone", [&] { ASSERT_TRUE(history.Undo()); }},
        {"the deletion redone", [&] { ASSERT_TRUE(history.Redo()); }},
        {"the moves undone", [&] {
             while (history.Undo()) {
             }
         }},
        {"the moves redone", [&] {
             while (history.Redo()) {
             }
         }},
    };
    BadgeImages();   // the index is gathered by a paint, then kept
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.act();
        BadgeImages();
        const std::vector<handles::FiledBadgeItem> kept = handles::FiledBadgeItems(db, spread, false);
        EXPECT_EQ(kept, handles::FiledBadgeItems(db, spread, true));
        EXPECT_FALSE(kept.empty());
    }
}

} // namespace
} // namespace adornments_test
