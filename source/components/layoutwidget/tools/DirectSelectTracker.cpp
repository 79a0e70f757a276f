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
constexpr int32 kSelectThroughBit = 8;
// The tools of other plug-ins whose Command-press may go to their rollover
// tracker.
constexpr std::array<uint32_t, 6> kRolloverToolClasses = {119555, 119573, 119041, 119042, 1005588, 1005594};
constexpr ClassID kRolloverContext{551};
constexpr ClassID kRolloverTrackerType{119555};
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

ITracker* DirectSelectTracker::ChooseSubTracker(IEvent* event, bool16& handled) {
    // 1. The press point.
    handled = 0;
    RecordPoint(event, true);
    ZQPoint start = GetBeginPasteboard();
    IControlView* view = fView;
    const bool16 shift = event->ShiftKeyDown(), command = event->CmdKeyDown(), option = event->OptionAltKeyDown();
    const POINT global = event->GlobalWhere();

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

    // 3. The active tool, the factory, and whether the host takes this
    // press's Option key for a gesture of its own.
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kPointerToolBoss) : nullptr);
    if (!tool) QV_ASSERT_FAIL("DirectSelectTracker - No active tool?!");
    const ClassID toolClass = tool ? ::GetClass(tool.get()) : ClassID{0};
    const bool directTool = toolClass == kDirectSelectToolBoss;
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    Utils<IEventValueUtils> eventValues;
    int32 scratch = 0;
    const bool optionExempt = eventValues && eventValues->TakesOptionKey(event, &scratch, 0);

    // 4. Option with the direct selection tool: group selection, or with
    // Command the direction of a path point, before any hit test.
    if (directTool && option && (command || !optionExempt)) {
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

    // 6. Under a rollover tool of another plug-in a Command-press on an item
    // with rollover feedback may go to that tool's rollover tracker.
    Utils<IGenericHandleDrawUtils> handleUtils;
    bool16 rolloverHit = 0;
    UIDRef rolloverItem = UIDRef::gNull;
    if (command && !option && handleUtils &&
        std::find(kRolloverToolClasses.begin(), kRolloverToolClasses.end(), toolClass.Get()) !=
            kRolloverToolClasses.end()) {
        const int16 hitFlags = 6;
        const bool16 requireItem = 1;
        rolloverHit = handleUtils->HitTestRolloverItem(view, global, hitFlags, requireItem, rolloverItem);
    }
    auto rolloverTracker = [&]() -> ITracker* {
        if (!rolloverHit || !handleUtils) return nullptr;
        return handleUtils->QueryRolloverTracker(event, view, rolloverItem, UIDRef::gNull, kRolloverContext,
                                                 kRolloverTrackerType);
    };
    auto moveTracker = [&](IZQUnknown* item, bool16 keep) { return CreateMoveTracker(item, start, flags, keep, nullptr); };

    tools::PressContext context(view);
    ILayoutSelectionSuite* suite = context.layoutSuite.get();
    IPathSelectionSuite* pathSuite = context.pathSuite.get();
    ILayoutTrackerAccess* access = context.trackerAccess.get();
    Utils<IPathUtils> paths;
    auto lockedMoveTracker = [&](IGeometry* item) -> ITracker* {
        InterfacePtr<ILockState> lock(item, IID_ILOCKSTATE);
        if (!lock || !lock->IsLocked() || !factory) return nullptr;
        const handles::HandleTracker pair = handles::TrackerForHandle(handles::HandleKind::kLockedItem, false);
        return factory->QueryTracker(pair.context, pair.type);
    };

    // 7. Whether the selection shows its path points.
    const bool16 pathMode = pathSuite && pathSuite->GetPathSelectionMode() ? 1 : 0;

    // The lock icons, as the selection tool has them: a selected item's is
    // clicked at once; any item's wins over an item it lies in front of.
    tools::Press icons(view, event, start);
    if (tools::ClickLockIconOfSelectedItem(icons) == tools::PressStep::kDone) return nullptr;
    tools::FindLockIconOfAnyItem(icons);
    const UIDRef lockHit = icons.lockHit;
    auto lockIconInFront = [&](IGeometry* item) {
        if (!tools::LiesBelow(::GetUIDRef(item), lockHit)) return false;
        tools::SelectClickedItem(suite, lockHit, shift);
        handled = 1;
        return true;
    };

    // 10. A handle or path point of the selection; an outline hit counts
    // only with Command.
    InterfacePtr<IGeometry> hit;
    if (context.hitTest && view) {
        PointSelector point{-1, -1, 1};
        hit.reset(context.hitTest->HitTestSelectionInRect(view, start, &point, 0, kPressTolerance));
        if (hit && NothingHit(point) && !command) hit.reset();
        if (hit) {
            if (ITracker* locked = lockedMoveTracker(hit.get())) return locked;
            InterfacePtr<IHandleShape> shape(paths ? paths->QueryHandleShape(pathMode, ::GetUIDRef(hit.get()))
                                                   : nullptr);
            if (shape) {
                if (command && NothingHit(point)) {
                    if (ITracker* move = moveTracker(hit.get(), 1)) return move;
                } else if (ITracker* rollover = rolloverTracker()) {
                    return rollover;
                } else if (ITracker* own = shape->QueryTracker(view, start, flags, point)) {
                    return own;
                }
            }
        }
    }

    // 11. Select-through.
    if (command && !shift && !option && !optionExempt) {
        if (ITracker* through = SelectThrough(event, start, suite, flags)) return through;
    }

    // 12. A selected item under the press: with Command the one a walk
    // finds, else the one whose outline lies there.
    InterfacePtr<IControlView> view2(QueryControlView());
    if (context.hitTest && view2) {
        if (command && !shift) hit.reset(context.hitTest->HitTestItemsAtPoint(view2.get(), start, handlerClass, kPressTolerance));
        if (!hit) hit.reset(context.hitTest->HitTestSelectionAtPoint(view2.get(), start, kPressTolerance));
    }
    const PathHits pathHits{view2.get(), global};

    // 13. Nothing selected was hit.
    if (!hit) {
        // 1. The spread under the press becomes the view's current one.
        tools::MakeClickedSpreadCurrent(this, view2.get(), event, UIDRef::gNull, start);
        // 2. The item under the press.
        InterfacePtr<ILayoutViewHitTest> viewHitTest(view2.get(), IID_ILAYOUTVIEWHITTEST);
        InterfacePtr<IGeometry> item(viewHitTest ? static_cast<IGeometry*>(viewHitTest->QueryHitItem(
                                                       start, handlerClass, IID_IGEOMETRY, kPressTolerance))
                                                 : nullptr);
        // 3. Nothing there: a selected item a walk finds, the rollover tool's
        // tracker; a lock icon under the press is clicked instead.
        if (!item) {
            InterfacePtr<IGeometry> walked(
                context.hitTest && view2 ? context.hitTest->HitTestItemsAtPoint(view2.get(), start, handlerClass, kPressTolerance)
                                         : nullptr);
            InterfacePtr<ITracker> tracker(rolloverTracker());
            if (!tracker && walked) tracker.reset(moveTracker(walked.get(), 1));
            if (lockHit.GetUID() != kInvalidUID) {
                tools::SelectClickedItem(suite, lockHit, shift);
                handled = 1;
                return nullptr;
            }
            return tracker.forget();
        }
        // A text frame's column stands for the frame.
        Utils<IPageItemTypeUtils> types;
        InterfacePtr<IHierarchy> node(item.get(), IID_IHIERARCHY);
        for (InterfacePtr<IHierarchy> up(node ? node->QueryParent() : nullptr); types && up;
             up.reset(up->QueryParent()))
            if (types->ContentHitIsItemHit(up.get())) {
                item.reset(static_cast<IGeometry*>(up->QueryInterface(IID_IGEOMETRY)));
                break;
            }
        if (!item) return nullptr;
        const UIDRef itemRef = ::GetUIDRef(item.get());
        // 4. The item found.
        if (lockIconInFront(item.get())) return nullptr;
        if (suite && !suite->IsSelectionEmpty()) {
            if (ITracker* outer = AdjustSelectionAround(item.get(), start, flags, context.manager.get(), suite,
                                                        access, shift, command))
                return outer;
        }
        if (!(pathSuite && pathSuite->IsItemPathSelected(itemRef))) {
            InterfacePtr<IHandleShape> shape(paths ? paths->QueryItemHandleShape(pathMode, item.get()) : nullptr);
            if (shape) {
                PointSelector point{-1, -1, 1};
                if (pathHits.Anchor(item.get(), &point)) {
                    if (ITracker* rollover = rolloverTracker()) return rollover;
                    if (ITracker* own = shape->QueryTracker(view2.get(), start, flags, point)) return own;
                } else if (pathHits.Segment(item.get(), &point)) {
                    if (ITracker* rollover = rolloverTracker()) return rollover;
                    if (ITracker* own = shape->QueryTracker(view2.get(), start, flags,
                                                            PointSelector{point.path, point.point,
                                                                          PointSelector::kSegment}))
                        return own;
                }
            }
        }
        if (ITracker* parent = ParentMoveTracker(item.get(), start, flags, pathSuite, directTool, shift, command, 0))
            return parent;
        if (ITracker* rollover = rolloverTracker()) return rollover;
        const int32 option1 = kMoveListOption, option2 = kMoveListNarrowing;
        UIDList moving(itemRef.GetDataBase());
        if (access) access->GetUIDList(moving, this, &option1, &option2);
        const bool16 keep = (access && access->IsSelected(this, itemRef.GetUID())) || moving.Contains(itemRef.GetUID());
        return moveTracker(item.get(), keep);
    }

    // 14. A selected item was hit.
    // 1. A lock icon in front of it, or the item locked.
    if (lockIconInFront(hit.get())) return nullptr;
    if (ITracker* locked = lockedMoveTracker(hit.get())) return locked;
    // 2. How much of the item's paths is selected.
    const UIDRef hitRef = ::GetUIDRef(hit.get());
    const UIDList hitList(hitRef.GetDataBase(), hitRef.GetUID());
    Utils<IPageItemTypeUtils> types;
    const bool16 wholePath = pathSuite && pathSuite->IsItemPathSelected(hitRef) ? 1 : 0;
    const bool16 keep = (types && types->IsGuideItem(hitRef)) || wholePath ? 1 : 0;
    const int32 state = wholePath ? 2 : (pathSuite && pathSuite->HasSelectedPoints(hitRef) ? 1 : 0);
    PointSelector handle{-1, 99, PointSelector::kSegment};
    enum class Next { kHandle, kParent };
    Next next = Next::kParent;
    // 3. On the item's outline: its points are selected (or, with Shift,
    // taken out) as a whole path first.
    if (pathHits.Outline(hit.get(), start)) {
        const PointSelector wholeFirstPath{0, -1, PointSelector::kAnchorPoint};
        if (shift) {
            if (state == 2 && !optionExempt) {
                if (pathSuite) pathSuite->DeselectPointsOfItems(hitList, 0);
                handled = 1;
                return nullptr;
            }
            if (state == 2) {
                handle = wholeFirstPath;
                next = Next::kHandle;
            } else if (state == 0 && optionExempt) {
                if (pathSuite) pathSuite->SelectAllPoints(hitList, 1);
            } else {
                if (pathSuite) pathSuite->SelectAllPoints(hitList, 0);
                handle = wholeFirstPath;
                next = Next::kHandle;
            }
        } else if (state == 0 && !optionExempt) {
            if (pathSuite) pathSuite->ReplaceByItems(hitList, 0);
            handled = 1;
            return nullptr;
        } else if (state == 0) {
            if (pathSuite) pathSuite->SelectAllPoints(hitList, 1);
        } else {
            if (state == 1 && pathSuite) pathSuite->ReplaceByItems(hitList, 0);
            handle = wholeFirstPath;
            next = Next::kHandle;
        }
    } else if (pathHits.Segment(hit.get(), &handle)) {
        // 4. On one of its segments.
        handle.kind = PointSelector::kSegment;
        next = Next::kHandle;
    }
    // 5. The handle step; Command alone with this tool goes to the item's
    // parent instead.
    if (next == Next::kHandle && !(command && !shift && directTool)) {
        InterfacePtr<IHandleShape> shape(paths ? paths->QueryItemHandleShape(pathMode, hit.get()) : nullptr);
        if (shape) {
            if (ITracker* rollover = rolloverTracker()) return rollover;
            if (ITracker* own = shape->QueryTracker(view2.get(), start, flags, handle)) return own;
        }
    }
    // 6. The parent step.
    if (ITracker* parent = ParentMoveTracker(hit.get(), start, flags, pathSuite, directTool, shift, command, 1))
        return parent;
    // 7. The rollover tool's tracker, else the item moves.
    if (ITracker* rollover = rolloverTracker()) return rollover;
    return moveTracker(hit.get(), keep);
}

