/*
 * Looks up what a drag needs to know about a view's selection, the bounds of items and spreads,
 * and locks and layers. The functions keep no state and query the model afresh on each call. Where
 * a view, utility or database is missing, the lookups answer with nil, an empty list, an empty
 * rectangle or false, so callers need no checks of their own beforehand.
 */
#include "dnd/DragSupport.h"

#include <cmath>

#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "ids/host_iids.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "session/locale.h"
#include "tracking/interaction_tunables.h"
#include "widgets/control_view.h"

namespace dnd {

ILayoutSelectionSuite* QueryViewSelectionSuite(IControlView* view) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    if (!manager) return nullptr;
    return static_cast<ILayoutSelectionSuite*>(utils->QuerySuite(IID_ILAYOUTSELECTIONSUITE, manager.get()));
}

UIDList ViewSelectedItems(IControlView* view) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    InterfacePtr<ISelectionDataSuite> data(
        manager ? static_cast<ISelectionDataSuite*>(manager->QuerySuite(IID_ISELECTIONDATASUITE)) : nullptr);
    // The list is tied to the manager's database before the suite fills it; without a manager it
    // stays empty and has no database.
    UIDList items(manager ? manager->GetDataBase() : nullptr);
    if (data) data->GetSelectedItems(items);
    return items;
}

ZQRect ItemsBounds(const UIDList& items) {
    Utils<IBoundsUtils> bounds;
    if (!bounds || items.IsEmpty()) return ZQRect{0, 0, 0, 0};
    // The last argument is all that separates this from ItemsPathBounds: 0 takes the stroke in, 1
    // leaves it out.
    return bounds->GetBounds(items, kPasteboardSpace, ZQMatrix{}, 0);
}

ZQRect ItemsPathBounds(const UIDList& items) {
    Utils<IBoundsUtils> bounds;
    if (!bounds || items.IsEmpty()) return ZQRect{0, 0, 0, 0};
    return bounds->GetBounds(items, kPasteboardSpace, ZQMatrix{}, 1);
}

ZQRect SpreadArea(const UIDRef& spread) {
    Utils<IBoundsUtils> bounds;
    if (!bounds || !spread.GetDataBase() || spread.GetUID() == kInvalidUID) return ZQRect{0, 0, 0, 0};
    ZQRect area = bounds->GetBounds(spread, kPasteboardSpace, ZQMatrix{}, 0);
    // Each side moves inward by the margin: an area from 0 to 612 across becomes 6 to 606.
    area.left += kSpreadAreaInset;
    area.top += kSpreadAreaInset;
    area.right -= kSpreadAreaInset;
    area.bottom -= kSpreadAreaInset;
    return area;
}

bool IsRegularLocale() {
    // Only the high byte counts: 0x0201 yields 0x02 and is refused, while 0x0102 yields 0x01 and
    // passes.
    const uint16 high = WLocaleSetting::GetLocale().GetLocaleWord() >> 8;
    return high != 0xFF && high != 0x02;
}

bool IsItemLocked(const UIDRef& item) {
    InterfacePtr<ILockState> lock(item, IID_ILOCKSTATE);
    // The item's own lock settles the matter; otherwise the path leads from hierarchy to spread
    // layer to document layer. If a link is missing, the item counts as unlocked.
    if (lock && lock->GetLocked(1)) return true;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    IDataBase* db = item.GetDataBase();
    if (!hierarchy || !db) return false;
    InterfacePtr<ISpreadLayer> layer(static_cast<ISpreadLayer*>(db->Instantiate(hierarchy->GetLayerUID(), IID_ISPREADLAYER)));
    InterfacePtr<IDocumentLayer> documentLayer(
        layer ? static_cast<IDocumentLayer*>(db->Instantiate(layer->GetDocLayerUID(), IID_IDOCUMENTLAYER)) : nullptr);
    return documentLayer && documentLayer->IsLocked();
}

void LayerFacts(const UIDList& items, std::vector<std::string>& names, std::vector<int32>& indexes, bool16& flag) {
    names.clear();
    indexes.clear();
    flag = 0;
    IDataBase* db = items.GetDataBase();
    if (!db) return;
    InterfacePtr<ILayerList> layers(static_cast<ILayerList*>(db->Instantiate(db->GetRootUID(), IID_ILAYERLIST)));
    for (UID uid : items.Items()) {
        InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
        InterfacePtr<ISpreadLayer> layer(
            hierarchy ? static_cast<ISpreadLayer*>(db->Instantiate(hierarchy->GetLayerUID(), IID_ISPREADLAYER)) : nullptr);
        if (!layer || !layers) {
            // An entry is added even for an item on no layer, so that entry i of `indexes` still
            // belongs to item i.
            indexes.push_back(-1);
            continue;
        }
        indexes.push_back(layers->GetLayerIndex(layer->GetDocLayerUID()));
        flag = layer->IsGuideLayer();
    }
    // Lists all the document's layers and not just those in use, since the indexes count in the
    // whole list. A layer that cannot be queried gets an empty name, which keeps later positions
    // right.
    for (int32 i = 0; layers && i < layers->GetCount(); ++i) {
        InterfacePtr<IDocumentLayer> layer(layers->QueryLayer(i));
        names.push_back(layer ? layer->GetName() : std::string());
    }
}

// A difference of exactly the tolerance already counts, and one axis is enough.
bool Differ(const ZQPoint& a, const ZQPoint& b) {
    return std::abs(a.x - b.x) >= kZQRealTolerance || std::abs(a.y - b.y) >= kZQRealTolerance;
}

} // namespace dnd
