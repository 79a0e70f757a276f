// The resize command: an item's box (or the items' common box) to a new
// width and height about a fixed point, flips left to the transform
// command; the compound command: its commands in order, one step, all or
// nothing.
#include <cmath>

#include "cmd_test_support.h"
#include "doc/spread.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// The box on the pasteboard, through the item's transform. It comes out the same whether a size
// sits in the path or in the transform, so tests that care which one changed look at the matrix
// too.
ZQRect BoundsOf(IDataBase* db, UID uid) {
    InterfacePtr<IGeometry> geometry(UIDRef(db, uid), IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(UIDRef(db, uid), IID_ITRANSFORM);
    return geometry->GetPathBoundingBox(InnerToPasteboardMatrix(transform.get()));
}

// Allows for rounding, since the edges come out of scaling and matrix products.
void ExpectRect(const ZQRect& a, const ZQRect& b) {
    EXPECT_NEAR(a.left, b.left, 1e-9);
    EXPECT_NEAR(a.top, b.top, 1e-9);
    EXPECT_NEAR(a.right, b.right, 1e-9);
    EXPECT_NEAR(a.bottom, b.bottom, 1e-9);
}

class ResizeCommandTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        d = SmallDoc::Make();
    }
    // The fixed point is given on the pasteboard whatever the space is, while the width and height
    // are measured in the space named. The command is returned unprocessed, so it can be run alone
    // or put into a compound command.
    InterfacePtr<ICommand> Resize(const UIDList& items, int32_t space, ZQPoint fixed, ZQReal w, ZQReal h) {
        auto command = MakeCommand(kResizeCmdBoss);
        command->SetItemList(items);
        const Transform::CoordinateSpace s{space, {}};
        InterfacePtr<IResizeCmdData>(command.get(), IID_IRESIZECMDDATA)
            ->Set(s, 0, {Transform::PasteboardCoordinates(), fixed}, Transform::ResizeValue{s, {}, w, h}, 1);
        return command;
    }
    SmallDoc d;
};

TEST_F(ResizeCommandTest, AnItemsBoxTakesTheSizeAboutTheFixedPoint) {
    const ZQRect r = BoundsOf(d.db, d.rect1);  // 100 x 50
    // Fixed at the right bottom, the box has to grow to the left and shrink from the top: 100
    // becomes 300 wide and 50 becomes 25 high, while the right and bottom edges stay.
    auto command = Resize(UIDList(d.db, d.rect1), kInnerSpace, r.RightBottom(), 300, 25);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    ExpectRect(BoundsOf(d.db, d.rect1), {r.right - 300, r.bottom - 25, r.right, r.bottom});
    EXPECT_EQ(qvh::UndoHistory(d.db).StepNames(), std::vector<std::string>{"Resize"});
    ASSERT_TRUE(qvh::UndoHistory(d.db).Undo());
    ExpectRect(BoundsOf(d.db, d.rect1), r);
}

TEST_F(ResizeCommandTest, SeveralItemsScaleTheirCommonBoxInThePasteboard) {
    const ZQRect a = BoundsOf(d.db, d.rect1), b = BoundsOf(d.db, d.rect2);
    // The smallest box around both items. The new size applies to this box, not to each item.
    const ZQRect common = a.Union(b);
    UIDList both(d.db, d.rect1);
    both.Append(d.rect2);
    auto command = Resize(both, kPasteboardSpace, common.LeftTop(), common.Width() * 2, common.Height() / 2);
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    // Works out where an edge must go: its distance from the common left doubles and its distance
    // from the common top halves. An edge 30 from the left ends up 60 from it, so the gaps between
    // the items scale too.
    auto scaled = [&](const ZQRect& r) {
        return ZQRect{common.left + (r.left - common.left) * 2, common.top + (r.top - common.top) / 2,
                      common.left + (r.right - common.left) * 2, common.top + (r.bottom - common.top) / 2};
    };
    ExpectRect(BoundsOf(d.db, d.rect1), scaled(a));
    ExpectRect(BoundsOf(d.db, d.rect2), scaled(b));
}

