/*
 * Moves the selection through the stacking order. The steps at a point list the items there with
 * zorder::CollectItems, bottom one first, and pick an end or a neighbour of the selected item; the
 * parent, child and sibling steps follow content frames and the hierarchy instead. A step that
 * finds a target ends in Select(), which hands it to the layout selection suite. The CanSelect
 * queries do not test exactly what the steps test, so the ErrorCode of a step still has to be
 * checked after a yes.
 */
#include "selection/editing/ZOrderSelectSuiteLayoutCSB.h"

#include <unordered_set>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "gfx/hit_test.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection_suites.h"
#include "selection/editing/SelectZOrderCollector.h"
#include "widgets/handle_shape.h"

QV_REGISTER_IMPLEMENTATION(ZOrderSelectSuiteLayoutCSB, kZOrderSelectSuiteLayoutCSBImpl)

namespace {

// Having a handle shape is the whole test: the interface is instantiated only to see whether it
// exists.
bool HasHandles(const UIDRef& item) {
    InterfacePtr<IZQUnknown> shape(InstantiateRef(item, IID_IHANDLESHAPE));
    return shape != nullptr;
}

// Each child is appended after its own descendants. If an item has children 1 and 2, and 1 holds 3
// and 4, all with handles, `out` becomes 3, 4, 1, 2. The item asked about is not added itself.
void AddChildren(IDataBase* db, UID uid, UIDList& out) {
    InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY)));
    for (int32 i = 0; node && i < node->GetChildCount(); ++i) {
        const UID child = node->GetChildUID(i);
        // The recursion comes before the handle test, so a child without handles is left out while
        // its descendants with handles are still found.
        AddChildren(db, child, out);
        if (HasHandles(UIDRef(db, child))) out.Append(child);
    }
}

// The content frame of an item (its frame when it is a frame's content).
UIDRef ContentFrame(const UIDRef& item) {
    Utils<IGenericHandleDrawUtils> handles;
    InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(InstantiateRef(item, IID_IGEOMETRY)));
    // If the utility, the geometry or the frame is missing, the result is an empty UIDRef; callers
    // notice this by comparing its UID with kInvalidUID.
    InterfacePtr<IGeometry> frame(handles && geometry ? handles->QueryContentFrame(geometry.get()) : nullptr);
    return frame ? ::GetUIDRef(frame.get()) : UIDRef();
}

// The siblings of `item` a step may land on, in their parent's order: those
// with handles (and, with `selectable`, visible and unlocked ones only).
UIDList Siblings(const UIDRef& item, bool selectable) {
    IDataBase* db = item.GetDataBase();
    UIDList out(db);
    InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(InstantiateRef(item, IID_IHIERARCHY)));
    InterfacePtr<IHierarchy> parent(node ? node->QueryParent() : nullptr);
    Utils<IVisibilityUtils> visibility;
    // The item itself passes through this loop too, which is how SelectSibling can find its own
    // place in the list. An item without a parent gives an empty list.
    for (int32 i = 0; parent && i < parent->GetChildCount(); ++i) {
        const UIDRef child(db, parent->GetChildUID(i));
        if (!HasHandles(child)) continue;
        if (selectable) {
            if (visibility && visibility->IsHidden(child)) continue;
            InterfacePtr<ILockState> lock(static_cast<ILockState*>(InstantiateRef(child, IID_ILOCKSTATE)));
            // An item without a lock state counts as unlocked, just as no item counts as hidden
            // when the visibility utility is absent.
            if (lock && lock->GetLocked(1)) continue;
        }
        out.Append(child.GetUID());
    }
    return out;
}

} // namespace

namespace zorder {

UIDList ChildrenWithHandles(const UIDRef& item) {
    UIDList out(item.GetDataBase());
    // AddChildren calls through the database pointer at once, so an item without a database must
    // stop here with an empty list.
    if (item.GetDataBase()) AddChildren(item.GetDataBase(), item.GetUID(), out);
    return out;
}

// Single steps may run past an end and are wrapped by the two checks after the switch; steps by
// five are clamped first and so do not wrap. With a count of 4, direction 0 from 0 gives -1 and
// then 3, direction 1 from 3 gives 4 and then 0, and direction 3 from 2 stops at 3. `at` must be a
// valid index and `count` at least 1, as no index is valid in an empty list.
int32 SiblingIndex(int32 at, int32 count, int32 direction) {
    int32 to = at;
    switch (direction) {
        case 0: to = at - 1; break;
        case 1: to = at + 1; break;
        case 2: to = std::max(at - 5, 0); break;
        case 3: to = std::min(at + 5, count - 1); break;
        case 4: to = 0; break;
        case 5: to = count - 1; break;
        default: break;
    }
    if (to < 0) to = count - 1;
    if (to > count - 1) to = 0;
    return to;
}

} // namespace zorder

ZOrderSelectSuiteLayoutCSB::ZOrderSelectSuiteLayoutCSB(IZQUnknown* boss) : CZOrderSelectionSuite(boss) {}

