// Items under a point: the walk of a hit-test handler over a list of items,
// the handler class for selection-iterate flags, the hit item of the spreads
// at a point, and the items whose adornments lie under a point.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "utils/LayoutUIUtilsImpl.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "utils/PerAdornedDocument.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "cmd/command_data.h"
#include "doc/adornments.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/spread.h"
#include "doc/item_shape.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "sel/selection_ids.h"
#include "session/workspace.h"
#include "ids/host_class_ids.h"
#include "widgets/control_view.h"

namespace {

// A point that was never set: both coordinates are this value.
constexpr ZQReal kUnsetCoordinate = 8.98846567431158e307;
// Half the side of the rectangle around a point tested without tolerance.
constexpr ZQReal kPointHalfSize = 0.001;

bool IsUnset(const ZQPoint& p) {
    return std::fabs(p.x - kUnsetCoordinate) <= 1e-8 * kUnsetCoordinate &&
           std::fabs(p.y - kUnsetCoordinate) <= 1e-8 * kUnsetCoordinate;
}

// A window coordinate on a whole pixel: a positive value with a fraction
// gains 1, then the fraction is cut toward zero.
ZQReal RoundUpToPixel(ZQReal v) {
    if (v > 0 && v != std::floor(v)) v += 1;
    return std::trunc(v);
}

} // namespace

ClassID LayoutUIUtilsImpl::GetHitTestHandlerClass(int32 flags) {
    if (flags & 1) return (flags & 8) ? kPtrSelectThroughHitTestHandlerBoss : kPtrHitTestHandlerBoss;
    if (flags & 2) {
        if (flags & 4) return kGroupSelectHitTestHandlerBoss;
        return (flags & 8) ? kDirSelSelectThroughHitTestHandlerBoss : kDirSelHitTestHandlerBoss;
    }
    if (flags & 4) return kGroupHitTestHandlerBoss;
    QV_ASSERT_FAIL("Missing flag value");
    return ClassID{0};
}

IUIDListData* LayoutUIUtilsImpl::HitTestAtPoint(IZQUnknown* viewObject, const ZQPoint* point, const ZQRect* rect,
                                                ClassID handlerClass, UIDList* items, int16 tolerance,
                                                int16 /*searchSpreads*/, bool16 usePoint, bool16 toWindow,
                                                uint16 flags) {
    InterfacePtr<IControlView> view(viewObject, IID_ICONTROLVIEW);
    if (!view || !items || handlerClass == ClassID{0}) return nullptr;
    NonMarkingZEBGraphicsContext context(view.get());
    const ZQMatrix m = context.GetTransform();

    ZQRect hitRect;
    if (!usePoint) {
        if (!rect) return nullptr;
        hitRect = toWindow ? m.Transform(*rect) : *rect;
    } else {
        if (!point) return nullptr;
        ZQPoint p = toWindow ? m.Transform(*point) : *point;
        if (tolerance == 0) {
            if (toWindow) p = {RoundUpToPixel(p.x), RoundUpToPixel(p.y)};
            hitRect = {p.x - kPointHalfSize, p.y - kPointHalfSize, p.x + kPointHalfSize, p.y + kPointHalfSize};
        } else {
            hitRect = {p.x - tolerance, p.y - tolerance, p.x + tolerance, p.y + tolerance};
        }
    }

    InterfacePtr<IHitTestDriver> driver(
        static_cast<IHitTestDriver*>(CreateObject(kHitTestDriverBoss, IID_IHITTESTDRIVER, GetObjectModelInstance())));
    if (!driver) return nullptr;
    InterfacePtr<IBaseHandler> handler(
        static_cast<IBaseHandler*>(CreateObject(handlerClass, IID_IBASEHANDLER, GetObjectModelInstance())));
    InterfacePtr<IBaseSelectionHandlerData> area(handler.get(), IID_IBASESELECTIONHANDLERDATA);
    InterfacePtr<IUIDListData> result(handler.get(), IID_IUIDLISTDATA);
    if (!handler || !area || !result) return nullptr;

    IDataBase* db = items->GetDataBase();
    driver->Setup(db, handler.get(), flags);
    area->SetHitRect(hitRect);
    result->Set(UIDList(db));
    for (int32 i = 0; db && i < items->Length(); ++i) {
        InterfacePtr<IShape> shape(static_cast<IShape*>(db->Instantiate(items->At(i), IID_ISHAPE)));
        if (!shape) continue;
        handler->InitHandler(context.GetGraphicsData(), shape.get());
        InterfacePtr<IHitTestVisit> entry(shape.get(), IID_IHITTESTVISIT);
        const bool16 hit = entry ? entry->Visit(driver.get()) : 0;
        handler->TerminateHandler();
        if (hit) break;
    }
    driver->Setup(nullptr, nullptr, 0);
    return result.forget();
}

