// The layout utility's hit tests on the fixture: the rectangle a press
// makes, the hit item of the spreads at a point, the handler that hits only
// the selection (with its narrowed content test), and the visibility handler.
#include <algorithm>
#include <cmath>
#include <set>

#include "hit_test_fixture.h"
#include "hittest/SelectionHitTestHandler.h"
#include "hittest/VisibilityHitDrawEventHandler.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "sel/selection_ids.h"
#include "cmd/command.h"
#include "cmd/undo_history.h"
#include "doc/adornments.h"
#include "doc/document_model.h"
#include "doc/page_item_notices.h"
#include "session/view_mode.h"
#include "session/workspace.h"
#include "testkit/adornments.h"
#include "testkit/host_hooks.h"

namespace {

using namespace hit_test_fixture;

// The selection suite the selection suites of a later step bring, standing
// in with a settable set of selected items.
std::set<UID>& Selected() {
    static std::set<UID> selected;
    return selected;
}
class TestSelectionQuerySuite : public CZQUnknown<ISelectionDataSuite>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsItemSelected(IZQUnknown* item) override { return Selected().count(GetUID(item)) ? 1 : 0; }
    // Only whether an item is selected is asked by the hit tests.
    ZQRect GetSelectionBounds(IControlView*) override { return {}; }
    ZQRect GetSelectionViewBounds(IControlView*) override { return {}; }
    HRGN GetSelectionViewRegion(IControlView*) override { return nullptr; }
    ZQPoint GetSelectionCenter(IControlView*) override { return {}; }
    ZQPoint GetSelectionViewCenter(IControlView*) override { return {}; }
    bool16 HasSelection() override { return Selected().empty() ? 0 : 1; }
    int32_t GetSelectionCount() override { return static_cast<int32_t>(Selected().size()); }
    void GetSelectedItems(UIDList&) override {}
    ZQRect GetHandleBounds(IControlView*, const ZQMatrix&) override { return {}; }
};
constexpr ImplementationID kTestSelectionQuerySuiteImpl{0xF0EB01};

class HitTestUtilsTest : public HitTestFixture {
protected:
    ZQMatrix ContentToWindow() const { return view->GetContentToWindowMatrix(); }
    // A window point of the spread's inner coordinates, and back.
    ZQPoint ToWindow(UID spread, ZQPoint inner) const { return ContentToWindow().Transform(OnPasteboard(spread, inner)); }
    ZQPoint FromWindow(ZQPoint window) const { return ContentToWindow().Inverse().Transform(window); }

    UID HitItemAt(UID spread, ZQPoint inner, ClassID handler, bool searchSpreads) {
        Utils<ILayoutUIUtils> utils;
        const ZQPoint p = OnPasteboard(spread, inner);
        InterfacePtr<IZQUnknown> hit(
            utils->QueryHitItemAtPoint(view, &p, nullptr, handler, &IID_ISHAPE, 0, searchSpreads, 1));
        return hit ? GetUID(hit.get()) : kInvalidUID;
    }
};

TEST_F(HitTestUtilsTest, APressWithoutToleranceLandsOnTheNextWholePixel) {
    // Where 201's outline (a 1 point stroke at x = 300) begins, in window
    // pixels (an outline is at least one pixel wide): a press there or
    // right of it hits the outline.
    const ZQPoint edge = ToWindow(kSpread1, {300, 120});
    const ZQReal halfWidth = std::max(ToWindow(kSpread1, {301, 120}).x - edge.x, 1.0) / 2;
    const ZQReal outlineStarts = edge.x - halfWidth;
    // A press left of that whose next whole pixel is on the outline.
    const ZQReal pixel = std::ceil(outlineStarts);
    const ZQReal x = pixel == outlineStarts ? pixel - 0.5 : (pixel - 1 + outlineStarts) / 2;
    ASSERT_GT(outlineStarts - x, 0.01);
    Utils<ILayoutUIUtils> utils;
    UIDList items(db, kSpread1);
    auto hitsAtWindow = [&](ZQPoint window, bool16 toWindow) {
        const ZQPoint p = toWindow ? FromWindow(window) : window;
        InterfacePtr<IUIDListData> hits(
            utils->HitTestAtPoint(view, &p, nullptr, kPtrHitTestHandlerBoss, &items, 0, 0, 1, toWindow, 0));
        return ListOf(hits.get());
    };
    // Mapped to the window, the press is rounded up onto the outline.
    EXPECT_EQ(hitsAtWindow({x, edge.y}, 1), (std::vector<UID>{kUnfilled}));
    // Given in window terms already, the point is not rounded and misses.
    EXPECT_TRUE(hitsAtWindow({x, edge.y}, 0).empty());
}

