// Document utilities on the utilities boss.
#include "doc/doc_utils.h"
#include "doc/page_navigation.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "../gfx/draw_manager_internal.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "database_internal.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"

namespace qvh::detail {
namespace {

// Gives an empty pointer when the database is not live or the UID is invalid, so the callers below
// can chain lookups and test just the result. The cast is unchecked: `id` has to be the interface
// ID that belongs to T.
template <typename T>
InterfacePtr<T> Get(IDataBase* db, UID uid, ZQIID id) {
    if (!IsLiveDatabase(db) || uid == kInvalidUID) return InterfacePtr<T>();
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, id)));
}

// Measures objects by their geometry. The list overload goes through the single-object one, so
// both treat `space`, `matrix` and `kind` alike.
class BoundsUtils : public CZQUnknown<IBoundsUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQRect GetBounds(const UIDRef& object, int32_t space, const ZQMatrix& matrix, int32_t kind) const override {
        auto geometry = Get<IGeometry>(object.GetDataBase(), object.GetUID(), IID_IGEOMETRY);
        if (!geometry) return {};
        // Asked of the geometry's own object, so box and transform describe the same item.
        InterfacePtr<ITransform> transform(geometry.get(), IID_ITRANSFORM);
        ZQMatrix toSpace;
        switch (space) {
        case kPasteboardSpace: toSpace = InnerToPasteboardMatrix(transform.get()); break;
        case kParentSpace: toSpace = InnerToParentMatrix(transform.get()); break;
        case kSpreadSpace: toSpace = InnerToSpreadMatrix(transform.get()); break;
        default: break;
        }
        // The left factor applies first: inner coordinates go to the chosen space, then through
        // the caller's matrix. With an unlisted `space`, toSpace stays as constructed and the
        // caller's matrix does the rest.
        ZQMatrix m = toSpace * matrix;
        // A `kind` other than stroke or path bounds falls through both tests and gives a default
        // rectangle, as an object without geometry does.
        if (kind == Geometry::kStrokeBounds) return geometry->GetStrokeBoundingBox(m);
        if (kind == Geometry::kPathBounds) return geometry->GetPathBoundingBox(m);
        return {};
    }
    ZQRect GetBounds(const UIDList& objects, int32_t space, const ZQMatrix& matrix, int32_t kind) const override {
        // This starting rectangle is also the answer for an empty list.
        ZQRect box;
        for (int32_t i = 0; i < objects.Length(); ++i) box = box.Union(GetBounds(objects.GetRef(i), space, matrix, kind));
        return box;
    }
};