IZQUnknown* LayoutUIUtilsImpl::QueryHitItemAtPoint(IZQUnknown* viewObject, const ZQPoint* point, const ZQRect* rect,
                                                   ClassID handlerClass, const ZQIID* resultIID, int16 tolerance,
                                                   bool16 searchSpreads, bool16 usePoint) {
    InterfacePtr<IControlView> view(viewObject, IID_ICONTROLVIEW);
    if (!view || !resultIID) return nullptr;
    InterfacePtr<ILayoutControlData> controlData(view.get(), IID_ILAYOUTCONTROLDATA);
    if (!controlData) controlData.reset(QueryFrontLayoutControlData());
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    if (!db) return nullptr;

    UIDList items(db);
    const bool pointSet = usePoint && point && !IsUnset(*point);
    UID underPoint = kInvalidUID;
    if (searchSpreads) {
        if (pointSet) {
            Utils<ISpreadPointUtils> spreads;
            underPoint = spreads ? spreads->GetSpreadUnderPoint(view.get(), *point) : kInvalidUID;
            if (underPoint == kInvalidUID) return nullptr;
            items.Append(underPoint);
        }
        if (items.IsEmpty()) {
            items = GetSpreadsInView(view.get());
            const int32 at = items.Location(underPoint);
            if (items.Length() >= 2 && pointSet && at > 0) {
                items.Remove(at);
                items.Insert(underPoint, 0);
            }
        }
    } else {
        const UIDRef& spread = controlData->GetSpreadRef();
        if (spread.GetUID() != kInvalidUID) items.Append(spread.GetUID());
    }
    if (items.IsEmpty()) return nullptr;

    InterfacePtr<IUIDListData> hits(
        HitTestAtPoint(view.get(), point, rect, handlerClass, &items, tolerance, searchSpreads, usePoint, 1, 0));
    const UIDList* list = hits ? hits->GetItemList() : nullptr;
    if (!list || list->IsEmpty() || !list->GetDataBase()) return nullptr;
    return list->GetDataBase()->Instantiate(list->At(list->Length() - 1), *resultIID);
}

// --- Items whose adornment lies under a point ----------------------------------

namespace {

// The adornment classes the searches look for.
constexpr ClassID kLockAdornmentClass{11445};
constexpr ClassID kAdornedItemClass{138514};
constexpr ClassID kAdornedItemAltClass{11446};

// The page items of a spread, each item layer's from its first (back-most)
// child to its last, the bottom layer first: the order in which they are
// drawn. With `nested`, every item's children follow it.
UIDList SpreadItems(IDataBase* db, UID spreadUID, bool nested) {
    UIDList items(db);
    InterfacePtr<IHierarchy> spread(static_cast<IHierarchy*>(db->Instantiate(spreadUID, IID_IHIERARCHY)));
    for (int32 l = 0; spread && l < spread->GetChildCount(); ++l) {
        const UID layerUID = spread->GetChildUID(l);
        InterfacePtr<ISpreadLayer> layer(static_cast<ISpreadLayer*>(db->Instantiate(layerUID, IID_ISPREADLAYER)));
        InterfacePtr<IHierarchy> children(static_cast<IHierarchy*>(db->Instantiate(layerUID, IID_IHIERARCHY)));
        if (!layer || layer->IsGuideLayer() || !children) continue;
        for (int32 i = 0; i < children->GetChildCount(); ++i) items.Append(children->GetChildUID(i));
    }
    // The list grows while it is walked: each item's children join it.
    for (int32 i = 0; nested && i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(db->Instantiate(items.At(i), IID_IHIERARCHY)));
        for (int32 c = 0; item && c < item->GetChildCount(); ++c) items.Append(item->GetChildUID(c));
    }
    return items;
}

