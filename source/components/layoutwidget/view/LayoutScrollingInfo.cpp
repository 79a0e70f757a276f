#include "view/LayoutScrollingInfo.h"

#include <algorithm>

#include "utils/LayoutRectConversions.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "inval/QLLayoutController.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/item_drawing_cache.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(WLayoutScrollingInfo, kWLayoutScrollingInfoImpl)

namespace {

bool CachedDrawPathAllowed() {
    Utils<IScrollDrawFlagsUtils> flags;
    return flags && (flags->GetLayoutDrawFlags() & kLayoutDrawFlagCachedPath) != 0;
}

// Whether the view's renderer draws on the GPU.
bool ViewDrawsOnGPU(IZQUnknown* boss) {
    InterfacePtr<ILayoutRenderer> renderer(boss, IID_ILAYOUTRENDERER);
    return renderer && renderer->IsGPUActive();
}

ZQRect Intersect(const ZQRect& a, const ZQRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

} // namespace

LayoutScrollingInfo::LayoutScrollingInfo(IZQUnknown* boss) : CZQUnknown(boss) {}

LayoutScrollingInfo::~LayoutScrollingInfo() { DropExposedRegion(); }

void LayoutScrollingInfo::DropExposedRegion() {
    QLDeleteRegion(fExposed);
    fExposed = nullptr;
}

void LayoutScrollingInfo::SetRecording(int32 mode) {
    const bool gpu = ViewDrawsOnGPU(fBoss);
    if (mode != 0 || fSuspended) {
        fMode = static_cast<uint32>(mode);
        fGPUScroll = mode == 2 && gpu ? 1 : 0;
        return;
    }
    Flush();
    fItems.clear();
    fChanged = false;
    fMode = 0;
    fGPUScroll = 0;
}

void LayoutScrollingInfo::Flush() {
    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    if (fExposed && fChanged && CachedDrawPathAllowed()) {
        if (controller) controller->InvalidateContentRegion(fExposed, true);
    } else if (ViewDrawsOnGPU(fBoss)) {
        if (controller) controller->InvalidateContentRegion(nullptr, true);
    }
    // The exposed area belongs to this scroll: the next one records its own
    // (kept, it would only grow from scroll to scroll).
    DropExposedRegion();
    if (!fItems.empty() && fChanged && controller) FlushItems();
}

void LayoutScrollingInfo::FlushItems() {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    Utils<ILayoutUIUtils> utils;
    if (!view || !controller || !utils) return;

    const UIDList spreads = utils->GetSpreadsNearRect(view.get(), view->GetContentBounds_());
    IDataBase* database = spreads.GetDataBase();
    if (!database && controlData) database = GetDataBase(controlData->GetDocument());
    if (!database) return;

    // The items' cached drawings are stale.
    for (const ItemKey& key : fItems) {
        InterfacePtr<IItemDrawingCache> cache(UIDRef(database, key.second), IID_IITEMDRAWINGCACHE);
        if (cache) utils->InvalidateItemCache(cache.get());
    }

    const ZQMatrix toWindow = view->GetContentToWindowMatrix();
    const ZQRect box = ToZQRect(view->GetBBox());
    auto invalidate = [&](const UIDRef& ref) {
        InterfacePtr<IShape> shape(ref, IID_ISHAPE);
        if (!shape) return;
        const ZQRect rect = Intersect(shape->GetPaintedBounds(toWindow), box);
        if (!rect.IsEmpty()) controller->InvalidateContentRect(&rect, true);
    };
    for (int32 i = spreads.Length() - 1; i >= 0; --i) {
        const UID spread = spreads[i];
        const auto first = fItems.lower_bound({spread, UID{0}});
        auto last = first;
        size_t count = 0;
        while (last != fItems.end() && last->first == spread) {
            ++last;
            ++count;
        }
        if (count >= kWholeSpreadThreshold) {
            invalidate(UIDRef(database, spread));
            continue;
        }
        for (auto it = first; it != last; ++it)
            if (database->IsValidUID(it->second)) invalidate(UIDRef(database, it->second));
        // The master-page items shown on the spread are found by a walk of the
        // host's draw events, which come with the draw-event dispatcher; until
        // then changed master-page items are not collected here.
    }
}

void LayoutScrollingInfo::Record(IZQUnknown* item) {
    if (!item) return;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<IHandleShape> handles(item, IID_IHANDLESHAPE);
    if (!hierarchy || !handles) return;
    const UID uid = GetUID(item);
    if (uid == kInvalidUID) return;
    fItems.insert({hierarchy->GetSpreadUID(), uid});
}

void LayoutScrollingInfo::AddItem(IZQUnknown* item) {
    if (fSuspended) return;
    fChanged = true;
    Record(item);
}

void LayoutScrollingInfo::AddItemRef(const UIDRef& item) {
    if (fSuspended) return;
    fChanged = true;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Record(hierarchy.get());
}

void LayoutScrollingInfo::Forget(IZQUnknown* item, const UIDRef& ref) {
    if (!IsRecordingNow() || ref.GetUID() == kInvalidUID) return;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (hierarchy) {
        fItems.erase({hierarchy->GetSpreadUID(), ref.GetUID()});
        return;
    }
    // An item that lost its hierarchy: whatever spread it was recorded for.
    std::erase_if(fItems, [&](const ItemKey& key) { return key.second == ref.GetUID(); });
}

void LayoutScrollingInfo::RemoveItem(IZQUnknown* item) {
    if (item) Forget(item, GetUIDRef(item));
}

void LayoutScrollingInfo::RemoveItemRef(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Forget(hierarchy.get(), item);
}

void LayoutScrollingInfo::AddExposedRegion(HRGN region) {
    if (!IsRecordingNow() || !region) return;
    if (!fExposed) {
        fExposed = CreateRectRgn(0, 0, 0, 0);
        if (fExposed) CombineRgn(fExposed, region, nullptr, RGN_COPY);
        return;
    }
    CombineRgn(fExposed, fExposed, region, RGN_OR);
}

void LayoutScrollingInfo::OffsetExposedRegion(const POINT& delta) {
    if (!IsRecordingNow() || !fExposed) return;
    OffsetRgn(fExposed, -static_cast<int>(delta.x), -static_cast<int>(delta.y));
}
