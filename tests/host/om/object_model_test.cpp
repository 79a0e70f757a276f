// The object model: bosses from definitions, the unknown's forwarding,
// creation through factories, add-ins, replacement in tests.
#include <gtest/gtest.h>

#include "om/implementation_procs.h"
#include "om/boss.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/alloc.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

constexpr ZQIID IID_ICOUNTER{0xF0A001};
constexpr ZQIID IID_INAME{0xF0A002};
constexpr ClassID kCounterBoss{0xF0A001};
constexpr ClassID kDerivedBoss{0xF0A002};
constexpr ClassID kFactoryBoss{0xF0A003};
constexpr ImplementationID kCounterImpl{0xF0A001};
constexpr ImplementationID kNameImpl{0xF0A002};
constexpr ImplementationID kMissingImpl{0xF0A0FF};
constexpr PluginID kTestPlugin{0xF0A001};

class ICounter : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOUNTER;
    virtual int Next() = 0;
};

class IName : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_INAME;
    virtual const char* Name() = 0;
};

int gLiveCounters = 0;

class Counter : public CZQUnknown<ICounter>, public qvh::HostAllocated {
public:
    explicit Counter(IZQUnknown* boss) : CZQUnknown(boss) { ++gLiveCounters; }
    ~Counter() override { --gLiveCounters; }
    int Next() override { return ++fValue; }
    int fValue = 0;
};

class RealName : public CZQUnknown<IName>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    const char* Name() override { return "real"; }
};

class FakeName : public CZQUnknown<IName>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    const char* Name() override { return "fake"; }
};

size_t Size() { return 8; }

int gFactoryCalls = 0;
IZQUnknown* Factory(ClassID classID) {
    ++gFactoryCalls;
    return new ZQControllingUnknown(classID);
}

class ObjectModelTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        static bool registered = false;
        if (!registered) {
            registered = true;
            InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
            ASSERT_TRUE(om);
            om->RegisterImplementation(kTestPlugin, kCounterImpl, &CreateImplementation<Counter>, &DestroyImplementation<Counter>, &Size, nullptr,
                                       nullptr, nullptr);
            om->RegisterImplementation(kTestPlugin, kNameImpl, &CreateImplementation<RealName>, &DestroyImplementation<RealName>, &Size, nullptr, nullptr,
                                       nullptr);
            om->RegisterBossFactory(kTestPlugin, kFactoryBoss, &Factory);
        }
        ASSERT_TRUE(fBosses.Merge(
            "test", {{kCounterBoss, std::nullopt, {{IID_ICOUNTER, kCounterImpl}, {IID_INAME, kMissingImpl}}},
                     {kDerivedBoss, kCounterBoss, {{IID_INAME, kNameImpl}}},
                     {kFactoryBoss, std::nullopt, {{IID_ICOUNTER, kCounterImpl}}}}));
    }
};

TEST_F(ObjectModelTest, QueryingTheUnknownAnswersTheBossWithOneMoreReference) {
    InterfacePtr<ICounter> counter(CreateObject2<ICounter>(kCounterBoss));
    ASSERT_TRUE(counter);
    auto* controlling = static_cast<IControllingUnknown*>(counter->QueryInterface(IID_ICONTROLLINGUNKNOWN));
    ASSERT_NE(controlling, nullptr);
    EXPECT_EQ(controlling->GetRefCount(), 2u);
    IZQUnknown* unknown = counter->QueryInterface(IID_IZQUNKNOWN);
    EXPECT_EQ(unknown, static_cast<IZQUnknown*>(controlling));
    EXPECT_EQ(controlling->GetRefCount(), 3u);
    unknown->Release();
    controlling->Release();
    EXPECT_EQ(GetClass(counter.get()), kCounterBoss);
}

TEST_F(ObjectModelTest, ReferencesBelongToTheBossAndTheLastReleaseDestroysIt) {
    int before = gLiveCounters;
    {
        InterfacePtr<ICounter> counter(CreateObject2<ICounter>(kCounterBoss));
        ASSERT_TRUE(counter);
        EXPECT_EQ(gLiveCounters, before + 1);
        EXPECT_EQ(counter->AddRef(), 2u);   // forwarded to the boss
        EXPECT_EQ(counter->Release(), 1u);
        InterfacePtr<ICounter> again(counter.get(), IID_ICOUNTER);
        EXPECT_EQ(again.get(), counter.get());  // one implementation object per boss
        EXPECT_EQ(again->Next(), 1);
        EXPECT_EQ(counter->Next(), 2);
    }
    EXPECT_EQ(gLiveCounters, before);
}

