// The layout utility service: the spreads in and near a rectangle, the spread
// and page at the view's centre, the visibility of the current spread and of
// items, and making the visible spread current.
//
// The fixture: four one-page spreads of 100 x 100 stacked with gaps of 100,
//   S0 y 0..100, S1 y 200..300, S2 y 400..500, S3 y 600..700 (x 0..100),
// and a master spread M of its own.
#include "layout_ui_utils_test_support.h"

#include <cfloat>
#include <optional>

#include "cmd/undo_history.h"
#include "doc/item_drawing_cache.h"
#include "doc/page_item.h"
#include "om/implementation_procs.h"
#include "session/session_data.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {
namespace {

// Holds the four stacked spreads, the master and a view that starts on S0. The document must be
// complete before the view is made, and the view must go before the base class tears down. Tests
// move the view with ShowArea and compare spreads by index, not by UID.
class SpreadsTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        f = MakeSpreads("Stack", {{0, 0}, {0, 200}, {0, 400}, {0, 600}});
        qvh::model::BuildingScope building(f.document);
        qvh::model::SpreadSpec masterSpec;
        masterSpec.master = true;
        masterSpec.masterName = "A";
        // Moves the master's 100 x 100 page to x 1000..1100 and y 0..100, well clear of the stack.
        // The master test's expected bounds depend on this offset.
        masterSpec.transform = ZQMatrix::Translation(1000, 0);
        master = qvh::model::AddSpread(f.document, masterSpec);
        qvh::model::PageSpec page;
        page.size = {100, 100};
        masterPage = qvh::model::AddPage(f.document, master, page);
        view = std::make_unique<View>(f.document, f.spreads[0]);
    }
    void TearDown() override {
        // The view was built on the document, so it is released before the base class tears its
        // fixture down.
        view.reset();
        LayoutUIUtilsTest::TearDown();
    }
    // The spreads of a list as fixture indices (M for the master: 9).
    std::vector<int> Indices(const UIDList& list) const {
        std::vector<int> out;
        for (UID uid : list.Items()) {
            auto it = std::find(f.spreads.begin(), f.spreads.end(), uid);
            // The master is checked first because it is not in f.spreads. A UID that is neither
            // becomes -1 rather than being dropped, so an unexpected spread makes the comparison
            // fail.
            out.push_back(uid == master ? 9 : it == f.spreads.end() ? -1 : static_cast<int>(it - f.spreads.begin()));
        }
        return out;
    }
    // A rectangle of the fixture's width between two heights.
    static ZQRect Band(ZQReal top, ZQReal bottom) { return {0, top, 100, bottom}; }

    SpreadFixture f;
    UID master{0}, masterPage{0};
    std::unique_ptr<View> view;
};

