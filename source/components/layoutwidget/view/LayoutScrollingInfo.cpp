/*
 * Gathers what changes while a layout view scrolls and turns it into invalidations when the scroll
 * ends. Item changes go into a set keyed by spread and item, and uncovered screen areas are merged
 * into one region. Setting the recording mode to 0 while not suspended flushes both through the
 * view's layout controller and then empties the record. The flush handles the exposed region first
 * and then the items, including master items seen through the spreads that show them.
 */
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
#include "gfx/draw_manager.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"
#include "widgets/draw_flags_utils.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(WLayoutScrollingInfo, kWLayoutScrollingInfoImpl)

namespace {

// False also when the flags utility is unavailable, so the exposed region is then not used for
// invalidation.
bool CachedDrawPathAllowed() {
    Utils<IScrollDrawFlagsUtils> flags;
    return flags && (flags->GetLayoutDrawFlags() & kLayoutDrawFlagCachedPath) != 0;
}

// Whether the view's renderer draws on the GPU.
bool ViewDrawsOnGPU(IZQUnknown* boss) {
    InterfacePtr<ILayoutRenderer> renderer(boss, IID_ILAYOUTRENDERER);
    return renderer && renderer->IsGPUActive();
}

// Rectangles that do not meet give an inverted result: spans 0..10 and 20..30 yield left 20, right
// 10. Callers must therefore test IsEmpty before using it.
ZQRect Intersect(const ZQRect& a, const ZQRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Visits the master-page items a spread shows (a walk of the host's
// iteration object) and invalidates those of the changed set where the
// spread shows them: a changed master item is recorded under its master
// spread, which is never one of the view's spreads.
class MasterItemCollector final : public ICallback {
public:
    // The set is held by reference and the pointers are not counted, so this object must not
    // outlive the flush that creates it.
    MasterItemCollector(IDrawIteration* iteration, IDataBase* database, const std::set<LayoutScrollingInfo::ItemKey>& items,
                        ILayoutController* controller, const ZQRect& box)
        : fIteration(iteration), fDatabase(database), fItems(items), fController(controller), fBox(box) {}

    // `matrix` takes the item's pasteboard to the window (the walk's matrix
    // follows the spread's inner coordinates to the window).
    void Visit(const ZQMatrix* matrix, IZQUnknown* item) override {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy || !matrix) return;
        const UID spread = hierarchy->GetSpreadUID();
        const UID uid = GetUID(item);
        // Items belonging to ordinary spreads are skipped here because FlushItems invalidates them
        // directly from their own keys.
        if (spread == kInvalidUID || fDatabase->GetClass(spread) != kMasterSpreadBoss) return;
        if (fDatabase->GetClass(uid) == kGuideItemBoss || !fItems.count({spread, uid})) return;
        InterfacePtr<IShape> shape(item, IID_ISHAPE);
        if (!shape) return;
        // The painted bounds depend on the matrix of the current walk, so one master item shown on
        // two spreads gives a different window rectangle for each.
        const ZQRect rect = Intersect(shape->GetPaintedBounds(*matrix), fBox);
        if (!rect.IsEmpty()) fController->InvalidateContentRect(&rect, true);
    }
    IDrawIteration* GetIterator() override { return fIteration; }

private:
    IDrawIteration* fIteration;
    IDataBase* fDatabase;
    const std::set<LayoutScrollingInfo::ItemKey>& fItems;
    ILayoutController* fController;
    ZQRect fBox;
};

} // namespace

LayoutScrollingInfo::LayoutScrollingInfo(IZQUnknown* boss) : CZQUnknown(boss) {}

// Destruction only frees the region; changes still recorded are dropped without any invalidation.
LayoutScrollingInfo::~LayoutScrollingInfo() { DropExposedRegion(); }

void LayoutScrollingInfo::DropExposedRegion() {
    QLDeleteRegion(fExposed);
    fExposed = nullptr;
}

void LayoutScrollingInfo::SetRecording(int32 mode) {
    const bool gpu = ViewDrawsOnGPU(fBoss);
    // While suspended, even mode 0 only stores the mode. Items, the changed flag and the region
    // stay, and a later call with 0 after suspension ends flushes them.
    if (mode != 0 || fSuspended) {
        fMode = static_cast<uint32>(mode);
        // The scroll value becomes 1 only for mode 2 with a renderer active on the GPU; mode 1, or
        // mode 2 without the GPU, gives 0.
        fGPUScroll = mode == 2 && gpu ? 1 : 0;
        return;
    }
    // The flush reads the item set and the changed flag, so both are cleared only afterwards.
    Flush();
    fItems.clear();
    fChanged = false;
    fMode = 0;
    fGPUScroll = 0;
}

void LayoutScrollingInfo::Flush() {
    InterfacePtr<ILayoutController> controller(fBoss, IID_ILAYOUTCONTROLLER);
    // The region is used only if something changed and the cached draw path is on. Otherwise a GPU
    // view is invalidated with a nil region, even when nothing changed; a view without the GPU
    // relies on the item pass alone.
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

    // Only spreads near the visible content are visited for invalidation, while the cache loop
    // below covers every recorded item, on screen or not.
    const UIDList spreads = utils->GetSpreadsNearRect(view.get(), view->GetContentBounds_());
    IDataBase* database = spreads.GetDataBase();
    // The spread list may carry no database, so the shown document's is the fallback. With
    // neither, no item UID can be resolved and the pass ends.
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
    // Master items are looked for only when one of them changed.
    const bool masterItemsChanged = std::any_of(fItems.begin(), fItems.end(), [&](const ItemKey& key) {
        return database->GetClass(key.first) == kMasterSpreadBoss;
    });
    // Left nil when no master item changed, which makes the loop below skip the walk for each
    // spread.
    InterfacePtr<IDrawIteration> iteration(
        masterItemsChanged ? static_cast<IDrawIteration*>(CreateObject(kDrawIterationBoss, IID_IDRAWITERATION)) : nullptr);
    MasterItemCollector masters(iteration.get(), database, fItems, controller.get(), box);
    for (int32 i = spreads.Length() - 1; i >= 0; --i) {
        const UID spread = spreads[i];
        // UID 0 sorts before the real items, so this finds the start of the spread's run. With
        // keys (5,7), (5,9) and (8,2), spread 5 starts at (5,7), stops at (8,2) and counts 2.
        const auto first = fItems.lower_bound({spread, UID{0}});
        auto last = first;
        size_t count = 0;
        while (last != fItems.end() && last->first == spread) {
            ++last;
            ++count;
        }
        // Ten changed items cause one invalidation of the spread's painted bounds; nine are
        // invalidated one by one. The whole-spread case also skips the master walk for that
        // spread.
        if (count >= kWholeSpreadThreshold) {
            invalidate(UIDRef(database, spread));
            continue;
        }
        // An item may have been deleted since it was recorded, so its UID is checked before its
        // shape is queried.
        for (auto it = first; it != last; ++it)
            if (database->IsValidUID(it->second)) invalidate(UIDRef(database, it->second));
        if (!iteration) continue;
        const UIDRef spreadRef(database, spread);
        InterfacePtr<ITransform> transform(spreadRef, IID_ITRANSFORM);
        InterfacePtr<IHierarchy> spreadHierarchy(spreadRef, IID_IHIERARCHY);
        if (!transform || !spreadHierarchy) continue;
        // The spread's own transform applies first and the window transform second; swapping the
        // factors would misplace the master items.
        const ZQMatrix spreadToWindow = transform->GetInnerToPasteboardMatrix() * toWindow;
        iteration->Iterate(spreadHierarchy.get(), &spreadToWindow, &masters, kIterateMasterItems);
    }
}

// Objects without a hierarchy, handles or a valid UID are ignored. Adding an item twice leaves one
// entry, so the threshold counts distinct items.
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
    // Set before the item is examined, so even an item that Record rejects counts as a change and
    // lets the exposed region be invalidated at the flush.
    fChanged = true;
    Record(item);
}

void LayoutScrollingInfo::AddItemRef(const UIDRef& item) {
    if (fSuspended) return;
    fChanged = true;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Record(hierarchy.get());
}

// Removal leaves the changed flag as it is: adding one item and removing it again still leaves a
// change reported.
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
        // CombineRgn needs an existing destination region, hence the empty one. The area is
        // copied, so the caller keeps its own handle. If creation fails the field stays nil and
        // the next call tries again.
        fExposed = CreateRectRgn(0, 0, 0, 0);
        if (fExposed) CombineRgn(fExposed, region, nullptr, RGN_COPY);
        return;
    }
    CombineRgn(fExposed, fExposed, region, RGN_OR);
}

void LayoutScrollingInfo::OffsetExposedRegion(const POINT& delta) {
    if (!IsRecordingNow() || !fExposed) return;
    // The region moves against the scroll delta: a delta of (10, -4) shifts it 10 left and 4 down.
    OffsetRgn(fExposed, -static_cast<int>(delta.x), -static_cast<int>(delta.y));
}
