// What the layout concrete selection answers for the host: snapshots (with
// path points), the selection's geometry and extent, the context menu, the
// tool change, and the text focuses of selected text frames with the idle
// task that follows their text.
#include "selection_test_support.h"

#include "doc/doc_utils.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "runtime/idle_task.h"
#include "sel/text_focus.h"
#include "selection/textcache/ILayoutTextCache.h"
#include "selection/ToolChangeSuiteLayoutCSB.h"
#include "session/locale.h"
#include "widgets/control_view.h"
#include "widgets/widget_ids.h"
#include "win/regions.h"
#include "testkit/host_hooks.h"

namespace {

using namespace selection_test;
using UIDs = std::vector<UID>;
using Points = std::vector<PointSelector>;

// Suites are asked of csb, the concrete layout selection, while path points are asked of manager,
// the abstract selection above it. The tests change the selection through suite and then check
// that csb answers for it.
class SelectionStateTest : public SelectionTest {
protected:
    // Asks csb for the interface with the given iid and holds it in the returned pointer until
    // that goes out of scope. The pointer is empty when csb has no such interface, so each test
    // asserts it before the first use.
    template <typename T>
    InterfacePtr<T> Suite(ZQIID iid) const {
        return InterfacePtr<T>(csb.get(), iid);
    }
    InterfacePtr<IPathSelectionSuite> Paths() const {
        return InterfacePtr<IPathSelectionSuite>(manager.get(), IID_IPATHSELECTIONSUITE);
    }
};

TEST_F(SelectionStateTest, ASnapshotGivesBackTheItemsAndThePointsOfTheItemsItRestores) {
    auto snapshots = Suite<ISelectionSnapshotSuite>(IID_ISELECTIONSNAPSHOTSUITE);
    ASSERT_TRUE(snapshots);
    // Nothing is selected at this point, so selecting points of a must select a itself as well,
    // which the next check confirms.
    ASSERT_EQ(Paths()->SelectPathPoints(UIDRef(db, a), {{0, 0, 1, 0}, {0, 2, 1, 0}}, 0), kSuccess);
    ASSERT_EQ(Selected(), UIDs{a});
    std::unique_ptr<SelectionSnapshotData> saved(snapshots->CreateSnapshot());
    ASSERT_TRUE(saved);
    EXPECT_FALSE(snapshots->SelectionIsEmpty(saved.get()));
    // Validity is asked for a particular spread. Item a lies on spread1, so the same snapshot is
    // valid there and not on spread2.
    EXPECT_TRUE(snapshots->IsSnapshotValid(saved.get(), UIDRef(db, spread1)));
    EXPECT_FALSE(snapshots->IsSnapshotValid(saved.get(), UIDRef(db, spread2)));

    // Restored over an empty selection: the item comes back with its points,
    // although it was not selected when the restore began.
    suite->DeselectAll();
    // Deselecting the item has to drop its points too. Only then do the points read back below
    // prove that the snapshot supplied them.
    ASSERT_TRUE(Paths()->IsPointSelectionEmpty());
    snapshots->RestoreSelection(saved.get(), 0, 0);
    EXPECT_EQ(Selected(), UIDs{a});
    Points points;
    Paths()->GetSelectedPoints(UIDRef(db, a), &points);
    EXPECT_EQ(points, (Points{{0, 0, 1, 0}, {0, 2, 1, 0}}));

    // Restoring what is selected touches nothing.
    recorder->highlights.clear();
    snapshots->RestoreSelection(saved.get(), 0, 0);
    // The recorder was emptied just before this second restore, so a single entry here would mean
    // that a was deselected and selected again instead of being left alone.
    EXPECT_TRUE(recorder->highlights.empty());

    // A snapshot of nothing restores to nothing.
    suite->DeselectAll();
    std::unique_ptr<SelectionSnapshotData> empty(snapshots->CreateSnapshot());
    EXPECT_TRUE(snapshots->SelectionIsEmpty(empty.get()));
    // Item b is selected first so that the empty snapshot has something to remove. Over an empty
    // selection the check below would pass even if the restore did nothing.
    suite->SelectPageItems(List({b}), Selection::kReplace, 0);
    snapshots->RestoreSelection(empty.get(), 0, 0);
    EXPECT_EQ(Selected(), UIDs{});

    // A snapshot whose item was deleted is no longer valid.
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeletePageItemsCmdBoss));
    remove->SetItemList(List({a}));
    ASSERT_EQ(CmdUtils::ProcessCommand(remove.get()), kSuccess);
    // The snapshot object still exists after the deletion. The question that was answered with
    // true for spread1 above must now be answered with false, without an assertion for the missing
    // item.
    EXPECT_FALSE(snapshots->IsSnapshotValid(saved.get(), UIDRef(db, spread1)));
    // SetUp clears the log as its last step, so this covers the whole test, including the repeated
    // restore and the question about the deleted item.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(SelectionStateTest, TheSelectionsBoundsRegionAndCount) {
    auto data = Suite<ISelectionDataSuite>(IID_ISELECTIONDATASUITE);
    ASSERT_TRUE(data);
    InterfacePtr<IControlView> view(CreateObject2<IControlView>(kHostControlViewBoss));
    ASSERT_TRUE(view);
    EXPECT_TRUE(data->GetSelectionBounds(view.get()).IsEmpty());
    // With nothing selected there is no region at all: the answer is a null handle and not an
    // empty region, so a caller has to test it before use.
    EXPECT_EQ(data->GetSelectionViewRegion(view.get()), nullptr);
    EXPECT_FALSE(data->HasSelection());
    suite->SelectPageItems(List({a, b}), Selection::kReplace, 0);
    Utils<IBoundsUtils> bounds;
    // The expected rectangle is worked out apart from the suite, in pasteboard space. Item a spans
    // 10 to 50 across and b 60 to 100, so their union also takes in the gap between them.
    const ZQRect boundsA = bounds->GetBounds(UIDRef(db, a), kPasteboardSpace, ZQMatrix(), 0);
    const ZQRect boundsB = bounds->GetBounds(UIDRef(db, b), kPasteboardSpace, ZQMatrix(), 0);
    EXPECT_EQ(data->GetSelectionBounds(view.get()), boundsA.Union(boundsB));
    EXPECT_EQ(data->GetSelectionCenter(view.get()), boundsA.Union(boundsB).GetCenter());
    EXPECT_EQ(data->GetSelectionCount(), 2);
    EXPECT_TRUE(data->HasSelection());
    // The suite takes an interface of the item and not its UID, so a selected and an unselected
    // item are instantiated here. A null item counts as not selected.
    InterfacePtr<IZQUnknown> itemA(UIDRef(db, a), IID_IHIERARCHY);
    InterfacePtr<IZQUnknown> itemD(UIDRef(db, d), IID_IHIERARCHY);
    EXPECT_TRUE(data->IsItemSelected(itemA.get()));
    EXPECT_FALSE(data->IsItemSelected(itemD.get()));
    EXPECT_FALSE(data->IsItemSelected(nullptr));
    // The region covers exactly the two items' pixels in the view.
    HRGN region = data->GetSelectionViewRegion(view.get());
    ASSERT_TRUE(region);
    const ZQMatrix toView = view->GetContentToWindowMatrix();
    const ZQPoint insideA = toView.Transform(boundsA.GetCenter());
    // The point (55, 30) is the centre of the union of both items, yet it lies in the gap between
    // a, which ends at 50, and b, which starts at 60. A region built from the selection bounds
    // would contain it, while one built item by item does not.
    const ZQPoint between = toView.Transform(ZQPoint{55, 30});
    EXPECT_TRUE(PtInRegion(region, static_cast<int>(insideA.x), static_cast<int>(insideA.y)));
    EXPECT_FALSE(PtInRegion(region, static_cast<int>(between.x), static_cast<int>(between.y)));
    // The region belongs to the caller, who has to free the handle once it is no longer needed.
    DeleteObject(region);
}

