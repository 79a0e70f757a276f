// The group item suite and the ungroup suite of the layout selection, and
// the commands behind them (sel/group_suites.h).
#include "sel/group_suites.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/lock_state.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/spread.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"

namespace qvh::detail {
namespace {

// Answers whether a layout selection can be grouped or ungrouped and does it through commands. The
// suites read the selected items from the ILayoutTarget on their own boss, filter them and give
// the result to a command as its item list. Grouping first brings all items under the frontmost
// item's parent. After a command succeeds, the suite selects whatever the command's item list then
// holds, so a command has to leave its results there. The commands defined here report errors
// through the global error code.
void Fail(const std::string& name, const std::string& why) { ErrorUtils::ZQSetGlobalErrorCode(kFailure, name + ": " + why); }

// Gives null for a null database or an invalid UID, so lookups can be chained and only the last
// result tested. The cast is unchecked: T has to be the interface that `iid` names.
template <typename T>
InterfacePtr<T> At(IDataBase* db, UID uid, ZQIID iid) {
    return InterfacePtr<T>(db && uid != kInvalidUID ? static_cast<T*>(db->Instantiate(uid, iid)) : nullptr);
}

// An object without page item data counts as no group.
bool IsGroup(IDataBase* db, UID uid) {
    auto data = At<IPageItemData>(db, uid, IID_IPAGEITEMDATA);
    return data && data->GetKind() == "group";
}

// Where an item lies in the stacking order of its spread: its document
// layer's index, then its place among its parent's children.
std::tuple<int32, int32> StackingPlace(IDataBase* db, UID uid) {
    // The tuple compares the layer first: {1, 0} lies above {0, 5}. Either part is -1 when it
    // can't be found, which sorts below every real index.
    auto hierarchy = At<IHierarchy>(db, uid, IID_IHIERARCHY);
    auto layers = At<ILayerList>(db, db->GetRootUID(), IID_ILAYERLIST);
    auto spreadLayer = At<ISpreadLayer>(db, hierarchy ? hierarchy->GetLayerUID() : kInvalidUID, IID_ISPREADLAYER);
    auto parent = InterfacePtr<IHierarchy>(hierarchy ? hierarchy->QueryParent() : nullptr);
    const int32 layer = layers && spreadLayer ? layers->GetLayerIndex(spreadLayer->GetDocLayerUID()) : -1;
    return {layer, parent ? parent->GetChildIndex(uid) : -1};
}

// The selected items a group can take: page items other than guides, on
// the spread of the first of them; empty when fewer than two.
UIDList GroupableItems(IZQUnknown* csb) {
    InterfacePtr<ILayoutTarget> target(csb, IID_ILAYOUTTARGET);
    const UIDList selected = target ? target->GetItemList(0, 0) : UIDList{};
    IDataBase* db = selected.GetDataBase();
    UIDList items(db);
    UID spread = kInvalidUID;
    for (UID uid : selected.Items()) {
        auto data = At<IPageItemData>(db, uid, IID_IPAGEITEMDATA);
        auto hierarchy = InterfacePtr<IHierarchy>(data.get(), IID_IHIERARCHY);
        // Guides are passed over before the spread is chosen, so a guide selected first doesn't
        // decide which spread counts.
        if (!data || !hierarchy || data->GetKind() == "guide") continue;
        if (spread == kInvalidUID) spread = hierarchy->GetSpreadUID();
        // Items on other spreads are dropped silently: with A on spread 1, B on spread 2 and C on
        // spread 1, the result is A and C.
        if (hierarchy->GetSpreadUID() == spread) items.Append(uid);
    }
    // The empty list still carries the database, as a full one does.
    return items.Length() >= 2 ? items : UIDList(db);
}

// The groups come back in selection order; other kinds of items are left out rather than making
// the result fail.
UIDList SelectedGroups(IZQUnknown* csb) {
    InterfacePtr<ILayoutTarget> target(csb, IID_ILAYOUTTARGET);
    const UIDList selected = target ? target->GetItemList(0, 0) : UIDList{};
    UIDList groups(selected.GetDataBase());
    for (UID uid : selected.Items())
        if (IsGroup(selected.GetDataBase(), uid)) groups.Append(uid);
    return groups;
}

UID FrontmostItem(const UIDList& items) {
    UID front = kInvalidUID;
    // Lower than the {-1, -1} of an item that can't be placed, so a list that isn't empty always
    // yields an item. On equal places the earlier item wins, because only a greater place replaces
    // it.
    std::tuple<int32, int32> best{-2, -2};
    for (UID uid : items.Items())
        if (auto place = StackingPlace(items.GetDataBase(), uid); place > best) {
            best = place;
            front = uid;
        }
    return front;
}

// The selection of the view the suite's concrete selection belongs to
// becomes `items`.
void Select(IZQUnknown* csb, const UIDList& items) {
    // The way leads from the concrete selection over its link to the manager, and from there to
    // the suite. If a step is missing, the selection stays as it is.
    InterfacePtr<ISelectionManagerLink> link(csb, IID_ISELECTIONMANAGERLINK);
    ISelectionManager* manager = link ? link->GetSelectionManager() : nullptr;
    InterfacePtr<ILayoutSelectionSuite> select(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (select) select->SelectPageItems(items, Selection::kReplace, Selection::kDontScroll);
}

// Keeps no state: each call works out the items from the current selection, so an answer holds
// only until the selection changes.
class GroupItemSuite : public CZQUnknown<IGroupItemSuite>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    bool16 CanGroup() const override { return GroupableItems(fBoss).Length() >= 2 ? 1 : 0; }
    bool16 CanUngroup() const override { return SelectedGroups(fBoss).IsEmpty() ? 0 : 1; }

    // Looks only at the items that would be grouped: a locked guide, or a locked item selected
    // alone, gives 0.
    bool16 GroupHasLockedItems() const override {
        const UIDList items = GroupableItems(fBoss);
        for (UID uid : items.Items())
            if (auto lock = At<ILockState>(items.GetDataBase(), uid, IID_ILOCKSTATE); lock && lock->GetLocked(1))
                return 1;
        return 0;
    }

    bool16 GroupSpansLayers() const override {
        const UIDList items = GroupableItems(fBoss);
        // Unset before the first item, which keeps "nothing seen yet" apart from an item whose
        // layer is kInvalidUID.
        std::optional<UID> layer;
        for (UID uid : items.Items()) {
            auto hierarchy = At<IHierarchy>(items.GetDataBase(), uid, IID_IHIERARCHY);
            const UID own = hierarchy ? hierarchy->GetLayerUID() : kInvalidUID;
            // Comparing neighbours is enough, since two different layers in the list must meet
            // somewhere: 3, 3, 5 returns at the third item.
            if (layer && *layer != own) return 1;
            layer = own;
        }
        return 0;
    }

    // Runs up to two commands: a move for the items that have another parent than the frontmost
    // one, then the grouping of all items. If the move fails, the grouping isn't tried.
    ErrorCode GroupSelection() override {
        const UIDList items = GroupableItems(fBoss);
        IDataBase* db = items.GetDataBase();
        if (items.Length() < 2) return kFailure;
        // The group goes where the frontmost item is: the others leave their
        // layers (and groups) for its parent first.
        const UID front = FrontmostItem(items);
        auto frontHierarchy = At<IHierarchy>(db, front, IID_IHIERARCHY);
        const UID parent = frontHierarchy ? frontHierarchy->GetParentUID() : kInvalidUID;
        UIDList strays(db);
        // With A and B under layer 1 and C, the frontmost, under layer 2, A and B are the strays.
        // Items that already share the parent stay where they are.
        for (UID uid : items.Items())
            if (auto h = At<IHierarchy>(db, uid, IID_IHIERARCHY); h && h->GetParentUID() != parent) strays.Append(uid);
        // Opened before the move, so that the move and the grouping run inside one sequence named
        // "Group".
        SequencePtr sequence;
        sequence->SetName("Group");
        if (!strays.IsEmpty()) {
            InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveToSpreadLayerCmdBoss));
            InterfacePtr<ITargetLayerData> data(move.get(), IID_ITARGETLAYERDATA);
            if (!move || !data) return kFailure;
            // The parent can itself be a group when the frontmost item lies in one; the move
            // command asks only for an object with a hierarchy.
            data->Set(parent);
            move->SetItemList(strays);
            if (CmdUtils::ProcessCommand(move.get()) != kSuccess) return ErrorUtils::ZQGetGlobalErrorCode();
        }
        InterfacePtr<ICommand> group(CmdUtils::CreateCommand(kGroupPageItemsCmdBoss));
        if (!group) return kFailure;
        // The list holds the moved items and those that stayed, all under one parent by now.
        group->SetItemList(items);
        const ErrorCode result = CmdUtils::ProcessCommand(group.get());
        // Read from the command after it ran, not from `items`.
        if (result == kSuccess) Select(fBoss, *group->GetItemList());
        return result;
    }

