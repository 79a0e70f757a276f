// The abstract selection's IIntegratorSuiteTarget (sel/editing_suites.h):
// a suite of every concrete selection taking part that holds something, in
// the order the selection takes them (with nothing selected, the first's).
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "ids/host_class_ids.h"
#include "runtime/alloc.h"
#include "sel/concrete_selection.h"
#include "sel/editing_suites.h"
#include "sel/selection.h"

namespace qvh::detail {
namespace {

class IntegratorSuiteTarget : public CZQUnknown<IIntegratorSuiteTarget>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    std::vector<IZQUnknown*>* GetCSBSuites(const ZQIID& iid) override {
        auto* suites = new std::vector<IZQUnknown*>;
        InterfacePtr<ISelectionManager> manager(fBoss, IID_ISELECTIONMANAGER);
        if (!manager) return suites;
        // The concrete selections that hold something; with nothing
        // selected, the first that carries the suite.
        IZQUnknown* first = nullptr;
        for (const ClassID& csbClass : manager->GetConcreteSelectionClasses()) {
            InterfacePtr<IConcreteSelection> csb(manager->QueryConcreteSelectionBoss(csbClass));
            IZQUnknown* suite = csb ? csb->QueryInterface(iid) : nullptr;
            if (!suite) continue;
            if (csb->HasSelection()) {
                suites->push_back(suite);
            } else if (!first) {
                first = suite;
            } else {
                suite->Release();
            }
        }
        if (suites->empty() && first) suites->push_back(first);
        else if (first) first->Release();
        return suites;
    }
};

// An object of a database as scripts see it.
class ScriptObject : public CZQUnknown<IScript>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IDataBase* GetDataBase(IScriptRequestData*) override { return ::GetDataBase(fBoss); }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<IntegratorSuiteTarget>(kIntegratorSuiteTargetImpl);
    RegisterHostImplementation<ScriptObject>(kScriptObjectImpl);
    for (ClassID c : {kRectangleItemBoss, kOvalItemBoss, kPolygonItemBoss, kPathItemBoss, kImageFrameBoss, kTextFrameBoss,
                      kGroupItemBoss, kGuideItemBoss, kSpreadBoss, kPageBoss})
        all.addIns.push_back({c, {{IID_ISCRIPT, kScriptObjectImpl}}});
    all.addIns.push_back({kAbstractSelectionBoss, {{IID_IINTEGRATORSUITETARGET, kIntegratorSuiteTargetImpl}}});
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
