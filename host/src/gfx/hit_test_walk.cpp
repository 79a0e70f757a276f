// The hit-test walk (class kHitTestDriverBoss, driver IID_IHITTESTDRIVER): spreads, layers and items
// front to back, each handed to the handler operation of its kind, with
// whole layers, groups and items rejected by their bounds first.
//
// Bounds are kept per database: for every container the walk has looked
// into, the bounds of each child's subtree in the inner coordinates of the
// spread, and for containers with many children a packed R-tree of them
// (Boost.Geometry), so that the children near the hit rectangle are found
// without looking at the others. What the database says changed since the
// last walk is measured again, with the containers above it.
#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/function_output_iterator.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../doc/database_internal.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command_data.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "draw_manager_internal.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "testkit/hooks/gfx/hit_test.h"
#include "testkit/hooks/runtime/alloc.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::d2::point_xy<double>;
using BBox = bg::model::box<BPoint>;
using Entry = std::pair<BBox, int32_t>;
using RTree = bgi::rtree<Entry, bgi::quadratic<16>>;

// Containers with at least this many children get an index.
constexpr size_t kIndexedChildren = 16;

// More changes than this since the last walk: measure everything again.
constexpr size_t kForgetAtMost = 1024;

// Tests only: walk everything (qvh::test::ScopedPlainHitTestWalk).
bool gPlainWalk = false;

