// The layout selection suite as a table: (selection before, items, action)
// gives (selection after, the highlight messages the views receive, the
// changes broadcast once the outermost change ends); the filters; the key
// object; and the undo step a selection joins.
#include "selection_test_support.h"

#include "cmd/command_data.h"
#include "ids/host_class_ids.h"
#include "testkit/host_hooks.h"

namespace {

using namespace selection_test;
using UIDs = std::vector<UID>;

// Shared by the table rows and the single tests: a case puts the selection in a known state, acts
// through the suite, then reads the selection from the target side and the messages from the
// recorder.
class LayoutSelectionSuiteTest : public SelectionTest {
protected:
    // An empty list selects nothing and deselects nothing, so a row that begins empty relies on
    // the selection being empty already: it must come first or follow a row that ends empty.
    void Start(const UIDs& before) {
        if (!before.empty()) {
            UIDList list(db);
            for (UID uid : before) list.Append(uid);
            suite->SelectPageItems(list, Selection::kReplace, 0);
        }
        // A failed assertion returns from this helper only, so the calling test runs on with an
        // uncleared recorder.
        ASSERT_EQ(Selected(), before);
        // The set-up selection sends its own highlights and broadcast; left in the recorder they
        // would be counted with those of the case.
        recorder->highlights.clear();
        recorder->broadcasts.clear();
    }
};

TEST_F(LayoutSelectionSuiteTest, SelectingGivesTheSelectionTheHighlightsAndOneBroadcastPerChange) {
    struct Case {
        const char* what;
        UIDs before;
        UIDs items;
        int32_t action;
        UIDs after;
        // Each message is a pair, the items that lose the highlight and then those that gain it:
        // replacing a by b gives {{a}, {b}}.
        std::vector<Highlight> highlights;
        size_t broadcasts;
    };
    // A kept item is left out of the message: going from {a} to {a, b} reports b alone. Action 3
    // differs, since {a, b} goes out and {b} comes in while both stay selected. Adding d to {a, b}
    // drops both, yet a replace may hold a and d together.
    const Case cases[] = {
        {"select into nothing", {}, {a}, 0, {a}, {{{}, {a}}}, 1},
        {"replace by the same", {a}, {a}, 0, {a}, {}, 0},
        {"replace by another", {a}, {b}, 0, {b}, {{{a}, {b}}}, 1},
        {"replace by two, one kept", {a}, {a, b}, 0, {a, b}, {{{}, {b}}}, 1},
        {"add", {a}, {b}, 1, {a, b}, {{{}, {b}}}, 1},
        {"add what is selected", {a, b}, {a}, 1, {a, b}, {}, 0},
        {"key object of two", {a, b}, {b}, 3, {a, b}, {{{a, b}, {b}}}, 1},
        {"replace by a hidden item", {a}, {h}, 0, {}, {{{a}, {}}}, 1},
        {"add a hidden item", {a}, {h}, 1, {a}, {}, 0},
        {"add a locked item", {a}, {l}, 1, {a}, {}, 0},
        {"add from another spread", {a, b}, {d}, 1, {d}, {{{a, b}, {d}}}, 1},
        {"replace across spreads", {a}, {a, d}, 0, {a, d}, {{{}, {d}}}, 1},
        {"an unknown action", {a}, {b}, 7, {a}, {{{a}, {b}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.before);
        UIDList items(db);
        for (UID uid : c.items) items.Append(uid);
        // The action is passed as a plain number, which lets a row try a value such as 7.
        suite->SelectPageItems(items, c.action, 0);
        EXPECT_EQ(Selected(), c.after);
        EXPECT_EQ(recorder->highlights, c.highlights);
        EXPECT_EQ(recorder->broadcasts.size(), c.broadcasts);
    }
    // Checked once for the whole table: rows whose items are turned away must leave the log empty
    // too.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutSelectionSuiteTest, DeselectingReportsWhatLeftAndRunsTheFiltersFirst) {
    struct Case {
        const char* what;
        UIDs before;
        // The action is stored and runs only after the row's selection is in place; the lambdas
        // capture by reference and are called within this test.
        std::function<void()> action;
        UIDs after;
        std::vector<Highlight> highlights;
        size_t broadcasts;
    };
    // The message follows the request, not the result: deselecting b while only a is selected
    // still reports b and broadcasts once. An empty request sends nothing. The row "all of
    // nothing" must follow "all", which leaves the selection empty for it.
    const Case cases[] = {
        {"deselect one", {a, b}, [&] { suite->DeselectPageItems(List({a})); }, {b}, {{{a}, {}}}, 1},
        {"deselect an item not selected", {a}, [&] { suite->DeselectPageItems(List({b})); }, {a}, {{{b}, {}}}, 1},
        {"deselect nothing", {a}, [&] { suite->DeselectPageItems(List({})); }, {a}, {}, 0},
        {"all but one", {a, b, d}, [&] { suite->DeselectAllExcept(b); }, {b}, {{{a, d}, {}}}, 1},
        {"all but the only one", {a}, [&] { suite->DeselectAllExcept(a); }, {a}, {}, 0},
        {"all", {a, b}, [&] { suite->DeselectAll(); }, {}, {{{a, b}, {}}}, 1},
        {"all of nothing", {}, [&] { suite->DeselectAll(); }, {}, {}, 0},
        {"without an interface", {a, c}, [&] { suite->DeselectItemsWithoutInterface(IID_IPATHGEOMETRY); }, {a},
         {{{c}, {}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.before);
        c.action();
        EXPECT_EQ(Selected(), c.after);
        EXPECT_EQ(recorder->highlights, c.highlights);
        EXPECT_EQ(recorder->broadcasts.size(), c.broadcasts);
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutSelectionSuiteTest, AllButAnItemNotSelectedDeselectsEverythingAndSaysSo) {
    Start({a, b});
    suite->DeselectAllExcept(d);
    EXPECT_EQ(Selected(), UIDs{});
    // The highlights match a plain deselect of everything; only the logged assertion tells the two
    // apart.
    EXPECT_EQ(recorder->highlights, (std::vector<Highlight>{{{a, b}, {}}}));
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u);
    EXPECT_NE(qvh::test::AssertionTexts().find("Excepted item is not in the selection list."), std::string::npos);
}

TEST_F(LayoutSelectionSuiteTest, ItemsOnALockedLayerNeverEnterTheSelection) {
    Start({a});
    // The filter works item by item: m is dropped and b from the same call still goes in.
    suite->SelectPageItems(List({b, m}), Selection::kAddTo, 0);
    EXPECT_EQ(Selected(), (UIDs{a, b}));
    EXPECT_EQ(recorder->highlights, (std::vector<Highlight>{{{}, {b}}}));
    EXPECT_NE(qvh::test::AssertionTexts().find("Selecting items on locked layers!"), std::string::npos);
    EXPECT_FALSE(target->IsItemSelected(m));
}

TEST_F(LayoutSelectionSuiteTest, TheKeyObjectIsOneOfSeveralSelectedItems) {
    Start({a, b});
    suite->SetKeyObject(UIDRef(db, b));
    EXPECT_EQ(target->GetKeyObject(), UIDRef(db, b));
    // b was selected already, so this message marks the new key object and not a change of the
    // selection.
    EXPECT_EQ(recorder->highlights, (std::vector<Highlight>{{{}, {b}}}));
    // The same key again tells nothing.
    suite->SetKeyObject(UIDRef(db, b));
    EXPECT_EQ(recorder->highlights.size(), 1u);
    // An item outside the selection is refused, not made the key object.
    suite->SetKeyObject(UIDRef(db, d));
    EXPECT_EQ(target->GetKeyObject(), UIDRef(db, b));
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u);
    // The key-object mark went out once, with its change.
    ASSERT_EQ(recorder->broadcasts.size(), 1u);
    // A broadcast is recorded as the list of its change keys, here the key-object key alone.
    EXPECT_EQ(recorder->broadcasts[0], (std::vector<uint32_t>{kKeyObjectChangeKey.Get()}));
    suite->SelectPageItems(List({a}), Selection::kReplace, 0);
    ASSERT_EQ(recorder->broadcasts.size(), 2u);
    // A change of the selected items is a broadcast with no such key, even when the key object
    // goes with them.
    EXPECT_EQ(recorder->broadcasts[1], std::vector<uint32_t>{});
    // The key object left with its item.
    EXPECT_EQ(target->GetKeyObject(), kInvalidUIDRef);
    // With one item selected, action 3 clears the key object.
    suite->SelectPageItems(List({a}), Selection::kSetKey, 0);
    EXPECT_EQ(target->GetKeyObject(), kInvalidUIDRef);
}

TEST_F(LayoutSelectionSuiteTest, ChangesInsideOneSequenceGoOutAsOneBroadcastAtItsEnd) {
    // The open sequence is the outermost change, so the three calls below are nested in it.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    suite->SelectPageItems(List({a}), Selection::kReplace, 0);
    suite->SelectPageItems(List({b}), Selection::kAddTo, 0);
    suite->DeselectPageItems(List({a}));
    // Highlights are not held back: there is one for each call, while the broadcasts wait for the
    // sequence to end.
    EXPECT_EQ(recorder->highlights.size(), 3u);
    EXPECT_TRUE(recorder->broadcasts.empty());
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(recorder->broadcasts.size(), 1u);
    EXPECT_EQ(Selected(), UIDs{b});
}

TEST_F(LayoutSelectionSuiteTest, SelectAllTakesTheSpreadsItemsOrTheSelectedItemsSiblings) {
    InterfacePtr<IHierarchy> spread(UIDRef(db, spread1), IID_IHIERARCHY);
    ASSERT_TRUE(spread);
    suite->SelectAll(spread.get(), 0, 0);
    // Hidden and locked items and the locked layer's items stay out.
    EXPECT_EQ(Selected(), (UIDs{a, b, c}));
    // The same call with the same spread now starts from a selected item, and that alone moves the
    // result from the spread's items to g1 and g2.
    Start({g1});
    suite->SelectAll(spread.get(), 0, 0);
    EXPECT_EQ(Selected(), (UIDs{g1, g2}));
}

TEST_F(LayoutSelectionSuiteTest, SelectingUndoesWithTheStepBeforeItAndRedoesWithTheStepAfterIt) {
    // Each call makes one undoable step; the items and the offset must be set before the command
    // is processed.
    auto moveA = [&] {
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        ASSERT_TRUE(move);
        move->SetItemList(List({a}));
        InterfacePtr<IMoveCmdData> offset(move.get(), IID_IMOVECMDDATA);
        ASSERT_TRUE(offset);
        offset->Set(ZQPoint{5, 5}, 0);
        ASSERT_EQ(CmdUtils::ProcessCommand(move.get()), kSuccess);
    };
    // Move, select, move: the history shows the two moves only.
    moveA();
    suite->SelectPageItems(List({a}), Selection::kReplace, 0);
    moveA();
    qvh::UndoHistory history(db);
    // The selection is a step of its own, counted in the full list of three but not among the two
    // names shown.
    EXPECT_EQ(history.StepNames().size(), 2u);
    EXPECT_EQ(history.AllStepNames().size(), 3u);
    // Undoing the second move leaves the selection; undoing the first takes
    // the selection with it.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Selected(), UIDs{a});
    // Cleared so that the check below sees only the message of the second undo.
    recorder->highlights.clear();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Selected(), UIDs{});
    EXPECT_EQ(recorder->highlights, (std::vector<Highlight>{{{a}, {}}}));
    // Two undos used up all three steps, the selection going together with the first move.
    EXPECT_FALSE(history.CanUndo());
    // Redoing the first move leaves the selection empty; redoing the second
    // brings the selection back, highlighted as any other change.
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Selected(), UIDs{});
    recorder->highlights.clear();
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Selected(), UIDs{a});
    EXPECT_EQ(recorder->highlights, (std::vector<Highlight>{{{}, {a}}}));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

} // namespace
