// The container utility (doc/container_utils.h).
#include "doc/container_utils.h"

#include <algorithm>

#include "doc/flex.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// Finds the flex container around an item and the places in a container where a child could go.
// QueryContainer climbs from the item itself to the nearest node with the flexLayout trait.
// GetInsertionSlots measures the children in the container's coordinates and returns two-point
// lines across the layout direction: one at each edge of the container and one in each gap between
// children. No state is kept between calls.
class ContainerUtils : public CZQUnknown<IContainerUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IHierarchy* QueryContainer(IHierarchy* item) override {
        if (!item) return nullptr;
        // The InterfacePtr below releases what it holds, so it needs a reference of its own. The
        // node found leaves through forget with its reference, which the caller must release.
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

    std::vector<std::vector<ZQPoint>> GetInsertionSlots(const UIDRef& container, const ZQPoint&) override {
        std::vector<std::vector<ZQPoint>> slots;
        InterfacePtr<IPageItemData> data(container, IID_IPAGEITEMDATA);
        InterfacePtr<IHierarchy> hierarchy(container, IID_IHIERARCHY);
        InterfacePtr<IGeometry> geometry(container, IID_IGEOMETRY);
        if (!data || !data->HasTrait("flexLayout") || !hierarchy || !geometry) return slots;
        InterfacePtr<IFlexSettings> settings(container, IID_IFLEXSETTINGS);
        // Directions up to 1 run along x, higher ones along y; a container without settings is
        // taken as a row.
        const bool row = !settings || settings->GetFlexSettings().direction <= 1;
        std::vector<ZQRect> children;
        for (int32_t i = 0; i < hierarchy->GetChildCount(); ++i) {
            const UIDRef child(container.GetDataBase(), hierarchy->GetChildUID(i));
            InterfacePtr<IGeometry> childGeometry(child, IID_IGEOMETRY);
            InterfacePtr<ITransform> transform(child, IID_ITRANSFORM);
            // A child without geometry takes no part, so there can be fewer slots than the child
            // count suggests.
            if (!childGeometry) continue;
            const ZQMatrix toParent = transform ? InnerToParentMatrix(transform.get()) : ZQMatrix{};
            children.push_back(childGeometry->GetPathBoundingBox(toParent));
        }
        // An empty container gives no slots at all, not even its two edges.
        if (children.empty()) return slots;
        auto start = [row](const ZQRect& r) { return row ? r.left : r.top; };
        auto end = [row](const ZQRect& r) { return row ? r.right : r.bottom; };
        // The gaps below need neighbours in visual order, which the hierarchy's order need not be.
        std::stable_sort(children.begin(), children.end(),
                         [&](const ZQRect& a, const ZQRect& b) { return start(a) < start(b); });
        const ZQRect box = geometry->GetPathBoundingBox();
        auto across = [&](ZQReal at) {
            return row ? std::vector<ZQPoint>{{at, box.top}, {at, box.bottom}}
                       : std::vector<ZQPoint>{{box.left, at}, {box.right, at}};
        };
        slots.push_back(across(row ? box.left : box.top));
        // Each slot is halfway between one child's end and the next one's start. In a row,
        // children at 0-10, 20-30 and 50-60 give 15 and 40, four slots with the edges.
        for (size_t i = 0; i + 1 < children.size(); ++i)
            slots.push_back(across((end(children[i]) + start(children[i + 1])) / 2));
        slots.push_back(across(row ? box.right : box.bottom));
        return slots;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<ContainerUtils>(kContainerUtilsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_ICONTAINERUTILS, kContainerUtilsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
