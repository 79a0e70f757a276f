/*
 * Answers where a point falls on the current layout selection and turns a press on a handle into a
 * tracker. HitTestWithHandler starts from HitTestSelectionInRect, which shares HitHandles with
 * HitTestSelectionAtPoint; HitTestItemsAtPoint goes through the layout utilities' own search
 * instead, limited to the selected items. The state they share sits on the selection boss: the
 * layout target lists the items, and the path point selection picks which form of handle shape is
 * asked. A draw-event handler may claim a test before any item is measured. Returned interfaces
 * carry a reference that the caller must release.
 */
#include "hittest/LayoutHitTestSuite.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "gfx/draw_events.h"
#include "gfx/hit_test.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection_item_utils.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "tracking/tracking.h"

QV_REGISTER_IMPLEMENTATION(LayoutHitTestSuite, kLayoutHitTestSuiteImpl)

namespace {

// Draw events through which a draw-event handler may decide a test.
constexpr uint32 kHitTestSelectionInRectEvent = 10559;
constexpr uint32 kHitTestSelectionAtPointEvent = 10560;
constexpr uint32 kHitTestItemsAtPointEvent = 10561;
// The special handles a press on a locked item still takes.
constexpr int32 kSpecialHandleKinds[] = {0, 1, 10, 11, 700};
// The flags handed to the tracker of a press on path points of items that
// are all path-selected.
constexpr int32 kAllPathSelectedFlags = 32;

// The lookup runs from handler class to flags, so a class may appear only once: the first match
// wins. The select-through entries equal their plain counterparts plus 8, 1 becoming 9 and 2
// becoming 10.
struct HandlerFlags {
    int32 flags;
    ClassID handlerClass;
};
constexpr HandlerFlags kHandlerFlags[] = {
    {1, kPtrHitTestHandlerBoss},       {9, kPtrSelectThroughHitTestHandlerBoss},
    {2, kDirSelHitTestHandlerBoss},    {10, kDirSelSelectThroughHitTestHandlerBoss},
    {4, kGroupHitTestHandlerBoss},     {6, kGroupSelectHitTestHandlerBoss},
};

// The square reaches the tolerance to each side, so its edge is twice that: (100, 50) with
// tolerance 3 gives 97, 47, 103, 53.
ZQRect AroundPoint(const ZQPoint& p, int16 tolerance) {
    const ZQReal t = static_cast<ZQReal>(tolerance);
    return {p.x - t, p.y - t, p.x + t, p.y + t};
}

IGeometry* QueryGeometry(const UIDRef& item) {
    IDataBase* db = item.GetDataBase();
    return db ? static_cast<IGeometry*>(db->Instantiate(item.GetUID(), IID_IGEOMETRY)) : nullptr;
}

// Whether a draw-event handler took the test: it then decides it. The host's
// dispatcher hands no item back, so a claimed test answers nothing.
bool Claimed(GraphicsData* gd, uint32 event, IZQUnknown* sender) {
    // With no graphics data or no dispatcher nobody can claim the test, so it counts as unclaimed
    // and the suite measures for itself.
    return gd && gd->drawEventDispatcher && gd->drawEventDispatcher->SendEvent(event, sender, gd, 0);
}

} // namespace

int32 LayoutHitTestSuite::GetHitTestHandlerBossClassToFlags(ClassID handlerClass) {
    for (const HandlerFlags& entry : kHandlerFlags)
        if (entry.handlerClass == handlerClass) return entry.flags;
    QV_ASSERT_FAIL("Missing handlerBossClass value in LayoutHitTestSuite::GetHitTestHandlerBossClassToFlags");
    // HitTestWithHandler does not stop on this 0: it carries on and may still return a tracker,
    // set up with flags 0.
    return 0;
}

