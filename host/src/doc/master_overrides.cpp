// Local overrides of master items (doc/master_overrides.h).
#include "doc/master_overrides.h"

#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/stream.h"
#include "doc_registration.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"

namespace qvh::detail {
namespace {

// A persistent list of UID pairs.
template <typename Interface>
class PairList final : public CPersistent<Interface>, public HostAllocated {
public:
    using CPersistent<Interface>::CPersistent;
    int32 GetCount() const override { return static_cast<int32>(fPairs.size()); }
    std::pair<UID, UID> GetNth(int32 index) const override {
        return index >= 0 && index < GetCount() ? fPairs[index] : std::pair<UID, UID>{UID{0}, UID{0}};
    }
    void Add(UID a, UID b) override {
        this->PreDirty();
        fPairs.push_back({a, b});
    }
    void ReadWrite(IZQStream* s) {
        int32 n = GetCount();
        s->XferInt32(n);
        if (s->IsReading()) fPairs.assign(n < 0 ? 0 : n, {UID{0}, UID{0}});
        for (auto& [a, b] : fPairs) {
            s->XferReference(a);
            s->XferReference(b);
        }
    }

private:
    std::vector<std::pair<UID, UID>> fPairs;
};
using LocalOverrideList = PairList<ILocalOverrideList>;
using MasterItemOverrides = PairList<IMasterItemOverrides>;

void Contribute(HostBossContribution& all) {
    RegisterPersistentHostImplementation<LocalOverrideList>(kLocalOverrideListImpl);
    RegisterPersistentHostImplementation<MasterItemOverrides>(kMasterItemOverridesImpl);
    for (ClassID c : {kPageBoss, kSpreadBoss}) all.addIns.push_back({c, {{IID_ILOCALOVERRIDELIST, kLocalOverrideListImpl}}});
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss,
                      kTextFrameBoss, kGroupItemBoss, kGuideItemBoss})
        all.addIns.push_back({c, {{IID_IMASTERITEMOVERRIDES, kMasterItemOverridesImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

namespace qvh::overrides {

bool Add(IDataBase* db, UID owner, UID master, UID local) {
    if (!db) return false;
    InterfacePtr<ILocalOverrideList> list(static_cast<ILocalOverrideList*>(db->Instantiate(owner, IID_ILOCALOVERRIDELIST)));
    InterfacePtr<IMasterItemOverrides> item(
        static_cast<IMasterItemOverrides*>(db->Instantiate(master, IID_IMASTERITEMOVERRIDES)));
    if (!list || !item) return false;
    list->Add(master, local);
    item->Add(local, owner);
    return true;
}

bool IsOverriddenOn(IDataBase* db, UID master, UID page) {
    if (!db) return false;
    InterfacePtr<IMasterItemOverrides> item(
        static_cast<IMasterItemOverrides*>(db->Instantiate(master, IID_IMASTERITEMOVERRIDES)));
    for (int32 i = 0; item && i < item->GetCount(); ++i)
        if (item->GetNth(i).second == page) return true;
    return false;
}

} // namespace qvh::overrides
