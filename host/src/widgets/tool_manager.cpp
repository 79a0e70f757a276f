// The application's tool manager and its path-selection mode.
#include "widgets/tool_manager.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "ids/host_impl_ids.h"
#include "runtime/alloc.h"

namespace {

// Puts a tool manager, a path-selection mode and a subject on the application boss. The registrar
// at the end is handed the contributor, which registers the two classes under their implementation
// IDs and then lists the interface pairs that refer to those IDs. The subject is named only by its
// ID.
class HostToolManager final : public CZQUnknown<IToolManager>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
};

class HostPathSelectionMode final : public CZQUnknown<IPathSelectionMode>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    uint16_t Get() const override { return fMode; }
    void Set(uint16_t mode) override { fMode = mode; }

private:
    // Get gives 0 until the first Set; any 16-bit value is kept as given, and Set notifies nobody.
    uint16_t fMode = 0;
};

void ContributeToolManager(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostToolManager>(kHostToolManagerImpl);
    qvh::detail::RegisterHostImplementation<HostPathSelectionMode>(kHostPathSelectionModeImpl);
    contribution.addIns.push_back({kApplicationBoss,
                                   {{IID_ITOOLMANAGER, kHostToolManagerImpl},
                                    {IID_IPATHSELECTIONMODE, kHostPathSelectionModeImpl},
                                    {IID_ISUBJECT, kHostSubjectImpl}}});
}
qvh::detail::HostBossContributorRegistrar gToolManager(&ContributeToolManager);

} // namespace