TEST_F(ObjectModelTest, AnUnregisteredImplementationAnswersNilAndIsListed) {
    InterfacePtr<ICounter> counter(CreateObject2<ICounter>(kCounterBoss));
    ASSERT_TRUE(counter);
    InterfacePtr<IName> name(counter.get(), IID_INAME);
    EXPECT_FALSE(name);
    auto unresolved = qvh::RegistrationLog::Unresolved();
    std::string expected = std::to_string(kCounterBoss.Get()) + ":" + std::to_string(IID_INAME.Get()) + ":" +
                           std::to_string(kMissingImpl.Get());
    EXPECT_NE(std::find(unresolved.begin(), unresolved.end(), expected), unresolved.end());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);  // incremental building relies on this being quiet
}

TEST_F(ObjectModelTest, AClassReplacesItsParentsEntry) {
    InterfacePtr<IName> name(CreateObject2<IName>(kDerivedBoss));
    ASSERT_TRUE(name);
    EXPECT_STREQ(name->Name(), "real");
    InterfacePtr<ICounter> counter(name.get(), IID_ICOUNTER);
    EXPECT_TRUE(counter);  // inherited
}

TEST_F(ObjectModelTest, ABossFactoryMakesTheBoss) {
    int before = gFactoryCalls;
    InterfacePtr<ICounter> counter(CreateObject2<ICounter>(kFactoryBoss));
    EXPECT_TRUE(counter);
    EXPECT_EQ(gFactoryCalls, before + 1);
    // An interface the class lacks: the boss is made and released again.
    EXPECT_EQ(CreateObject(kFactoryBoss, IID_INAME), nullptr);
    EXPECT_EQ(gFactoryCalls, before + 2);
    EXPECT_EQ(CreateObject(ClassID{0xF0AFFF}, IID_ICOUNTER), nullptr);
}

TEST_F(ObjectModelTest, ATestCanReplaceAnImplementation) {
    {
        qvh::test::ScopedImplementationOverride fake(kNameImpl, &CreateImplementation<FakeName>, &DestroyImplementation<FakeName>);
        InterfacePtr<IName> name(CreateObject2<IName>(kDerivedBoss));
        ASSERT_TRUE(name);
        EXPECT_STREQ(name->Name(), "fake");
    }
    InterfacePtr<IName> name(CreateObject2<IName>(kDerivedBoss));
    EXPECT_STREQ(name->Name(), "real");
}

TEST_F(ObjectModelTest, ScopedDefinitionsStandForTheTestsTimeAndTheEarlierOnesComeBack) {
    constexpr ClassID kScopedOnlyBoss{0xF0A030};
    {
        // Redefined, newly defined and undefined while the scope lives.
        qvh::test::ScopedBossDefinitions scope({{kDerivedBoss, std::nullopt, {{IID_ICOUNTER, kCounterImpl}}},
                                                {kScopedOnlyBoss, std::nullopt, {{IID_INAME, kNameImpl}}}},
                                               {kCounterBoss});
        EXPECT_FALSE(InterfacePtr<IName>(CreateObject2<IName>(kDerivedBoss)));
        EXPECT_TRUE(InterfacePtr<ICounter>(CreateObject2<ICounter>(kDerivedBoss)));
        EXPECT_TRUE(InterfacePtr<IName>(CreateObject2<IName>(kScopedOnlyBoss)));
        EXPECT_FALSE(qvh::BossDefinitions::IsDefined(kCounterBoss));
        {
            // Scopes nest: the inner one's end gives back the outer one's.
            qvh::test::ScopedBossDefinitions inner({{kDerivedBoss, std::nullopt, {}}});
            EXPECT_FALSE(InterfacePtr<ICounter>(CreateObject2<ICounter>(kDerivedBoss)));
        }
        EXPECT_TRUE(InterfacePtr<ICounter>(CreateObject2<ICounter>(kDerivedBoss)));
    }
    InterfacePtr<IName> name(CreateObject2<IName>(kDerivedBoss));
    ASSERT_TRUE(name);
    EXPECT_STREQ(name->Name(), "real");
    EXPECT_TRUE(qvh::BossDefinitions::IsDefined(kCounterBoss));
    EXPECT_FALSE(qvh::BossDefinitions::IsDefined(kScopedOnlyBoss));
}

TEST_F(ObjectModelTest, InterfacesAddedLaterReachAnExistingBoss) {
    constexpr ClassID kLateBoss{0xF0A010};
    ASSERT_TRUE(fBosses.Merge("late-a", {{kLateBoss, std::nullopt, {{IID_ICOUNTER, kCounterImpl}}}}));
    InterfacePtr<ICounter> counter(CreateObject2<ICounter>(kLateBoss));
    ASSERT_TRUE(counter);
    EXPECT_FALSE(InterfacePtr<IName>(counter.get(), IID_INAME));
    ASSERT_TRUE(fBosses.Merge("late-b", {}, {{kLateBoss, {{IID_INAME, kNameImpl}}}}));
    EXPECT_TRUE(InterfacePtr<IName>(counter.get(), IID_INAME));
}

