// The direct selection tool's tracker on the hit-test fixture: which
// tracker a press hands to from the keys and what lies under the point,
// what it selects itself, and its flags and handler classes.
#include <gtest/gtest.h>

#include "tools_test_support.h"

namespace {

using namespace tools_test;
using hit_test_fixture::kBlue;
using hit_test_fixture::kGroup;
using hit_test_fixture::kMember;
using hit_test_fixture::kTop;

constexpr ZQPoint kOverlap{225, 175}, kOnBlue{120, 100}, kOnMember{330, 280}, kEmptyPage{550, 320};

class DirectSelectTrackerTest : public ToolPressTest {
protected:
    void SetUp() override {
        ToolPressTest::SetUp();
        Utils<IToolboxUtils> toolbox;
        ASSERT_TRUE(toolbox->SetActiveTool(kDirectSelectToolBoss));
    }
};

TEST_F(DirectSelectTrackerTest, APressHandsOverFromTheKeysAndWhatLiesUnderThePoint) {
    struct Case {
        const char* name;
        std::vector<UID> before;
        ZQPoint at;
        uint32_t keys;
        std::vector<std::string> started;
        std::vector<UID> after;
        int32 flags;  // the move data's; 0: not set
    };
    const Case cases[] = {
        // The group selection takes the innermost item under the point and
        // hands the press to the move tracker with the group flags.
        {"Option: the group selection, before any hit test", {}, kOnMember, kOption, {"MoveTracker"}, {kMember}, 4},
        {"Command and Option: the direction of a point", {}, kOnMember, kCommand | kOption,
         {"ConvertDirectionToolTracker"}, {}, 0},
        {"a member of a group: the member alone", {}, kOnMember, kNone, {"MoveTracker"}, {kMember}, 2},
        {"a member of a selected group: the group leaves the selection", {kGroup}, kOnMember, kNone,
         {"MoveTracker"}, {kMember}, 2},
        {"a plain item", {}, kOnBlue, kNone, {"MoveTracker"}, {kBlue}, 2},
        {"Command selects through: the front one", {}, kOverlap, kCommand, {"MoveTracker"}, {kTop}, 2},
        {"Command again: the one behind", {kTop}, kOverlap, kCommand, {"MoveTracker"}, {kBlue}, 2},
        {"Shift and Command: select-through flags", {}, kOnBlue, kShift | kCommand, {"MoveTracker"}, {kBlue}, 522},
        {"the empty page: the host's selection tracking", {kBlue}, kEmptyPage, kNone, {"DirectSelectTracker"},
         {kBlue}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.before);
        MoveData()->ExchangeIsSet();
        Press(c.at, c.keys, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(Selection(), c.after);
        const bool set = MoveData()->ExchangeIsSet();
        EXPECT_EQ(set, c.flags != 0);
        if (set) { EXPECT_EQ(MoveData()->GetValue(), c.flags); }
    }
}

TEST_F(DirectSelectTrackerTest, TheFlagsAndHandlerClassFollowTheKeysHeld) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<ITracker> tracker(factory->QueryTracker(kLayoutWidgetBoss, kDirectSelectToolBoss));
    auto* direct = dynamic_cast<CSelectionTracker*>(tracker.get());
    ASSERT_TRUE(direct);
    struct Keys {
        uint32_t held;
        int32 flags;
        ClassID handler;
    };
    for (const Keys& k : {Keys{kNone, 2, kDirSelHitTestHandlerBoss}, Keys{kShift, 2, kDirSelHitTestHandlerBoss},
                          Keys{kShift | kCommand, 522, kDirSelSelectThroughHitTestHandlerBoss},
                          Keys{kShift | kCommand | kOption, 2, kDirSelHitTestHandlerBoss}}) {
        SCOPED_TRACE(k.held);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyShift, k.held & kShift);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyControl, k.held & kCommand);
        qvh::test::SetVirtualKeyPressed(kVirtualKeyAlt, k.held & kOption);
        EXPECT_EQ(direct->GetHitTestFlags(), k.flags);
        EXPECT_EQ(direct->GetHitTestHandlerBossClass(), k.handler);
        EXPECT_EQ(direct->GetSelectThroughIterateFlags(), 61);
    }
}

TEST_F(DirectSelectTrackerTest, AMissingGroupSelectTrackerIsReportedAndThePressGoesToTheHostsTracking) {
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    const ClassID registered = factory->GetTrackerClass(kLayoutWidgetBoss, kGroupSelectToolBoss);
    factory->RemoveTracker(kLayoutWidgetBoss, kGroupSelectToolBoss);
    qvh::AssertionLog::Clear();
    Press(kOnMember, kOption, hit_test_fixture::kSpread1, kDirectSelectToolBoss);
    EXPECT_EQ(qvh::AssertionLog::Count("DirectSelectTracker - can't find a group select tracker"), 1);
    EXPECT_EQ(started, std::vector<std::string>{"DirectSelectTracker"});
    factory->InstallTracker(kLayoutWidgetBoss, kGroupSelectToolBoss, registered);
}

} // namespace
