// The item drawing caches of spreads, master spreads, pages and page items:
// graphics kept by draw-options word (with their counts), answered while the
// document's content is unchanged and stale after any change (commands,
// undo, redo, direct writes), an item's invalidation reaching its spread,
// purges and sweeps, and every count given back when the document closes.
#include <functional>
#include <map>
#include <vector>
#include <string>

#include <cairo.h>

#include "../cmd/cmd_test_support.h"
#include "gfx/draw_manager.h"
#include "gfx/graphics_context.h"
#include "gfx/view_port.h"
#include "doc/item_drawing_cache.h"
#include "imaging/imaging_host.h"
#include "imaging/imaging_record.h"
#include "../imaging/imaging_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh;
using namespace qvh::test;

// Stores empty imaging groups in the drawing caches of a small document and then checks which are
// still answered, by pointer, and who holds a count on them, by the library's tally of live
// objects. The draw-options words are the keys under which one object keeps several graphics. Most
// checks go through Store, which leaves the cache as the only holder, and Answers, which gives
// back the count it receives. A graphic that the cache lets go therefore disappears from the tally
// at once, and the tests rely on that.
constexpr uint64_t kWordA = 0x0000000200000000ull;          // set 2, no flags
constexpr uint64_t kWordB = 0x0000000200001000ull;          // set 2, preview
constexpr uint64_t kWordC = 0x0000000700000000ull;          // set 7

class ItemDrawingCacheTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        ASSERT_NE(imaging::Recording(), nullptr) << "the imaging library's recording procedures";
        // The tally is taken before the document exists and compared after the base class has torn
        // down, so anything a test or a cache failed to give back shows up as a difference.
        fLiveObjects = ImagingLiveObjectCount();
        d = SmallDoc::Make();
        ASSERT_TRUE(d.doc);
        InterfacePtr<ISpread> spread(UIDRef(d.db, d.spread1), IID_ISPREAD);
        page1 = spread->GetNthPageUID(0);
    }
    void TearDown() override {
        CmdTest::TearDown();
        EXPECT_EQ(ImagingLiveObjectCount(), fLiveObjects) << "graphics left behind";
    }

    // A new graphic with one count for the caller.
    static TYVObjectPtr NewGraphic() { return imaging::Recording()->newGroup(nullptr); }
    static void Release(TYVObjectPtr g) { imaging_test::Base::Get().release(g); }
    // Reads the count in place through its address, so looking at it does not change it.
    static uint32_t Count(TYVObjectPtr g) { return *imaging_test::Base::Get().refCountAddr(g); }

    InterfacePtr<IItemDrawingCache> Cache(UID uid) const {
        return InterfacePtr<IItemDrawingCache>(UIDRef(d.db, uid), IID_IITEMDRAWINGCACHE);
    }
    // Stores a new graphic under `word` in `uid`'s cache (the test keeps no count).
    TYVObjectPtr Store(UID uid, uint64_t word = kWordA) const {
        TYVObjectPtr g = NewGraphic();
        // The cache adds its own count while storing, so the release that follows leaves the cache
        // as the sole holder. The pointer returned is for comparing only: it is no longer valid
        // once the cache drops the entry.
        Cache(uid)->StoreCachedGraphic(word, g);
        Release(g);
        return g;
    }
    // Whether `uid`'s cache answers `expected` for `word` (the answered count given back).
    bool Answers(UID uid, TYVObjectPtr expected, uint64_t word = kWordA) const {
        // A hit comes with a count for the caller, which is given back before the comparison. That
        // is fine because only the pointer value is compared. Passing nullptr as `expected` asks
        // for a miss.
        TYVObjectPtr got = Cache(uid)->GetCachedGraphic(word);
        Release(got);
        return got == expected;
    }

    SmallDoc d;
    UID page1;
    int64_t fLiveObjects = 0;
};

