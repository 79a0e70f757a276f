// The persistent implementations of documents, spreads, pages, layers and
// page items, and the bosses they make up.
#include "doc_objects.h"

#include "doc/flex.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <typeinfo>
#include <unordered_map>

#include "../om/host_bosses.h"
#include "database_internal.h"
#include "doc/hyperlinks.h"
#include "doc/spread.h"
#include "doc/swatches.h"
#include "doc_registration.h"
#include "path_edges.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "runtime/assert.h"

namespace qvh::detail {

// ---- shared helpers

namespace {

template <typename T>
T* Query(IZQUnknown* object, ZQIID id) {
    return object ? static_cast<T*>(object->QueryInterface(id)) : nullptr;
}

// Interface `id` of the object `uid` in the database of `boss`.
template <typename T>
InterfacePtr<T> Sibling(IZQUnknown* boss, UID uid, ZQIID id) {
    // The InterfacePtr takes over the reference that Instantiate hands out. The Query methods
    // below pass it on with forget(), so their caller has to release it. A boss without a database
    // and kInvalidUID both end as nil, so the result of At can be fed in here without testing the
    // index first.
    IDataBase* db = ::GetDataBase(boss);
    if (!db || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

void XferString(IZQStream* s, std::string& value) { s->XferString(value); }

// The stream takes references in both directions. While writing, the local copy of the kind goes
// out and is stored back unchanged; while reading, XferInt32 overwrites the local and the cast
// brings it into the enum. Kind, rgb and swatch are stored in this order, and PageItemDataImpl
// stores two colors in a row this way, so a change here shifts whatever follows them.
void XferColor(IZQStream* s, ItemColor& color) {
    int32_t kind = color.kind;
    s->XferInt32(kind);
    color.kind = static_cast<ItemColor::Kind>(kind);
    s->XferUInt32(color.rgb);
    s->XferReference(color.swatch);
}

// A linear search with -1 for a UID that is absent. The layer list and the frame list use it; the
// lists that may run to thousands keep a UIDIndex instead.
int32_t IndexOf(const std::vector<UID>& list, UID uid) {
    auto it = std::find(list.begin(), list.end(), uid);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

// Out-of-range indexes, negative ones included, answer kInvalidUID. Sibling turns that into nil,
// which is how QueryNthSpread, QueryChild and the like get their range check.
UID At(const std::vector<UID>& list, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(index)] : kInvalidUID;
}

// An index outside 0..size means the end: for a list of three, -1 and 7 both insert at 3. Callers
// can pass -1 to append.
void InsertAt(std::vector<UID>& list, UID uid, int32_t index) {
    if (index < 0 || index > static_cast<int32_t>(list.size())) index = static_cast<int32_t>(list.size());
    list.insert(list.begin() + index, uid);
}

// The index of each UID of a list, so that index-of is answered in constant
// time however long the list (thousands of spreads, pages or items): built
// when first asked after a change, and kept up to date by appends, the way
// lists grow while a document is read.
class UIDIndex {
public:
    // Gives the position of `uid`, or -1. The map is rebuilt inside this const call, hence the
    // mutable members. It answers for the list it was last built from, so an owner has to pass the
    // same list each time and report every edit through Inserted or Changed before asking again.
    int32_t Find(const std::vector<UID>& list, UID uid) const {
        if (fStale) {
            fIndex.clear();
            fIndex.reserve(list.size());
            // emplace leaves an existing key alone, so a UID that stands twice in the list answers
            // its first position, as IndexOf would.
            for (size_t i = 0; i < list.size(); ++i) fIndex.emplace(list[i].Get(), static_cast<int32_t>(i));
            fStale = false;
        }
        auto it = fIndex.find(uid.Get());
        return it == fIndex.end() ? -1 : it->second;
    }
    // After `uid` was inserted at `index` of `list`.
    void Inserted(const std::vector<UID>& list, UID uid, size_t index) {
        // An append moves no other entry, so one more key keeps the map right. An insertion
        // further forward shifts all later positions and makes the map stale. In a list grown from
        // three to four, index 3 is an append (3 + 1 == 4), while index 1 is not. The test reads
        // the size after the insertion, so the list must already hold `uid`.
        if (!fStale && index + 1 == list.size()) fIndex.emplace(uid.Get(), static_cast<int32_t>(index));
        else Changed();
    }
    // For removals and for lists replaced as a whole. Nothing is rebuilt here, so a run of edits
    // costs one rebuild at the next Find.
    void Changed() {
        fStale = true;
        fIndex.clear();
    }

private:
    mutable std::unordered_map<uint32_t, int32_t> fIndex;
    mutable bool fStale = true;
};

// Inserts `uid` at `index` (at the end when out of range), keeping the index.
void InsertAt(std::vector<UID>& list, UIDIndex& index, UID uid, int32_t at) {
    // The index is brought into range first, because both the insertion and the test for an append
    // in Inserted need the real position.
    if (at < 0 || at > static_cast<int32_t>(list.size())) at = static_cast<int32_t>(list.size());
    list.insert(list.begin() + at, uid);
    // Comes after the insertion, since Inserted compares the position with the grown size of the
    // list.
    index.Inserted(list, uid, static_cast<size_t>(at));
}

// The document's page list is made again on its next use.
void PagesChanged(IZQUnknown* boss) {
    // Needed wherever the spread list or a spread's pages are edited or read back; PageListImpl
    // would otherwise go on answering from its kept list. A boss without a database has no counter
    // to move.
    if (IDataBase* db = ::GetDataBase(boss)) Database::From(db)->NotePageStructureChange();
}

// Extremes of one cubic segment, added to `box`.
void AddCubic(ZQRect& box, bool& any, ZQPoint p0, ZQPoint p1, ZQPoint p2, ZQPoint p3) {
    // The first point replaces the box and later ones widen it. Without `any`, whatever the box
    // held before the first point would be united with the curve.
    auto add = [&](ZQPoint p) {
        if (!any) {
            box = {p.x, p.y, p.x, p.y};
            any = true;
            return;
        }
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    };
    // Both ends always belong to the box. Between them, x or y can only reach further where its
    // derivative is zero, so the ends and those points are enough for an exact box.
    add(p0);
    add(p3);
    auto point = [&](double t) {
        double u = 1 - t;
        return ZQPoint{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                       u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
    };
    auto roots = [&](double a0, double a1, double a2, double a3) {
        // Derivative of the cubic: 3(at^2 + bt + c).
        double a = -a0 + 3 * a1 - 3 * a2 + a3, b = 2 * (a0 - 2 * a1 + a2), c = a1 - a0;
        // For one coordinate running 0, 10, 10, 0 this gives a = 0, b = -20 and c = 10, hence t =
        // 0.5 and the value 7.5 there. The control value 10 is not reached by the curve.
        std::vector<double> ts;
        // With a near zero the derivative is linear, and the quadratic formula would divide by
        // almost nothing. If b is near zero too, the coordinate runs evenly or stands still and
        // has no turning point inside.
        if (std::abs(a) < 1e-12) {
            if (std::abs(b) > 1e-12) ts.push_back(-c / b);
        } else {
            // A negative discriminant means that the derivative has no real root: the coordinate
            // runs one way along the whole segment and the ends already bound it.
            double d = b * b - 4 * a * c;
            if (d >= 0) {
                double r = std::sqrt(d);
                ts.push_back((-b + r) / (2 * a));
                ts.push_back((-b - r) / (2 * a));
            }
        }
        // Roots at or beyond 0 and 1 lie on the extension of the curve, not on the segment. A root
        // found for x adds the y of that point too, which does no harm since the point is on the
        // curve.
        for (double t : ts)
            if (t > 0 && t < 1) add(point(t));
    };
    roots(p0.x, p1.x, p2.x, p3.x);
    roots(p0.y, p1.y, p2.y, p3.y);
}

} // namespace

// The exact box of the curve itself, not of its direction points. No points give the default box.
// For the box that takes in the direction points see PathGeometryImpl::ControlBounds.
ZQRect PathBounds(const std::vector<ZQPathPoint>& points, bool open) {
    ZQRect box;
    bool any = false;
    size_t n = points.size();
    // A single point has no segment, so the loop below would pass it over; the same point four
    // times makes AddCubic add just that point.
    if (n == 1) AddCubic(box, any, points[0].anchor, points[0].anchor, points[0].anchor, points[0].anchor);
    // An open path of n points has n - 1 segments. A closed one has n, the last running from the
    // final point back to the first through the modulo below. With four points i runs to 2 when
    // open and to 3 when closed. The condition is written as i + 1 < n, because n - 1 would wrap
    // round for an empty list.
    for (size_t i = 0; i + 1 < n || (!open && n > 1 && i < n); ++i) {
        const ZQPathPoint& a = points[i];
        const ZQPathPoint& b = points[(i + 1) % n];
        // A segment whose control points lie within its ends' box stays in
        // that box (a curve keeps to the hull of its points): its ends are
        // enough, and straight segments, the most common, take no root finding.
        const ZQReal l = std::min(a.anchor.x, b.anchor.x), r = std::max(a.anchor.x, b.anchor.x);
        const ZQReal t = std::min(a.anchor.y, b.anchor.y), btm = std::max(a.anchor.y, b.anchor.y);
        // The limits are inclusive, so direction points that lie on their anchors, as straight
        // segments have them, count as inside.
        auto inside = [&](const ZQPoint& c) { return c.x >= l && c.x <= r && c.y >= t && c.y <= btm; };
        if (inside(a.right) && inside(b.left)) {
            AddCubic(box, any, a.anchor, a.anchor, a.anchor, a.anchor);
            AddCubic(box, any, b.anchor, b.anchor, b.anchor, b.anchor);
        } else {
            // The curve leaves along a's right direction point and arrives along b's left one.
            // From (0,0) to (10,0) with direction points (0,10) and (10,10) the box becomes 0, 0,
            // 10, 7.5.
            AddCubic(box, any, a.anchor, a.right, b.left, b.anchor);
        }
    }
    return box;
}

// The corners go round from the top left, and the first is not repeated at the end. The fourth
// side therefore exists only when the path is treated as closed.
std::vector<ZQPathPoint> RectanglePath(const ZQRect& r) {
    return {ZQPathPoint::Corner({r.left, r.top}), ZQPathPoint::Corner({r.right, r.top}),
            ZQPathPoint::Corner({r.right, r.bottom}), ZQPathPoint::Corner({r.left, r.bottom})};
}

// Four points at the middles of the sides, going round from the top. Each point's right direction
// point and the next one's left shape the quarter between them, so the order of the points and of
// the two direction points must change together. Like RectanglePath, it needs to be treated as
// closed.
std::vector<ZQPathPoint> EllipsePath(const ZQRect& r) {
    constexpr double kKappa = 0.5522847498307936;
    double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The length of the direction lines is the half axis times kKappa. A rectangle 200 wide and
    // 100 high gives kx of about 55.2 and ky of about 27.6, so the top point at x = 100 has its
    // direction points at about 44.8 and 155.2.
    double kx = (r.right - r.left) / 2 * kKappa, ky = (r.bottom - r.top) / 2 * kKappa;
    return {
        {{cx, r.top}, {cx - kx, r.top}, {cx + kx, r.top}, 2},
        {{r.right, cy}, {r.right, cy - ky}, {r.right, cy + ky}, 2},
        {{cx, r.bottom}, {cx + kx, r.bottom}, {cx - kx, r.bottom}, 2},
        {{r.left, cy}, {r.left, cy + ky}, {r.left, cy - ky}, 2},
    };
}

// ---- the document and its lists

UIDRef DocumentImpl::GetDocWorkSpace() const { return UIDRef(::GetDataBase(fBoss), fWorkspace); }

// The database holds the modified state, because undo, redo and unrecorded changes affect it too.
// A document outside a database counts as unmodified.
bool16 DocumentImpl::IsModified() const {
    IDataBase* db = ::GetDataBase(fBoss);
    return db && Database::From(db)->IsModified();
}

// Serves both directions: the stream decides whether the fields are written or overwritten. The
// name and the workspace reference are the whole stored state of this implementation; anything
// else it holds is neither saved nor brought back by undo.
void DocumentImpl::ReadWrite(IZQStream* s) {
    XferString(s, fName);
    s->XferReference(fWorkspace);
}

// Nil when the document interface is implemented by another class. The pointer returned carries no
// reference of its own, since the InterfacePtr gives its one back on return, so the caller has to
// keep the document alive while using it.
DocumentImpl* DocumentImplOf(IZQUnknown* document) {
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    return dynamic_cast<DocumentImpl*>(doc.get());
}

namespace {

// The ordered spreads of the document. Three things have to stay in step here: the list, its
// index, and the page structure generation by which PageListImpl knows that its pages are out of
// date. Each edit and each read therefore touches all three.
class SpreadListImpl : public CPersistent<ISpreadList>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetSpreadCount() const override { return static_cast<int32_t>(fSpreads.size()); }
    UID GetNthSpreadUID(int32_t index) const override { return At(fSpreads, index); }
    ISpread* QueryNthSpread(int32_t index) const override {
        return Sibling<ISpread>(fBoss, At(fSpreads, index), IID_ISPREAD).forget();
    }
    int32_t GetSpreadIndex(UID spread) const override { return fIndex.Find(fSpreads, spread); }
    void InsertSpread(UID spread, int32_t index) override {
        // PreDirty comes before the change, here and in the setters below: the database keeps the
        // first image of an object in a step, and undo can only bring back what that image holds.
        // It also moves the content generation on, which makes kept measures and matrices stale.
        PreDirty();
        InsertAt(fSpreads, fIndex, spread, index);
        PagesChanged(fBoss);
    }
    void RemoveSpread(UID spread) override {
        PreDirty();
        // Removes every entry equal to `spread`. Positions behind it shift, so the index is made
        // stale as a whole. An absent spread changes nothing in the list but still counts as a
        // write.
        std::erase(fSpreads, spread);
        fIndex.Changed();
        PagesChanged(fBoss);
    }
    void ReadWrite(IZQStream* s) {
        s->XferReferences(fSpreads);
        // Undo and redo replace the list through this path, without going by way of InsertSpread
        // or RemoveSpread, so the index and the page list must be told here. Writing changes
        // nothing and leaves both valid.
        if (s->IsReading()) {
            fIndex.Changed();
            PagesChanged(fBoss);
        }
    }

private:
    std::vector<UID> fSpreads;
    UIDIndex fIndex;
};

// Works like the list of ordinary spreads, except that it does not report a page structure change
// from its own edits: PageListImpl walks only the ISpreadList, so the pages of master spreads are
// not among the document's pages.
class MasterSpreadListImpl : public CPersistent<IMasterSpreadList>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetMasterSpreadCount() const override { return static_cast<int32_t>(fSpreads.size()); }
    UID GetNthMasterSpreadUID(int32_t index) const override { return At(fSpreads, index); }
    ISpread* QueryNthMasterSpread(int32_t index) const override {
        return Sibling<ISpread>(fBoss, At(fSpreads, index), IID_ISPREAD).forget();
    }
    int32_t GetMasterSpreadIndex(UID spread) const override { return fIndex.Find(fSpreads, spread); }
    void InsertMasterSpread(UID spread, int32_t index) override {
        PreDirty();
        InsertAt(fSpreads, fIndex, spread, index);
    }
    void RemoveMasterSpread(UID spread) override {
        PreDirty();
        std::erase(fSpreads, spread);
        fIndex.Changed();
    }
    void ReadWrite(IZQStream* s) {
        s->XferReferences(fSpreads);
        if (s->IsReading()) fIndex.Changed();
    }

private:
    std::vector<UID> fSpreads;
    UIDIndex fIndex;
};

// The document's pages, spread after spread: kept, and made again only when
// the spreads or a spread's pages have changed since (not on every count or
// index asked, which made walking the pages of a long document take the
// square of its length).
class PageListImpl : public CZQUnknown<IPageList>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32_t GetPageCount() const override { return static_cast<int32_t>(Pages().size()); }
    UID GetNthPageUID(int32_t index) const override { return At(Pages(), index); }
    int32_t GetPageIndex(UID page) const override {
        // Pages() has to run before the lookup, because it may rebuild the list and make the index
        // stale. Asking the index first could answer from an older list.
        const std::vector<UID>& pages = Pages();
        return fIndex.Find(pages, page);
    }

private:
    // Returns the kept list itself, not a copy, so the reference shows new content after a
    // rebuild. Spreads with the pages {10, 11} and {12} give 10, 11, 12, and page 12 has the index
    // 2.
    const std::vector<UID>& Pages() const {
        IDataBase* db = ::GetDataBase(fBoss);
        // Without a database there is no counter to compare with. Generation 0 stands for that,
        // and the next line then refuses the kept list, so that it is made again at each call.
        uint64_t generation = db ? Database::From(db)->PageStructureGeneration() : 0;
        if (generation == fGeneration && generation != 0) return fPages;
        fPages.clear();
        // The index belongs to the old list, so it is made stale together with it; it is rebuilt
        // only if a page's index is asked for.
        fIndex.Changed();
        fGeneration = generation;
        InterfacePtr<ISpreadList> spreads(fBoss, IID_ISPREADLIST);
        if (!spreads) return fPages;
        for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<ISpread> spread(spreads->QueryNthSpread(i));
            if (!spread) continue;
            for (int32_t p = 0; p < spread->GetNumPages(); ++p) fPages.push_back(spread->GetNthPageUID(p));
        }
        return fPages;
    }