TEST_F(SpreadsTest, SpreadsThatMeetARectangleOrTheNearerNeighbourOfTheGap) {
    // Touching an edge counts as meeting: 150..200 yields S1, whose top is 200. A rectangle wholly
    // in a gap goes to the nearer spread: 110..150 is 10 from S0 and 50 from S1. On a tie the
    // later spread wins: 110..190 is 10 from both and yields S1. Only heights matter, so x 5000
    // still finds S2.
    struct Case {
        const char* what;
        ZQRect rect;
        std::vector<int> expected;
    } cases[] = {
        {"across S0 and S1", Band(50, 250), {0, 1}},
        {"every spread", Band(-10, 710), {0, 1, 2, 3}},
        {"inside S2", Band(420, 480), {2}},
        {"touching S1's top edge", Band(150, 200), {1}},
        {"touching S0's bottom edge", Band(100, 150), {0}},
        {"in the gap, nearer S0", Band(110, 150), {0}},
        {"in the gap, nearer S1", Band(160, 195), {1}},
        {"in the middle of the gap: the spread after it", Band(110, 190), {1}},
        {"above every spread", Band(-300, -200), {0}},
        {"below every spread", Band(800, 900), {3}},
        {"a narrow rectangle far to the side", {5000, 420, 5001, 430}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Indices(utils->GetSpreadRangeInRect(view->view(), c.rect)), c.expected);
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(SpreadsTest, TheSpreadsInViewAreThoseOfItsContentBounds) {
    // 250..450 cuts S1 (200..300) and S2 (400..500) and misses S0, which ends at 100, and S3,
    // which starts at 600.
    view->ShowArea(Band(250, 450));
    EXPECT_EQ(Indices(utils->GetSpreadsInView(view->view())), (std::vector<int>{1, 2}));
    view->ShowArea(Band(0, 1000), 0.5);
    EXPECT_EQ(Indices(utils->GetSpreadsInView(view->view())), (std::vector<int>{0, 1, 2, 3}));
    // A null view yields an empty list.
    EXPECT_TRUE(utils->GetSpreadsInView(nullptr).IsEmpty());
}

TEST_F(SpreadsTest, SpreadsNearARectangleForDrawing) {
    // At this scale each spread reaches 36 beyond its edges, so S0 extends down to 136 and S1 up
    // to 164. The band 120..180 meets both, 163..170 only S1, and 150..164 just touches S1. The
    // band 140..160 is 40 from each and goes to S0, so a tie is settled the opposite way from
    // GetSpreadRangeInRect.
    struct Case {
        const char* what;
        ZQRect rect;
        std::vector<int> expected;
    } cases[] = {
        {"containing every spread", {-500, -500, 600, 1200}, {0, 1, 2, 3}},
        {"above every spread", Band(-300, -200), {0}},
        {"below every spread", Band(900, 1000), {3}},
        // Within 36 of S0's bottom and of S1's top: both are drawn.
        {"in a gap, within the margin of both", Band(120, 180), {0, 1}},
        {"within the margin of S1 only", Band(163, 170), {1}},
        {"touching S1's margin", Band(150, 164), {1}},
        // Farther than 36 from both: the nearer one, the first on a tie.
        {"beyond both margins, equally far", Band(140, 160), {0}},
        {"a band across S2 far to the side", {5000, 430, 5001, 440}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Indices(utils->GetSpreadsNearRect(view->view(), c.rect)), c.expected);
    }
}

TEST_F(SpreadsTest, TheBoundsOfAllSpreadsHave36ScreenUnitsAboveAndBelow) {
    view->ShowArea(Band(0, 300));
    // The stack spans y 0..700, so the margin gives -36 and 736. The sides get no margin.
    EXPECT_EQ(utils->GetSpreadItemsBounds(view->view()), (ZQRect{0, -36, 100, 736}));
    view->ShowArea(Band(0, 300), 2.0);
    // The margin is fixed on screen, so at scale 2 it shrinks to 36 / 2 = 18 in content units,
    // giving -18 and 718.
    EXPECT_EQ(utils->GetSpreadItemsBounds(view->view()), (ZQRect{0, -18, 100, 718}));
    // Above all of them by less than the margin still counts as above.
    EXPECT_EQ(Indices(utils->GetSpreadsNearRect(view->view(), Band(-30, -20))), (std::vector<int>{0}));
}

TEST_F(SpreadsTest, WithAMasterSpreadCurrentEveryQueryAnswersJustIt) {
    // Makes the master current. From here the stack is ignored, even by rectangles that lie across
    // S0 and S1.
    view->Show(f.document, master);
    ASSERT_EQ(view->data()->GetSpreadRef().GetUID(), master);
    // In the last rectangle, bottom minus top exceeds the range of a double and becomes infinite.
    // The answer must still be the master alone.
    for (const ZQRect& rect : {Band(50, 250), Band(-300, -200), ZQRect{-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX}}) {
        EXPECT_EQ(Indices(utils->GetSpreadRangeInRect(view->view(), rect)), (std::vector<int>{9}));
        EXPECT_EQ(Indices(utils->GetSpreadsNearRect(view->view(), rect)), (std::vector<int>{9}));
    }
    EXPECT_EQ(Indices(utils->GetSpreadsInView(view->view())), (std::vector<int>{9}));
    // The master page at x 1000..1100 and y 0..100, with 36 added above and below.
    EXPECT_EQ(utils->GetSpreadItemsBounds(view->view()), (ZQRect{1000, -36, 1100, 136}));
    InterfacePtr<IMasterSpreadList> masters(f.document, IID_IMASTERSPREADLIST);
    InterfacePtr<ISpreadList> spreads(f.document, IID_ISPREADLIST);
    EXPECT_EQ(utils->GetVisibleMasterSpreadUID(view->view(), masters.get()), master);
    // The list passed in decides what can be found: the visible spread is a master, so the
    // ordinary spread list gives no UID.
    EXPECT_EQ(utils->GetVisibleSpreadUID(view->view(), spreads.get()), kInvalidUID);
    EXPECT_EQ(utils->GetVisiblePageUID(view->view(), nullptr), masterPage);
}

TEST_F(SpreadsTest, TheVisibleSpreadIsTheMiddleOneOrOfTwoTheNearerTheCentre) {
    InterfacePtr<ISpreadList> spreads(f.document, IID_ISPREADLIST);
    InterfacePtr<IMasterSpreadList> masters(f.document, IID_IMASTERSPREADLIST);
    // With three spreads in view the middle one wins. With two, the distance from the view's
    // centre decides: 60..260 has its centre at 160, which is 60 below S0 and 40 above S1, so S1
    // wins, while 40..240 is centred at 140 and gives S0. At 150 both are 50 away and the first
    // wins. With none in view, as for 110..150, the nearest neighbour is used.
    struct Case {
        const char* what;
        ZQRect area;
        int expected;
    } cases[] = {
        {"one spread in view", Band(210, 290), 1},
        {"three spreads: the middle one", Band(50, 450), 1},
        {"two spreads, centre nearer S1", Band(60, 260), 1},
        {"two spreads, centre nearer S0", Band(40, 240), 0},
        {"two spreads, equally near: the first", Band(50, 250), 0},
        {"in a gap: the neighbour", Band(110, 150), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->ShowArea(c.area);
        EXPECT_EQ(utils->GetVisibleSpreadUID(view->view(), spreads.get()), f.spreads[c.expected]);
        // None of them is a master spread.
        EXPECT_EQ(utils->GetVisibleMasterSpreadUID(view->view(), masters.get()), kInvalidUID);
    }
}

TEST_F(SpreadsTest, NoVisibleSpreadWithoutSpreadsOrArguments) {
    InterfacePtr<ISpreadList> spreads(f.document, IID_ISPREADLIST);
    // A null view and a null spread list are each answered with kInvalidUID, and each records its
    // own assertion text, so the two counts below are separate.
    EXPECT_EQ(utils->GetVisibleSpreadUID(nullptr, spreads.get()), kInvalidUID);
    EXPECT_EQ(qvh::AssertionLog::Count("layoutView should not be NIL"), 1);
    EXPECT_EQ(utils->GetVisibleSpreadUID(view->view(), nullptr), kInvalidUID);
    EXPECT_EQ(qvh::AssertionLog::Count("spreadList should not be NIL"), 1);
    EXPECT_EQ(utils->GetVisibleMasterSpreadUID(view->view(), nullptr), kInvalidUID);

    SpreadFixture empty = MakeSpreads("Empty", {});
    View emptyView;
    // This view gets a document but no current spread. With no spreads at all there is no
    // neighbour to fall back on, so the queries give kInvalidUID or an empty list.
    emptyView.data()->SetDocument(empty.document);
    InterfacePtr<ISpreadList> none(empty.document, IID_ISPREADLIST);
    EXPECT_EQ(utils->GetVisibleSpreadUID(emptyView.view(), none.get()), kInvalidUID);
    EXPECT_EQ(utils->GetVisiblePageUID(emptyView.view(), nullptr), kInvalidUID);
    EXPECT_TRUE(utils->GetSpreadsNearRect(emptyView.view(), Band(0, 100)).IsEmpty());
}

// Sets up pages for the nearest-page rule: f.pages holds the three pages of the first spread at
// 0..2 and the page of the second spread at 3.
class VisiblePageTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        // One spread of three pages side by side (x 0..100, 100..200, 200..300),
        // and a second spread of one page below it.
        f = MakeSpreads("Pages", {{0, 0}, {0, 300}}, {100, 100}, 1);
        qvh::model::BuildingScope building(f.document);
        for (int i = 0; i < 2; ++i) {
            qvh::model::PageSpec page;
            page.size = {100, 100};
            // MakeSpreads leaves one page per spread, so the new pages go in at positions 1 and 2,
            // between the two. This keeps f.pages in document order and pushes the second spread's
            // page to index 3.
            f.pages.insert(f.pages.begin() + 1 + i, qvh::model::AddPage(f.document, f.spreads[0], page));
        }
        view = std::make_unique<View>(f.document, f.spreads[0]);
    }
    void TearDown() override {
        view.reset();
        LayoutUIUtilsTest::TearDown();
    }
    // Shows a 20 x 20 area whose middle is the given point, so (150, 50) shows x 140..160 and y
    // 40..60, all of it inside the middle page.
    void CenterAt(ZQReal x, ZQReal y) { view->ShowArea({x - 10, y - 10, x + 10, y + 10}); }

    SpreadFixture f;
    std::unique_ptr<View> view;
};

TEST_F(VisiblePageTest, ThePageNearestTheCentreWithAMarginForEarlierPages) {
    // Distances run from the view's centre to each page's centre, and a later page has to be
    // nearer by more than 2 units to replace an earlier one. At x 101, page 0 (centre 50) is 51
    // away and page 1 (centre 150) is 49, a gain of exactly 2, so page 0 stays. At 101.5 the
    // distances are 51.5 and 48.5, a gain of 3, and page 1 wins.
    struct Case {
        const char* what;
        ZQPoint center;
        int expected;  // index into f.pages
    } cases[] = {
        {"on the middle page", {150, 50}, 1},
        {"on the last page", {260, 50}, 2},
        {"half a unit past half-way: page 0 keeps it", {100.5, 50}, 0},
        {"exactly 2 units nearer page 1: page 0 keeps it", {101, 50}, 0},
        {"3 units nearer page 1: page 1", {101.5, 50}, 1},
        {"on the second spread", {50, 350}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CenterAt(c.center.x, c.center.y);
        EXPECT_EQ(utils->GetVisiblePageUID(view->view(), nullptr), f.pages[c.expected]);
    }
    // A given spread is searched instead of the visible one.
    CenterAt(150, 50);
    // The view still shows the first spread, so getting page 3 proves that the argument, not the
    // view, chose the spread.
    InterfacePtr<ISpread> second(f.Ref(f.spreads[1]), IID_ISPREAD);
    EXPECT_EQ(utils->GetVisiblePageUID(view->view(), second.get()), f.pages[3]);
}

TEST_F(VisiblePageTest, TheFrontVisiblePageAndTheControlDatasVisiblePage) {
    // Until a view is made the front one there is nothing to ask, and the result is kInvalidUID.
    EXPECT_EQ(utils->GetFrontVisiblePageUID(), kInvalidUID);
    MakeFront(view->view(), f.document);
    CenterAt(250, 50);
    EXPECT_EQ(utils->GetFrontVisiblePageUID(), f.pages[2]);
    UID page{0};
    // The control data reports through its reference argument and must agree with the utility, so
    // both are checked at the same centre.
    view->data()->GetVisiblePage(page);
    EXPECT_EQ(page, f.pages[2]);
    // With neither a view nor a spread the answer is kInvalidUID, and one assertion is recorded.
    EXPECT_EQ(utils->GetVisiblePageUID(nullptr, nullptr), kInvalidUID);
    EXPECT_EQ(qvh::AssertionLog::Count("LayoutUIUtils::GetVisiblePageUID, nil layoutView?"), 1);
}

TEST_F(SpreadsTest, TheCurrentSpreadIsFullyVisibleWhenItFitsInsetBy4) {
    // The spread covers 0..100, so its inset area is 4..96 each way. An area of exactly 4..96
    // still passes. Moving its left edge to 5 cuts off one unit of the inset area and fails.
    struct Case {
        ZQRect area;
        bool expected;
    } cases[] = {
        {{-10, -10, 110, 110}, true},
        {{0, 0, 100, 100}, true},
        {{4, 4, 96, 96}, true},
        {{5, 4, 96, 96}, false},
        {{0, 50, 100, 150}, false},
    };
    for (const Case& c : cases) {
        view->ShowArea(c.area);
        // The comparison with 0 turns the result into a bool, so that it can be matched with the
        // expected value.
        EXPECT_EQ(utils->IsCurrentSpreadFullyVisible(view->view()) != 0, c.expected);
    }
    // A control view that is not the fixture's layout view gets false rather than a failure.
    InterfacePtr<IControlView> plain(CreateObject2<IControlView>(kHostWidgetBoss));
    EXPECT_FALSE(utils->IsCurrentSpreadFullyVisible(plain.get()));
}

TEST_F(SpreadsTest, AnItemIsInsideAcrossTheEdgeOrOutsideTheView) {
    UID layer = InterfacePtr<ILayerList>(f.document, IID_ILAYERLIST)->GetNthLayerUID(0);
    UID spreadLayer = qvh::model::SpreadLayerFor(f.document, f.spreads[1], layer, false);
    // Adds a rectangle to S1's layer and returns its UID. The bounds are in the spread's own
    // coordinates, while the view's area is in content coordinates.
    auto item = [&](ZQRect bounds) {
        qvh::model::BuildingScope building(f.document);
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = bounds;
        return qvh::model::AddItem(f.document, spreadLayer, spec);
    };
    // Shows exactly S1, so an item's local y plus 200 is its place in the view. Local 80..150
    // becomes 280..350 and crosses the bottom edge at 300, and local 150..190 becomes 350..390 and
    // lies outside.
    view->ShowArea(Band(200, 300));
    struct Case {
        const char* what;
        ZQRect bounds;  // in S1's coordinates (its top is at y 200)
        int32 expected;
    } cases[] = {
        {"inside", {10, 10, 50, 50}, kItemFullyVisible},
        {"across the bottom edge", {10, 80, 50, 150}, kItemPartlyVisible},
        {"outside", {10, 150, 50, 190}, kItemNotVisible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterfacePtr<IZQUnknown> object(f.Ref(item(c.bounds)), IID_IGEOMETRY);
        ASSERT_TRUE(object);
        EXPECT_EQ(utils->GetItemVisibilityInView(view->data(), object.get()), c.expected);
    }
    // An item of another document, and nil arguments.
    SpreadFixture other = MakeSpreads("Other", {{0, 200}});
    // This page has the same position as S1, so it would count as fully visible if only
    // coordinates were compared. Belonging to another document makes it not visible.
    InterfacePtr<IZQUnknown> foreign(other.Ref(other.pages[0]), IID_IGEOMETRY);
    EXPECT_EQ(utils->GetItemVisibilityInView(view->data(), foreign.get()), kItemNotVisible);
    EXPECT_EQ(utils->GetItemVisibilityInView(nullptr, foreign.get()), kItemNotVisible);
    EXPECT_EQ(utils->GetItemVisibilityInView(view->data(), nullptr), kItemNotVisible);
}

TEST_F(SpreadsTest, TheVisibleSpreadBecomesCurrentOnlyWhenTheCurrentOneIsOutOfView) {
    qvh::UndoHistory history(f.db());
    // Steps are counted relative to this value, so whatever building the fixture recorded does not
    // matter.
    const size_t stepsBefore = history.AllStepNames().size();
    view->ShowArea(Band(50, 250));  // S0 and S1 in view, S0 current
    // S0 is only partly in view, yet that is enough to keep it current. No step is added to the
    // undo history.
    utils->SetCurrentSpreadToVisible(view->view());
    EXPECT_EQ(view->data()->GetSpreadRef().GetUID(), f.spreads[0]);
    EXPECT_EQ(history.AllStepNames().size(), stepsBefore);

    view->ShowArea(Band(410, 490));  // S2 alone
    // S0 is now wholly out of view, so S2 takes over. The change has to show in three places: the
    // view's control data, the document's root object and the undo history.
    utils->SetCurrentSpreadToVisible(view->view());
    EXPECT_EQ(view->data()->GetSpreadRef().GetUID(), f.spreads[2]);
    InterfacePtr<ICurrentSpread> current(f.Ref(f.db()->GetRootUID()), IID_ICURRENTSPREAD);
    EXPECT_EQ(current->GetCurrentSpreadUID(), f.spreads[2]);
    EXPECT_GT(history.AllStepNames().size(), stepsBefore);
}

TEST_F(SpreadsTest, SpreadValuesPassThroughForTheGivenOrTheFrontSpread) {
    Utils<ISpreadValueUtils> values;
    ASSERT_TRUE(values);
    InterfacePtr<ISpread> s2(f.Ref(f.spreads[2]), IID_ISPREAD);
    // The expected value comes from ISpreadValueUtils itself, so the test pins down the forwarding
    // and not the numbers.
    EXPECT_EQ(utils->GetSpreadPageUIDValue(0, s2.get()), values->GetPageUIDValue(0, s2.get()));
    EXPECT_EQ(utils->GetSpreadPageIndexValue(0, s2.get()), values->GetDocumentPageIndexValue(0, s2.get()));
    // Nil: the front view's current spread; without a front view 0.
    EXPECT_EQ(utils->GetSpreadPageUIDValue(0, nullptr), 0u);
    EXPECT_EQ(utils->GetSpreadPageIndexValue(0, nullptr), 0u);
    // From here a null spread stands for S0, the current spread of this view, instead of giving 0.
    MakeFront(view->view(), f.document);
    InterfacePtr<ISpread> s0(f.Ref(f.spreads[0]), IID_ISPREAD);
    EXPECT_EQ(utils->GetSpreadPageUIDValue(0, nullptr), values->GetPageUIDValue(0, s0.get()));
    EXPECT_EQ(utils->GetSpreadPageIndexValue(0, nullptr), values->GetDocumentPageIndexValue(0, s0.get()));
    // Guards the comparisons above: if the page UID value of S0 were 0 as well, they could not
    // tell a found spread from the answer without a front view.
    EXPECT_NE(utils->GetSpreadPageUIDValue(0, nullptr), 0u);
}

// Item drawing caches that note their invalidations.
std::vector<const void*>& Invalidated() {
    // One list for the whole process, because the caches are created through the implementation
    // override and the tests have no other way to hear from them. It keeps its entries between
    // tests, so SetUp has to clear it.
    static std::vector<const void*> caches;
    return caches;
}
// Stands in for the real drawing cache: it stores nothing, answers each lookup with null, and only
// records calls to Invalidate.
class NotingItemDrawingCache final : public CZQUnknown<IItemDrawingCache>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    TYVObjectPtr GetCachedGraphic(uint64_t) override { return nullptr; }
    void StoreCachedGraphic(uint64_t, TYVObjectPtr) override {}
    void Purge() override {}
    // Records the object's address, which tests compare with the interface pointer from CacheOf.
    // The two match while the interface base sits at the start of the object, so keep CZQUnknown
    // as the first base.
    void Invalidate() override { Invalidated().push_back(this); }
    void Sweep() override {}
};

// Swaps in the noting cache for the length of a test and builds two spreads whose caches can then
// be told apart by address.
class ItemCachesTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        // The override must be in place before the spreads are made, so that their drawing caches
        // are created from the noting class.
        fCaches.emplace(kItemDrawingCacheImpl, &CreateImplementation<NotingItemDrawingCache>,
                        &DestroyImplementation<NotingItemDrawingCache>);
        Invalidated().clear();
        LayoutUIUtilsTest::SetUp();
        f = MakeSpreads("Caches", {{0, 0}, {0, 200}});
    }
    void TearDown() override {
        // The reverse of SetUp: the base class tears down while the override is still installed,
        // and only then is the override removed.
        LayoutUIUtilsTest::TearDown();
        fCaches.reset();
    }
    // Returns the cache's address for comparison only. The reference is released on return, so the
    // pointer must not be used to reach the object. It is null if the object has no drawing cache.
    const void* CacheOf(UID uid) {
        InterfacePtr<IItemDrawingCache> cache(f.Ref(uid), IID_IITEMDRAWINGCACHE);
        return cache.get();
    }

    std::optional<qvh::test::ScopedImplementationOverride> fCaches;
    SpreadFixture f;
};

