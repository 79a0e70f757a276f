// The Object menu's Group and Ungroup on a layout window's selection: when
// they are enabled, what they make of the document, that each is one undo
// step, and what they do when they would need the user's word first.
#include <gtest/gtest.h>

#include <optional>

#include "../selection/editing_fixture.h"
#include "group/GroupComponent.h"
#include "cmd/command_data.h"
#include "om/object_model.h"
#include "public/ids/LayoutUIActionIDs.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "runtime/assert.h"
#include "sel/group_suites.h"
#include "session/action_manager.h"
#include "session/alerts.h"
#include "session/application.h"
#include "session/dialogs.h"
#include "session/edit_menu.h"
#include "session/workspace.h"
#include "widgets/control_view.h"
#include "widgets/rollover_state.h"
#include "widgets/widget_data.h"

namespace {

using namespace editing_fixture;

// Drives Group and Ungroup on a prepared document through the Object menu, as a user would, and
// compares the document before and after. SetUp makes the view context the menu calls need and
// fetches the group suite from csb. The tests share these items: 300 and 301, which group without
// a question while neither is locked; 303, on another layer than 300; 310, a group holding 311 and
// 312; and 320, a group with effects. Json() snapshots the document, Describe() an item's look,
// and ItemsOfLayer() the stacking order.
class GroupComponentTest : public EditingTest {
protected:
    std::string DocumentFile() const override {
        return std::string(QV_TEST_HOST_FIXTURES_DIR) + "/grouping.qvdoc.json";
    }
    void SetUp() override {
        // The base goes first because view and csb, used below, come from it. A failed ASSERT here
        // keeps the test body from running with a null context or suite.
        EditingTest::SetUp();
        Utils<ISelectionUtils> utils;
        context = utils->MakeViewContextView(view);
        ASSERT_TRUE(context);
        groups.reset(static_cast<IGroupItemSuite*>(csb->QueryInterface(IID_IGROUPITEMSUITE)));
        ASSERT_TRUE(groups);
    }
    void TearDown() override {
        // The suite was obtained from csb, so it is let go before the base tears down what stands
        // behind it.
        groups.reset();
        EditingTest::TearDown();
    }
    // What the Object menu's item did ("done", "not enabled").
    std::string Menu(const std::string& item) {
        // The call's own success is expected here and its reason printed on failure. What the item
        // did is handed back, so a disabled item shows up in the caller's comparison with "done".
        std::string result, why;
        EXPECT_TRUE(qvh::EditMenu::PerformMenuItem(context, "Object", item, {}, &result, &why)) << why;
        return result;
    }
    // Undo and redo go through the Edit menu too, so a "done" also shows that the item was enabled
    // at that moment.
    std::string Undo() {
        std::string result, why;
        EXPECT_TRUE(qvh::EditMenu::PerformMenuItem(context, "Edit", "Undo", {}, &result, &why)) << why;
        return result;
    }
    std::string Redo() {
        std::string result, why;
        EXPECT_TRUE(qvh::EditMenu::PerformMenuItem(context, "Edit", "Redo", {}, &result, &why)) << why;
        return result;
    }
    std::vector<std::string> Spread() const {
        std::vector<std::string> out;
        for (UID layer : {UID{10}, UID{12}})
            for (UID uid : ItemsOfLayer(UID{100}, layer)) out.push_back(Describe(db, uid));
        return out;
    }
    // Keeps the ids in the order given, so two Describe() results over the same list can be
    // compared entry by entry.
    UIDList List(std::initializer_list<UID> uids) const {
        UIDList list(db);
        for (UID uid : uids) list.Append(uid);
        return list;
    }
    IActiveContext* context = nullptr;
    InterfacePtr<IGroupItemSuite> groups;
};

// Group needs at least two selected items and Ungroup at least one group among them. An ordinary
// item beside the group does not disable Ungroup: 300 with 310 enables both.
TEST_F(GroupComponentTest, GroupAndUngroupAreEnabledForWhatTheyCanActOn) {
    struct Case {
        std::vector<UID> selected;
        bool group, ungroup;
    };
    const Case cases[] = {
        {{}, false, false},
        {{UID{300}}, false, false},
        {{UID{300}, UID{301}}, true, false},
        {{UID{310}}, false, true},
        {{UID{300}, UID{310}}, true, true},
    };
    Utils<ISelectionUtils> utils;
    for (const Case& c : cases) {
        UIDList list(db);
        for (UID uid : c.selected) list.Append(uid);
        // Replacing drops the selection of the case before, and the empty list of the first case
        // leaves nothing selected.
        suite->SelectPageItems(list, Selection::kReplace, Selection::kDontScroll);
        ActionStateList states;
        // The order of adding fixes the indices read below: 0 is Group and 1 is Ungroup.
        states.AddAction(kGroupActionID);
        states.AddAction(kUngroupActionID);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IActionManager> actions(application->QueryActionManager());
        actions->UpdateActionStates(context, states);
        // Only the enabled bit is compared, so other state bits may be set without failing the
        // case. The printed length helps tell which selection failed.
        EXPECT_EQ((states.GetNthActionState(0) & kActionEnabled) != 0, c.group) << list.Length();
        EXPECT_EQ((states.GetNthActionState(1) & kActionEnabled) != 0, c.ungroup) << list.Length();
    }
}

TEST_F(GroupComponentTest, GroupingMakesOneUndoStepAndKeepsTheItemsWhereTheyWere) {
    const std::string before = Json();
    const std::vector<std::string> look = Describe(List({UID{300}, UID{301}}));
    // Selected in reverse on purpose: finding 300 before 301 in the group below shows that the
    // order comes from the stacking and not from the order of selection.
    Select({UID{301}, UID{300}});
    // Read after the selection is made, so that whatever selecting adds to the history is not
    // counted as part of grouping.
    const std::vector<std::string> steps = History().StepNames();
    EXPECT_EQ(Menu("Group"), "done");
    // The group is selected and holds the two in their stacking order, each
    // where it was on the spread.
    ASSERT_EQ(Selected().size(), 1u);
    const UID group = Selected()[0];
    InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(group, IID_IHIERARCHY)));
    ASSERT_TRUE(node);
    // Fatal, because the child lookups that follow rely on both indices being there.
    ASSERT_EQ(node->GetChildCount(), 2);
    EXPECT_EQ(node->GetChildUID(0), UID{300});
    EXPECT_EQ(node->GetChildUID(1), UID{301});
    EXPECT_EQ(Describe(List({UID{300}, UID{301}})), look);
    // One step more, named after the action; the selection joins it.
    const std::vector<std::string> after = History().StepNames();
    ASSERT_EQ(after.size(), steps.size() + 1);
    EXPECT_EQ(after.back(), "Group");
    EXPECT_EQ(Undo(), "done");
    EXPECT_EQ(Json(), before);
    EXPECT_EQ(Redo(), "done");
    // Reads through the interface obtained before the undo, so the group is looked at again
    // through the same pointer after it was undone and redone.
    EXPECT_EQ(node->GetChildCount(), 2);
}