TEST_F(ItemDrawingCacheTest, SpreadsMastersPagesAndPageItemsHaveCaches) {
    InterfacePtr<ISpread> master(UIDRef(d.db, d.master), IID_ISPREAD);
    for (UID uid : {d.spread1, d.master, page1, master->GetNthPageUID(0), d.rect1})
        EXPECT_TRUE(Cache(uid)) << "UID " << uid.Get();
}

TEST_F(ItemDrawingCacheTest, GraphicsAreKeptByTheirWordWithTheirOwnCounts) {
    // Unlike Store, this test keeps its own count on each graphic, so the counts can be read at
    // each step: 1 when new, 2 once stored, 3 while a fetched pointer is held.
    TYVObjectPtr a = NewGraphic(), b = NewGraphic();
    auto cache = Cache(d.spread1);
    cache->StoreCachedGraphic(kWordA, a);
    cache->StoreCachedGraphic(kWordB, b);
    EXPECT_EQ(Count(a), 2u) << "the cache's own count";

    TYVObjectPtr got = cache->GetCachedGraphic(kWordA);
    EXPECT_EQ(got, a);
    EXPECT_EQ(Count(a), 3u) << "a count for the caller";
    Release(got);
    EXPECT_TRUE(Answers(d.spread1, b, kWordB));
    EXPECT_TRUE(Answers(d.spread1, nullptr, kWordC)) << "another draw-options set";
    EXPECT_TRUE(Answers(d.spread2, nullptr)) << "each object has its own cache";

    // Storing again replaces (the old count goes); nil drops the entry.
    TYVObjectPtr c = NewGraphic();
    // Replacing gives up the cache's count on `a`, which falls from 2 to the test's own 1. Storing
    // nil then does the same for `c`, and the entry under kWordB is untouched by either.
    cache->StoreCachedGraphic(kWordA, c);
    EXPECT_EQ(Count(a), 1u);
    EXPECT_TRUE(Answers(d.spread1, c));
    cache->StoreCachedGraphic(kWordA, nullptr);
    EXPECT_EQ(Count(c), 1u);
    EXPECT_TRUE(Answers(d.spread1, nullptr));
    EXPECT_TRUE(Answers(d.spread1, b, kWordB));
    // Gives back the test's own counts. The cache still holds `b`, which goes with the document.
    for (TYVObjectPtr g : {a, b, c}) Release(g);
}

