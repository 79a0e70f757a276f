/*
 * Turns the layout selection's items into the pages that hold them and applies the policy
 * operations to those pages, while the item values are read from and written to the items
 * themselves. The page operations start with CollectSelectedPages and give up when it finds no
 * page. The free functions in layoutpolicy take a plain page list, so they don't depend on how the
 * pages were selected. Nothing is stored between calls: the selection is read from the layout
 * target every time.
 */
#include "selection/policy/LayoutPolicySuiteLayoutCSB.h"

#include <algorithm>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/database.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/layout_policy.h"
#include "doc/page_item.h"
#include "om/utils.h"
#include "sel/layout_target.h"

QV_REGISTER_IMPLEMENTATION(LayoutPolicySuiteLayoutCSB, kLayoutPolicySuiteLayoutCSBImpl)

namespace layoutpolicy {

bool16 GetPolicy(const UIDList& pages, uint32* policy) {
    Utils<IPageLayoutPolicyUtils> utils;
    if (pages.IsEmpty() || !utils) return 0;
    std::vector<uint32_t> policies;
    utils->GetDistinctPolicies(pages, &policies);
    // The pages must agree: policies 1 and 1 reduce to one entry and are reported, 1 and 2 leave
    // two entries and give 0 with the caller's variable untouched.
    if (policies.size() != 1) return 0;
    if (policy) *policy = policies[0];
    return 1;
}

ErrorCode SetPolicy(const UIDList& pages, uint32 policy) {
    Utils<IPageLayoutPolicyUtils> utils;
    if (pages.IsEmpty() || !utils) return kFailure;
    return utils->SetPolicy(pages, policy);
}

bool16 TestPages(const UIDList& pages) {
    Utils<IPageLayoutPolicyUtils> utils;
    return !pages.IsEmpty() && utils ? utils->TestPages(pages) : 0;
}

// The pages' document lays them out again. The session preference and the
// workspace utility that would choose another mode are not in this host, so
// the mode is the document's own.
bool16 ProcessPages(const UIDList& pages, void* data) {
    IDataBase* db = pages.GetDataBase();
    if (pages.IsEmpty() || !db) return 0;
    // The page list is an interface on the database's root object, and the relayout interface is
    // queried from that same object. If either is absent the answer is 0; 1 means that the
    // relayout was called.
    InterfacePtr<IPageList> pageList(static_cast<IPageList*>(db->Instantiate(db->GetRootUID(), IID_IPAGELIST)));
    InterfacePtr<IPageRelayout> relayout(pageList.get(), IID_IPAGERELAYOUT);
    if (!relayout) return 0;
    constexpr int32_t kDocumentMode = 1;
    relayout->RelayoutPages(pages, data, kDocumentMode);
    return 1;
}

} // namespace layoutpolicy

LayoutPolicySuiteLayoutCSB::LayoutPolicySuiteLayoutCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

bool LayoutPolicySuiteLayoutCSB::CollectSelectedPages(UIDList* pages) const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    // The output list is replaced, not extended, and is bound to the items' database because the
    // page UIDs found below are only meaningful there.
    const UIDList items = target ? target->GetItemList(1, 0) : UIDList();
    *pages = UIDList(items.GetDataBase());
    if (items.IsEmpty()) return false;
    Utils<ISpreadValueUtils> values;
    std::vector<UID> found;
    for (int32 i = items.Length() - 1; i >= 0; --i) {
        InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(InstantiateRef(items.GetRef(i), IID_IHIERARCHY)));
        UID page = kInvalidUID;
        if (item && values) values->GetPageOfItem(&page, item.get(), 0);
        // Items for which no page is found are skipped, so a selection made only of such items
        // ends as false.
        if (page != kInvalidUID) found.push_back(page);
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first: pages 9, 4, 9
    // become 4, 9, 9 and then 4, 9.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (UID page : found) pages->Append(page);
    return !pages->IsEmpty();
}

bool16 LayoutPolicySuiteLayoutCSB::GetLayoutPolicy(uint32* policy) {
    UIDList pages;
    return CollectSelectedPages(&pages) ? layoutpolicy::GetPolicy(pages, policy) : 0;
}

ErrorCode LayoutPolicySuiteLayoutCSB::SetLayoutPolicy(uint32 policy) {
    UIDList pages;
    return CollectSelectedPages(&pages) ? layoutpolicy::SetPolicy(pages, policy) : kFailure;
}

bool16 LayoutPolicySuiteLayoutCSB::ProcessSelectedPages(void* data) {
    UIDList pages;
    return CollectSelectedPages(&pages) ? layoutpolicy::ProcessPages(pages, data) : 0;
}

bool16 LayoutPolicySuiteLayoutCSB::TestSelectedPages() {
    UIDList pages;
    return CollectSelectedPages(&pages) ? layoutpolicy::TestPages(pages) : 0;
}

bool16 LayoutPolicySuiteLayoutCSB::GetItemLayoutValues(std::vector<uint32>* values) {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    const UIDList items = target ? target->GetItemList(1, 0) : UIDList();
    Utils<IItemLayoutValueUtils> utils;
    // An empty selection answers 1 and leaves the vector as the caller passed it.
    if (items.IsEmpty() || !utils || !values) return 1;
    std::vector<uint32_t> first;
    utils->GetValues(items.GetRef(0), &first);
    values->assign(first.begin(), first.end());
    // Both vectors are brought to the same fixed length, filled up with 0, so that the index loop
    // below stays within them.
    values->resize(kItemLayoutValueCount, 0);
    for (int32 i = 1; i < items.Length(); ++i) {
        std::vector<uint32_t> other;
        utils->GetValues(items.GetRef(i), &other);
        other.resize(kItemLayoutValueCount, 0);
        // A value on which the items differ becomes 3. Items with 1, 2 and 1, 0 give 1, 3; once
        // set, the 3 stays, since nothing else is written here.
        for (int32 k = 0; k < kItemLayoutValueCount; ++k)
            if (other[static_cast<size_t>(k)] != (*values)[static_cast<size_t>(k)]) (*values)[static_cast<size_t>(k)] = 3;
    }
    return 1;
}

ErrorCode LayoutPolicySuiteLayoutCSB::SetItemLayoutValues(const uint32* values) {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ILAYOUTTARGET);
    const UIDList items = target ? target->GetItemList(1, 0) : UIDList();
    Utils<IItemLayoutValueUtils> utils;
    // Having no items counts as success, so this suite doesn't end the abstract selection's pass
    // over the others.
    if (items.IsEmpty()) return kSuccess;
    return utils ? utils->SetValues(items, values) : kFailure;
}

bool16 LayoutPolicySuiteLayoutCSB::UsesRepositionPolicy() {
    UIDList pages;
    Utils<IPageLayoutPolicyUtils> utils;
    if (!CollectSelectedPages(&pages) || !utils) return 0;
    std::vector<uint32_t> policies;
    utils->GetPagePolicies(pages, &policies);
    // The empty check is needed because all_of is true for an empty range. Policies 2 and 2 give
    // 1, while 2 and 0 give 0.
    return !policies.empty() && std::all_of(policies.begin(), policies.end(), [](uint32_t p) { return p == 2; }) ? 1 : 0;
}