// Answers questions about spreads from the database at call time and keeps no state of its own, so
// results follow the document as it changes.
class SpreadUtils : public CZQUnknown<ISpreadUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The test is whether the object offers ISpread. Its class ID is not compared, and a dead
    // database or invalid UID gives false.
    bool16 AcceptsSpread(const UIDRef& spread) const override {
        return static_cast<bool>(Get<ISpread>(spread.GetDataBase(), spread.GetUID(), IID_ISPREAD));
    }
    // Replaces whatever the caller's list held. It is reset before the lookup, so a database
    // without a spread list leaves it empty rather than stale.
    void GetSpreadsTopToBottom(IDataBase* database, UIDList* spreads) const override {
        if (!spreads) return;
        *spreads = UIDList(database);
        auto list = Get<ISpreadList>(database, database ? database->GetRootUID() : kInvalidUID, IID_ISPREADLIST);
        if (!list) return;
        std::vector<std::pair<ZQReal, UID>> byTop;
        for (int32_t i = 0; i < list->GetSpreadCount(); ++i) {
            UID uid = list->GetNthSpreadUID(i);
            auto geometry = Get<IGeometry>(database, uid, IID_IGEOMETRY);
            InterfacePtr<ITransform> transform(geometry.get(), IID_ITRANSFORM);
            // Tops are compared on the pasteboard, because inner coordinates of different spreads
            // have no common origin. A spread without geometry counts as top 0 and still appears
            // in the result.
            ZQReal top = geometry ? geometry->GetPathBoundingBox(InnerToPasteboardMatrix(transform.get())).top : 0;
            byTop.emplace_back(top, uid);
        }
        // Stability matters for spreads side by side: equal tops keep their document order. Tops
        // 0, 500, 0 for spreads A, B, C come out as A, C, B.
        std::stable_sort(byTop.begin(), byTop.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [top, uid] : byTop) spreads->Append(uid);
    }
    // Prefers the spread the document names as current and falls back to the first in its list.
    // The null reference means no live database, no spread list or an empty one.
    UIDRef GetDocumentSpreadRef(IDocument* document) const override {
        IDataBase* database = document ? document->GetDataBase() : nullptr;
        if (!IsLiveDatabase(database)) return UIDRef::gNull;
        const UID root = database->GetRootUID();
        auto current = Get<ICurrentSpread>(database, root, IID_ICURRENTSPREAD);
        const UID named = current ? current->GetCurrentSpreadUID() : kInvalidUID;
        // The stored UID is tried as a spread before it is used, since it may be unset or name
        // something that is not a spread.
        if (Get<ISpread>(database, named, IID_ISPREAD)) return UIDRef(database, named);
        auto list = Get<ISpreadList>(database, root, IID_ISPREADLIST);
        if (!list || list->GetSpreadCount() == 0) return UIDRef::gNull;
        return UIDRef(database, list->GetNthSpreadUID(0));
    }
    // Skipping is recorded by the navigation interface on the document's root object. Without that
    // interface no page counts as skipped.
    bool16 IsPageSkipped(const UIDRef& page) const override {
        IDataBase* database = page.GetDataBase();
        if (!IsLiveDatabase(database)) return 0;
        auto navigation = Get<IDocumentNavigation>(database, database->GetRootUID(), IID_IDOCUMENTNAVIGATION);
        return navigation && navigation->IsPageSkipped(page.GetUID());
    }
    bool16 CanNavigateToSpread(const UIDRef& spread) const override {
        auto live = Get<ISpread>(spread.GetDataBase(), spread.GetUID(), IID_ISPREAD);
        if (!live) return 0;
        // One page that is not skipped is enough. A spread without pages never enters the loop and
        // so cannot be navigated to.
        for (int32_t i = 0; i < live->GetNumPages(); ++i)
            if (!IsPageSkipped(UIDRef(spread.GetDataBase(), live->GetNthPageUID(i)))) return 1;
        return 0;
    }
};

