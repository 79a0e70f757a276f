// A selection manager per view (the abstract selection, fanning out to its
// concrete selections), the view selection that holds it on the
// view's boss, and the selection utilities (IID_ISELECTIONUTILS) that find it.
#include "sel/selection.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/selection_messages.h"
#include "session/active_context.h"
#include "session/service_registry.h"
#include "subj/observer.h"
#include "widgets/control_view.h"
#include "widgets/widget_parent.h"
#include "testkit/hooks/runtime/alloc.h"
#include "testkit/hooks/sel/selection.h"

namespace qvh::detail {

// How many of the lists a manager was handed it keeps for tests: a view
// lives as long as its window, and it is handed one on every spread change.
constexpr size_t kHandedListsKept = 64;

class AbstractSelectionManager : public CZQUnknown<ISelectionManager>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~AbstractSelectionManager() override { Shutdown(); }

    void SetConcreteSelectionClasses(const std::vector<ClassID>& classes) override {
        if (fHanded.size() == kHandedListsKept) fHanded.pop_front();
        fHanded.push_back(classes);
        fClasses = classes;
        fListHanded = true;
        EnsureMade();
        // What the classes left out hold goes; the listed ones keep theirs
        // and take part (a tool that works with page items keeps the items
        // selected, so a Shift-click adds to them).
        for (auto it = fConcrete.rbegin(); it != fConcrete.rend(); ++it)
            if (!TakesPart(it->csbClass)) it->csb->DeselectAll();
        for (Entry& entry : fConcrete) SetActive(entry, TakesPart(entry.csbClass));
    }

    bool16 SelectionExists(const ClassID& concreteClass, int32) const override {
        for (const Entry& entry : fConcrete)
            if ((concreteClass == ClassID{0} || entry.csbClass == concreteClass) && entry.active &&
                entry.csb->HasSelection())
                return 1;
        return 0;
    }

    IConcreteSelection* QueryConcreteSelectionBoss(const ClassID& concreteClass) override {
        EnsureMade();
        for (Entry& entry : fConcrete)
            if (entry.csbClass == concreteClass) {
                entry.csb->AddRef();
                return entry.csb;
            }
        return nullptr;
    }

    IZQUnknown* QuerySuite(const ZQIID& iid) override {
        if (IZQUnknown* own = fBoss->QueryInterface(iid)) return own;
        EnsureMade();
        // What is selected answers: the first concrete selection taking
        // part that holds something and carries the suite; with nothing
        // selected, the first taking part that carries it.
        for (Entry& entry : fConcrete)
            if (entry.active && entry.csb->HasSelection())
                if (IZQUnknown* suite = entry.csb->QueryInterface(iid)) return suite;
        for (Entry& entry : fConcrete)
            if (entry.active)
                if (IZQUnknown* suite = entry.csb->QueryInterface(iid)) return suite;
        return nullptr;
    }

    IDataBase* GetDataBase() const override { return fDataBase; }
    // A concrete selection belongs to one document: those of the old one
    // deselect and shut down, and the new document's are made when needed.
    void SetDataBase(IDataBase* database) override {
        if (database == fDataBase) return;
        for (auto it = fConcrete.rbegin(); it != fConcrete.rend(); ++it) it->csb->DeselectAll();
        Shutdown();
        fMade = false;
        fDataBase = database;
    }
    UIDRef GetOwnerRef() const override { return UIDRef(fDataBase, kInvalidUID); }

    std::vector<ClassID> GetConcreteSelectionClasses() const override {
        if (fListHanded) return fClasses;
        std::vector<ClassID> all;
        for (const Entry& entry : fConcrete) all.push_back(entry.csbClass);
        return all;
    }

    std::vector<std::vector<ClassID>> Handed() const { return {fHanded.begin(), fHanded.end()}; }

    // The view is going: every concrete selection shuts down, last first.
    void Shutdown() {
        InterfacePtr<IObserver> relay(fBoss, IID_ISELECTIONRELAYOBSERVER);
        while (!fConcrete.empty()) {
            Entry entry = fConcrete.back();
            fConcrete.pop_back();
            SetActive(entry, false);
            InterfacePtr<ISubject> subject(entry.csb, IID_ISUBJECT);
            if (subject && relay)
                subject->DetachObserver(relay.get(), kSelectionHighlightProtocol, IID_ISELECTIONRELAYOBSERVER);
            entry.csb->Shutdown();
            entry.csb->Release();
        }
    }

private:
    struct Entry {
        ClassID csbClass;
        IConcreteSelection* csb;  // one reference
        bool active = false;
    };

    bool TakesPart(ClassID csbClass) const {
        return !fListHanded || std::find(fClasses.begin(), fClasses.end(), csbClass) != fClasses.end();
    }

