// The page selection suite: what each operation leaves in the pages'
// selection, the messages it sends (none for a change that changes
// nothing), the key object, the reposition question over masters, the undo
// step it joins, and the page clean-up when spreads are deleted.
#include "page_selection_test_support.h"

#include <functional>

#include "cmd/command_data.h"
#include "cmd/spread_commands.h"
#include "cmd/undo_history.h"
#include "ids/host_class_ids.h"
#include "pages/SpreadSelectionSuite.h"
#include "testkit/host_hooks.h"

namespace {

using namespace page_selection_test;
using UIDs = std::vector<UID>;
constexpr int32_t kList = SpreadSelectionHighlightMessage::kListChanged;
constexpr int32_t kKey = SpreadSelectionHighlightMessage::kKeyObjectChanged;

class SpreadSelectionSuiteTest : public PageSelectionTest {
protected:
    // An empty list selects nothing here and so relies on the caller having cleared the selection.
    // The key is set after the pages, since a page must be selected to become the key. Clearing
    // the recorder last leaves only the messages of the action under test.
    void Start(const UIDs& before, UID key = kInvalidUID) {
        if (!before.empty()) suite->SelectPages(List(before), ISpreadSelectionSuite::kReplace, 0);
        if (key != kInvalidUID) suite->SetKeyObject(UIDRef(db, key));
        ASSERT_EQ(Selected(), before);
        recorder->Clear();
    }
    UID Key() const { return suite->GetKeyObject().GetUID(); }
};

TEST_F(SpreadSelectionSuiteTest, EachChangeSendsItsMessagesAndNoChangeSendsNothing) {
    struct Case {
        const char* what;
        UIDs before;
        UID key;
        std::function<void()> action;
        UIDs after;
        UID keyAfter;
        // Each entry holds the list before, the list after, a flag and the kind; for a list change
        // the flag is the last argument of SelectPages. A key that goes away is sent appended to
        // the selection, with an empty second list, so {p1, p2} with key p1 reads {p1, p2, p1}. A
        // new key is sent with an empty first list.
        std::vector<PageHighlight> highlights;
        size_t broadcasts;
    };
    const UID p1 = P(1), p2 = P(2), p3 = P(3), p4 = P(4);
    // When key and pages change together, the key's message comes first and both share one
    // broadcast: replacing p2, which is also the key, by p3 gives two highlights but a count of 1.
    // Adding keeps the order of what was selected and appends only what is new.
    const Case cases[] = {
        {"select into nothing", {}, kInvalidUID, [&] { suite->SelectPages(List({p2}), 0, 0); }, {p2}, kInvalidUID,
         {{{}, {p2}, 0, kList}}, 1},
        {"replace by the same set in another order", {p1, p2}, kInvalidUID,
         [&] { suite->SelectPages(List({p2, p1}), 0, 0); }, {p1, p2}, kInvalidUID, {}, 0},
        {"replace clears the key", {p2}, p2, [&] { suite->SelectPages(List({p3}), 0, 1); }, {p3}, kInvalidUID,
         {{{p2, p2}, {}, 0, kKey}, {{p2}, {p3}, 1, kList}}, 1},
        {"add keeps the key, the union in order", {p1, p2}, p2, [&] { suite->SelectPages(List({p2, p3}), 1, 0); },
         {p1, p2, p3}, p2, {{{p1, p2}, {p1, p2, p3}, 0, kList}}, 1},
        {"add what is selected", {p1, p2}, kInvalidUID, [&] { suite->SelectPages(List({p2}), 1, 0); }, {p1, p2},
         kInvalidUID, {}, 0},
        {"an unknown action", {p1}, kInvalidUID, [&] { suite->SelectPages(List({p2}), 7, 0); }, {p1}, kInvalidUID,
         {}, 0},
        {"deselect one", {p1, p2, p3}, kInvalidUID, [&] { suite->DeselectPages(List({p2})); }, {p1, p3},
         kInvalidUID, {{{p1, p2, p3}, {p1, p3}, 0, kList}}, 1},
        {"deselect a page not selected", {p1}, kInvalidUID, [&] { suite->DeselectPages(List({p4})); }, {p1},
         kInvalidUID, {}, 0},
        {"deselect all", {p1, p2}, p1, [&] { suite->DeselectAllPages(); }, {}, kInvalidUID,
         {{{p1, p2, p1}, {}, 0, kKey}, {{p1, p2}, {}, 0, kList}}, 1},
        {"deselect all of nothing", {}, kInvalidUID, [&] { suite->DeselectAllPages(); }, {}, kInvalidUID, {}, 0},
        {"select one page", {p1, p2}, kInvalidUID, [&] { suite->SelectPage(p4); }, {p4}, kInvalidUID,
         {{{p1, p2}, {p4}, 0, kList}}, 1},
        {"set the key", {p1, p2}, kInvalidUID, [&] { suite->SetKeyObject(UIDRef(db, p2)); }, {p1, p2}, p2,
         {{{}, {p1, p2}, 0, kKey}}, 1},
        {"set the key it has", {p1, p2}, p2, [&] { suite->SetKeyObject(UIDRef(db, p2)); }, {p1, p2}, p2, {}, 0},
        {"move the key", {p1, p2}, p1, [&] { suite->SetKeyObject(UIDRef(db, p2)); }, {p1, p2}, p2,
         {{{p1, p2, p1}, {}, 0, kKey}, {{}, {p1, p2}, 0, kKey}}, 1},
        {"clear the key", {p1, p2}, p1, [&] { suite->SetKeyObject(kInvalidUIDRef); }, {p1, p2}, kInvalidUID,
         {{{p1, p2, p1}, {}, 0, kKey}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows that start from nothing need the selection of the row before removed; the messages
        // this sends are wiped in Start.
        suite->DeselectAllPages();
        Start(c.before, c.key);
        c.action();
        EXPECT_EQ(Selected(), c.after);
        EXPECT_EQ(Key(), c.keyAfter);
        EXPECT_EQ(recorder->highlights, c.highlights);
        EXPECT_EQ(recorder->broadcasts.size(), c.broadcasts);
    }
    // An unknown action, a page that is not selected and a repeated key count as changes of
    // nothing, not as caller errors, so none of them may assert.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(SpreadSelectionSuiteTest, AKeyChangeIsAnnouncedAsTheKeyObjectsSuite) {
    Start({P(1), P(2)});
    suite->SetKeyObject(UIDRef(db, P(1)));
    ASSERT_EQ(recorder->broadcasts.size(), 1u);
    EXPECT_EQ(recorder->broadcasts[0], (std::vector<uint32_t>{118866}));
    EXPECT_EQ(recorder->messages[0], 118871u);
}

TEST_F(SpreadSelectionSuiteTest, TheKeyObjectIsASelectedPageOrAnItemOnALayerAndNothingElse) {
    Start({P(1), P(2)});
    struct Case {
        const char* what;
        UID item;
        UID key;
    };
    const Case cases[] = {
        {"a selected page", P(2), P(2)},
        {"a page not selected", P(5), kInvalidUID},
        {"an item on a layer", r, r},
        {"a spread", s1, kInvalidUID},
        {"the layer", layer, kInvalidUID},
        {"a UID that names nothing", UID{999999}, kInvalidUID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the key left by the row before; otherwise a refused item could leave that key
        // standing and blur the result.
        suite->SetKeyObject(kInvalidUIDRef);
        suite->SetKeyObject(UIDRef(db, c.item));
        EXPECT_EQ(Key(), c.key);
        // For refused items this asks about the invalid UID, which must not be taken to match the
        // absent key.
        EXPECT_EQ(suite->IsKeyObject(UIDRef(db, c.key)), c.key != kInvalidUID ? 1 : 0);
    }
    // An item key stays while the pages change (it is none of them).
    suite->SetKeyObject(UIDRef(db, r));
    suite->SelectPages(List({P(3)}), ISpreadSelectionSuite::kAddTo, 0);
    EXPECT_EQ(Key(), r);
}

TEST_F(SpreadSelectionSuiteTest, SelectAllTakesTheSpreadsPagesOrTheDocumentsAndSpreadsReplaceThem) {
    InterfacePtr<ISpread> second(static_cast<ISpread*>(db->Instantiate(s2, IID_ISPREAD)));
    // A given spread limits the selection to its own pages; null takes those of the whole
    // document. Each call replaces what the one before selected.
    suite->SelectAllPages(second.get(), 0);
    EXPECT_EQ(Selected(), (UIDs{P(3), P(4)}));
    suite->SelectAllPages(nullptr, 0);
    EXPECT_EQ(Selected(), pages);
    // From here the selection holds the spreads' own UIDs and no pages. IsPageSelected looks for
    // the UID itself: it says yes for s2 and no for P(1), although all spreads are selected.
    suite->SelectAllSpreads(0);
    EXPECT_EQ(Selected(), (UIDs{s1, s2, s3}));
    EXPECT_EQ(suite->IsSelectionEmpty(), 0);
    EXPECT_EQ(suite->IsPageSelected(s2), 1);
    EXPECT_EQ(suite->IsPageSelected(P(1)), 0);
    // The concrete selection answers select-all and deselect-all through the suite.
    csb->DeselectAll();
    EXPECT_EQ(suite->IsSelectionEmpty(), 1);
    EXPECT_EQ(csb->HasSelection(), 0);
}

TEST_F(SpreadSelectionSuiteTest, RepositionPolicyFollowsMastersToTheirLastPage) {
    // Writes the policy straight to the page. The rows use 2 for reposition, 3 for scale, 1 for
    // recenter and 5 for following the master, whose page then decides.
    auto policy = [&](UID page, int32_t value) {
        InterfacePtr<IPageLayoutPolicy> p(static_cast<IPageLayoutPolicy*>(db->Instantiate(page, IID_IPAGELAYOUTPOLICY)));
        p->SetLayoutPolicy(value);
    };
    auto noMaster = [&](UID page) {
        InterfacePtr<IAppliedMaster> m(static_cast<IAppliedMaster*>(db->Instantiate(page, IID_IAPPLIEDMASTER)));
        m->SetMaster(kInvalidUID, 0);
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        UIDs selected;
        bool16 answer;
    };
    // An empty selection answers 0 rather than counting as agreement. One page with 3 beside one
    // with 2 is enough for 0. Spreads have no say: s1 with P(1) is answered by P(1) alone.
    const Case cases[] = {
        {"nothing selected", [] {}, {}, 0},
        {"pages that reposition", [&] { policy(P(1), 2); policy(P(2), 2); }, {P(1), P(2)}, 1},
        {"one page that scales", [&] { policy(P(1), 2); policy(P(2), 3); }, {P(1), P(2)}, 0},
        {"a page following a master that repositions",
         [&] { policy(P(3), 5); policy(masterPages[0], 2); }, {P(3)}, 1},
        {"a page following a master that recenters", [&] { policy(P(3), 5); policy(masterPages[0], 1); }, {P(3)}, 0},
        {"a page following no master", [&] { policy(P(5), 5); noMaster(P(5)); }, {P(5)}, 0},
        {"spreads are no pages and are passed over", [&] { policy(P(1), 2); }, {s1, P(1)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        suite->DeselectAllPages();
        // Only the selection is reset between rows, while changes to the document stay, so a new
        // row must set the policies of the pages it selects.
        c.arrange();
        if (!c.selected.empty()) suite->SelectPages(List(c.selected), 0, 0);
        EXPECT_EQ(suite->AllPagesHaveRepositionPolicy(), c.answer);
    }
}

TEST_F(SpreadSelectionSuiteTest, AMasterChainThatTurnsBackOnItselfEnds) {
    // Master A's first page follows itself (a document read from a damaged
    // file): the walk up the chain stops where it turns.
    InterfacePtr<IAppliedMaster> m(static_cast<IAppliedMaster*>(db->Instantiate(masterPages[0], IID_IAPPLIEDMASTER)));
    m->SetMaster(master, 0);
    InterfacePtr<IPageLayoutPolicy> p(static_cast<IPageLayoutPolicy*>(db->Instantiate(masterPages[0], IID_IPAGELAYOUTPOLICY)));
    p->SetLayoutPolicy(2);
    // The walk goes from P(1) to the master's first page, whose own master leads back to the same
    // page, and answers with the policy set there, 2.
    EXPECT_EQ(SpreadSelectionSuite::ResolveMasterPolicy(UIDRef(db, P(1))), 2);
}

TEST_F(SpreadSelectionSuiteTest, ASelectionIsUndoneWithTheStepBeforeIt) {
    auto left = [&] {
        InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(r, IID_ITRANSFORM)));
        return InnerToPasteboardMatrix(transform.get()).Transform(ZQPoint{0, 0}).x;
    };
    const ZQReal before = left();
    InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
    InterfacePtr<IMoveCmdData> data(move.get(), IID_IMOVECMDDATA);
    move->SetItemList(List({r}));
    data->Set(ZQPoint{10, 0}, 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(move.get()), kSuccess);
    qvh::UndoHistory history(db);
    // Counted after the move, which is the step the selections have to join. Two selections and a
    // key change follow, and the count must not grow.
    const size_t steps = history.StepNames().size();
    suite->SelectPages(List({P(2)}), 0, 0);
    suite->SetKeyObject(UIDRef(db, P(2)));
    suite->SelectPages(List({P(3)}), 1, 0);
    EXPECT_EQ(history.StepNames().size(), steps) << "no step of its own";
    ASSERT_EQ(Selected(), (UIDs{P(2), P(3)}));
    // One undo takes back the move of 10 and all three selection changes, down to the empty
    // selection from before the move.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Selected(), UIDs{}) << "the move and the selections after it go together";
    EXPECT_EQ(Key(), kInvalidUID);
    EXPECT_EQ(left(), before);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(SpreadSelectionSuiteTest, DeletingASpreadTakesItsPagesOutOfTheSelectionFirst) {
    suite->SelectPages(List({P(1), P(3), P(4)}), 0, 0);
    suite->SetKeyObject(UIDRef(db, P(3)));
    recorder->Clear();
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteSpreadCmdBoss));
    ASSERT_TRUE(remove);
    remove->SetItemList(List({s2}));
    ASSERT_EQ(CmdUtils::ProcessCommand(remove.get()), kSuccess) << ErrorUtils::ZQGetErrorString();
    // P(3) and P(4) lie on the deleted spread, so only P(1) remains, and the key goes with P(3).
    // Left in, they would be UIDs that name nothing in the database.
    EXPECT_EQ(Selected(), UIDs{P(1)});
    EXPECT_EQ(Key(), kInvalidUID);
    EXPECT_FALSE(db->IsValidUID(P(3)));
    // The step takes the deletion and the deselection back together.
    ASSERT_TRUE(qvh::UndoHistory(db).Undo());
    EXPECT_TRUE(db->IsValidUID(P(3)));
    // The former order comes back too, so the deselection has to be recorded in the same step as
    // the deletion.
    EXPECT_EQ(Selected(), (UIDs{P(1), P(3), P(4)}));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(SpreadSelectionSuiteTest, TheLastSpreadIsNeverDeleted) {
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteSpreadCmdBoss));
    // The list names every spread, and the command refuses it as a whole instead of deleting until
    // one is left: s1, the first in the list, is still there.
    remove->SetItemList(List({s1, s2, s3}));
    EXPECT_NE(CmdUtils::ProcessCommand(remove.get()), kSuccess);
    // The failed command's error sits in a global code that outlives this test, so it is put back
    // to kSuccess here.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    EXPECT_TRUE(db->IsValidUID(s1));
    EXPECT_TRUE(db->IsValidUID(P(1)));
}

TEST_F(SpreadSelectionSuiteTest, TenThousandPagesAreSelectedAndDeselected) {
    // Not all pages of the document: the target holds what it is given.
    UIDList many(db);
    // SelectPages takes these UIDs although they name no pages, unlike SetKeyObject, which refuses
    // a UID that names nothing.
    for (uint32_t i = 0; i < 10000; ++i) many.Append(UID{1000000 + i});
    suite->SelectPages(many, 0, 0);
    EXPECT_EQ(target->GetItemList(0, 0).Length(), 10000);
    UIDList half(db);
    // Takes out every even offset, 5000 UIDs, so 1000001 becomes the first of the rest. Adding one
    // more UID then gives 5001.
    for (uint32_t i = 0; i < 10000; i += 2) half.Append(UID{1000000 + i});
    suite->DeselectPages(half);
    const UIDList rest = target->GetItemList(0, 0);
    ASSERT_EQ(rest.Length(), 5000);
    EXPECT_EQ(rest.At(0), UID{1000001});
    suite->SelectPages(UIDList(db, UID{2000000}), 1, 0);
    EXPECT_EQ(target->GetItemList(0, 0).Length(), 5001);
    suite->DeselectAllPages();
    EXPECT_EQ(suite->IsSelectionEmpty(), 1);
}

} // namespace