TEST_F(SelectionStateTest, TheContextMenuIsTheGuidesWhenAGuideIsSelected) {
    auto menu = Suite<IContextMenuSuite>(IID_ICONTEXTMENUSUITE);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsContextMenuAvailable());
    EXPECT_EQ(menu->GetContextMenuName().GetUTF8String(), "RtMouseLayout");
    qvh::model::ItemSpec guide;
    guide.kind = "guide";
    guide.position = 40;
    UID guideUID{0};
    {
        // The inner block closes the building scope before the selection changes, so the guide is
        // complete when it gets selected. The last argument of SpreadLayerFor is true for the
        // guide, whereas the text frames further down pass false.
        qvh::model::BuildingScope building(document);
        guideUID = qvh::model::AddItem(document, qvh::model::SpreadLayerFor(document, spread1, layer, true), guide);
    }
    suite->SelectPageItems(List({a, guideUID}), Selection::kReplace, 0);
    // One guide in the selection decides the name, even though the ordinary item a is selected
    // with it and comes first in the list.
    EXPECT_EQ(menu->GetContextMenuName().GetUTF8String(), "RtMouseGuide");
    suite->SelectPageItems(List({a}), Selection::kReplace, 0);
    // The name follows the selection as it is at the time of the call: once the guide is out, the
    // layout menu is back.
    EXPECT_EQ(menu->GetContextMenuName().GetUTF8String(), "RtMouseLayout");
    auto layoutSuite = Suite<IDocumentLayoutSuite>(IID_IDOCUMENTLAYOUTSUITE);
    ASSERT_TRUE(layoutSuite);
    EXPECT_FALSE(layoutSuite->CanApplyDocumentLayout());
}

