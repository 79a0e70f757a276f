/*
 * Strips locked and hidden items from a list about to be selected, whatever the action, without
 * touching the current selection.
 */
#include "selection/filters/HiddenLockedSelectionFilter.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "sel/selection_item_utils.h"

QV_REGISTER_IMPLEMENTATION(HiddenLockedSelectionFilter, kHiddenLockedSelectionFilterImpl)

HiddenLockedSelectionFilter::HiddenLockedSelectionFilter(IZQUnknown* boss) : CZQUnknown(boss) {}

// Goes through the virtual FilterItems, so a subclass can change what is removed and keep this
// entry point.
void HiddenLockedSelectionFilter::FilterSelectList(UIDList& items, int32_t&, UIDList&, IConcreteSelection*) {
    FilterItems(items);
}

void HiddenLockedSelectionFilter::FilterItems(UIDList& items) {
    // Locked or hidden items, each layer and parent asked once for all.
    Utils<ISelectionItemUtils> utils;
    if (utils) utils->RemoveLockedAndHidden(&items);
}