TEST_F(GroupComponentTest, UngroupingFreesTheChildrenOfATransformedGroupWhereTheyWere) {
    const std::string before = Json();
    const std::vector<std::string> look = Describe(List({UID{311}, UID{312}}));
    // The order has to be taken while 310 is still in the layer, since the expected order is
    // derived from it below.
    const std::vector<UID> layer = ItemsOfLayer(UID{100}, UID{10});
    Select({UID{310}});
    EXPECT_EQ(Menu("Ungroup"), "done");
    EXPECT_EQ(Selected(), (std::vector<UID>{UID{311}, UID{312}}));
    // The group itself must be gone from the database, not just emptied of its children.
    EXPECT_FALSE(db->IsValidUID(UID{310}));
    // The children take the group's place in the stacking order.
    std::vector<UID> expected;
    // Puts 311 and 312 where 310 stood and keeps all other items in order: a layer of 300, 310,
    // 301 would become 300, 311, 312, 301.
    for (UID uid : layer) {
        if (uid == UID{310}) {
            expected.push_back(UID{311});
            expected.push_back(UID{312});
        } else {
            expected.push_back(uid);
        }
    }
    EXPECT_EQ(ItemsOfLayer(UID{100}, UID{10}), expected);
    EXPECT_EQ(Describe(List({UID{311}, UID{312}})), look);
    EXPECT_EQ(Undo(), "done");
    EXPECT_EQ(Json(), before);
}