// Where `uid` stands front to back on its spread: the index of its layer
// among the spread's layers, then its place under each parent, as numbers
// that sort the front-most item first.
std::vector<int32> FrontToBackKey(IDataBase* db, UID uid) {
    std::vector<int32> key;
    for (UID at = uid; at != kInvalidUID;) {
        InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(db->Instantiate(at, IID_IHIERARCHY)));
        const UID parent = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
        InterfacePtr<IHierarchy> up(static_cast<IHierarchy*>(db->Instantiate(parent, IID_IHIERARCHY)));
        if (!up) break;
        int32 index = 0;
        while (index < up->GetChildCount() && up->GetChildUID(index) != at) ++index;
        key.insert(key.begin(), -index);
        at = db->GetClass(parent) == kSpreadBoss || db->GetClass(parent) == kMasterSpreadBoss ? kInvalidUID : parent;
    }
    return key;
}

void SortItemsFrontToBack(UIDList& items) {
    IDataBase* db = items.GetDataBase();
    if (!db || items.Length() < 2) return;
    std::vector<std::pair<std::vector<int32>, UID>> keyed;
    for (int32 i = 0; i < items.Length(); ++i) keyed.emplace_back(FrontToBackKey(db, items.At(i)), items.At(i));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    UIDList sorted(db);
    for (const auto& [key, uid] : keyed) sorted.Append(uid);
    items = sorted;
}

// The items related to `item` that the searches look at with it: the text
// of its content. The host's frames carry no multi-column text for the
// text utility to list, so there are none yet.
UIDList CollectRelatedItems(const UIDRef& item) { return UIDList(item.GetDataBase()); }

// How many of `item`'s adornments of `adornmentClass` drawn at `order` meet
// the 2 x 2 window rectangle around `windowPoint`, asked with `kind`.
int32 AdornmentHits(IDataBase* db, UID item, ClassID adornmentClass, int32 order, int32 kind, IControlView* view,
                    const ZQPoint& windowPoint) {
    InterfacePtr<IShape> shape(static_cast<IShape*>(db->Instantiate(item, IID_ISHAPE)));
    InterfacePtr<IPageItemAdornmentList> list(shape.get(), IID_IPAGEITEMADORNMENTLIST);
    if (!shape || !list) return 0;
    const ZQRect rect{windowPoint.x - 1, windowPoint.y - 1, windowPoint.x + 1, windowPoint.y + 1};
    int32 hits = 0;
    for (ClassID cls : list->GetAdornments(order)) {
        if (cls != adornmentClass) continue;
        InterfacePtr<IAdornmentShape> adornment(list->QueryAdornment(cls));
        if (adornment && adornment->HitTest(shape.get(), kind, view, rect)) ++hits;
    }
    return hits;
}

// Whether `item` lists an adornment of `adornmentClass` at `order`.
bool ListsAdornment(IDataBase* db, UID item, ClassID adornmentClass, int32 order) {
    InterfacePtr<IPageItemAdornmentList> list(
        static_cast<IPageItemAdornmentList*>(db->Instantiate(item, IID_IPAGEITEMADORNMENTLIST)));
    if (!list) return false;
    const std::vector<ClassID> classes = list->GetAdornments(order);
    return std::find(classes.begin(), classes.end(), adornmentClass) != classes.end();
}

// The items of a spread, in the order the first-adorned-item search walks
// them (each followed by its related items), that list an adornment of a
// class at the order the search asks. The search runs on every pointer move
// over a spot no item takes: walking every item's adornment list each time
// would cost the whole spread a move, while the lists change only with the
// document's content or an adornment list, the two things the lists are
// kept against.
class AdornedItemLists {
public:
    static const std::vector<UID>& Of(IDataBase* db, UID spread, ClassID adornmentClass) {
        auto& lists = PerAdornedDocument<std::map<std::pair<UID, ClassID>, std::vector<UID>>>::For(db);
        const auto key = std::make_pair(spread, adornmentClass);
        auto at = lists.find(key);
        if (at == lists.end()) at = lists.emplace(key, Gather(db, spread, adornmentClass)).first;
        return at->second;
    }

private:
    static std::vector<UID> Gather(IDataBase* db, UID spread, ClassID adornmentClass) {
        std::vector<UID> listing;
        UIDList items = SpreadItems(db, spread, false);
        for (int32 i = 0; i < items.Length(); ++i) {
            const UIDList related = CollectRelatedItems(UIDRef(db, items.At(i)));
            for (int32 r = 0; r < related.Length(); ++r) items.Append(related.At(r));
            if (ListsAdornment(db, items.At(i), adornmentClass, kAdornmentOrderOverItem))
                listing.push_back(items.At(i));
        }
        return listing;
    }
};

} // namespace

