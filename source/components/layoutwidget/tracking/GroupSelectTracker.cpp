#include "tracking/GroupSelectTracker.h"

#include <vector>

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutHitTestSuite.h"
#include "public/interfaces/ILayoutTrackerAccess.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "selection/LayoutSelectionCommon.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/utils.h"
#include "sel/concrete_selection.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/handle_shape.h"
#include "widgets/view_hit_test.h"
#include "tracking/interaction_tunables.h"

QV_REGISTER_IMPLEMENTATION(GroupSelectTracker, kGroupSelectTrackerImpl)

namespace {

// The move flags of a group press, and of a select-through press (Shift and Command).
constexpr int32 kGroupMoveFlags = 4;
constexpr int32 kSelectThroughMoveFlags = 9;

UIDList One(const UIDRef& item) { return UIDList(item.GetDataBase(), item.GetUID()); }

UIDRef RefOf(IZQUnknown* object) { return object ? ::GetUIDRef(object) : UIDRef{}; }

bool HasHandleShape(const UIDRef& item) {
    InterfacePtr<IHandleShape> shape(item, IID_IHANDLESHAPE);
    return shape != nullptr;
}

std::vector<UID> Children(const UIDRef& item) {
    std::vector<UID> children;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) children.push_back(hierarchy->GetChildUID(i));
    return children;
}

// The descendants that carry handle shapes, less the item itself.
std::vector<UID> ShapedDescendants(const UIDRef& item) {
    std::vector<UID> list = layoutselection::Descendants(item, IID_IHANDLESHAPE);
    if (!list.empty() && HasHandleShape(item) && list.back() == item.GetUID()) list.pop_back();
    return list;
}

} // namespace

ClassID GroupSelectTracker::GetHitTestHandlerBossClass() const { return kGroupSelectHitTestHandlerBoss; }

bool GroupSelectTracker::AreChildrenPathSelected(const UIDRef& item, IPathSelectionSuite* paths) const {
    if (!paths) return false;
    // A spline item's own points are its paths, not children.
    Utils<IPageItemTypeUtils> types;
    InterfacePtr<IZQUnknown> object(item, IID_IHIERARCHY);
    if (types && object && types->IsSplineItem(object.get())) return false;
    const std::vector<UID> children = Children(item);
    if (children.empty()) return false;
    for (UID child : children)
        if (!paths->IsItemPathSelected(UIDRef(item.GetDataBase(), child))) return false;
    return true;
}

ITracker* GroupSelectTracker::ChooseForItem(const UIDRef& item, IEvent* event, ILayoutSelectionSuite* suite,
                                            ILayoutTrackerAccess* access, IPathSelectionSuite* paths,
                                            int32 moveFlags) {
    const bool shift = event && event->ShiftKeyDown();
    IDataBase* db = item.GetDataBase();
    auto isSelected = [&](UID uid) { return access && access->IsSelected(this, uid); };
    auto moveTracker = [&](UID uid, bool16 flag) {
        InterfacePtr<IZQUnknown> object(UIDRef(db, uid), IID_IHIERARCHY);
        return CreateMoveTracker(object.get(), fStartPoint, moveFlags, flag, nullptr);
    };
    auto selectAlone = [&](UID uid) {
        if (suite) suite->SelectPageItems(UIDList(db, uid), Selection::kReplace, Selection::kDontScroll);
        // The level shows as all the points of what it holds. A group's
        // groups take no points: what takes them are the items with paths
        // at any depth below it (handing the path suite the groups would
        // select no point and leave the level selected by nothing).
        UIDList list(db);
        for (UID c : layoutselection::Descendants(UIDRef(db, uid), IID_IPATHGEOMETRY))
            if (c != uid) list.Append(c);
        if (paths && !list.IsEmpty()) paths->ReplaceByItems(list, 1);
    };

    // The levels: the enclosing groups (nearest first); for an item that is
    // in none, the items inside it, outermost first.
    std::vector<UID> levels = layoutselection::Ancestors(item, IID_IHANDLESHAPE);
    if (levels.empty()) {
        levels = ShapedDescendants(item);
        std::reverse(levels.begin(), levels.end());
    }
    size_t stop = levels.size();
    for (size_t i = 0; i < levels.size() && stop == levels.size(); ++i)
        if (isSelected(levels[i]) || AreChildrenPathSelected(UIDRef(db, levels[i]), paths)) stop = i;

    if (stop == levels.size()) {
        const bool wasSelected = isSelected(item.GetUID());
        // Path points under the press are the host's path utilities' to find,
        // which it does not offer: the item is taken as a whole.
        if (wasSelected && !shift && !levels.empty()) {
            selectAlone(levels.front());
            return moveTracker(levels.front(), 1);
        }
        // The press selects the item (Shift adds it): the move tracker that
        // takes the press from here moves what is selected.
        if (!wasSelected && suite)
            suite->SelectPageItems(One(item), shift ? Selection::kAddTo : Selection::kReplace, Selection::kDontScroll);
        return moveTracker(item.GetUID(), wasSelected ? 1 : 0);
    }
    if (!shift) {
        size_t next = stop + 1;
        while (next < levels.size() && AreChildrenPathSelected(UIDRef(db, levels[next]), paths)) ++next;
        if (next < levels.size()) {
            selectAlone(levels[next]);
            return moveTracker(levels[next], 1);
        }
    }
    return moveTracker(levels[stop], 1);
}

