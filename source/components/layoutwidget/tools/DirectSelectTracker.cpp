#include "tools/DirectSelectTracker.h"

#include <algorithm>
#include <array>

#include "doc/database.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "doc/path_hit_test_utils.h"
#include "gfx/hit_test.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/interfaces/ILayoutTrackerAccess.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "handles/HandleTrackerTable.h"
#include "tools/PressRules.h"
#include "tools/ToolSupport.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/handle_shape.h"
#include "widgets/input_services.h"
#include "widgets/input_state.h"
#include "widgets/tools.h"
#include "widgets/view_hit_test.h"

QV_REGISTER_IMPLEMENTATION(DirectSelectTracker, kDirectSelectTrackerImpl)

namespace {

constexpr ClassID kConvertDirectionToolBoss{99598};
using tools::kRolloverContext;
using tools::kRolloverTrackerType;
using tools::kSelectThroughBit;
// The list options under which the tracker access names the items a press
// moves with the selection.
constexpr int32 kMoveListOption = 1, kMoveListNarrowing = 28171;

bool NothingHit(const PointSelector& p) { return p.path == -1 && p.point == -1; }

IGeometry* QueryGeometry(IDataBase* db, UID uid) {
    return db && uid != kInvalidUID ? static_cast<IGeometry*>(db->Instantiate(uid, IID_IGEOMETRY)) : nullptr;
}

// The page items enclosing `item` that carry handles of their own, outermost
// first, and the item itself last when it carries them.
std::vector<UID> EnclosingWithHandles(IGeometry* item) {
    std::vector<UID> out;
    InterfacePtr<IHierarchy> node(item, IID_IHIERARCHY);
    for (InterfacePtr<IHierarchy> at(node.get(), IID_IHIERARCHY); at; at.reset(at->QueryParent())) {
        InterfacePtr<IHandleShape> shape(at.get(), IID_IHANDLESHAPE);
        if (shape) out.push_back(::GetUID(at.get()));
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// The page items inside `item` that carry handles, depth first in child
// order.
std::vector<UID> InsideWithHandles(IGeometry* item) {
    std::vector<UID> out;
    IDataBase* db = ::GetDataBase(item);
    InterfacePtr<IHierarchy> node(item, IID_IHIERARCHY);
    if (!db || !node) return out;
    std::vector<UID> pending;
    for (int32 i = node->GetChildCount() - 1; i >= 0; --i) pending.push_back(node->GetChildUID(i));
    while (!pending.empty()) {
        const UID at = pending.back();
        pending.pop_back();
        InterfacePtr<IHandleShape> shape(static_cast<IHandleShape*>(db->Instantiate(at, IID_IHANDLESHAPE)));
        if (shape) out.push_back(at);
        InterfacePtr<IHierarchy> child(static_cast<IHierarchy*>(db->Instantiate(at, IID_IHIERARCHY)));
        for (int32 i = child ? child->GetChildCount() - 1 : -1; i >= 0; --i) pending.push_back(child->GetChildUID(i));
    }
    return out;
}

// The path hits of a press on an item, through the host's path hit tests:
// an anchor of its paths, one of its segments, its outline, each within two
// window pixels. Without the hit tests nothing is hit.
struct PathHits {
    IControlView* view;
    POINT global;
    // An anchor point under the press: `point` receives (path, point, anchor).
    bool Anchor(IGeometry* item, PointSelector* point) const {
        Utils<IPathHitTestUtils> hits;
        return hits && hits->HitTestAnchorPoint(global, item, point);
    }
    // A segment under the press: `point` receives (path, segment, its kind
    // unchanged).
    bool Segment(IGeometry* item, PointSelector* point) const {
        Utils<IPathHitTestUtils> hits;
        return hits && hits->HitTestSegment(global, item, &point->path, &point->point, 0, kPathPressTolerance);
    }
    // The item's outline under the press.
    bool Outline(IGeometry* item, const ZQPoint& start) const {
        Utils<IPathHitTestUtils> hits;
        return hits && view && hits->HitTestPath(view, item, start, kPathPressTolerance);
    }
};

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

namespace {

// A press on an unselected item while something is selected: Shift on an
// item inside another gives the move tracker of the item holding it;
// otherwise the items enclosing it leave the selection (failing that, the
// first selected item inside it does) and the answer is nil.
ITracker* AdjustSelectionAround(DirectSelectTracker* self, IGeometry* item, const ZQPoint& start, int32 flags,
                                ISelectionManager* manager, ILayoutSelectionSuite* suite, ILayoutTrackerAccess* access,
                                bool16 shift, bool16 command) {
    // Shift on an item inside another adds the item holding it, unless the
    // selection is one such inner item alone.
    Utils<IPageItemTypeUtils> types;
    if (shift && !command && types && types->IsNestedItem(item)) {
        InterfacePtr<IGeometry> outer(tools::QueryOuterItemToMove(self, manager, item));
        if (outer) return self->CreateMoveTracker(outer.get(), start, flags, 0, nullptr);
    }
    // Otherwise what encloses the item leaves the selection, so that the item
    // can be selected on its own; failing that, the first selected item
    // inside it does.
    IDataBase* db = ::GetDataBase(item);
    auto selected = [&](UID uid) { return access ? access->IsSelected(self, uid) : suite->IsItemSelected(uid); };
    const std::vector<UID> enclosing = EnclosingWithHandles(item);
    UIDList leaving(db);
    for (size_t i = 0; i + 1 < enclosing.size(); ++i)
        if (selected(enclosing[i])) leaving.Append(enclosing[i]);
    if (!leaving.IsEmpty()) {
        suite->DeselectPageItems(leaving);
        return nullptr;
    }
    for (UID inside : InsideWithHandles(item))
        if (selected(inside)) {
            suite->DeselectPageItems(UIDList(db, inside));
            break;
        }
    return nullptr;
}

// Command alone with the direct selection tool on an item whose parent has
// paths of its own: the move tracker of the parent (kept selected as it is
// when `keepWhenPointed` and it has selected points); else nil.
ITracker* ParentMoveTracker(DirectSelectTracker* self, IGeometry* item, const ZQPoint& start, int32 flags,
                            IPathSelectionSuite* pathSuite, bool directTool, bool16 shift, bool16 command,
                            bool16 keepWhenPointed) {
    // Command alone with this tool on an item of a path holder moves the
    // holder (a compound path's, for one).
    if (!(command && !shift && directTool)) return nullptr;
    InterfacePtr<IHierarchy> node(item, IID_IHIERARCHY);
    IDataBase* db = ::GetDataBase(item);
    const UID parent = node ? node->GetParentUID() : kInvalidUID;
    InterfacePtr<IPathGeometry> parentPaths(
        db && parent != kInvalidUID ? static_cast<IPathGeometry*>(db->Instantiate(parent, IID_IPATHGEOMETRY))
                                    : nullptr);
    if (!parentPaths || parentPaths->GetNumPaths() <= 0) return nullptr;
    bool16 keep = 0;
    if (keepWhenPointed) {
        UIDList pointed(db);
        if (pathSuite) pathSuite->GetItemsWithSelectedPoints(&pointed);
        keep = pointed.Contains(parent) ? 1 : 0;
    }
    InterfacePtr<IGeometry> holder(QueryGeometry(db, parent));
    return holder ? self->CreateMoveTracker(holder.get(), start, flags, keep, nullptr) : nullptr;
}

} // namespace

namespace {

using tools::PressStep;

// A press of the direct selection tool, as its rules see it.
struct DirectPress : tools::Press {
    DirectPress(DirectSelectTracker* tracker, IControlView* view, IEvent* event, const ZQPoint& start)
        : tools::Press(view, event, start), self(tracker), global(event->GlobalWhere()) {}
    DirectSelectTracker* self;
    POINT global;
    // The press was handled without a tracker: the host's selection
    // tracking does not run after it.
    bool16 handled = 0;
    // The active tool, the tracker factory and whether the host takes this
    // press's Option key for a gesture of its own.
    ClassID toolClass{0};
    bool directTool = false;
    InterfacePtr<ITrackerFactory> factory{GetExecutionContextSession(), IID_ITRACKERFACTORY};
    bool optionExempt = false;
    int32 flags = 0;
    ClassID handlerClass{0};
    // The item with rollover feedback a rollover tool's tracker would take.
    Utils<IGenericHandleDrawUtils> handleUtils;
    bool16 rolloverHit = 0;
    UIDRef rolloverItem = UIDRef::gNull;
    // Whether the selection shows its path points.
    bool16 pathMode = 0;
    Utils<IPathUtils> paths;
    // The selected item under the press (nil: none), and the view the
    // later hit tests ask.
    InterfacePtr<IGeometry> hit;
    InterfacePtr<IControlView> view2;
    // What the press does to a selected item: the handle it presses, and
    // whether that handle's tracker or the parent's move comes next.
    PointSelector handle{-1, 99, PointSelector::kSegment};
    bool toHandle = false;
    bool16 keepSelected = 0;
    // The unselected item under the press (nil: none).
    InterfacePtr<IGeometry> item;

    PathHits Hits() const { return PathHits{view2.get(), global}; }
    // The rollover tool's tracker, when the press is on its item; nil otherwise.
    ITracker* RolloverTracker() {
        if (!rolloverHit || !handleUtils) return nullptr;
        return handleUtils->QueryRolloverTracker(event, view, rolloverItem, UIDRef::gNull, kRolloverContext,
                                                 kRolloverTrackerType);
    }
    ITracker* MoveTracker(IZQUnknown* of, bool16 keep) const {
        return self->CreateMoveTracker(of, start, flags, keep, nullptr);
    }
    // A locked item moves by the locked item's tracker (it shows why it does not).
    ITracker* LockedMoveTracker(IGeometry* of) const {
        InterfacePtr<ILockState> lock(of, IID_ILOCKSTATE);
        if (!lock || !lock->IsLocked() || !factory) return nullptr;
        const handles::HandleTracker pair = handles::TrackerForHandle(handles::HandleKind::kLockedItem, false);
        return factory->QueryTracker(pair.context, pair.type);
    }
    // A lock icon lying in front of `of` takes the press.
    bool LockIconInFront(IGeometry* of) {
        if (!tools::LiesBelow(::GetUIDRef(of), lockHit)) return false;
        tools::SelectClickedItem(suite, lockHit, shift);
        handled = 1;
        return true;
    }
    // Settles the press with `tracker` when there is one.
    PressStep Take(ITracker* tracker) {
        if (!tracker) return PressStep::kNext;
        sub.reset(tracker);
        return PressStep::kDone;
    }
    // Settles the press as handled, with no tracker.
    PressStep Handled() {
        handled = 1;
        return PressStep::kDone;
    }
};

// The clicks on adornments: the first kind ends the press; the second lets
// the host's selection tracking run after it.
PressStep ClickAdornments(DirectPress& p) {
    bool altHandled = false;
    if (tools::HandleAdornmentClick(p.view, p.start, p.suite, p.shift, p.option, &altHandled)) return p.Handled();
    return altHandled ? PressStep::kDone : PressStep::kNext;
}

PressStep FindTheActiveTool(DirectPress& p) {
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    if (!tool) QV_ASSERT_FAIL("DirectSelectTracker - No active tool?!");
    p.toolClass = tool ? ::GetClass(tool.get()) : ClassID{0};
    p.directTool = p.toolClass == kDirectSelectToolBoss;
    Utils<IEventValueUtils> eventValues;
    int32 scratch = 0;
    p.optionExempt = eventValues && eventValues->TakesOptionKey(p.event, &scratch, 0);
    return PressStep::kNext;
}

// Option with the direct selection tool: group selection, or with Command
// the direction of a path point, before any hit test.
PressStep PressWithOption(DirectPress& p) {
    if (!(p.directTool && p.option && (p.command || !p.optionExempt))) return PressStep::kNext;
    const ClassID type = p.command ? kConvertDirectionToolBoss : kGroupSelectToolBoss;
    p.sub.reset(p.factory ? p.factory->QueryTracker(kLayoutWidgetBoss, type) : nullptr);
    if (!p.sub)
        QV_ASSERT_FAIL(p.command ? "DirectSelectTracker - can't find a convert direction tracker"
                                 : "DirectSelectTracker - can't find a group select tracker");
    return PressStep::kDone;
}

// The flags and the handler class, with select-through when the keys say so.
PressStep SettleTheFlags(DirectPress& p) {
    p.flags = p.self->GetHitTestFlags();
    if (p.shift && p.command && !p.option) p.flags |= kSelectThroughBit;
    p.handlerClass = (p.flags & kSelectThroughBit) ? kDirSelSelectThroughHitTestHandlerBoss : kDirSelHitTestHandlerBoss;
    return PressStep::kNext;
}

// Under a rollover tool of another plug-in a Command-press on an item with
// rollover feedback may go to that tool's rollover tracker.
PressStep FindTheRolloverItem(DirectPress& p) {
    if (!p.command || p.option || !p.handleUtils || !tools::IsRolloverTool(p.toolClass)) return PressStep::kNext;
    const int16 hitFlags = 6;
    const bool16 requireItem = 1;
    p.rolloverHit = p.handleUtils->HitTestRolloverItem(p.view, p.global, hitFlags, requireItem, p.rolloverItem);
    return PressStep::kNext;
}

PressStep ReadThePathMode(DirectPress& p) {
    p.pathMode = p.context.pathSuite && p.context.pathSuite->GetPathSelectionMode() ? 1 : 0;
    return PressStep::kNext;
}

// A handle or path point of the selection; an outline hit counts only with
// Command.
PressStep PressSelectionHandleOrPoint(DirectPress& p) {
    if (!p.context.hitTest || !p.view) return PressStep::kNext;
    PointSelector point{-1, -1, 1};
    p.hit.reset(p.context.hitTest->HitTestSelectionInRect(p.view, p.start, &point, 0, kPressTolerance));
    if (p.hit && NothingHit(point) && !p.command) p.hit.reset();
    if (!p.hit) return PressStep::kNext;
    if (p.Take(p.LockedMoveTracker(p.hit.get())) == PressStep::kDone) return PressStep::kDone;
    InterfacePtr<IHandleShape> shape(p.paths ? p.paths->QueryHandleShape(p.pathMode, ::GetUIDRef(p.hit.get())) : nullptr);
    if (!shape) return PressStep::kNext;
    if (p.command && NothingHit(point)) return p.Take(p.MoveTracker(p.hit.get(), 1));
    if (PressStep::kDone == p.Take(p.RolloverTracker())) return PressStep::kDone;
    return p.Take(shape->QueryTracker(p.view, p.start, p.flags, point));
}

// Select-through: Command alone, unless the host takes the Option key.
PressStep PressSelectThrough(DirectPress& p) {
    if (!p.command || p.shift || p.option || p.optionExempt) return PressStep::kNext;
    return p.Take(p.self->SelectThrough(p.event, p.start, p.suite, p.flags));
}

// A selected item under the press: with Command the one a walk finds, else
// the one whose outline lies there.
PressStep FindSelectedItemUnderThePress(DirectPress& p) {
    p.view2.reset(p.self->QueryControlView());
    if (!p.context.hitTest || !p.view2) return PressStep::kNext;
    if (p.command && !p.shift)
        p.hit.reset(p.context.hitTest->HitTestItemsAtPoint(p.view2.get(), p.start, p.handlerClass, kPressTolerance));
    if (!p.hit) p.hit.reset(p.context.hitTest->HitTestSelectionAtPoint(p.view2.get(), p.start, kPressTolerance));
    return PressStep::kNext;
}

// Nothing selected under the press: the spread under it becomes the view's
// current one, and the item there is looked for. Where there is none, a
// selected item a walk finds moves (or the rollover tool's tracker runs),
// unless a lock icon under the press is clicked instead.
PressStep FindTheItemUnderThePress(DirectPress& p) {
    if (p.hit) return PressStep::kNext;
    tools::MakeClickedSpreadCurrent(p.self, p.view2.get(), p.event, UIDRef::gNull, p.start);
    InterfacePtr<ILayoutViewHitTest> viewHitTest(p.view2.get(), IID_ILAYOUTVIEWHITTEST);
    p.item.reset(viewHitTest ? static_cast<IGeometry*>(
                                   viewHitTest->QueryHitItem(p.start, p.handlerClass, IID_IGEOMETRY, kPressTolerance))
                             : nullptr);
    if (!p.item) {
        InterfacePtr<IGeometry> walked(p.context.hitTest && p.view2 ? p.context.hitTest->HitTestItemsAtPoint(
                                                                          p.view2.get(), p.start, p.handlerClass,
                                                                          kPressTolerance)
                                                                    : nullptr);
        InterfacePtr<ITracker> tracker(p.RolloverTracker());
        if (!tracker && walked) tracker.reset(p.MoveTracker(walked.get(), 1));
        if (p.lockHit.GetUID() != kInvalidUID) {
            tools::SelectClickedItem(p.suite, p.lockHit, p.shift);
            return p.Handled();
        }
        p.sub = std::move(tracker);
        return PressStep::kDone;
    }
    // A text frame's column stands for the frame.
    Utils<IPageItemTypeUtils> types;
    InterfacePtr<IHierarchy> node(p.item.get(), IID_IHIERARCHY);
    for (InterfacePtr<IHierarchy> up(node ? node->QueryParent() : nullptr); types && up; up.reset(up->QueryParent()))
        if (types->ContentHitIsItemHit(up.get())) {
            p.item.reset(static_cast<IGeometry*>(up->QueryInterface(IID_IGEOMETRY)));
            break;
        }
    return p.item ? PressStep::kNext : PressStep::kDone;
}

// The unselected item: a lock icon in front of it wins; the selection around
// it is adjusted; a press on one of its anchors or segments goes to its
// points' tracker; Command alone moves its parent; else it moves, kept
// selected when the selection moves it anyway.
PressStep PressTheUnselectedItem(DirectPress& p) {
    if (!p.item) return PressStep::kNext;
    IGeometry* item = p.item.get();
    const UIDRef itemRef = ::GetUIDRef(item);
    if (p.LockIconInFront(item)) return PressStep::kDone;
    if (p.suite && !p.suite->IsSelectionEmpty() &&
        p.Take(AdjustSelectionAround(p.self, item, p.start, p.flags, p.context.manager.get(), p.suite,
                                     p.context.trackerAccess.get(), p.shift, p.command)) == PressStep::kDone)
        return PressStep::kDone;
    IPathSelectionSuite* pathSuite = p.context.pathSuite.get();
    if (!(pathSuite && pathSuite->IsItemPathSelected(itemRef))) {
        InterfacePtr<IHandleShape> shape(p.paths ? p.paths->QueryItemHandleShape(p.pathMode, item) : nullptr);
        PointSelector point{-1, -1, 1};
        const PathHits hits = p.Hits();
        if (shape && hits.Anchor(item, &point)) {
            if (p.Take(p.RolloverTracker()) == PressStep::kDone) return PressStep::kDone;
            if (p.Take(shape->QueryTracker(p.view2.get(), p.start, p.flags, point)) == PressStep::kDone)
                return PressStep::kDone;
        } else if (shape && hits.Segment(item, &point)) {
            if (p.Take(p.RolloverTracker()) == PressStep::kDone) return PressStep::kDone;
            const PointSelector segment{point.path, point.point, PointSelector::kSegment};
            if (p.Take(shape->QueryTracker(p.view2.get(), p.start, p.flags, segment)) == PressStep::kDone)
                return PressStep::kDone;
        }
    }
    if (p.Take(ParentMoveTracker(p.self, item, p.start, p.flags, pathSuite, p.directTool, p.shift, p.command, 0)) ==
        PressStep::kDone)
        return PressStep::kDone;
    if (p.Take(p.RolloverTracker()) == PressStep::kDone) return PressStep::kDone;
    ILayoutTrackerAccess* access = p.context.trackerAccess.get();
    const int32 option1 = kMoveListOption, option2 = kMoveListNarrowing;
    UIDList moving(itemRef.GetDataBase());
    if (access) access->GetUIDList(moving, p.self, &option1, &option2);
    const bool16 keep = (access && access->IsSelected(p.self, itemRef.GetUID())) || moving.Contains(itemRef.GetUID());
    p.Take(p.MoveTracker(item, keep));
    return PressStep::kDone;
}

// A selected item under the press: a lock icon in front of it wins; a
// locked item moves by the locked item's tracker.
PressStep PressLockedSelectedItem(DirectPress& p) {
    if (!p.hit) return PressStep::kNext;
    if (p.LockIconInFront(p.hit.get())) return PressStep::kDone;
    return p.Take(p.LockedMoveTracker(p.hit.get()));
}

// How much of the selected item's paths is selected decides what a press on
// its outline does to its points: they are selected (or, with Shift, taken
// out) as a whole path first, and the press may end there. A press on one of
// its segments goes to that segment.
PressStep PressSelectedItemOutline(DirectPress& p) {
    if (!p.hit) return PressStep::kNext;
    IPathSelectionSuite* pathSuite = p.context.pathSuite.get();
    const UIDRef hitRef = ::GetUIDRef(p.hit.get());
    const UIDList hitList(hitRef.GetDataBase(), hitRef.GetUID());
    Utils<IPageItemTypeUtils> types;
    const bool16 wholePath = pathSuite && pathSuite->IsItemPathSelected(hitRef) ? 1 : 0;
    p.keepSelected = (types && types->IsGuideItem(hitRef)) || wholePath ? 1 : 0;
    const int32 state = wholePath ? 2 : (pathSuite && pathSuite->HasSelectedPoints(hitRef) ? 1 : 0);
    const PathHits hits = p.Hits();
    if (!hits.Outline(p.hit.get(), p.start)) {
        if (hits.Segment(p.hit.get(), &p.handle)) {
            p.handle.kind = PointSelector::kSegment;
            p.toHandle = true;
        }
        return PressStep::kNext;
    }
    const PointSelector wholeFirstPath{0, -1, PointSelector::kAnchorPoint};
    const auto toWholeFirstPath = [&p, wholeFirstPath] {
        p.handle = wholeFirstPath;
        p.toHandle = true;
        return PressStep::kNext;
    };
    if (p.shift) {
        if (state == 2 && !p.optionExempt) {
            if (pathSuite) pathSuite->DeselectPointsOfItems(hitList, 0);
            return p.Handled();
        }
        if (state == 2) return toWholeFirstPath();
        if (state == 0 && p.optionExempt) {
            if (pathSuite) pathSuite->SelectAllPoints(hitList, 1);
            return PressStep::kNext;
        }
        if (pathSuite) pathSuite->SelectAllPoints(hitList, 0);
        return toWholeFirstPath();
    }
    if (state == 0 && !p.optionExempt) {
        if (pathSuite) pathSuite->ReplaceByItems(hitList, 0);
        return p.Handled();
    }
    if (state == 0) {
        if (pathSuite) pathSuite->SelectAllPoints(hitList, 1);
        return PressStep::kNext;
    }
    if (state == 1 && pathSuite) pathSuite->ReplaceByItems(hitList, 0);
    return toWholeFirstPath();
}

// The handle the press settled on, by the item's handle shape; Command alone
// with this tool goes to the item's parent instead.
PressStep PressSelectedItemHandle(DirectPress& p) {
    if (!p.hit || !p.toHandle || (p.command && !p.shift && p.directTool)) return PressStep::kNext;
    InterfacePtr<IHandleShape> shape(p.paths ? p.paths->QueryItemHandleShape(p.pathMode, p.hit.get()) : nullptr);
    if (!shape) return PressStep::kNext;
    if (p.Take(p.RolloverTracker()) == PressStep::kDone) return PressStep::kDone;
    return p.Take(shape->QueryTracker(p.view2.get(), p.start, p.flags, p.handle));
}

PressStep PressSelectedItemParent(DirectPress& p) {
    if (!p.hit) return PressStep::kNext;
    return p.Take(ParentMoveTracker(p.self, p.hit.get(), p.start, p.flags, p.context.pathSuite.get(), p.directTool,
                                    p.shift, p.command, 1));
}

// Last, the rollover tool's tracker, else the selected item moves.
PressStep MoveTheSelectedItem(DirectPress& p) {
    if (p.Take(p.RolloverTracker()) == PressStep::kDone) return PressStep::kDone;
    p.Take(p.MoveTracker(p.hit.get(), p.keepSelected));
    return PressStep::kDone;
}

// The direct selection tool's press, in the order it is looked at.
constexpr std::array<tools::PressRule<DirectPress>, 18> kDirectPressRules = {{
    {"the adornments' clicks", ClickAdornments},
    {"the active tool and the Option exemption", FindTheActiveTool},
    {"Option: group selection or a point's direction", PressWithOption},
    {"the flags and the hit-test handler", SettleTheFlags},
    {"the rollover item of a rollover tool", FindTheRolloverItem},
    {"the path selection mode", ReadThePathMode},
    {"the lock icon of a selected item", [](DirectPress& p) { return tools::ClickLockIconOfSelectedItem(p); }},
    {"the lock icon of any item, for later", [](DirectPress& p) { return tools::FindLockIconOfAnyItem(p); }},
    {"a handle or path point of the selection", PressSelectionHandleOrPoint},
    {"select-through", PressSelectThrough},
    {"a selected item under the press, for later", FindSelectedItemUnderThePress},
    {"nothing selected: the item under the press", FindTheItemUnderThePress},
    {"the unselected item under the press", PressTheUnselectedItem},
    {"the selected item: a lock in front, or locked", PressLockedSelectedItem},
    {"the selected item's outline or segment", PressSelectedItemOutline},
    {"the selected item's handle", PressSelectedItemHandle},
    {"the selected item's parent", PressSelectedItemParent},
    {"the selected item's move", MoveTheSelectedItem},
}};

} // namespace

ITracker* DirectSelectTracker::ChooseSubTracker(IEvent* event, bool16& handled) {
    RecordPoint(event, true);
    DirectPress press(this, fView, event, GetBeginPasteboard());
    tools::RunPressRules(kDirectPressRules, press);
    handled = press.handled;
    return press.sub.forget();
}
