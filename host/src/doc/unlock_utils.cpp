// The unlock utility (doc/unlock_utils.h).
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

class UnlockItemUtils final : public CZQUnknown<IUnlockItemUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 UnlockItem(const UIDRef& item) override {
        InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
        if (!data || !data->IsLocked()) return 0;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetLockCmdBoss));
        InterfacePtr<IIntData> value(command.get(), IID_IINTDATA);
        if (!command || !value) return 0;
        value->Set(0);
        command->SetName("Unlock");
        command->SetItemList(UIDList(item.GetDataBase(), item.GetUID()));
        return CmdUtils::ProcessCommand(command.get()) == kSuccess ? 1 : 0;
    }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<UnlockItemUtils>(kHostUnlockItemUtilsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_IUNLOCKITEMUTILS, kHostUnlockItemUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gUnlockRegistrar(&Contribute);

} // namespace