bool16 GroupSelectTracker::BeginTracking(IEvent* event) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && fView ? utils->QueryViewSelectionManager(fView) : nullptr);
    auto suiteOf = [&](const ZQIID& iid) { return manager ? utils->QuerySuite(iid, manager.get()) : nullptr; };
    InterfacePtr<ILayoutSelectionSuite> suite(static_cast<ILayoutSelectionSuite*>(suiteOf(IID_ILAYOUTSELECTIONSUITE)));
    InterfacePtr<ILayoutTrackerAccess> access(static_cast<ILayoutTrackerAccess*>(suiteOf(IID_ILAYOUTTRACKERACCESS)));
    InterfacePtr<IPathSelectionSuite> paths(static_cast<IPathSelectionSuite*>(suiteOf(IID_IPATHSELECTIONSUITE)));
    // Only the page items take part; handing the same list again would
    // deselect what the presses climb through.
    const std::vector<ClassID> layoutOnly{kConcreteLayoutSelectionBoss};
    if (manager && manager->GetConcreteSelectionClasses() != layoutOnly) manager->SetConcreteSelectionClasses(layoutOnly);
    const POINT global = event ? event->GlobalWhere() : POINT{0, 0};
    fStartPoint = GlobalToPasteboard(ZQPoint{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)});

    const bool shift = event && event->ShiftKeyDown(), command = event && event->CmdKeyDown();
    int32 moveFlags = kGroupMoveFlags;
    ClassID handlerClass = kGroupHitTestHandlerBoss;
    if (shift && command) {
        moveFlags = kSelectThroughMoveFlags;
        handlerClass = kPtrSelectThroughHitTestHandlerBoss;
    }

    InterfacePtr<IConcreteSelection> csb(manager ? manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss)
                                                 : nullptr);
    InterfacePtr<ILayoutHitTestSuite> hits(csb.get(), IID_ILAYOUTHITTESTSUITE);
    UIDRef item;
    // A handle or a path point of the selection under the press. The handle
    // shapes offer no trackers of their own yet, so the item is taken.
    if (hits) {
        PointSelector selector;
        InterfacePtr<IGeometry> handle(hits->HitTestSelectionInRect(fView, fStartPoint, &selector, 0, kPressTolerance));
        item = RefOf(handle.get());
    }
    // A selected item under the press.
    if (item.GetUID() == kInvalidUID && hits) {
        InterfacePtr<IGeometry> selected(hits->HitTestSelectionAtPoint(fView, fStartPoint, kPressTolerance));
        item = RefOf(selected.get());
    }
    InterfacePtr<ITracker> tracker;
    if (item.GetUID() == kInvalidUID) {
        Utils<ISpreadPointUtils> spreads;
        const UID spread = spreads ? spreads->GetSpreadUnderPoint(fView, fStartPoint) : kInvalidUID;
        if (spread != kInvalidUID) {
            layoutselection::MakeSpreadCurrent(fView, spread);
            fStartPoint = GlobalToPasteboard(ZQPoint{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)});
        }
        InterfacePtr<ILayoutViewHitTest> viewHit(fView, IID_ILAYOUTVIEWHITTEST);
        InterfacePtr<IZQUnknown> hit(
            viewHit ? viewHit->QueryHitItem(fStartPoint, handlerClass, IID_IGEOMETRY, kPressTolerance) : nullptr);
        item = RefOf(hit.get());
        if (item.GetUID() != kInvalidUID && suite && !suite->IsSelectionEmpty() && shift) {
            // Shift on an item: its selected insides leave the selection.
            UIDList inside(item.GetDataBase());
            for (UID uid : ShapedDescendants(item))
                if (access && access->IsSelected(this, uid)) inside.Append(uid);
            if (!inside.IsEmpty()) suite->DeselectPageItems(inside);
        }
    }
    if (item.GetUID() != kInvalidUID)
        tracker.reset(ChooseForItem(item, event, suite.get(), access.get(), paths.get(), moveFlags));
    if (!tracker) return CSelectionTracker::BeginTracking(event);
    if (!tracker->BeginTracking(event)) return 0;  // the one it made goes with `tracker`
    tracker.forget();  // it tracks now: the machinery holds it
    return 0;
}