// Looks up pages and spread properties, partly as plain integers. The two integer getters fail
// differently: 0 for a page UID, but UINTPTR_MAX for a page index, where 0 is a real answer.
class SpreadValueUtils : public CZQUnknown<ISpreadValueUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Finds the page under the centre of the item's stroke bounds, with item and pages both
    // measured in spread coordinates. The output is set to invalid first, so each early return
    // means "on no page".
    void GetPageOfItem(UID* page, IZQUnknown* item, int32_t) const override {
        if (!page) return;
        *page = kInvalidUID;
        InterfacePtr<IHierarchy> node(item, IID_IHIERARCHY);
        InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
        IDataBase* db = item ? ::GetDataBase(item) : nullptr;
        // An item without a layer is refused here, before its spread is looked up.
        if (!node || !geometry || !transform || !db || node->GetLayerUID() == kInvalidUID) return;
        auto spread = Get<ISpread>(db, node->GetSpreadUID(), IID_ISPREAD);
        if (!spread) return;
        const ZQRect r = geometry->GetStrokeBoundingBox(transform->GetInnerToSpreadMatrix());
        // Bounds from 100 to 300 across and 50 to 150 down give the centre (200, 100). An item
        // that straddles two pages thus belongs to the one holding its middle.
        const ZQPoint centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        for (int32_t i = 0; i < spread->GetNumPages(); ++i) {
            const UID uid = spread->GetNthPageUID(i);
            auto pageGeometry = Get<IGeometry>(db, uid, IID_IGEOMETRY);
            auto pageTransform = Get<ITransform>(db, uid, IID_ITRANSFORM);
            if (!pageGeometry || !pageTransform) continue;
            const ZQRect b = pageGeometry->GetPathBoundingBox(pageTransform->GetInnerToSpreadMatrix());
            // Edges are inclusive and the first match wins. With pages at 0 to 600 and 600 to
            // 1200, a centre at x = 600 goes to the first page.
            if (centre.x >= b.left && centre.x <= b.right && centre.y >= b.top && centre.y <= b.bottom) {
                *page = uid;
                return;
            }
        }
    }
    bool16 IsMasterSpread(IDataBase* database, UID spread) const override {
        return static_cast<bool>(Get<IMasterSpread>(database, spread, IID_IMASTERSPREAD));
    }
    // A document without the navigation interface reads as bound left to right.
    bool16 IsBoundRightToLeft(IDocument* document) const override {
        InterfacePtr<IDocumentNavigation> navigation(document, IID_IDOCUMENTNAVIGATION);
        return navigation && navigation->IsBoundRightToLeft();
    }
    uintptr_t GetPageUIDValue(uint32_t index, const ISpread* spread) const override {
        // The count is compared as unsigned, so an index of -1 converted by a caller becomes a
        // huge number and is refused.
        if (!spread || index >= static_cast<uint32_t>(spread->GetNumPages())) return 0;
        return spread->GetNthPageUID(static_cast<int32_t>(index)).Get();
    }
    uintptr_t GetDocumentPageIndexValue(uint32_t index, const ISpread* spread) const override {
        if (!spread || index >= static_cast<uint32_t>(spread->GetNumPages())) return UINTPTR_MAX;
        // The interface query and the database lookup are called with a non-const pointer. The
        // spread itself is only read.
        auto* unknown = const_cast<ISpread*>(spread);
        InterfacePtr<IMasterSpread> master(unknown, IID_IMASTERSPREAD);
        // For a master spread the answer is the position within the spread, and the document's
        // page list is not consulted.
        if (master) return index;
        IDataBase* db = ::GetDataBase(unknown);
        auto pages = Get<IPageList>(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
        // Turns a position in the spread into one in the document: if the spread's second page is
        // tenth in the page list, index 1 gives 9. A missing list and an unlisted page both end up
        // as -1.
        int32_t at = pages ? pages->GetPageIndex(spread->GetNthPageUID(static_cast<int32_t>(index))) : -1;
        return at < 0 ? UINTPTR_MAX : static_cast<uintptr_t>(at);
    }
};

class SpreadPageUtils : public CZQUnknown<ISpreadPageUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Adds to the list and keeps what it already holds. Pages come out spread by spread, in page
    // order, and duplicates are not filtered.
    void AppendPagesOfSpreads(const UIDList& spreads, UIDList* pages) const override {
        if (!pages) return;
        // A fresh list has no database yet, so it takes over the one of the spreads. A list
        // already tied to a database is left as it is.
        if (!pages->GetDataBase() && pages->IsEmpty()) *pages = UIDList(spreads.GetDataBase());
        for (int32_t i = 0; i < spreads.Length(); ++i) {
            auto spread = Get<ISpread>(spreads.GetDataBase(), spreads.At(i), IID_ISPREAD);
            // The test on `spread` sits in the loop condition, so a UID that is not a spread is
            // passed over and the rest still count.
            for (int32_t p = 0; spread && p < spread->GetNumPages(); ++p) pages->Append(spread->GetNthPageUID(p));
        }
    }
    // Returns the parent, or null when there is none or the parent has no layer. The caller
    // receives the reference and must release it: forget() keeps the local pointer from doing so.
    IHierarchy* QueryEnclosingItem(IHierarchy* item) const override {
        InterfacePtr<IHierarchy> parent(item ? item->QueryParent() : nullptr);
        if (!parent || parent->GetLayerUID() == kInvalidUID) return nullptr;
        return parent.forget();
    }
};

