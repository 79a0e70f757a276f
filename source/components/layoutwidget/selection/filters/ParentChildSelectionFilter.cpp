#include "selection/filters/ParentChildSelectionFilter.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "sel/selection_item_utils.h"
#include "sel/selection_suites.h"
#include "selection/LayoutSelectionCommon.h"

QV_REGISTER_IMPLEMENTATION(ParentChildSelectionFilter, kParentChildSelectionFilterImpl)

namespace {
// Relatives count when they have handles of their own (they can be selected).
constexpr ZQIID kHandleShapeIID{5835};
} // namespace

ParentChildSelectionFilter::ParentChildSelectionFilter(IZQUnknown* boss) : CZQUnknown(boss) {}

void ParentChildSelectionFilter::FilterSelectList(UIDList& items, int32_t& action, UIDList& current,
                                                  IConcreteSelection*) {
    if (action != Selection::kAddTo) return;
    Utils<ISelectionItemUtils> utils;
    if (!utils) return;
    UIDList relatives(items.GetDataBase());
    for (int32_t i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        const int32_t start = relatives.Length();
        utils->AppendDescendants(item, kHandleShapeIID, &relatives);
        // The walk ends with the item itself when it has handles; only that
        // entry goes, never a descendant that happens to come last.
        if (relatives.Length() > start && relatives.At(relatives.Length() - 1) == item.GetUID())
            relatives.Remove(relatives.Length() - 1);
        utils->AppendAncestors(item, kHandleShapeIID, &relatives);
    }
    layoutselection::SortUnique(relatives);
    layoutselection::Disjoin(relatives, current);
}
