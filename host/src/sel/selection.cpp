// A selection manager per view, the view selection (1632) that holds it on
// the view's boss, and the selection utilities (90371) that find it.
#include "sel/selection.h"

#include <deque>
#include <utility>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "session/active_context.h"
#include "widgets/control_view.h"
#include "widgets/widget_parent.h"

namespace qvh::detail {
namespace {

// How many of the lists a manager was handed it keeps for tests: a view
// lives as long as its window, and it is handed one on every spread change.
constexpr size_t kHandedListsKept = 64;

class AbstractSelectionManager : public CZQUnknown<ISelectionManager>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    void SetConcreteSelectionClasses(const std::vector<ClassID>& classes) override {
        // No concrete selection exists yet, so nothing is selected and there
        // is nothing to deselect: only the classes change. The last list
        // handed is the one the selection works with.
        if (fHanded.size() == kHandedListsKept) fHanded.pop_front();
        fHanded.push_back(classes);
    }

    std::vector<std::vector<ClassID>> Handed() const { return {fHanded.begin(), fHanded.end()}; }

private:
    std::deque<std::vector<ClassID>> fHanded;
};

class ViewSelection : public CZQUnknown<IViewSelection>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~ViewSelection() override {
        if (ISelectionManager* manager = std::exchange(fManager, nullptr)) manager->Release();
    }

    ISelectionManager* QuerySelectionManager() override {
        if (!fManager) {
            fManager = CreateObject2<ISelectionManager>(kAbstractSelectionBoss);
            QV_ASSERT_MSG(fManager, "IViewSelection: the view could not make its selection manager");
        }
        if (fManager) fManager->AddRef();
        return fManager;
    }
    void ViewClosed() override {
        if (ISelectionManager* manager = std::exchange(fManager, nullptr)) manager->Release();
    }
    void SetDataBase(IDataBase* database) override { fDataBase = database; }
    IDataBase* GetDataBase() const override { return fDataBase; }

private:
    ISelectionManager* fManager = nullptr;
    IDataBase* fDataBase = nullptr;  // uncounted: the document outlives its views
};

class SelectionUtils : public CZQUnknown<ISelectionUtils>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    ISelectionManager* QueryViewSelectionManager(IZQUnknown* view) override {
        if (!view) {
            QV_ASSERT_FAIL("ISelectionUtils::QueryViewSelectionManager - nil view");
            return nullptr;
        }
        InterfacePtr<IViewSelection> selection(view, IID_IVIEWSELECTION);
        return selection ? selection->QuerySelectionManager() : nullptr;
    }

    IActiveContext* MakeViewContextView(IZQUnknown* view) override {
        if (!view) {
            QV_ASSERT_FAIL("ISelectionUtils::MakeViewContextView - nil view");
            return nullptr;
        }
        InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
        InterfacePtr<IActiveContext> context(
            parent ? static_cast<IActiveContext*>(parent->QueryParentFor(IID_IACTIVECONTEXT)) : nullptr);
        if (!context) return nullptr;
        InterfacePtr<IControlView> controlView(view, IID_ICONTROLVIEW);
        context->SetFrontView(controlView.get());
        return context.get();  // the window that holds the context keeps it
    }

    IZQUnknown* QuerySuite(ZQIID suite, ISelectionManager* manager) override {
        return manager ? manager->QueryInterface(suite) : nullptr;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<AbstractSelectionManager>(kSelectionManagerImpl);
    RegisterHostImplementation<ViewSelection>(kViewSelectionImpl);
    RegisterHostImplementation<SelectionUtils>(kSelectionUtilsImpl);
    all.bosses.push_back({kAbstractSelectionBoss, std::nullopt, {{IID_ISELECTIONMANAGER, kSelectionManagerImpl}}});
    all.addIns.push_back({kUtilsBoss, {{IID_ISELECTIONUTILS, kSelectionUtilsImpl}}});
    // The stand-in layout widget is a view: it has its own selection.
    all.addIns.push_back({kStandInLayoutWidgetBoss, {{IID_IVIEWSELECTION, kViewSelectionImpl}}});
}

HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail

std::vector<std::vector<ClassID>> qvh::test::ConcreteSelectionClassLists(ISelectionManager* manager) {
    auto* host = dynamic_cast<qvh::detail::AbstractSelectionManager*>(manager);
    return host ? host->Handed() : std::vector<std::vector<ClassID>>{};
}
