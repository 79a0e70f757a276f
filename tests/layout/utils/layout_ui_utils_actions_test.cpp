// The layout utility service's action and view-mode operations:
// PerformActionIfEnabled through the application's action manager, and
// IsSpecialViewMode from an object's view-mode setting.
#include <vector>

#include "layout_ui_utils_test_support.h"
#include "session/action_manager.h"
#include "session/application.h"
#include "session/view_mode.h"
#include "public/ids/LayoutUIPluginIDs.h"

namespace {

using namespace layout_ui_utils_test;

constexpr ClassID kActionsTestComponentBoss{0xF0E761};
constexpr ClassID kActionsTestViewBoss{0xF0E762};
// Classes, implementations and actions have id types of their own, so the same number can serve in
// each without a clash.
constexpr ImplementationID kActionsTestComponentImpl{0xF0E761};
constexpr ActionID kEnabledAction{0xF0E761};
constexpr ActionID kDisabledAction{0xF0E762};
constexpr ActionID kUnregisteredAction{0xF0E763};

// Enables kEnabledAction only; records the updates and actions it is asked for.
class RecordingComponent : public CActionComponent {
public:
    using CActionComponent::CActionComponent;
    // Makes one record for each entry of the list, not for each call, so a size of 1 in the tests
    // also proves that a single action was asked about. The other actions get a nonzero state on
    // purpose: a caller that merely tested for "not 0" would wrongly perform them.
    void UpdateActionStates(IActiveContext* context, ActionStateList& list, const ZQPoint& point,
                            IZQUnknown* widget) override {
        for (int32 i = 0; i < list.Length(); ++i) {
            updated.push_back({context, list.GetNthAction(i), point, widget});
            list.SetNthActionState(i, list.GetNthAction(i) == kEnabledAction ? kActionEnabled : kActionStateBit0);
        }
    }
    void DoAction(IActiveContext* context, ActionID action, const ZQPoint& point, IZQUnknown* widget) override {
        done.push_back({context, action, point, widget});
    }
    // The tests register the component by its class and never hold an instance, so the records are
    // static. They outlast each test and have to be cleared in SetUp.
    static inline std::vector<qvh::Actions::PerformedAction> updated;
    static inline std::vector<qvh::Actions::PerformedAction> done;
};

class LayoutUIUtilsActionsTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        // SetUp runs for every test, while a registration may still be there from an earlier one,
        // so it is made only when the implementation can't be found.
        if (!qvh::FindImplementation(kActionsTestComponentImpl))
            om->RegisterImplementation(kLayoutUIPluginID, kActionsTestComponentImpl,
                                       &CreateImplementation<RecordingComponent>,
                                       &DestroyImplementation<RecordingComponent>,
                                       &SizeOfImplementation<RecordingComponent>, nullptr, nullptr, nullptr);
        fBosses.Define({{kActionsTestComponentBoss, std::nullopt, {{IID_IACTIONCOMPONENT, kActionsTestComponentImpl}}},
                        {kActionsTestViewBoss, std::nullopt, {{IID_IPREVIEWPREFS, kPreviewPrefsImpl}}}});
        RecordingComponent::updated.clear();
        RecordingComponent::done.clear();
        // Without an application the manager becomes null, and the assertion below stops the test
        // before it is used.
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        actions = InterfacePtr<IActionManager>(application ? application->QueryActionManager() : nullptr);
        ASSERT_TRUE(actions);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // count on both actions being registered.
        ASSERT_EQ(actions->AddAction(kActionsTestComponentBoss, kEnabledAction, "Enabled", "Edit"), 1);
        ASSERT_EQ(actions->AddAction(kActionsTestComponentBoss, kDisabledAction, "Disabled", "Edit"), 1);
    }
    void TearDown() override {
        // Released before the base class tears down, not when the fixture is destroyed later.
        actions = {};
        LayoutUIUtilsTest::TearDown();
    }

    InterfacePtr<IActionManager> actions;
};

