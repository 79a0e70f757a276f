#include "tools/DirectSelectTracker.h"

#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/path_hit_test_utils.h"
#include "gfx/hit_test.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutTrackerAccess.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "tools/ToolSupport.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/handle_shape.h"
#include "widgets/input_state.h"
#include "widgets/tools.h"
#include "widgets/view_hit_test.h"

QV_REGISTER_IMPLEMENTATION(DirectSelectTracker, kDirectSelectTrackerImpl)

namespace {

constexpr ClassID kConvertDirectionToolBoss{99598};
constexpr int32 kSelectThroughBit = 8;


// A press on an item inside a selection that holds its group (or a member
// of it): what encloses it, or what it encloses, leaves the selection, so
// that the item can be selected on its own.
void DeselectRelatives(ILayoutSelectionSuite* suite, const UIDRef& item) {
    if (!suite || suite->IsSelectionEmpty()) return;
    IDataBase* db = item.GetDataBase();
    UIDList descendants(db);
    InterfacePtr<IHierarchy> node(item, IID_IHIERARCHY);
    std::vector<UID> pending;
    for (int32 i = 0; node && i < node->GetChildCount(); ++i) pending.push_back(node->GetChildUID(i));
    while (!pending.empty()) {
        const UID at = pending.back();
        pending.pop_back();
        if (suite->IsItemSelected(at)) descendants.Append(at);
        InterfacePtr<IHierarchy> child(static_cast<IHierarchy*>(db->Instantiate(at, IID_IHIERARCHY)));
        for (int32 i = 0; child && i < child->GetChildCount(); ++i) pending.push_back(child->GetChildUID(i));
    }
    if (!descendants.IsEmpty()) {
        suite->DeselectPageItems(descendants);
        return;
    }
    for (InterfacePtr<IHierarchy> up(node ? node->QueryParent() : nullptr); up; up.reset(up->QueryParent())) {
        const UID at = ::GetUID(up.get());
        if (suite->IsItemSelected(at)) {
            suite->DeselectPageItems(UIDList(db, at));
            return;
        }
    }
}

// A press on an anchor point of `item`: the tracker of its handle shape
// that drags the point (nil when the host's path hit tests find no anchor of
// the item under the press).
ITracker* QueryAnchorPointTracker(IControlView* view, IEvent* event, IGeometry* item, const ZQPoint& start,
                                  int32 flags, IPathSelectionSuite* pathSuite) {
    Utils<IPathHitTestUtils> hits;
    Utils<IPathUtils> paths;
    if (!hits || !paths || !view || !item) return nullptr;
    PointSelector point{-1, -1, PointSelector::kAnchorPoint};
    if (!hits->HitTestAnchorPoint(event->GlobalWhere(), item, &point)) return nullptr;
    const bool16 pathMode = pathSuite && pathSuite->GetPathSelectionMode();
    InterfacePtr<IHandleShape> shape(paths->QueryHandleShape(pathMode, ::GetUIDRef(item)));
    return shape ? shape->QueryTracker(view, start, flags, point) : nullptr;
}

} // namespace

int32 DirectSelectTracker::GetHitTestFlags() const {
    return IsShiftKeyPressed() && IsCommandKeyPressed() && !IsOptionAltKeyPressed() ? 522 : 2;
}

ClassID DirectSelectTracker::GetHitTestHandlerBossClass() const {
    return (GetHitTestFlags() & kSelectThroughBit) ? kDirSelSelectThroughHitTestHandlerBoss
                                                   : kDirSelHitTestHandlerBoss;
}

bool16 DirectSelectTracker::BeginTracking(IEvent* event) {
    if (!event) return 0;
    bool16 handled = 0;
    InterfacePtr<ITracker> sub(ChooseSubTracker(event, handled));
    if (sub) {
        tools::HandOver(this, sub.forget(), event);
        return 0;
    }
    return handled ? 0 : CSelectionTracker::BeginTracking(event);
}

