// The stacking order of page items and the unlocking of locked items.
#include <algorithm>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "doc/arranger.h"
#include "doc/database.h"
#include "doc/lock_utils.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/utils.h"
#include "subj/subject.h"

// Orders page items by their place in the hierarchy and unlocks locked items through a command.
// Arranger turns an item into a key, the path of child indexes from its spread down, and compares
// two keys from left to right. LockUtils narrows a list to the items that are locked and hands
// only those to the command, which clears the flags in Do and then informs the subject of the
// document's root. An item without page-item data counts as not locked.
Arranger::Arranger(const UIDList& items, int32) : fItems(items) {}

// The item's place from its spread down: the layer's index among the
// spread's layers, then the index under each parent. Empty when the item is
// not under a spread.
std::vector<int32> Arranger::Key(UID item) const {
    IDataBase* db = fItems.GetDataBase();
    std::vector<int32> key;
    if (!db) return key;
    // Each step puts an index in front, so the key reads from the top down. Child 2 of a group
    // that is child 0 of layer 1 on spread 40 gives {40, 1, 0, 2}.
    for (UID at = item; at != kInvalidUID;) {
        InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(at, IID_IHIERARCHY)));
        const UID parent = node ? node->GetParentUID() : kInvalidUID;
        InterfacePtr<IHierarchy> up(static_cast<IHierarchy*>(db->Instantiate(parent, IID_IHIERARCHY)));
        // Running out of parents before a spread gives an empty key, not a partial one that could
        // be compared by mistake.
        if (!up) return {};
        key.insert(key.begin(), up->GetChildIndex(at));
        const ClassID cls = db->GetClass(parent);
        if (cls == kSpreadBoss || cls == kMasterSpreadBoss) {
            // The spread's UID leads the key so that IsLessThan can tell items of different
            // spreads apart.
            key.insert(key.begin(), static_cast<int32>(parent.Get()));
            return key;
        }
        at = parent;
    }
    return {};
}

bool16 Arranger::IsLessThan(UID a, UID b) const {
    if (a == b || fItems.Location(a) < 0 || fItems.Location(b) < 0) return 0;
    const std::vector<int32> ka = Key(a), kb = Key(b);
    // Items on different spreads have no order: the answer is 0 both ways round, so 0 does not
    // mean that b comes first.
    if (ka.empty() || kb.empty() || ka.front() != kb.front()) return 0;
    // A container (a prefix) is drawn before what it holds.
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end()) ? 1 : 0;
}

namespace {

class UnlockPageItemsCmd final : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        const UIDList* items = GetItemList();
        for (int32 i = 0; items && i < items->Length(); ++i) {
            InterfacePtr<IPageItemData> data(items->GetRef(i), IID_IPAGEITEMDATA);
            // Items that are not locked are left unwritten.
            if (data && data->IsLocked()) data->SetLocked(0);
        }
    }
    void DoNotify() override {
        IDataBase* db = GetItemList()->GetDataBase();
        if (!db) return;
        InterfacePtr<ISubject> subject(static_cast<ISubject*>(db->Instantiate(db->GetRootUID(), IID_ISUBJECT)));
        // One notice goes out for the whole command, on the document's root and not on each item.
        if (subject) subject->ModelChange(db, kUnlockPageItemsCmdBoss, IID_IPAGEITEMDATA, this, nullptr);
    }
    std::string CreateName() override { return "Unlock"; }
};

class LockUtils final : public CZQUnknown<ILockUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 CanUnlock(const UIDRef& item) const override {
        InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
        return data && data->IsLocked() ? 1 : 0;
    }
    bool16 HasLockedItems(const UIDList& items) override {
        for (int32 i = 0; i < items.Length(); ++i)
            if (CanUnlock(items.GetRef(i))) return 1;
        return 0;
    }
    bool16 ContainsLockedItem(const UIDList& items) override { return HasLockedItems(items); }
    ErrorCode UnlockItems(const UIDList& items) override {
        UIDList locked(items.GetDataBase());
        for (int32 i = 0; i < items.Length(); ++i)
            if (CanUnlock(items.GetRef(i))) locked.Append(items.At(i));
        // With nothing locked this succeeds without running a command, so no notice is sent.
        if (locked.IsEmpty()) return kSuccess;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kUnlockPageItemsCmdBoss));
        if (!command) return kFailure;
        // The command gets the filtered list, so its item list names just the items that change.
        command->SetItemList(locked);
        return CmdUtils::ProcessCommand(command.get());
    }
};

void ContributeLocking(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<LockUtils>(kHostLockUtilsImpl);
    RegisterHostImplementation<UnlockPageItemsCmd>(kUnlockPageItemsCmdImpl);
    contribution.addIns.push_back({kUtilsBoss, {{IID_ILOCKUTILS, kHostLockUtilsImpl}}});
    contribution.bosses.push_back(
        {kUnlockPageItemsCmdBoss, std::nullopt, {{IID_ICOMMAND, kUnlockPageItemsCmdImpl}}, "UnlockPageItemsCmdBoss"});
}
qvh::detail::HostBossContributorRegistrar gLocking(&ContributeLocking);

} // namespace
