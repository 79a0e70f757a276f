// Stepping through the stacking order on the editing fixture: three
// overlapping items 300 (back), 301, 302 (front) under (250, 250) with a
// locked 332 above them on the locked layer; a group 310 of ten siblings
// 311-320, of which 315 is hidden.
#include "editing_fixture.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "sel/editing_suites.h"
#include "selection/editing/ZOrderSelectSuiteLayoutCSB.h"
#include "testkit/boss_builder.h"

namespace {

using namespace editing_fixture;

constexpr UID kBack{300}, kMiddle{301}, kFront{302}, kGroup{310}, kLockedItem{332};
UID Sibling(int i) { return UID{311u + static_cast<uint32>(i)}; }

class ZOrderTest : public EditingTest {
protected:
    std::string DocumentFile() const override { return EditingFixturePath(); }
    void SetUp() override {
        EditingTest::SetUp();
        if (HasFatalFailure()) return;
        zorder.reset(static_cast<IZOrderSelectionSuite*>(csb->QueryInterface(IID_IZORDERSELECTIONSUITE)));
        ASSERT_TRUE(zorder);
        point = OnPasteboard(kSpread1, {250, 250});
    }
    void TearDown() override {
        zorder.reset();
        EditingTest::TearDown();
    }
    InterfacePtr<IZOrderSelectionSuite> zorder;
    ZQPoint point;
    const ZQRect none{};
};

TEST_F(ZOrderTest, StepsAboveAndBelowAmongTheItemsUnderThePoint) {
    enum Op { kAbove, kBelow, kTop, kBottom };
    struct Case {
        std::vector<UID> selected;
        Op op;
        std::vector<UID> after;
        ErrorCode result;
    };
    const std::vector<Case> cases = {
        {{kMiddle}, kAbove, {kFront}, kSuccess},
        {{kMiddle}, kBelow, {kBack}, kSuccess},
        {{kFront}, kAbove, {kFront}, kFailure},  // the top: nothing above, and no success
        {{kBack}, kBelow, {kBack}, kFailure},
        {{}, kAbove, {kFront}, kSuccess},
        {{}, kBelow, {kBack}, kSuccess},
        // Several selected: above starts from the lowest, below from the highest.
        {{kFront, kBack}, kAbove, {kMiddle}, kSuccess},
        {{kBack, kFront}, kBelow, {kMiddle}, kSuccess},
        {{kBack}, kTop, {kFront}, kSuccess},
        {{kFront}, kBottom, {kBack}, kSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " from " << c.selected.size());
        UIDList list(db);
        for (UID uid : c.selected) list.Append(uid);
        suite->SelectPageItems(list, Selection::kReplace, Selection::kDontScroll);
        ErrorCode result = kFailure;
        switch (c.op) {
            case kAbove: result = zorder->SelectAbove(view, 0, point, none); break;
            case kBelow: result = zorder->SelectBelow(view, 0, point, none); break;
            case kTop: result = zorder->SelectTop(view, 0, point, none); break;
            case kBottom: result = zorder->SelectBottom(view, 0, point, none); break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Selected(), c.after);
    }
    // The locked item over the three is never stepped to.
    Select({kFront});
    EXPECT_EQ(zorder->SelectAbove(view, 0, point, none), kFailure);
    EXPECT_NE(Selected(), std::vector<UID>{kLockedItem});
}

TEST_F(ZOrderTest, TheQuestionsFollowTheSelectionAndThePoint) {
    const ZQPoint empty = OnPasteboard(kSpread1, {580, 20});
    Select({});
    EXPECT_FALSE(zorder->CanSelectAbove(view, 0, point, none));
    EXPECT_FALSE(zorder->CanSelectAbove(view, 0, kUnsetZOrderPoint, none));
    Select({kMiddle});
    EXPECT_TRUE(zorder->CanSelectAbove(view, 0, point, none));
    EXPECT_TRUE(zorder->CanSelectBelow(view, 0, kUnsetZOrderPoint, none));
    EXPECT_FALSE(zorder->CanSelectTop(view, 0, empty, none));
    // Stepping with the unset point walks every item of the spread: above
    // the middle item lies the front one.
    EXPECT_EQ(zorder->SelectAbove(view, 0, kUnsetZOrderPoint, none), kSuccess);
    EXPECT_EQ(Selected(), std::vector<UID>{kFront});
}

TEST_F(ZOrderTest, SiblingStepsWrapByOneAndStopByFive) {
    struct Case {
        int from;
        int32 direction;
        int to;  // -1: nothing selected anew
    };
    const std::vector<Case> cases = {
        {9, 1, 0}, {0, 0, 9}, {8, 3, 9}, {2, 2, 0}, {6, 2, 0}, {7, 2, 1}, {3, 1, 5} /* 315 is hidden */,
        {5, 0, 3}, {3, 4, 0}, {3, 5, 9}, {3, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " d " << c.direction);
        Select({Sibling(c.from)});
        const ErrorCode result = zorder->SelectSibling(view, c.direction);
        EXPECT_EQ(result, c.to < 0 ? kFailure : kSuccess);
        EXPECT_EQ(Selected(), std::vector<UID>{Sibling(c.to < 0 ? c.from : c.to)});
    }
    // The hidden sibling still counts for the question; two selected do nothing.
    EXPECT_TRUE(zorder->CanSelectSibling(view, 1));
    Select({Sibling(1), Sibling(2)});
    EXPECT_FALSE(zorder->CanSelectSibling(view, 1));
    EXPECT_EQ(zorder->SelectSibling(view, 1), kFailure);
    EXPECT_EQ(Selected(), (std::vector<UID>{Sibling(1), Sibling(2)}));
}

TEST_F(ZOrderTest, ChildAndParentMoveBetweenAGroupAndItsFrontmostChild) {
    Select({kGroup});
    EXPECT_TRUE(zorder->CanSelectChild(view));
    EXPECT_EQ(zorder->SelectChild(view), kSuccess);
    EXPECT_EQ(Selected(), std::vector<UID>{Sibling(9)});
    Select({kBack});
    EXPECT_FALSE(zorder->CanSelectChild(view));
    EXPECT_EQ(zorder->SelectChild(view), kFailure);
    EXPECT_EQ(Selected(), std::vector<UID>{kBack});
    EXPECT_EQ(zorder::SiblingIndex(0, 1, 1), 0);
}

} // namespace