    mutable std::vector<UID> fPages;
    mutable UIDIndex fIndex;
    mutable uint64_t fGeneration = 0;
};

// The document's layers in order. The plain list functions do here without a UIDIndex, so there is
// nothing to refresh after reading.
class LayerListImpl : public CPersistent<ILayerList>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetCount() const override { return static_cast<int32_t>(fLayers.size()); }
    IDocumentLayer* QueryLayer(int32_t index) const override {
        return Sibling<IDocumentLayer>(fBoss, At(fLayers, index), IID_IDOCUMENTLAYER).forget();
    }
    UID GetNthLayerUID(int32_t index) const override { return At(fLayers, index); }
    int32_t GetLayerIndex(UID layer) const override { return IndexOf(fLayers, layer); }
    void InsertLayer(UID layer, int32_t index) override {
        PreDirty();
        InsertAt(fLayers, layer, index);
    }
    void ReadWrite(IZQStream* s) { s->XferReferences(fLayers); }

private:
    std::vector<UID> fLayers;
};

class ActiveLayerImpl : public CPersistent<IActiveLayer>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    UID GetActiveLayerUID() const override { return fLayer; }
    void SetActiveLayerUID(UID layer) override {
        // Setting the same layer again would otherwise record an undo image and move the content
        // generation on for nothing. Other setters with such a test leave early for the same
        // reason.
        if (layer == fLayer) return;
        PreDirty();
        fLayer = layer;
    }
    void ReadWrite(IZQStream* s) { s->XferReference(fLayer); }

private:
    UID fLayer{0};
};

class CurrentSpreadImpl : public CPersistent<ICurrentSpread>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    UID GetCurrentSpreadUID() const override { return fSpread; }
    // The current spread is stored state, so a switch to another spread goes through PreDirty and
    // is part of what undo brings back.
    void SetCurrentSpreadUID(UID spread) override {
        if (spread == fSpread) return;
        PreDirty();
        fSpread = spread;
    }
    void ReadWrite(IZQStream* s) { s->XferReference(fSpread); }

private:
    UID fSpread{0};
};

// The windows open on the document. This is state of the session: there is no ReadWrite and no
// PreDirty, so adding and removing windows is neither saved nor undone. The list owns one
// reference for each window in it.
class DocumentWindowListImpl : public CZQUnknown<IDocumentWindowList>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Gives back the references taken in AddWindow for the windows still listed.
    ~DocumentWindowListImpl() override {
        for (IZQUnknown* window : fWindows) window->Release();
    }
    int32_t GetWindowCount() const override { return static_cast<int32_t>(fWindows.size()); }
    IZQUnknown* QueryNthWindow(int32_t index) const override {
        if (index < 0 || index >= GetWindowCount()) return nullptr;
        IZQUnknown* window = fWindows[static_cast<size_t>(index)];
        // The caller gets a reference of its own and has to release it; the one held by the list
        // stays.
        window->AddRef();
        return window;
    }
    void AddWindow(IZQUnknown* window) override {
        // A window already listed is not taken again. That keeps one entry and one reference for
        // each window, which is what RemoveWindow and the destructor count on.
        if (!window || std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end()) return;
        window->AddRef();
        fWindows.push_back(window);
    }
    void RemoveWindow(IZQUnknown* window) override {
        auto it = std::find(fWindows.begin(), fWindows.end(), window);
        if (it == fWindows.end()) return;
        // The entry goes before the reference does. Releasing may destroy the window, and the list
        // must not hold a dangling pointer by then.
        fWindows.erase(it);
        window->Release();
    }

private:
    std::vector<IZQUnknown*> fWindows;
};

// A set kept as a sorted vector: membership is found by binary search, and GetNthDestinationUID
// walks the destinations by ascending UID, not in the order they were added.
class HyperlinkDestinationSetImpl : public CPersistent<IHyperlinkDestinationSet>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetCount() const override { return static_cast<int32_t>(fDestinations.size()); }
    UID GetNthDestinationUID(int32_t index) const override { return At(fDestinations, index); }
    void AddDestination(UID destination) override {
        if (std::binary_search(fDestinations.begin(), fDestinations.end(), destination)) return;
        PreDirty();
        // lower_bound gives the place that keeps the order ascending; push_back would break the
        // binary search above. Adding 7 to {3, 9} gives {3, 7, 9}.
        fDestinations.insert(std::lower_bound(fDestinations.begin(), fDestinations.end(), destination), destination);
    }
    // The list is transferred in the order it has and not sorted after reading, so the search
    // relies on stored lists being ascending, as AddDestination makes them.
    void ReadWrite(IZQStream* s) { s->XferReferences(fDestinations); }

private:
    std::vector<UID> fDestinations;  // ascending
};

// ---- the workspace

class WorkspaceImpl : public CZQUnknown<IWorkspace>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The preferences are further interfaces on the workspace boss itself, so any interface of
    // that boss can be asked for here. The reference that comes back is the caller's to release.
    IZQUnknown* QueryPreferences(ZQIID id) override { return fBoss->QueryInterface(id); }
};

// Holds the page size and the pages per spread as preferences. Setting them changes no page or
// spread that already exists; the size of a page is kept by its own PageGeometryImpl.
class PageSetupPrefsImpl : public CPersistent<IPageSetupPrefs>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    ZQPoint GetPageSize() const override { return fSize; }
    int32_t GetPagesPerSpread() const override { return fPagesPerSpread; }
    void SetPageSize(ZQPoint size) override {
        PreDirty();
        fSize = size;
    }
    void SetPagesPerSpread(int32_t pages) override {
        PreDirty();
        fPagesPerSpread = pages;
    }
    void ReadWrite(IZQStream* s) {
        s->XferPoint(fSize);
        s->XferInt32(fPagesPerSpread);
    }

private:
    ZQPoint fSize{612, 792};
    int32_t fPagesPerSpread = 1;
};

class SwatchListImpl : public CPersistent<ISwatchList>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetCount() const override { return static_cast<int32_t>(fSwatches.size()); }
    UID GetNthSwatchUID(int32_t index) const override { return At(fSwatches, index); }
    // Goes through the swatches in list order and instantiates each until the name matches
    // exactly, so the first of several with the same name wins. UIDs that give no swatch are
    // passed over.
    UID FindSwatch(const std::string& name) const override {
        for (UID uid : fSwatches) {
            auto swatch = Sibling<ISwatch>(fBoss, uid, IID_ISWATCH);
            if (swatch && swatch->GetName() == name) return uid;
        }
        return kInvalidUID;
    }
    // Appends without looking for the UID or the name in the list; a caller that wants names to be
    // unique has to ask FindSwatch first.
    void AddSwatch(UID swatch) override {
        PreDirty();
        fSwatches.push_back(swatch);
    }
    void ReadWrite(IZQStream* s) { s->XferReferences(fSwatches); }

