/*
 * Serves the policy operations for selected pages by passing the spread target's list to the
 * shared layoutpolicy functions. The item values and the reposition question take another path:
 * they concern the single key object, which is looked up through the session's active context and
 * not through this suite's own boss. Both sources are read again on every call.
 */
#include "selection/policy/LayoutPolicySuiteSpreadCSB.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ISpreadSelectionSuite.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/doc_utils.h"
#include "doc/layout_policy.h"
#include "doc/page_item.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/layout_target.h"
#include "selection/policy/LayoutPolicySuiteLayoutCSB.h"
#include "session/active_context.h"

QV_REGISTER_IMPLEMENTATION(LayoutPolicySuiteSpreadCSB, kLayoutPolicySuiteSpreadCSBImpl)

namespace {
// The selection part of the session's active context.
constexpr ZQIID IID_ICONTEXTSELECTION{386};
}

LayoutPolicySuiteSpreadCSB::LayoutPolicySuiteSpreadCSB(IZQUnknown* boss) : CZQUnknown(boss) {}

// Without a target the list is empty, which the shared functions turn into 0 for the queries and
// kFailure for setting a policy.
UIDList LayoutPolicySuiteSpreadCSB::Pages() const {
    InterfacePtr<ILayoutTarget> target(fBoss, IID_ISPREADLAYOUTTARGET);
    return target ? target->GetItemList(1, 0) : UIDList();
}

// Each step of the lookup tolerates a null from the one before. If the chain breaks, the key keeps
// its default value, and callers test its UID against kInvalidUID before using it.
UIDRef LayoutPolicySuiteSpreadCSB::KeyObject() const {
    ISession* session = GetExecutionContextSession();
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    InterfacePtr<IZQUnknown> selection(context ? context->QueryContextInterface(IID_ICONTEXTSELECTION) : nullptr);
    InterfacePtr<ISpreadSelectionSuite> spreads(selection.get(), IID_ISPREADSELECTIONSUITE);
    UIDRef key;
    if (spreads) spreads->GetKeyObject(&key);
    return key;
}

bool16 LayoutPolicySuiteSpreadCSB::GetLayoutPolicy(uint32* policy) { return layoutpolicy::GetPolicy(Pages(), policy); }
ErrorCode LayoutPolicySuiteSpreadCSB::SetLayoutPolicy(uint32 policy) { return layoutpolicy::SetPolicy(Pages(), policy); }
bool16 LayoutPolicySuiteSpreadCSB::ProcessSelectedPages(void* data) {
    const UIDList pages = Pages();
    return pages.IsEmpty() ? 0 : layoutpolicy::ProcessPages(pages, data);
}
bool16 LayoutPolicySuiteSpreadCSB::TestSelectedPages() { return layoutpolicy::TestPages(Pages()); }

bool16 LayoutPolicySuiteSpreadCSB::GetItemLayoutValues(std::vector<uint32>* values) {
    const UIDRef key = KeyObject();
    Utils<IItemLayoutValueUtils> utils;
    if (key.GetUID() == kInvalidUID || !utils || !values) return 0;
    std::vector<uint32_t> own;
    utils->GetValues(key, &own);
    values->assign(own.begin(), own.end());
    return 1;
}

ErrorCode LayoutPolicySuiteSpreadCSB::SetItemLayoutValues(const uint32* values) {
    const UIDRef key = KeyObject();
    Utils<IItemLayoutValueUtils> utils;
    // No key object is a failure here, which ends the abstract selection's pass, whereas the
    // layout selection's suite reports success when it has no items.
    if (key.GetUID() == kInvalidUID || !utils) return kFailure;
    return utils->SetValues(UIDList(key), values);
}

// The answer depends on the page of the key object alone, however many pages are selected.
bool16 LayoutPolicySuiteSpreadCSB::UsesRepositionPolicy() {
    const UIDRef key = KeyObject();
    if (key.GetUID() == kInvalidUID) return 0;
    Utils<ISpreadValueUtils> values;
    Utils<IPageLayoutPolicyUtils> policies;
    InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(InstantiateRef(key, IID_IHIERARCHY)));
    UID page = kInvalidUID;
    if (item && values) values->GetPageOfItem(&page, item.get(), 0);
    if (page == kInvalidUID || !policies) return 0;
    // The UID found for the page may belong to a spread. An object that offers the spread
    // interface is ruled out before its policy is asked.
    InterfacePtr<IZQUnknown> spread(InstantiateRef(UIDRef(key.GetDataBase(), page), IID_ISPREAD));
    if (spread) return 0;
    std::vector<uint32_t> found;
    policies->GetPagePolicies(UIDList(key.GetDataBase(), page), &found);
    // One page was passed in, so exactly one policy is expected; it must be 2 for the answer to be
    // 1.
    return found.size() == 1 && found[0] == 2 ? 1 : 0;
}