TEST_F(ItemCachesTest, AnItemsDrawingCacheIsInvalidated) {
    utils->InvalidateItemCache(InterfacePtr<IZQUnknown>(f.Ref(f.spreads[1]), IID_IZQUNKNOWN).get());
    // Checked first, so that the next line cannot compare against a null address.
    ASSERT_NE(CacheOf(f.spreads[1]), nullptr);
    // Comparing the whole list shows that S1's cache was invalidated exactly once and S0's not at
    // all.
    EXPECT_EQ(Invalidated(), std::vector<const void*>{CacheOf(f.spreads[1])});
    // Nothing for nil or for an object without a drawing cache.
    utils->InvalidateItemCache(nullptr);
    utils->InvalidateItemCache(utils.get());
    EXPECT_EQ(Invalidated().size(), 1u);
}

TEST_F(ItemCachesTest, TheDocumentsCachesAreInvalidatedUnlessTheSessionSaysItRebuildsThem) {
    utils->InvalidateDocumentItemCaches(f.document);
    // Looks for each spread's cache instead of comparing the whole list, because other objects of
    // the document may have caches that are invalidated too.
    for (UID spread : f.spreads)
        EXPECT_NE(std::find(Invalidated().begin(), Invalidated().end(), CacheOf(spread)), Invalidated().end());
    // Empties the list so that the check below sees only what the second call does.
    Invalidated().clear();
    // With this entry in the session data, the same call on the same document leaves the caches
    // alone.
    QuorvaneSessionDataManager::Instance().Insert(16, uint16{1});
    utils->InvalidateDocumentItemCaches(f.document);
    EXPECT_TRUE(Invalidated().empty());
    // The session data is a single shared instance, so the entry is taken out again. Left in
    // place, it would change what later calls to InvalidateDocumentItemCaches do.
    QuorvaneSessionDataManager::Instance().RemoveKey(16);
}

} // namespace
} // namespace layout_ui_utils_test
