// The item drawing cache of spreads, master spreads, pages and page
// items.
//
//
// - An entry is a graphic (the cache's own count) under its draw-options
//   word, with the content generation of the item's database when it was
//   stored. Every change of the database's content moves the generation on
//   (database_internal.h: every write, new and deleted objects, undo, redo
//   and rollbacks), so an entry stored before any change is stale: the
//   cache then answers nil and lets the graphic go. Coarse, but it never
//   answers a drawing of what the document no longer shows; a steady view
//   (no change) reuses its graphics.
// - A page item's own graphic (item_drawing_cache_internal.h) is kept apart
//   from the entries above, by what its drawing read rather than by the
//   whole document's generation: a change of one item leaves the other
//   items' graphics standing.
// - Invalidate, Purge and Sweep drop every entry; Invalidate of an object
//   that lies on a spread (a page item, a page) also invalidates that
//   spread's (or master spread's) cache, since the spread's graphic shows
//   the item.
// - The cache is not part of the object's persistent state (undo and files
//   do not see it). Its counts go when the object goes: the cache drops
//   what it holds when it is destroyed, at the latest when the document
//   closes and its database releases its objects.
// Main thread only.
#include "doc/item_drawing_cache.h"

#include <algorithm>

#include <map>

#include "../gfx/recording_port.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "database_internal.h"
#include "item_drawing_cache_internal.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "runtime/alloc.h"
#include "testkit/hooks/doc/item_drawing_cache.h"
#include "testkit/hooks/runtime/alloc.h"

namespace {

qvh::test::ItemDrawingCachePurgeObserver gPurgeObserver = nullptr;

using qvh::gfx::detail::ReleaseImagingObject;
using qvh::gfx::detail::RetainImagingObject;

class ItemDrawingCache final : public CZQUnknown<IItemDrawingCache>, public qvh::HostAllocated {
public:
    explicit ItemDrawingCache(IZQUnknown* boss) : CZQUnknown(boss) {}
    ~ItemDrawingCache() { DropAll(); }

    TYVObjectPtr GetCachedGraphic(uint64_t drawOptions) override {
        auto found = fEntries.find(drawOptions);
        if (found == fEntries.end()) return nullptr;
        if (found->second.generation != Generation()) {
            ReleaseImagingObject(found->second.graphic);
            fEntries.erase(found);
            return nullptr;
        }
        RetainImagingObject(found->second.graphic);
        return found->second.graphic;
    }

    void StoreCachedGraphic(uint64_t drawOptions, TYVObjectPtr graphic) override {
        auto found = fEntries.find(drawOptions);
        if (!graphic) {
            if (found == fEntries.end()) return;
            ReleaseImagingObject(found->second.graphic);
            fEntries.erase(found);
            return;
        }
        RetainImagingObject(graphic);
        if (found != fEntries.end()) {
            ReleaseImagingObject(found->second.graphic);
            found->second = {graphic, Generation()};
        } else {
            fEntries.emplace(drawOptions, Entry{graphic, Generation()});
        }
    }

    void Purge() override {
        if (gPurgeObserver) gPurgeObserver(GetUIDRef(fBoss));
        DropAll();
    }

    void Invalidate() override {
        DropAll();
        const UIDRef ref = GetUIDRef(fBoss);
        IDataBase* db = ref.GetDataBase();
        if (!db || !qvh::detail::IsLiveDatabase(db)) return;
        InterfacePtr<IHierarchy> hierarchy(fBoss, IID_IHIERARCHY);
        const UID spread = hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
        if (spread == kInvalidUID || spread == ref.GetUID()) return;
        InterfacePtr<IItemDrawingCache> spreadCache(
            static_cast<IItemDrawingCache*>(db->Instantiate(spread, IID_IITEMDRAWINGCACHE)));
        // The spread's recording stands, the item noted: the next recording
        // draws the item again (a cache of another kind drops all).
        if (auto* host = dynamic_cast<ItemDrawingCache*>(spreadCache.get())) host->ItemInvalidated(ref.GetUID());
        else if (spreadCache) spreadCache->Invalidate();
    }

    void ItemInvalidated(UID item) {
        auto entries = std::move(fEntries);
        fEntries.clear();
        for (auto& [word, entry] : entries) ReleaseImagingObject(entry.graphic);
        for (auto& [word, recording] : fRecordings) recording.invalidated.push_back(item);
    }

    void KeepRecording(uint64_t drawOptions, TYVObjectPtr graphic, std::shared_ptr<void> index) {
        if (!graphic) {
            auto found = fRecordings.find(drawOptions);
            if (found == fRecordings.end()) return;
            ReleaseImagingObject(found->second.graphic);
            fRecordings.erase(found);
            return;
        }
        RetainImagingObject(graphic);
        SpreadRecording& recording = fRecordings[drawOptions];
        ReleaseImagingObject(recording.graphic);
        recording = SpreadRecording{graphic, std::move(index), {}};
    }

    TYVObjectPtr FindRecording(uint64_t drawOptions, std::shared_ptr<void>* index, std::vector<UID>* invalidated) {
        auto found = fRecordings.find(drawOptions);
        if (found == fRecordings.end()) return nullptr;
        RetainImagingObject(found->second.graphic);
        if (index) *index = found->second.index;
        if (invalidated) *invalidated = found->second.invalidated;
        return found->second.graphic;
    }

    void Sweep() override { DropAll(); }