TEST_F(ResizeCommandTest, APageChangesItsSizeAndKeepsTheFixedCorner) {
    InterfacePtr<ISpread> spread(UIDRef(d.db, d.spread1), IID_ISPREAD);
    const UID page = spread->GetNthPageUID(0);
    const ZQRect before = BoundsOf(d.db, page);
    auto command = Resize(UIDList(d.db, page), kInnerSpace, before.LeftTop(), before.Width() + 100, before.Height());
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    const ZQRect after = BoundsOf(d.db, page);
    EXPECT_NEAR(after.Width(), before.Width() + 100, 1e-9);
    EXPECT_NEAR(after.Height(), before.Height(), 1e-9);
    InterfacePtr<ITransform> transform(UIDRef(d.db, page), IID_ITRANSFORM);
    // The page's matrix tells a real change of size from a scale. Had a page 612 wide been scaled
    // to 712, a would be about 1.16 instead of 1.
    const ZQMatrix m = transform->GetInnerToParentMatrix();
    EXPECT_EQ(m.a, 1);  // still a plain translation: the size is the page's own
    EXPECT_EQ(m.d, 1);
    ASSERT_TRUE(qvh::UndoHistory(d.db).Undo());
    ExpectRect(BoundsOf(d.db, page), before);
}

TEST_F(ResizeCommandTest, WhatIsNoSizeIsRefusedAndChangesNothing) {
    const std::string before = qvh::DocumentToJSON(d.doc);
    struct Case {
        const char* name;
        int32_t space;
        ZQReal w, h;
    };
    // A size must be a finite number clearly above zero: the height 1e-9 is positive and is still
    // refused.
    const Case cases[] = {
        {"no width", kInnerSpace, 0, 10},
        {"no height", kInnerSpace, 10, 1e-9},
        {"not a number", kInnerSpace, std::nan(""), 10},
        {"unknown space", 7, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = Resize(UIDList(d.db, d.rect1), c.space, {0, 0}, c.w, c.h);
        EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kFailure);
        EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
        // Clears the failure left by this case before the next one runs.
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    }
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
}

TEST_F(ResizeCommandTest, ACompoundCommandRunsItsCommandsInOrderAsOneStepOrNotAtAll) {
    const ZQRect r = BoundsOf(d.db, d.rect1);
    auto compound = MakeCommand(kCompoundCmdBoss);
    InterfacePtr<ICommandListData> list(compound.get(), IID_ICOMMANDLISTDATA);
    auto flip = MakeCommand(kTransformPageItemsCmdBoss);
    flip->SetItemList(UIDList(d.db, d.rect1));
    // A scale by -1 in x about the left top mirrors the item across its left edge: the box from
    // left to left + 100 now runs from left - 100 to left.
    InterfacePtr<ITransformCmdData>(flip.get(), IID_ITRANSFORMCMDDATA)
        ->Set(Transform::InnerCoordinates(), {Transform::PasteboardCoordinates(), r.LeftTop()},
              {ZQMatrix::Scaling(-1, 1)}, 2);
    // The fixed point was worked out before the flip. After it, the same point is the box's right
    // top corner, so the 50 wide box reaches from left - 50 to left.
    auto resize = Resize(UIDList(d.db, d.rect1), kInnerSpace, r.LeftTop(), 50, 50);
    list->Append(flip.get());
    list->Append(resize.get());
    ASSERT_EQ(CmdUtils::ProcessCommand(compound.get()), kSuccess);
    // Mirrored about the left edge, then 50 x 50 from the same corner.
    ExpectRect(BoundsOf(d.db, d.rect1), {r.left - 50, r.top, r.left, r.top + 50});
    // The compound shows as a single step under the name of the flip, its first command, and the
    // single undo below takes both changes back.
    EXPECT_EQ(qvh::UndoHistory(d.db).StepNames(), std::vector<std::string>{"Transform"});
    ASSERT_TRUE(qvh::UndoHistory(d.db).Undo());
    ExpectRect(BoundsOf(d.db, d.rect1), r);

    // A failing second command undoes the first.
    const std::string before = qvh::DocumentToJSON(d.doc);
    auto failing = MakeCommand(kCompoundCmdBoss);
    InterfacePtr<ICommandListData> list2(failing.get(), IID_ICOMMANDLISTDATA);
    // This move is valid and comes before a resize to 0 x 0, which is refused, so it has to be
    // taken back for the document to match.
    auto move = MakeCommand(kMoveCmdBoss);
    move->SetItemList(UIDList(d.db, d.rect1));
    InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set({10, 0}, 0);
    list2->Append(move.get());
    list2->Append(Resize(UIDList(d.db, d.rect1), kInnerSpace, {0, 0}, 0, 0).get());
    EXPECT_EQ(CmdUtils::ProcessCommand(failing.get()), kFailure);
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(qvh::DocumentToJSON(d.doc), before);
}

} // namespace

