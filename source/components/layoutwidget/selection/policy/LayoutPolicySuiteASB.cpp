/*
 * Answers each layout policy call by handing it to the suites of the concrete selections and
 * folding their answers into one. Setters stop at the first failure, yes-or-no questions stop at
 * the first yes, the policy itself is asked of every suite, and the item values come from the last
 * suite alone. The suite list is fetched anew for each call and released when the call ends, so no
 * suite is held between calls.
 */
#include "selection/policy/LayoutPolicySuiteASB.h"

#include <functional>
#include <memory>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "sel/editing_suites.h"

QV_REGISTER_IMPLEMENTATION(LayoutPolicySuiteASB, kLayoutPolicySuiteASBImpl)

namespace {

// The suites of the concrete selections, released when it goes.
class CSBSuites {
public:
    explicit CSBSuites(IZQUnknown* asb) {
        InterfacePtr<IIntegratorSuiteTarget> target(asb, IID_IINTEGRATORSUITETARGET);
        // The list and one reference on each suite in it belong to this object from here on.
        // Without a target the list stays null, which counts as empty.
        if (target) fList.reset(target->GetCSBSuites(IID_ILAYOUTPOLICYSUITE));
    }
    ~CSBSuites() {
        if (fList)
            for (IZQUnknown* suite : *fList) suite->Release();
    }
    CSBSuites(const CSBSuites&) = delete;
    CSBSuites& operator=(const CSBSuites&) = delete;
    bool Empty() const { return !fList || fList->empty(); }
    // Calls `each` from the last suite to the first while it answers true.
    void LastToFirst(const std::function<bool(ILayoutPolicySuite*)>& each) const {
        if (Empty()) return;
        CmdUtils::SequenceContext context;
        for (auto it = fList->rbegin(); it != fList->rend(); ++it)
            if (!each(static_cast<ILayoutPolicySuite*>(*it))) break;
    }
    ILayoutPolicySuite* Last() const { return Empty() ? nullptr : static_cast<ILayoutPolicySuite*>(fList->back()); }

private:
    std::unique_ptr<std::vector<IZQUnknown*>> fList;
};

// With no suites the result is kSuccess. A failure at the second suite called leaves the first
// one's call made and the remaining suites uncalled.
ErrorCode FirstFailure(IZQUnknown* asb, const std::function<ErrorCode(ILayoutPolicySuite*)>& call) {
    ErrorCode result = kSuccess;
    CSBSuites(asb).LastToFirst([&](ILayoutPolicySuite* suite) {
        result = call(suite);
        return result == kSuccess;
    });
    return result;
}

bool16 FirstTrue(IZQUnknown* asb, const std::function<bool16(ILayoutPolicySuite*)>& call) {
    bool16 result = 0;
    CSBSuites(asb).LastToFirst([&](ILayoutPolicySuite* suite) {
        result = call(suite) ? 1 : 0;
        return !result;
    });
    return result;
}

} // namespace

LayoutPolicySuiteASB::LayoutPolicySuiteASB(IZQUnknown* boss) : CZQUnknown(boss) {}

// All suites write to the same variable, so the front suite, called last, can overwrite what the
// others wrote. One answer of 0 makes the whole answer 0, even if the rest say 1.
bool16 LayoutPolicySuiteASB::GetLayoutPolicy(uint32* policy) {
    if (!policy) return 0;
    *policy = 0;
    bool16 all = 1;
    // Every suite is asked, whatever the others answer.
    CSBSuites(fBoss).LastToFirst([&](ILayoutPolicySuite* suite) {
        if (!suite->GetLayoutPolicy(policy)) all = 0;
        return true;
    });
    return all;
}

ErrorCode LayoutPolicySuiteASB::SetLayoutPolicy(uint32 policy) {
    return FirstFailure(fBoss, [&](ILayoutPolicySuite* suite) { return suite->SetLayoutPolicy(policy); });
}

bool16 LayoutPolicySuiteASB::ProcessSelectedPages(void* data) {
    return FirstTrue(fBoss, [&](ILayoutPolicySuite* suite) { return suite->ProcessSelectedPages(data); });
}

bool16 LayoutPolicySuiteASB::TestSelectedPages() {
    return FirstTrue(fBoss, [](ILayoutPolicySuite* suite) { return suite->TestSelectedPages(); });
}

bool16 LayoutPolicySuiteASB::GetItemLayoutValues(std::vector<uint32>* values) {
    // Last() returns a pointer without a reference of its own, so the list must stay alive in a
    // local until the call is over.
    CSBSuites suites(fBoss);
    ILayoutPolicySuite* last = suites.Last();
    if (!last) return 0;
    CmdUtils::SequenceContext context;
    return last->GetItemLayoutValues(values);
}

ErrorCode LayoutPolicySuiteASB::SetItemLayoutValues(const uint32* values) {
    return FirstFailure(fBoss, [&](ILayoutPolicySuite* suite) { return suite->SetItemLayoutValues(values); });
}

bool16 LayoutPolicySuiteASB::UsesRepositionPolicy() {
    return FirstTrue(fBoss, [](ILayoutPolicySuite* suite) { return suite->UsesRepositionPolicy(); });
}