    void SetActive(Entry& entry, bool active) {
        if (entry.active == active) return;
        entry.active = active;
        if (active) entry.csb->Activate();
        else entry.csb->Deactivate();
    }

    // The concrete selections are made once the view shows a document, the
    // first time they are needed: each factory is asked, in the registry's
    // order, for those it makes for a layout view's selection.
    void EnsureMade() {
        if (fMade || !fDataBase) return;
        fMade = true;
        InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
        if (!registry) return;
        InterfacePtr<IObserver> relay(fBoss, IID_ISELECTIONRELAYOBSERVER);
        const int32 count = registry->GetServiceProviderCount(kSelectionFactoryService);
        for (int32 i = 0; i < count; ++i) {
            InterfacePtr<IZQUnknown> provider(registry->QueryNthServiceProvider(kSelectionFactoryService, i));
            InterfacePtr<ISelectionFactory> factory(provider.get(), IID_ISELECTIONFACTORY);
            if (!factory) continue;
            IConcreteSelection* csb = factory->QueryConcreteSelection(this, GetOwnerRef(), kLayoutSelectionOwnerClass);
            if (!csb) continue;
            Entry entry{::GetClass(csb), csb};
            InterfacePtr<ISubject> subject(csb, IID_ISUBJECT);
            if (subject && relay)
                subject->AttachObserver(relay.get(), kSelectionHighlightProtocol, IID_ISELECTIONRELAYOBSERVER);
            fConcrete.push_back(entry);
            SetActive(fConcrete.back(), TakesPart(entry.csbClass));
        }
        // The page items' selection is the one asked first, whichever
        // factory made its selection first.
        std::stable_partition(fConcrete.begin(), fConcrete.end(),
                              [](const Entry& e) { return e.csbClass == kConcreteLayoutSelectionBoss; });
    }

    std::deque<std::vector<ClassID>> fHanded;
    std::vector<ClassID> fClasses;
    bool fListHanded = false;
    bool fMade = false;
    std::vector<Entry> fConcrete;
    IDataBase* fDataBase = nullptr;  // uncounted: the document outlives its views
};

namespace {

// The abstract selection's observer of its concrete selections' highlight
// messages: each goes out again on the abstract selection's subject for the
// views' highlight observers.
class SelectionRelayObserver : public CObserver {
public:
    explicit SelectionRelayObserver(IZQUnknown* boss) : CObserver(boss, IID_ISELECTIONRELAYOBSERVER) {}
    void Update(const ClassID& message, ISubject*, const ZQIID& protocol, void* data) override {
        if (protocol != kSelectionHighlightProtocol || !data) return;
        auto* internal = static_cast<const InternalSelectionMessage*>(data);
        InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
        if (subject) subject->Change(message, kSelectionHighlightRelayProtocol,
                                     const_cast<SelectionHighlightMessage*>(internal->GetMessage()));
    }
};

class ViewSelection : public CZQUnknown<IViewSelection>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~ViewSelection() override { ViewClosed(); }

    ISelectionManager* QuerySelectionManager() override {
        if (!fManager) {
            fManager = CreateObject2<ISelectionManager>(kAbstractSelectionBoss);
            QV_ASSERT_MSG(fManager, "IViewSelection: the view could not make its selection manager");
            if (fManager) fManager->SetDataBase(fDataBase);
        }
        if (fManager) fManager->AddRef();
        return fManager;
    }
    void ViewClosed() override {
        if (ISelectionManager* manager = std::exchange(fManager, nullptr)) {
            if (auto* host = dynamic_cast<AbstractSelectionManager*>(manager)) host->Shutdown();
            manager->Release();
        }
    }
    void SetDataBase(IDataBase* database) override {
        fDataBase = database;
        if (fManager) fManager->SetDataBase(database);
    }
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
        // The suites of the concrete selections count as the selection's own
        // (the selection-box and selection-data suites live there).
        return manager ? manager->QuerySuite(suite) : nullptr;
    }
};

void Contribute(HostBossContribution& all) {
    RegisterHostImplementation<AbstractSelectionManager>(kSelectionManagerImpl);
    RegisterHostImplementation<SelectionRelayObserver>(kSelectionRelayObserverImpl);
    RegisterHostImplementation<ViewSelection>(kViewSelectionImpl);
    RegisterHostImplementation<SelectionUtils>(kSelectionUtilsImpl);
    all.bosses.push_back({kAbstractSelectionBoss,
                          std::nullopt,
                          {{IID_ISELECTIONMANAGER, kSelectionManagerImpl},
                           {IID_ISUBJECT, kHostSubjectImpl},
                           {IID_ISELECTIONRELAYOBSERVER, kSelectionRelayObserverImpl}}});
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
