#include "handles/AdornmentDrawing.h"

#include <algorithm>
#include <boost/iterator/function_output_iterator.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "handles/HandleDrawing.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "doc/adornments.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "om/utils.h"
#include "session/view_mode.h"
#include "session/workspace.h"
#include "widgets/control_view.h"

namespace handles {
namespace {

constexpr int32 kOrders[] = {kAdornmentOrderOverItem, kAdornmentOrderOverSelection};

template <typename T>
InterfacePtr<T> At(IDataBase* db, UID uid, ZQIID iid = T::kDefaultIID) {
    return InterfacePtr<T>(static_cast<T*>(db->Instantiate(uid, iid)));
}

// Calls `visit` (uid) for the visible items under `parent`, each followed by
// its members, in drawing order, until it answers false; answers whether the
// walk went to the end.
template <typename Visit>
bool VisitItems(IDataBase* db, UID parent, Visit& visit) {
    auto hierarchy = At<IHierarchy>(db, parent);
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
        const UID child = hierarchy->GetChildUID(i);
        auto data = At<IPageItemData>(db, child);
        if (!data || !data->IsVisible()) continue;
        if (!visit(child) || !VisitItems(db, child, visit)) return false;
    }
    return true;
}

// The same for the visible items of the spread's visible layers.
template <typename Visit>
bool VisitItemsOfSpread(IDataBase* db, UID spread, Visit&& visit) {
    auto hierarchy = At<IHierarchy>(db, spread);
    for (int32 l = 0; hierarchy && l < hierarchy->GetChildCount(); ++l) {
        const UID layerUID = hierarchy->GetChildUID(l);
        auto layer = At<ISpreadLayer>(db, layerUID);
        if (!layer || layer->IsGuideLayer()) continue;
        auto documentLayer = At<IDocumentLayer>(db, layer->GetDocLayerUID());
        if (documentLayer && !documentLayer->IsVisible()) continue;
        if (!VisitItems(db, layerUID, visit)) return false;
    }
    return true;
}

} // namespace

int32 ViewAdornmentFlags(IControlView* view) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    InterfacePtr<IHitTestPrefs> prefs(document ? QueryPreferences<IHitTestPrefs>(document) : nullptr);
    int32 flags = !prefs || prefs->GetAdornmentHitTesting() ? kAdornmentShowFlag : 0;
    InterfacePtr<IPreviewPrefs> preview(view, IID_IPREVIEWPREFS);
    if (preview && preview->GetViewMode() != IPreviewPrefs::kNormal) flags |= kAdornmentPreviewFlag;
    return flags;
}

namespace {

// An adornment shape draws for whichever item it is handed, so one of each
// class serves a whole walk: made for each item, they would be thousands a
// frame.
class AdornmentShapes {
public:
    IAdornmentShape* Of(IPageItemAdornmentList* list, ClassID cls) {
        for (auto& [known, shape] : fShapes)
            if (known == cls) return shape.get();
        fShapes.emplace_back(cls, InterfacePtr<IAdornmentShape>(list->QueryAdornment(cls)));
        return fShapes.back().second.get();
    }

private:
    std::vector<std::pair<ClassID, InterfacePtr<IAdornmentShape>>> fShapes;
};

} // namespace

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::d2::point_xy<double>;
using BBox = bg::model::box<BPoint>;
using IndexEntry = std::pair<BBox, int32>;
using ItemTree = bgi::rtree<IndexEntry, bgi::quadratic<16>>;

BBox ToBBox(const ZQRect& r) { return BBox(BPoint(r.left, r.top), BPoint(r.right, r.bottom)); }

// Where the index files one adorned item: found by area (its box), drawn
// whatever the area, or not drawn (no badge of it may draw).
struct Filing {
    enum Where { kNotDrawn, kByArea, kAnywhere } where = kNotDrawn;
    BBox box;
    ZQReal reach = 0;
};

// A visible item the index walked, and where its adorned members (itself
// first when it is adorned) lie among the index's items: a change of the
// item (a move of a group) files those again and no others.
struct WalkedItem {
    int32 firstAdorned = 0, endAdorned = 0;
    int32 children = 0;
};

