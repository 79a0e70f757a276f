// The container utility (doc/container_utils.h).
#include "doc/container_utils.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

class ContainerUtils : public CZQUnknown<IContainerUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IHierarchy* QueryContainer(IHierarchy* item) override {
        if (!item) return nullptr;
        item->AddRef();
        InterfacePtr<IHierarchy> node(item);
        // Up to the spread layer: layers and spreads hold no page-item data.
        while (node) {
            InterfacePtr<IPageItemData> data(node.get(), IID_IPAGEITEMDATA);
            if (!data) return nullptr;
            if (data->HasTrait("flexLayout")) return node.forget();
            node.reset(node->QueryParent());
        }
        return nullptr;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<ContainerUtils>(kContainerUtilsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_ICONTAINERUTILS, kContainerUtilsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