namespace {

void ExpectMatrix(const ZQMatrix& a, const ZQMatrix& b) {
    // The first pair is written out because a bare braced pair gives the compiler nothing to
    // deduce the element type from.
    for (auto [x, y] : {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.tx, b.tx}, {a.ty, b.ty}})
        EXPECT_NEAR(x, y, 1e-9);
}

// A frame resized takes the new size in its paths and keeps its transform:
// its picture keeps its size and place on the pasteboard. Asked to scale the
// content, the frame's transform takes the change and the picture follows.
TEST_F(ResizeCommandTest, AFrameTakesTheSizeInItsPathsAndItsPictureStaysUnlessTheContentScales) {
    qvh::model::ItemSpec spec;
    spec.kind = "image";
    // 200 wide and 100 high, so the resize to 300 x 50 below is a scale by 1.5 across and 0.5
    // down.
    spec.bounds = {40, 40, 240, 140};
    spec.image = "absent.png";
    UID frame{0};
    IDocument* doc = DocBuilder("Frames").Layer("Layer 1").Spread(1).Item(spec, &frame).Build();
    IDataBase* db = doc->GetDataBase();
    InterfacePtr<IHierarchy> node(UIDRef(db, frame), IID_IHIERARCHY);
    // The picture is the frame's one child. This must hold before the child is read on the next
    // line.
    ASSERT_TRUE(node && node->GetChildCount() == 1);
    const UID picture = node->GetChildUID(0);
    auto matrixOf = [&](UID uid) {
        InterfacePtr<ITransform> transform(UIDRef(db, uid), IID_ITRANSFORM);
        return InnerToPasteboardMatrix(transform.get());
    };
    const ZQRect before = BoundsOf(db, frame);
    const ZQMatrix frameBefore = matrixOf(frame), pictureBefore = matrixOf(picture);
    // Both ways run on the same frame with the same size; the undo at the end of each round puts
    // the frame back for the next.
    for (const bool scales : {false, true}) {
        SCOPED_TRACE(scales ? "the content scales" : "the frame alone");
        auto command = Resize(UIDList(db, frame), kInnerSpace, before.LeftTop(), 300, 50);
        InterfacePtr<IResizeCmdData>(command.get(), IID_IRESIZECMDDATA)->SetScalesContent(scales);
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        ExpectRect(BoundsOf(db, frame), {before.left, before.top, before.left + 300, before.top + 50});
        if (scales) {
            // The factors apply from left to right: the picture's old matrix, then the fixed
            // corner moved to the origin, the scale 300 / 200 = 1.5 and 50 / 100 = 0.5, and the
            // corner moved back. Without the two moves the picture would drift away from the
            // frame.
            ExpectMatrix(matrixOf(picture), pictureBefore * ZQMatrix::Translation(-before.left, -before.top) *
                                                ZQMatrix::Scaling(1.5, 0.5) *
                                                ZQMatrix::Translation(before.left, before.top));
        } else {
            // Compared exactly, without a tolerance: when the frame alone changes, neither matrix
            // may be touched, so there is no rounding to allow for.
            EXPECT_EQ(matrixOf(frame), frameBefore);
            EXPECT_EQ(matrixOf(picture), pictureBefore);
        }
        ASSERT_TRUE(qvh::UndoHistory(db).Undo());
        ExpectRect(BoundsOf(db, frame), before);
        // The box alone would not show whether undo restored the size in the path or in the
        // transform, so the matrices are compared too.
        EXPECT_EQ(matrixOf(frame), frameBefore);
        EXPECT_EQ(matrixOf(picture), pictureBefore);
    }
    // This document was built by the test apart from the fixture's own, so the test closes it.
    qvh::CloseDocument(doc);
}

} // namespace