UIDList ZOrderSelectSuiteLayoutCSB::Selected() const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    // Without a layout target a default list is returned, which callers treat as nothing selected.
    return target ? target->GetItemList(1, 0) : UIDList();
}

ErrorCode ZOrderSelectSuiteLayoutCSB::Select(const UIDList& items, int32 action, int32 scrollChoice) {
    // Nothing to select is no success: the selection stays as it was.
    if (items.IsEmpty()) return kFailure;
    // The layout selection suite is asked of the owner of the concrete selection, not of this
    // boss, hence the two queries. If either fails, nothing has been changed yet.
    InterfacePtr<IConcreteSelection> csb(fBoss, IID_ICONCRETESELECTION);
    InterfacePtr<ILayoutSelectionSuite> suite(
        csb ? static_cast<ILayoutSelectionSuite*>(csb->QueryOwnerInterface(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (!suite) return kFailure;
    // No outcome is read from this call, so kSuccess means that the items were handed over.
    suite->SelectPageItems(items, action, scrollChoice);
    return kSuccess;
}

// For an unset point only the selection counts and no items are collected. Otherwise something
// must also lie under the point, though it need not be a selected item. The place of the selection
// in the stack is not looked at, so SelectAbove can still return kFailure when the topmost item is
// selected.
bool16 ZOrderSelectSuiteLayoutCSB::CanStep(IControlView* view, const ZQPoint& point, const ZQRect& rect) {
    const UIDList selected = Selected();
    if (IsUnsetZOrderPoint(point)) return selected.IsEmpty() ? 0 : 1;
    return !selected.IsEmpty() && !zorder::CollectItems(view, point, rect).IsEmpty() ? 1 : 0;
}
// These four queries share one answer, and `action` plays no part in it.
bool16 ZOrderSelectSuiteLayoutCSB::CanSelectAbove(IControlView* v, int32, const ZQPoint& p, const ZQRect& r) { return CanStep(v, p, r); }
bool16 ZOrderSelectSuiteLayoutCSB::CanSelectBelow(IControlView* v, int32, const ZQPoint& p, const ZQRect& r) { return CanStep(v, p, r); }
bool16 ZOrderSelectSuiteLayoutCSB::CanSelectTop(IControlView* v, int32, const ZQPoint& p, const ZQRect& r) { return CanStep(v, p, r); }
bool16 ZOrderSelectSuiteLayoutCSB::CanSelectBottom(IControlView* v, int32, const ZQPoint& p, const ZQRect& r) { return CanStep(v, p, r); }

ErrorCode ZOrderSelectSuiteLayoutCSB::SelectAbove(IControlView* view, int32 action, const ZQPoint& point,
                                                  const ZQRect& rect) {
    const UIDList under = zorder::CollectItems(view, point, rect);
    if (under.IsEmpty()) return kFailure;
    const UIDList selected = Selected();
    // A set of ids keeps each lookup in the scan cheap, however many items are selected.
    const std::unordered_set<uint32> chosen = [&] {
        std::unordered_set<uint32> set;
        for (UID uid : selected.Items()) set.insert(uid.Get());
        return set;
    }();
    // The scan runs from the bottom up and stops at the first hit, so with several items selected
    // the lowest one is the starting point. `at` stays -1 when none of the selected items is under
    // the point.
    int32 at = -1;
    for (int32 i = 0; i < under.Length() && at < 0; ++i)
        if (chosen.count(under.At(i).Get())) at = i;
    // Without a starting point the topmost item is taken. With 10, 20, 30 under the point, a
    // selected 20 leads to 30, a selected 30 fails, and a selection elsewhere also leads to 30.
    int32 target = under.Length() - 1;
    if (at >= 0) {
        if (at == under.Length() - 1) return kFailure;
        target = at + 1;
    }
    return Select(UIDList(under.GetDataBase(), under.At(target)), action, Selection::kDontScroll);
}

ErrorCode ZOrderSelectSuiteLayoutCSB::SelectBelow(IControlView* view, int32 action, const ZQPoint& point,
                                                  const ZQRect& rect) {
    const UIDList under = zorder::CollectItems(view, point, rect);
    if (under.IsEmpty()) return kFailure;
    std::unordered_set<uint32> chosen;
    const UIDList selected = Selected();
    for (UID uid : selected.Items()) chosen.insert(uid.Get());
    int32 at = -1;
    // The mirror of SelectAbove: scanning from the top down makes the highest selected item the
    // starting point.
    for (int32 i = under.Length() - 1; i >= 0 && at < 0; --i)
        if (chosen.count(under.At(i).Get())) at = i;
    // Without a starting point the bottom item is taken. With 10, 20, 30 under the point, a
    // selected 20 leads to 10 and a selected 10 fails.
    int32 target = 0;
    if (at >= 0) {
        if (at == 0) return kFailure;
        target = at - 1;
    }
    return Select(UIDList(under.GetDataBase(), under.At(target)), action, Selection::kDontScroll);
}

ErrorCode ZOrderSelectSuiteLayoutCSB::SelectTop(IControlView* view, int32 action, const ZQPoint& point,
                                                const ZQRect& rect) {
    const UIDList under = zorder::CollectItems(view, point, rect);
    if (under.IsEmpty()) return kFailure;
    // The last entry is the topmost item. What is selected now has no say in the choice; it
    // matters only to how `action` is carried out.
    return Select(UIDList(under.GetDataBase(), under.At(under.Length() - 1)), action, Selection::kDontScroll);
}

ErrorCode ZOrderSelectSuiteLayoutCSB::SelectBottom(IControlView* view, int32 action, const ZQPoint& point,
                                                   const ZQRect& rect) {
    const UIDList under = zorder::CollectItems(view, point, rect);
    if (under.IsEmpty()) return kFailure;
    return Select(UIDList(under.GetDataBase(), under.At(0)), action, Selection::kDontScroll);
}

bool16 ZOrderSelectSuiteLayoutCSB::CanSelectParent(IControlView*) {
    const UIDList selected = Selected();
    if (selected.IsEmpty()) return 0;
    for (int32 i = 0; i < selected.Length(); ++i)
        if (ContentFrame(selected.GetRef(i)).GetUID() == kInvalidUID) return 0;
    return 1;
}

ErrorCode ZOrderSelectSuiteLayoutCSB::SelectParent(IControlView*) {
    const UIDList selected = Selected();
    UIDList frames(selected.GetDataBase());
    for (int32 i = 0; i < selected.Length(); ++i) {
        const UID frame = ContentFrame(selected.GetRef(i)).GetUID();
        // A frame found for more than one selected item goes in once.
        if (frame != kInvalidUID && !frames.Contains(frame)) frames.Append(frame);
    }
    return Select(frames, Selection::kReplace, Selection::kDontScroll);
}

bool16 ZOrderSelectSuiteLayoutCSB::CanSelectChild(IControlView*) {
    const UIDList selected = Selected();
    if (selected.IsEmpty()) return 0;
    for (int32 i = 0; i < selected.Length(); ++i)
        if (zorder::ChildrenWithHandles(selected.GetRef(i)).IsEmpty()) return 0;
    return 1;
}

ErrorCode ZOrderSelectSuiteLayoutCSB::SelectChild(IControlView*) {
    const UIDList selected = Selected();
    UIDList children(selected.GetDataBase());
    for (int32 i = 0; i < selected.Length(); ++i) {
        const UIDList own = zorder::ChildrenWithHandles(selected.GetRef(i));
        // Only the last entry is taken, which is the frontmost by the order AddChildren builds: 3,
        // 4, 1, 2 gives 2.
        if (!own.IsEmpty()) children.Append(own.At(own.Length() - 1));
    }
    return Select(children, Selection::kReplace, Selection::kDontScroll);
}

bool16 ZOrderSelectSuiteLayoutCSB::CanSelectSibling(IControlView*, int32) {
    const UIDList selected = Selected();
    if (selected.Length() != 1) return 0;
    InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(InstantiateRef(selected.GetRef(0), IID_IHIERARCHY)));
    if (!node) {
        QV_ASSERT_FAIL("How did that happen? We now have a reproducible case for Crash Bucket# 1596173. Do investigate!");
        return 0;
    }
    // The item itself is counted if it has handles, hence two. Hidden and locked siblings count
    // here but not in SelectSibling, so a yes does not promise that a step succeeds.
    return Siblings(selected.GetRef(0), false).Length() >= 2 ? 1 : 0;
}

ErrorCode ZOrderSelectSuiteLayoutCSB::SelectSibling(IControlView*, int32 direction) {
    const UIDList selected = Selected();
    if (selected.Length() != 1) return kFailure;
    InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(InstantiateRef(selected.GetRef(0), IID_IHIERARCHY)));
    if (!node) return kFailure;
    // A selected item that is itself hidden or locked is left out of this list, so it is not found
    // below and the step fails.
    const UIDList family = Siblings(selected.GetRef(0), true);
    const int32 at = family.Location(selected.At(0));
    if (at < 0) QV_ASSERT_FAIL("Why am I not in the family tree list of my siblings?");
    if (family.Length() < 2 || at < 0) return kFailure;
    // The check on `at` and the length has to come first, because SiblingIndex relies on a valid
    // index in a list that is not empty.
    const int32 to = zorder::SiblingIndex(at, family.Length(), direction);
    if (!HasHandles(family.GetRef(to))) {
        QV_ASSERT_FAIL("No handle shape for this item?");
        return kFailure;
    }
    // Staying on the selected item changes nothing.
    if (to == at) return kFailure;
    // Unlike the other steps this one may scroll, since a sibling is not tied to a point in the
    // view and can lie outside the visible part.
    return Select(UIDList(family.GetDataBase(), family.At(to)), Selection::kReplace,
                  Selection::kScrollIntoViewIfNecessary);
}