private:
    std::vector<UID> fSwatches;
};

class SavedWindowStateImpl : public CPersistent<ISavedWindowState>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    ZQPoint GetScale() const override { return fScale; }
    ZQPoint GetScroll() const override { return fScroll; }
    int32_t GetFitMode() const override { return fFit; }
    // Scale, scroll and fit mode change together, so one PreDirty covers the three and no half-set
    // view state can end up in an image.
    void Set(ZQPoint scale, ZQPoint scroll, int32_t fitMode) override {
        PreDirty();
        fScale = scale;
        fScroll = scroll;
        fFit = fitMode;
    }
    void ReadWrite(IZQStream* s) {
        s->XferPoint(fScale);
        s->XferPoint(fScroll);
        s->XferInt32(fFit);
    }

private:
    ZQPoint fScale{1, 1};
    ZQPoint fScroll{0, 0};
    int32_t fFit = 1;
};

class PasteboardPrefsImpl : public CPersistent<IPasteboardPrefs>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    ZQPoint GetMargins() const override { return fMargins; }
    void SetMargins(ZQPoint margins) override {
        PreDirty();
        // What GetMargins answers after a set can differ from what was passed: each side is
        // brought into 0..kMaxPasteboardMargin, so {-5, 20} is kept as {0, 20} as long as 20 is
        // within the maximum.
        fMargins = {Kept(margins.x), Kept(margins.y)};
    }
    void ReadWrite(IZQStream* s) { s->XferPoint(fMargins); }

private:
    // A margin that is not a number counts as none.
    static ZQReal Kept(ZQReal margin) {
        // The test for NaN has to come first. Comparisons with NaN are false, so std::clamp would
        // hand it back unchanged, and it would spread into the pasteboard bounds.
        return std::isnan(margin) ? 0 : std::clamp(margin, ZQReal{0}, kMaxPasteboardMargin);
    }
    ZQPoint fMargins = kDefaultPasteboardMargins;
};

// A named color in the database, referred to by UID. A change here reaches the objects that hold
// its UID without writing to them.
class SwatchImpl : public CPersistent<ISwatch>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string GetName() const override { return fName; }
    uint32_t GetRGB() const override { return fRGB; }
    void Set(const std::string& name, uint32_t rgb) override {
        PreDirty();
        fName = name;
        fRGB = rgb;
    }
    void ReadWrite(IZQStream* s) {
        XferString(s, fName);
        s->XferUInt32(fRGB);
    }

private:
    std::string fName;
    uint32_t fRGB = 0;
};

class HyperlinkDestinationImpl : public CPersistent<IHyperlinkDestination>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string GetTypeName() const override { return fType; }
    std::string GetName() const override { return fName; }
    std::string GetURL() const override { return fURL; }
    bool16 GetDestinationFlag() const override { return fFlag; }
    void Set(const std::string& type, const std::string& name, const std::string& url, bool16 flag) override {
        PreDirty();
        fType = type;
        fName = name;
        fURL = url;
        // Flags are brought to 0 or 1 before they are kept, here and in the other setters. Any
        // non-zero bool16 means yes, and one stored form for it keeps the images of equal states
        // equal.
        fFlag = flag ? 1 : 0;
    }
    void ReadWrite(IZQStream* s) {
        XferString(s, fType);
        XferString(s, fName);
        XferString(s, fURL);
        s->XferBool(fFlag);
    }

private:
    std::string fType = "Unknown", fName, fURL;
    bool16 fFlag = 0;
};

// The excluded mark is an implementation apart from HyperlinkDestinationImpl on the same boss, so
// its bytes form a part of their own in the object's image.
class HyperlinkDestinationExcludedImpl : public CPersistent<IHyperlinkDestinationExcluded>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    bool16 IsExcluded() const override { return fExcluded; }
    void SetExcluded(bool16 excluded) override {
        PreDirty();
        fExcluded = excluded ? 1 : 0;
    }
    void ReadWrite(IZQStream* s) { s->XferBool(fExcluded); }

private:
    bool16 fExcluded = 0;
};

// ---- spreads, pages, layers

// Walks up the hierarchy stop after this many steps, so that a damaged
// database with a cycle cannot hang them.
constexpr size_t kMaxAncestors = size_t{1} << 22;

// The tree of spreads, layers, pages and items, held as UIDs in both directions: each object knows
// its parent and its ordered children. Neither side updates the other. AddChild does not set the
// child's parent and SetParent does not add to a list, so a move has to change the old parent, the
// new parent and the child.
class HierarchyImpl : public CPersistent<IHierarchy>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    IHierarchy* QueryChild(int32_t index) const override {
        return Sibling<IHierarchy>(fBoss, At(fChildren, index), IID_IHIERARCHY).forget();
    }
    UID GetChildUID(int32_t index) const override { return At(fChildren, index); }
    int32_t GetChildCount() const override { return static_cast<int32_t>(fChildren.size()); }
    IHierarchy* QueryParent() const override {
        return Sibling<IHierarchy>(fBoss, fParent, IID_IHIERARCHY).forget();
    }
    UID GetParentUID() const override { return fParent; }
    UID GetLayerUID() const override {
        IDataBase* db = ::GetDataBase(fBoss);
        if (!db) return kInvalidUID;
        // Starts at the parent, not at the object itself: a spread layer asked for its layer does
        // not answer with itself. An object that sits under no spread layer gets kInvalidUID.
        UID uid = fParent;
        // Up through any number of groups (a loop, never recursion).
        for (size_t depth = 0; uid != kInvalidUID && depth < kMaxAncestors; ++depth) {
            InterfacePtr<ISpreadLayer> layer(static_cast<ISpreadLayer*>(db->Instantiate(uid, IID_ISPREADLAYER)));
            if (layer) return uid;
            InterfacePtr<IHierarchy> up(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
            uid = up ? up->GetParentUID() : kInvalidUID;
        }
        return kInvalidUID;
    }
    UID GetSpreadUID() const override {
        IDataBase* db = ::GetDataBase(fBoss);
        if (!db) return kInvalidUID;
        // Starts at the object itself, unlike GetLayerUID, so a spread answers with its own UID.
        UID uid = ::GetUID(fBoss);
        // Up through any number of groups (a loop, never recursion).
        for (size_t depth = 0; uid != kInvalidUID && depth < kMaxAncestors; ++depth) {
            InterfacePtr<ISpread> spread(static_cast<ISpread*>(db->Instantiate(uid, IID_ISPREAD)));
            if (spread) return uid;
            InterfacePtr<IHierarchy> up(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
            uid = up ? up->GetParentUID() : kInvalidUID;
        }
        return kInvalidUID;
    }
    UID GetRootUID() const override {
        IDataBase* db = ::GetDataBase(fBoss);
        // `top` is the last object known to exist and `up` the next to try. An object without a
        // parent is its own root, and a parent that cannot be found or has no hierarchy ends the
        // climb at the object below it.
        UID top = ::GetUID(fBoss);
        UID up = fParent;
        // Up through any number of ancestors (a loop, never recursion).
        for (size_t depth = 0; db && up != kInvalidUID && depth < kMaxAncestors; ++depth) {
            InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(up, IID_IHIERARCHY)));
            if (!node) break;
            top = up;
            up = node->GetParentUID();
        }
        return top;
    }
    int32_t GetChildIndex(UID child) const override { return fIndex.Find(fChildren, child); }
    void AddChild(UID child, int32_t index) override {
        PreDirty();
        // The child goes in at `index`, or at the end when that is out of range. A child already
        // listed is not looked for, so moving one within the same parent takes a RemoveChild
        // first.
        InsertAt(fChildren, fIndex, child, index);
    }
    void RemoveChild(UID child) override {
        PreDirty();
        std::erase(fChildren, child);
        fIndex.Changed();
    }
    // Changes the upward link only. The matrices kept by the object and its descendants go stale
    // through the content generation that PreDirty moves on.
    void SetParent(UID parent) override {
        PreDirty();
        fParent = parent;
    }
    void ReadWrite(IZQStream* s) {
        s->XferReference(fParent);
        s->XferReferences(fChildren);
        // Undo and redo can bring back other children, and the index still describes the old ones.
        if (s->IsReading()) fIndex.Changed();
    }

private:
    UID fParent{0};
    std::vector<UID> fChildren;
    UIDIndex fIndex;
};

// Holds the object's matrix to its parent, which is the stored state, and two derived matrices
// that are kept while nothing changes: to the pasteboard, through all ancestors, and to the
// spread, stopping below it. Both come from ToAncestor and go through Kept.
class TransformImpl : public CPersistent<ITransform>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    ZQMatrix GetInnerToParentMatrix() const override { return fMatrix; }
    ZQMatrix GetInnerToPasteboardMatrix() const override { return Kept(fToPasteboard, false); }
    ZQMatrix GetInnerToSpreadMatrix() const override {
        InterfacePtr<ISpread> spread(fBoss, IID_ISPREAD);
        // A spread is its own spread space, so the answer is the default matrix. Without this test
        // ToAncestor would start with the spread's own matrix and place it on the pasteboard.
        if (spread) return {};
        return Kept(fToSpread, true);
    }
    void SetInnerToParentMatrix(const ZQMatrix& m) override {
        if (m == fMatrix) return;
        PreDirty();
        fMatrix = m;
        Forget();
    }
    void ReadWrite(IZQStream* s) {
        s->XferMatrix(fMatrix);
        // Reading replaces fMatrix without passing through the setter, so the kept matrices are
        // dropped here as well.
        if (s->IsReading()) Forget();
    }

private:
    // A matrix to an ancestor, kept for one state of the document: drawing,
    // invalidating and hit testing ask an item for it many times a frame, and
    // working it out walks every ancestor. Any change of the document (the
    // item's own matrix, an ancestor's, a new parent, undo and redo) moves
    // the content generation on, and the kept matrix goes with it.
    struct KeptMatrix {
        ZQMatrix matrix;
        uint64_t generation = 0, serial = 0;  // 0: none kept
    };
    ZQMatrix Kept(KeptMatrix& kept, bool stopAtSpread) const {
        IDataBase* db = ::GetDataBase(fBoss);
        // The database is checked against the live ones before it is used, since an object may be
        // asked after its database has been destroyed.
        const Database* database = db && IsLiveDatabase(db) ? Database::From(db) : nullptr;
        // While a collector notes reads, the climb has to be made in full even if a kept matrix is
        // valid: each ancestor it instantiates is noted, and a drawing would otherwise not learn
        // that it depends on them. In this case nothing is kept either.
        if (!database || !database->KeepsDerivedAnswers()) return ToAncestor(stopAtSpread);
        // Both numbers have to match. The content generations of different databases start from
        // the same value, so the generation alone could match by chance; the serial tells the
        // databases apart.
        if (kept.generation == database->ContentGeneration() && kept.serial == database->Serial()) return kept.matrix;
        kept.matrix = ToAncestor(stopAtSpread);
        kept.generation = database->ContentGeneration();
        kept.serial = database->Serial();
        return kept.matrix;
    }
    // The content generation counts up from 1, so a kept generation of 0 matches no state of a
    // database and forces the matrix to be worked out again.
    void Forget() { fToPasteboard.generation = fToSpread.generation = 0; }
    mutable KeptMatrix fToPasteboard, fToSpread;

    // The matrices of this object and its ancestors, multiplied on the way
    // up (a loop: groups may nest deep), up to the top or to the spread.
    ZQMatrix ToAncestor(bool stopAtSpread) const {
        // Starts with the object's own matrix and appends each ancestor's on the right, so the
        // innermost is applied first. An item moved by (10, 0) in a group moved by (100, 0), on an
        // unmoved layer of a spread moved by (0, 800), gets (110, 0) to the spread and (110, 800)
        // to the pasteboard.
        ZQMatrix m = fMatrix;
        IDataBase* db = ::GetDataBase(fBoss);
        InterfacePtr<IHierarchy> self(fBoss, IID_IHIERARCHY);
        UID up = self ? self->GetParentUID() : kInvalidUID;
        for (size_t depth = 0; db && up != kInvalidUID && depth < kMaxAncestors; ++depth) {
            // Leaves before the spread's own matrix is multiplied in. The result is then free of
            // where the spread stands on the pasteboard.
            if (stopAtSpread && InterfacePtr<ISpread>(static_cast<ISpread*>(db->Instantiate(up, IID_ISPREAD)))) break;
            InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(up, IID_ITRANSFORM)));
            // An ancestor without a transform ends the climb, and what was multiplied so far is
            // the answer.
            if (!transform) break;
            m = m * transform->GetInnerToParentMatrix();
            InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(db->Instantiate(up, IID_IHIERARCHY)));
            up = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
        }
        return m;
    }

    ZQMatrix fMatrix;
};

