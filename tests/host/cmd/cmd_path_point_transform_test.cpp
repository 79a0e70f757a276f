// The transform of selected path points: the anchors the selectors name
// move with their direction points, a segment moves its two ends, the rest
// of the path stays; one undo step; and what its checker refuses.
#include "cmd_test_support.h"

#include "cmd/command_checker.h"
#include "cmd/path_point_transform.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// Works on the single path of rect1. Points() reads it back, and Transform() builds the command
// for a set of selected points without running it, so that a test can ask the checker first.
class PathPointTransformTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        d = SmallDoc::Make();
    }
    // An item without a path geometry gives an empty list instead of a crash; the first test then
    // stops at its check for four points.
    std::vector<ZQPathPoint> Points() const {
        InterfacePtr<IPathGeometry> geometry(UIDRef(d.db, d.rect1), IID_IPATHGEOMETRY);
        std::vector<ZQPathPoint> points;
        for (int32_t k = 0; geometry && k < geometry->GetNumPoints(0); ++k) points.push_back(geometry->GetPathPoint(0, k));
        return points;
    }
    // The method shares its name with the Transform namespace. That works because a name before ::
    // is looked up among namespaces and types, not functions.
    InterfacePtr<ICommand> Transform(const std::vector<PointSelector>& selected, const ZQMatrix& value) {
        auto command = MakeCommand(kTransformPathPointsCmdBoss);
        command->SetItemList(UIDList(d.db, d.rect1));
        PathSelectionList points(d.db);
        // The selection names the same item as the command's item list; the two are set separately
        // and must agree.
        points.Add(d.rect1, selected);
        InterfacePtr<IPathPointListCmdData>(command.get(), IID_IPATHPOINTLISTCMDDATA)->Set(points);
        InterfacePtr<ITransformCmdData>(command.get(), IID_ITRANSFORMCMDDATA)
            ->Set(Transform::PasteboardCoordinates(), {Transform::PasteboardCoordinates(), {0, 0}},
                  Transform::TransformValue{value}, 2);
        return command;
    }
    SmallDoc d;
};

// The first field is the path's index in the item, the second the point's index in that path, both
// counted from 0.
PointSelector Anchor(int32_t point) { return {0, point, PointSelector::kAnchorPoint, 0}; }
// Names the segment from this point to the next one. On a path of four points, segment 3 runs from
// point 3 back to point 0.
PointSelector Segment(int32_t point) { return {0, point, PointSelector::kSegment, 0}; }

TEST_F(PathPointTransformTest, TheSelectedPointsMoveAndTheRestStays) {
    const std::vector<ZQPathPoint> before = Points();
    ASSERT_EQ(before.size(), 4u);
    struct Case {
        const char* name;
        std::vector<PointSelector> selected;
        // One flag for each of the four points, by index.
        std::vector<bool> moves;
    };
    const Case cases[] = {
        {"one anchor", {Anchor(1)}, {false, true, false, false}},
        {"a segment", {Segment(1)}, {false, true, true, false}},
        {"the closing segment", {Segment(3)}, {true, false, false, true}},
        {"a point named twice", {Anchor(2), Segment(1)}, {false, true, true, false}},
    };
    const ZQMatrix by = ZQMatrix::Translation(7, -3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = Transform(c.selected, by);
        InterfacePtr<ICommandChecker> checker(command.get(), IID_ICOMMANDCHECKER);
        ASSERT_TRUE(checker);
        // The checker must accept what the command then carries out, so both are asked with the
        // same command.
        EXPECT_EQ(checker->CheckCommand(1), kSuccess);
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        const std::vector<ZQPathPoint> after = Points();
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) {
            // A point named twice still moves once: point 2 is named by Anchor(2) and as the end
            // of Segment(1), and must shift by (7, -3), not (14, -6).
            const ZQPoint shift = c.moves[k] ? ZQPoint{7, -3} : ZQPoint{0, 0};
            EXPECT_EQ(after[k].anchor, (ZQPoint{before[k].anchor.x + shift.x, before[k].anchor.y + shift.y})) << k;
            EXPECT_EQ(after[k].left, (ZQPoint{before[k].left.x + shift.x, before[k].left.y + shift.y})) << k;
        }
        // The history can be opened afresh at any time, as the steps belong to the database. One
        // name is expected in each round because the round before was undone.
        EXPECT_EQ(qvh::UndoHistory(d.db).StepNames(), std::vector<std::string>{"Transform Points"});
        ASSERT_TRUE(qvh::UndoHistory(d.db).Undo());
        EXPECT_EQ(Points(), before);
    }
}

TEST_F(PathPointTransformTest, TheCheckerRefusesWhatDoesNotHoldAndChangesNothing) {
    const std::vector<ZQPathPoint> before = Points();
    struct Case {
        const char* name;
        std::vector<PointSelector> selected;
        ZQMatrix value;
    };
    const Case cases[] = {
        {"a path the item lacks", {{1, 0, PointSelector::kAnchorPoint, 0}}, ZQMatrix::Translation(1, 1)},
        {"a point the path lacks", {Anchor(9)}, ZQMatrix::Translation(1, 1)},
        {"off the pasteboard", {Anchor(0)}, ZQMatrix::Translation(1e5, 0)},
        {"a flat transform", {Anchor(0)}, ZQMatrix::Scaling(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = Transform(c.selected, c.value);
        InterfacePtr<ICommandChecker> checker(command.get(), IID_ICOMMANDCHECKER);
        // The command itself is never processed here. The check alone must find the fault, and
        // must not touch the path while looking.
        EXPECT_EQ(checker->CheckCommand(1), kFailure);
        EXPECT_EQ(Points(), before);
    }
}

} // namespace