TEST_F(GroupComponentTest, ASelectionThatNeedsTheUsersWordOpensTheGroupAlertsFirst) {
    // A locked item opens the group alert, items on two layers the
    // overrideable one; both, the group alert first and, once it has closed,
    // the overrideable one, told which button closed the first. Nothing is
    // grouped before the user answers.
    struct Case {
        std::vector<UID> selected;
        bool locked, layers;
        // Answers laid ready before the menu item runs. With none left, a dialog stays open for
        // the test to inspect.
        std::vector<qvh::AlertAnswer> script;
        std::vector<uint32_t> answered;  // the dialogs answered while grouping
        uint32_t open;                   // the dialog left open for the user
    };
    // In the last case 301 is locked and 303 lies on another layer. The one scripted answer,
    // button 1, closes dialog 3000, so 3000 is listed as answered; nothing is left for 3050, which
    // stays open. The first two cases script nothing, so their single dialog stays open.
    const Case cases[] = {
        {{UID{300}, UID{301}}, true, false, {}, {}, 3000},
        {{UID{300}, UID{303}}, false, true, {}, {}, 3050},
        {{UID{300}, UID{301}, UID{303}}, true, true, {{"", 1}}, {3000}, 3050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "locked " << c.locked << ", layers " << c.layers);
        UIDList list(db);
        for (UID uid : c.selected) list.Append(uid);
        suite->SelectPageItems(list, Selection::kReplace, Selection::kDontScroll);
        // Items locked while they are selected stay selected while the
        // session lets locked items be selected.
        Utils<IInterfacePrefsUtils> prefs;
        ASSERT_TRUE(prefs);
        prefs->SetPreventsSelectingLockedItems(0);
        if (c.locked) {
            InterfacePtr<ICommand> lock(CmdUtils::CreateCommand(kSetLockCmdBoss));
            InterfacePtr<IIntData> on(lock.get(), IID_IINTDATA);
            ASSERT_TRUE(lock && on);
            on->Set(1);
            lock->SetItemList(List({UID{301}}));
            ASSERT_EQ(CmdUtils::ProcessCommand(lock.get()), kSuccess);
            // Makes sure that locking did not drop 301 from the selection. Otherwise Group would
            // act on fewer items and the case would test something else.
            ASSERT_EQ(Selected().size(), c.selected.size());
        }
        // The suite's own two findings are checked before the menu is used, which separates a
        // wrong finding from a wrong choice of alert.
        EXPECT_EQ(groups->GroupHasLockedItems() != 0, c.locked);
        EXPECT_EQ(groups->GroupSpansLayers() != 0, c.layers);
        // The record of answered dialogs must start empty: the case before ended by cancelling a
        // dialog, and that answer would otherwise be counted in this case.
        qvh::AlertScript::Clear();
        qvh::AlertScript::Set(c.script);
        qvh::AssertionLog::Clear();
        // Taken after the lock was set, so the comparisons below see only what Group and its
        // dialogs do.
        const std::string before = Json();
        // "done" says that the action ran, not that a group was made; the unchanged document on
        // the next line shows that it is still waiting.
        EXPECT_EQ(Menu("Group"), "done");
        EXPECT_EQ(Json(), before);
        EXPECT_EQ(qvh::AssertionLog::Count("unscripted dialog"), 0);
        std::vector<uint32_t> answered;
        for (const qvh::AlertRecord& r : qvh::AlertScript::Shown()) answered.push_back(r.dialog);
        EXPECT_EQ(answered, c.answered);
        const std::vector<IDialog*> open = qvh::Dialogs::Open();
        // Fatal, since open[0] is used from here on. Exactly one open dialog also means that the
        // two alerts are never up together here.
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->GetResource().id, RsrcID{c.open});
        EXPECT_EQ(open[0]->GetResource().plugin, kLayoutUIPluginID);
        const auto buttons = qvh::Dialogs::Buttons(open[0]);
        ASSERT_EQ(buttons.size(), 3u);
        EXPECT_EQ(buttons[0]->GetWidgetID(), WidgetID{1538});
        EXPECT_EQ(buttons[1]->GetWidgetID(), WidgetID{1539});
        // The first two button ids are the same in both dialogs; the third differs, so it also
        // depends on which of the two is open.
        EXPECT_EQ(buttons[2]->GetWidgetID(), WidgetID{c.open == 3000 ? 118894u : 118889u});
        EXPECT_FALSE(qvh::Dialogs::Message(open[0]).empty());
        // The overrideable alert after the group alert holds what closed
        // the group alert (nothing records it yet: the alerts' own
        // observers would).
        InterfacePtr<IWidgetIDData> handedOn(open[0]->GetDialogPanel(), IID_IWIDGETIDDATA);
        ASSERT_TRUE(handedOn);
        EXPECT_EQ(handedOn->Get(), WidgetID{0});
        // The user's Cancel closes it, and the document stays as it was.
        qvh::AlertScript::Set({{"", 2}});
        // Exactly one answer is used up and nothing is open afterwards, so cancelling one alert
        // does not bring up the other.
        EXPECT_EQ(qvh::Dialogs::AnswerOpenDialogs(), 1);
        EXPECT_TRUE(qvh::Dialogs::Open().empty());
        EXPECT_EQ(Json(), before);
        // The cases share one document, so 301 is unlocked again; otherwise its lock would carry
        // over into the cases that follow.
        if (c.locked) {
            InterfacePtr<ICommand> unlock(CmdUtils::CreateCommand(kSetLockCmdBoss));
            InterfacePtr<IIntData> off(unlock.get(), IID_IINTDATA);
            off->Set(0);
            unlock->SetItemList(List({UID{301}}));
            ASSERT_EQ(CmdUtils::ProcessCommand(unlock.get()), kSuccess);
        }
    }
    // The script is not owned by the fixture, so it is emptied rather than left for a later test.
    qvh::AlertScript::Clear();
}