// Holds the ordered pages of a spread and whether its place comes from its own transform. The
// layers are not listed here; they are the children in the spread's hierarchy, which is where
// GetSpreadLayerUID looks for them.
class SpreadImpl : public CPersistent<ISpread>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetNumPages() const override { return static_cast<int32_t>(fPages.size()); }
    UID GetNthPageUID(int32_t index) const override { return At(fPages, index); }
    IZQUnknown* QueryNthPage(int32_t index) const override {
        return Sibling<IHierarchy>(fBoss, At(fPages, index), IID_IHIERARCHY).forget();
    }
    int32_t GetPageIndex(UID page) const override { return fIndex.Find(fPages, page); }
    // Finds the spread's part of a document layer. One document layer may have two of them, one
    // for guides and one for the other items, so both the layer and the kind must match. The first
    // match in child order is the answer, kInvalidUID if there is none.
    UID GetSpreadLayerUID(UID documentLayer, bool16 guides) const override {
        InterfacePtr<IHierarchy> self(fBoss, IID_IHIERARCHY);
        if (!self) return kInvalidUID;
        for (int32_t i = 0; i < self->GetChildCount(); ++i) {
            auto layer = Sibling<ISpreadLayer>(fBoss, self->GetChildUID(i), IID_ISPREADLAYER);
            // Both flags are reduced to yes or no before they are compared, because two non-zero
            // bool16 values may differ and still mean the same.
            if (layer && layer->GetDocLayerUID() == documentLayer && (layer->IsGuideLayer() != 0) == (guides != 0))
                return self->GetChildUID(i);
        }
        return kInvalidUID;
    }
    void InsertPage(UID page, int32_t index) override {
        PreDirty();
        InsertAt(fPages, fIndex, page, index);
        // The document's page list is built from the pages of its spreads, so an edit of one
        // spread has to make that list stale as well.
        PagesChanged(fBoss);
    }
    void RemovePage(UID page) override {
        PreDirty();
        std::erase(fPages, page);
        fIndex.Changed();
        PagesChanged(fBoss);
    }
    void ReadWrite(IZQStream* s) {
        s->XferReferences(fPages);
        s->XferBool(fOwnTransform);
        // As in SpreadListImpl, undo and redo come in by this way, so both the index and the
        // document's page list are told.
        if (s->IsReading()) {
            fIndex.Changed();
            PagesChanged(fBoss);
        }
    }
    bool OwnTransform() const { return fOwnTransform != 0; }
    // Not on the ISpread interface: it is reached through SetSpreadOwnTransform, which casts to
    // this class. Setting the present value again records nothing.
    void SetOwnTransform(bool own) {
        if (own == OwnTransform()) return;
        PreDirty();
        fOwnTransform = own ? 1 : 0;
    }

private:
    std::vector<UID> fPages;
    UIDIndex fIndex;
    bool16 fOwnTransform = 0;  // placed by its own transform, not stacked
};

// The name of a master spread and the master it is based on, given as a UID. kMasterSpreadBoss
// adds this to what a spread boss has.
class MasterSpreadImpl : public CPersistent<IMasterSpread>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string GetName() const override { return fName; }
    UID GetBasedOnUID() const override { return fBasedOn; }
    void SetMaster(const std::string& name, UID basedOn) override {
        PreDirty();
        fName = name;
        fBasedOn = basedOn;
    }
    void ReadWrite(IZQStream* s) {
        XferString(s, fName);
        s->XferReference(fBasedOn);
    }

private:
    std::string fName;
    UID fBasedOn{0};
};

// The bounds of a page follow from its size alone: the box starts at the page's own origin, and
// stroke and path bounds are the same since a page has no stroke. Where the page lies in the
// spread is up to its transform, so callers pass that matrix in.
class PageGeometryImpl : public CPersistent<IGeometry>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    ZQRect GetStrokeBoundingBox() const override { return Bounds(); }
    ZQRect GetPathBoundingBox() const override { return Bounds(); }
    ZQRect GetStrokeBoundingBox(const ZQMatrix& m) const override { return m.Transform(Bounds()); }
    ZQRect GetPathBoundingBox(const ZQMatrix& m) const override { return m.Transform(Bounds()); }
    void ReadWrite(IZQStream* s) { s->XferPoint(fSize); }
    void SetSize(ZQPoint size) {
        // Leaves early when nothing changes, so that setting the same size on many pages records
        // no images and keeps the caches valid.
        if (size == fSize) return;
        PreDirty();
        fSize = size;
    }
    ZQPoint Size() const { return fSize; }

private:
    ZQRect Bounds() const { return {0, 0, fSize.x, fSize.y}; }
    ZQPoint fSize{612, 792};
};

class AppliedMasterImpl : public CPersistent<IAppliedMaster>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    UID GetMasterSpreadUID() const override { return fMaster; }
    // One master page index is stored for the page, and the argument makes no difference to the
    // answer.
    int32_t GetMasterPageIndex(int32_t) const override { return fIndex; }
    bool16 HasMaster() const override { return fMaster != kInvalidUID; }
    void SetMaster(UID master, int32_t index) override {
        if (master == fMaster && index == fIndex) return;
        PreDirty();
        fMaster = master;
        fIndex = index;
    }
    void ReadWrite(IZQStream* s) {
        s->XferReference(fMaster);
        s->XferInt32(fIndex);
    }

private:
    UID fMaster{0};
    int32_t fIndex = 0;
};

class PageLayoutPolicyImpl : public CPersistent<IPageLayoutPolicy>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetLayoutPolicy() const override { return fPolicy; }
    void SetLayoutPolicy(int32_t policy) override {
        if (policy == fPolicy) return;
        PreDirty();
        fPolicy = policy;
    }
    void ReadWrite(IZQStream* s) { s->XferInt32(fPolicy); }

private:
    int32_t fPolicy = 1;
};

class SpreadViewRotationImpl : public CPersistent<ISpreadViewRotation>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetQuarterTurns() const override { return fTurns; }
    void SetQuarterTurns(int32_t turns) override {
        // Brings any number of turns into 0..3. The remainder takes the sign of the dividend in
        // C++, so 4 is added before the second one: -1 becomes 3, 5 becomes 1 and -4 becomes 0.
        // The comparison below uses this form, so a full turn more records no change.
        const int32_t kept = ((turns % 4) + 4) % 4;
        if (kept == fTurns) return;
        PreDirty();
        fTurns = kept;
    }
    void ReadWrite(IZQStream* s) { s->XferInt32(fTurns); }

private:
    int32_t fTurns = 0;
};

// The stroke boxes of a spread's items (each top item of its layers, in
// the spread's coordinates) and their union, kept by item: a change of a
// few items measures those again, and the union follows through the sorted
// sides without visiting the others.
class SpreadItemBoxes {
public:
    void Put(UID item, const ZQRect& box) {
        // An item measured before has its old sides among the sorted ones. They have to leave
        // before the new box goes in, or the union would still reach to where the item was.
        Drop(item);
        fBoxes[item] = box;
        // The box is kept in the map even when it does not count, so Drop finds the item later and
        // Count includes it.
        if (!Counted(box)) return;
        fLefts.insert(box.left), fTops.insert(box.top), fRights.insert(box.right), fBottoms.insert(box.bottom);
    }
    void Drop(UID item) {
        const auto found = fBoxes.find(item);
        if (found == fBoxes.end()) return;
        const ZQRect box = found->second;
        // `box` is a copy because erasing ends the life of the stored one, and its sides are
        // needed below.
        fBoxes.erase(found);
        if (!Counted(box)) return;
        // Erased by iterator, which takes out a single entry. Erasing by value would take out all
        // equal ones, and items aligned on the same left edge would lose theirs too.
        fLefts.erase(fLefts.find(box.left)), fTops.erase(fTops.find(box.top));
        fRights.erase(fRights.find(box.right)), fBottoms.erase(fBottoms.find(box.bottom));
    }
    // Empty boxes add nothing to a union; one with a side that is not a
    // number has no place among the sorted sides.
    static bool Counted(const ZQRect& box) {
        // Put and Drop ask this of the same stored box, so a box whose sides went in has them
        // taken out, and one that was passed over does not. NaN breaks the ordering a multiset
        // needs.
        return !box.IsEmpty() && !std::isnan(box.left) && !std::isnan(box.top) && !std::isnan(box.right) &&
               !std::isnan(box.bottom);
    }
    bool Has(UID item) const { return fBoxes.count(item) != 0; }
    size_t Count() const { return fBoxes.size(); }
    void Clear() { *this = SpreadItemBoxes{}; }
    // `start` united with every box, as uniting them one after the other
    // does (empty ones are passed over).
    ZQRect UnionWith(const ZQRect& start) const {
        if (fLefts.empty()) return start;
        // The smallest left and top and the largest right and bottom stand at the ends of the
        // sorted sets. Boxes {0, 0, 10, 10} and {5, -5, 20, 8} give {0, -5, 20, 10}.
        const ZQRect items{*fLefts.begin(), *fTops.begin(), *fRights.rbegin(), *fBottoms.rbegin()};
        return start.Union(items);
    }

private:
    std::unordered_map<UID, ZQRect> fBoxes;
    std::multiset<ZQReal> fLefts, fTops, fRights, fBottoms;
};

// Stroke bounds of a spread are its pages united with its items, path bounds its pages alone. The
// pages are gone through at each call; the items' boxes are kept in fItems, along with the content
// generation and database serial they were measured under.
class SpreadGeometryImpl : public CZQUnknown<IGeometry>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // A spread's bounds are asked for many times a frame, and measuring them
    // walks every item: the items' boxes are kept, and each change of the
    // document measures again only the items it changed (a change of the
    // spread's layers, more changes than the database keeps, or another
    // database measures all of them).
    ZQRect GetStrokeBoundingBox() const override {
        IDataBase* db = ::GetDataBase(fBoss);
        // Without a live database there is no record of changes to follow, so everything is
        // measured now and both marks are set to 0, which makes the next call start over too.
        if (!db || !IsLiveDatabase(db)) {
            MeasureAll();
            fMeasuredAt = fMeasuredIn = 0;
            return fItems.UnionWith(GetPathBoundingBox());
        }
        const Database* database = Database::From(db);
        // The generation is read before the measuring, so the mark cannot claim a later state than
        // the boxes were measured from.
        const uint64_t generation = database->ContentGeneration(), serial = database->Serial();
        // The order of the tests matters: the list of changes is only meaningful for the database
        // and the generation measured last, so MeasureChanged is asked after those two are known
        // to be good. It may give up halfway with some boxes already renewed, which is harmless
        // because MeasureAll clears them.
        if (serial != fMeasuredIn || fMeasuredAt == 0 || !MeasureChanged(db, *database)) MeasureAll();
        fMeasuredAt = generation;
        fMeasuredIn = serial;
        return fItems.UnionWith(GetPathBoundingBox());
    }