TEST_F(SelectionStateTest, AToolChangeLetsTheBaseAdaptTheSelection) {
    auto tools = Suite<IToolChangeSuite>(IID_ITOOLCHANGESUITE);
    ASSERT_TRUE(tools);
    // Both tool arguments are null. The call must cope with that and still reach the handling in
    // the base class, whose counter is read below.
    tools->ToolChanged(nullptr, nullptr);
    // The counter is not reached through the suite interface, so the cast goes to the
    // implementation's base class. It also proves that the suite derives from CToolChangeSuite.
    auto* base = dynamic_cast<CToolChangeSuite*>(tools.get());
    ASSERT_TRUE(base);
    EXPECT_EQ(base->PointerToolsHandled(), 1);
    // The page step's locale gate: high byte 0xFF or 0x01.
    EXPECT_TRUE(ToolChangeSuiteLayoutCSB::LocaleSelectsPages(0x0100));
    // The low byte plays no part: 0xFF07 passes on its high byte 0xFF although its low byte is 7,
    // while 0x0200 and 0x0000 fail with high bytes 2 and 0.
    EXPECT_TRUE(ToolChangeSuiteLayoutCSB::LocaleSelectsPages(0xFF07));
    EXPECT_FALSE(ToolChangeSuiteLayoutCSB::LocaleSelectsPages(0x0200));
    EXPECT_FALSE(ToolChangeSuiteLayoutCSB::LocaleSelectsPages(0x0000));
}

