/*
 * Chooses the menu name from the number of guides that the item utilities count in the layout
 * target's list.
 */
#include "selection/ContextMenuSuiteLayoutCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "sel/layout_target.h"
#include "sel/selection_item_utils.h"

QV_REGISTER_IMPLEMENTATION(ContextMenuSuiteLayoutCSB, kContextMenuSuiteLayoutCSBImpl)

ContextMenuSuiteLayoutCSB::ContextMenuSuiteLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

ZQString ContextMenuSuiteLayoutCSB::GetContextMenuName() {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    Utils<ISelectionItemUtils> utils;
    // Without a target or the utilities the count is 0, which gives the layout menu; a count of 1
    // or more gives the guide menu.
    const int32_t guides = target && utils ? utils->CountGuides(target->GetItemList(1, 0)) : 0;
    return ZQString(guides != 0 ? "RtMouseGuide" : "RtMouseLayout");
}
