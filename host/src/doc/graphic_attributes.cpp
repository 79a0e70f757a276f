// The items' graphic attributes (IID_IITEMGRAPHICATTRS) and the graphic-attribute utility
// (IID_IGRAPHICATTRIBUTEUTILS): whether an item prints.
#include "doc/graphic_attributes.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "ids/host_iids.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"

namespace qvh::detail {
namespace {

// Keeps no flag of its own but asks the page item's data on the same boss, so a changed trait
// shows at the next call.
class ItemGraphicAttrs final : public CZQUnknown<IItemGraphicAttrs>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsNonPrinting() const override {
        InterfacePtr<IPageItemData> data(fBoss, IID_IPAGEITEMDATA);
        // An item without page item data counts as printing.
        return data && data->HasTrait("nonPrinting") ? 1 : 0;
    }
};

class GraphicAttributeUtils final : public CZQUnknown<IGraphicAttributeUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void IsNonPrinting(IItemGraphicAttrs* attributes, bool16* nonPrinting) override {
        // The result pointer is required: without it the call reports an assertion and returns, as
        // there is nowhere to put an answer. Missing attributes are no error and give 0, meaning
        // the item prints.
        if (!nonPrinting) {
            ReportAssertionF(__FILE__, __LINE__, "IGraphicAttributeUtils::IsNonPrinting - nil result");
            return;
        }
        *nonPrinting = attributes ? attributes->IsNonPrinting() : 0;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<ItemGraphicAttrs>(kItemGraphicAttrsImpl);
    RegisterHostImplementation<GraphicAttributeUtils>(kGraphicAttributeUtilsImpl);
    // Guides are in this list too, so they can be asked the same question as frames and groups.
    for (ClassID item : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                         kTextFrameBoss, kGroupItemBoss, kGuideItemBoss})
        all.addIns.push_back({item, {{IID_IITEMGRAPHICATTRS, kItemGraphicAttrsImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_IGRAPHICATTRIBUTEUTILS, kGraphicAttributeUtilsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
