/*
 * Looks up the front view, the session default and the suite for a selection, and compares points
 * for hits and equality. Nothing is cached: each call starts from the current session, view or
 * manager. The two Query functions that return interfaces pass a reference to the caller, who has
 * to release it, usually by holding the result in an InterfacePtr.
 */
#include "refpoint/ReferencePointSupport.h"

#include <cmath>

#include "public/ids/LayoutUIClassIDs.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/layout_target.h"
#include "session/default_ref_point.h"
#include "session/workspace.h"
#include "tracking/interaction_tunables.h"
#include "widgets/control_view.h"

namespace refpoint {

ILayoutControlData* QueryFrontLayoutView() {
    Utils<ILayoutUIUtils> utils;
    return utils ? utils->QueryFrontLayoutControlData() : nullptr;
}

uint32 SessionDefaultPosition(const char* missingText, uint32 fallback) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<IDefaultRefPointPosition> preference(workspace.get(), IID_IDEFAULTREFPOINTPOSITION);
    // A missing session, workspace or preference all end up here, because each lookup passes its
    // null on to the next.
    if (!preference) {
        QV_ASSERT_FAIL("%s", missingText);
        return fallback;
    }
    const uint32 position = preference->GetPosition();
    // A stored value such as a custom position has no meaning without a selection to place it, so
    // only handle positions get through.
    return IsHandlePosition(position) ? position : fallback;
}

IReferencePointSuite* QueryReferencePointSuite(ISelectionManager* manager) {
    if (!manager) return nullptr;
    InterfacePtr<ILayoutTarget> target(static_cast<ILayoutTarget*>(manager->QuerySuite(IID_ILAYOUTTARGET)));
    if (target && target->HasItems())
        if (IZQUnknown* suite = manager->QuerySuite(IID_IREFERENCEPOINTSUITE))
            return static_cast<IReferencePointSuite*>(suite);
    // Also reached when items are selected but their boss offers no reference-point suite.
    InterfacePtr<IReferencePointSuite> empty(
        static_cast<IReferencePointSuite*>(CreateObject(kReferencePointEmptySelectionBoss, IID_IREFERENCEPOINTSUITE,
                                                        GetObjectModelInstance())));
    // Gives the reference to the caller; otherwise the smart pointer would release it on return.
    return empty.forget();
}

bool PressHitsReferencePoint(IControlView* view, const ZQPoint& pasteboard) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    Utils<IReferencePointUtils> utils;
    if (!controlData || !utils || !utils->IsReferencePointShown(controlData.get())) return false;
    // Both points are copied and converted to window coordinates, so the reach stays the same on
    // screen at any zoom. The hit area is a square, edges included.
    ZQPoint symbol = utils->GetPoint(controlData.get()), press = pasteboard;
    view->ContentToWindowTransform(symbol);
    view->ContentToWindowTransform(press);
    return std::abs(symbol.x - press.x) <= kReferencePointPressReach &&
           std::abs(symbol.y - press.y) <= kReferencePointPressReach;
}

// Each axis is compared by itself, and a difference equal to the tolerance already makes the
// points differ.
bool SamePoint(const ZQPoint& a, const ZQPoint& b) {
    return std::abs(a.x - b.x) < kZQRealTolerance && std::abs(a.y - b.y) < kZQRealTolerance;
}

} // namespace refpoint