bool LayoutHitTestSuite::SelectionEmpty() {
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    InterfacePtr<ILayoutSelectionSuite> suite(
        csb ? static_cast<ILayoutSelectionSuite*>(csb->QueryOwnerInterface(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (suite) return suite->IsSelectionEmpty() != 0;
    // Without the owner's suite the selection itself says whether it holds items.
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    // A selection without a layout target counts as empty, which ends the hit tests before a
    // context is built.
    return !target || !target->HasItems();
}

bool LayoutHitTestSuite::PathMode() const {
    InterfacePtr<IPathPointSelection> points(fBoss, IID_IPATHPOINTSELECTION);
    // Without a path point selection the answer is false, and the handle shapes are asked for in
    // their non-path form.
    return points && points->GetPathSelectionMode();
}

UIDList LayoutHitTestSuite::ItemsWithHandles() const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    UIDList items = target ? target->GetItemList(0, 0) : UIDList();
    Utils<IPathUtils> paths;
    const bool16 pathMode = PathMode() ? 1 : 0;
    // Walking backwards keeps Remove from shifting entries not yet visited: dropping index 1 of
    // three moves the last item to 1, and that one has already been checked.
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        // If the path utilities are missing, no item gets a shape and the list comes back empty.
        InterfacePtr<IHandleShape> shape(paths ? paths->QueryHandleShape(pathMode, items.GetRef(i)) : nullptr);
        if (!shape) items.Remove(i);
    }
    return items;
}

IGeometry* LayoutHitTestSuite::HitHandles(IControlView* view, const ZQPoint& point, PointSelector* selector,
                                          bool16 pathOnly, int16 tolerance, bool outline) {
    if (!view || SelectionEmpty()) return nullptr;
    const UIDList items = ItemsWithHandles();
    NonMarkingZEBGraphicsContext context(view);
    GraphicsData* gd = context.GetGraphicsData();
    ZQPoint windowPoint = point;
    // The transform changes its argument in place, hence the copy. The tolerance is added
    // afterwards, so it is measured in window units and keeps its size on screen at any zoom.
    view->ContentToWindowTransform(windowPoint);
    const ZQRect rect = AroundPoint(windowPoint, tolerance);
    // Callers cannot tell a claimed test from a miss, as both give null.
    if (Claimed(gd, outline ? kHitTestSelectionAtPointEvent : kHitTestSelectionInRectEvent, this)) return nullptr;
    Utils<IPathUtils> paths;
    const bool16 pathMode = PathMode() ? 1 : 0;
    // The item selected last lies on top of the others' handles.
    for (int32 i = items.Length() - 1; paths && i >= 0; --i) {
        InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(pathMode, items.GetRef(i)));
        if (!shape) continue;
        // Stands in where the caller passed no selector, so the shape always has one to write to.
        PointSelector ignored;
        // The outline test needs both answers: the path itself must be hit, and then the path-only
        // handle test must agree. Its selector is thrown away, so only the item is reported.
        const bool16 hit = outline ? shape->HitTestPathImmediate(gd, rect) && shape->HitTest(gd, rect, &ignored, 1)
                                   : shape->HitTest(gd, rect, selector ? selector : &ignored, pathOnly);
        if (hit) return QueryGeometry(items.GetRef(i));
    }
    return nullptr;
}

IGeometry* LayoutHitTestSuite::HitTestSelectionInRect(IControlView* view, const ZQPoint& point,
                                                      PointSelector* selector, bool16 pathOnly, int16 tolerance) {
    return HitHandles(view, point, selector, pathOnly, tolerance, false);
}

IGeometry* LayoutHitTestSuite::HitTestSelectionAtPoint(IControlView* view, const ZQPoint& point, int16 tolerance) {
    // The null selector and the 1 have no effect here, because the outline branch of HitHandles
    // uses its own values for both.
    return HitHandles(view, point, nullptr, 1, tolerance, true);
}