TEST_F(LayoutUIUtilsActionsTest, ADisabledActionIsAskedForButNotPerformed) {
    utils->PerformActionIfEnabled(kDisabledAction);
    ASSERT_EQ(RecordingComponent::updated.size(), 1u);
    EXPECT_EQ(RecordingComponent::updated[0].action, kDisabledAction);
    EXPECT_TRUE(RecordingComponent::done.empty()) << "bit 0 alone is not enabled";
    // Two independent records are looked at: the component's own list above, and here the list of
    // performed actions kept on the application's side.
    EXPECT_TRUE(qvh::Actions::Performed().empty());
}

TEST_F(LayoutUIUtilsActionsTest, AnEnabledActionIsPerformedOnceWithTheSessionContextAndNoPoint) {
    // Without this check the context comparisons below would also hold if both sides were null.
    ASSERT_TRUE(SessionContext());
    utils->PerformActionIfEnabled(kEnabledAction);

    // The update and the action itself must both be given this point, and a null widget, since the
    // call starts from no place on screen.
    const ZQPoint noPoint{-32767, -32767};
    // Fatal, because the lines below index the first record.
    ASSERT_EQ(RecordingComponent::updated.size(), 1u);
    EXPECT_EQ(RecordingComponent::updated[0].context, SessionContext());
    EXPECT_EQ(RecordingComponent::updated[0].mousePoint, noPoint);
    EXPECT_EQ(RecordingComponent::updated[0].widget, nullptr);

    auto performed = qvh::Actions::Performed();
    ASSERT_EQ(performed.size(), 1u);
    EXPECT_EQ(performed[0].action, kEnabledAction);
    EXPECT_EQ(performed[0].context, SessionContext());
    EXPECT_EQ(performed[0].mousePoint, noPoint);
    EXPECT_EQ(performed[0].widget, nullptr);
    ASSERT_EQ(RecordingComponent::done.size(), 1u);
    EXPECT_EQ(RecordingComponent::done[0].action, kEnabledAction);
}

TEST_F(LayoutUIUtilsActionsTest, AnUnregisteredActionPerformsNothing) {
    utils->PerformActionIfEnabled(kUnregisteredAction);
    // The action was never added, so there is no component to ask for its state, and not even an
    // update is recorded.
    EXPECT_TRUE(RecordingComponent::updated.empty());
    EXPECT_TRUE(qvh::Actions::Performed().empty());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << "nothing to report: the action was never enabled";
}

TEST_F(LayoutUIUtilsActionsTest, NoViewModeSettingIsNotSpecial) {
    EXPECT_EQ(utils->IsSpecialViewMode(nullptr), 0);
    // This object exists but has no view-mode setting, and the answer is the same 0 as for null.
    InterfacePtr<IZQUnknown> window(CreateObject(kUtilsTestBareWindowBoss, IID_IZQUNKNOWN));
    ASSERT_TRUE(window);
    EXPECT_EQ(utils->IsSpecialViewMode(window.get()), 0);
}

TEST_F(LayoutUIUtilsActionsTest, EveryModeButNormalIsSpecial) {
    struct Case {
        int16 mode;
        bool16 special;
    };
    // The result is compared with exactly 0 or 1, so another nonzero value for "special" would
    // fail.
    for (Case c : {Case{IPreviewPrefs::kNormal, 0}, Case{IPreviewPrefs::kPreview, 1}, Case{IPreviewPrefs::kBleed, 1},
                   Case{IPreviewPrefs::kSlug, 1}}) {
        // A new object for each mode, so that no case depends on the mode set by the one before.
        InterfacePtr<IPreviewPrefs> viewMode(CreateObject2<IPreviewPrefs>(kActionsTestViewBoss));
        ASSERT_TRUE(viewMode);
        viewMode->SetViewMode(c.mode);
        EXPECT_EQ(utils->IsSpecialViewMode(viewMode.get()), c.special) << "mode " << c.mode;
    }
}

} // namespace
