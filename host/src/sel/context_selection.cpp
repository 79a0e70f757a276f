// The selection as a context's part (386 on the abstract selection boss).
#include "sel/context_selection.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/alloc.h"
#include "sel/selection.h"

namespace {

class ContextSelection : public CZQUnknown<IContextSelection>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void DeselectAll(const std::vector<ClassID>*) override { ++fDeselectAll; }
    void SetConcreteSelectionClasses(const std::vector<ClassID>& classes) override {
        InterfacePtr<ISelectionManager> manager(fBoss, IID_ISELECTIONMANAGER);
        if (manager) manager->SetConcreteSelectionClasses(classes);
    }
    void SelectAll() override { ++fSelectAll; }

    int32_t fSelectAll = 0;
    int32_t fDeselectAll = 0;
};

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

int32_t qvh::test::SelectAllRequests(IZQUnknown* selection) {
    ContextSelection* host = HostSelection(selection);
    return host ? host->fSelectAll : 0;
}
int32_t qvh::test::DeselectAllRequests(IZQUnknown* selection) {
    ContextSelection* host = HostSelection(selection);
    return host ? host->fDeselectAll : 0;
}