TEST_F(GroupComponentTest, ItemsOnTwoLayersAreGroupedOnTheFrontmostItemsLayer) {
    const std::vector<std::string> look = Describe(List({UID{300}, UID{303}}));
    Select({UID{300}, UID{303}});
    // Calls the suite directly. Through the menu this selection would stop at the alert for items
    // on two layers, as the test above shows.
    ASSERT_EQ(groups->GroupSelection(), kSuccess);
    const UID group = Selected().at(0);
    // The group is the only item left directly on layer 12, so 303 has moved inside it and 300 has
    // followed from its own layer.
    EXPECT_EQ(ItemsOfLayer(UID{100}, UID{12}), std::vector<UID>{group});
    EXPECT_EQ(Describe(List({UID{300}, UID{303}})), look);
}

TEST_F(GroupComponentTest, TheUngroupSuiteCountsTheGroupsAndThoseWithEffects) {
    InterfacePtr<IUngroupSuite> ungroup(static_cast<IUngroupSuite*>(csb->QueryInterface(IID_IUNGROUPSUITE)));
    ASSERT_TRUE(ungroup);
    struct Case {
        std::vector<UID> selected;
        int32 groups, effects;
    };
    // Both numbers cover the selected groups only: 310, 320 and 300 give two groups, one of them
    // with effects, and the plain item 300 counts in neither.
    for (const Case& c : {Case{{UID{300}}, 0, 0}, Case{{UID{310}}, 1, 0}, Case{{UID{320}}, 1, 1},
                          Case{{UID{310}, UID{320}, UID{300}}, 2, 1}}) {
        UIDList list(db);
        for (UID uid : c.selected) list.Append(uid);
        suite->SelectPageItems(list, Selection::kReplace, Selection::kDontScroll);
        // Starting at -1 makes a call that writes nothing fail even where 0 is expected.
        int32 n = -1, e = -1;
        ungroup->CountGroupsToUngroup(&n, &e);
        EXPECT_EQ(n, c.groups);
        EXPECT_EQ(e, c.effects);
    }
    // The warning names one group or several.
    EXPECT_STREQ(UngroupWithEffectsAlertKey(0), "kUngroupingOneGroupWithEffectsAppliedAlert");
    EXPECT_STREQ(UngroupWithEffectsAlertKey(1), "kUngroupingOneGroupWithEffectsAppliedAlert");
    EXPECT_STREQ(UngroupWithEffectsAlertKey(2), "kUngroupingMultipleGroupsWithEffectsAppliedAlert");
}