// The adorned items of one spread, in drawing order, with their bounds in
// pasteboard coordinates. Those with a badge that may draw are kept for
// drawing: found by area when each such badge tells its reach, drawn
// whatever the area otherwise (a pill as wide as its label, a badge of
// unknown reach, an item without bounds). `reach`: the farthest any badge
// found by area paints past its item (window pixels); it only grows while
// the index is kept, which finds a few more items, never fewer.
struct SpreadBadges {
    std::vector<UID> items;
    std::vector<Filing> filed;     // of each item
    std::vector<int32> anywhere;   // ascending
    ItemTree byArea;
    ZQReal reach = 0;
    std::unordered_map<UID, WalkedItem> walked;
    // Some badge's answer follows how text flows, which a change of any item
    // may alter (through its text wrap): every change gathers the spread again.
    bool followsLayout = false;
};

// The adorned items of the spreads of one document, gathered when a paint
// first asks and kept: a foreground paint of a small area (a hover, a caret)
// then costs the items near it, not a walk of every item of the spread. A
// change of the document files again the items it changed (a drag frame
// costs the dragged items); a change the index cannot follow item by item (a
// new, deleted or restacked item, a layer, a story, anything that is not a
// walked item) gathers the spread again, and so does any change of an
// adornment list.
class BadgeIndex {
public:
    static const SpreadBadges& Of(IDataBase* db, UID spread) {
        Kept& kept = KeptFor(db);
        auto at = kept.spreads.find(spread);
        if (at == kept.spreads.end()) at = kept.spreads.emplace(spread, Gather(db, spread)).first;
        return at->second;
    }

    // The index of `spread` gathered from scratch, not kept (the tests
    // compare it with the kept one).
    static SpreadBadges Rebuilt(IDataBase* db, UID spread) { return Gather(db, spread); }

private:
    struct Kept {
        DataBaseContentStamp stamp;
        uint64_t revision = 0;
        std::map<UID, SpreadBadges> spreads;
    };

    static Kept& KeptFor(IDataBase* db) {
        static std::map<IDataBase*, Kept> all;
        const DataBaseContentStamp stamp = GetContentStamp(db);
        const uint64_t revision = qvh::AdornmentListsRevision();
        auto found = all.find(db);
        if (found == all.end() || found->second.stamp.database != stamp.database || found->second.revision != revision) {
            // What was kept for documents since closed goes as well.
            for (auto it = all.begin(); it != all.end();)
                it = it->first != db && GetContentStamp(it->first) == DataBaseContentStamp{} ? all.erase(it)
                                                                                            : std::next(it);
            found = all.insert_or_assign(db, Kept{stamp, revision, {}}).first;
            return found->second;
        }
        Kept& kept = found->second;
        if (kept.stamp == stamp) return kept;
        std::vector<UID> changed;
        if (!GetChangedSince(db, kept.stamp, &changed)) {
            kept.spreads.clear();
        } else {
            std::sort(changed.begin(), changed.end());
            changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
            for (auto it = kept.spreads.begin(); it != kept.spreads.end();)
                it = FileAgain(db, it->second, changed) ? std::next(it) : kept.spreads.erase(it);
        }
        kept.stamp = stamp;
        return kept;
    }

    // What the badges of `uid` (an adorned item with its list and shape)
    // make of it.
    static Filing FilingOf(IPageItemAdornmentList* list, IShape* shape, AdornmentShapes& shapes,
                           bool* followsLayout = nullptr) {
        Filing filing;
        bool draws = false, reachKnown = true;
        ZQReal reach = 0;
        const ZQRect painted = shape->GetPaintedBounds(ZQMatrix{});
        ZQRect bounds = painted;
        for (int32 order : kOrders)
            for (ClassID cls : list->GetAdornments(order)) {
                auto* indexed = dynamic_cast<IndexedBadge*>(shapes.Of(list, cls));
                if (indexed && followsLayout && indexed->FollowsTextLayout(shape)) *followsLayout = true;
                if (indexed && !indexed->MayDrawFor(shape)) continue;
                draws = true;
                const std::optional<ZQReal> r = indexed ? indexed->WindowReach() : std::nullopt;
                const std::optional<ZQRect> area = r ? indexed->PasteboardAreaFor(shape) : std::nullopt;
                if (!r || !area) {
                    reachKnown = false;
                    continue;
                }
                reach = std::max(reach, *r);
                bounds = bounds.Union(*area);
            }
        if (!draws) return filing;
        if (reachKnown && !painted.IsEmpty()) {
            filing.where = Filing::kByArea;
            filing.box = ToBBox(bounds);
            filing.reach = reach;
        } else {
            filing.where = Filing::kAnywhere;
        }
        return filing;
    }

