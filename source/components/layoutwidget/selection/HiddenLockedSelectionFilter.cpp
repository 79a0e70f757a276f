/*
 * Takes locked and hidden items out of a list that is about to be selected, by copying the
 * remaining ones in their order.
 */
#include "selection/HiddenLockedSelectionFilter.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "sel/selection_item_utils.h"

QV_REGISTER_IMPLEMENTATION(HiddenLockedSelectionFilter, kHiddenLockedSelectionFilterImpl)

HiddenLockedSelectionFilter::HiddenLockedSelectionFilter(IZQUnknown* boss) : CZQUnknown(boss) {}

void HiddenLockedSelectionFilter::FilterSelectList(UIDList& items, int32_t&, UIDList&, IConcreteSelection*) {
    FilterItems(items);
}

void HiddenLockedSelectionFilter::FilterItems(UIDList& items) {
    Utils<ISelectionItemUtils> utils;
    // Without the utilities neither state can be asked, so the list stays as it is.
    if (!utils) return;
    UIDList kept(items.GetDataBase());
    for (int32_t i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        if (!utils->IsLocked(item) && !utils->IsHidden(item)) kept.Append(item.GetUID());
    }
    // Items are only ever dropped, so equal lengths mean an unchanged list and the assignment is
    // skipped.
    if (kept.Length() != items.Length()) items = std::move(kept);
}
