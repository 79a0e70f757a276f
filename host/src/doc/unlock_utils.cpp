// The set-lock command and the unlock utility (doc/unlock_utils.h).
#include "doc/unlock_utils.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "om/utils.h"
#include "subj/subject.h"

namespace {

class SetLockCmd : public Command {
public:
    using Command::Command;

protected:
    void Do() override {
        IDataBase* db = GetItemList()->GetDataBase();
        InterfacePtr<IBoolData> data(this, IID_IBOOLDATA);
        if (!db || !data) {
            ErrorUtils::ZQSetGlobalErrorCode(kFailure, Name() + ": no items or lock given");
            return;
        }
        for (UID uid : GetItemList()->Items()) {
            InterfacePtr<IPageItemData> item(static_cast<IPageItemData*>(db->Instantiate(uid, IID_IPAGEITEMDATA)));
            if (!item) {
                ErrorUtils::ZQSetGlobalErrorCode(kFailure, Name() + ": UID " + std::to_string(uid.Get()) +
                                                               " is not a page item");
                return;
            }
            if ((item->IsLocked() != 0) != (data->GetBool() != 0)) item->SetLocked(data->GetBool() ? 1 : 0);
        }
    }
    void DoNotify() override {
        IDataBase* db = GetItemList()->GetDataBase();
        InterfacePtr<ISubject> subject(db ? static_cast<ISubject*>(db->Instantiate(db->GetRootUID(), IID_ISUBJECT))
                                          : nullptr);
        if (subject) subject->ModelChange(db, kSetLockCmdBoss, IID_IPAGEITEMDATA, this, nullptr);
    }
    std::string CreateName() override { return Name(); }

private:
    std::string Name() {
        InterfacePtr<IBoolData> data(this, IID_IBOOLDATA);
        return data && data->GetBool() ? "Lock" : "Unlock";
    }
};

class UnlockItemUtils final : public CZQUnknown<IUnlockItemUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 UnlockItem(const UIDRef& item) override {
        InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
        if (!data || !data->IsLocked()) return 0;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetLockCmdBoss));
        InterfacePtr<IBoolData> value(command.get(), IID_IBOOLDATA);
        if (!command || !value) return 0;
        value->Set(0);
        command->SetItemList(UIDList(item.GetDataBase(), item.GetUID()));
        return CmdUtils::ProcessCommand(command.get()) == kSuccess ? 1 : 0;
    }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<SetLockCmd>(kSetLockCmdImpl);
    qvh::detail::RegisterHostImplementation<UnlockItemUtils>(kHostUnlockItemUtilsImpl);
    all.bosses.push_back({kSetLockCmdBoss, std::nullopt, {{IID_ICOMMAND, kSetLockCmdImpl}, {IID_IBOOLDATA, kBoolDataImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_IUNLOCKITEMUTILS, kHostUnlockItemUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gUnlockRegistrar(&Contribute);

} // namespace
