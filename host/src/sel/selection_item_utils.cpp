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

// The document layer of spread layer `spreadLayer`, nil when none.
InterfacePtr<IDocumentLayer> DocumentLayerOf(IDataBase* db, UID spreadLayer) {
    InterfacePtr<ISpreadLayer> layer(UIDRef(db, spreadLayer), IID_ISPREADLAYER);
    if (!layer) return InterfacePtr<IDocumentLayer>();
    return InterfacePtr<IDocumentLayer>(UIDRef(db, layer->GetDocLayerUID()), IID_IDOCUMENTLAYER);
}

// How many of an item's page items, itself first and then its ancestors,
// are asked whether they are hidden.
constexpr int kAncestorSteps = 256;

// Whether `at` or one of its ancestors (at most `steps` of them, `at`
// counted) is a hidden page item; the walk ends at the first object that is
// no page item (the spread layer).
bool AncestorHidden(UIDRef at, int steps) {
    for (int step = 0; step < steps; ++step) {
        InterfacePtr<IPageItemData> data(at, IID_IPAGEITEMDATA);
        if (!data) break;
        if (!data->IsVisible()) return true;
        InterfacePtr<IHierarchy> hierarchy(at, IID_IHIERARCHY);
        if (!hierarchy) break;
        at = UIDRef(at.GetDataBase(), hierarchy->GetParentUID());
    }
    return false;
}

// Whether the item's document layer is hidden.
bool LayerHidden(const UIDRef& item) {
    InterfacePtr<IDocumentLayer> layer = LayerOf(item);
    return layer && !layer->IsVisible();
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
        return AncestorHidden(item, kAncestorSteps) || LayerHidden(item) ? 1 : 0;
    }

    bool16 CanSelectItems(const UIDList& items) const override {
        // Items share their layers: each spread layer is asked once.
        IDataBase* db = items.GetDataBase();
        std::unordered_map<UID, bool> lockedLayer;
        for (int32_t i = 0; i < items.Length(); ++i) {
            InterfacePtr<IHierarchy> hierarchy(items.GetRef(i), IID_IHIERARCHY);
            if (!hierarchy) continue;
            const UID spreadLayer = hierarchy->GetLayerUID();
            auto known = lockedLayer.find(spreadLayer);
            if (known == lockedLayer.end()) {
                InterfacePtr<IDocumentLayer> layer = DocumentLayerOf(db, spreadLayer);
                known = lockedLayer.emplace(spreadLayer, layer && layer->IsLocked()).first;
            }
            if (known->second) return 0;
        }
        return 1;
    }

    void RemoveLockedAndHidden(UIDList* items) const override {
        if (!items) return;
        IDataBase* db = items->GetDataBase();
        // What an item's parent adds to its answer: whether the parent or
        // one of its ancestors is hidden, or the layer hidden (the items of
        // one parent lie on one layer).
        std::unordered_map<UID, bool> hiddenByParent;
        UIDList kept(db);
        for (int32_t i = 0; i < items->Length(); ++i) {
            const UIDRef item = items->GetRef(i);
            InterfacePtr<IPageItemData> data(item, IID_IPAGEITEMDATA);
            if (data && (data->IsLocked() || !data->IsVisible())) continue;
            InterfacePtr<IHierarchy> hierarchy(data ? InterfacePtr<IHierarchy>(item, IID_IHIERARCHY).forget() : nullptr);
            if (!hierarchy) {
                // No parent to share: asked on its own.
                if (!LayerHidden(item)) kept.Append(item.GetUID());
                continue;
            }
            const UID parent = hierarchy->GetParentUID();
            auto known = hiddenByParent.find(parent);
            if (known == hiddenByParent.end())
                known = hiddenByParent
                            .emplace(parent, AncestorHidden(UIDRef(db, parent), kAncestorSteps - 1) ||
                                                 LayerHidden(item))
                            .first;
            if (!known->second) kept.Append(item.GetUID());
        }
        if (kept.Length() != items->Length()) *items = std::move(kept);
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