TEST_F(HitTestUtilsTest, HitTestAtPointAnswersNilForWhatItCannotTest) {
    Utils<ILayoutUIUtils> utils;
    UIDList items(db, kSpread1);
    const ZQPoint p = OnPasteboard(kSpread1, ZQPoint{120, 100});
    EXPECT_EQ(utils->HitTestAtPoint(view, &p, nullptr, ClassID{0}, &items, 0, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(utils->HitTestAtPoint(view, &p, nullptr, kPtrHitTestHandlerBoss, nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(utils->HitTestAtPoint(view, nullptr, nullptr, kPtrHitTestHandlerBoss, &items, 0, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(utils->HitTestAtPoint(view, &p, nullptr, kPtrHitTestHandlerBoss, &items, 0, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(utils->HitTestAtPoint(nullptr, &p, nullptr, kPtrHitTestHandlerBoss, &items, 0, 0, 1, 1, 0), nullptr);
    // An empty list tests nothing and answers an empty result.
    UIDList none(db);
    InterfacePtr<IUIDListData> empty(
        utils->HitTestAtPoint(view, &p, nullptr, kPtrHitTestHandlerBoss, &none, 0, 0, 1, 1, 0));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(ListOf(empty.get()).empty());
}

TEST_F(HitTestUtilsTest, QueryHitItemAtPointFindsTheFrontItemOfTheSpreadUnderThePoint) {
    struct Row {
        const char* name;
        UID spread;
        ZQPoint point;
        ClassID handler;
        bool searchSpreads;
        UID expected;
    };
    const Row rows[] = {
        {"the spread under the point", kSpread2, {200, 200}, kPtrHitTestHandlerBoss, true, kSecondSpreadRect},
        // Without searching, only the view's current spread (spread 1) is tested.
        {"the current spread only", kSpread2, {200, 200}, kPtrHitTestHandlerBoss, false, kInvalidUID},
        {"current spread, on 200", kSpread1, {120, 100}, kPtrHitTestHandlerBoss, false, kBlue},
        {"the group for its member", kSpread1, {330, 280}, kPtrHitTestHandlerBoss, true, kGroup},
        {"the member with the direct selection", kSpread1, {330, 280}, kDirSelHitTestHandlerBoss, true, kMember},
        {"the top layer's item where two overlap", kSpread1, {225, 175}, kPtrHitTestHandlerBoss, true, kTop},
        {"locked item", kSpread1, {150, 700}, kPtrHitTestHandlerBoss, true, kInvalidUID},
        {"hidden item", kSpread1, {400, 700}, kPtrHitTestHandlerBoss, true, kInvalidUID},
        // Far beside every spread: no spread lies under the point.
        {"off every spread", kSpread1, {-5000, 100}, kPtrHitTestHandlerBoss, true, kInvalidUID},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HitItemAt(row.spread, row.point, row.handler, row.searchSpreads), row.expected) << row.name;

    Utils<ILayoutUIUtils> utils;
    const ZQPoint p = OnPasteboard(kSpread1, ZQPoint{120, 100});
    EXPECT_EQ(utils->QueryHitItemAtPoint(view, &p, nullptr, kPtrHitTestHandlerBoss, nullptr, 0, 1, 1), nullptr);
    EXPECT_EQ(utils->QueryHitItemAtPoint(nullptr, &p, nullptr, kPtrHitTestHandlerBoss, &IID_ISHAPE, 0, 1, 1), nullptr);
}

class SelectionHitTestTest : public HitTestUtilsTest {
protected:
    void SetUp() override {
        HitTestUtilsTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        if (!qvh::FindImplementation(kTestSelectionQuerySuiteImpl))
            om->RegisterImplementation(PluginID{0xF0EB01}, kTestSelectionQuerySuiteImpl,
                                       &CreateImplementation<TestSelectionQuerySuite>,
                                       &DestroyImplementation<TestSelectionQuerySuite>,
                                       &SizeOfImplementation<TestSelectionQuerySuite>, nullptr, nullptr, nullptr);
        fBosses.AddIn(kAbstractSelectionBoss, {{IID_ISELECTIONDATASUITE, kTestSelectionQuerySuiteImpl}});
        Selected().clear();
    }
    void TearDown() override {
        Selected().clear();
        HitTestUtilsTest::TearDown();
    }
};

TEST_F(SelectionHitTestTest, OnlyWhatBelongsToTheSelectionIsHit) {
    const UID image = FirstChild(kImageFrame);
    struct Row {
        const char* name;
        std::set<UID> selected;
        ZQPoint point;
        int16 tolerance;
        std::vector<UID> expected;
    };
    const Row rows[] = {
        {"an unselected item", {}, {120, 100}, 0, {}},
        {"its outline neither", {}, {300, 120}, 1, {}},
        {"a selected item", {kBlue}, {120, 100}, 0, {kBlue}},
        {"another item than the selected one", {kBlue}, {330, 280}, 0, {}},
        // The group's scope makes its members count.
        {"a member of a selected group", {kGroup}, {330, 280}, 0, {kMember}},
        {"the content of a selected frame", {kImageFrame}, {54, 403}, 0, {image}},
        // An unselected group around a selected frame would count the same
        // way; here: a selected frame's content with a rectangle ten pixels
        // wide, four pixels right of the image and two below it, away from
        // the frame's edges. The content is tested with a square of four at
        // the centre and misses; the frame itself is hit with the whole
        // rectangle.
        {"the content's narrowed test", {kImageFrame}, {62, 408}, 5, {kImageFrame}},
    };
    for (const Row& row : rows) {
        Selected() = row.selected;
        const auto& at = row.point;
        EXPECT_EQ(HitsAt(kHandleDrawHitTestHandlerBoss, kSpread1, at, row.tolerance), row.expected) << row.name;
        EXPECT_FALSE(SelectionHitTestHandler::IsActive()) << row.name;
        EXPECT_FALSE(SelectionHitTestHandler::IsSelected()) << row.name;
    }
    // Without narrowing (the direct selection) the same rectangle reaches the image.
    EXPECT_EQ(HitsAt(kDirSelHitTestHandlerBoss, kSpread1, {62, 408}, 5), (std::vector<UID>{image}));
}

TEST_F(HitTestUtilsTest, TheVisibilityHandlerAnswersOnlyItsEvent) {
    InterfacePtr<IDrwEvtHandler> handler(CreateObject2<IDrwEvtHandler>(kVisibilityHitDrawEventServiceBoss));
    ASSERT_TRUE(handler);
    InterfacePtr<IShape> hidden(static_cast<IShape*>(db->Instantiate(kHidden, IID_ISHAPE)));
    InterfacePtr<IShape> shown(static_cast<IShape*>(db->Instantiate(kBlue, IID_ISHAPE)));
    DrawEventData data;
    data.object = hidden.get();
    EXPECT_TRUE(handler->HandleEvent(kHitTestItemDrawEvent, &data));
    data.object = shown.get();
    EXPECT_FALSE(handler->HandleEvent(kHitTestItemDrawEvent, &data));
    qvh::AssertionLog::Clear();
    data.object = hidden.get();
    EXPECT_FALSE(handler->HandleEvent(10531, &data));
    EXPECT_EQ(qvh::AssertionLog::Count("VisibilityHitDrawEventHandler shouldn't be watching this event!"), 1);
    data.object = nullptr;
    EXPECT_FALSE(handler->HandleEvent(kHitTestItemDrawEvent, &data));
}

} // namespace

namespace {

// An adornment that covers its item: hit wherever the rectangle meets the
// item's painted bounds as the view shows them.
using qvh::test::CoveringAdornment;
constexpr ImplementationID kCoveringAdornmentImpl{0xF0EB02};
constexpr ClassID kLockAdornment{11445}, kAdornedItem{138514}, kAdornedItemAlt{11446};
constexpr ClassID kTestAdornment{0xF0EB03};

class AdornmentSearchTest : public SelectionHitTestTest {
protected:
    void SetUp() override {
        SelectionHitTestTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        if (!qvh::FindImplementation(kCoveringAdornmentImpl))
            om->RegisterImplementation(PluginID{0xF0EB01}, kCoveringAdornmentImpl,
                                       &CreateImplementation<CoveringAdornment>,
                                       &DestroyImplementation<CoveringAdornment>,
                                       &SizeOfImplementation<CoveringAdornment>, nullptr, nullptr, nullptr);
        std::vector<qvh::BossDefinition> bosses;
        for (ClassID c : {kLockAdornment, kAdornedItem, kAdornedItemAlt, kTestAdornment})
            bosses.push_back({c, std::nullopt, {{IID_IADORNMENTSHAPE, kCoveringAdornmentImpl}}});
        fBosses.Define(bosses);
        fBosses.AddIn(kAltTextOverlayAdornmentBoss, {{IID_IADORNMENTSHAPE, kCoveringAdornmentImpl}});
    }
    void Adorn(UID item, ClassID adornment, int32 order = kAdornmentOrderOverItem) {
        InterfacePtr<IPageItemAdornmentList> list(static_cast<IPageItemAdornmentList*>(
            db->Instantiate(item, IID_IPAGEITEMADORNMENTLIST)));
        ASSERT_TRUE(list);
        list->AddAdornment(adornment, order);
    }
    UID Found(UIDRef (ILayoutUIUtils::*search)(IControlView*, const ZQPoint&, bool16), ZQPoint inner,
              bool16 selectedOnly = 0) {
        Utils<ILayoutUIUtils> utils;
        const UIDRef found = (utils.get()->*search)(view, OnPasteboard(kSpread1, inner), selectedOnly);
        return found.GetUID();
    }
    UID Found(UIDRef (ILayoutUIUtils::*search)(IControlView*, const ZQPoint&), ZQPoint inner) {
        Utils<ILayoutUIUtils> utils;
        return (utils.get()->*search)(view, OnPasteboard(kSpread1, inner)).GetUID();
    }
};

// Where 212 (top layer) lies over 200, both adorned.
constexpr ZQPoint kOverlapPoint{225, 175};

TEST_F(AdornmentSearchTest, TheFrontMostItemWhoseLockAdornmentIsUnderThePointIsFound) {
    Adorn(kBlue, kLockAdornment);
    Adorn(kTop, kLockAdornment);
    Adorn(kUnfilled, kAdornedItem);  // another class: never found by this search
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, kOverlapPoint), kTop);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, {120, 100}), kBlue);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, {400, 120}), kInvalidUID);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, {550, 300}), kInvalidUID);
    // Only selected items, when asked.
    Selected() = {kBlue};
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, kOverlapPoint, 1), kBlue);
    Selected().clear();
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, kOverlapPoint, 1), kInvalidUID);
}

