// The layout policy suites: the layout selection's answers for the pages of
// its items on the hit-test fixture (one page per spread), and the abstract
// selection's combining rules over concrete selections' suites that record
// their calls.
#include "editing_fixture.h"

#include <string>
#include <vector>

#include "public/interfaces/ILayoutPolicySuite.h"
#include "doc/layout_policy.h"
#include "sel/editing_suites.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

using namespace editing_fixture;

constexpr UID kPage1{101}, kPage2{111};

class LayoutPolicyTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        if (HasFatalFailure()) return;
        policy.reset(static_cast<ILayoutPolicySuite*>(csb->QueryInterface(IID_ILAYOUTPOLICYSUITE)));
        ASSERT_TRUE(policy);
    }
    void TearDown() override {
        policy.reset();
        EditingTest::TearDown();
    }
    void Hold(std::initializer_list<UID> uids) {
        UIDList list(db);
        for (UID uid : uids) list.Append(uid);
        target->SetItemList(list);
    }
    uint32_t PolicyOf(UID page) const {
        std::vector<uint32_t> found;
        Utils<IPageLayoutPolicyUtils>()->GetPagePolicies(UIDList(db, page), &found);
        return found.empty() ? 0 : found[0];
    }
    InterfacePtr<ILayoutPolicySuite> policy;
};

TEST_F(LayoutPolicyTest, ThePagesOfTheSelectedItemsGiveAndTakeTheirPolicy) {
    Hold({kBlue, kOpenPath});  // both on the first spread's page
    uint32 value = 99;
    EXPECT_TRUE(policy->GetLayoutPolicy(&value));
    EXPECT_EQ(value, 1u);
    ASSERT_EQ(policy->SetLayoutPolicy(2), kSuccess);
    EXPECT_EQ(PolicyOf(kPage1), 2u);
    EXPECT_TRUE(policy->UsesRepositionPolicy());
    EXPECT_TRUE(policy->TestSelectedPages());
    // The view's abstract selection asks its concrete selections: the same.
    InterfacePtr<ILayoutPolicySuite> combined(static_cast<ILayoutPolicySuite*>(manager->QueryInterface(IID_ILAYOUTPOLICYSUITE)));
    ASSERT_TRUE(combined);
    value = 0;
    EXPECT_TRUE(combined->GetLayoutPolicy(&value));
    EXPECT_EQ(value, 2u);
    // Items on two pages with different policies: no one policy, the
    // output left alone.
    Hold({kBlue, kSecondSpreadRect});
    value = 99;
    EXPECT_FALSE(policy->GetLayoutPolicy(&value));
    EXPECT_EQ(value, 99u);
    EXPECT_FALSE(policy->UsesRepositionPolicy());
    ASSERT_EQ(policy->SetLayoutPolicy(5), kSuccess);
    EXPECT_TRUE(policy->GetLayoutPolicy(&value));
    EXPECT_EQ(value, 5u);
    EXPECT_FALSE(policy->TestSelectedPages());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(PolicyOf(kPage1), 2u);
    EXPECT_EQ(PolicyOf(kPage2), 1u);
    // An item on no page (on the pasteboard) adds none; nothing selected:
    // no pages at all.
    Hold({});
    EXPECT_FALSE(policy->GetLayoutPolicy(&value));
    EXPECT_EQ(policy->SetLayoutPolicy(3), kFailure);
    EXPECT_FALSE(policy->TestSelectedPages());
    EXPECT_FALSE(policy->ProcessSelectedPages(nullptr));
}

TEST_F(LayoutPolicyTest, ItemValuesThatDifferShowThree) {
    Hold({kBlue, kUnfilled, kOpenPath});
    const uint32_t values[6] = {1, 2, 0, 4, 5, 6};
    ASSERT_EQ(policy->SetItemLayoutValues(values), kSuccess);
    const uint32_t other[6] = {1, 2, 0, 4, 7, 6};
    ASSERT_EQ(Utils<IItemLayoutValueUtils>()->SetValues(UIDList(db, kUnfilled), other), kSuccess);
    std::vector<uint32> got;
    EXPECT_TRUE(policy->GetItemLayoutValues(&got));
    EXPECT_EQ(got, (std::vector<uint32>{1, 2, 0, 4, 3, 6}));
    // With nothing selected the values are untouched, and that is an answer.
    Hold({});
    got = {9};
    EXPECT_TRUE(policy->GetItemLayoutValues(&got));
    EXPECT_EQ(got, std::vector<uint32>{9});
    EXPECT_EQ(policy->SetItemLayoutValues(values), kSuccess);
}

// --- the abstract selection's combining rules --------------------------------

constexpr PluginID kPolicyTestPlugin{210580};
constexpr ClassID kRecordingPolicyBoss{210581};
constexpr ClassID kDefaultPolicyBoss{210582};
constexpr ImplementationID kRecordingPolicySuiteImpl{210583};
constexpr ImplementationID kListedSuitesTargetImpl{210584};

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A concrete selection's suite that says who it is when called, and answers
// what the test sets.
class RecordingPolicySuite : public CZQUnknown<ILayoutPolicySuite> {
public:
    using CZQUnknown::CZQUnknown;
    std::string name;
    bool16 answer = 1;
    uint32 policyValue = 0;
    ErrorCode result = kSuccess;
    bool16 GetLayoutPolicy(uint32* p) override {
        Calls().push_back(name + " get");
        if (answer) *p = policyValue;
        return answer;
    }
    ErrorCode SetLayoutPolicy(uint32) override {
        Calls().push_back(name + " set");
        return result;
    }
    bool16 ProcessSelectedPages(void*) override {
        Calls().push_back(name + " process");
        return answer;
    }
    bool16 TestSelectedPages() override {
        Calls().push_back(name + " test");
        return answer;
    }
    bool16 GetItemLayoutValues(std::vector<uint32>*) override {
        Calls().push_back(name + " values");
        return answer;
    }
    ErrorCode SetItemLayoutValues(const uint32*) override {
        Calls().push_back(name + " set values");
        return result;
    }
    bool16 UsesRepositionPolicy() override {
        Calls().push_back(name + " reposition");
        return answer;
    }
};