template <typename T>
InterfacePtr<T> Get(IDataBase* db, UID uid, ZQIID id = T::kDefaultIID) {
    if (!db || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

// A box that may have no width or height (a guide), or be "nothing".
struct Bounds {
    ZQRect r{1, 1, 0, 0};   // left > right: nothing
    bool IsNothing() const { return r.left > r.right || r.top > r.bottom; }
    void Unite(const Bounds& o) {
        if (o.IsNothing()) return;
        if (IsNothing()) {
            *this = o;
            return;
        }
        r = {std::min(r.left, o.r.left), std::min(r.top, o.r.top), std::max(r.right, o.r.right),
             std::max(r.bottom, o.r.bottom)};
    }
    bool Meets(const ZQRect& q) const {
        return !IsNothing() && r.left <= q.right && q.left <= r.right && r.top <= q.bottom && q.top <= r.bottom;
    }
};

BBox ToBBox(const ZQRect& r) { return BBox(BPoint(r.left, r.top), BPoint(r.right, r.bottom)); }

struct Container {
    std::vector<UID> children;
    std::vector<Bounds> bounds;          // of each child's subtree
    std::unique_ptr<RTree> index;        // when there are many
    bool placed = false;                 // the matrix below is known
    ZQMatrix innerToSpread;              // the children's parent matrix
};

// What the walk knows of one database's geometry, kept until it changes.
class BoundsCache {
public:
    // The cache of `db`, brought up to date: what changed since it was last
    // asked is forgotten (with everything under it and the containers above
    // it), or, after many changes, all of it.
    static BoundsCache& For(IDataBase* db) {
        static std::map<IDataBase*, std::unique_ptr<BoundsCache>> caches;
        auto* database = qvh::detail::Database::From(db);
        auto& cache = caches[db];
        const uint64_t generation = database->ContentGeneration();
        if (cache && cache->fSerial == database->Serial() && cache->fGeneration != generation) {
            std::vector<UID> changed;
            if (database->ChangedSince(cache->fGeneration, &changed) && changed.size() <= kForgetAtMost) {
                for (UID uid : changed) cache->Forget(uid);
                cache->fGeneration = generation;
            }
        }
        if (!cache || cache->fSerial != database->Serial() || cache->fGeneration != generation) {
            // Drop the caches of databases that are gone.
            for (auto it = caches.begin(); it != caches.end();)
                it = it->first != db && !qvh::detail::IsLiveDatabase(it->first) ? caches.erase(it) : std::next(it);
            cache = std::make_unique<BoundsCache>(db, database->Serial(), generation);
        }
        return *cache;
    }

    BoundsCache(IDataBase* db, uint64_t serial, uint64_t generation) : fDB(db), fSerial(serial), fGeneration(generation) {}

    // The bounds of the object's subtree in its spread's inner coordinates.
    const Bounds& SubtreeBounds(UID uid) { return Measure(uid, nullptr); }

    const Container& ContainerOf(UID uid) { return Build(uid, nullptr); }

    // The children of `uid` whose subtree meets `query` (spread inner
    // coordinates), front-most (last) first.
    std::vector<UID> ChildrenMeeting(UID uid, const ZQRect& query) {
        const Container& c = ContainerOf(uid);
        if (gPlainWalk) return std::vector<UID>(c.children.rbegin(), c.children.rend());
        std::vector<int32_t> hits;
        if (c.index) {
            c.index->query(bgi::intersects(ToBBox(query)), boost::make_function_output_iterator([&](const Entry& e) {
                               hits.push_back(e.second);
                           }));
        } else {
            for (size_t i = 0; i < c.children.size(); ++i)
                if (c.bounds[i].Meets(query)) hits.push_back(static_cast<int32_t>(i));
        }
        std::sort(hits.begin(), hits.end(), std::greater<>());
        std::vector<UID> out;
        out.reserve(hits.size());
        for (int32_t i : hits) out.push_back(c.children[static_cast<size_t>(i)]);
        return out;
    }

private:
    // Measuring goes down the tree with each container's matrix to the
    // spread, so that no item walks up its parents for its own (without
    // it, `parentToSpread` nil, an item asks its transform).
    const Bounds& Measure(UID uid, const ZQMatrix* parentToSpread) {
        auto found = fSubtree.find(uid);
        if (found != fSubtree.end()) return found->second;
        ZQMatrix toSpread;
        const bool placed = InnerToSpread(uid, parentToSpread, &toSpread);
        Bounds b = OwnBounds(uid, placed ? &toSpread : nullptr);
        const Container& c = Build(uid, placed ? &toSpread : nullptr);
        for (const Bounds& child : c.bounds) b.Unite(child);
        return fSubtree[uid] = b;
    }

    const Container& Build(UID uid, const ZQMatrix* innerToSpread) {
        auto found = fContainers.find(uid);
        if (found != fContainers.end()) return found->second;
        Container c;
        c.placed = innerToSpread != nullptr;
        if (innerToSpread) c.innerToSpread = *innerToSpread;
        if (auto hierarchy = Get<IHierarchy>(fDB, uid)) {
            const int32_t n = hierarchy->GetChildCount();
            c.children.reserve(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i) c.children.push_back(hierarchy->GetChildUID(i));
        }
        // Children first (recursion), then this container's entry.
        std::vector<Bounds> bounds;
        bounds.reserve(c.children.size());
        for (UID child : c.children) bounds.push_back(Measure(child, innerToSpread));
        c.bounds = std::move(bounds);
        if (c.children.size() >= kIndexedChildren) {
            std::vector<Entry> entries;
            for (size_t i = 0; i < c.children.size(); ++i)
                if (!c.bounds[i].IsNothing()) entries.emplace_back(ToBBox(c.bounds[i].r), static_cast<int32_t>(i));
            c.index = std::make_unique<RTree>(entries.begin(), entries.end());
        }
        return fContainers[uid] = std::move(c);
    }

    // The matrix from `uid`'s inner coordinates to its spread's. Spreads and
    // spread layers are the spread's own coordinates; an item is placed by
    // its transform under its parent's matrix when that is known. False for
    // an object that has no place (no transform).
    bool InnerToSpread(UID uid, const ZQMatrix* parentToSpread, ZQMatrix* out) {
        const ClassID cls = fDB->GetClass(uid);
        if (cls == kSpreadBoss || cls == kMasterSpreadBoss || cls == kSpreadLayerBoss) {
            *out = ZQMatrix{};
            return true;
        }
        auto transform = Get<ITransform>(fDB, uid);
        if (!transform) return false;
        *out = parentToSpread ? transform->GetInnerToParentMatrix() * *parentToSpread
                              : transform->GetInnerToSpreadMatrix();
        return true;
    }

    Bounds OwnBounds(UID uid, const ZQMatrix* toSpread) {
        Bounds b;
        const ClassID cls = fDB->GetClass(uid);
        // A group paints nothing of its own: its bounds are its members',
        // which its geometry would gather all over again.
        if (cls == kGroupItemBoss || !toSpread) return b;
        auto geometry = Get<IGeometry>(fDB, uid);
        if (!geometry) return b;
        // A guide is a line: its path box has no height (or width).
        const ZQRect box = cls == kGuideItemBoss ? geometry->GetPathBoundingBox() : geometry->GetStrokeBoundingBox();
        if (box.left > box.right || box.top > box.bottom) return b;
        b.r = toSpread->Transform(box);
        return b;
    }

    // Forgets `uid`'s bounds, and everything under it when it moved (their
    // bounds hang on its place); measures it again into the containers
    // above it that still have the children they had, and forgets the
    // others' child lists.
    void Forget(UID uid) {
        ForgetDown(uid);
        UID child = uid;
        for (UID at = ParentOf(uid); at != kInvalidUID; child = at, at = ParentOf(at)) {
            fSubtree.erase(at);
            if (!UpdateChild(at, child)) fContainers.erase(at);
        }
    }
    void ForgetDown(UID uid) {
        fSubtree.erase(uid);
        auto found = fContainers.find(uid);
        if (found == fContainers.end()) return;
        ZQMatrix now;
        const bool placed = InnerToSpread(uid, nullptr, &now);
        if (found->second.placed && placed && now == found->second.innerToSpread) {
            // In place: only its own children may have changed.
            fContainers.erase(found);
            return;
        }
        const std::vector<UID> children = std::move(found->second.children);
        fContainers.erase(found);
        for (UID child : children) ForgetDown(child);
    }
    // Puts `child`'s subtree bounds, measured again, into the entry of `at`
    // when `at` still has the children it had; false when it does not.
    bool UpdateChild(UID at, UID child) {
        auto found = fContainers.find(at);
        if (found == fContainers.end()) return true;
        const Container& kept = found->second;
        auto hierarchy = Get<IHierarchy>(fDB, at);
        if (!hierarchy || static_cast<size_t>(hierarchy->GetChildCount()) != kept.children.size()) return false;
        const auto position = std::find(kept.children.begin(), kept.children.end(), child);
        if (position == kept.children.end()) return false;
        const size_t i = static_cast<size_t>(position - kept.children.begin());
        if (hierarchy->GetChildUID(static_cast<int32_t>(i)) != child) return false;
        const bool placed = kept.placed;
        const ZQMatrix parentToSpread = kept.innerToSpread;
        // Measuring may add containers, which moves the entries: find it again.
        const Bounds b = Measure(child, placed ? &parentToSpread : nullptr);
        found = fContainers.find(at);
        if (found == fContainers.end()) return true;
        Container& c = found->second;
        if (c.index) {
            if (!c.bounds[i].IsNothing()) c.index->remove(Entry(ToBBox(c.bounds[i].r), static_cast<int32_t>(i)));
            if (!b.IsNothing()) c.index->insert(Entry(ToBBox(b.r), static_cast<int32_t>(i)));
        }
        c.bounds[i] = b;
        return true;
    }
    UID ParentOf(UID uid) {
        const ClassID cls = fDB->GetClass(uid);
        if (cls == kSpreadBoss || cls == kMasterSpreadBoss) return kInvalidUID;
        auto hierarchy = Get<IHierarchy>(fDB, uid);
        return hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
    }

    IDataBase* fDB;
    uint64_t fSerial;
    uint64_t fGeneration;
    std::unordered_map<UID, Bounds> fSubtree;
    std::unordered_map<UID, Container> fContainers;
};

bool IsSplineClass(ClassID c) {
    return c == kRectangleItemBoss || c == kOvalItemBoss || c == kPolygonItemBoss || c == kPathItemBoss ||
           c == kImageFrameBoss || c == kTextFrameBoss;
}

bool IsPageItemClass(ClassID c) {
    return IsSplineClass(c) || c == kGroupItemBoss || c == kGuideItemBoss || c == kImageItemBoss ||
           c == kMultiColumnItemBoss || c == kColumnFrameBoss;
}

class Helper final : public IVisitorHelper {
public:
    Helper(IDataBase* db, UID uid, bool master, UID page, bool onMasterSpread)
        : fDB(db), fUID(uid), fMaster(master), fPage(page), fOnMasterSpread(onMasterSpread) {}
    IZQUnknown* QueryInterface(ZQIID id) const override { return fDB ? fDB->Instantiate(fUID, id) : nullptr; }
    UIDRef GetNodeRef() const override { return UIDRef(fDB, fUID); }
    bool16 IsMasterNode() const override { return fMaster ? 1 : 0; }
    UID GetMasterContextPage() const override { return fPage; }
    bool16 IsOnMasterSpread() const override { return fOnMasterSpread ? 1 : 0; }

private:
    IDataBase* fDB;
    UID fUID;
    bool fMaster;
    UID fPage;
    bool fOnMasterSpread;
};

class HitTestDriver final : public CZQUnknown<IHitTestDriver>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~HitTestDriver() override {
        if (fHandler) fHandler->SetWalk(nullptr);
    }

    void Setup(IDataBase* database, IBaseHandler* handler, uint16 flags) override {
        if (fHandler) fHandler->SetWalk(nullptr);
        fDB = database;
        fHandler.reset(handler);
        if (handler) handler->AddRef();
        fFlags = flags;
        fVisited = 0;
        if (fHandler) fHandler->SetWalk(this);
    }
    int32 GetVisitedCount() const override { return fVisited; }
    bool16 IsCollectAll() const override { return (fFlags & kHitTestCollectAll) ? 1 : 0; }
    GraphicsData* GetGraphicsData() const override {
        return fHandler ? fHandler->GetHandlerGraphicsDataPtr() : nullptr;
    }

    bool16 VisitNode(IZQUnknown* node) override {
        const UIDRef ref = GetUIDRef(node);
        IDataBase* db = ref.GetDataBase();
        if (!fHandler || !db || ref.GetUID() == kInvalidUID) return 0;
        if (fDB && db != fDB) {
            QV_ASSERT_FAIL("IHitTestDriver::VisitNode: an object of another database");
            return 0;
        }
        fDB = db;
        const UID uid = ref.GetUID();
        const ClassID cls = db->GetClass(uid);
        if (fDepth > 0) return Dispatch(uid, cls);
        // A walk starts: the spread the node lies on places it.
        Placement saved = fPlace;
        UID spread = uid;
        if (cls != kSpreadBoss && cls != kMasterSpreadBoss) {
            auto hierarchy = Get<IHierarchy>(db, uid);
            spread = hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
        }
        fPlace = Placement{};
        fPlace.onMasterSpread = db->GetClass(spread) == kMasterSpreadBoss;
        auto transform = Get<ITransform>(db, spread);
        fPlace.spreadToWindow = (transform ? transform->GetInnerToPasteboardMatrix() : ZQMatrix{}) * ContentToWindow();
        bool16 result = 0;
        if (spread == uid || gPlainWalk || BoundsCache::For(db).SubtreeBounds(uid).Meets(QueryInSpread()))
            result = Dispatch(uid, cls);
        fPlace = saved;
        return result;
    }

    bool16 WalkChildren(IVisitorHelper* helper) override {
        if (!helper || !fDB || !fHandler) return 0;
        const UID uid = helper->GetNodeRef().GetUID();
        const ClassID cls = fDB->GetClass(uid);
        if (cls == kSpreadBoss || cls == kMasterSpreadBoss) return WalkSpread(uid);
        BoundsCache& cache = BoundsCache::For(fDB);
        bool16 any = 0;
        for (UID child : cache.ChildrenMeeting(uid, QueryInSpread())) {
            if (Dispatch(child, fDB->GetClass(child))) {
                any = 1;
                if (!IsCollectAll()) break;
            }
        }
        return any;
    }

    ZQMatrix GetInnerToWindowMatrix(IZQUnknown* node) const override {
        const UIDRef ref = GetUIDRef(node);
        for (auto it = fStack.rbegin(); it != fStack.rend(); ++it)
            if (it->uid == ref.GetUID()) return it->innerToWindow;
        auto transform = Get<ITransform>(ref.GetDataBase(), ref.GetUID());
        if (!transform) return ContentToWindow();
        if (fDepth > 0) return transform->GetInnerToSpreadMatrix() * fPlace.spreadToWindow;
        return transform->GetInnerToPasteboardMatrix() * ContentToWindow();
    }

private:
    struct Placement {
        ZQMatrix spreadToWindow;   // the inner coordinates of the spread walked (or the master seen) to window
        bool master = false;
        UID page{0};
        bool onMasterSpread = false;
    };
    struct Frame {
        UID uid;
        ZQMatrix innerToWindow;
    };

    ZQMatrix ContentToWindow() const {
        const GraphicsData* gd = GetGraphicsData();
        return gd ? gd->contentToWindow : ZQMatrix{};
    }

    ZQRect HitRect() const {
        InterfacePtr<IBaseSelectionHandlerData> data(fHandler.get(), IID_IBASESELECTIONHANDLERDATA);
        return data ? data->GetHitRect() : ZQRect{};
    }

    // The hit rectangle, grown by the slop, in the inner coordinates of the
    // spread (or master) walked now.
    ZQRect QueryInSpread() const {
        ZQRect r = HitRect();
        r = {r.left - kHitTestSlop, r.top - kHitTestSlop, r.right + kHitTestSlop, r.bottom + kHitTestSlop};
        return fPlace.spreadToWindow.Inverse().Transform(r);
    }

    bool16 Dispatch(UID uid, ClassID cls) {
        auto transform = Get<ITransform>(fDB, uid);
        const ZQMatrix innerToWindow =
            cls == kSpreadBoss || cls == kMasterSpreadBoss || !transform
                ? fPlace.spreadToWindow
                : transform->GetInnerToSpreadMatrix() * fPlace.spreadToWindow;
        fStack.push_back({uid, innerToWindow});
        ++fDepth;
        Helper helper(fDB, uid, fPlace.master, fPlace.page, fPlace.onMasterSpread);
        IBaseHandler* h = fHandler.get();
        if (IsPageItemClass(cls)) ++fVisited;
        bool16 result = 0;
        if (cls == kSpreadBoss || cls == kMasterSpreadBoss) result = h->HandleSpread(&helper, this);
        else if (cls == kSpreadLayerBoss) result = h->HandleSpreadLayer(&helper, this);
        else if (IsSplineClass(cls)) {
            result = h->HandleSplineItem(&helper, this);
            InterfacePtr<IMainItemTOPData> top(static_cast<IMainItemTOPData*>(fDB->Instantiate(uid, IID_IMAINITEMTOPDATA)));
            if (!result && top && top->GetTOPUID() != kInvalidUID) result = h->HandleTOPItem(&helper, this);
        } else if (cls == kGroupItemBoss) result = h->HandleGroupItem(&helper, this);
        else if (cls == kGuideItemBoss) result = h->HandleGuideItem(&helper, this);
        else if (cls == kImageItemBoss) result = h->HandleImageItem(&helper, this);
        else if (cls == kMultiColumnItemBoss) result = h->HandleMultiColumnFrameItem(&helper, this);
        else if (cls == kColumnFrameBoss) result = h->HandleFrameItem(&helper, this);
        else if (cls == kPageBoss) result = h->HandlePage(&helper, this);
        else result = h->HandleUnknownItem(&helper, this);
        --fDepth;
        fStack.pop_back();
        return result;
    }

    // The layers of `spread` front to back: guide layers, then item layers,
    // top layer first.
    std::vector<UID> LayersFrontToBack(UID spread) {
        std::vector<UID> guides, items;
        auto hierarchy = Get<IHierarchy>(fDB, spread);
        for (int32_t i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
            const UID layerUID = hierarchy->GetChildUID(i);
            auto layer = Get<ISpreadLayer>(fDB, layerUID);
            if (!layer) continue;
            (layer->IsGuideLayer() ? guides : items).push_back(layerUID);
        }
        std::vector<UID> out(guides.rbegin(), guides.rend());
        out.insert(out.end(), items.rbegin(), items.rend());
        return out;
    }

    bool16 WalkLayers(UID spread, bool16& any) {
        BoundsCache& cache = BoundsCache::For(fDB);
        const ZQRect query = QueryInSpread();
        for (UID layer : LayersFrontToBack(spread)) {
            if (!gPlainWalk && !cache.SubtreeBounds(layer).Meets(query)) continue;
            if (Dispatch(layer, kSpreadLayerBoss)) {
                any = 1;
                if (!IsCollectAll()) return 1;
            }
        }
        return 0;
    }

    bool16 WalkSpread(UID spreadUID) {
        bool16 any = 0;
        if (WalkLayers(spreadUID, any)) return 1;
        auto spread = Get<ISpread>(fDB, spreadUID);
        for (int32_t p = 0; spread && p < spread->GetNumPages(); ++p) {
            const UID page = spread->GetNthPageUID(p);
            auto pageTransform = Get<ITransform>(fDB, page);
            auto pageGeometry = Get<IGeometry>(fDB, page);
            if (!pageTransform || !pageGeometry) continue;
            const ZQMatrix pageToWindow = pageTransform->GetInnerToSpreadMatrix() * fPlace.spreadToWindow;
            if (!pageToWindow.Transform(pageGeometry->GetPathBoundingBox()).Intersects(HitRect())) continue;
            std::vector<qvh::gfx::detail::MasterPage> chain = qvh::gfx::detail::MasterChain(fDB, page);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                auto masterPage = Get<ITransform>(fDB, it->page);
                if (!masterPage) continue;
                Placement saved = fPlace;
                fPlace.master = true;
                fPlace.page = page;
                fPlace.spreadToWindow = masterPage->GetInnerToSpreadMatrix().Inverse() * pageToWindow;
                const bool16 stop = WalkLayers(it->spread, any);
                fPlace = saved;
                if (stop) return 1;
            }
        }
        return any;
    }

    IDataBase* fDB = nullptr;
    InterfacePtr<IBaseHandler> fHandler;
    uint16 fFlags = 0;
    int32 fVisited = 0;
    int32 fDepth = 0;
    Placement fPlace;
    std::vector<Frame> fStack;
};

void Contribute(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HitTestDriver>(kHitTestDriverImpl);
    contribution.bosses.push_back({kHitTestDriverBoss, std::nullopt, {{IID_IHITTESTDRIVER, kHitTestDriverImpl}}});
}
qvh::detail::HostBossContributorRegistrar gContributor(&Contribute);

} // namespace

void qvh::gfx::PrepareHitTestBounds(IDataBase* db, UID spread) {
    if (!db || spread == kInvalidUID || !qvh::detail::IsLiveDatabase(db) || !db->IsValidUID(spread)) return;
    BoundsCache::For(db).SubtreeBounds(spread);
}

qvh::test::ScopedPlainHitTestWalk::ScopedPlainHitTestWalk() : fWas(gPlainWalk) { gPlainWalk = true; }
qvh::test::ScopedPlainHitTestWalk::~ScopedPlainHitTestWalk() { gPlainWalk = fWas; }