    // Handles every selected group in one command; selected items that aren't groups are ignored
    // and, on success, leave the selection.
    ErrorCode UngroupSelection() override {
        const UIDList groups = SelectedGroups(fBoss);
        if (groups.IsEmpty()) return kFailure;
        SequencePtr sequence;
        sequence->SetName("Ungroup");
        InterfacePtr<ICommand> ungroup(CmdUtils::CreateCommand(kUngroupPageItemsCmdBoss));
        if (!ungroup) return kFailure;
        ungroup->SetItemList(groups);
        const ErrorCode result = CmdUtils::ProcessCommand(ungroup.get());
        // UngroupPageItemsCmd has replaced its item list with the freed children, so these become
        // the selection.
        if (result == kSuccess) Select(fBoss, *ungroup->GetItemList());
        return result;
    }
};

class UngroupSuite : public CZQUnknown<IUngroupSuite>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Either pointer may be null when the caller doesn't want that count. `withEffects` counts a
    // part of `groups`, never more than it.
    void CountGroupsToUngroup(int32* groups, int32* withEffects) const override {
        const UIDList selected = SelectedGroups(fBoss);
        int32 effects = 0;
        for (UID uid : selected.Items())
            if (auto data = At<IPageItemData>(selected.GetDataBase(), uid, IID_IPAGEITEMDATA);
                data && data->HasTrait("effects"))
                ++effects;
        if (groups) *groups = selected.Length();
        if (withEffects) *withEffects = effects;
    }
};