TEST_F(AdornmentSearchTest, NothingIsFoundWhenTheDocumentDoesNotLookForAdornmentsOrTheViewShowsAPreview) {
    Adorn(kBlue, kLockAdornment);
    Adorn(kBlue, kAdornedItem);
    InterfacePtr<IHitTestPrefs> prefs(QueryPreferences<IHitTestPrefs>(document));
    ASSERT_TRUE(prefs);
    prefs->SetAdornmentHitTesting(0);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, {120, 100}), kInvalidUID);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPoint, {120, 100}), kInvalidUID);
    prefs->SetAdornmentHitTesting(1);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, {120, 100}), kBlue);
    InterfacePtr<IPreviewPrefs> mode(view, IID_IPREVIEWPREFS);
    ASSERT_TRUE(mode);
    mode->SetViewMode(IPreviewPrefs::kPreview);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, {120, 100}), kInvalidUID);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPoint, {120, 100}), kInvalidUID);
    mode->SetViewMode(IPreviewPrefs::kNormal);
}

// The search keeps, between searches, which items list the class it looks
// for: what it finds follows adornments added and removed, an item made by
// a command and the command undone.
TEST_F(AdornmentSearchTest, TheFirstAdornedItemIsLookedForAmongTheItemsAndListsAsTheyAreNow) {
    const ZQPoint free{550, 300};  // no item of the spread is there
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPoint, {120, 100}), kInvalidUID);
    Adorn(kBlue, kAdornedItem);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPoint, {120, 100}), kBlue);
    InterfacePtr<IPageItemAdornmentList> list(
        static_cast<IPageItemAdornmentList*>(db->Instantiate(kBlue, IID_IPAGEITEMADORNMENTLIST)));
    ASSERT_TRUE(list);
    list->RemoveAdornment(kAdornedItem);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPoint, {120, 100}), kInvalidUID);
    // Every rectangle carries the class from now on; a new one is made over
    // the free spot.
    const PluginID declaring{0xF0EB09};
    qvh::RegisterItemAdornments(declaring, {{kRectangleItemBoss, kAdornedItem, kAdornmentOrderOverItem}});
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPoint, free), kInvalidUID);
    InterfacePtr<ICommand> make(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    ASSERT_TRUE(make);
    qvh::model::ItemSpec spec;
    spec.kind = "rect";
    spec.bounds = {free.x - 20, free.y - 20, free.x + 20, free.y + 20};
    spec.fill = ItemColor::RGB(0x30a050);
    InterfacePtr<IHierarchy> blue(static_cast<IHierarchy*>(db->Instantiate(kBlue, IID_IHIERARCHY)));
    InterfacePtr<INewPageItemCmdData>(make.get(), IID_INEWPAGEITEMCMDDATA)->Set(UIDRef(db, blue->GetParentUID()), spec);
    EXPECT_EQ(CmdUtils::ProcessCommand(make.get()), kSuccess);
    ASSERT_FALSE(make->GetItemList()->IsEmpty());
    const UID made = make->GetItemList()->At(0);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPoint, free), made);
    EXPECT_TRUE(qvh::UndoHistory(db).Undo());
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPoint, free), kInvalidUID);
    qvh::RegisterItemAdornments(declaring, {});
}

