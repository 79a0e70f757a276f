// The lock state of page items and the unlocking of locked items.
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/lock_state.h"
#include "doc/lock_utils.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "om/utils.h"
#include "subj/subject.h"

namespace {

class LockState final : public CZQUnknown<ILockState>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsLocked() const override {
        InterfacePtr<IPageItemData> data(fBoss, IID_IPAGEITEMDATA);
        return data && data->IsLocked() ? 1 : 0;
    }
    bool16 GetLocked(int32 which) const override {
        if (IsLocked()) return 1;
        if (which == 0) return 0;
        InterfacePtr<IHierarchy> hierarchy(fBoss, IID_IHIERARCHY);
        for (InterfacePtr<IHierarchy> at(hierarchy ? hierarchy->QueryParent() : nullptr); at;
             at = InterfacePtr<IHierarchy>(at->QueryParent())) {
            InterfacePtr<IPageItemData> data(at.get(), IID_IPAGEITEMDATA);
            if (data && data->IsLocked()) return 1;
        }
        return 0;
    }
};


class LockUtils final : public CZQUnknown<ILockUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 CanUnlock(const UIDRef& item) const override {
        InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
        return data && data->IsLocked() ? 1 : 0;
    }
    bool16 HasLockedItems(const UIDList& items) const override {
        for (int32 i = 0; i < items.Length(); ++i)
            if (CanUnlock(items.GetRef(i))) return 1;
        return 0;
    }
    bool16 ContainsLockedItem(const UIDList& items) const override { return HasLockedItems(items); }
    ErrorCode UnlockItems(const UIDList& items) override {
        UIDList locked(items.GetDataBase());
        for (int32 i = 0; i < items.Length(); ++i)
            if (CanUnlock(items.GetRef(i))) locked.Append(items.At(i));
        if (locked.IsEmpty()) return kSuccess;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetLockCmdBoss));
        InterfacePtr<IIntData> value(command.get(), IID_IINTDATA);
        if (!command || !value) return kFailure;
        value->Set(0);
        command->SetItemList(locked);
        return CmdUtils::ProcessCommand(command.get());
    }
};

void ContributeLocking(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<LockUtils>(kHostLockUtilsImpl);
    RegisterHostImplementation<LockState>(kLockStateImpl);
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kGroupItemBoss,
                      kImageFrameBoss, kImageItemBoss, kTextFrameBoss, kGuideItemBoss})
        contribution.addIns.push_back({c, {{IID_ILOCKSTATE, kLockStateImpl}}});
    contribution.addIns.push_back({kUtilsBoss, {{IID_ILOCKUTILS, kHostLockUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gLocking(&ContributeLocking);

} // namespace
