// The selection as a context's part (386 on the abstract selection boss).
#include "sel/context_selection.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/alloc.h"
#include "sel/concrete_selection.h"
#include "sel/selection.h"

#include <algorithm>
#include "testkit/hooks/runtime/alloc.h"
#include "testkit/hooks/sel/context_selection.h"
#include "testkit/hooks/sel/selection.h"

namespace {

// Passes select-all and deselect-all requests on a selection to the concrete selections that take
// part in it. Each request is counted, then the selection manager is looked up on the same boss
// and asked for the classes and their bosses; without a manager the request ends there. The
// registrar adds the part to kAbstractSelectionBoss, and the functions in qvh::test read the
// counters back through HostSelection.
class ContextSelection : public CZQUnknown<IContextSelection>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    // Every concrete selection taking part deselects, last first, except
    // those of `keepClasses`.
    void DeselectAll(const std::vector<ClassID>* keepClasses) override {
        // Counted before the manager is looked up, so a request that reaches no concrete selection
        // still counts.
        ++fDeselectAll;
        InterfacePtr<ISelectionManager> manager(fBoss, IID_ISELECTIONMANAGER);
        if (!manager) return;
        std::vector<ClassID> classes = manager->GetConcreteSelectionClasses();
        for (auto it = classes.rbegin(); it != classes.rend(); ++it) {
            // A null `keepClasses` exempts nothing. With classes A, B, C and B to be kept, C
            // deselects first, B is skipped and A comes last.
            if (keepClasses && std::find(keepClasses->begin(), keepClasses->end(), *it) != keepClasses->end()) continue;
            InterfacePtr<IConcreteSelection> csb(manager->QueryConcreteSelectionBoss(*it));
            if (csb) csb->DeselectAll();
        }
    }
    void SetConcreteSelectionClasses(const std::vector<ClassID>& classes) override {
        InterfacePtr<ISelectionManager> manager(fBoss, IID_ISELECTIONMANAGER);
        if (manager) manager->SetConcreteSelectionClasses(classes);
    }
    void SelectAll() override {
        ++fSelectAll;
        InterfacePtr<ISelectionManager> manager(fBoss, IID_ISELECTIONMANAGER);
        if (!manager) return;
        for (ClassID csbClass : manager->GetConcreteSelectionClasses()) {
            InterfacePtr<IConcreteSelection> csb(manager->QueryConcreteSelectionBoss(csbClass));
            if (csb) csb->SelectAll(nullptr);
        }
    }

    int32_t fSelectAll = 0;
    int32_t fDeselectAll = 0;
};

// Null when the part is missing or another class implements the interface. The pointer is returned
// uncounted, so the caller's selection has to outlive its use.
ContextSelection* HostSelection(IZQUnknown* selection) {
    InterfacePtr<IContextSelection> part(selection, IID_ICONTEXTSELECTION);
    return dynamic_cast<ContextSelection*>(part.get());
}

void ContributeContextSelection(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<ContextSelection>(kContextSelectionImpl);
    contribution.addIns.push_back({kAbstractSelectionBoss, {{IID_ICONTEXTSELECTION, kContextSelectionImpl}}});
}
qvh::detail::HostBossContributorRegistrar gContextSelectionContributor(&ContributeContextSelection);

} // namespace

// 0 means either that nothing was requested or that the selection has no part of this class.
int32_t qvh::test::SelectAllRequests(IZQUnknown* selection) {
    ContextSelection* host = HostSelection(selection);
    return host ? host->fSelectAll : 0;
}
int32_t qvh::test::DeselectAllRequests(IZQUnknown* selection) {
    ContextSelection* host = HostSelection(selection);
    return host ? host->fDeselectAll : 0;
}