// Holds the target of a move. Until Set is called it is kInvalidUID, which makes
// MoveToSpreadLayerCmd fail instead of moving anything.
class TargetLayerData : public CZQUnknown<ITargetLayerData>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(UID spreadLayer) override { fLayer = spreadLayer; }
    UID Get() const override { return fLayer; }

private:
    UID fLayer = kInvalidUID;
};

// Moves `uid` from its parent to `to` (at `index`, -1 the end) keeping its
// place on the page: what it was inside its old parent it becomes inside the
// new one.
void Reparent(IDataBase* db, UID uid, UID to, int32 index) {
    auto item = At<IHierarchy>(db, uid, IID_IHIERARCHY);
    auto transform = InterfacePtr<ITransform>(item.get(), IID_ITRANSFORM);
    auto toHierarchy = At<IHierarchy>(db, to, IID_IHIERARCHY);
    // Nothing has changed yet at this point. A missing transform doesn't stop the move; it only
    // leaves the matrix alone.
    if (!item || !toHierarchy) return;
    // Taken before the item leaves its old parent, because the way from the item to the pasteboard
    // runs through that parent.
    const ZQMatrix onPage = transform ? transform->GetInnerToPasteboardMatrix() : ZQMatrix{};
    if (InterfacePtr<IHierarchy> from{item->QueryParent()}) from->RemoveChild(uid);
    toHierarchy->AddChild(uid, index);
    item->SetParent(to);
    auto toTransform = InterfacePtr<ITransform>(toHierarchy.get(), IID_ITRANSFORM);
    const ZQMatrix parentOnPage = toTransform ? toTransform->GetInnerToPasteboardMatrix() : ZQMatrix{};
    // The item's matrix times the parent's must give `onPage` again, hence the inverse. With plain
    // shifts, an item at 50 on the pasteboard under a parent at 30 gets 20.
    if (transform) transform->SetInnerToParentMatrix(onPage * parentOnPage.Inverse());
}