// Text frames: t1 and t2 with text, t3 over an empty story, t4 sharing t1's story.
class TextCacheTest : public SelectionStateTest {
protected:
    void SetUp() override {
        SelectionStateTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function. Without this check
        // the code below would go on with a document or csb that may not exist.
        if (HasFatalFailure()) return;
        qvh::model::BuildingScope building(document);
        story1 = qvh::model::AddStory(document, "Hello");
        story2 = qvh::model::AddStory(document, "World!");
        story3 = qvh::model::AddStory(document, "");
        const UID parent = qvh::model::SpreadLayerFor(document, spread1, layer, false);
        // Makes a frame 40 wide and 40 high with its left edge at x, on spread1. The calls below
        // step x by 50, so t1 spans 10 to 50, t2 60 to 100 and so on, without overlapping.
        auto frame = [&](UID story, ZQReal x) {
            qvh::model::ItemSpec text;
            text.kind = "text";
            text.bounds = {x, 200, x + 40, 240};
            text.story = story;
            return qvh::model::AddItem(document, parent, text);
        };
        t1 = frame(story1, 10);
        t2 = frame(story2, 60);
        t3 = frame(story3, 110);
        t4 = frame(story1, 160);
        // The three pointers are interfaces of the one csb, so a selection made through suite
        // shows in the cache, the idle task and the text target alike.
        cache.reset(static_cast<ILayoutTextCache*>(csb->QueryInterface(IID_ILAYOUTTEXTCACHE)));
        idle.reset(static_cast<IIdleTask*>(csb->QueryInterface(IID_ITEXTIDLETASK)));
        text.reset(static_cast<ITextSelectionTarget*>(csb->QueryInterface(IID_ITEXTSELECTIONTARGET)));
        ASSERT_TRUE(cache && idle && text);
    }
    // These references must go before the base TearDown, which releases csb and manager so that
    // the concrete selections shut down and then closes the document. A reference kept here would
    // outlast that.
    void TearDown() override {
        cache.reset();
        idle.reset();
        text.reset();
        SelectionStateTest::TearDown();
    }
    // Counts on the story's side and not in the cache, so a focus that the cache forgot without
    // deleting it still shows up. A story without a focus manager gives -1, which cannot be
    // mistaken for a story with 0 focuses.
    int32_t FocusesOf(UID story) const {
        InterfacePtr<ITextFocusManager> focuses(UIDRef(db, story), IID_ITEXTFOCUSMANAGER);
        return focuses ? focuses->CountFocuses() : -1;
    }
    bool IdleInstalled() const { return qvh::IdleTaskManager::Instance().IsInstalled(idle.get()); }

    UID story1{0}, story2{0}, story3{0}, t1{0}, t2{0}, t3{0}, t4{0};
    InterfacePtr<ILayoutTextCache> cache;
    InterfacePtr<IIdleTask> idle;
    InterfacePtr<ITextSelectionTarget> text;
};

TEST_F(TextCacheTest, SelectedTextFramesGiveOneFocusEachOverTheirWholeStory) {
    suite->SelectPageItems(List({a, t1, t2}), Selection::kReplace, 0);
    // Three items are selected but a is a rectangle, so only the two text frames get entries.
    EXPECT_EQ(cache->CountEntries(), 2);
    EXPECT_EQ(cache->CountFocuses(), 2);
    EXPECT_EQ(FocusesOf(story1), 1);
    EXPECT_TRUE(IdleInstalled());
    // Two focuses arrived, but they came with one selection change and count as one focus change.
    EXPECT_EQ(text->CountFocusChanges(), 1);
    // Added together, the entries stand in reverse order: t2's focus first.
    InterfacePtr<ITextFocusList> list(csb.get(), IID_ITEXTFOCUSLIST);
    ASSERT_TRUE(list);
    UIDRef model;
    int32_t start = -1, end = -1;
    // Starts at 1 so that the check for false below proves the call wrote the value.
    bool16 lean = 1;
    ASSERT_TRUE(list->GetFirstFocus(&model, &start, &end, &lean));
    EXPECT_EQ(model, UIDRef(db, story2));
    EXPECT_EQ(start, 0);
    // The focus runs from 0 to the story's length, and "World!" has 6 characters.
    EXPECT_EQ(end, 6);
    EXPECT_FALSE(lean);
    // The last output may be null when the caller has no use for it.
    ASSERT_TRUE(list->GetNextFocus(&model, &start, &end, nullptr));
    EXPECT_EQ(model, UIDRef(db, story1));
    // Cleared so that the step past the last focus can be seen to leave the output untouched as
    // well as return false.
    model = UIDRef();
    EXPECT_FALSE(list->GetNextFocus(&model, &start, &end, nullptr));
    EXPECT_EQ(model, UIDRef());
    // Deselecting lets every focus go through its story.
    suite->DeselectAll();
    EXPECT_EQ(cache->CountEntries(), 0);
    // Emptying the cache is not enough. The focuses must also be gone from the stories that own
    // them, or they would pile up with each selection.
    EXPECT_EQ(FocusesOf(story1), 0);
    EXPECT_EQ(FocusesOf(story2), 0);
    EXPECT_FALSE(IdleInstalled());
}

