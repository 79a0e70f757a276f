#include "tracking/LayoutSelectionTracker.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "doc/path_hit_test_utils.h"
#include "ids/host_iids.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/view_hit_test.h"
#include "tracking/interaction_tunables.h"

QV_REGISTER_IMPLEMENTATION(LayoutSelectionTracker, kLayoutSelectionTrackerImpl)

namespace {


// A suite of the selection of the tracker's view, with a reference.
template <typename Suite>
InterfacePtr<Suite> ViewSuite(IControlView* view, const ZQIID& iid) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && view ? utils->QueryViewSelectionManager(view) : nullptr);
    return InterfacePtr<Suite>(manager ? static_cast<Suite*>(utils->QuerySuite(iid, manager.get())) : nullptr);
}

} // namespace

bool LayoutSelectionTracker::PathSelectionMode() const {
    InterfacePtr<IPathSelectionSuite> paths = ViewSuite<IPathSelectionSuite>(fView, IID_IPATHSELECTIONSUITE);
    return paths && paths->GetPathSelectionMode();
}

int32 LayoutSelectionTracker::GetHitTestFlags() const { return PathSelectionMode() ? 2 : 1; }

ClassID LayoutSelectionTracker::GetHitTestHandlerBossClass() const {
    return PathSelectionMode() ? kDirSelHitTestHandlerBoss : kPtrHitTestHandlerBoss;
}

void LayoutSelectionTracker::Initialize() {
    CSelectionTracker::Initialize();
    fStartPoint = GlobalToPasteboard(GetBeginGlobal());
}

bool16 LayoutSelectionTracker::DoBeginTracking(IEvent* event) {
    Initialize();
    InterfacePtr<ILayoutSelectionSuite> suite = ViewSuite<ILayoutSelectionSuite>(fView, IID_ILAYOUTSELECTIONSUITE);
    // The path points and then the segments of the selected paths under the
    // press come first: the one found is selected alone.
    InterfacePtr<IPathSelectionSuite> paths = ViewSuite<IPathSelectionSuite>(fView, IID_IPATHSELECTIONSUITE);
    Utils<IPathHitTestUtils> pathHits;
    if (event && paths && pathHits && paths->GetPathSelectionMode()) {
        const POINT global = event->GlobalWhere();
        auto selectAlone = [&](const UIDRef& item, int32 first, int32 second, int32 kind) {
            if (suite) suite->SelectPageItems(UIDList(item), Selection::kReplace, Selection::kDontScroll);
            PathSelectionList one(item.GetDataBase());
            one.Add(item, {PointSelector{first, second, kind, 0}});
            paths->ReplacePathSelection(one, 0);
        };
        UIDRef item;
        int32 first = -1, second = -1;
        if (pathHits->HitTestSelectedPoint(global, 1, &item, &first, &second, kPressTolerance, 1, 2)) {
            selectAlone(item, first, second, PointSelector::kAnchorPoint);
            return 0;
        }
        if (pathHits->HitTestSelectedSegment(global, 1, &item, &first, &second, 0, kPressTolerance, 1, 2)) {
            selectAlone(item, first, second, PointSelector::kSegment);
            return 0;
        }
    }
    InterfacePtr<ILayoutViewHitTest> hitTest(fView, IID_ILAYOUTVIEWHITTEST);
    InterfacePtr<IZQUnknown> hit(
        hitTest ? hitTest->QueryHitItemAt(fStartPoint, GetHitTestHandlerBossClass(), IID_IGEOMETRY, kPressTolerance)
                : nullptr);
    // Nothing hit: the host's selection tracker follows, with its marquee.
    if (!hit) return CSelectionTracker::DoBeginTracking(event);
    // A press on a guide is taken without selecting.
    InterfacePtr<IZQUnknown> guide(hit.get(), IID_IGUIDEDATA);
    if (guide) return 0;
    // Shift adds to the selection (or takes out): the host's click does that,
    // and a drag from there moves.
    if (event && event->ShiftKeyDown()) return CSelectionTracker::DoBeginTracking(event);
    const UIDRef item = ::GetUIDRef(hit.get());
    if (suite && item.GetUID() != kInvalidUID)
        suite->SelectPageItems(UIDList(item.GetDataBase(), item.GetUID()), Selection::kReplace,
                               Selection::kDontScroll);
    // The item is selected; the host's tracker stays for the press, so that
    // a drag from the item moves it.
    return CSelectionTracker::DoBeginTracking(event);
}