TEST_F(ItemDrawingCacheTest, AnyChangeOfTheContentMakesEveryEntryStale) {
    UndoHistory history(d.db);
    // The cases share one document and one undo history, so their order matters: the redo case has
    // no setup of its own and repeats the move that the undo case took back.
    struct Case {
        const char* what;
        std::function<void()> before;  // done before the entries are stored
        std::function<void()> change;
    } cases[] = {
        {"a command", {}, [&] { ASSERT_EQ(MoveItem(d.db, d.rect1, {5, 0}), kSuccess); }},
        {"a command on another spread", {}, [&] { ASSERT_EQ(FillItem(d.db, d.rect2, ItemColor::RGB(0x00ff00)), kSuccess); }},
        {"its undo", [&] { ASSERT_EQ(MoveItem(d.db, d.rect1, {5, 0}), kSuccess); }, [&] { ASSERT_TRUE(history.Undo()); }},
        {"its redo", {}, [&] { ASSERT_TRUE(history.Redo()); }},
        {"a write outside commands",
         {},
         [&] {
             model::BuildingScope building(d.doc);
             InterfacePtr<IPageItemData>(UIDRef(d.db, d.rect1), IID_IPAGEITEMDATA)->SetVisible(0);
         }},
        {"a new item",
         {},
         [&] {
             model::BuildingScope building(d.doc);
             model::ItemSpec spec;
             spec.kind = "rect";
             spec.bounds = {0, 0, 5, 5};
             model::AddItem(d.doc, model::SpreadLayerFor(d.doc, d.spread2, d.layer, false), spec);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) c.before();
        TYVObjectPtr spread = Store(d.spread1), page = Store(page1), item = Store(d.rect1), other = Store(d.spread2);
        EXPECT_TRUE(Answers(d.spread1, spread)) << "unchanged: answered, again and again";
        EXPECT_TRUE(Answers(d.spread1, spread));
        EXPECT_TRUE(Answers(d.rect1, item));
        // Measured with the four new entries in place, one in each of four caches.
        const int64_t held = ImagingLiveObjectCount();
        c.change();
        // All four caches are asked, also those the change did not touch: filling rect2 makes the
        // entries of the first spread stale as well. Freshness follows the content of the document
        // as a whole and not that of a single object.
        for (UID uid : {d.spread1, page1, d.rect1, d.spread2}) EXPECT_TRUE(Answers(uid, nullptr)) << "UID " << uid.Get();
        EXPECT_EQ(ImagingLiveObjectCount(), held - 4) << "stale graphics are let go";
        (void)page;
        (void)other;
    }
}

TEST_F(ItemDrawingCacheTest, DrawingADocumentLeavesItsEntriesFresh) {
    // Steady frames reuse what was stored: drawing reads the document only.
    TYVObjectPtr spread = Store(d.spread1), item = Store(d.rect1);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    {
        // The port and the context live in an inner block so that they are gone before the surface
        // they draw on is destroyed.
        InterfacePtr<IViewPort> port(qvh::gfx::CreateRasterPort(surface));
        ViewPortGraphicsContext context(port.get(), ZQMatrix::Scaling(0.1, 0.1), nullptr, nullptr);
        UIDList spreads(d.db, d.spread1);
        spreads.Append(d.spread2);
        qvh::gfx::DrawSpreads(&context, spreads, 0);
        // Drawn a second time in preview, since a write made only on that path would also turn the
        // entries stale.
        qvh::gfx::DrawSpreads(&context, spreads, kViewDrawPreviewFlag);
    }
    cairo_surface_destroy(surface);
    EXPECT_TRUE(Answers(d.spread1, spread));
    EXPECT_TRUE(Answers(d.rect1, item));

    // Text, images and masters too.
    std::string error;
    IDocument* brochure = OpenDocument((SamplesDir() / "brochure.qvdoc.json").string(), &error);
    ASSERT_TRUE(brochure) << error;
    IDataBase* db = brochure->GetDataBase();
    InterfacePtr<ISpreadList> list(brochure, IID_ISPREADLIST);
    UIDList spreads(db);
    for (int32 i = 0; i < list->GetSpreadCount(); ++i) spreads.Append(list->GetNthSpreadUID(i));
    // The test keeps its own count here, so `g` stays a valid pointer to compare with even if the
    // cache had dropped it.
    TYVObjectPtr g = NewGraphic();
    InterfacePtr<IItemDrawingCache> cache(UIDRef(db, spreads.At(0)), IID_IITEMDRAWINGCACHE);
    cache->StoreCachedGraphic(kWordA, g);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 400);
    {
        InterfacePtr<IViewPort> port(qvh::gfx::CreateRasterPort(surface));
        ViewPortGraphicsContext context(port.get(), ZQMatrix::Scaling(0.25, 0.25), nullptr, nullptr);
        qvh::gfx::DrawSpreads(&context, spreads, 0);
    }
    cairo_surface_destroy(surface);
    TYVObjectPtr got = cache->GetCachedGraphic(kWordA);
    EXPECT_EQ(got, g);
    // Two counts are given back, the one that came with the answer and the one from NewGraphic.
    // The cache's own stays until the document closes.
    Release(got);
    Release(g);
}