    // Whether the item is indexed: it has adornments and a shape.
    static bool Adorned(IDataBase* db, UID uid, InterfacePtr<IPageItemAdornmentList>* list, InterfacePtr<IShape>* shape) {
        *list = At<IPageItemAdornmentList>(db, uid);
        if (!*list) return false;
        bool any = false;
        for (int32 order : kOrders) any = any || !(*list)->GetAdornments(order).empty();
        if (!any) return false;
        *shape = At<IShape>(db, uid);
        return static_cast<bool>(*shape);
    }

    // The visible items under `parent` in drawing order, each followed by
    // its members, walked into `badges`: the adorned ones filed, every one
    // noted with where its adorned members lie.
    static void Walk(IDataBase* db, UID parent, SpreadBadges& badges, AdornmentShapes& shapes) {
        auto hierarchy = At<IHierarchy>(db, parent);
        for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
            const UID child = hierarchy->GetChildUID(i);
            auto data = At<IPageItemData>(db, child);
            if (!data || !data->IsVisible()) continue;
            WalkedItem walked;
            walked.firstAdorned = static_cast<int32>(badges.items.size());
            InterfacePtr<IPageItemAdornmentList> list;
            InterfacePtr<IShape> shape;
            if (Adorned(db, child, &list, &shape)) {
                badges.items.push_back(child);
                badges.filed.push_back(FilingOf(list.get(), shape.get(), shapes, &badges.followsLayout));
            }
            auto members = At<IHierarchy>(db, child);
            walked.children = members ? members->GetChildCount() : 0;
            if (walked.children > 0) Walk(db, child, badges, shapes);
            walked.endAdorned = static_cast<int32>(badges.items.size());
            badges.walked[child] = walked;
        }
    }

    static SpreadBadges Gather(IDataBase* db, UID spread) {
        SpreadBadges badges;
        AdornmentShapes shapes;
        auto hierarchy = At<IHierarchy>(db, spread);
        for (int32 l = 0; hierarchy && l < hierarchy->GetChildCount(); ++l) {
            const UID layerUID = hierarchy->GetChildUID(l);
            auto layer = At<ISpreadLayer>(db, layerUID);
            if (!layer || layer->IsGuideLayer()) continue;
            auto documentLayer = At<IDocumentLayer>(db, layer->GetDocLayerUID());
            if (documentLayer && !documentLayer->IsVisible()) continue;
            Walk(db, layerUID, badges, shapes);
        }
        std::vector<IndexEntry> entries;
        for (size_t i = 0; i < badges.filed.size(); ++i) {
            const Filing& f = badges.filed[i];
            if (f.where == Filing::kByArea) {
                entries.emplace_back(f.box, static_cast<int32>(i));
                badges.reach = std::max(badges.reach, f.reach);
            } else if (f.where == Filing::kAnywhere) {
                badges.anywhere.push_back(static_cast<int32>(i));
            }
        }
        badges.byArea = ItemTree(entries.begin(), entries.end());
        return badges;
    }

    // Files the adorned items of each changed item (its members too) again;
    // false when a change is not one the index can follow item by item.
    static bool FileAgain(IDataBase* db, SpreadBadges& badges, const std::vector<UID>& changed) {
        if (badges.followsLayout) return false;
        AdornmentShapes shapes;
        for (UID uid : changed) {
            const auto found = badges.walked.find(uid);
            if (found == badges.walked.end()) return false;
            const WalkedItem walked = found->second;
            auto data = At<IPageItemData>(db, uid);
            auto hierarchy = At<IHierarchy>(db, uid);
            if (!data || !data->IsVisible() || (hierarchy ? hierarchy->GetChildCount() : 0) != walked.children)
                return false;
            // The item and its members, as a walk would find them now.
            std::vector<UID> adorned;
            std::vector<std::pair<InterfacePtr<IPageItemAdornmentList>, InterfacePtr<IShape>>> looked;
            auto consider = [&](UID item) {
                InterfacePtr<IPageItemAdornmentList> list;
                InterfacePtr<IShape> shape;
                if (!Adorned(db, item, &list, &shape)) return;
                adorned.push_back(item);
                looked.emplace_back(std::move(list), std::move(shape));
            };
            consider(uid);
            auto member = [&](UID item) {
                consider(item);
                return true;
            };
            if (walked.children > 0) VisitItems(db, uid, member);
            if (static_cast<int32>(adorned.size()) != walked.endAdorned - walked.firstAdorned ||
                !std::equal(adorned.begin(), adorned.end(), badges.items.begin() + walked.firstAdorned))
                return false;
            for (size_t k = 0; k < adorned.size(); ++k)
                File(badges, walked.firstAdorned + static_cast<int32>(k),
                     FilingOf(looked[k].first.get(), looked[k].second.get(), shapes));
        }
        return true;
    }

    static void File(SpreadBadges& badges, int32 i, const Filing& filing) {
        Filing& was = badges.filed[static_cast<size_t>(i)];
        if (was.where == Filing::kByArea) badges.byArea.remove(IndexEntry(was.box, i));
        if (was.where == Filing::kAnywhere) {
            const auto at = std::lower_bound(badges.anywhere.begin(), badges.anywhere.end(), i);
            if (at != badges.anywhere.end() && *at == i) badges.anywhere.erase(at);
        }
        was = filing;
        if (filing.where == Filing::kByArea) {
            badges.byArea.insert(IndexEntry(filing.box, i));
            badges.reach = std::max(badges.reach, filing.reach);
        } else if (filing.where == Filing::kAnywhere) {
            badges.anywhere.insert(std::lower_bound(badges.anywhere.begin(), badges.anywhere.end(), i), i);
        }
    }
};