TEST_F(AdornmentSearchTest, TheOtherSearchesTakeTheFirstItemInTheSpreadsOrderOrLookIntoGroups) {
    // No sorting: of two adorned items under the point, the one drawn first
    // (200, on the layer below) is the answer.
    Adorn(kBlue, kAdornedItem);
    Adorn(kTop, kAdornedItem);
    Adorn(kTop, kAdornedItemAlt);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPoint, kOverlapPoint), kBlue);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPointAlt, kOverlapPoint), kTop);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAdornedItemAtPointAlt, {120, 100}), kInvalidUID);
    // The alt-text search looks at a group's members too.
    Adorn(kMember, kAltTextOverlayAdornmentBoss);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAltTextItemAtPoint, {330, 280}), kMember);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAltTextItemAtPoint, {330, 280}, 1), kInvalidUID);
    Selected() = {kMember};
    EXPECT_EQ(Found(&ILayoutUIUtils::FindAltTextItemAtPoint, {330, 280}, 1), kMember);
    // A member's lock adornment is not looked for (the lock search takes the
    // spread's own items).
    Adorn(kMember, kLockAdornment);
    EXPECT_EQ(Found(&ILayoutUIUtils::FindItemAtPoint, {330, 280}), kInvalidUID);
}

// The handlers test adornments before and after an item's own test: an
// adornment hit is a hit of its item, also where the item itself is not hit;
// an item the walk filters out is not hit by its adornments either.
TEST_F(AdornmentSearchTest, AnAdornmentHitIsAHitOfItsItem) {
    const ZQPoint inside201{400, 120};  // inside 201, which paints no fill
    EXPECT_TRUE(HitsAt(kPtrHitTestHandlerBoss, kSpread1, inside201).empty());
    Adorn(kUnfilled, kTestAdornment, kAdornmentDrawOrderBeforeItem);
    EXPECT_EQ(HitsAt(kPtrHitTestHandlerBoss, kSpread1, inside201), (std::vector<UID>{kUnfilled}));
    EXPECT_EQ(HitsAt(kTOPOnlyPathHitTestHandlerBoss, kSpread1, inside201), (std::vector<UID>{kUnfilled}));
    InterfacePtr<IPageItemAdornmentList> list(
        static_cast<IPageItemAdornmentList*>(db->Instantiate(kUnfilled, IID_IPAGEITEMADORNMENTLIST)));
    list->RemoveAdornment(kTestAdornment);
    EXPECT_TRUE(HitsAt(kPtrHitTestHandlerBoss, kSpread1, inside201).empty());
    Adorn(kUnfilled, kTestAdornment, kAdornmentDrawOrderAfterItem);
    EXPECT_EQ(HitsAt(kDirSelHitTestHandlerBoss, kSpread1, inside201), (std::vector<UID>{kUnfilled}));
    // The hidden item's adornment does not make it hit.
    Adorn(kHidden, kTestAdornment, kAdornmentDrawOrderBeforeItem);
    EXPECT_TRUE(HitsAt(kPtrHitTestHandlerBoss, kSpread1, {400, 700}).empty());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

} // namespace
