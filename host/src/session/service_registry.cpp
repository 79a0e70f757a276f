// The session's service registry: one boss per provider class, found from the
// boss definitions that carry IR7ServiceProvider.
#include "session/service_registry.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_impl_ids.h"
#include "om/registry.h"
#include "runtime/assert.h"

namespace qvh::detail {
namespace {

class HostServiceRegistry final : public CZQUnknown<IServiceRegistry>, public HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    ~HostServiceRegistry() override {
        // Newest first, as the providers were made in definition order.
        while (!fProviders.empty()) {
            IZQUnknown* boss = fProviders.back().boss;
            fProviders.pop_back();
            boss->Release();
        }
    }

    int32 GetServiceProviderCount(const ServiceID& service) override {
        Discover();
        return static_cast<int32>(std::count_if(fProviders.begin(), fProviders.end(),
                                                [&](const Provider& p) { return p.Provides(service); }));
    }

    IZQUnknown* QueryNthServiceProvider(const ServiceID& service, int32 n) override {
        Discover();
        if (n < 0) return nullptr;
        for (auto& provider : fProviders) {
            if (!provider.Provides(service)) continue;
            if (n-- == 0) {
                provider.boss->AddRef();
                return provider.boss;
            }
        }
        return nullptr;
    }

private:
    struct Provider {
        ClassID classID;
        IZQUnknown* boss;  // holds a reference
        std::vector<ServiceID> services;
        bool Provides(const ServiceID& service) const {
            return std::find(services.begin(), services.end(), service) != services.end();
        }
    };

    // Providers are found when the registry is first asked, and
    // again whenever modules have changed the boss definitions since (so a
    // module loaded later adds its providers); a provider boss, once made,
    // lives until the session ends or its class is no longer defined.
    void Discover() {
        uint64_t generation = BossDefinitions::Generation();
        if (generation == fGeneration || fDiscovering) return;
        fDiscovering = true;
        fGeneration = generation;
        std::vector<Provider> found;
        for (ClassID classID : BossDefinitions::ClassesWith(IID_ISERVICEPROVIDER)) {
            auto existing = std::find_if(fProviders.begin(), fProviders.end(),
                                         [&](const Provider& p) { return p.classID == classID; });
            if (existing != fProviders.end()) {
                found.push_back(*existing);
                fProviders.erase(existing);
                continue;
            }
            if (auto provider = Make(classID)) found.push_back(*provider);
        }
        // Classes that are gone: their providers go with them.
        std::swap(fProviders, found);
        for (auto it = found.rbegin(); it != found.rend(); ++it) it->boss->Release();
        fDiscovering = false;
    }

    static std::optional<Provider> Make(ClassID classID) {
        IZQUnknown* boss = CreateObject(classID, IID_IZQUNKNOWN);
        if (!boss) return std::nullopt;
        InterfacePtr<IR7ServiceProvider> provider(boss, IID_ISERVICEPROVIDER);
        if (!provider) {  // its implementation is not registered (listed in RegistrationLog::Unresolved)
            boss->Release();
            return std::nullopt;
        }
        std::vector<ServiceID> services;
        if (provider->HasMultipleIDs())
            provider->GetServiceIDs(services);
        else
            services.push_back(provider->GetServiceID());
        return Provider{classID, boss, std::move(services)};
    }

    std::vector<Provider> fProviders;  // module load order, then definition order
    uint64_t fGeneration = 0;
    bool fDiscovering = false;  // a provider made during discovery may ask the registry
};

void RegisterServiceRegistry(HostBossContribution&) {
    RegisterHostImplementation<HostServiceRegistry>(kServiceRegistryImpl);
}
HostBossContributorRegistrar gServiceRegistry(&RegisterServiceRegistry);

} // namespace
} // namespace qvh::detail