TEST_F(ItemDrawingCacheTest, InvalidatingAPageItemOrPageInvalidatesItsSpread) {
    // `stale` and `kept` list the caches that must miss and those that must still answer.
    // Invalidation goes up to the spread but not sideways or down: rect1 takes spread1 with it and
    // leaves page1 alone, and invalidating a spread leaves its items and pages as they were.
    struct Case {
        const char* what;
        UID invalidated;
        std::vector<UID> stale, kept;
    } cases[] = {
        {"a page item", d.rect1, {d.rect1, d.spread1}, {d.rect2, page1, d.spread2}},
        {"a page", page1, {page1, d.spread1}, {d.rect1, d.spread2}},
        {"a spread", d.spread2, {d.spread2}, {d.spread1, d.rect1, page1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<UID, TYVObjectPtr> stored;
        for (UID uid : {d.spread1, d.spread2, page1, d.rect1, d.rect2}) stored[uid] = Store(uid);
        Cache(c.invalidated)->Invalidate();
        for (UID uid : c.stale) EXPECT_TRUE(Answers(uid, nullptr)) << "UID " << uid.Get();
        for (UID uid : c.kept) EXPECT_TRUE(Answers(uid, stored[uid])) << "UID " << uid.Get();
        // Empties all five caches, so the next case starts with nothing stored.
        for (UID uid : {d.spread1, d.spread2, page1, d.rect1, d.rect2}) Cache(uid)->Purge();
    }
}

// Kept at namespace scope because the observer that fills it is a lambda without captures.
std::vector<UIDRef> gPurged;

TEST_F(ItemDrawingCacheTest, PurgeAndSweepDropEverythingTheCacheHolds) {
    SetItemDrawingCachePurgeObserver([](const UIDRef& ref) { gPurged.push_back(ref); });
    // Both operations empty the cache, but only a purge is told to the observer, and once per
    // call, not per entry: two graphics are dropped below and one purge is seen.
    const struct {
        const char* what;
        void (IItemDrawingCache::*operation)();
        size_t observed;  // purges the test observer is told of
    } operations[] = {{"purge", &IItemDrawingCache::Purge, 1}, {"sweep", &IItemDrawingCache::Sweep, 0}};
    for (auto [what, operation, observed] : operations) {
        SCOPED_TRACE(what);
        gPurged.clear();
        const int64_t before = ImagingLiveObjectCount();
        Store(d.spread1, kWordA);
        Store(d.spread1, kWordB);
        TYVObjectPtr other = Store(d.spread2);
        (Cache(d.spread1).get()->*operation)();
        EXPECT_TRUE(Answers(d.spread1, nullptr, kWordA));
        EXPECT_TRUE(Answers(d.spread1, nullptr, kWordB));
        EXPECT_TRUE(Answers(d.spread2, other));
        // Three graphics were stored and the two of the first spread are gone, which leaves the
        // one in the second spread's cache.
        EXPECT_EQ(ImagingLiveObjectCount(), before + 1);
        ASSERT_EQ(gPurged.size(), observed);
        if (observed) { EXPECT_EQ(gPurged[0], UIDRef(d.db, d.spread1)); }
        // This purge reaches the observer as well, which is why the list is cleared at the start
        // of each round.
        Cache(d.spread2)->Purge();
    }
    // The observer outlives the test unless it is taken away here.
    SetItemDrawingCachePurgeObserver(nullptr);
}

TEST_F(ItemDrawingCacheTest, ClosingTheDocumentGivesBackEveryCount) {
    for (UID uid : {d.spread1, d.spread2, page1, d.rect1, d.master}) {
        Store(uid, kWordA);
        Store(uid, kWordB);
    }
    // Five objects with two words each make ten graphics, held by the caches alone.
    EXPECT_EQ(ImagingLiveObjectCount(), fLiveObjects + 10);
    CloseAllDocuments();
    // Checked right after closing and not left to TearDown, so that it is the closing itself that
    // must give the counts back.
    EXPECT_EQ(ImagingLiveObjectCount(), fLiveObjects);
}

} // namespace
