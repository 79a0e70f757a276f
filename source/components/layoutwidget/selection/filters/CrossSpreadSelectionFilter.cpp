/*
 * Trims the current selection when items are added to it, so that it fits the spread of the new
 * ones; `items` and `action` stay as they are.
 */
#include "selection/filters/CrossSpreadSelectionFilter.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "sel/selection_item_utils.h"
#include "sel/selection_suites.h"

QV_REGISTER_IMPLEMENTATION(CrossSpreadSelectionFilter, kCrossSpreadSelectionFilterImpl)

CrossSpreadSelectionFilter::CrossSpreadSelectionFilter(IZQUnknown* boss) : CZQUnknown(boss) {}

void CrossSpreadSelectionFilter::FilterSelectList(UIDList& items, int32_t& action, UIDList& current,
                                                  IConcreteSelection*) {
    if (action != Selection::kAddTo || items.IsEmpty() || current.IsEmpty()) return;
    InterfacePtr<IHierarchy> hierarchy(items.GetRef(0), IID_IHIERARCHY);
    Utils<ISelectionItemUtils> utils;
    if (!hierarchy || !utils) return;
    // The first added item alone decides the spread, and its root stands for that spread.
    // `current` is changed in place.
    utils->ReduceToSpread(utils->GetRootUID(items.GetRef(0)), &current);
}
