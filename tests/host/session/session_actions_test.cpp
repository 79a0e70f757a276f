// The application's action manager: registering actions with the component
// that serves them, updating their states through it and performing them,
// and the view-mode setting on the stand-in layout widget.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "runtime/assert.h"
#include "session/action_manager.h"
#include "session/active_context.h"
#include "session/application.h"
#include "session/view_mode.h"
#include "session_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace session_test;

constexpr ClassID kFakeComponentBoss{0xF08E01};
// Served by the same implementation as the first class but a class of its own, so a component made
// for it would be a second live instance.
constexpr ClassID kOtherComponentBoss{0xF08E02};
// A class that exists but has no IID_IACTIONCOMPONENT, which is a different case from a class that
// was never defined.
constexpr ClassID kNoComponentBoss{0xF08E03};
constexpr ImplementationID kFakeComponentImpl{0xF08E01};
constexpr ActionID kEnabledAction{0xF08E01};
constexpr ActionID kDisabledAction{0xF08E02};
constexpr ActionID kUnknownAction{0xF08E03};
constexpr ActionID kSelfRemovingAction{0xF08E04};

// Enables kEnabledAction only, names it, and records every call.
class FakeComponent : public CActionComponent, public qvh::HostAllocated {
public:
    explicit FakeComponent(IZQUnknown* boss) : CActionComponent(boss) { ++live; }
    ~FakeComponent() override { --live; }
    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint& point,
                            IZQUnknown* widget) override {
        for (int32 i = 0; i < list.Length(); ++i) {
            // Logs each entry of the list it is handed, so the log also shows how much of the
            // caller's list reached the component.
            updated.push_back({context, list.GetNthAction(i), point, widget});
            seenNames.push_back(list.GetNthActionName(i));
            // Other actions are left untouched, so a state of 0 on them after an update was put
            // there by the manager.
            if (list.GetNthAction(i) == kEnabledAction) {
                list.SetNthActionState(i, kActionEnabled);
                list.SetNthMenuText(i, "Enabled Item");
            }
        }
    }
    void DoAction(IActiveContext* context, ActionID action, const ZQPoint& point, IZQUnknown* widget) override {
        done.push_back({context, action, point, widget});
        if (action == kSelfRemovingAction) {
            // The component holds no pointer to the manager, so it looks it up through the
            // session, the way the fixture does.
            InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
            InterfacePtr<IActionManager> manager(application->QueryActionManager());
            // Takes away the action that is being performed, while this very call is still on the
            // stack.
            manager->RemoveAction(kSelfRemovingAction);
        }
    }
    static inline int live = 0;
    // Uses the host's own record type, so the fake's log and qvh::Actions::Performed() can be
    // checked field by field in the same way.
    static inline std::vector<qvh::Actions::PerformedAction> updated;
    static inline std::vector<qvh::Actions::PerformedAction> done;
    static inline std::vector<std::string> seenNames;
};

class ActionManagerTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        RegisterTestImplementation<FakeComponent>(kFakeComponentImpl);
        ASSERT_TRUE(fBosses.Merge(
            "action-tests",
            {{kFakeComponentBoss, std::nullopt, {{IID_IACTIONCOMPONENT, kFakeComponentImpl}}},
             {kOtherComponentBoss, std::nullopt, {{IID_IACTIONCOMPONENT, kFakeComponentImpl}}},
             {kNoComponentBoss, std::nullopt, {{IID_IACTIVECONTEXT, kActiveContextImpl}}}}));
        // The lists are static and outlive each test, so they start empty here. The live count is
        // not reset: it has to reach zero by itself in TearDown.
        FakeComponent::updated.clear();
        FakeComponent::done.clear();
        FakeComponent::seenNames.clear();
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        ASSERT_TRUE(application);
        manager = InterfacePtr<IActionManager>(application->QueryActionManager());
        ASSERT_TRUE(manager);
    }
    void TearDown() override {
        // The fixture's own reference goes before the session is torn down. The live count is read
        // only afterwards, because actions still registered keep their component until then.
        manager = {};
        SessionTest::TearDown();
        EXPECT_EQ(FakeComponent::live, 0) << "the application released its components";
    }
    void AddBoth() {
        // A failed ASSERT leaves only this helper; the test that called it goes on. Both actions
        // name the same class and so share one component.
        ASSERT_EQ(manager->AddAction(kFakeComponentBoss, kEnabledAction, "Enabled", "Edit"), 1);
        ASSERT_EQ(manager->AddAction(kFakeComponentBoss, kDisabledAction, "Disabled", "Edit"), 1);
    }
    static IActiveContext* Context() { return GetExecutionContextSession()->GetActiveContext(); }

    InterfacePtr<IActionManager> manager;
};

