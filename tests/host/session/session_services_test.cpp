// The session's service registry: providers found from boss definitions, one
// boss per provider class, in module then definition order.
#include <gtest/gtest.h>

#include "session/service_registry.h"
#include "session_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace session_test;

// Looks up service providers through the session's registry, whose answers follow from the bosses
// that are merged. SetUp registers two provider implementations and merges two modules: three
// bosses in the first, one of them naming an implementation that is never registered, and one boss
// in the second. For kLayoutActionService this gives the first provider at 0, the multiple one at
// 1 and the second at 2. The tests check that order, the sharing of one boss per class, and the
// effect of a module that comes and goes.
constexpr ServiceID kLayoutActionService{118786};
constexpr ServiceID kOtherService{0xF02E21};
constexpr ClassID kFirstProviderBoss{0xF02E21};
constexpr ClassID kSecondProviderBoss{0xF02E22};
constexpr ClassID kMultiProviderBoss{0xF02E23};
constexpr ClassID kUnwrittenProviderBoss{0xF02E24};
constexpr ClassID kLaterProviderBoss{0xF02E25};
constexpr ImplementationID kActionProviderImpl{0xF02E21};
constexpr ImplementationID kMultiProviderImpl{0xF02E22};
constexpr ImplementationID kUnwrittenProviderImpl{0xF02E2F};

// Several bosses use this implementation, so the tests tell providers apart by boss class and not
// by name.
class ActionProvider : public CServiceProvider {
public:
    using CServiceProvider::CServiceProvider;
    void GetName(std::string* name) override { *name = "ActionProvider"; }
    ServiceID GetServiceID() override { return kLayoutActionService; }
    int32 IsPreferredProvider() override { return 0; }
    int32 GetProviderKind() override { return 0; }
};

class MultiProvider : public ActionProvider {
public:
    using ActionProvider::ActionProvider;
    bool16 HasMultipleIDs() const override { return 1; }
    // The inherited GetServiceID still answers the layout service alone; this list is what puts
    // the provider under both IDs.
    void GetServiceIDs(std::vector<ServiceID>& ids) override {
        ids.push_back(kOtherService);
        ids.push_back(kLayoutActionService);
    }
};

class ServiceRegistryTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        RegisterTestImplementation<ActionProvider>(kActionProviderImpl);
        RegisterTestImplementation<MultiProvider>(kMultiProviderImpl);
        // The unwritten boss stands between two working ones, so leaving it out must also close
        // the gap in the numbering.
        ASSERT_TRUE(fBosses.Merge(
            "providers-a",
            {{kFirstProviderBoss, std::nullopt, {{IID_ISERVICEPROVIDER, kActionProviderImpl}}},
             {kUnwrittenProviderBoss, std::nullopt, {{IID_ISERVICEPROVIDER, kUnwrittenProviderImpl}}},
             {kMultiProviderBoss, std::nullopt, {{IID_ISERVICEPROVIDER, kMultiProviderImpl}}}}));
        ASSERT_TRUE(fBosses.Merge(
            "providers-b", {{kSecondProviderBoss, std::nullopt, {{IID_ISERVICEPROVIDER, kActionProviderImpl}}}}));
        // The reference from QueryInterface passes to fRegistry, which TearDown drops before the
        // base class takes the host down.
        fRegistry.reset(static_cast<IServiceRegistry*>(
            GetExecutionContextSession()->QueryInterface(IID_ISERVICEREGISTRY)));
        ASSERT_TRUE(fRegistry);
    }
    void TearDown() override {
        fRegistry.reset();
        SessionTest::TearDown();
    }
    // The classes of the providers of `service`, walked from the last to the first as callers do.
    std::vector<ClassID> ProvidersLastToFirst(ServiceID service) {
        std::vector<ClassID> classes;
        // For a service without providers the count is 0, so n starts at -1 and the result is an
        // empty list.
        for (int32 n = fRegistry->GetServiceProviderCount(service) - 1; n >= 0; --n) {
            InterfacePtr<IZQUnknown> provider(fRegistry->QueryNthServiceProvider(service, n));
            classes.push_back(GetClass(provider.get()));
        }
        return classes;
    }

    InterfacePtr<IServiceRegistry> fRegistry;
};

