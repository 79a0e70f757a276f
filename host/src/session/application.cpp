// The application, its document list and the documents' window lists.
#include "session/application.h"

#include <algorithm>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/geometry.h"  // before the document headers, which use its types
#include "doc/document.h"
#include "doc/documents.h"
#include "ids/host_impl_ids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "session/action_manager.h"

namespace qvh::detail {
namespace {

std::vector<IDocument*> OpenDocumentList() { return qvh::OpenDocuments(); }

class HostApplication final : public CZQUnknown<IApplication>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~HostApplication() override {
        if (fActionManager) fActionManager->Release();
    }
    bool16 HoldsScreenUpdates() const override { return fHeld ? 1 : 0; }
    IActionManager* QueryActionManager() override {
        if (!fActionManager) {
            fActionManager = CreateObject2<IActionManager>(kActionManagerBoss);
            QV_ASSERT_MSG(fActionManager, "Application::QueryActionManager - no action manager");
        }
        if (fActionManager) fActionManager->AddRef();
        return fActionManager;
    }
    void SetHeld(bool held) { fHeld = held; }
    bool16 AllowsOffscreens() const override { return fOffscreensAllowed ? 1 : 0; }
    void SetOffscreensAllowed(bool allowed) { fOffscreensAllowed = allowed; }

private:
    bool fHeld = false;
    bool fOffscreensAllowed = true;
    IActionManager* fActionManager = nullptr;  // one reference
};

// A view of the documents area's open list: it keeps nothing of its own.
class HostDocumentList final : public CZQUnknown<IDocumentList>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 GetDocCount(int32 /*which*/) const override { return static_cast<int32>(OpenDocumentList().size()); }
    IZQUnknown* GetNthDoc(int32 index) const override {
        auto documents = OpenDocumentList();
        return index >= 0 && static_cast<size_t>(index) < documents.size() ? documents[static_cast<size_t>(index)]
                                                                            : nullptr;
    }
};

void RegisterApplication(HostBossContribution&) {
    RegisterHostImplementation<HostApplication>(kApplicationImpl);
    RegisterHostImplementation<HostDocumentList>(kDocumentListImpl);
}
HostBossContributorRegistrar gApplication(&RegisterApplication);

} // namespace
} // namespace qvh::detail

bool ScreenUpdatesHeld() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return application && application->HoldsScreenUpdates();
}

namespace qvh::Application {

void SetScreenUpdatesHeld(bool held) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    auto* host = dynamic_cast<detail::HostApplication*>(application.get());
    QV_ASSERT_MSG(host, "Application::SetScreenUpdatesHeld - the session has no host application");
    if (host) host->SetHeld(held);
}

void SetOffscreensAllowed(bool allowed) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    auto* host = dynamic_cast<detail::HostApplication*>(application.get());
    QV_ASSERT_MSG(host, "Application::SetOffscreensAllowed - the session has no host application");
    if (host) host->SetOffscreensAllowed(allowed);
}

} // namespace qvh::Application
