// The host's parts of a concrete selection: the base class's bodies, the
// manager link (358), the change broadcaster (477), the pending change (483),
// and the service provider of selection factories.
#include "sel/concrete_selection.h"

#include "../cmd/processor_internal.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "sel/editing_suites.h"
#include "sel/selection.h"
#include "session/service_registry.h"
#include "subj/subject.h"

namespace {

// Calls `tell` with every selection extension `csb` carries.
template <typename Tell>
void TellExtensions(IZQUnknown* csb, Tell&& tell) {
    if (!csb) return;
    for (ZQIID iid : kSelectionExtensionIIDs) {
        InterfacePtr<ISelectionExtension> extension(static_cast<ISelectionExtension*>(csb->QueryInterface(iid)));
        if (extension) tell(extension.get());
    }
}

} // namespace

// ---- the base

void CConcreteSelection::Activate() {
    const bool was = fActive;
    fActive = true;
    if (!was) TellExtensions(fBoss, [](ISelectionExtension* e) { e->Startup(); });
}

void CConcreteSelection::Deactivate() {
    const bool was = fActive;
    fActive = false;
    if (was) TellExtensions(fBoss, [](ISelectionExtension* e) { e->Shutdown(); });
}

IDataBase* CConcreteSelection::GetDataBase() const { return fManager ? fManager->GetDataBase() : nullptr; }

void CConcreteSelection::BroadcastQueuedMessages(bool16 idle) {
    InterfacePtr<ISelectionChangeBroadcaster> broadcaster(fBoss, IID_ISELECTIONCHANGEBROADCASTER);
    if (broadcaster) broadcaster->Flush();
    if (idle) TellExtensions(fBoss, [](ISelectionExtension* e) { e->SelectionIdle(); });
}

void CConcreteSelection::SelectionHasChanged() { SelectionChanged(0, {}); }

bool16 CConcreteSelection::SelectionHasQueuedMessages(int32_t) const {
    InterfacePtr<ISelectionChangeBroadcaster> broadcaster(fBoss, IID_ISELECTIONCHANGEBROADCASTER);
    return broadcaster && broadcaster->HasQueuedChange();
}

void CConcreteSelection::BroadcastToIntegratorSuite(const ZQIID& iid, boost::shared_ptr<SelectionSuiteData> data) {
    InterfacePtr<IPendingSelectionMessage> pending(fBoss, IID_IPENDINGSELECTIONMESSAGE);
    if (!pending) return;
    pending->PrepareForChange();
    InsertSuiteEntry(pending->GetSuiteList(), iid, std::move(data));
}

void CConcreteSelection::SelectionChanged(int32_t, const SelectionSuiteList& changes) {
    InterfacePtr<ISelectionChangeBroadcaster> broadcaster(fBoss, IID_ISELECTIONCHANGEBROADCASTER);
    if (broadcaster) broadcaster->BroadcastPendingChange(changes, kSelectionChangedMessage, 0);
}

namespace qvh::detail {
namespace {

class SelectionManagerLink : public CZQUnknown<ISelectionManagerLink>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetSelectionManager(ISelectionManager* manager) override { fManager = manager; }
    ISelectionManager* GetSelectionManager() const override { return fManager; }

private:
    ISelectionManager* fManager = nullptr;  // uncounted
};

class SelectionChangeBroadcaster : public CZQUnknown<ISelectionChangeBroadcaster>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~SelectionChangeBroadcaster() override { CancelOutermostSequenceEnd(this); }

    void SetSelectionClass(const ClassID& csbClass) override { fClass = csbClass; }
    void Start() override { fStarted = true; }
    void Stop() override {
        fStarted = false;
        fQueued = false;
        fChanges.clear();
        CancelOutermostSequenceEnd(this);
    }
    void BroadcastPendingChange(const SelectionSuiteList& changes, const ClassID& message, int32_t) override {
        if (!fStarted) return;
        for (const auto& [iid, data] : changes) InsertSuiteEntry(fChanges, iid, data);
        fMessage = message;
        fQueued = true;
        // One broadcast for the whole of the outermost change.
        RunWhenOutermostSequenceEnds(this, [this] { Flush(); });
    }
    bool16 HasQueuedChange() const override { return fQueued ? 1 : 0; }
    void Flush() override {
        CancelOutermostSequenceEnd(this);
        if (!fQueued) return;
        fQueued = false;
        SelectionChangedData data{fClass, std::move(fChanges)};
        fChanges.clear();
        InterfacePtr<ISelectionManagerLink> link(fBoss, IID_ISELECTIONMANAGERLINK);
        ISelectionManager* manager = link ? link->GetSelectionManager() : nullptr;
        InterfacePtr<ISubject> subject(manager, IID_ISUBJECT);
        if (subject) subject->Change(fMessage, IID_ISELECTIONCHANGEDPROTOCOL, &data);
        TellExtensions(fBoss, [&data](ISelectionExtension* e) {
            e->SelectionAttributeChanged(&data);
            e->SelectionChanged();
        });
    }

private:
    ClassID fClass{0};
    ClassID fMessage = kSelectionChangedMessage;
    bool fStarted = false;
    bool fQueued = false;
    SelectionSuiteList fChanges;
};

class PendingSelectionMessage : public CZQUnknown<IPendingSelectionMessage>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Start() override { fStarted = true; }
    void Stop() override {
        fStarted = false;
        fList.clear();
    }
    SelectionSuiteList& GetSuiteList() override { return fList; }
    SelectionSuiteList Read() const override { return fList; }
    void MarkSent(bool16 sent) override { fSent = sent != 0; }
    bool16 WasSent() const override { return fSent ? 1 : 0; }
    void PrepareForChange() override { fSent = false; }
    void Reset() override { fList.clear(); }

private:
    bool fStarted = false;
    bool fSent = false;
    SelectionSuiteList fList;
};

class SelectionFactoryService : public CServiceProvider {
public:
    using CServiceProvider::CServiceProvider;
    void GetName(std::string* name) override {
        if (name) *name = "Selection factory";
    }
    ServiceID GetServiceID() override { return kSelectionFactoryService; }
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};

void Contribute(HostBossContribution&) {
    RegisterHostImplementation<SelectionManagerLink>(kHostSelectionManagerLinkImpl);
    RegisterHostImplementation<SelectionChangeBroadcaster>(kHostSelectionChangeBroadcasterImpl);
    RegisterHostImplementation<PendingSelectionMessage>(kHostPendingSelectionMessageImpl);
    RegisterHostImplementation<SelectionFactoryService>(kSelectionFactoryServiceImpl);
}
HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace
} // namespace qvh::detail
