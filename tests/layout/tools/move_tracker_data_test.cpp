// The move tracker data: what it holds from Set, that it owns its lists,
// and the is-set mark a reader takes.
#include <gtest/gtest.h>

#include <memory>

#include "tools/MoveTrackerData.h"
#include "tools_test_support.h"

namespace {

// The lists the data is handed are its own: a Set frees the ones before and
// the data's end frees the last ones, each once (the sanitizer build reports
// a list freed twice or never).
TEST(MoveTrackerDataTest, SetKeepsWhatItIsGivenAndFreesWhatItHeld) {
    MoveTrackerData data(nullptr);
    EXPECT_EQ(data.GetItemList(), nullptr);
    EXPECT_EQ(data.GetSecondItemList(), nullptr);
    EXPECT_EQ(data.GetStartPoint(), (ZQPoint{0, 0}));
    EXPECT_EQ(data.GetValue(), 0);
    EXPECT_EQ(data.GetFlag(), 0);
    EXPECT_EQ(data.ExchangeIsSet(), 0);

    // Nil lists are kept as none.
    data.Set(nullptr, {1, 2}, 521, 1, nullptr);
    EXPECT_EQ(data.GetItemList(), nullptr);
    EXPECT_EQ(data.GetSecondItemList(), nullptr);
    EXPECT_EQ(data.ExchangeIsSet(), 1);
    EXPECT_EQ(data.ExchangeIsSet(), 0);

    auto firstList = std::make_unique<UIDList>(nullptr, UID{1});
    auto secondList = std::make_unique<UIDList>(nullptr, UID{2});
    const UIDList* first = firstList.get();
    const UIDList* second = secondList.get();
    data.Set(std::move(firstList), {10, 20}, 1, 0, std::move(secondList));
    EXPECT_EQ(data.GetItemList(), first);
    EXPECT_EQ(data.GetSecondItemList(), second);
    // A second Set lets the first's lists go; the getters give its values.
    auto thirdList = std::make_unique<UIDList>(nullptr, UID{3});
    const UIDList* third = thirdList.get();
    data.Set(std::move(thirdList), {30, 40}, 9, 1, nullptr);
    EXPECT_EQ(data.GetItemList(), third);
    EXPECT_EQ(data.GetSecondItemList(), nullptr);
    EXPECT_EQ(data.GetStartPoint(), (ZQPoint{30, 40}));
    EXPECT_EQ(data.GetValue(), 9);
    EXPECT_EQ(data.GetFlag(), 1);
    EXPECT_EQ(data.ExchangeIsSet(), 1);
    // A list of its own for the second place, the first kept as handed.
    data.Set(std::make_unique<UIDList>(*third), {30, 40}, 9, 1, std::make_unique<UIDList>(nullptr, UID{4}));
    EXPECT_EQ(data.GetItemList()->At(0), UID{3});
    EXPECT_EQ(data.GetSecondItemList()->At(0), UID{4});
}

// Its life on a view: set by the press that hands over to the move tracker,
// read once, replaced by the next press, untouched by a press that moves
// nothing.
class MoveTrackerDataLifeTest : public tools_test::ToolPressTest {};

TEST_F(MoveTrackerDataLifeTest, EachPressOnAnItemSetsItAndAPressOnNothingLeavesIt) {
    using hit_test_fixture::kBlue;
    using hit_test_fixture::kUnfilled;
    IMoveTrackerData* data = MoveData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->ExchangeIsSet(), 0);
    Press({120, 100});
    EXPECT_EQ(data->ExchangeIsSet(), 1);
    EXPECT_EQ(ListOf(data->GetItemList()), std::vector<UID>{kBlue});
    // The release of the move ends the tracker; the data stays for whoever
    // reads it next.
    ITracker* moving = nullptr;
    {
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        ASSERT_TRUE(running);
        moving = running.get();
        QLEvent up(IEvent::kLButtonUp, GlobalAt(hit_test_fixture::kSpread1, {120, 100}));
        running->EndTracking(&up);
    }
    (void)moving;
    EXPECT_FALSE(InterfacePtr<ITracker>(qvh::QueryRunningTracker()));
    EXPECT_EQ(ListOf(data->GetItemList()), std::vector<UID>{kBlue});
    EXPECT_EQ(data->ExchangeIsSet(), 0);
    // A press on nothing leaves it; the next item press replaces it.
    Press({550, 320});
    EXPECT_EQ(data->ExchangeIsSet(), 0);
    Press({300, 120}, tools_test::kShift);
    EXPECT_EQ(data->ExchangeIsSet(), 1);
    EXPECT_EQ(ListOf(data->GetItemList()), (std::vector<UID>{kBlue, kUnfilled}));
}

} // namespace