private:
    mutable SpreadItemBoxes fItems;
    mutable uint64_t fMeasuredAt = 0, fMeasuredIn = 0;

    static ZQRect ItemBox(IHierarchy* item) {
        InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        if (!geometry) return ZQRect{};
        // The item's own matrix goes into the question, so that the item measures itself in its
        // parent's coordinates. Groups can then carry each child there directly.
        return geometry->GetStrokeBoundingBox(transform ? transform->GetInnerToParentMatrix() : ZQMatrix{});
    }

    void MeasureAll() const {
        fItems.Clear();
        InterfacePtr<IHierarchy> self(fBoss, IID_IHIERARCHY);
        if (!self) return;
        // Two levels are walked: the spread's children and their children. What lies deeper
        // belongs to a group or a frame, whose own geometry accounts for it.
        for (int32_t l = 0; l < self->GetChildCount(); ++l) {
            InterfacePtr<IHierarchy> layer(self->QueryChild(l));
            if (!layer) continue;
            for (int32_t i = 0; i < layer->GetChildCount(); ++i) {
                InterfacePtr<IHierarchy> item(layer->QueryChild(i));
                InterfacePtr<IGeometry> geometry(item.get(), IID_IGEOMETRY);
                // Items without a geometry are left out altogether, and MeasureChanged drops them
                // likewise, so that both ways of measuring end with the same set.
                if (geometry) fItems.Put(layer->GetChildUID(i), ItemBox(item.get()));
            }
        }
    }

    // Measures again the top items the changes since the last measure went
    // to; false when they cannot be followed item by item.
    bool MeasureChanged(IDataBase* db, const Database& database) const {
        if (database.ContentGeneration() == fMeasuredAt) return true;
        std::vector<UID> changed;
        if (!database.ChangedSince(fMeasuredAt, &changed)) return false;
        // The database lists one entry for each change, so an item dragged through fifty steps
        // appears fifty times. Sorting brings equal UIDs together for unique, and the item is
        // measured once.
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        // Many changes at once (a paste, a step and repeat): measuring all
        // is then no dearer.
        if (changed.size() > fItems.Count() / 4 + 16) return false;
        const UID self = ::GetUID(fBoss);
        for (UID uid : changed) {
            // The spread itself was written to, perhaps its list of children, so whole layers may
            // have come or gone.
            if (uid == self) return false;
            if (!db->IsValidUID(uid)) {
                // The object was deleted. If it was a top item, its box goes; for other UIDs Drop
                // finds nothing.
                fItems.Drop(uid);
                continue;
            }
            // Up the parents to this spread: the child of the layer on the
            // way is the item to measure again; an object elsewhere (another
            // spread, or none) leaves this spread's items as they are, since
            // a move away changes the layer it left as well.
            InterfacePtr<IHierarchy> at(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
            UID below = kInvalidUID;
            bool here = false;
            while (at) {
                const UID parent = at->GetParentUID();
                if (parent == self) {
                    here = true;
                    break;
                }
                // `below` trails one step behind `at`. For a path in group G on layer L, it goes
                // from the path to G while `at` goes from G to L. When the parent of L turns out
                // to be this spread, `below` is G, the top item to measure again.
                below = ::GetUID(at.get());
                at.reset(parent == kInvalidUID ? nullptr : at->QueryParent());
            }
            // Covers objects outside the hierarchy too, such as swatches and stories, for which
            // `at` was nil from the start.
            if (!here) continue;
            // A change of a layer itself: its items may have come or gone.
            if (::GetUID(at.get()) == uid) return false;
            // A layer changed in itself has returned above, so the climb took at least one step
            // and `below` is set here.
            const UID item = below;
            InterfacePtr<IHierarchy> top(static_cast<IHierarchy*>(db->Instantiate(item, IID_IHIERARCHY)));
            InterfacePtr<IGeometry> geometry(top.get(), IID_IGEOMETRY);
            if (geometry) fItems.Put(item, ItemBox(top.get()));
            else fItems.Drop(item);
        }
        return true;
    }

public:
    // The union of the page boxes, each carried into the spread by the page's matrix. It asks no
    // items, and ItemGeometryImpl relies on that when it measures guides against the spread.
    ZQRect GetPathBoundingBox() const override {
        ZQRect box;
        InterfacePtr<ISpread> spread(fBoss, IID_ISPREAD);
        if (!spread) return box;
        for (int32_t i = 0; i < spread->GetNumPages(); ++i) {
            InterfacePtr<IZQUnknown> page(spread->QueryNthPage(i));
            InterfacePtr<IGeometry> geometry(page.get(), IID_IGEOMETRY);
            InterfacePtr<ITransform> transform(page.get(), IID_ITRANSFORM);
            if (geometry)
                box = box.Union(
                    geometry->GetPathBoundingBox(transform ? transform->GetInnerToParentMatrix() : ZQMatrix{}));
        }
        return box;
    }
    // The kept box is transformed as a whole. Under a rotation the result is the box around the
    // turned box, which can be larger than the union of the turned items.
    ZQRect GetStrokeBoundingBox(const ZQMatrix& m) const override { return m.Transform(GetStrokeBoundingBox()); }
    ZQRect GetPathBoundingBox(const ZQMatrix& m) const override { return m.Transform(GetPathBoundingBox()); }
};

// A layer of the document: its name, flags and UI color. The spreads have a SpreadLayerImpl that
// points here by UID, so a change of these values is made once and seen from each spread.
class DocumentLayerImpl : public CPersistent<IDocumentLayer>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string GetName() const override { return fName; }
    bool16 IsVisible() const override { return fVisible; }
    bool16 IsLocked() const override { return fLocked; }
    void SetName(const std::string& name) override {
        PreDirty();
        fName = name;
    }
    void SetVisible(bool16 visible) override {
        PreDirty();
        fVisible = visible ? 1 : 0;
    }
    void SetLocked(bool16 locked) override {
        PreDirty();
        fLocked = locked ? 1 : 0;
    }
    uint32_t GetUIColor() const override { return fUIColor; }
    void SetUIColor(uint32_t color) override {
        PreDirty();
        fUIColor = color;
    }
    // The order of the transfers is the stored form of a layer, the same for writing and reading.
    // Moving or adding one changes how bytes written before are read.
    void ReadWrite(IZQStream* s) {
        XferString(s, fName);
        s->XferBool(fVisible);
        s->XferBool(fLocked);
        s->XferUInt32(fUIColor);
    }

private:
    std::string fName;
    bool16 fVisible = 1;
    bool16 fLocked = 0;
    uint32_t fUIColor = 0;
};

class SpreadLayerImpl : public CPersistent<ISpreadLayer>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    UID GetDocLayerUID() const override { return fLayer; }
    bool16 IsGuideLayer() const override { return fGuides; }
    void Set(UID layer, bool16 guides) override {
        PreDirty();
        fLayer = layer;
        fGuides = guides ? 1 : 0;
    }
    uint32_t GetUIColor() const override {
        IDataBase* db = ::GetDataBase(fBoss);
        // The color is not stored with the spread layer but fetched from the document layer, so
        // the two cannot differ. 0 is the answer when there is no such layer.
        InterfacePtr<IDocumentLayer> layer(db ? static_cast<IDocumentLayer*>(db->Instantiate(fLayer, IID_IDOCUMENTLAYER)) : nullptr);
        return layer ? layer->GetUIColor() : 0;
    }
    void ReadWrite(IZQStream* s) {
        s->XferReference(fLayer);
        s->XferBool(fGuides);
    }

private:
    UID fLayer{0};
    bool16 fGuides = 0;
};

// ---- page items

class PathGeometryImpl final : public CPersistent<IPathGeometry>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetNumPaths() const override { return static_cast<int32_t>(fPaths.size()); }
    // An index of a path that does not exist counts as a path without points. GetPathPoint needs
    // only its test against this number to be within range on both indexes.
    int32_t GetNumPoints(int32_t path) const override {
        return path >= 0 && path < GetNumPaths() ? static_cast<int32_t>(fPaths[static_cast<size_t>(path)].size()) : 0;
    }
    ZQPathPoint GetPathPoint(int32_t path, int32_t index) const override {
        if (index < 0 || index >= GetNumPoints(path)) return {};
        return fPaths[static_cast<size_t>(path)][static_cast<size_t>(index)];
    }
    bool16 IsPathOpen(int32_t path) const override {
        return path >= 0 && path < GetNumPaths() ? fOpen[static_cast<size_t>(path)] : 0;
    }
    // Replaces the outline as a whole. Points cannot be changed in place, so this and ReadWrite
    // are the two ways by which the measures can go stale, and both end in Forget.
    void SetPaths(const std::vector<std::vector<ZQPathPoint>>& paths, const std::vector<bool16>& open) override {
        PreDirty();
        fPaths = paths;
        fOpen = open;
        // Makes one flag for each path: missing flags mean closed and surplus ones are cut off.
        // IsPathOpen and ReadWrite index fOpen by path number and depend on equal sizes.
        fOpen.resize(fPaths.size(), 0);
        Forget();
    }

    // What is measured of the points, kept until they change (hit tests and
    // the walk's bounds ask for it on every pointer move).
    ZQRect Bounds() const {
        std::lock_guard<std::mutex> lock(fMeasuredLock);
        // Measured with the lock held, so threads that ask at once do the work a single time.
        // MeasureBounds calls back into the getters of this object; these must stay free of
        // fMeasuredLock, since a std::mutex cannot be locked twice by one thread.
        if (!fBounds) fBounds = MeasureBounds(this);
        return *fBounds;
    }
    // The box of every anchor and direction point; nothing without points.
    std::optional<ZQRect> ControlBounds() const {
        std::lock_guard<std::mutex> lock(fMeasuredLock);
        // A flag of its own tells measured from not measured, because nothing is a valid result
        // here for an outline without points.
        if (!fControlMeasured) {
            fControlMeasured = true;
            for (const auto& path : fPaths)
                for (const ZQPathPoint& point : path)
                    for (const ZQPoint& q : {point.anchor, point.left, point.right}) {
                        const ZQRect dot{q.x, q.y, q.x, q.y};
                        // The first point starts the box instead of widening one that already has
                        // a place, so the origin is not drawn in. Anchors (10, 10) and (30, 20)
                        // with a direction point at (40, 5) give {10, 5, 40, 20}, even where the
                        // curve itself stays within less.
                        fControlBounds = fControlBounds ? ZQRect{std::min(fControlBounds->left, q.x),
                                                                 std::min(fControlBounds->top, q.y),
                                                                 std::max(fControlBounds->right, q.x),
                                                                 std::max(fControlBounds->bottom, q.y)}
                                                        : dot;
                    }
        }
        return fControlBounds;
    }
    std::shared_ptr<const PathEdgeIndex> Edges() const {
        std::lock_guard<std::mutex> lock(fMeasuredLock);
        // Shared, so that a caller can go on using the index it was given while Forget drops the
        // one kept here and a later call makes another.
        if (!fEdges) fEdges = std::make_shared<const PathEdgeIndex>(fPaths, fOpen);
        return fEdges;
    }
    // Goes through the public interface and not through fPaths, so that PathGeometryBounds can use
    // it for path geometries of another class as well.
    static ZQRect MeasureBounds(const IPathGeometry* path) {
        ZQRect box;
        std::vector<ZQPathPoint> points;
        for (int32_t p = 0; p < path->GetNumPaths(); ++p) {
            points.clear();
            for (int32_t i = 0; i < path->GetNumPoints(p); ++i) points.push_back(path->GetPathPoint(p, i));
            // The first path sets the box and the others are united with it, so the default box
            // never takes part in the result.
            box = p == 0 ? PathBounds(points, path->IsPathOpen(p)) : box.Union(PathBounds(points, path->IsPathOpen(p)));
        }
        return box;
    }

    void ReadWrite(IZQStream* s) {
        int32_t n = static_cast<int32_t>(fPaths.size());
        // The number of paths goes ahead of them, so that reading can make room before it goes
        // through the same loop as writing.
        s->XferInt32(n);
        if (s->IsReading()) {
            // A failed stream or a count that is not positive gives an empty outline. The flags
            // are sized with the paths, so the loop below has a place to read each one into.
            fPaths.assign(n > 0 && !s->Failed() ? static_cast<size_t>(n) : 0, {});
            fOpen.assign(fPaths.size(), 0);
        }
        for (size_t p = 0; p < fPaths.size(); ++p) {
            s->XferBool(fOpen[p]);
            int32_t count = static_cast<int32_t>(fPaths[p].size());
            s->XferInt32(count);
            // The same rule for the points of one path: on failure it ends up with none, and the
            // loop over its points has nothing to do.
            if (s->IsReading()) fPaths[p].assign(count > 0 && !s->Failed() ? static_cast<size_t>(count) : 0, {});
            for (auto& point : fPaths[p]) {
                s->XferPoint(point.anchor);
                s->XferPoint(point.left);
                s->XferPoint(point.right);
                s->XferInt32(point.type);
            }
        }
        if (s->IsReading()) Forget();  // undo and redo bring points back this way
    }

