// Start-up services run once after load and their shutdown once before unload.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "om/implementation_procs.h"
#include "om/registry.h"
#include "om/startup.h"
#include "runtime/alloc.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

// Runs two recording start-up services through a host and checks the order and number of their
// calls. Each service appends its tag to gCalls, so one string shows both: a before b at start-up,
// b before a at shutdown. The host finds the services through a module of two bosses, merged after
// their implementations are registered.
constexpr ClassID kFirstServiceBoss{0xF0C001};
constexpr ClassID kSecondServiceBoss{0xF0C002};
constexpr ImplementationID kFirstServiceImpl{0xF0C001};
constexpr ImplementationID kSecondServiceImpl{0xF0C002};

// Outlives the host, so calls made during its shutdown can still be read afterwards.
std::string gCalls;

// The tag makes each service a type of its own, so one template yields two implementations to
// register.
template <char Tag>
class RecordingService : public CZQUnknown<IStartupShutdownService>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Startup() override { gCalls += std::string("start-") + Tag + " "; }
    void Shutdown() override { gCalls += std::string("stop-") + Tag + " "; }
};


TEST(StartupServices, RunOnceInOrderAndShutDownInReverse) {
    gCalls.clear();
    // Forgotten after the host is gone, whatever the test's end.
    std::optional<qvh::test::ScopedModule> services;
    {
        qvh::HostConfig config;
        config.printAssertions = false;
        qvh::Host host(config);
        InterfacePtr<IObjectModel> om(host.GetSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        om->RegisterImplementation(PluginID{0xF0C001}, kFirstServiceImpl, &CreateImplementation<RecordingService<'a'>>,
                                   &DestroyImplementation<RecordingService<'a'>>, nullptr, nullptr, nullptr, nullptr);
        om->RegisterImplementation(PluginID{0xF0C001}, kSecondServiceImpl, &CreateImplementation<RecordingService<'b'>>,
                                   &DestroyImplementation<RecordingService<'b'>>, nullptr, nullptr, nullptr, nullptr);
        services.emplace("services",
                         std::vector<qvh::BossDefinition>{
                             {kFirstServiceBoss, std::nullopt, {{IID_ISTARTUPSHUTDOWNSERVICE, kFirstServiceImpl}}},
                             {kSecondServiceBoss, std::nullopt, {{IID_ISTARTUPSHUTDOWNSERVICE, kSecondServiceImpl}}}});
        ASSERT_TRUE(services->Merged());
        host.RunStartupServices();
        // The repeat adds nothing to the string.
        host.RunStartupServices();
        EXPECT_EQ(gCalls, "start-a start-b ");
        host.Shutdown();
        host.Shutdown();
    }
    // Checked once the host is destroyed, so two explicit shutdowns and the destructor together
    // still give one stop per service.
    EXPECT_EQ(gCalls, "start-a start-b stop-b stop-a ");
    // The bosses go before the registrations of the implementations they name.
    services.reset();
    qvh::ForgetPluginRegistrations(PluginID{0xF0C001});
}

} // namespace