bool LayoutUIUtilsImpl::AdornmentSearchAllowed(IControlView* view) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    if (!document) return false;
    InterfacePtr<IHitTestPrefs> prefs(QueryPreferences<IHitTestPrefs>(document));
    return prefs && prefs->GetAdornmentHitTesting() && !IsSpecialViewMode(view);
}

UIDRef LayoutUIUtilsImpl::FindFrontAdornedItem(IControlView* view, const ZQPoint& point, bool16 selectedOnly,
                                              ClassID adornmentClass, bool altText) {
    if (!view || !AdornmentSearchAllowed(view)) return {};
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDataBase* db = controlData->GetDocument()->GetDataBase();
    InterfacePtr<ISelectionDataSuite> suite;
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> manager(selectionUtils ? selectionUtils->QueryViewSelectionManager(controlData.get())
                                                           : nullptr);
    if (manager)
        suite.reset(static_cast<ISelectionDataSuite*>(selectionUtils->QuerySuite(IID_ISELECTIONDATASUITE, manager.get())));
    if (selectedOnly && !suite) return {};
    NonMarkingZEBGraphicsContext context(view);
    const ZQPoint windowPoint = context.GetTransform().Transform(point);
    const UIDList spreads = GetSpreadsInView(view);
    for (int32 s = 0; s < spreads.Length(); ++s) {
        UIDList items = SpreadItems(db, spreads.At(s), altText);
        UIDList hits(db);
        for (int32 i = 0; i < items.Length(); ++i) {
            const UID item = items.At(i);
            if (altText) {
                const UIDList related = CollectRelatedItems(UIDRef(db, item));
                for (int32 r = 0; r < related.Length(); ++r) items.Append(related.At(r));
            }
            if (selectedOnly) {
                InterfacePtr<IShape> shape(static_cast<IShape*>(db->Instantiate(item, IID_ISHAPE)));
                if (!shape || !suite->IsItemSelected(shape.get())) continue;
            }
            const int32 n = AdornmentHits(db, item, adornmentClass, kAdornmentOrderOverItem, kAdornmentOrderOverItem,
                                          view, windowPoint);
            // An alt-text item counts once for each hit adornment; no layer
            // or item of the host excludes itself from the lock search.
            for (int32 k = 0; k < (altText ? n : std::min(n, int32{1})); ++k) hits.Append(item);
        }
        if (hits.IsEmpty()) continue;
        SortItemsFrontToBack(hits);
        return UIDRef(db, hits.At(0));
    }
    return {};
}

UIDRef LayoutUIUtilsImpl::FindItemAtPoint(IControlView* view, const ZQPoint& point, bool16 selectedOnly) {
    return FindFrontAdornedItem(view, point, selectedOnly, kLockAdornmentClass, false);
}

UIDRef LayoutUIUtilsImpl::FindAltTextItemAtPoint(IControlView* view, const ZQPoint& point, bool16 selectedOnly) {
    return FindFrontAdornedItem(view, point, selectedOnly, kAltTextOverlayAdornmentBoss, true);
}

UIDRef LayoutUIUtilsImpl::FindFirstAdornedItem(IControlView* view, const ZQPoint& point, ClassID adornmentClass) {
    if (!view || !AdornmentSearchAllowed(view)) return {};
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    IDataBase* db = controlData->GetDocument()->GetDataBase();
    NonMarkingZEBGraphicsContext context(view);
    const ZQPoint windowPoint = context.GetTransform().Transform(point);
    const UIDList spreads = GetSpreadsInView(view);
    for (int32 s = 0; s < spreads.Length(); ++s)
        for (UID item : AdornedItemLists::Of(db, spreads.At(s), adornmentClass))
            if (AdornmentHits(db, item, adornmentClass, kAdornmentOrderOverItem, kAdornmentOrderLast, view,
                              windowPoint))
                return UIDRef(db, item);
    return {};
}

UIDRef LayoutUIUtilsImpl::FindAdornedItemAtPoint(IControlView* view, const ZQPoint& point) {
    return FindFirstAdornedItem(view, point, kAdornedItemClass);
}

UIDRef LayoutUIUtilsImpl::FindAdornedItemAtPointAlt(IControlView* view, const ZQPoint& point) {
    return FindFirstAdornedItem(view, point, kAdornedItemAltClass);
}