// The adorned items of `spread` whose adornments may paint into
// `windowArea` (window pixels under `contentToWindow`), in drawing order.
std::vector<UID> AdornedItemsMeeting(IDataBase* db, UID spread, const ZQRect& windowArea,
                                     const ZQMatrix& contentToWindow) {
    const SpreadBadges& badges = BadgeIndex::Of(db, spread);
    std::vector<int32> hits = badges.anywhere;
    const ZQReal grow = badges.reach + IShape::kAntialiasingOutset;
    const ZQRect query = contentToWindow.Inverse().Transform(windowArea.Inset(-grow, -grow));
    badges.byArea.query(bgi::intersects(ToBBox(query)), boost::make_function_output_iterator(
                                                             [&](const IndexEntry& e) { hits.push_back(e.second); }));
    std::sort(hits.begin(), hits.end());
    std::vector<UID> items;
    items.reserve(hits.size());
    for (int32 i : hits) items.push_back(badges.items[i]);
    return items;
}

} // namespace

std::vector<FiledBadgeItem> FiledBadgeItems(IDataBase* db, UID spread, bool afresh) {
    SpreadBadges rebuilt;
    if (afresh) rebuilt = BadgeIndex::Rebuilt(db, spread);
    const SpreadBadges& badges = afresh ? rebuilt : BadgeIndex::Of(db, spread);
    std::vector<FiledBadgeItem> filed;
    for (UID uid : badges.items) filed.push_back(FiledBadgeItem{uid, 0, ZQRect{}});
    for (const IndexEntry& e : badges.byArea) {
        FiledBadgeItem& item = filed[static_cast<size_t>(e.second)];
        item.where = 1;
        item.box = ZQRect{e.first.min_corner().x(), e.first.min_corner().y(), e.first.max_corner().x(),
                          e.first.max_corner().y()};
    }
    for (int32 i : badges.anywhere) filed[static_cast<size_t>(i)].where = 2;
    return filed;
}

bool ViewShowsAdornments(IControlView* view) {
    if (!view) return false;
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    Utils<ILayoutUIUtils> layoutUtils;
    if (!db || !layoutUtils) return false;
    // Asked on every paint: only the items that carry adornments are asked,
    // and the first adornment that draws, in whichever order, answers.
    const int32 flags = ViewAdornmentFlags(view);
    AdornmentShapes shapes;
    const UIDList spreads = layoutUtils->GetSpreadsInView(view);
    for (int32 s = 0; s < spreads.Length(); ++s) {
        for (UID uid : BadgeIndex::Of(db, spreads.At(s)).items) {
            auto list = At<IPageItemAdornmentList>(db, uid);
            auto shape = At<IShape>(db, uid);
            if (!list || !shape) continue;
            for (int32 order : kOrders)
                for (ClassID cls : list->GetAdornments(order)) {
                    IAdornmentShape* adornment = shapes.Of(list.get(), cls);
                    if (adornment && adornment->WillDraw(shape.get(), order, nullptr, flags)) return true;
                }
        }
    }
    return false;
}

