#include "handles/AdornmentDrawing.h"

#include <algorithm>
#include <boost/iterator/function_output_iterator.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <map>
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
#include "utils/PerAdornedDocument.h"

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

// The adorned items of one spread, in drawing order, with their bounds in
// pasteboard coordinates. Those with a badge that may draw are kept for
// drawing: found by area when each such badge tells its reach, drawn
// whatever the area otherwise (a pill as wide as its label, a badge of
// unknown reach, an item without bounds). `reach`: the farthest any badge
// found by area paints past its item (window pixels).
struct SpreadBadges {
    std::vector<UID> items;
    std::vector<int32> anywhere;
    ItemTree byArea;
    ZQReal reach = 0;
};

// The adorned items of the spreads of one document, gathered when a paint
// first asks and kept until the document's content or an adornment list
// changes: a foreground paint of a small area (a hover, a caret) then costs
// the items near it, not a walk of every item of the spread.
class BadgeIndex {
public:
    static const SpreadBadges& Of(IDataBase* db, UID spread) {
        auto& spreads = PerAdornedDocument<std::map<UID, SpreadBadges>>::For(db);
        auto at = spreads.find(spread);
        if (at == spreads.end()) at = spreads.emplace(spread, Gather(db, spread)).first;
        return at->second;
    }

private:
    static SpreadBadges Gather(IDataBase* db, UID spread) {
        SpreadBadges badges;
        std::vector<IndexEntry> entries;
        AdornmentShapes shapes;
        VisitItemsOfSpread(db, spread, [&](UID uid) {
            auto list = At<IPageItemAdornmentList>(db, uid);
            if (!list) return true;
            bool any = false;
            for (int32 order : kOrders) any = any || !list->GetAdornments(order).empty();
            if (!any) return true;
            auto shape = At<IShape>(db, uid);
            if (!shape) return true;
            const int32 index = static_cast<int32>(badges.items.size());
            badges.items.push_back(uid);
            // The badges that may draw for the item, and how far they reach.
            bool draws = false, reachKnown = true;
            ZQReal reach = 0;
            const ZQRect painted = shape->GetPaintedBounds(ZQMatrix{});
            ZQRect bounds = painted;
            for (int32 order : kOrders)
                for (ClassID cls : list->GetAdornments(order)) {
                    auto* indexed = dynamic_cast<IndexedBadge*>(shapes.Of(list.get(), cls));
                    if (indexed && !indexed->MayDrawFor(shape.get())) continue;
                    draws = true;
                    const std::optional<ZQReal> r = indexed ? indexed->WindowReach() : std::nullopt;
                    const std::optional<ZQRect> area = r ? indexed->PasteboardAreaFor(shape.get()) : std::nullopt;
                    if (!r || !area) {
                        reachKnown = false;
                        continue;
                    }
                    reach = std::max(reach, *r);
                    bounds = bounds.Union(*area);
                }
            if (!draws) return true;
            if (reachKnown && !painted.IsEmpty()) {
                entries.emplace_back(ToBBox(bounds), index);
                badges.reach = std::max(badges.reach, reach);
            } else {
                badges.anywhere.push_back(index);
            }
            return true;
        });
        badges.byArea = ItemTree(entries.begin(), entries.end());
        return badges;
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