// Moves its items to the end of the target's children. All checks come before the first Reparent,
// so a refused command leaves the hierarchy untouched.
class MoveToSpreadLayerCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        const std::string name = "Move to Layer";
        const UIDList items = *GetItemList();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<ITargetLayerData> data(this, IID_ITARGETLAYERDATA);
        const UID layer = data ? data->Get() : kInvalidUID;
        if (!db || !At<IHierarchy>(db, layer, IID_IHIERARCHY)) return Fail(name, "no layer to move to");
        for (UID uid : items.Items())
            if (!At<IPageItemData>(db, uid, IID_IPAGEITEMDATA)) return Fail(name, "not a page item");
        // In their stacking order, so that they keep it among themselves.
        std::vector<UID> ordered(items.Items().begin(), items.Items().end());
        // The places are read before anything moves. Each item is then added at the end, so the
        // lowest has to go first: items at (0,4), (1,0) and (0,2) move as (0,2), (0,4), (1,0).
        std::stable_sort(ordered.begin(), ordered.end(),
                         [db](UID a, UID b) { return StackingPlace(db, a) < StackingPlace(db, b); });
        for (UID uid : ordered) Reparent(db, uid, layer, -1);
    }
    void DoNotify() override {
        SetCommandState(kDone);
        TellPageItemChange(this, kItemsAddedMsg, kPageItemHierarchyProtocol);
    }
    std::string CreateName() override { return "Move to Layer"; }
};

// Puts each group's children in the group's place, deletes the group and leaves the children as
// the command's item list.
class UngroupPageItemsCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        const std::string name = "Ungroup";
        const UIDList groups = *GetItemList();
        IDataBase* db = groups.GetDataBase();
        if (!db || groups.IsEmpty()) return Fail(name, "no groups given");
        // The whole list is checked first, so one item of another kind refuses the command before
        // any group is taken apart.
        for (UID uid : groups.Items())
            if (!IsGroup(db, uid)) return Fail(name, "UID " + std::to_string(uid.Get()) + " is not a group");
        UIDList freed(db);
        for (UID group : groups.Items()) {
            auto hierarchy = At<IHierarchy>(db, group, IID_IHIERARCHY);
            InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
            if (!hierarchy || !parent) return Fail(name, "a group has no parent");
            // The children take the group's place in the stacking order.
            int32 index = parent->GetChildIndex(group);
            std::vector<UID> children;
            // The UIDs are copied out because Reparent removes each child from the list being
            // read, which would shift the indices.
            for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) children.push_back(hierarchy->GetChildUID(i));
            const UID parentUID = hierarchy->GetParentUID();
            for (UID child : children) {
                // For a parent holding A, G, B and a group G of x and y, the index starts at 1: x
                // goes to 1 and y to 2, giving A, x, y, G, B, and then G is removed.
                Reparent(db, child, parentUID, index++);
                freed.Append(child);
            }
            // The parent lets go of the group before the group is deleted, so it doesn't keep the
            // UID of a deleted object.
            parent->RemoveChild(group);
            db->DeleteUID(group);
        }
        // From here on the item list names the freed children. DoNotify and the suite's new
        // selection both depend on this, since the groups no longer exist.
        SetItemList(freed);
    }
    void DoNotify() override {
        SetCommandState(kDone);
        TellPageItemChange(this, kItemsAddedMsg, kPageItemHierarchyProtocol);
    }
    std::string CreateName() override { return "Ungroup"; }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<GroupItemSuite>(kHostGroupItemSuiteImpl);
    RegisterHostImplementation<UngroupSuite>(kHostUngroupSuiteImpl);
    RegisterHostImplementation<TargetLayerData>(kTargetLayerDataImpl);
    RegisterHostImplementation<MoveToSpreadLayerCmd>(kMoveToSpreadLayerCmdImpl);
    RegisterHostImplementation<UngroupPageItemsCmd>(kUngroupPageItemsCmdImpl);
    // The command and its data share one boss: the suite sets the layer through the command, and
    // Do finds the same object by asking `this`.
    all.bosses.push_back({kMoveToSpreadLayerCmdBoss,
                          std::nullopt,
                          {{IID_ICOMMAND, kMoveToSpreadLayerCmdImpl}, {IID_ITARGETLAYERDATA, kTargetLayerDataImpl}}});
    all.bosses.push_back({kUngroupPageItemsCmdBoss, std::nullopt, {{IID_ICOMMAND, kUngroupPageItemsCmdImpl}}});
}

// Runs Contribute's registration through a static object, so nothing in this namespace has to be
// called by name.
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