ITracker* DirectSelectTracker::AdjustSelectionAround(IGeometry* item, const ZQPoint& start, int32 flags,
                                                     ISelectionManager* manager, ILayoutSelectionSuite* suite,
                                                     ILayoutTrackerAccess* access, bool16 shift, bool16 command) {
    // Shift on an item inside another adds the item holding it, unless the
    // selection is one such inner item alone.
    Utils<IPageItemTypeUtils> types;
    if (shift && !command && types && types->IsNestedItem(item)) {
        InterfacePtr<IGeometry> outer(tools::QueryOuterItemToMove(this, manager, item));
        if (outer) return CreateMoveTracker(outer.get(), start, flags, 0, nullptr);
    }
    // Otherwise what encloses the item leaves the selection, so that the item
    // can be selected on its own; failing that, the first selected item
    // inside it does.
    IDataBase* db = ::GetDataBase(item);
    auto selected = [&](UID uid) { return access ? access->IsSelected(this, uid) : suite->IsItemSelected(uid); };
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

ITracker* DirectSelectTracker::ParentMoveTracker(IGeometry* item, const ZQPoint& start, int32 flags,
                                                 IPathSelectionSuite* pathSuite, bool directTool, bool16 shift,
                                                 bool16 command, bool16 keepWhenPointed) {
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
    return holder ? CreateMoveTracker(holder.get(), start, flags, keep, nullptr) : nullptr;
}
