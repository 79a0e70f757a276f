// What every tracker shares: the press's command sequence, which opens on
// first use and aborts unless committed, and the one drag state (the slop
// rule, Shift's axis).
#include "../cmd/cmd_test_support.h"
#include "tracking/layout_tracker.h"
#include "tracking/scoped_command_sequence.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

class ScopedCommandSequenceTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        d = SmallDoc::Make();
    }
    // Serialises the document, so comparing two results catches a change the JSON covers anywhere
    // in it, not just in the moved item.
    std::string State() { return qvh::DocumentToJSON(d.doc); }
    qvh::UndoHistory History() { return qvh::UndoHistory(d.db); }
    SmallDoc d;
};

TEST_F(ScopedCommandSequenceTest, EachWayOfLettingGoLeavesEitherOneStepOrNothing) {
    const std::string before = State();
    enum class LetGo { kDestroy, kAbort, kCommit, kNeverOpened };
    const struct {
        const char* name;
        LetGo letGo;
        std::vector<std::string> steps;
    } cases[] = {
        {"destroyed while open", LetGo::kDestroy, {}},
        {"aborted", LetGo::kAbort, {}},
        {"committed", LetGo::kCommit, {"Drag"}},
        {"never opened", LetGo::kNeverOpened, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block is what lets go in the kDestroy row: the destructor runs at its
            // closing brace, before the database checks that follow.
            ScopedCommandSequence sequence("Drag");
            EXPECT_FALSE(sequence.IsOpen()) << "nothing opens before the first use";
            if (c.letGo != LetGo::kNeverOpened) {
                ASSERT_TRUE(sequence.Open());
                ASSERT_TRUE(sequence.Open()) << "a second use keeps the one sequence";
                MoveItem(d.db, d.rect1, {10, 0});
                // Takes back the move by 10 while the sequence stays open, so the move by 20 still
                // lands in the same "Drag" step.
                sequence.RollBack();
                MoveItem(d.db, d.rect1, {20, 0});
            }
            if (c.letGo == LetGo::kAbort) sequence.Abort();
            if (c.letGo == LetGo::kCommit) {
                EXPECT_EQ(sequence.Commit(), kSuccess);
            }
            // The kDestroy row is still open at this point, so its closing is checked through the
            // database once the block has ended.
            if (c.letGo != LetGo::kDestroy) {
                EXPECT_FALSE(sequence.IsOpen());
            }
        }
        EXPECT_FALSE(qvh::IsCommandSequenceOpen(d.db));
        EXPECT_EQ(History().StepNames(), c.steps);
        if (c.letGo == LetGo::kCommit) {
            // The rolled-back step is not part of it: the item moved 20.
            EXPECT_EQ(MatrixOf(d.db, d.rect1), ZQMatrix::Translation(20, 0));
            // After this Undo the committed row is back at its start too, so one comparison with
            // `before` serves all four rows.
            ASSERT_TRUE(History().Undo());
        }
        EXPECT_EQ(State(), before);
    }
}

// The axes are judged apart, after rounding: {3, 3} stays put although its diagonal is about 4.24,
// {3.4, 3.4} rounds to 3, and 3.9999999 rounds to 4 and starts the drag.
TEST(DragStateTest, OneSlopRuleInWholeWindowPixels) {
    const struct {
        ZQPoint to;
        bool started;
    } cases[] = {
        {{3, 0}, false},           {{0, -3}, false},      {{3, 3}, false},   {{4, 0}, true},
        {{0, -4}, true},           {{3.9999999, 0}, true}, // a point rounded on its way through the view
        {{3.4, 3.4}, false},       {{-4, 1}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DragState::PassesSlop(ZQPoint{100, 50}, ZQPoint{100 + c.to.x, 50 + c.to.y}), c.started)
            << c.to.x << "," << c.to.y;
}

TEST(DragStateTest, ShiftKeepsTheOffsetToTheAxisItGoesFurtherAlong) {
    DragState state;
    state.pressPasteboard = {10, 10};
    EXPECT_EQ(state.OffsetTo({40, 20}), (ZQPoint{30, 10}));
    // Shift is read from the current state at the time of the call, so the same target now loses
    // its shorter part.
    state.now.shift = 1;
    EXPECT_EQ(state.OffsetTo({40, 20}), (ZQPoint{30, 0}));
    // From the press at (10, 10) the plain offset is (5, -40). The vertical part is longer by
    // size, whatever its sign, so x becomes 0.
    EXPECT_EQ(state.OffsetTo({15, -30}), (ZQPoint{0, -40}));
    // A tie keeps the horizontal move.
    EXPECT_EQ(state.OffsetTo({20, 20}), (ZQPoint{10, 0}));
}

} // namespace