private:
    // Drops what was derived from the points and gives the outline a new generation under the same
    // lock, so another thread cannot pair the old measures with the new number. It must run after
    // the points have changed; a measure taken in between would be kept for points that are gone.
    void Forget() {
        std::lock_guard<std::mutex> lock(fMeasuredLock);
        fBounds.reset();
        fEdges.reset();
        fControlMeasured = false;
        fControlBounds.reset();
        fGeneration = NextPathGeneration();
    }
    static uint64_t NextPathGeneration() {
        // One atomic counter for the whole process. Numbers start at 1, which leaves 0 for
        // PathGeometryGeneration to mean that the geometry is not the host's own.
        static std::atomic<uint64_t> last{0};
        return ++last;
    }

    std::vector<std::vector<ZQPathPoint>> fPaths;
    std::vector<bool16> fOpen;
    mutable std::mutex fMeasuredLock;  // drawing threads measure too
    mutable std::optional<ZQRect> fBounds;
    mutable std::shared_ptr<const PathEdgeIndex> fEdges;
    mutable bool fControlMeasured = false;
    mutable std::optional<ZQRect> fControlBounds;

public:
    // Another number whenever the points may have changed, never the same
    // for two states of any two geometries.
    uint64_t Generation() const {
        std::lock_guard<std::mutex> lock(fMeasuredLock);
        return fGeneration;
    }

private:
    // A new geometry takes a number of its own at once, so that one made at the address of a
    // destroyed one is not mistaken for it by a cache.
    uint64_t fGeneration = NextPathGeneration();
};

// Kind, colors, flags and traits of a page item. The stroke color and weight also matter for
// measuring: ItemGeometryImpl widens the stroke bounds by them.
class PageItemDataImpl : public CPersistent<IPageItemData>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string GetKind() const override { return fKind; }
    ItemColor GetFillColor() const override { return fFill; }
    ItemColor GetStrokeColor() const override { return fStroke; }
    ZQReal GetStrokeWeight() const override { return fWeight; }
    bool16 IsLocked() const override { return fLocked; }
    bool16 IsVisible() const override { return fVisible; }
    bool16 HasTrait(const std::string& trait) const override {
        return std::binary_search(fTraits.begin(), fTraits.end(), trait);
    }
    std::vector<std::string> GetTraits() const override { return fTraits; }
    void SetKind(const std::string& kind) override {
        PreDirty();
        fKind = kind;
    }
    void SetFillColor(const ItemColor& color) override {
        if (color == fFill) return;
        PreDirty();
        fFill = color;
    }
    void SetStroke(const ItemColor& color, ZQReal weight) override {
        PreDirty();
        fStroke = color;
        fWeight = weight;
    }
    void SetLocked(bool16 locked) override {
        PreDirty();
        fLocked = locked ? 1 : 0;
    }
    void SetVisible(bool16 visible) override {
        PreDirty();
        fVisible = visible ? 1 : 0;
    }
    void SetTrait(const std::string& trait, bool16 on) override {
        // Switching a trait to what it already is records nothing. It also means that the
        // insertion below cannot make a duplicate, so removing a trait once is enough.
        if ((HasTrait(trait) != 0) == (on != 0)) return;
        PreDirty();
        // The insertion point keeps the traits sorted, which HasTrait's binary search needs.
        if (on) fTraits.insert(std::lower_bound(fTraits.begin(), fTraits.end(), trait), trait);
        else std::erase(fTraits, trait);
    }
    void ReadWrite(IZQStream* s) {
        XferString(s, fKind);
        XferColor(s, fFill);
        XferColor(s, fStroke);
        s->XferReal(fWeight);
        s->XferBool(fLocked);
        s->XferBool(fVisible);
        int32_t n = static_cast<int32_t>(fTraits.size());
        s->XferInt32(n);
        // The count read decides how many strings follow; after a failure the list is empty. The
        // strings are not sorted again, so their stored order has to be the sorted one that
        // SetTrait keeps.
        if (s->IsReading()) fTraits.assign(n > 0 && !s->Failed() ? static_cast<size_t>(n) : 0, {});
        for (auto& trait : fTraits) XferString(s, trait);
    }

private:
    std::string fKind;
    ItemColor fFill, fStroke;
    ZQReal fWeight = 0;
    bool16 fLocked = 0;
    bool16 fVisible = 1;
    std::vector<std::string> fTraits;  // sorted
};

// What a guide is set to: its direction, its position and the page it belongs to. Its extent is
// not stored but worked out from the pages in ItemGeometryImpl::InnerBounds, so a guide follows
// when the pages change size.
class GuideDataImpl : public CPersistent<IGuideData>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    bool16 IsHorizontal() const override { return fHorizontal; }
    ZQReal GetPosition() const override { return fPosition; }
    void Set(bool16 horizontal, ZQReal position) override {
        PreDirty();
        fHorizontal = horizontal ? 1 : 0;
        fPosition = position;
    }
    UID GetOwnerPage() const override { return fOwnerPage; }
    ZQReal GetViewThreshold() const override { return fThreshold; }
    UID GetColor() const override { return fColor; }
    // The ends of the line are the corners of its box, which has no thickness. A horizontal guide
    // at 100 over pages from 0 to 1224 starts at (0, 100) and ends at (1224, 100).
    ZQPoint GetStartPoint() const override {
        InterfacePtr<IGeometry> geometry(fBoss, IID_IGEOMETRY);
        const ZQRect line = geometry ? geometry->GetPathBoundingBox() : ZQRect{};
        return ZQPoint{line.left, line.top};
    }
    ZQPoint GetEndPoint() const override {
        InterfacePtr<IGeometry> geometry(fBoss, IID_IGEOMETRY);
        const ZQRect line = geometry ? geometry->GetPathBoundingBox() : ZQRect{};
        return ZQPoint{line.right, line.bottom};
    }
    void SetOwnerPage(UID page) override {
        PreDirty();
        fOwnerPage = page;
    }
    void SetViewThreshold(ZQReal threshold) override {
        PreDirty();
        fThreshold = threshold;
    }
    void SetColor(UID swatch) override {
        PreDirty();
        fColor = swatch;
    }
    void ReadWrite(IZQStream* s) {
        s->XferBool(fHorizontal);
        s->XferReal(fPosition);
        s->XferReference(fOwnerPage);
        s->XferReal(fThreshold);
        s->XferReference(fColor);
    }

private:
    bool16 fHorizontal = 1;
    ZQReal fPosition = 0;
    UID fOwnerPage{0};
    ZQReal fThreshold = 0;
    UID fColor{0};
};

// The link and the pixel size of an image. The size is stored as it was given to SetLink, so that
// the image can be measured without opening its file.
class PlacedImageImpl : public CPersistent<IPlacedImage>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string GetLinkPath() const override { return fLink; }
    // The link is taken relative to the folder of the document. Without a document, or while it
    // has no file path, there is nothing to start from and the answer is empty.
    std::string GetResolvedPath() const override {
        IDataBase* db = ::GetDataBase(fBoss);
        if (!db) return {};
        InterfacePtr<IDocument> doc(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
        if (!doc || doc->GetFilePath().empty()) return {};
        std::filesystem::path folder = std::filesystem::path(doc->GetFilePath()).parent_path();
        // Works on the text of the path and does not look at the disk. A document in /docs/a with
        // the link ../img/p.png gives /docs/img/p.png. An absolute link replaces the folder, as
        // the / operator of std::filesystem::path does.
        return (folder / fLink).lexically_normal().string();
    }
    int32_t GetPixelWidth() const override { return fWidth; }
    int32_t GetPixelHeight() const override { return fHeight; }
    bool16 IsLinkFound() const override { return fFound; }
    void SetLink(const std::string& link, int32_t width, int32_t height, bool16 found) override {
        PreDirty();
        fLink = link;
        fWidth = width;
        fHeight = height;
        fFound = found ? 1 : 0;
    }
    void ReadWrite(IZQStream* s) {
        XferString(s, fLink);
        s->XferInt32(fWidth);
        s->XferInt32(fHeight);
        s->XferBool(fFound);
    }

private:
    std::string fLink;
    int32_t fWidth = 0, fHeight = 0;
    bool16 fFound = 0;
};

// The columns of a text frame: how many, how far apart, and which story runs through them. The
// column objects are its children in the hierarchy. SetColumns changes the numbers alone and
// neither makes nor removes children.
class MultiColumnTextFrameImpl : public CPersistent<IMultiColumnTextFrame>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetColumnCount() const override { return fColumns; }
    ZQReal GetGutter() const override { return fGutter; }
    UID GetStoryUID() const override { return fStory; }
    void SetColumns(int32_t count, ZQReal gutter) override {
        PreDirty();
        fColumns = count;
        fGutter = gutter;
    }
    void SetStoryUID(UID story) override {
        PreDirty();
        fStory = story;
    }
    UIDList GetColumnList() const override {
        InterfacePtr<IHierarchy> hierarchy(fBoss, IID_IHIERARCHY);
        UIDList columns(::GetDataBase(fBoss));
        for (int32_t i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) columns.Append(hierarchy->GetChildUID(i));
        return columns;
    }
    UID GetStoryColumn(int32_t which) const override {
        IDataBase* db = ::GetDataBase(fBoss);
        // The frames are asked of the story and not of this object's children, because a story may
        // run on through several text frames.
        InterfacePtr<IFrameList> frames(db && fStory != kInvalidUID
                                            ? static_cast<IFrameList*>(db->Instantiate(fStory, IID_IFRAMELIST))
                                            : nullptr);
        const int32_t count = frames ? frames->GetFrameCount() : 0;
        if (count == 0) return kInvalidUID;
        // 1 asks for the story's last frame; other values give the first.
        return frames->GetNthFrameUID(which == 1 ? count - 1 : 0);
    }
    void ReadWrite(IZQStream* s) {
        s->XferInt32(fColumns);
        s->XferReal(fGutter);
        s->XferReference(fStory);
    }

private:
    int32_t fColumns = 1;
    ZQReal fGutter = 12;
    UID fStory{0};
};

// The text of a story, replaced as a whole. The frames it runs through are kept by FrameListImpl
// on the same boss.
class TextStoryImpl : public CPersistent<ITextStory>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    std::string GetText() const override { return fText; }
    void SetText(const std::string& text) override {
        PreDirty();
        fText = text;
    }
    void ReadWrite(IZQStream* s) { XferString(s, fText); }

private:
    std::string fText;
};

class FrameListImpl : public CPersistent<IFrameList>, public HostAllocated {
public:
    using CPersistent::CPersistent;
    int32_t GetFrameCount() const override { return static_cast<int32_t>(fFrames.size()); }
    UID GetNthFrameUID(int32_t index) const override { return At(fFrames, index); }
    // A frame that is not in the list gives -1 turned into an unsigned number, 4294967295, so a
    // caller has to test for that and not for a negative value.
    uint32_t GetFrameIndex(UID frame) const override { return static_cast<uint32_t>(IndexOf(fFrames, frame)); }
    IDataBase* GetDataBase() const override { return ::GetDataBase(fBoss); }
    void SetFrames(const std::vector<UID>& frames) override {
        PreDirty();
        fFrames = frames;
    }
    void ReadWrite(IZQStream* s) { s->XferReferences(fFrames); }

private:
    std::vector<UID> fFrames;
};

