// The selections' questions about page items (ISelectionItemUtils).
#include "sel/selection_item_utils.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

#include <unordered_map>

namespace qvh::detail {
namespace {

// The document layer an item lies on (through its spread layer), nil when none.
InterfacePtr<IDocumentLayer> LayerOf(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return InterfacePtr<IDocumentLayer>();
    InterfacePtr<ISpreadLayer> spreadLayer(UIDRef(item.GetDataBase(), hierarchy->GetLayerUID()), IID_ISPREADLAYER);
    if (!spreadLayer) return InterfacePtr<IDocumentLayer>();
    return InterfacePtr<IDocumentLayer>(UIDRef(item.GetDataBase(), spreadLayer->GetDocLayerUID()), IID_IDOCUMENTLAYER);
}

bool Carries(const UIDRef& object, const ZQIID& iid) {
    InterfacePtr<IZQUnknown> found(object, iid);
    return static_cast<bool>(found);
}

class SelectionItemUtils : public CZQUnknown<ISelectionItemUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    bool16 IsLocked(const UIDRef& item) const override {
        InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
        return data && data->IsLocked() ? 1 : 0;
    }

    bool16 IsHidden(const UIDRef& item) const override {
        // The item and each of its ancestors up to the spread layer.
        UIDRef at = item;
        for (int guard = 0; guard < 256; ++guard) {
            InterfacePtr<IPageItemData> data(at, IID_IPAGEITEMDATA);
            if (!data) break;
            if (!data->IsVisible()) return 1;
            InterfacePtr<IHierarchy> hierarchy(at, IID_IHIERARCHY);
            if (!hierarchy) break;
            at = UIDRef(item.GetDataBase(), hierarchy->GetParentUID());
        }
        InterfacePtr<IDocumentLayer> layer = LayerOf(item);
        return layer && !layer->IsVisible() ? 1 : 0;
    }

    bool16 CanSelectItems(const UIDList& items) const override {
        for (int32_t i = 0; i < items.Length(); ++i) {
            InterfacePtr<IDocumentLayer> layer = LayerOf(items.GetRef(i));
            if (layer && layer->IsLocked()) return 0;
        }
        return 1;
    }

    UID GetRootUID(const UIDRef& item) const override {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        return hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
    }

    void ReduceToSpread(UID root, UIDList* items) const override {
        if (!items) return;
        // Items share their parents (a spread layer, a group): each parent's
        // spread is found once.
        std::unordered_map<UID, UID> spreadOfParent;
        UIDList kept(items->GetDataBase());
        for (int32_t i = 0; i < items->Length(); ++i) {
            InterfacePtr<IHierarchy> hierarchy(items->GetRef(i), IID_IHIERARCHY);
            if (!hierarchy) continue;
            const UID parent = hierarchy->GetParentUID();
            auto known = spreadOfParent.find(parent);
            if (known == spreadOfParent.end())
                known = spreadOfParent.emplace(parent, hierarchy->GetSpreadUID()).first;
            if (known->second == root) kept.Append(items->At(i));
        }
        if (kept.Length() != items->Length()) *items = std::move(kept);
    }

    void AppendDescendants(const UIDRef& item, const ZQIID& iid, UIDList* list) const override {
        if (!list) return;
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (hierarchy)
            for (int32_t i = 0; i < hierarchy->GetChildCount(); ++i)
                AppendDescendants(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), iid, list);
        if (Carries(item, iid)) list->Append(item.GetUID());
    }

    void AppendAncestors(const UIDRef& item, const ZQIID& iid, UIDList* list) const override {
        if (!list) return;
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        UID parent = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
        for (int guard = 0; guard < 256 && parent != kInvalidUID; ++guard) {
            UIDRef ref(item.GetDataBase(), parent);
            if (Carries(ref, IID_ISPREADLAYER) || Carries(ref, IID_ISPREAD)) break;
            if (Carries(ref, iid)) list->Append(parent);
            InterfacePtr<IHierarchy> up(ref, IID_IHIERARCHY);
            parent = up ? up->GetParentUID() : kInvalidUID;
        }
    }

    bool16 IsTextFrame(const UIDRef& item) const override {
        return item.GetDataBase() && item.GetDataBase()->GetClass(item.GetUID()) == kTextFrameBoss ? 1 : 0;
    }
    bool16 IsTextOnPath(const UIDRef&) const override { return 0; }
    bool16 IsGuide(const UIDRef& item) const override {
        return item.GetDataBase() && item.GetDataBase()->GetClass(item.GetUID()) == kGuideItemBoss ? 1 : 0;
    }
    int32_t CountGuides(const UIDList& items) const override {
        int32_t guides = 0;
        for (int32_t i = 0; i < items.Length(); ++i) guides += IsGuide(items.GetRef(i)) ? 1 : 0;
        return guides;
    }

    void AppendPathItems(const UIDRef& item, UIDList* list) const override {
        if (!list) return;
        if (Carries(item, IID_IPATHGEOMETRY)) {
            if (!list->Contains(item.GetUID())) list->Append(item.GetUID());
            return;
        }
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy) return;
        for (int32_t i = 0; i < hierarchy->GetChildCount(); ++i)
            AppendPathItems(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), list);
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<SelectionItemUtils>(kSelectionItemUtilsImpl);
    all.addIns.push_back({kUtilsBoss, {{IID_ISELECTIONITEMUTILS, kSelectionItemUtilsImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