TEST_F(TextCacheTest, FramesLeavingFromAnywhereKeepTheOtherFocusesInTheirOrder) {
    // The stories of the focus list, first to last.
    auto stories = [&] {
        std::vector<UID> out;
        InterfacePtr<ITextFocusList> list(csb.get(), IID_ITEXTFOCUSLIST);
        UIDRef model;
        int32_t start = -1, end = -1;
        bool16 lean = 0;
        // The list gives its focuses by a first call followed by next calls until one returns
        // false. A missing list ends the loop at once and gives an empty vector.
        for (bool more = list && list->GetFirstFocus(&model, &start, &end, &lean); more;
             more = list->GetNextFocus(&model, &start, &end, nullptr))
            out.push_back(model.GetUID());
        return out;
    };
    suite->SelectPageItems(List({t1, t2, t4}), Selection::kReplace, 0);
    // Reverse order of adding: t4, t2, t1. As t4 shares story1 with t1, that story stands at both
    // ends and has two focuses.
    ASSERT_EQ(stories(), (std::vector<UID>{story1, story2, story1}));
    // The first entry (t4, added last) leaves.
    suite->DeselectPageItems(List({t4}));
    EXPECT_EQ(stories(), (std::vector<UID>{story2, story1}));
    EXPECT_EQ(FocusesOf(story1), 1);
    suite->SelectPageItems(List({t4}), Selection::kAddTo, 0);
    // Now t4 does not return to the front. The reversal holds among items added in one call,
    // whereas a later addition goes behind the entries already there.
    ASSERT_EQ(stories(), (std::vector<UID>{story2, story1, story1}));
    // The first and the last together, the middle one staying.
    suite->DeselectPageItems(List({t2, t4}));
    EXPECT_EQ(stories(), (std::vector<UID>{story1}));
    EXPECT_EQ(cache->CountEntries(), 1);
    EXPECT_EQ(FocusesOf(story1), 1);
    EXPECT_EQ(FocusesOf(story2), 0);
    // A replace drops every entry but the one kept.
    suite->SelectPageItems(List({t2, t1}), Selection::kAddTo, 0);
    // t2 is in both the old and the new selection, so its entry stays, while t1 leaves and the
    // rectangle a brings no entry.
    suite->SelectPageItems(List({t2, a}), Selection::kReplace, 0);
    EXPECT_EQ(stories(), (std::vector<UID>{story2}));
    EXPECT_EQ(FocusesOf(story1), 0);
}

TEST_F(TextCacheTest, TheIdleTaskGoesWithTheLastTextItemEvenOneWithoutAFocus) {
    suite->SelectPageItems(List({t3}), Selection::kReplace, 0);
    EXPECT_EQ(cache->CountEntries(), 1);
    // An empty story gives its frame an entry but no focus, so the two counts differ. Without a
    // focus there is also no focus change, and the idle task is not installed.
    EXPECT_EQ(cache->CountFocuses(), 0);
    EXPECT_FALSE(IdleInstalled());
    EXPECT_EQ(text->CountFocusChanges(), 0);
    suite->SelectPageItems(List({t1}), Selection::kAddTo, 0);
    // The first focus brings in the idle task, not the first entry.
    EXPECT_TRUE(IdleInstalled());
    suite->DeselectPageItems(List({t1}));
    // Removal follows another rule than installing: it waits for the last entry. After t1 has gone
    // no focus is left, yet the entry of t3 keeps the task installed.
    EXPECT_TRUE(IdleInstalled());  // t3 is still selected
    suite->DeselectPageItems(List({t3}));
    EXPECT_EQ(cache->CountEntries(), 0);
    EXPECT_FALSE(IdleInstalled());
}

TEST_F(TextCacheTest, RefreshingMakesNewFocusesAndLeavesNoneBehind) {
    suite->SelectPageItems(List({t1}), Selection::kReplace, 0);
    ASSERT_EQ(FocusesOf(story1), 1);
    cache->RefreshItems(List({t1}));
    EXPECT_EQ(cache->CountFocuses(), 1);
    // The replaced focus must be deleted from the story. If refreshing only added a new one, the
    // story would count 2 here while the cache still counted 1.
    EXPECT_EQ(FocusesOf(story1), 1);
    // An item that is not selected gets no entry, and its story keeps no focus.
    cache->RefreshItems(List({t2}));
    EXPECT_EQ(cache->CountEntries(), 1);
    EXPECT_EQ(FocusesOf(story2), 0);
}