TEST_F(ObjectModelTest, ConflictingDefinitionsAreRejectedNamingBothModules) {
    struct Case {
        const char* what;
        std::vector<qvh::BossDefinition> bosses;
        std::vector<qvh::BossAddIn> addIns;
        const char* expected;
    };
    std::vector<Case> cases = {
        {"class defined again", {{kCounterBoss, std::nullopt, {}}}, {}, "defined by both test and other"},
        {"interface twice in one class", {{ClassID{0xF0A020}, std::nullopt, {{IID_ICOUNTER, kCounterImpl}, {IID_ICOUNTER, kNameImpl}}}}, {}, "twice"},
        {"add-in of an interface the class has", {}, {{kCounterBoss, {{IID_ICOUNTER, kNameImpl}}}}, "defined by both test and other"},
        {"add-in to an unknown class", {}, {{ClassID{0xF0A0EE}, {{IID_ICOUNTER, kNameImpl}}}}, "which no module defines"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(qvh::BossDefinitions::Merge("other", c.bosses, c.addIns, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    EXPECT_FALSE(qvh::BossDefinitions::IsDefined(ClassID{0xF0A020}));  // nothing merged from a failing module
}

TEST_F(ObjectModelTest, TheSessionAnswersTheObjectModelAndTheUtilitiesBossIsThere) {
    ISession* session = GetExecutionContextSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetRunState(), 1);  // starting, until the start-up services ran
    InterfacePtr<IObjectModel> om(session, IID_IOBJECTMODEL);
    EXPECT_TRUE(om);
    EXPECT_EQ(UtilsBoss::QueryUtils(IID_ICOUNTER), nullptr);
    host().RunStartupServices();
    EXPECT_EQ(session->GetRunState(), 2);
}

TEST(ObjectModelWithoutHost, NoSessionBeforeAHostExists) {
    EXPECT_EQ(GetExecutionContextSession(), nullptr);
    EXPECT_EQ(UtilsBoss::QueryUtils(IID_IOBJECTMODEL), nullptr);
}

TEST(CZQUnknownWithoutBoss, AnswersNilAndZero) {
    struct Lone : CZQUnknown<ICounter> {
        Lone() : CZQUnknown(nullptr) {}
        int Next() override { return 0; }
    } lone;
    EXPECT_EQ(lone.QueryInterface(IID_IZQUNKNOWN), nullptr);
    EXPECT_EQ(lone.QueryInterface(IID_ICOUNTER), nullptr);
    EXPECT_EQ(lone.AddRef(), 0u);
    EXPECT_EQ(lone.Release(), 0u);
}

TEST(ReleaseInterfaceHelper, ReleasesOnlyANonNilPointerAndLeavesItAsItWas) {
    struct Probe : IZQUnknown {
        IZQUnknown* QueryInterface(ZQIID) override { return nullptr; }
        uint32_t AddRef() override { return ++count; }
        uint32_t Release() override { return --count; }
        uint32_t count = 1;
    } probe;
    Probe* p = &probe;
    ReleaseInterface(&p);
    EXPECT_EQ(probe.count, 0u);
    EXPECT_EQ(p, &probe);
    Probe* nil = nullptr;
    ReleaseInterface(&nil);  // nothing happens
    ReleaseInterface<Probe>(nullptr);
}

} // namespace

namespace {

constexpr ZQIID IID_IPROBE{0xF0A003};
constexpr ClassID kSelfQueryBoss{0xF0A030};
constexpr ImplementationID kSelfQueryImpl{0xF0A030};

class IProbe : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPROBE;
};

int gSelfQueryDestroyed = 0;

// Queries its own boss from its destructor, as observers detaching themselves do.
class SelfQuerying : public CZQUnknown<IProbe>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ~SelfQuerying() override {
        InterfacePtr<IProbe> self(GetBoss(), IID_IPROBE);
        ++gSelfQueryDestroyed;
    }
};

TEST_F(ObjectModelTest, ABossQueriedDuringItsDestructionIsDestroyedOnce) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    if (!qvh::FindImplementation(kSelfQueryImpl))
        om->RegisterImplementation(kTestPlugin, kSelfQueryImpl, &CreateImplementation<SelfQuerying>, &DestroyImplementation<SelfQuerying>, &Size,
                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(fBosses.Merge("self-query", {{kSelfQueryBoss, std::nullopt, {{IID_IPROBE, kSelfQueryImpl}}}}));
    gSelfQueryDestroyed = 0;
    auto before = qvh::GetAllocStats().liveBlocks;
    IZQUnknown* probe = CreateObject(kSelfQueryBoss, IID_IPROBE);
    ASSERT_NE(probe, nullptr);
    probe->Release();
    EXPECT_EQ(gSelfQueryDestroyed, 1);
    EXPECT_EQ(qvh::GetAllocStats().liveBlocks, before);
}

} // namespace
