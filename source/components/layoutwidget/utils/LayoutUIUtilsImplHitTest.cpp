// Items under a point: the walk of a hit-test handler over a list of items,
// the handler class for selection-iterate flags, the hit item of the spreads
// at a point.
#include <cmath>

#include "public/interfaces/ILayoutControlData.h"
#include "utils/LayoutUIUtilsImpl.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "runtime/assert.h"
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