IGeometry* LayoutHitTestSuite::HitTestItemsAtPoint(IControlView* view, const ZQPoint& point, ClassID handlerClass,
                                                   int16 tolerance) {
    if (!view || SelectionEmpty()) return nullptr;
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    UIDList candidates = target ? target->GetItemList(0, 0) : UIDList();
    for (int32 i = candidates.Length() - 1; i >= 0; --i) {
        InterfacePtr<IShape> shape(candidates.GetRef(i), IID_ISHAPE);
        if (!shape) candidates.Remove(i);
    }
    NonMarkingZEBGraphicsContext context(view);
    // The event goes out before the candidate list is checked, so a handler sees the test even
    // when no selected item has a shape.
    if (Claimed(context.GetGraphicsData(), kHitTestItemsAtPointEvent, this)) return nullptr;
    Utils<ILayoutUIUtils> utils;
    if (!utils || candidates.IsEmpty()) return nullptr;
    // The point is passed on in content coordinates, unlike in HitHandles, with the conversion
    // requested through toWindow. Passing the candidates confines the search to selected items.
    InterfacePtr<IUIDListData> hits(utils->HitTestAtPoint(view, &point, nullptr, handlerClass, &candidates, tolerance,
                                                          /*searchSpreads*/ 0, /*usePoint*/ 1, /*toWindow*/ 1,
                                                          /*flags*/ 0));
    const UIDList* list = hits ? hits->GetItemList() : nullptr;
    if (!list || list->IsEmpty()) return nullptr;
    // Only the first entry of the result is reported, however many items were hit.
    return QueryGeometry(list->GetRef(0));
}

ITracker* LayoutHitTestSuite::HitTestWithHandler(IControlView* view, const ZQPoint& point, ClassID handlerClass,
                                                 bool16 drag, int16 tolerance) {
    int32 flags = GetHitTestHandlerBossClassToFlags(handlerClass);
    PointSelector selector;  // (-1, -1, 1): nothing hit
    InterfacePtr<IGeometry> item(HitTestSelectionInRect(view, point, &selector, drag, tolerance));
    // An item alone is not enough: the selector must name a path or a point. Path 0 with point -1
    // goes on, while -1 for both yields no tracker.
    if (!item || (selector.path == -1 && selector.point == -1)) return nullptr;
    const UIDRef ref = ::GetUIDRef(item.get());
    Utils<IGenericHandleDrawUtils> handleUtils;
    // The fallback -1 matches none of the special kinds, so without the utilities a locked item
    // gets only the move tracker.
    const int32 kind = handleUtils ? handleUtils->GetSpecialHandleKind(selector) : -1;
    bool special = false;
    for (int32 k : kSpecialHandleKinds) special = special || kind == k;
    Utils<ISelectionItemUtils> itemUtils;
    const bool locked = itemUtils && itemUtils->IsLocked(ref);
    if (special || !locked) {
        // Path points of items that are all path-selected move together.
        InterfacePtr<IPathPointSelection> points(fBoss, IID_IPATHPOINTSELECTION);
        InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
        InterfacePtr<IPathSelectionSuite> pathSuite(
            csb ? static_cast<IPathSelectionSuite*>(csb->QueryOwnerInterface(IID_IPATHSELECTIONSUITE)) : nullptr);
        if (points && pathSuite && PathMode()) {
            UIDList withPoints;
            points->GetItemsWithSelectedPoints(&withPoints);
            // Starting from false on an empty list keeps the handler's flags when no points are
            // selected. Otherwise a single item that is not path-selected ends the loop and keeps
            // them too.
            bool all = !withPoints.IsEmpty();
            for (int32 i = withPoints.Length() - 1; all && i >= 0; --i)
                all = pathSuite->IsItemPathSelected(withPoints.GetRef(i)) != 0;
            // This replaces the handler's flags rather than adding to them: 9 becomes 32, not 41.
            if (all) flags = kAllPathSelectedFlags;
        }
        // A handle's own tracker comes from its handle shape (the path form
        // while points are selected: a press on an anchor drags it).
        Utils<IPathUtils> paths;
        // The shape must be asked for in the same path mode as in HitHandles, since the selector
        // was filled in by that form.
        InterfacePtr<IHandleShape> shape(paths ? paths->QueryHandleShape(PathMode() ? 1 : 0, ref) : nullptr);
        return shape ? shape->QueryTracker(view, point, flags, selector) : nullptr;
    }
    // A locked item's ordinary handle: the press only moves (which a locked
    // item refuses), never resizes.
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    ITracker* tracker = factory ? factory->QueryTracker(kLayoutWidgetBoss, kMoveTrackerType) : nullptr;
    // The factory's tracker still has to be given its view, whereas the handle shape above
    // receives view and point in its query.
    if (tracker) tracker->SetupTracker(view, nullptr, nullptr);
    return tracker;
}
