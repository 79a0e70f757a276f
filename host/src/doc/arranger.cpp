// The stacking order of page items.
#include <algorithm>

#include "doc/arranger.h"
#include "doc/database.h"
#include "doc/page_item.h"
#include "ids/host_class_ids.h"
#include "om/utils.h"

Arranger::Arranger(const UIDList& items, int32) : fItems(items) {}

// The item's place from its spread down: the layer's index among the
// spread's layers, then the index under each parent. Empty when the item is
// not under a spread.
std::vector<int32> Arranger::Key(UID item) const {
    IDataBase* db = fItems.GetDataBase();
    std::vector<int32> key;
    if (!db) return key;
    for (UID at = item; at != kInvalidUID;) {
        InterfacePtr<IHierarchy> node(static_cast<IHierarchy*>(db->Instantiate(at, IID_IHIERARCHY)));
        const UID parent = node ? node->GetParentUID() : kInvalidUID;
        InterfacePtr<IHierarchy> up(static_cast<IHierarchy*>(db->Instantiate(parent, IID_IHIERARCHY)));
        if (!up) return {};
        key.insert(key.begin(), up->GetChildIndex(at));
        const ClassID cls = db->GetClass(parent);
        if (cls == kSpreadBoss || cls == kMasterSpreadBoss) {
            key.insert(key.begin(), static_cast<int32>(parent.Get()));
            return key;
        }
        at = parent;
    }
    return {};
}

bool16 Arranger::IsLessThan(UID a, UID b) const {
    if (a == b || fItems.Location(a) < 0 || fItems.Location(b) < 0) return 0;
    const std::vector<int32> ka = Key(a), kb = Key(b);
    if (ka.empty() || kb.empty() || ka.front() != kb.front()) return 0;
    // A container (a prefix) is drawn before what it holds.
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end()) ? 1 : 0;
}
