// The scrap suite of the layout selection on the hit-test fixture: copy,
// cut, paste, duplicate and clear of page items, each with its effect on the
// document, its one undo step, and what it tells the usage log.
#include "editing_fixture.h"

#include <functional>

#include <cmath>

#include "doc/doc_utils.h"
#include "session/locale.h"
#include "widgets/panorama.h"
#include "session/usage_log.h"

namespace {

using namespace editing_fixture;

// Adds nothing to the editing fixture; the type gives these tests their own group and is what the
// case table's lambdas take to reach the scrap suite, clipboard and view.
class ScrapSuiteTest : public EditingTest {};

TEST_F(ScrapSuiteTest, CopyPutsStructuralCopiesOnTheScrapAndLeavesTheDocumentAlone) {
    Select({kBlue, kOpenPath, kGroup});
    // Document text and step names are both kept, since a copy could leave the content alone and
    // still add an undo step.
    const std::string before = Json();
    const auto steps = History().StepNames();
    ASSERT_TRUE(scrap->CanCopy(clipboard.get()));
    ASSERT_EQ(scrap->Copy(clipboard.get()), kSuccess);
    // Compares descriptions and not UIDs, because the scrap holds items of its own that merely
    // look like the selected ones.
    EXPECT_EQ(Describe(qvh::Scrap::Items()), Describe(UIDList(target->GetItemList(0, 0))));
    EXPECT_EQ(Json(), before);
    EXPECT_EQ(History().StepNames(), steps) << "a copy is no step of the document";
    EXPECT_EQ(clipboard->CountCopies(), 1);
    // A second copy replaces what the scrap held.
    Select({kTop});
    ASSERT_EQ(scrap->Copy(clipboard.get()), kSuccess);
    // The scrap held three items after the first copy; one is left, so a copy replaces and does
    // not append.
    EXPECT_EQ(qvh::Scrap::Items().Length(), 1);
}

// Runs five edits on the same selection and undoes each one, so that every round starts from the
// same six items on the art layer.
TEST_F(ScrapSuiteTest, EachEditIsOneUndoStepThatRestoresTheDocumentExactly) {
    // `run` gets the fixture as an argument, so the lambdas need no capture. `artAfter` is in
    // layer order, and its zero UIDs stand for items whose UIDs are not known beforehand.
    struct Case {
        const char* what;
        std::function<ErrorCode(ScrapSuiteTest&)> run;
        std::string step;
        std::vector<UID> artAfter;  // the art layer's items afterwards (0: a new item)
    };
    // Cut and Clear take three of the six items and leave the others in order. Duplicate and both
    // pastes leave all six where they were and put three new ones behind them, which makes nine.
    const std::vector<Case> cases = {
        {"Cut", [](ScrapSuiteTest& t) { return t.scrap->Cut(t.clipboard.get()); }, "Cut", {kUnfilled, kImageFrame, kHidden}},
        {"Clear", [](ScrapSuiteTest& t) { return t.scrap->Clear(); }, "Delete", {kUnfilled, kImageFrame, kHidden}},
        {"Duplicate", [](ScrapSuiteTest& t) { return t.scrap->Duplicate(nullptr, t.view, 0); }, "Duplicate",
         {kBlue, kUnfilled, kOpenPath, kGroup, kImageFrame, kHidden, UID{0}, UID{0}, UID{0}}},
        {"Paste", [](ScrapSuiteTest& t) {
             // The copy belongs to the round but adds no undo step, so the count checked below
             // still goes up by exactly one.
             EXPECT_EQ(t.scrap->Copy(t.clipboard.get()), kSuccess);
             return t.scrap->Paste(t.clipboard.get(), t.view, 0);
         }, "Paste", {kBlue, kUnfilled, kOpenPath, kGroup, kImageFrame, kHidden, UID{0}, UID{0}, UID{0}}},
        {"Paste in Place", [](ScrapSuiteTest& t) {
             EXPECT_EQ(t.scrap->Copy(t.clipboard.get()), kSuccess);
             return t.scrap->Paste(t.clipboard.get(), t.view, 1);
         }, "Paste in Place", {kBlue, kUnfilled, kOpenPath, kGroup, kImageFrame, kHidden, UID{0}, UID{0}, UID{0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select({kBlue, kOpenPath, kGroup});
        // Described before the edit runs, because Cut and Clear delete the very items that are
        // described.
        const std::vector<std::string> originals = Describe(UIDList(target->GetItemList(0, 0)));
        const std::string before = Json();
        // Read anew in each round, so the check does not depend on what earlier rounds and their
        // undos left in the history.
        const size_t steps = History().StepNames().size();
        ASSERT_EQ(c.run(*this), kSuccess);
        EXPECT_EQ(History().StepNames().size(), steps + 1);
        EXPECT_EQ(History().StepNames().back(), c.step);
        const std::vector<UID> art = ItemsOfLayer(kSpread1, kArtLayer);
        // Has to stop the test on a mismatch, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(art.size(), c.artAfter.size());
        UIDList made(db);
        for (size_t i = 0; i < art.size(); ++i) {
            // Collects the new items in layer order, the order in which the selection is expected
            // to hold them.
            if (c.artAfter[i] == UID{0}) made.Append(art[i]);
            else EXPECT_EQ(art[i], c.artAfter[i]) << i;
        }
        // Nothing is collected after Cut and Clear, so these checks are for the duplicate and the
        // pastes.
        if (!made.IsEmpty()) {
            // The copies are what is selected; pasted in place, they are
            // the originals again (a duplicate and a paste moved them).
            EXPECT_EQ(Selected(), made.Items());
            // `what` is a plain character pointer; making it a string compares the text and not
            // the addresses.
            if (std::string(c.what) == "Paste in Place") { EXPECT_EQ(Describe(made), originals); }
            if (std::string(c.what) == "Paste") { EXPECT_NE(Describe(made), originals); }
        }
        // One undo has to be enough, also for Paste, where the copy came first.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Json(), before);
        // The layer list is compared as well, so deleted items have to come back under their old
        // UIDs and at their old places in the order.
        EXPECT_EQ(ItemsOfLayer(kSpread1, kArtLayer),
                  (std::vector<UID>{kBlue, kUnfilled, kOpenPath, kGroup, kImageFrame, kHidden}));
    }
}

// Gives the offset explicitly, so the expected boxes can be written out as numbers.
TEST_F(ScrapSuiteTest, DuplicateSelectsCopiesMovedByTheOffsetOnTheActiveLayer) {
    Select({kBlue, kGroup});
    const ZQPoint offset{10, 20};
    ASSERT_TRUE(scrap->CanDuplicate());
    ASSERT_EQ(scrap->Duplicate(&offset, view, 0), kSuccess);
    const std::vector<UID> art = ItemsOfLayer(kSpread1, kArtLayer);
    ASSERT_EQ(art.size(), 8u);
    UIDList made(db);
    // The layer had six items, so of the eight now there, indexes 6 and 7 are the copies, in the
    // order of their originals.
    made.Append(art[6]);
    made.Append(art[7]);
    EXPECT_EQ(Selected(), made.Items());
    // The group's members are written out too, since moving a group has to carry them along: its
    // box from 310 to 450 and 270 to 410 is just what encloses the three of them.
    EXPECT_EQ(Describe(made), (std::vector<std::string>{
                                  "rect [59 69 261 221] fill 3368652",
                                  "group [310 270 450 410] (rect [310 270 370 330] fill 43520, ellipse [390 270 450 330] "
                                  "fill 43520, rect [310 350 450 410] fill 43520)"}));
}

// The box of `items` on their spread (path bounds) and on the pasteboard.
ZQRect SpreadBox(const UIDList& items) {
    Utils<IBoundsUtils> bounds;
    return bounds->GetBounds(items, kSpreadSpace, ZQMatrix{}, Geometry::kPathBounds);
}
// The view reports its visible area on the pasteboard, so questions of what is in view use this
// box; distances between copies and originals use the one on the spread.
ZQRect PasteboardBox(const UIDList& items) {
    Utils<IBoundsUtils> bounds;
    return bounds->GetBounds(items, kPasteboardSpace, ZQMatrix{}, Geometry::kPathBounds);
}

// A paste puts the copies where the user sees them: beside their originals
// when these are in view, one step further for each paste over the last,
// in the middle of the view when they are not; a paste in place exactly
// where the originals lie.
TEST_F(ScrapSuiteTest, APasteShowsItsCopiesInTheView) {
    Select({kBlue, kGroup});
    const UIDList originals = target->GetItemList(0, 0);
    // A precondition of the steps below: with the originals out of view the copies would be
    // centred and not set beside them.
    ASSERT_TRUE(view->GetContentBounds_().ContainsRect(PasteboardBox(originals)));
    ASSERT_EQ(scrap->Copy(clipboard.get()), kSuccess);
    // Every later distance is measured from this box, never from the paste before.
    const ZQRect box = SpreadBox(originals);
    struct Step {
        std::string what;
        bool inPlace;
        ZQPoint moved;  // from the originals, on the spread
    };
    // The order matters, because a paste steps on from the last one: 12, then 2 × 12 = 24. The
    // paste in place follows them to show that it ignores that count and lands at 0.
    for (const Step& step : std::vector<Step>{{"a paste beside the originals", false, {12, 12}},
                                              {"the next beside that one", false, {24, 24}},
                                              {"in place", true, {0, 0}}}) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(scrap->Paste(clipboard.get(), view, step.inPlace), kSuccess);
        const UIDList copies = target->GetItemList(0, 0);
        // The paste selects its copies, so the target's items are the new ones and not the
        // originals.
        ASSERT_EQ(copies.Length(), 2);
        EXPECT_EQ(SpreadBox(copies), box.MoveRel(step.moved.x, step.moved.y));
    }
    EXPECT_EQ(History().StepNames().back(), "Paste in Place");

    // Zoomed in on a corner of the page, the originals out of view: the
    // copies come in the middle of the view, on whole points.
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    ASSERT_TRUE(panorama);
    panorama->ScalePanorama(8, 8);
    panorama->ScrollViewCenterTo(OnPasteboard(kSpread1, {560, 740}), 1);
    // Read after scaling and scrolling, since both change what the view shows.
    const ZQRect visible = view->GetContentBounds_();
    // The counterpart of the check at the start: it makes sure that the next paste really takes
    // the centring path.
    ASSERT_FALSE(visible.Intersects(PasteboardBox(originals)));
    ASSERT_EQ(scrap->Paste(clipboard.get(), view, 0), kSuccess);
    const UIDList centred = target->GetItemList(0, 0);
    const ZQRect landed = PasteboardBox(centred);
    // At this zoom the copies may be larger than the visible part, so either box may contain the
    // other.
    EXPECT_TRUE(visible.ContainsRect(landed) || landed.ContainsRect(visible));
    // Rounding the move to whole points can shift the centre by up to half a point in each
    // direction, which is the tolerance here.
    EXPECT_NEAR(landed.GetCenter().x, visible.GetCenter().x, 0.5);
    EXPECT_NEAR(landed.GetCenter().y, visible.GetCenter().y, 0.5);
    const ZQRect onSpread = SpreadBox(centred);
    // It is the distance from the originals that has to be whole, not the coordinate: a move of
    // 311 passes and one of 311.4 fails.
    EXPECT_EQ(onSpread.left - box.left, std::round(onSpread.left - box.left));
    EXPECT_EQ(onSpread.top - box.top, std::round(onSpread.top - box.top));
    EXPECT_EQ(Describe(centred).size(), 2u);
}

TEST_F(ScrapSuiteTest, PasteGoesIntoAnotherDocumentsWindow) {
    Select({kBlue, kGroup, kTextFrame});
    ASSERT_EQ(scrap->Copy(clipboard.get()), kSuccess);
    // Has to be read before the other view is bound, because from then on the target answers for
    // the other document.
    const std::vector<std::string> originals = Describe(UIDList(target->GetItemList(0, 0)));

    IDocument* other = qvh::model::NewDocument("Other");
    {
        // What is built inside this scope leaves no undo step, which the history check below
        // relies on when it expects a single "Paste".
        qvh::model::BuildingScope building(other);
        qvh::model::AddLayer(other, "Layer 1");
        const UID spread = qvh::model::AddSpread(other, {});
        qvh::model::PageSpec page;
        page.size = {600, 800};
        qvh::model::AddPage(other, spread, page);
    }
    IDataBase* otherDb = other->GetDataBase();
    IControlView* otherView = OpenView(otherDb);
    ASSERT_TRUE(otherView);
    Bind(otherView);
    ASSERT_TRUE(scrap->CanPaste(clipboard.get()));
    ASSERT_EQ(scrap->Paste(clipboard.get(), otherView, 0), kSuccess);
    const UIDList pasted = target->GetItemList(0, 0);
    EXPECT_EQ(pasted.GetDataBase(), otherDb);
    // Descriptions contain coordinates, so this also says that the copies land where the originals
    // lay, without the step of 12 that a paste beside its originals takes.
    EXPECT_EQ(Describe(pasted), originals);
    // The text frame brought its text: a story of the other document.
    InterfacePtr<IHierarchy> frame(static_cast<IHierarchy*>(otherDb->Instantiate(pasted.At(2), IID_IHIERARCHY)));
    // Index 2 is the text frame, the third item selected for the copy. Its single child is the
    // column item, which in turn knows the UID of the story.
    ASSERT_TRUE(frame && frame->GetChildCount() == 1);
    InterfacePtr<IMultiColumnTextFrame> columns(
        static_cast<IMultiColumnTextFrame*>(otherDb->Instantiate(frame->GetChildUID(0), IID_IMULTICOLUMNTEXTFRAME)));
    ASSERT_TRUE(columns);
    InterfacePtr<ITextStory> story(static_cast<ITextStory*>(otherDb->Instantiate(columns->GetStoryUID(), IID_ITEXTSTORY)));
    ASSERT_TRUE(story);
    EXPECT_EQ(story->GetText(), "A text frame on the top layer.");
    // The other document's own history is asked: the paste is one step there, although it brought
    // a story along with the items.
    EXPECT_EQ(qvh::UndoHistory(otherDb).StepNames(), std::vector<std::string>{"Paste"});
    // Paste twice: twice the items.
    ASSERT_EQ(scrap->Paste(clipboard.get(), otherView, 0), kSuccess);
    EXPECT_EQ(qvh::UndoHistory(otherDb).StepNames(), (std::vector<std::string>{"Paste", "Paste"}));
}

TEST_F(ScrapSuiteTest, ClearTellsTheUsageLogHowManyFlexItemsItDeletes) {
    // Two flex containers and a locked item (on the locked layer): the count
    // takes in the locked one, which is not deleted.
    for (UID uid : {kBlue, kGroup, kLocked}) {
        InterfacePtr<IPageItemData> data(static_cast<IPageItemData*>(db->Instantiate(uid, IID_IPAGEITEMDATA)));
        qvh::model::BuildingScope building(document);
        data->SetTrait("flexLayout", 1);
    }
    // The count is kept as text because the log stores field values as strings.
    struct Case {
        std::vector<UID> selected;
        ErrorCode result;
        std::string count;  // "" no event
    };
    // The first row selects three items and counts two, as kUnfilled has no flex trait. The second
    // still logs a count of 1 although Clear fails, so the event does not depend on the deletion
    // succeeding.
    const std::vector<Case> cases = {
        {{kBlue, kGroup, kUnfilled}, kSuccess, "2"},
        {{kLocked}, kFailure, "1"},
        {{kUnfilled}, kSuccess, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Without this, a row would also see the events of the rows before it.
        qvh::UsageLog::ClearEvents();
        UIDList list(db);
        for (UID uid : c.selected) list.Append(uid);
        // The locked item is selected as the target holds it (selection
        // filters would keep it out).
        target->SetItemList(list);
        EXPECT_EQ(scrap->Clear(), c.result);
        const auto records = qvh::UsageLog::Records();
        if (c.count.empty()) {
            EXPECT_TRUE(records.empty());
        } else {
            // Stops the test when there is no record, since the next lines read the first one.
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].texts, (std::vector<std::string>{"Creation", "Flex Layout", "click", "on-canvas"}));
            EXPECT_EQ(records[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                             {"event.value", "Delete"}, {"event.count", c.count}}));
            EXPECT_TRUE(records[0].always);
        }
        // Brings back what the row deleted: kUnfilled goes in the first row and is needed again in
        // the last. After the failed Clear nothing was deleted, so there is nothing to take back.
        if (c.result == kSuccess) History().Undo();
    }
    EXPECT_TRUE(db->IsValidUID(kLocked));
}

TEST_F(ScrapSuiteTest, TheTestsAnswerForTheSelection) {
    struct Case {
        std::vector<UID> selected;
        bool canClear, canCopy, canDuplicate;
    };
    // One locked item among the selected is enough to rule out clearing, while copying and
    // duplicating remain possible.
    const std::vector<Case> cases = {
        {{}, false, false, false},
        {{kBlue}, true, true, true},
        {{kBlue, kLocked}, false, true, true},
    };
    for (const Case& c : cases) {
        UIDList list(db);
        for (UID uid : c.selected) list.Append(uid);
        // Set on the target directly, so the locked item gets in without passing the selection
        // filters.
        target->SetItemList(list);
        EXPECT_EQ(scrap->CanClear() != 0, c.canClear) << list.Length();
        EXPECT_EQ(scrap->CanCopy(clipboard.get()) != 0, c.canCopy) << list.Length();
        EXPECT_EQ(scrap->CanDuplicate() != 0, c.canDuplicate) << list.Length();
        // Cutting has no column of its own, being a copy followed by a clear: for the last row,
        // true and false give false.
        EXPECT_EQ(scrap->CanCut(clipboard.get()) != 0, c.canClear && c.canCopy) << list.Length();
    }
    // The refused clipboard: nothing can be copied, and Copy fails.
    Select({kBlue});
    clipboard->SetClipboardRefused(1);
    EXPECT_FALSE(scrap->CanCopy(clipboard.get()));
    EXPECT_EQ(scrap->Copy(clipboard.get()), kFailure);
    // Accepting the clipboard again keeps the refusal from bearing on the checks that follow.
    clipboard->SetClipboardRefused(0);
    // Under the locale gate nothing is duplicated.
    qvh::SetLocale(ZQLocaleId(0x0200));
    EXPECT_FALSE(scrap->CanDuplicate());
    qvh::SetLocale(ZQLocaleId(0xFF01));
    EXPECT_FALSE(scrap->CanDuplicate());
    // Setting the default locale back shows that the gate opens again, and the test does not end
    // with a gated locale in force.
    qvh::SetLocale(ZQLocaleId(ZQLocaleId::kDefaultLocaleWord));
    EXPECT_TRUE(scrap->CanDuplicate());
}

TEST_F(ScrapSuiteTest, OnlyACopyOfOneItemRecordsItsPlacement) {
    InterfacePtr<IDataExchangeHandler> handler(clipboard->QueryHandler(kPageItemFlavor));
    InterfacePtr<IPageItemScrapData> data(handler.get(), IID_IPAGEITEMSCRAPDATA);
    ASSERT_TRUE(data);
    // Emptied first, so that entries found later can only come from the copies made here.
    data->SetTransformEntries({});
    Select({kBlue, kUnfilled});
    ASSERT_EQ(scrap->Copy(clipboard.get()), kSuccess);
    // Copying two items succeeds but records nothing, so an empty list is no sign of a failed
    // copy.
    EXPECT_TRUE(data->GetTransformEntries().empty());
    Select({kGroup});
    ASSERT_EQ(scrap->Copy(clipboard.get()), kSuccess);
    ASSERT_EQ(data->GetTransformEntries().size(), 1u);
    InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(kGroup, IID_ITRANSFORM)));
    // The recorded placement is the item's full transform up to the pasteboard, not the one
    // relative to its parent.
    EXPECT_EQ(data->GetTransformEntries()[0], transform->GetInnerToPasteboardMatrix());
}

TEST_F(ScrapSuiteTest, DuplicateWithoutALayoutViewStopsAndLeavesNoSequenceOpen) {
    Select({kBlue});
    // Taken before the call, to show that the failure leaves no step behind.
    const size_t steps = History().StepNames().size();
    EXPECT_EQ(scrap->Duplicate(nullptr, nullptr, 0), kFailure);
    // A sequence left open would take in later commands on the same database, so the early exit
    // has to close it as well.
    EXPECT_FALSE(qvh::IsCommandSequenceOpen(db));
    EXPECT_EQ(History().StepNames().size(), steps);
    EXPECT_EQ(ItemsOfLayer(kSpread1, kArtLayer).size(), 6u);
}

} // namespace