std::vector<IZQUnknown*>& Listed() {
    static std::vector<IZQUnknown*> listed;
    return listed;
}

class ListedSuitesTarget : public CZQUnknown<IIntegratorSuiteTarget> {
public:
    using CZQUnknown::CZQUnknown;
    std::vector<IZQUnknown*>* GetCSBSuites(const ZQIID&) override {
        for (IZQUnknown* suite : Listed()) suite->AddRef();
        return new std::vector<IZQUnknown*>(Listed());
    }
};

class PolicyCombiningTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        open_window_test::DefineLayoutPlugInResources(fBosses);
        qvh::test::RegisterTestImplementation<RecordingPolicySuite>(kPolicyTestPlugin, kRecordingPolicySuiteImpl);
        qvh::test::RegisterTestImplementation<ListedSuitesTarget>(kPolicyTestPlugin, kListedSuitesTargetImpl);
        fBosses.Define({{kRecordingPolicyBoss, std::nullopt, {{IID_ILAYOUTPOLICYSUITE, kRecordingPolicySuiteImpl}}},
                        {kDefaultPolicyBoss, std::nullopt, {{IID_ILAYOUTPOLICYSUITE, kLayoutPolicySuiteDefaultCSBImpl}}}});
        fBosses.AddIn(kAbstractSelectionBoss, {{IID_IINTEGRATORSUITETARGET, kListedSuitesTargetImpl}});
        asb.reset(CreateObject2<ISelectionManager>(kAbstractSelectionBoss));
        ASSERT_TRUE(asb);
        suite.reset(static_cast<ILayoutPolicySuite*>(asb->QueryInterface(IID_ILAYOUTPOLICYSUITE)));
        ASSERT_TRUE(suite);
        Calls().clear();
    }
    void TearDown() override {
        for (IZQUnknown* s : Listed()) s->Release();
        Listed().clear();
        suite.reset();
        asb.reset();
        HostTest::TearDown();
    }
    RecordingPolicySuite* Recording(const std::string& name, bool16 answer, uint32 value = 0,
                                    ErrorCode result = kSuccess) {
        auto* s = static_cast<RecordingPolicySuite*>(CreateObject2<ILayoutPolicySuite>(kRecordingPolicyBoss));
        s->name = name;
        s->answer = answer;
        s->policyValue = value;
        s->result = result;
        Listed().push_back(s);
        return s;
    }
    void Default() { Listed().push_back(CreateObject2<ILayoutPolicySuite>(kDefaultPolicyBoss)); }

    InterfacePtr<ISelectionManager> asb;
    InterfacePtr<ILayoutPolicySuite> suite;
};

TEST_F(PolicyCombiningTest, WithoutConcreteSuitesTheAnswersAreTheEmptyOnes) {
    uint32 value = 7;
    EXPECT_TRUE(suite->GetLayoutPolicy(&value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(suite->SetLayoutPolicy(2), kSuccess);
    std::vector<uint32> values;
    EXPECT_FALSE(suite->GetItemLayoutValues(&values));
    EXPECT_FALSE(suite->TestSelectedPages());
    EXPECT_FALSE(suite->UsesRepositionPolicy());
}

TEST_F(PolicyCombiningTest, EachOperationCombinesTheSuitesFromTheLastToTheFirst) {
    Recording("a", 1, 4);
    Recording("b", 0);
    Recording("c", 1, 2);
    uint32 value = 0;
    // Every suite is asked; one without a single policy makes the answer false;
    // the first of the list writes last.
    EXPECT_FALSE(suite->GetLayoutPolicy(&value));
    EXPECT_EQ(value, 4u);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c get", "b get", "a get"}));
    Calls().clear();
    // The first true ends the question.
    EXPECT_TRUE(suite->TestSelectedPages());
    EXPECT_EQ(Calls(), std::vector<std::string>{"c test"});
    Calls().clear();
    // Only the last suite gives item values.
    std::vector<uint32> values;
    EXPECT_TRUE(suite->GetItemLayoutValues(&values));
    EXPECT_EQ(Calls(), std::vector<std::string>{"c values"});
}

TEST_F(PolicyCombiningTest, SettersStopAtTheFirstFailure) {
    Recording("a", 1);
    Recording("b", 1, 0, 11275);
    Recording("c", 1);
    EXPECT_EQ(suite->SetLayoutPolicy(3), 11275);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c set", "b set"}));
    // A selection of another kind (the default suite) takes no part: last in
    // the list it neither refuses the change nor vetoes the answer, and the
    // layout's suite is asked.
    for (IZQUnknown* s : Listed()) s->Release();
    Listed().clear();
    Calls().clear();
    Recording("a", 1);
    Default();
    EXPECT_EQ(suite->SetLayoutPolicy(3), kSuccess);
    const uint32 six[6] = {};
    EXPECT_EQ(suite->SetItemLayoutValues(six), kSuccess);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a set", "a set values"}));
    Calls().clear();
    uint32 value = 0;
    EXPECT_TRUE(suite->GetLayoutPolicy(&value));
    EXPECT_EQ(Calls(), std::vector<std::string>{"a get"});
}

} // namespace