TEST_F(ActionManagerTest, TheApplicationHasOneActionManager) {
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> again(application->QueryActionManager());
    // Compares addresses: a second query has to give the very same object, or actions added
    // through one pointer would be missing from the other.
    EXPECT_EQ(again.get(), manager.get());
}

TEST_F(ActionManagerTest, AddedActionsAreRegisteredUntilRemoved) {
    EXPECT_EQ(manager->IsActionIDRegistered(kEnabledAction), 0);
    AddBoth();
    EXPECT_EQ(manager->IsActionIDRegistered(kEnabledAction), 1);
    EXPECT_EQ(manager->IsActionIDRegistered(kDisabledAction), 1);
    EXPECT_EQ(FakeComponent::live, 1) << "one component per class";
    // Spells out the optional arguments; the second removal below leaves them to their defaults.
    manager->RemoveAction(kEnabledAction, 0, nullptr);
    EXPECT_EQ(manager->IsActionIDRegistered(kEnabledAction), 0);
    EXPECT_EQ(FakeComponent::live, 1) << "the component still serves an action";
    manager->RemoveAction(kDisabledAction);
    EXPECT_EQ(FakeComponent::live, 0) << "the component goes with its last action";
    manager->RemoveAction(kUnknownAction);  // ignored
    // Removing an unknown action is silent, while adding one twice or performing an unknown one is
    // reported.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

TEST_F(ActionManagerTest, AddingTwiceOrWithoutAComponentIsReportedAndRefused) {
    AddBoth();
    // The new action names another class, so a component made and kept for it would raise the live
    // count to 2.
    EXPECT_EQ(manager->AddAction(kOtherComponentBoss, kEnabledAction, "Again", "Edit"), 0);
    EXPECT_EQ(qvh::AssertionLog::Count("is registered already"), 1);
    EXPECT_EQ(FakeComponent::live, 1) << "the refused action made no component";
    EXPECT_EQ(manager->AddAction(kNoComponentBoss, kUnknownAction, "None", "Edit"), 0);
    EXPECT_EQ(manager->AddAction(ClassID{0xF08EFF}, kUnknownAction, "Undefined", "Edit"), 0);
    // One report for the class without the interface and one for the undefined class; both end in
    // the same refusal.
    EXPECT_EQ(qvh::AssertionLog::Count("serves no actions"), 2);
    EXPECT_EQ(manager->IsActionIDRegistered(kUnknownAction), 0);
}

TEST_F(ActionManagerTest, UpdatingAsksEachActionsComponent) {
    AddBoth();
    int marker = 0;
    // The pointer leads to an int, not to an object. It may be compared and handed on, but a call
    // through it, even to count a reference, would be undefined behaviour.
    auto* widget = reinterpret_cast<IZQUnknown*>(&marker);  // passed through, never called
    ActionStateList list;
    // Starts with two bits set and is expected at 0. The fake never touches this action, so the
    // manager has to clear old states before it asks.
    list.AddAction(kDisabledAction, kActionEnabled | kActionStateBit0);  // stale states are replaced
    list.AddAction(kUnknownAction, kActionEnabled);
    list.AddAction(kEnabledAction);
    manager->UpdateActionStates(Context(), list, ZQPoint{3, 4}, widget);

    EXPECT_EQ(list.GetNthActionState(0), 0);
    EXPECT_EQ(list.GetNthActionState(1), 0) << "an unregistered action is disabled";
    EXPECT_EQ(list.GetNthActionState(2), kActionEnabled);
    EXPECT_EQ(list.GetNthActionName(2), "Enabled") << "the registered name";
    EXPECT_EQ(list.GetNthMenuText(2), "Enabled Item") << "set by the component";
    // The fake logs every entry it sees, so two entries in all mean that it was never handed the
    // caller's list of three.
    ASSERT_EQ(FakeComponent::updated.size(), 2u) << "the unregistered action asks no component";
    EXPECT_EQ(FakeComponent::updated[0].action, kDisabledAction);
    EXPECT_EQ(FakeComponent::updated[1].action, kEnabledAction);
    for (const auto& call : FakeComponent::updated) {
        EXPECT_EQ(call.context, Context());
        EXPECT_EQ(call.mousePoint, (ZQPoint{3, 4}));
        EXPECT_EQ(call.widget, widget);
    }
    // The fake only reads the names, so the manager has filled them in before the component is
    // asked.
    EXPECT_EQ(FakeComponent::seenNames, (std::vector<std::string>{"Disabled", "Enabled"}));
    EXPECT_TRUE(FakeComponent::done.empty()) << "updating performs nothing";
}

TEST_F(ActionManagerTest, PerformingCallsDoActionAndIsRecorded) {
    AddBoth();
    // Leaves out point and widget. The defaults reach the component as kNoActionPoint, which the
    // checks below show to be (-32767, -32767), with a null widget.
    manager->PerformAction(Context(), kEnabledAction);
    // A null context does not stop the action, and neither does its never having been enabled:
    // whoever calls PerformAction has to check the state first.
    manager->PerformAction(nullptr, kDisabledAction, ZQPoint{1, 2}, nullptr);
    ASSERT_EQ(FakeComponent::done.size(), 2u);
    EXPECT_EQ(FakeComponent::done[0].action, kEnabledAction);
    EXPECT_EQ(FakeComponent::done[0].context, Context());
    EXPECT_EQ(FakeComponent::done[0].mousePoint, kNoActionPoint);
    EXPECT_EQ(FakeComponent::done[1].action, kDisabledAction) << "the manager does not check states";

    // A plain auto makes a copy, so the entries in performed stay valid after ClearPerformed
    // empties the host's list.
    auto performed = qvh::Actions::Performed();
    ASSERT_EQ(performed.size(), 2u);
    EXPECT_EQ(performed[0].action, kEnabledAction);
    EXPECT_EQ(performed[0].context, Context());
    EXPECT_EQ(performed[0].mousePoint, (ZQPoint{-32767, -32767}));
    EXPECT_EQ(performed[0].widget, nullptr);
    EXPECT_EQ(performed[1].mousePoint, (ZQPoint{1, 2}));
    qvh::Actions::ClearPerformed();
    EXPECT_TRUE(qvh::Actions::Performed().empty());
}

TEST_F(ActionManagerTest, PerformingAnUnregisteredActionIsReportedAndDoesNothing) {
    AddBoth();
    manager->PerformAction(Context(), kUnknownAction);
    EXPECT_EQ(qvh::AssertionLog::Count("is not registered"), 1);
    EXPECT_TRUE(FakeComponent::done.empty());
    // An unregistered action leaves no record either, so Performed() lists only actions that
    // reached a component.
    EXPECT_TRUE(qvh::Actions::Performed().empty());
}

TEST_F(ActionManagerTest, AComponentMayRemoveItsLastActionWhilePerformingIt) {
    ASSERT_EQ(manager->AddAction(kOtherComponentBoss, kSelfRemovingAction, "Once", "Edit"), 1);
    // DoAction removes the last action of its own component. The manager has to hold the component
    // until the call returns, or the call would come back into a destroyed object.
    manager->PerformAction(Context(), kSelfRemovingAction);
    // Can still be read although the component is gone, because the log is static.
    EXPECT_EQ(FakeComponent::done.size(), 1u);
    EXPECT_EQ(manager->IsActionIDRegistered(kSelfRemovingAction), 0);
    EXPECT_EQ(FakeComponent::live, 0) << "released once the call returned";
}

TEST(ActionStateListTest, OutOfRangeEntriesAreEmptyAndIgnored) {
    ActionStateList list;
    list.AddAction(ActionID{7}, kActionStateBit0);
    EXPECT_EQ(list.Length(), 1);
    // With one entry only index 0 is valid, so -1 and 1 are the nearest misses on either side.
    // Setters do nothing there and getters give blank values.
    for (int32 index : {-1, 1}) {
        list.SetNthActionState(index, kActionEnabled);
        list.SetNthActionName(index, "x");
        EXPECT_EQ(list.GetNthAction(index), ActionID{});
        EXPECT_EQ(list.GetNthActionState(index), 0);
        EXPECT_EQ(list.GetNthActionName(index), "");
    }
    // The entry still has its first state, so the two refused writes did not land on a neighbour.
    EXPECT_EQ(list.GetNthActionState(0), kActionStateBit0);
}

using ViewModeTest = qvh::test::HostTest;

TEST_F(ViewModeTest, TheStandInLayoutWidgetCarriesAViewModeThatStartsNormal) {
    InterfacePtr<IPreviewPrefs> viewMode(CreateObject2<IPreviewPrefs>(kStandInLayoutWidgetBoss));
    ASSERT_TRUE(viewMode);
    EXPECT_EQ(viewMode->GetViewMode(), IPreviewPrefs::kNormal);
    // Ends with kNormal, so leaving a preview mode is tried as well as entering one.
    for (int16 mode : {IPreviewPrefs::kPreview, IPreviewPrefs::kBleed, IPreviewPrefs::kSlug, IPreviewPrefs::kNormal}) {
        viewMode->SetViewMode(mode);
        EXPECT_EQ(viewMode->GetViewMode(), mode);
    }
}

} // namespace
