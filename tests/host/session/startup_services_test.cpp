// Start-up services run once after load and their shutdown once before unload.
#include <gtest/gtest.h>

#include <string>

#include "om/registry.h"
#include "om/startup.h"
#include "runtime/alloc.h"
#include "testkit/testkit.h"

namespace {

constexpr ClassID kFirstServiceBoss{0xF0C001};
constexpr ClassID kSecondServiceBoss{0xF0C002};
constexpr ImplementationID kFirstServiceImpl{0xF0C001};
constexpr ImplementationID kSecondServiceImpl{0xF0C002};

std::string gCalls;

template <char Tag>
class RecordingService : public CZQUnknown<IStartupShutdownService>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Startup() override { gCalls += std::string("start-") + Tag + " "; }
    void Shutdown() override { gCalls += std::string("stop-") + Tag + " "; }
};

template <typename T>
IZQUnknown* Create(IZQUnknown* boss) {
    return new (std::nothrow) T(boss);
}
template <typename T>
void Destroy(IZQUnknown* object) {
    delete static_cast<T*>(object);
}

TEST(StartupServices, RunOnceInOrderAndShutDownInReverse) {
    gCalls.clear();
    {
        qvh::HostConfig config;
        config.printAssertions = false;
        qvh::Host host(config);
        InterfacePtr<IObjectModel> om(host.GetSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        om->RegisterImplementation(PluginID{0xF0C001}, kFirstServiceImpl, &Create<RecordingService<'a'>>,
                                   &Destroy<RecordingService<'a'>>, nullptr, nullptr, nullptr, nullptr);
        om->RegisterImplementation(PluginID{0xF0C001}, kSecondServiceImpl, &Create<RecordingService<'b'>>,
                                   &Destroy<RecordingService<'b'>>, nullptr, nullptr, nullptr, nullptr);
        std::string error;
        ASSERT_TRUE(qvh::BossDefinitions::Merge(
            "services",
            {{kFirstServiceBoss, std::nullopt, {{IID_ISTARTUPSHUTDOWNSERVICE, kFirstServiceImpl}}},
             {kSecondServiceBoss, std::nullopt, {{IID_ISTARTUPSHUTDOWNSERVICE, kSecondServiceImpl}}}},
            {}, &error))
            << error;
        host.RunStartupServices();
        host.RunStartupServices();
        EXPECT_EQ(gCalls, "start-a start-b ");
        host.Shutdown();
        host.Shutdown();
    }
    EXPECT_EQ(gCalls, "start-a start-b stop-b stop-a ");
    qvh::BossDefinitions::ForgetModule("services");
    qvh::ForgetPluginRegistrations(PluginID{0xF0C001});
}

} // namespace