    TYVObjectPtr FindItemGraphic(uint64_t drawOptions, const ZQMatrix& placement, std::vector<UID>* reads) {
        auto found = fItemEntries.find(drawOptions);
        if (found == fItemEntries.end()) return nullptr;
        ItemEntry& entry = found->second;
        if (entry.placement != placement || !StillValid(entry)) {
            ReleaseImagingObject(entry.graphic);
            fItemEntries.erase(found);
            return nullptr;
        }
        RetainImagingObject(entry.graphic);
        if (reads) *reads = entry.reads;
        return entry.graphic;
    }

    void KeepItemGraphic(uint64_t drawOptions, TYVObjectPtr graphic, const ZQMatrix& placement,
                         std::vector<UID> reads) {
        if (!graphic) return;
        RetainImagingObject(graphic);
        ItemEntry& entry = fItemEntries[drawOptions];
        ReleaseImagingObject(entry.graphic);
        entry = ItemEntry{graphic, Generation(), placement, std::move(reads)};
    }

private:
    void DropAll() {
        auto entries = std::move(fEntries);
        fEntries.clear();
        for (auto& [word, entry] : entries) ReleaseImagingObject(entry.graphic);
        auto items = std::move(fItemEntries);
        fItemEntries.clear();
        for (auto& [word, entry] : items) ReleaseImagingObject(entry.graphic);
        auto recordings = std::move(fRecordings);
        fRecordings.clear();
        for (auto& [word, recording] : recordings) ReleaseImagingObject(recording.graphic);
    }

    struct SpreadRecording {
        TYVObjectPtr graphic = nullptr;   // counted
        std::shared_ptr<void> index;
        std::vector<UID> invalidated;
    };
    std::map<uint64_t, SpreadRecording> fRecordings;

    struct ItemEntry {
        TYVObjectPtr graphic = nullptr;   // counted
        uint64_t generation = 0;          // checked up to here
        ZQMatrix placement;
        std::vector<UID> reads;           // sorted
    };

    // Whether none of what the entry's drawing read changed since it was
    // last checked; a valid entry is then checked up to now, so that the
    // next check reads only the changes after this one.
    bool StillValid(ItemEntry& entry) const {
        IDataBase* db = GetUIDRef(fBoss).GetDataBase();
        if (!db || !qvh::detail::IsLiveDatabase(db)) return false;
        auto* database = qvh::detail::Database::From(db);
        const uint64_t now = database->ContentGeneration();
        if (entry.generation == now) return true;
        // Every kept item of a spread is checked in turn: one list serves.
        static std::vector<UID> changed;
        changed.clear();
        if (!database->ChangedSince(entry.generation, &changed)) return false;
        for (UID uid : changed)
            if (std::binary_search(entry.reads.begin(), entry.reads.end(), uid)) return false;
        entry.generation = now;
        return true;
    }

    struct Entry {
        TYVObjectPtr graphic;   // counted
        uint64_t generation;
    };

    // The content generation of the object's database (0 when it has none).
    uint64_t Generation() const {
        IDataBase* db = GetUIDRef(fBoss).GetDataBase();
        if (!db || !qvh::detail::IsLiveDatabase(db)) return 0;
        return qvh::detail::Database::From(db)->ContentGeneration();
    }

    std::map<uint64_t, Entry> fEntries;
    std::map<uint64_t, ItemEntry> fItemEntries;
};

ItemDrawingCache* HostCacheOf(IDataBase* database, UID item) {
    if (!database || item == kInvalidUID) return nullptr;
    InterfacePtr<IItemDrawingCache> cache(
        static_cast<IItemDrawingCache*>(database->Instantiate(item, IID_IITEMDRAWINGCACHE)));
    return dynamic_cast<ItemDrawingCache*>(cache.get());   // the boss keeps it
}

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<ItemDrawingCache>(kItemDrawingCacheImpl);
    // Master spreads inherit the spread's.
    for (ClassID c : {kSpreadBoss, kPageBoss, kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss,
                      kImageFrameBoss, kTextFrameBoss, kGroupItemBoss, kGuideItemBoss})
        contribution.addIns.push_back({c, {{IID_IITEMDRAWINGCACHE, kItemDrawingCacheImpl}}});
}
qvh::detail::HostBossContributorRegistrar gItemDrawingCacheContributor(&Contribute);

} // namespace

TYVObjectPtr qvh::detail::FindItemGraphic(IDataBase* database, UID item, uint64_t drawOptions,
                                          const ZQMatrix& placement, std::vector<UID>* reads) {
    ItemDrawingCache* cache = HostCacheOf(database, item);
    return cache ? cache->FindItemGraphic(drawOptions, placement, reads) : nullptr;
}

void qvh::detail::KeepSpreadRecording(IDataBase* database, UID spread, uint64_t drawOptions, TYVObjectPtr recording,
                                      std::shared_ptr<void> index) {
    if (ItemDrawingCache* cache = HostCacheOf(database, spread))
        cache->KeepRecording(drawOptions, recording, std::move(index));
}

TYVObjectPtr qvh::detail::FindSpreadRecording(IDataBase* database, UID spread, uint64_t drawOptions,
                                              std::shared_ptr<void>* index, std::vector<UID>* invalidated) {
    ItemDrawingCache* cache = HostCacheOf(database, spread);
    return cache ? cache->FindRecording(drawOptions, index, invalidated) : nullptr;
}

void qvh::detail::KeepItemGraphic(IDataBase* database, UID item, uint64_t drawOptions, TYVObjectPtr graphic,
                                  const ZQMatrix& placement, std::vector<UID> reads) {
    if (ItemDrawingCache* cache = HostCacheOf(database, item))
        cache->KeepItemGraphic(drawOptions, graphic, placement, std::move(reads));
}

void qvh::test::SetItemDrawingCachePurgeObserver(ItemDrawingCachePurgeObserver observer) { gPurgeObserver = observer; }