// The geometry of page items, by what the item is.
class ItemGeometryImpl : public CZQUnknown<IGeometry>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQRect GetStrokeBoundingBox() const override { return Bounds(true, ZQMatrix{}); }
    ZQRect GetPathBoundingBox() const override { return Bounds(false, ZQMatrix{}); }
    ZQRect GetStrokeBoundingBox(const ZQMatrix& m) const override { return Bounds(true, m); }
    ZQRect GetPathBoundingBox(const ZQMatrix& m) const override { return Bounds(false, m); }

private:
    // The class of the boss, found at the first question: a boss keeps its
    // class for life, and the bounds of every selected item are asked at
    // each select, deselect and paint (on drawing threads too, hence atomic).
    ClassID Class() const {
        // 0 stands for not yet known. Two threads may both find it and ask for the class, but they
        // store the same number and nothing else is published with it, so relaxed order is enough.
        uint32_t known = fClass.load(std::memory_order_relaxed);
        if (known == 0) {
            known = ::GetClass(fBoss).Get();
            fClass.store(known, std::memory_order_relaxed);
        }
        return ClassID{known};
    }

    ZQRect Bounds(bool stroke, const ZQMatrix& m) const {
        // Groups are measured through their children here; other items give a box in their own
        // coordinates, which is then transformed. The difference shows under rotation: carrying
        // each child's box by itself gives a tighter result than turning the box around the whole
        // group.
        const ClassID cls = Class();
        if (cls == kGroupItemBoss) {
            // A flex container keeps its own frame.
            if (InterfacePtr<IFlexSettings> flex(fBoss, IID_IFLEXSETTINGS); flex && flex->IsContainer())
                return m.Transform(flex->GetFrame());
            // The box of the children's boxes in the group's coordinates;
            // groups within it are opened here, with a list of what is left
            // to do instead of recursion, however deep they nest.
            ZQRect box;
            IDataBase* db = ::GetDataBase(fBoss);
            std::vector<std::pair<UID, ZQMatrix>> todo;
            auto open = [&](IHierarchy* group, const ZQMatrix& toOuter) {
                // Pushed from last to first, so that the stack gives the children back from first
                // to last.
                for (int32_t i = group ? group->GetChildCount() : 0; i-- > 0;) todo.push_back({group->GetChildUID(i), toOuter});
            };
            InterfacePtr<IHierarchy> self(fBoss, IID_IHIERARCHY);
            open(self.get(), m);
            while (db && !todo.empty()) {
                auto [uid, toOuter] = todo.back();
                todo.pop_back();
                InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(uid, IID_ITRANSFORM)));
                // The child's matrix comes first and then the way from its group outwards. Each
                // entry of the list carries its full matrix, so no way back up is needed: with a
                // group moved by 100 and a child moved by 10, the child is measured at 110.
                ZQMatrix toBox = (transform ? transform->GetInnerToParentMatrix() : ZQMatrix{}) * toOuter;
                if (db->GetClass(uid) == kGroupItemBoss) {
                    InterfacePtr<IHierarchy> group(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
                    // A nested group adds no box of its own; its children join the list with the
                    // matrix just worked out.
                    open(group.get(), toBox);
                    continue;
                }
                InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(db->Instantiate(uid, IID_IGEOMETRY)));
                if (!geometry) continue;
                // The child gets the whole matrix and applies it itself, so the boxes come back in
                // the coordinates the caller asked for and can be united directly.
                box = box.Union(stroke ? geometry->GetStrokeBoundingBox(toBox) : geometry->GetPathBoundingBox(toBox));
            }
            return box;
        }
        return m.Transform(InnerBounds(stroke));
    }

    ZQRect InnerBounds(bool stroke) const {
        const ClassID cls = Class();
        // The boss tells by its interfaces first: an item with a path is measured by it, whatever
        // its class. The classes below have no path geometry in Contribute.
        InterfacePtr<IPathGeometry> path(fBoss, IID_IPATHGEOMETRY);
        if (path) {
            ZQRect box = PathGeometryBounds(path.get());
            InterfacePtr<IPageItemData> data(fBoss, IID_IPAGEITEMDATA);
            if (stroke && data && data->GetStrokeColor().kind != ItemColor::kNone && data->GetStrokeWeight() > 0) {
                // Half of the weight lies outside the path. A path box {0, 0, 100, 50} with a
                // weight of 4 gives {-2, -2, 102, 52}. Without a stroke color or weight, stroke
                // and path bounds are equal.
                ZQReal half = data->GetStrokeWeight() / 2;
                box = {box.left - half, box.top - half, box.right + half, box.bottom + half};
            }
            return box;
        }
        InterfacePtr<IHierarchy> self(fBoss, IID_IHIERARCHY);
        if (cls == kMultiColumnItemBoss) {
            // The columns object has no size of its own and takes the path box of the text frame
            // above it. Each column frame in turn asks this object, so resizing the frame reaches
            // the columns without a write to them.
            InterfacePtr<IHierarchy> frame(self ? self->QueryParent() : nullptr);
            InterfacePtr<IGeometry> geometry(frame.get(), IID_IGEOMETRY);
            return geometry ? geometry->GetPathBoundingBox() : ZQRect{};
        }
        if (cls == kColumnFrameBoss) {
            InterfacePtr<IHierarchy> columns(self ? self->QueryParent() : nullptr);
            InterfacePtr<IGeometry> geometry(columns.get(), IID_IGEOMETRY);
            InterfacePtr<IMultiColumnTextFrame> mc(columns.get(), IID_IMULTICOLUMNTEXTFRAME);
            if (!geometry || !mc || !self) return {};
            ZQRect all = geometry->GetPathBoundingBox();
            // At least one column, so that a count of 0 does not divide by zero. In the same way
            // the next line treats a column its parent does not list as the first one.
            int32_t n = std::max(1, mc->GetColumnCount());
            int32_t index = std::max(0, columns->GetChildIndex(::GetUID(fBoss)));
            // The gutters lie between the columns, one fewer than there are columns. A frame 312
            // wide with two columns and a gutter of 12 has columns of 150; the second starts at
            // 162 and ends at 312.
            ZQReal width = (all.Width() - (n - 1) * mc->GetGutter()) / n;
            ZQReal left = all.left + index * (width + mc->GetGutter());
            return {left, all.top, left + width, all.bottom};
        }
        if (cls == kImageItemBoss) {
            InterfacePtr<IPlacedImage> image(fBoss, IID_IPLACEDIMAGE);
            // One unit for each pixel, from the origin. The size at which the image is placed
            // comes from its transform.
            return image ? ZQRect{0, 0, ZQReal(image->GetPixelWidth()), ZQReal(image->GetPixelHeight())} : ZQRect{};
        }
        if (cls == kGuideItemBoss) {
            InterfacePtr<IGuideData> guide(fBoss, IID_IGUIDEDATA);
            IDataBase* db = ::GetDataBase(fBoss);
            UID spreadUID = self ? self->GetSpreadUID() : kInvalidUID;
            InterfacePtr<IGeometry> spread(db && spreadUID != kInvalidUID
                                               ? static_cast<IGeometry*>(db->Instantiate(spreadUID, IID_IGEOMETRY))
                                               : nullptr);
            if (!guide || !spread) return {};
            // The path box of the spread, not the stroke box. The stroke box is made from the
            // spread's items, and asking for it here, from a guide among them, would lead back to
            // this very function.
            ZQRect pages = spread->GetPathBoundingBox();
            // A page guide spans its own page (the page's bounds in the
            // spread), a spread guide all of the spread's pages.
            if (UID owner = guide->GetOwnerPage(); owner != kInvalidUID) {
                InterfacePtr<IGeometry> page(static_cast<IGeometry*>(db->Instantiate(owner, IID_IGEOMETRY)));
                InterfacePtr<ITransform> toSpread(page.get(), IID_ITRANSFORM);
                // An owner page that no longer gives a geometry leaves the spread's pages in
                // place, so the guide still has an extent.
                if (page) pages = page->GetPathBoundingBox(toSpread ? toSpread->GetInnerToParentMatrix() : ZQMatrix{});
            }
            ZQReal p = guide->GetPosition();
            // The box has no thickness: top equals bottom for a horizontal guide and left equals
            // right for a vertical one.
            return guide->IsHorizontal() ? ZQRect{pages.left, p, pages.right, p} : ZQRect{p, pages.top, p, pages.bottom};
        }
        return {};
    }

    mutable std::atomic<uint32_t> fClass{0};
};

template <typename T>
void RegisterPersistent(ImplementationID id) {
    // The type registered needs a ReadWrite method that handles both directions, since undo images
    // and stored objects pass through it.
    RegisterPersistentHostImplementation<T>(id);
}