TEST_F(GroupComponentTest, UngroupingGroupsWithEffectsWarnsFirstUnlessTheUserAskedNotToBeWarnedAgain) {
    const std::string one = "The group has effects applied to it. Ungrouping it removes them from the group.";
    const std::string several =
        "Some of the groups have effects applied to them. Ungrouping them removes those effects.";
    struct Case {
        std::vector<UID> selected;
        bool rememberedBefore;                  // "Don't show again" ticked earlier, with OK
        std::optional<qvh::AlertAnswer> answer;  // the user's answer, when asked
        bool shown, ungrouped, rememberedAfter;
        std::string text;
    };
    // Button 1 goes ahead and button 3 cancels. The ticked box counts only together with button 1:
    // the third case remembers it, the fourth does not. With 310 and 320 the plural text appears
    // although only 320 has effects, so the wording follows the number of groups and not the
    // number with effects.
    const Case cases[] = {
        {{UID{320}}, false, qvh::AlertAnswer{"", 1}, true, true, false, one},
        {{UID{320}}, false, qvh::AlertAnswer{"", 3}, true, false, false, one},
        {{UID{320}}, false, qvh::AlertAnswer{"", 1, true}, true, true, true, one},
        {{UID{320}}, false, qvh::AlertAnswer{"", 3, true}, true, false, false, one},
        {{UID{320}}, true, std::nullopt, false, true, true, ""},
        {{UID{310}, UID{320}}, false, qvh::AlertAnswer{"", 1}, true, true, false, several},
        // Without effects nothing is asked.
        {{UID{310}}, false, std::nullopt, false, true, false, ""},
    };
    InterfacePtr<IDontShowAgainPrefs> prefs(QuerySessionPreferences<IDontShowAgainPrefs>());
    ASSERT_TRUE(prefs);
    // The key under which the answer to this warning is remembered. It has to be the one the
    // action looks up, or the remembered case would still be asked.
    constexpr int32 kUngroupWarning = 118786;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selected.size() << " groups, remembered " << c.rememberedBefore
                                          << ", answer " << (c.answer ? c.answer->button : 0)
                                          << (c.answer && c.answer->dontShowAgain ? " ticked" : ""));
        // The answer lives in the session's preferences, outside the document, so undoing does not
        // clear it. Without this, the third case would silence the warning in the fourth.
        prefs->Forget(kUngroupWarning);
        if (c.rememberedBefore) prefs->Remember(kUngroupWarning, 1);
        qvh::AlertScript::Clear();
        // Where no answer is expected none is scripted, so a warning that appears anyway is caught
        // by the count of unscripted alerts below.
        if (c.answer) qvh::AlertScript::Add(*c.answer);
        qvh::AssertionLog::Clear();
        UIDList list(db);
        for (UID uid : c.selected) list.Append(uid);
        suite->SelectPageItems(list, Selection::kReplace, Selection::kDontScroll);
        const std::string before = Json();
        EXPECT_EQ(Menu("Ungroup"), "done");
        const auto shown = qvh::AlertScript::Shown();
        // Fatal, because shown[0] is read next when an alert was expected.
        ASSERT_EQ(shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(shown[0].text, c.text);
            EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
            EXPECT_TRUE(shown[0].dontShowAgainOffered);
        }
        EXPECT_EQ(qvh::AssertionLog::Count("unscripted alert"), 0);
        // 320 may vanish only if the case ungroups and had it selected. In the last case only 310
        // is ungrouped, so 320 must still be there.
        EXPECT_EQ(db->IsValidUID(UID{320}) == 0, c.ungrouped && list.Contains(UID{320}));
        EXPECT_EQ(Json() != before, c.ungrouped);
        // Only whether an answer is stored matters here, so no place for its value is passed.
        EXPECT_EQ(prefs->GetRememberedAnswer(kUngroupWarning, nullptr) != 0, c.rememberedAfter);
        // Besides checking the undo, this brings the groups back for the next case, which needs
        // them in the same document.
        if (c.ungrouped) {
            EXPECT_EQ(Undo(), "done");
            EXPECT_EQ(Json(), before);
        }
    }
    // Leaves no remembered answer in the session that could suppress the warning later.
    prefs->Forget(kUngroupWarning);
}

TEST_F(GroupComponentTest, WithoutASelectionTheActionsReportTheMissingSuite) {
    InterfacePtr<IActionComponent> component(
        static_cast<IActionComponent*>(CreateObject(kGroupComponentBoss, IID_IACTIONCOMPONENT)));
    ASSERT_TRUE(component);
    qvh::AssertionLog::Clear();
    // The component is called directly with a null context, so there is no selection to get a
    // suite from. Both actions must return after logging the same message, hence the count of two.
    component->DoAction(nullptr, kGroupActionID, kNoActionPoint, nullptr);
    component->DoAction(nullptr, kUngroupActionID, kNoActionPoint, nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("No IID_IGROUPITEMSUITE on any CSB --- GroupComponent::DoAction()!"), 2);
    ActionStateList states;
    states.AddAction(kGroupActionID);
    component->UpdateActionStates(nullptr, states, kNoActionPoint, nullptr);
    // The whole state is compared here, not just the enabled bit: without a context nothing may be
    // set.
    EXPECT_EQ(states.GetNthActionState(0), 0);
}

} // namespace