TEST_F(ServiceRegistryTest, ProvidersComeInModuleThenDefinitionOrderAndUnwrittenOnesAreLeftOut) {
    // Walked down from index 2: the boss of the later module, then the multiple provider, then the
    // first.
    EXPECT_EQ(ProvidersLastToFirst(kLayoutActionService),
              (std::vector<ClassID>{kSecondProviderBoss, kMultiProviderBoss, kFirstProviderBoss}));
    EXPECT_EQ(ProvidersLastToFirst(kOtherService), (std::vector<ClassID>{kMultiProviderBoss}));
    EXPECT_EQ(fRegistry->GetServiceProviderCount(ServiceID{0xF02EFF}), 0);
    // Valid indexes are 0 to 2; -1 and 3 lie just outside on either side and give null.
    for (int32 n : {-1, 3}) EXPECT_EQ(fRegistry->QueryNthServiceProvider(kLayoutActionService, n), nullptr);
}

TEST_F(ServiceRegistryTest, EachProviderClassHasOneBossForTheSession) {
    InterfacePtr<IZQUnknown> first(fRegistry->QueryNthServiceProvider(kLayoutActionService, 0));
    InterfacePtr<IZQUnknown> again(fRegistry->QueryNthServiceProvider(kLayoutActionService, 0));
    InterfacePtr<IZQUnknown> viaOther(fRegistry->QueryNthServiceProvider(kOtherService, 0));
    InterfacePtr<IZQUnknown> multi(fRegistry->QueryNthServiceProvider(kLayoutActionService, 1));
    EXPECT_EQ(first.get(), again.get());
    // Index 0 of one service and index 1 of the other are the same object: the boss belongs to the
    // class, not to the service asked for.
    EXPECT_EQ(viaOther.get(), multi.get());
    InterfacePtr<IR7ServiceProvider> provider(first.get(), IID_ISERVICEPROVIDER);
    ASSERT_TRUE(provider);
    std::string name;
    provider->GetName(&name);
    EXPECT_EQ(name, "ActionProvider");
    EXPECT_EQ(provider->HasMultipleIDs(), 0);
    std::vector<ServiceID> ids;
    provider->GetServiceIDs(ids);
    // ActionProvider doesn't override GetServiceIDs; the inherited one answers the same single ID
    // that GetServiceID gives.
    EXPECT_EQ(ids, (std::vector<ServiceID>{kLayoutActionService}));
    EXPECT_EQ(provider->GetThreadingPolicy(), 0);
}

TEST_F(ServiceRegistryTest, AModuleMergedLaterAddsItsProvidersAndKeepsTheOthers) {
    InterfacePtr<IZQUnknown> before(fRegistry->QueryNthServiceProvider(kLayoutActionService, 0));
    {
        // The module lasts for this block. Pointers declared after it are destroyed first, so they
        // release their bosses before the module is forgotten.
        qvh::test::ScopedModule later("providers-c",
                                      {{kLaterProviderBoss, std::nullopt, {{IID_ISERVICEPROVIDER, kActionProviderImpl}}}});
        ASSERT_TRUE(later.Merged());
        EXPECT_EQ(fRegistry->GetServiceProviderCount(kLayoutActionService), 4);
        InterfacePtr<IZQUnknown> after(fRegistry->QueryNthServiceProvider(kLayoutActionService, 0));
        // The earlier pointer is still held, so an equal address means the very same boss, not one
        // rebuilt in its place.
        EXPECT_EQ(before.get(), after.get());
        InterfacePtr<IZQUnknown> last(fRegistry->QueryNthServiceProvider(kLayoutActionService, 3));
        EXPECT_EQ(GetClass(last.get()), kLaterProviderBoss);
    }
    // The module forgotten: its provider goes, the others stay.
    EXPECT_EQ(fRegistry->GetServiceProviderCount(kLayoutActionService), 3);
}

} // namespace