ITracker* DirectSelectTracker::ChooseSubTracker(IEvent* event, bool16& handled) {
    handled = 0;
    RecordPoint(event, true);
    ZQPoint start = GetBeginPasteboard();
    IControlView* view = fView;
    const bool16 shift = event->ShiftKeyDown(), command = event->CmdKeyDown(), option = event->OptionAltKeyDown();

    // 2. The clicks on adornments: the first kind ends the press, the
    // second lets the host's selection tracking run after it.
    {
        tools::PressContext adornments(view);
        bool altHandled = false;
        if (tools::HandleAdornmentClick(view, start, adornments.layoutSuite.get(), shift, option, &altHandled)) {
            handled = 1;
            return nullptr;
        }
        if (altHandled) return nullptr;
    }

    // 3. The active tool and the factory.
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    if (!tool) QV_ASSERT_FAIL("DirectSelectTracker - No active tool?!");
    const ClassID toolClass = tool ? ::GetClass(tool.get()) : ClassID{0};
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    // The host answers no exemption from the Option rule for any event.
    const bool16 optionExempt = 0;

    // 4. Option with the direct selection tool: group selection, or with
    // Command the direction of a path point, before any hit test.
    if (toolClass == kDirectSelectToolBoss && option && !optionExempt) {
        const ClassID type = command ? kConvertDirectionToolBoss : kGroupSelectToolBoss;
        ITracker* tracker = factory ? factory->QueryTracker(kLayoutWidgetBoss, type) : nullptr;
        if (!tracker)
            QV_ASSERT_FAIL(command ? "DirectSelectTracker - can't find a convert direction tracker"
                                   : "DirectSelectTracker - can't find a group select tracker");
        return tracker;
    }

    // 5. Flags and handler class.
    int32 flags = GetHitTestFlags();
    if (shift && command && !option) flags |= kSelectThroughBit;
    const ClassID handlerClass =
        (flags & kSelectThroughBit) ? kDirSelSelectThroughHitTestHandlerBoss : kDirSelHitTestHandlerBoss;

    tools::PressContext context(view);
    ILayoutSelectionSuite* suite = context.layoutSuite.get();

    Utils<ILayoutUIUtils> layoutUtils;
    // 8. The lock icon of a selected item.
    if (layoutUtils && view) {
        const UIDRef locked = layoutUtils->FindItemAtPoint(view, start, 1);
        if (locked.GetUID() != kInvalidUID) {
            tools::SelectClickedItem(suite, locked, shift);
            return nullptr;
        }
    }
    // 9. The lock icon of any item.
    const UIDRef lockHit = layoutUtils && view ? layoutUtils->FindItemAtPoint(view, start, 0) : UIDRef::gNull;

    // 11. Select-through.
    if (command && !shift && !option && !optionExempt) {
        if (ITracker* through = SelectThrough(event, start, suite, flags)) return through;
    }

    // 13. Nothing selected was hit: the spread, then the item under the press.
    tools::MakeClickedSpreadCurrent(this, view, event, UIDRef::gNull, start);
    InterfacePtr<ILayoutViewHitTest> hitTest(view, IID_ILAYOUTVIEWHITTEST);
    InterfacePtr<IGeometry> item(
        hitTest ? static_cast<IGeometry*>(hitTest->QueryHitItem(start, handlerClass, IID_IGEOMETRY, 2)) : nullptr);
    if (!item) {
        if (lockHit.GetUID() != kInvalidUID) {
            tools::SelectClickedItem(suite, lockHit, shift);
            handled = 1;
        }
        return nullptr;
    }
    // A text frame's column stands for the frame.
    Utils<IPageItemTypeUtils> types;
    InterfacePtr<IHierarchy> node(item.get(), IID_IHIERARCHY);
    for (InterfacePtr<IHierarchy> up(node ? node->QueryParent() : nullptr); types && up; up.reset(up->QueryParent()))
        if (types->ContentHitIsItemHit(up.get())) {
            item.reset(static_cast<IGeometry*>(up->QueryInterface(IID_IGEOMETRY)));
            break;
        }
    if (!item) return nullptr;
    const UIDRef itemRef = ::GetUIDRef(item.get());
    if (tools::LiesBelow(itemRef, lockHit)) {
        tools::SelectClickedItem(suite, lockHit, shift);
        handled = 1;
        return nullptr;
    }
    // With something selected, Shift on an item inside another moves the
    // item holding it (a second inner item joins a lone inner one instead).
    if (shift && !command && suite && !suite->IsSelectionEmpty()) {
        InterfacePtr<IGeometry> outer(tools::QueryOuterItemToMove(this, context.manager.get(), item.get()));
        if (outer) return CreateMoveTracker(outer.get(), start, flags, 0, nullptr);
    }
    DeselectRelatives(suite, itemRef);
    // An anchor under the press is dragged on its own.
    if (ITracker* point = QueryAnchorPointTracker(view, event, item.get(), start, flags, context.pathSuite.get()))
        return point;
    Utils<ISelectionUtils> utils;
    InterfacePtr<ILayoutTrackerAccess> access(
        utils && context.manager
            ? static_cast<ILayoutTrackerAccess*>(utils->QuerySuite(IID_ILAYOUTTRACKERACCESS, context.manager.get()))
            : nullptr);
    const bool16 selected = access ? access->IsSelected(this, itemRef.GetUID())
                                   : (suite ? suite->IsItemSelected(itemRef.GetUID()) : 0);
    return CreateMoveTracker(item.get(), start, flags, selected, nullptr);
}
