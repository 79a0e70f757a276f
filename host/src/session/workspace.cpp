// Workspaces, their page setup preference, the session's own objects (the
// application and the session workspace) and the preference lookups.
#include "session/workspace.h"

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "session/cookies.h"
#include "session/text_menu_utils.h"
#include "win/windows_system.h"
#include "runtime/assert.h"
#include "session/application.h"
#include "session/locale.h"
#include "session/session_data.h"
#include "session_objects.h"

namespace qvh::detail {
namespace {

// IWorkspace of the session workspace: its preferences are its boss's interfaces.
class SessionWorkspace final : public CZQUnknown<IWorkspace>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    IZQUnknown* QueryPreferences(ZQIID id) override { return fBoss ? fBoss->QueryInterface(id) : nullptr; }
};

// The session's application and workspace, made when first asked for.
class HostSessionObjects final : public CZQUnknown<IHostSessionObjects>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~HostSessionObjects() override {
        fEnding = true;
        // The application first: closing its documents may still look at the session workspace.
        if (IApplication* application = std::exchange(fApplication, nullptr)) application->Release();
        if (IWorkspace* workspace = std::exchange(fWorkspace, nullptr)) workspace->Release();
        // What the session kept for others ends with it.
        QuorvaneSessionDataManager::Instance().Clear();
        qvh::SetLocale(ZQLocaleId());
        qvh::ResetCookiesAndFeatureFlags();
        qvh::SetScreenSize(qvh::kDefaultScreenWidth, qvh::kDefaultScreenHeight);
        qvh::SetTextMenuActionShown(true);
    }
    IApplication* QueryApplication() override { return Query(fApplication, kApplicationBoss, IID_IAPPLICATION); }
    IWorkspace* QueryWorkspace() override { return Query(fWorkspace, kSessionWorkspaceBoss, IID_IWORKSPACE); }

private:
    template <typename T>
    T* Query(T*& held, ClassID classID, ZQIID iid) {
        if (!held && !fEnding) {
            held = static_cast<T*>(CreateObject(classID, iid));
            QV_ASSERT_MSG(held, "the session could not make its object of class %u", classID.Get());
        }
        if (held) held->AddRef();
        return held;
    }

    IApplication* fApplication = nullptr;
    IWorkspace* fWorkspace = nullptr;
    bool fEnding = false;
};

void ContributeSession(HostBossContribution& contribution) {
    RegisterHostImplementation<SessionWorkspace>(kSessionWorkspaceImpl);
    RegisterHostImplementation<HostSessionObjects>(kHostSessionObjectsImpl);

    contribution.bosses.push_back({kApplicationBoss,
                                   std::nullopt,
                                   {{IID_IAPPLICATION, kApplicationImpl}, {IID_IDOCUMENTLIST, kDocumentListImpl}}});
    // The session workspace: the documents area's page setup (the same a
    // document's workspace carries) and the host's subject.
    contribution.bosses.push_back({kSessionWorkspaceBoss,
                                   std::nullopt,
                                   {{IID_IWORKSPACE, kSessionWorkspaceImpl},
                                    {IID_ISUBJECT, kHostSubjectImpl},
                                    {IID_IPAGESETUPPREFS, kPageSetupPrefsImpl}}});
    // The documents area's bosses that broadcast: the document and its workspace.
    contribution.addIns.push_back({kDocBoss, {{IID_ISUBJECT, kHostSubjectImpl}}});
    contribution.addIns.push_back({kDocWorkspaceBoss, {{IID_ISUBJECT, kHostSubjectImpl}}});
    // On the session, in this order (destroyed in the reverse one): its
    // subject, its own objects, the active context, the service registry, the
    // usage log.
    contribution.addIns.push_back({kSessionBoss,
                                   {{IID_ISUBJECT, kHostSubjectImpl},
                                    {IID_IHOSTSESSIONOBJECTS, kHostSessionObjectsImpl},
                                    {IID_IACTIVECONTEXT, kActiveContextImpl},
                                    {IID_ISERVICEREGISTRY, kServiceRegistryImpl},
                                    {IID_IUSAGELOGSERVICE, kUsageLogServiceImpl}}});
}
HostBossContributorRegistrar gSession(&ContributeSession);

} // namespace
} // namespace qvh::detail

IZQUnknown* QuerySessionPreferences(ZQIID iid) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    return workspace ? workspace->QueryPreferences(iid) : nullptr;
}

IZQUnknown* QueryPreferences(ZQIID iid, IDocument* document) {
    if (!document) return QuerySessionPreferences(iid);
    UIDRef ref = document->GetDocWorkSpace();
    IDataBase* database = ref.GetDataBase() ? ref.GetDataBase() : document->GetDataBase();
    if (!database || ref.GetUID() == kInvalidUID) return nullptr;
    InterfacePtr<IWorkspace> workspace(static_cast<IWorkspace*>(database->Instantiate(ref.GetUID(), IID_IWORKSPACE)));
    return workspace ? workspace->QueryPreferences(iid) : nullptr;
}