// Works on the nesting of text frame, multi-column item and column frames that holds a story's
// text.
class TextFrameUtils : public CZQUnknown<ITextFrameUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void AppendMultiColumnFrames(const UIDRef& spread, UIDList* frames) const override {
        IDataBase* db = spread.GetDataBase();
        if (!frames || !Get<ISpread>(db, spread.GetUID(), IID_ISPREAD)) return;
        if (!frames->GetDataBase() && frames->IsEmpty()) *frames = UIDList(db);
        // A std::function rather than a plain lambda, because the walk calls itself through the
        // captured name.
        std::function<void(UID)> walk = [&](UID uid) {
            auto hierarchy = Get<IHierarchy>(db, uid, IID_IHIERARCHY);
            if (!hierarchy) return;
            for (int32_t i = 0; i < hierarchy->GetChildCount(); ++i) {
                UID child = hierarchy->GetChildUID(i);
                ClassID classID = db->GetClass(child);
                // Depth first in child order, so the frames are appended in hierarchy order. A
                // multi-column item is collected without being entered, and just layers, groups
                // and text frames are descended into.
                if (classID == kMultiColumnItemBoss) frames->Append(child);
                else if (classID == kSpreadLayerBoss || classID == kGroupItemBoss || classID == kTextFrameBoss) walk(child);
            }
        };
        walk(spread.GetUID());
    }
    // Compares the printed characters laid out up to the last given column with those in the whole
    // story. If the story has 120 and the frames up to there show 90, the answer is 1; at 120 it
    // is 0.
    bool16 HasTextAfterColumns(const UIDList& columns) const override {
        IDataBase* db = columns.GetDataBase();
        if (!db || columns.IsEmpty()) return 0;
        const UID last = columns.At(columns.Length() - 1);
        auto column = Get<IHierarchy>(db, last, IID_IHIERARCHY);
        if (!column) return 0;
        // The story is named by the column's parent, the multi-column item, not by the column
        // itself.
        auto multi = Get<IMultiColumnTextFrame>(db, column->GetParentUID(), IID_IMULTICOLUMNTEXTFRAME);
        const UID storyUID = multi ? multi->GetStoryUID() : kInvalidUID;
        if (storyUID == kInvalidUID) return 0;
        auto story = Get<ITextStory>(db, storyUID, IID_ITEXTSTORY);
        auto frames = Get<IFrameList>(db, storyUID, IID_IFRAMELIST);
        // All ones stands for "no such frame" and also covers a missing story or frame list, so
        // one test below handles the three cases.
        const uint32_t at = story && frames ? frames->GetFrameIndex(last) : 0xFFFFFFFFu;
        if (at == 0xFFFFFFFFu) return 0;
        // White space is left out of both counts, so spaces or breaks that differ between laid-out
        // lines and story text cannot look like hidden text. The unsigned char matters:
        // std::isspace is undefined for negative values.
        auto printed = [](const std::string& text) {
            size_t n = 0;
            for (unsigned char c : text) n += std::isspace(c) ? 0 : 1;
            return n;
        };
        size_t shown = 0;
        const auto laid = qvh::gfx::detail::LayoutStory(db, storyUID);
        // Counts from the story's first frame, not from the first given column, because the total
        // it is compared with covers the whole story.
        for (uint32_t i = 0; i <= at; ++i) {
            const auto found = laid.find(frames->GetNthFrameUID(static_cast<int32_t>(i)));
            if (found == laid.end()) continue;
            for (const auto& line : found->second) shown += printed(line.text);
        }
        return shown < printed(story->GetText()) ? 1 : 0;
    }
};

// Ties each class to its implementation ID, then lists the same IDs under the interfaces they
// serve on the utilities boss. A new utility class needs an entry in both places.
void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<BoundsUtils>(kBoundsUtilsImpl);
    RegisterHostImplementation<SpreadUtils>(kSpreadUtilsImpl);
    RegisterHostImplementation<SpreadValueUtils>(kSpreadValueUtilsImpl);
    RegisterHostImplementation<SpreadPageUtils>(kSpreadPageUtilsImpl);
    RegisterHostImplementation<TextFrameUtils>(kTextFrameUtilsImpl);
    all.addIns.push_back({kUtilsBoss,
                          {{IID_IBOUNDSUTILS, kBoundsUtilsImpl},
                           {IID_ISPREADUTILS, kSpreadUtilsImpl},
                           {IID_ISPREADVALUEUTILS, kSpreadValueUtilsImpl},
                           {IID_ISPREADPAGEUTILS, kSpreadPageUtilsImpl},
                           {IID_ITEXTFRAMEUTILS, kTextFrameUtilsImpl}}});
}

// Constructed during static initialization, which is how Contribute gets known without a call from
// elsewhere in these sources.
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