namespace {

// One item's part of a drawing: what it needs, looked up once for both
// draw orders.
struct AdornedItem {
    UID uid;
    InterfacePtr<IPageItemAdornmentList> list;
    InterfacePtr<IShape> shape;
    std::vector<ClassID> overSelection;
    bool placed = false;
    ZQMatrix innerToPasteboard;
    ZQRect painted;  // the item's painted bounds in window pixels
};

} // namespace

void DrawViewAdornments(IGraphicsContext* context, const ZQRect& windowArea) {
    IControlView* view = context ? context->GetView() : nullptr;
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    if (!view || !port || windowArea.IsEmpty()) return;
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    Utils<ILayoutUIUtils> layoutUtils;
    if (!db || !layoutUtils) return;
    const int32 flags = ViewAdornmentFlags(view);
    ScopedGraphicsData gd(context);
    const ZQMatrix contentToView = context->GetContentToViewTransform();
    const ZQMatrix contentToWindow = view->GetContentToWindowMatrix();
    AdornmentShapes shapes;

    auto draw = [&](AdornedItem& item, ClassID cls, int32 order) {
        IAdornmentShape* adornment = shapes.Of(item.list.get(), cls);
        if (!adornment || !adornment->WillDraw(item.shape.get(), order, gd.get(), flags)) return;
        if (!item.placed) {
            auto transform = At<ITransform>(db, item.uid);
            item.innerToPasteboard = InnerToPasteboardMatrix(transform.get());
            item.painted = item.shape->GetPaintedBounds(contentToWindow);
            item.placed = true;
        }
        // An adornment off the area is not drawn: a strip a scroll uncovers
        // costs the adornments in it, not every adornment of the spread. What
        // it paints (in window pixels, as the area is) is what an item's
        // invalidation covers, so nothing that shows in the area is left
        // out; one that tells no area is drawn whatever the area.
        const ZQRect painted = adornment->GetPaintedAdornmentBounds(item.shape.get(), order, item.painted,
                                                                    item.innerToPasteboard * contentToWindow);
        if (!painted.IsEmpty() &&
            !painted.Inset(-IShape::kAntialiasingOutset, -IShape::kAntialiasingOutset).Intersects(windowArea))
            return;
        // Each adornment starts from the item's inner space and leaves the
        // port as it found it.
        port->Save();
        port->SetCurrentMatrix(item.innerToPasteboard * contentToView);
        adornment->DrawAdornmentImmediate(item.shape.get(), order, gd.get(), flags);
        port->Restore();
    };

    const UIDList spreads = layoutUtils->GetSpreadsInView(view);
    for (int32 s = 0; s < spreads.Length(); ++s) {
        // A spread's adornments over their items first, then those over the
        // selection, each in drawing order; the second ones wait in `later`.
        std::vector<AdornedItem> later;
        for (UID uid : AdornedItemsMeeting(db, spreads.At(s), windowArea, contentToWindow)) {
            auto list = At<IPageItemAdornmentList>(db, uid);
            if (!list) continue;
            const std::vector<ClassID> overItem = list->GetAdornments(kAdornmentOrderOverItem);
            std::vector<ClassID> overSelection = list->GetAdornments(kAdornmentOrderOverSelection);
            if (overItem.empty() && overSelection.empty()) continue;
            AdornedItem item;
            item.uid = uid;
            item.list = std::move(list);
            item.shape = At<IShape>(db, uid);
            if (!item.shape) continue;
            for (ClassID cls : overItem) draw(item, cls, kAdornmentOrderOverItem);
            if (!overSelection.empty()) {
                item.overSelection = std::move(overSelection);
                later.push_back(std::move(item));
            }
        }
        for (AdornedItem& item : later)
            for (ClassID cls : item.overSelection) draw(item, cls, kAdornmentOrderOverSelection);
    }
}

} // namespace handles