// Tells the object model about the implementations of this area and then which interfaces each
// boss class is made of. An implementation added above takes effect once it is registered here
// under its ID and listed under a boss.
void Contribute(HostBossContribution& all) {
    RegisterPersistent<DocumentImpl>(kDocumentImpl);
    RegisterPersistent<SpreadListImpl>(kSpreadListImpl);
    // Registered without persistence, as are the window list, the workspace, and the spread and
    // item geometries: they have no ReadWrite because what they hold is worked out from other
    // objects or lasts for the session.
    RegisterHostImplementation<PageListImpl>(kPageListImpl);
    RegisterPersistent<MasterSpreadListImpl>(kMasterSpreadListImpl);
    RegisterPersistent<LayerListImpl>(kLayerListImpl);
    RegisterPersistent<ActiveLayerImpl>(kActiveLayerImpl);
    RegisterPersistent<CurrentSpreadImpl>(kCurrentSpreadImpl);
    RegisterHostImplementation<DocumentWindowListImpl>(kDocumentWindowListImpl);
    RegisterPersistent<HyperlinkDestinationSetImpl>(kHyperlinkDestinationSetImpl);
    RegisterHostImplementation<WorkspaceImpl>(kWorkspaceImpl);
    RegisterPersistent<PageSetupPrefsImpl>(kPageSetupPrefsImpl);
    RegisterPersistent<SwatchListImpl>(kSwatchListImpl);
    RegisterPersistent<SavedWindowStateImpl>(kSavedWindowStateImpl);
    RegisterPersistent<PasteboardPrefsImpl>(kPasteboardPrefsImpl);
    RegisterPersistent<SpreadImpl>(kSpreadImpl);
    RegisterPersistent<HierarchyImpl>(kHierarchyImpl);
    RegisterHostImplementation<SpreadGeometryImpl>(kSpreadGeometryImpl);
    RegisterPersistent<TransformImpl>(kTransformImpl);
    RegisterPersistent<MasterSpreadImpl>(kMasterSpreadImpl);
    RegisterPersistent<PageGeometryImpl>(kPageGeometryImpl);
    RegisterPersistent<AppliedMasterImpl>(kAppliedMasterImpl);
    RegisterPersistent<PageLayoutPolicyImpl>(kPageLayoutPolicyImpl);
    RegisterPersistent<SpreadViewRotationImpl>(kSpreadViewRotationImpl);
    RegisterPersistent<DocumentLayerImpl>(kDocumentLayerImpl);
    RegisterPersistent<SpreadLayerImpl>(kSpreadLayerImpl);
    RegisterHostImplementation<ItemGeometryImpl>(kItemGeometryImpl);
    RegisterPersistent<PathGeometryImpl>(kPathGeometryImpl);
    RegisterPersistent<PageItemDataImpl>(kPageItemDataImpl);
    RegisterPersistent<GuideDataImpl>(kGuideDataImpl);
    RegisterPersistent<PlacedImageImpl>(kPlacedImageImpl);
    RegisterPersistent<MultiColumnTextFrameImpl>(kMultiColumnTextFrameImpl);
    RegisterPersistent<TextStoryImpl>(kTextStoryImpl);
    RegisterPersistent<FrameListImpl>(kFrameListImpl);
    RegisterPersistent<SwatchImpl>(kSwatchImpl);
    RegisterPersistent<HyperlinkDestinationImpl>(kHyperlinkDestinationImpl);
    RegisterPersistent<HyperlinkDestinationExcludedImpl>(kHyperlinkDestinationExcludedImpl);

    auto& b = all.bosses;
    // The document's subject comes from the subjects area (an add-in there).
    b.push_back({kDocBoss,
                 std::nullopt,
                 {{IID_IDOCUMENT, kDocumentImpl},
                  {IID_ISPREADLIST, kSpreadListImpl},
                  {IID_IPAGELIST, kPageListImpl},
                  {IID_IMASTERSPREADLIST, kMasterSpreadListImpl},
                  {IID_ILAYERLIST, kLayerListImpl},
                  {IID_IACTIVELAYER, kActiveLayerImpl},
                  {IID_ICURRENTSPREAD, kCurrentSpreadImpl},
                  {IID_IDOCUMENTWINDOWLIST, kDocumentWindowListImpl},
                  {IID_IHYPERLINKDESTINATIONSET, kHyperlinkDestinationSetImpl}}});
    b.push_back({kDocWorkspaceBoss,
                 std::nullopt,
                 {{IID_IWORKSPACE, kWorkspaceImpl},
                  {IID_IPAGESETUPPREFS, kPageSetupPrefsImpl},
                  {IID_ISWATCHLIST, kSwatchListImpl},
                  {IID_ISAVEDWINDOWSTATE, kSavedWindowStateImpl},
                  {IID_IPASTEBOARDPREFS, kPasteboardPrefsImpl}}});
    std::vector<InterfaceEntry> spread = {{IID_ISPREAD, kSpreadImpl},
                                          {IID_IHIERARCHY, kHierarchyImpl},
                                          {IID_IGEOMETRY, kSpreadGeometryImpl},
                                          {IID_ITRANSFORM, kTransformImpl},
                                          {IID_ISPREADVIEWROTATION, kSpreadViewRotationImpl}};
    b.push_back({kSpreadBoss, std::nullopt, spread});
    // Names kSpreadBoss as its second entry and lists only the interface that a master spread adds
    // to it.
    b.push_back({kMasterSpreadBoss, kSpreadBoss, {{IID_IMASTERSPREAD, kMasterSpreadImpl}}});
    b.push_back({kPageBoss,
                 std::nullopt,
                 {{IID_IHIERARCHY, kHierarchyImpl},
                  {IID_IGEOMETRY, kPageGeometryImpl},
                  {IID_ITRANSFORM, kTransformImpl},
                  {IID_IAPPLIEDMASTER, kAppliedMasterImpl},
                  {IID_IPAGELAYOUTPOLICY, kPageLayoutPolicyImpl}}});
    b.push_back({kDocLayerBoss, std::nullopt, {{IID_IDOCUMENTLAYER, kDocumentLayerImpl}}});
    b.push_back({kSpreadLayerBoss,
                 std::nullopt,
                 {{IID_ISPREADLAYER, kSpreadLayerImpl}, {IID_IHIERARCHY, kHierarchyImpl}, {IID_ITRANSFORM, kTransformImpl}}});
    // The interfaces common to items that stand on a layer. The copies below add to them, so an
    // interface added here reaches the outlined items, the groups and the guides.
    std::vector<InterfaceEntry> item = {{IID_IHIERARCHY, kHierarchyImpl},
                                        {IID_ITRANSFORM, kTransformImpl},
                                        {IID_IGEOMETRY, kItemGeometryImpl},
                                        {IID_IPAGEITEMDATA, kPageItemDataImpl}};
    auto spline = item;
    spline.push_back({IID_IPATHGEOMETRY, kPathGeometryImpl});
    // These six classes have the same interfaces and differ in class ID only. They own a path, so
    // ItemGeometryImpl measures them by it.
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                      kTextFrameBoss})
        b.push_back({c, std::nullopt, spline});
    b.push_back({kGroupItemBoss, std::nullopt, item});
    auto guide = item;
    guide.push_back({IID_IGUIDEDATA, kGuideDataImpl});
    b.push_back({kGuideItemBoss, std::nullopt, guide});
    // Objects inside a frame: the image, the columns object and the single column. They have no
    // IPageItemData and therefore no stroke, so their stroke and path bounds are the same.
    std::vector<InterfaceEntry> child = {{IID_IHIERARCHY, kHierarchyImpl},
                                         {IID_ITRANSFORM, kTransformImpl},
                                         {IID_IGEOMETRY, kItemGeometryImpl}};
    auto image = child;
    image.push_back({IID_IPLACEDIMAGE, kPlacedImageImpl});
    b.push_back({kImageItemBoss, std::nullopt, image});
    auto columns = child;
    columns.push_back({IID_IMULTICOLUMNTEXTFRAME, kMultiColumnTextFrameImpl});
    b.push_back({kMultiColumnItemBoss, std::nullopt, columns});
    b.push_back({kColumnFrameBoss, std::nullopt, child});
    // A story has no hierarchy, transform or geometry. It is reached by UID from the columns
    // object and points back to the frames through its frame list.
    b.push_back({kTextStoryBoss, std::nullopt, {{IID_ITEXTSTORY, kTextStoryImpl}, {IID_IFRAMELIST, kFrameListImpl}}});
    b.push_back({kSwatchBoss, std::nullopt, {{IID_ISWATCH, kSwatchImpl}}});
    for (ClassID c : {kURLDestinationBoss, kTextAnchorDestinationBoss, kPageDestinationBoss,
                      kExternalPageDestinationBoss, kUnknownDestinationBoss})
        b.push_back({c,
                     std::nullopt,
                     {{IID_IHYPERLINKDESTINATION, kHyperlinkDestinationImpl},
                      {IID_IHYPERLINKDESTINATIONEXCLUDED, kHyperlinkDestinationExcludedImpl}}});
}

// Its constructor gets Contribute during static initialization, so nothing in this area has to be
// called by hand to be registered.
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace

// The size is not on the IGeometry interface, so the class behind it has to be known. False means
// that the object's geometry is not a page's, and nothing was changed.
bool SetPageSize(IZQUnknown* page, ZQPoint size) {
    InterfacePtr<IGeometry> geometry(page, IID_IGEOMETRY);
    auto* impl = dynamic_cast<PageGeometryImpl*>(geometry.get());
    if (!impl) return false;
    impl->SetSize(size);
    return true;
}

bool SpreadHasOwnTransform(IZQUnknown* spread) {
    InterfacePtr<ISpread> s(spread, IID_ISPREAD);
    auto* impl = dynamic_cast<SpreadImpl*>(s.get());
    return impl && impl->OwnTransform();
}

// Does nothing when the spread is not implemented by SpreadImpl. Unlike SetPageSize it does not
// report that, so a caller who needs to know has to ask SpreadHasOwnTransform afterwards.
void SetSpreadOwnTransform(IZQUnknown* spread, bool own) {
    InterfacePtr<ISpread> s(spread, IID_ISPREAD);
    if (auto* impl = dynamic_cast<SpreadImpl*>(s.get())) impl->SetOwnTransform(own);
}

// For an object that is not a page of this host the answer is the default point, the same as an
// unset one; there is no separate sign of failure.
ZQPoint GetPageSize(IZQUnknown* page) {
    InterfacePtr<IGeometry> geometry(page, IID_IGEOMETRY);
    auto* impl = dynamic_cast<PageGeometryImpl*>(geometry.get());
    return impl ? impl->Size() : ZQPoint{};
}

namespace {
// The host's own path geometry behind `path`, nil for another. The class is
// final, so a comparison of types tells it (the handles of every selected
// item ask, each frame) where a cast would search the hierarchy.
const PathGeometryImpl* OwnPathGeometry(const IPathGeometry* path) {
    // The null test has to come first, because typeid of a dereferenced null pointer throws. An
    // exact match of types is enough only while PathGeometryImpl stays final; a derived class
    // would fail it.
    return path && typeid(*path) == typeid(PathGeometryImpl) ? static_cast<const PathGeometryImpl*>(path) : nullptr;
}
} // namespace

// The host's own geometry answers from what it keeps. Another implementation is measured afresh at
// each call, since there is no telling when its points change.
ZQRect PathGeometryBounds(const IPathGeometry* path) {
    if (!path) return {};
    if (auto* own = OwnPathGeometry(path)) return own->Bounds();
    return PathGeometryImpl::MeasureBounds(path);
}

// There are two kinds of nothing. False means that the geometry is not the host's own and `out` is
// untouched; true with an empty `out` means that it is, but has no points.
bool PathGeometryControlBounds(const IPathGeometry* path, std::optional<ZQRect>* out) {
    auto* own = OwnPathGeometry(path);
    if (!own) return false;
    *out = own->ControlBounds();
    return true;
}

// 0 says that no generation is known. A cache must not treat two zeros as the same state, since
// another implementation's points may have changed in between.
uint64_t PathGeometryGeneration(const IPathGeometry* path) {
    auto* own = OwnPathGeometry(path);
    return own ? own->Generation() : 0;
}

// Nil for a geometry of another class; the caller then has to go through the points itself.
std::shared_ptr<const PathEdgeIndex> PathEdgesOf(const IPathGeometry* path) {
    auto* own = OwnPathGeometry(path);
    return own ? own->Edges() : nullptr;
}

} // namespace qvh::detail

namespace Geometry {
// A missing geometry and an unknown kind both give the default box. The matrices are left out, so
// the result is in the object's own coordinates.
ZQRect GetBounds(const IGeometry* geometry, int32_t kind) {
    if (!geometry) return {};
    if (kind == kStrokeBounds) return geometry->GetStrokeBoundingBox();
    if (kind == kPathBounds) return geometry->GetPathBoundingBox();
    return {};
}
} // namespace Geometry

// The pages of a spread with the pasteboard margins around them, in the spread's coordinates.
// Items that reach beyond the pages do not widen it.
ZQRect SpreadPasteboardBounds(const UIDRef& spread) {
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<IGeometry> geometry(spread, IID_IGEOMETRY);
    if (!db || !geometry) return {};
    const ZQRect pages = geometry->GetPathBoundingBox();
    // Without pages there is nothing to put margins around; going on would make a pasteboard out
    // of the margins alone.
    if (pages.IsEmpty()) return {};
    InterfacePtr<IDocument> document(static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT)));
    // The margins belong to the document's workspace, reached from the root object by way of the
    // document. If a link of that chain is missing, the default margins are used, so a spread with
    // pages still gets a pasteboard.
    const UIDRef workspace = document ? document->GetDocWorkSpace() : UIDRef{};
    InterfacePtr<IPasteboardPrefs> prefs(
        workspace.GetDataBase() && workspace.GetUID() != kInvalidUID
            ? static_cast<IPasteboardPrefs*>(workspace.GetDataBase()->Instantiate(workspace.GetUID(), IID_IPASTEBOARDPREFS))
            : nullptr);
    const ZQPoint margins = prefs ? prefs->GetMargins() : kDefaultPasteboardMargins;
    // A negative inset moves the sides outwards. Pages {0, 0, 612, 792} with margins of 10 and 20
    // give {-10, -20, 622, 812}.
    return pages.Inset(-margins.x, -margins.y);
}

// This and the two functions below let a caller pass a transform that may be nil; the default
// matrix then stands in for it.
ZQMatrix InnerToPasteboardMatrix(const ITransform* transform) {
    return transform ? transform->GetInnerToPasteboardMatrix() : ZQMatrix{};
}
ZQMatrix InnerToParentMatrix(const ITransform* transform) {
    return transform ? transform->GetInnerToParentMatrix() : ZQMatrix{};
}
ZQMatrix InnerToSpreadMatrix(const ITransform* transform) {
    return transform ? transform->GetInnerToSpreadMatrix() : ZQMatrix{};
}
