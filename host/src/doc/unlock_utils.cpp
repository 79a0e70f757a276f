// The unlock utility (doc/unlock_utils.h).
#include "doc/unlock_utils.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "cmd/command.h"
#include "doc/lock_utils.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"

namespace {

class UnlockItemUtils final : public CZQUnknown<IUnlockItemUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The lock utilities' unlock, for one item.
    bool16 UnlockItem(const UIDRef& item) override {
        Utils<ILockUtils> locks;
        // Answers 0 without trying when there are no lock utilities or they say that the item
        // cannot be unlocked, so 1 means that UnlockItems ran and reported kSuccess.
        if (!locks || !locks->CanUnlock(item)) return 0;
        return locks->UnlockItems(UIDList(item.GetDataBase(), item.GetUID())) == kSuccess ? 1 : 0;
    }
};

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<UnlockItemUtils>(kHostUnlockItemUtilsImpl);
    // The interface is added to kUtilsBoss, not to a class of its own, beside what others
    // contribute there.
    all.addIns.push_back({kUtilsBoss, {{IID_IUNLOCKITEMUTILS, kHostUnlockItemUtilsImpl}}});
}
qvh::detail::HostBossContributorRegistrar gUnlockRegistrar(&Contribute);

} // namespace
