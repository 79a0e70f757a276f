// The box of several selected items follows the items: after a move, an
// undo, a redo, a change of the selection or a different list of items the
// box is the one the items' painted bounds give now, never one worked out
// before (the box of a list is kept while nothing changes).
#include "handles_test_support.h"

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "utils/NonMarkingZEBGraphicsContext.h"

namespace {

using namespace handles_test;

class SelectionBoxPolygonTest : public HandlesTest {
protected:
    // The box the suite answers for the selection now.
    ZQPolygon4 Box() {
        InterfacePtr<ISelectionBoxHandleShapeSuite> box(fCSB.get(), IID_ISELECTIONBOXHANDLESHAPESUITE);
        NonMarkingZEBGraphicsContext context(view);
        return box->GetSelectionBoxPolygon(context.GetGraphicsData());
    }
    // The box worked out afresh: the union of the items' painted bounds.
    ZQRect Fresh(const UIDList& items) const {
        ZQRect all;
        for (UID uid : items.Items()) all = all.Union(Shape(uid)->GetPaintedBounds(ZQMatrix{}));
        return all;
    }
    void ExpectBox(const UIDList& items, const char* when) {
        const ZQPolygon4 p = Box();
        const ZQRect r = Fresh(items);
        EXPECT_EQ(p.p[0].x, r.left) << when;
        EXPECT_EQ(p.p[0].y, r.top) << when;
        EXPECT_EQ(p.p[2].x, r.right) << when;
        EXPECT_EQ(p.p[2].y, r.bottom) << when;
    }
    ErrorCode Move(UID uid, ZQPoint offset) {
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        move->SetItemList(UIDList(DB(), uid));
        InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set(offset, 0);
        return CmdUtils::ProcessCommand(move.get());
    }
};

TEST_F(SelectionBoxPolygonTest, TheBoxOfSeveralItemsIsTheirBoundsAfterEveryChange) {
    const UIDList ab = List({fItems.a, fItems.b});
    Select(ab);
    ExpectBox(ab, "selected");
    const ZQPolygon4 before = Box();
    ExpectBox(ab, "asked again");
    // b moves right and down: the box grows with it.
    ASSERT_EQ(Move(fItems.b, {40, 30}), kSuccess);
    ExpectBox(ab, "after the move");
    EXPECT_GT(Box().p[2].x, before.p[2].x);
    qvh::UndoHistory history(DB());
    ASSERT_TRUE(history.Undo());
    ExpectBox(ab, "after the undo");
    EXPECT_EQ(Box().p[2].x, before.p[2].x);
    ASSERT_TRUE(history.Redo());
    ExpectBox(ab, "after the redo");
    // Another list of items, then the same items in another order.
    const UIDList ac = List({fItems.a, fItems.c});
    Select(ac);
    ExpectBox(ac, "another selection");
    Select(List({fItems.c, fItems.a, fItems.b}));
    ExpectBox(List({fItems.a, fItems.b, fItems.c}), "three items");
    // One item: its own box, not the last box of several.
    Select(List({fItems.c}));
    const ZQRect c = Fresh(List({fItems.c}));
    EXPECT_EQ(Box().p[0].x, c.left);
    EXPECT_EQ(Box().p[2].y, c.bottom);
}

} // namespace
