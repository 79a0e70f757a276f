/*
 * Answers point hit queries for a layout view by passing them to the layout utilities. Both public
 * queries go through one private routine and differ only in the flag that says whether spreads are
 * searched too, so a change to the shared arguments affects both.
 */
#include "view/LayoutControlViewHelper.h"

#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "om/utils.h"

QV_REGISTER_IMPLEMENTATION(LayoutControlViewHelper, kLayoutControlViewHelperImpl)

IZQUnknown* LayoutControlViewHelper::QueryHitItem(const ZQPoint* point, ClassID handlerClass, const ZQIID* resultIID,
                                                  int16 tolerance, bool16 searchSpreads) {
    Utils<ILayoutUIUtils> utils;
    // Without the layout utilities the answer is nil, so a nil result alone does not tell a caller
    // that nothing lies under the point.
    if (!utils) return nullptr;
    return utils->QueryHitItemAtPoint(this, point, nullptr, handlerClass, resultIID, tolerance, searchSpreads,
                                      /*usePoint*/ 1);
}

IZQUnknown* LayoutControlViewHelper::QueryHitTestItem(const ZQPoint* point, ClassID handlerClass,
                                                      const ZQIID* resultIID, int16 tolerance) {
    return QueryHitItem(point, handlerClass, resultIID, tolerance, /*searchSpreads*/ 0);
}

IZQUnknown* LayoutControlViewHelper::QueryHitTestItemInSpreads(const ZQPoint* point, ClassID handlerClass,
                                                               const ZQIID* resultIID, int16 tolerance) {
    return QueryHitItem(point, handlerClass, resultIID, tolerance, /*searchSpreads*/ 1);
}
