#include <atomic>

#include "../session/session_objects.h"
#include "host_bosses.h"
#include "host_implementation.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "object_model_core.h"
#include "om/boss.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "runtime/threading.h"
#include "session/active_context.h"
#include "session_internal.h"

namespace qvh::detail {
namespace {

std::atomic<ISession*> gSession{nullptr};
std::atomic<IZQUnknown*> gUtilsBoss{nullptr};

class HostSession : public CZQUnknown<ISession>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The session area's implementations on this boss answer these.
    IActiveContext* GetActiveContext() override {
        InterfacePtr<IActiveContext> context(fBoss, IID_IACTIVECONTEXT);
        return context.get();  // the boss keeps it
    }
    IApplication* QueryApplication() override {
        InterfacePtr<IHostSessionObjects> objects(fBoss, IID_IHOSTSESSIONOBJECTS);
        return objects ? objects->QueryApplication() : nullptr;
    }
    IWorkspace* QueryWorkspace() override {
        InterfacePtr<IHostSessionObjects> objects(fBoss, IID_IHOSTSESSIONOBJECTS);
        return objects ? objects->QueryWorkspace() : nullptr;
    }
    int32_t GetRunState() const override { return SessionRunState(); }
    uint32_t GetSessionID() const override { return kMainExecutionContextId; }
};

class HostObjectModel : public CZQUnknown<IObjectModel>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void RegisterBossFactory(PluginID plugin, ClassID classID, BossFactoryProc factory) override {
        ObjectModelCore::Instance().RegisterBossFactory(plugin, classID, factory);
    }
    void RegisterImplementation(PluginID plugin, ImplementationID id, ImplCreateProc create, ImplDestroyProc destroy,
                                ImplSizeProc size, ImplReadWriteProc readWrite, ImplStreamStateProc streamState,
                                ImplResetProc reset) override {
        ObjectModelCore::Instance().RegisterImplementation(
            plugin, id, {plugin, create, destroy, size, readWrite, streamState, reset});
    }
};

std::atomic<int32_t> gRunState{0};

} // namespace

int32_t SessionRunState() { return gRunState.load(); }
void SetSessionRunState(int32_t state) { gRunState.store(state); }

void RegisterHostImplementation(ImplementationID id, ImplCreateProc create, ImplDestroyProc destroy,
                                ImplSizeProc size) {
    if (ObjectModelCore::Instance().FindImplementation(id)) return;  // one registration per process
    ObjectModelCore::Instance().RegisterImplementation(kHostPluginID, id,
                                                       {kHostPluginID, create, destroy, size, nullptr, nullptr, nullptr});
}

namespace {
std::vector<HostBossContributor>& Contributors() {
    static std::vector<HostBossContributor> contributors;
    return contributors;
}
} // namespace

HostBossContributorRegistrar::HostBossContributorRegistrar(HostBossContributor contributor) {
    Contributors().push_back(contributor);
}

void DefineHostBosses() {
    if (BossDefinitions::IsDefined(kSessionBoss)) return;
    RegisterHostImplementation<HostSession>(kHostSessionImpl);
    RegisterHostImplementation<HostObjectModel>(kHostObjectModelImpl);
    HostBossContribution all;
    all.bosses = {
        {kSessionBoss, std::nullopt, {{IID_ISESSION, kHostSessionImpl}, {IID_IOBJECTMODEL, kHostObjectModelImpl}}},
        {kUtilsBoss, std::nullopt, {}},
    };
    for (HostBossContributor contributor : Contributors()) contributor(all);
    std::string error;
    bool merged = BossDefinitions::Merge("host", all.bosses, all.addIns, &error);
    QV_ASSERT_MSG(merged, "the host's own bosses: %s", error.c_str());
}

void CreateSession() {
    auto* session = CreateObject2<ISession>(kSessionBoss);
    QV_ASSERT_MSG(session, "the host's session boss could not be made");
    gSession.store(session);
    gUtilsBoss.store(CreateObject(kUtilsBoss, IID_IZQUNKNOWN));
}

void DestroySession() {
    if (IZQUnknown* utils = gUtilsBoss.exchange(nullptr)) utils->Release();
    if (ISession* session = gSession.exchange(nullptr)) session->Release();
}

} // namespace qvh::detail

ISession* GetExecutionContextSession() { return qvh::detail::gSession.load(); }

namespace UtilsBoss {
IZQUnknown* QueryUtils(ZQIID id) {
    IZQUnknown* utils = qvh::detail::gUtilsBoss.load();
    return utils ? utils->QueryInterface(id) : nullptr;
}
} // namespace UtilsBoss