TEST_F(TextCacheTest, AStoryNoticeDropsOnlyTheFirstFocusOfThatStory) {
    suite->SelectPageItems(List({t1, t4}), Selection::kReplace, 0);
    ASSERT_EQ(cache->CountFocuses(), 2);
    InterfacePtr<ITextStory> story(UIDRef(db, story1), IID_ITEXTSTORY);
    // The notice is sent through the subject of the document's root, with the story passed along
    // as the data that tells which focuses are meant.
    InterfacePtr<ISubject> subject(static_cast<ISubject*>(db->Instantiate(db->GetRootUID(), IID_ISUBJECT)));
    subject->Change(kTextModelReplacedMessage, kTextModelProtocol, story.get());
    // t1 and t4 both have a focus on story1, and one notice takes away one focus together with its
    // entry. Both counts go from 2 to 1, and the story keeps the focus of the other frame.
    EXPECT_EQ(cache->CountFocuses(), 1);
    EXPECT_EQ(cache->CountEntries(), 1);
    EXPECT_EQ(FocusesOf(story1), 1);
}

TEST_F(TextCacheTest, AFocusWhoseStoryLetItGoIsNoFocusOfTheList) {
    suite->SelectPageItems(List({t1}), Selection::kReplace, 0);
    InterfacePtr<ITextFocus> focus(cache->GetTextAt(0));
    ASSERT_TRUE(focus);
    InterfacePtr<ITextFocusManager> focuses(UIDRef(db, story1), IID_ITEXTFOCUSMANAGER);
    // Deletes the focus through the story, behind the cache's back. The list must notice that the
    // focus has no story any more and pass over it.
    focuses->DeleteFocus(focus.get());
    InterfacePtr<ITextFocusList> list(csb.get(), IID_ITEXTFOCUSLIST);
    // The outputs start with values the focus of t1 could not give, namely a rectangle's UID and 7
    // instead of 0. That shows a failed call leaves them alone. The other two outputs are null,
    // which is allowed.
    UIDRef model(db, a);
    int32_t start = 7;
    EXPECT_FALSE(list->GetFirstFocus(&model, &start, nullptr, nullptr));
    EXPECT_EQ(model, UIDRef(db, a));
    EXPECT_EQ(start, 7);
    // Only entry 0 was made, so index 1 is past the end and gives null.
    EXPECT_EQ(cache->GetTextAt(1), nullptr);
}

TEST_F(TextCacheTest, TheIdleTaskMarksTheTextSuitesWhenTheTextChanged) {
    // The task gives the same answer with nothing selected as it does below, whether or not it has
    // a change to post.
    EXPECT_EQ(idle->RunTask(0), 500);
    suite->SelectPageItems(List({t1}), Selection::kReplace, 0);
    // Emptied after selecting, so that the broadcasts counted from here on do not include those of
    // the selection change itself.
    recorder->broadcasts.clear();
    EXPECT_EQ(idle->RunTask(0), 500);  // the focus change moved the counter
    ASSERT_EQ(recorder->broadcasts.size(), 1u);
    EXPECT_EQ(recorder->broadcasts[0], (std::vector<uint32_t>{631, 28210}));
    EXPECT_EQ(idle->RunTask(0), 500);
    // The counter has not moved since the previous run, so this run posts nothing and the count
    // stays at 1.
    EXPECT_EQ(recorder->broadcasts.size(), 1u);
    text->TextChanged();
    idle->RunTask(0);
    // TextChanged moves the counter, and together with the following run it adds exactly one
    // broadcast.
    EXPECT_EQ(recorder->broadcasts.size(), 2u);
    // A change while nothing is selected is noted, not posted.
    suite->DeselectAll();
    recorder->broadcasts.clear();
    text->TextChanged();
    idle->RunTask(0);
    EXPECT_TRUE(recorder->broadcasts.empty());
    EXPECT_STREQ(idle->GetTaskName(), "Text Selection IdleTask");
}

} // namespace
