// The reference-point suites of the layout selection, of text and of a
// selection holding nothing, operation by operation on a real layout
// window; the move command and its data; and the observers that keep the
// front view's point in step with the selection, the geometry and the tools.
#include "reference_point_test_support.h"

#include <cmath>

#include "refpoint/ReferencePointSuiteOtherCSBs.h"
#include "cmd/command.h"
#include "cmd/undo_history.h"
#include "sel/text_target.h"
#include "testkit/host_hooks.h"

namespace refpoint_test {
namespace {

// A selection whose state the host's geometry decides (a guide's extent).
constexpr uint32 kAnyState = 99;

// Compares each axis within 1e-6, because the points have been through matrices and halvings that
// may leave rounding in the last digits. The tolerance is absolute, and a coordinate that is not a
// number fails the comparison.
bool Near(const ZQPoint& a, const ZQPoint& b) { return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6; }

// Runs one set of questions over five kinds of selection. Each case selects its items afresh, asks
// the suite, and compares the answers with values worked out beforehand from the items' bounds.
TEST_F(ReferencePointTest, EachSelectionAnswersByItsKind) {
    struct Case {
        std::string name;
        std::vector<UID> items;
        bool points;  // one anchor of the path selected (path mode)
        bool has;
        uint32 defaultPosition;
        uint32 state;
        bool canChange;
        ZQPoint centre;  // the point at the centre position
    };
    // The expected centres come from the page items' own bounds, not from the suite, so the suite
    // is checked against an independent source.
    const ZQRect frames = BoundsOf({fItems.a, fItems.b});
    const ZQRect path = BoundsOf({fPath});
    InterfacePtr<ITransform> pathTransform(Ref(fPath), IID_ITRANSFORM);
    // The anchor is written in the path's inner coordinates and mapped to the pasteboard, where
    // the suite's answers lie. It must be the same point that the selector in the loop picks, so a
    // change to the path in the fixture has to be followed here.
    const ZQPoint anchor = InnerToPasteboardMatrix(pathTransform.get()).Transform(ZQPoint{450, 180});
    const ZQRect guide = BoundsOf({fGuide});
    // A guide beside a frame widens the bounds whose centre is expected. A guide alone reports no
    // reference point, yet its centre can still be calculated and its position still be changed.
    // The two path cases use the same item, once by a single anchor and once as a whole.
    const std::vector<Case> cases = {
        {"two frames", {fItems.a, fItems.b}, false, true, kRefCenter, kRefStateNinePositions, true, frames.GetCenter()},
        {"a frame and a guide", {fItems.a, fGuide}, false, true, kRefCenter, kRefStateNinePositions, true,
         BoundsOf({fItems.a, fGuide}).GetCenter()},
        {"guides only", {fGuide}, false, false, kRefCenter, kAnyState, true, guide.GetCenter()},
        {"one path point", {fPath}, true, true, kRefCenter, kRefStatePoint, true, anchor},
        {"the path", {fPath}, false, true, kRefCenter, kRefStateNinePositions, true, path.GetCenter()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDList list(DB());
        for (UID u : c.items) list.Append(u);
        Select(list);
        if (c.points) {
            // The item has to be selected first, then path mode switched on, then the point
            // picked. Selecting the item alone would give the nine-position answers that the last
            // case expects.
            fPoints->SetPathSelectionMode(1);
            ASSERT_EQ(fPoints->SelectItemPoints(Ref(fPath), {PointSelector{0, 1, PointSelector::kAnchorPoint, 0}}),
                      kSuccess);
        }
        InterfacePtr<IReferencePointSuite> suite = Suite();
        ASSERT_TRUE(suite);
        // Cleared after the selecting is done, so that the count at the end of the case covers the
        // suite's answers alone.
        qvh::AssertionLog::Clear();
        EXPECT_EQ(suite->HasReferencePoint() != 0, c.has);
        EXPECT_EQ(suite->GetDefaultReferencePosition(), c.defaultPosition);
        if (c.state != kAnyState) EXPECT_EQ(suite->GetReferencePointState(nullptr), c.state);
        EXPECT_EQ(suite->CanChangeReferencePosition() != 0, c.canChange);
        // Recognisable values, so that a call that leaves the rectangle untouched can be told from
        // one that fills it in.
        ZQRect bounds{1, 2, 3, 4};
        const ZQPoint centre = suite->CalculateReferencePoint(nullptr, kRefCenter, &bounds);
        EXPECT_TRUE(Near(centre, c.centre)) << centre.x << "," << centre.y;
        // A single path point is the point for every position.
        if (c.points) {
            EXPECT_TRUE(Near(suite->CalculateReferencePoint(nullptr, kRefTopLeft, nullptr), anchor));
            // The rectangle was passed to the centre calculation above and still holds 1, 2, 3, 4:
            // for a lone path point the suite writes no bounds.
            EXPECT_EQ(bounds, (ZQRect{1, 2, 3, 4}));
        }
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
        // Undoes the point selection and the mode before the next case, which selects the same
        // path and expects nine positions instead of a point.
        if (c.points) {
            fPoints->DeselectAll();
            fPoints->SetPathSelectionMode(0);
        }
    }
}

// Checks that position numbers 0 to 8 run row by row from the top left: the column is p % 3 and
// the row p / 3. Position 5, for example, is column 2 of row 1, the right edge at half height.
TEST_F(ReferencePointTest, TheNinePositionsStandOnTheItemsBounds) {
    Select(List({fItems.a, fItems.b}));
    const ZQRect b = BoundsOf({fItems.a, fItems.b});
    InterfacePtr<IReferencePointSuite> suite = Suite();
    const ZQPoint expected[9] = {{b.left, b.top},    {b.GetCenter().x, b.top},    {b.right, b.top},
                                 {b.left, b.GetCenter().y}, b.GetCenter(), {b.right, b.GetCenter().y},
                                 {b.left, b.bottom}, {b.GetCenter().x, b.bottom}, {b.right, b.bottom}};
    for (uint32 p = 0; p < 9; ++p) {
        // Declared inside the loop so that each position has to deliver the bounds itself; a
        // rectangle left over from the previous round could hide one that does not.
        ZQRect bounds;
        EXPECT_TRUE(Near(suite->CalculateReferencePoint(nullptr, p, &bounds), expected[p])) << p;
        // The bounds are those of the whole selection and do not depend on the position asked for.
        EXPECT_EQ(bounds, b) << p;
        EXPECT_STRNE(ReferencePositionScriptName(p), "");
    }
    EXPECT_STREQ(ReferencePositionScriptName(kRefBottomRight), "ANbr");
    EXPECT_STREQ(ReferencePositionScriptName(kRefCustom), "");
}

TEST_F(ReferencePointTest, NothingSelectedAnswersWithTheEmptySelectionsSuite) {
    Select(UIDList(DB()));
    InterfacePtr<IReferencePointSuite> suite = Suite();
    ASSERT_TRUE(suite);
    qvh::AssertionLog::Clear();
    EXPECT_FALSE(suite->HasReferencePoint());
    EXPECT_EQ(suite->GetReferencePointState(nullptr), kRefStateNothing);
    // Filled with other values because here the suite must overwrite them with an empty rectangle,
    // unlike the single path point, which leaves the caller's rectangle alone.
    ZQRect bounds{1, 2, 3, 4};
    EXPECT_TRUE(Near(suite->CalculateReferencePoint(nullptr, kRefBottomRight, &bounds), ZQPoint{}));
    EXPECT_EQ(bounds, ZQRect{});
    // Having no reference point does not forbid choosing a position; the choice is kept for what
    // is selected later.
    EXPECT_TRUE(suite->CanChangeReferencePosition());
    // Changing the position with nothing selected moves nothing but the
    // position, and a handle position is the new default.
    EXPECT_EQ(suite->ChangeReferencePosition(nullptr, kRefTopRight), kSuccess);
    // The same choice has to show up in three places: the view's data, the session default and the
    // suite's own answer.
    EXPECT_EQ(Data()->GetPosition(), static_cast<uint32>(kRefTopRight));
    EXPECT_EQ(Default()->GetPosition(), static_cast<uint32>(kRefTopRight));
    EXPECT_EQ(suite->GetReferencePosition(nullptr), static_cast<uint32>(kRefTopRight));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

// Handles are numbered 0 to 8, so 9 is the first value beyond them and 4000 lies far outside. The
// stored number is not trusted on reading: the suite answers with the top left in its place.
TEST_F(ReferencePointTest, ADefaultThatNamesNoHandleReadsAsTheTopLeft) {
    Select(List({fItems.a}));
    for (uint32 stored : {9u, 10u, 4000u}) {
        SetDefault(stored);
        EXPECT_EQ(Suite()->GetDefaultReferencePosition(), static_cast<uint32>(kRefTopLeft)) << stored;
    }
}

// The selected text of a text selection: the story the test names.
class TestTextTarget : public CZQUnknown<ITextTarget>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Reports a selection that is not empty even while the story is null, so the test below
    // reaches the case of a text selection without a story.
    bool16 IsEmpty() const override { return 0; }
    UIDRef GetStory() const override { return story; }
    TextRange GetRange() const override { return {}; }
    // Static because the object model creates the instance and the test never holds it. The value
    // outlives each object, so a test has to set it before it asks the suite.
    static inline UIDRef story;
};

TEST_F(ReferencePointTest, TextAnswersWithTheFramesOfItsStoryOrNothing) {
    // The host selects no text yet: a text suite on a boss of its own.
    constexpr ImplementationID kTargetImpl{0xF0E7A1};
    constexpr ClassID kTextSelectionTestBoss{0xF0E7A2};
    // The implementation is registered before the boss that names it is defined, and the boss is
    // defined before an object of it is created.
    qvh::test::RegisterTestImplementation<TestTextTarget>(PluginID{0xF0E7A1}, kTargetImpl);
    // The target and the suite sit on one boss, so the suite has the test's target beside it
    // without a real text selection.
    fBosses.Define({{kTextSelectionTestBoss,
                     std::nullopt,
                     {{IID_ITEXTTARGET, kTargetImpl}, {IID_IREFERENCEPOINTSUITE, kReferencePointSuiteTextCSBImpl}}}});
    InterfacePtr<IReferencePointSuite> suite(CreateObject2<IReferencePointSuite>(kTextSelectionTestBoss));
    ASSERT_TRUE(suite);
    InterfacePtr<IPageItemData> text(Ref(fItems.text), IID_IPAGEITEMDATA);
    // No story: the point is the origin and a change passes no items.
    TestTextTarget::story = UIDRef();
    EXPECT_TRUE(Near(suite->CalculateReferencePoint(nullptr, kRefTopLeft, nullptr), ZQPoint{}));
    EXPECT_FALSE(suite->HasReferencePoint());
    // Without a story the suite still reports nine positions although it has no reference point;
    // the two answers are independent.
    EXPECT_EQ(suite->GetReferencePointState(nullptr), kRefStateNinePositions);
    EXPECT_EQ(suite->ChangeReferencePosition(nullptr, kRefBottomLeft), kSuccess);
    EXPECT_EQ(Data()->GetPosition(), static_cast<uint32>(kRefBottomLeft));
    qvh::AssertionLog::Clear();
    (void)suite->GetReferenceLine(nullptr);
    // Asking text for a reference line is a caller's mistake that the suite reports by one
    // assertion. The log is matched by the message, so rewording it there means rewording it here.
    EXPECT_EQ(qvh::AssertionLog::Count("ReferencePointSuiteTextCSB::GetReferenceLine - why are we here?"), 1);
}

TEST_F(ReferencePointTest, WithoutAFrontLayoutViewTheViewOperationsChangeNothing) {
    Select(List({fItems.a}));
    InterfacePtr<IReferencePointSuite> layout = Suite();
    // Created straight from its boss, since a frame is selected and the selection would hand out
    // the layout suite instead.
    InterfacePtr<IReferencePointSuite> empty(
        static_cast<IReferencePointSuite*>(CreateObject(kReferencePointEmptySelectionBoss, IID_IREFERENCEPOINTSUITE)));
    ASSERT_TRUE(layout && empty);
    const uint32 before = Data()->GetPosition();
    // The session's context stops following the window: no layout view is
    // in front, as when the last window went to the background.
    IActiveContext* context = SessionContext();
    // The delegate is remembered before the context is made its own delegate, which cuts it off
    // from the window.
    IActiveContext* windowContext = context->GetContextDelegate();
    context->SetContextDelegate(context);
    InterfacePtr<ILayoutControlData> front(refpoint::QueryFrontLayoutView());
    ASSERT_FALSE(front);
    // The two suites part ways here: the layout suite answers that there is no position, while the
    // empty selection's suite falls back on the default.
    EXPECT_EQ(layout->GetReferencePosition(nullptr), static_cast<uint32>(kRefNone));
    EXPECT_EQ(layout->GetReferencePointState(nullptr), kRefStateNinePositions);
    // With a view in front the empty selection answers kRefStateNothing; without one it answers
    // like the layout suite.
    EXPECT_EQ(empty->GetReferencePointState(nullptr), kRefStateNinePositions);
    EXPECT_EQ(empty->GetReferencePosition(nullptr), empty->GetDefaultReferencePosition());
    // A missing view is no error: both operations report success and leave the stored position as
    // it was.
    EXPECT_EQ(layout->ApplyReferencePosition(nullptr, kRefTopLeft, ZQPoint{5, 5}, nullptr), kSuccess);
    EXPECT_EQ(layout->ChangeReferencePosition(nullptr, kRefTopLeft), kSuccess);
    EXPECT_EQ(Data()->GetPosition(), before);
    // The session's context was changed in place, so the window's delegate has to be put back
    // before the test ends.
    context->SetContextDelegate(windowContext);
}

// --- The move command ---------------------------------------------------------------

TEST_F(ReferencePointTest, AFreshCommandDataIsACustomPointAtTheOrigin) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveReferencePointCmdBoss));
    InterfacePtr<IMoveReferencePointCmdData> data(command.get(), IID_IMOVEREFERENCEPOINTCMDDATA);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPosition(), static_cast<uint32>(kRefCustom));
    EXPECT_EQ(data->GetTarget(), nullptr);
    EXPECT_TRUE(Near(data->GetPoint(), ZQPoint{}));
    EXPECT_TRUE(Near(data->GetPreviousPoint(), ZQPoint{}));
    EXPECT_EQ(data->GetBounds(), ZQRect{});
    EXPECT_EQ(command->GetName(), "MoveReferencePointCmd");
    EXPECT_EQ(command->GetUndoability(), ICommand::kUndoNotRequired);
}

// The cases run in order on one view, and each starts from the default and the offset that the one
// before left behind. Reordering them changes the expected values.
TEST_F(ReferencePointTest, TheCommandMovesTheViewsPointAndAHandleBecomesTheDefault) {
    const UIDList items = List({fItems.a, fItems.b});
    const ZQRect b = BoundsOf({fItems.a, fItems.b});
    Select(items);
    Utils<IReferencePointUtils> utils;
    struct Case {
        uint32 position;
        ZQPoint point;
        bool withItems;
        uint32 defaultAfter;
        ZQPoint offsetAfter;
    };
    // The starting default and the offset of -1, -1 differ from what the cases set, so both a
    // change and an untouched value can be seen.
    SetDefault(kRefCenter);
    const ZQPoint custom{b.GetCenter().x + 7, b.GetCenter().y - 3};
    utils->SetCustomOffset(controlData.get(), ZQPoint{-1, -1});
    const std::vector<Case> cases = {
        {kRefBottomRight, {b.right, b.bottom}, true, kRefBottomRight, {-1, -1}},
        // A custom point keeps its offset from the centre of the items, and
        // never changes the default.
        {kRefCustom, custom, true, kRefBottomRight, {7, -3}},
        // Without items the offset stays as it was.
        {kRefCustom, ZQPoint{10, 10}, false, kRefBottomRight, {7, -3}},
        {kRefNone, ZQPoint{0, 0}, true, kRefBottomRight, {7, -3}},
        {kRefTopLeft, {b.left, b.top}, true, kRefTopLeft, {7, -3}},
    };
    const std::vector<std::string> history = qvh::UndoHistory(DB()).AllStepNames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Read before the command runs, because the command overwrites the view's point and keeps
        // the old one only in its data.
        const ZQPoint before = utils->GetPoint(controlData.get());
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveReferencePointCmdBoss));
        InterfacePtr<IMoveReferencePointCmdData> data(command.get(), IID_IMOVEREFERENCEPOINTCMDDATA);
        data->Set(controlData.get(), c.position, c.point, b);
        // The item list is what the offset is measured against: the custom point lies at the
        // items' centre plus 7, -3, so the offset becomes 7, -3.
        if (c.withItems) command->SetItemList(items);
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        EXPECT_TRUE(Near(data->GetPreviousPoint(), before));
        EXPECT_EQ(Data()->GetPosition(), c.position);
        EXPECT_TRUE(Near(Data()->GetPoint(), c.point));
        EXPECT_EQ(Data()->GetBounds(), b);
        EXPECT_TRUE(Near(Data()->GetCustomOffset(), c.offsetAfter))
            << Data()->GetCustomOffset().x << "," << Data()->GetCustomOffset().y;
        EXPECT_EQ(Default()->GetPosition(), c.defaultAfter);
    }
    // Moving the symbol is no step of the document's history.
    EXPECT_EQ(qvh::UndoHistory(DB()).AllStepNames(), history);
}

TEST_F(ReferencePointTest, AViewWithoutReferencePointDataKeepsTheDefault) {
    // A control data on a boss that keeps no reference point.
    constexpr ClassID kBareViewBoss{0xF0E7A3};
    fBosses.Define({{kBareViewBoss, std::nullopt, {{IID_ILAYOUTCONTROLDATA, kLayoutControlDataImpl}}}});
    InterfacePtr<ILayoutControlData> bare(CreateObject2<ILayoutControlData>(kBareViewBoss));
    ASSERT_TRUE(bare);
    SetDefault(kRefCenter);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMoveReferencePointCmdBoss));
    InterfacePtr<IMoveReferencePointCmdData> data(command.get(), IID_IMOVEREFERENCEPOINTCMDDATA);
    data->Set(bare.get(), kRefTopRight, ZQPoint{3, 4}, ZQRect{});
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    // Top right is a handle, yet the default stays at the centre: a view that cannot hold the
    // point stops the whole change, though the command still succeeds.
    EXPECT_EQ(Default()->GetPosition(), static_cast<uint32>(kRefCenter));
    // With no view at all the position is only the session's default.
    InterfacePtr<ICommand> plain(CmdUtils::CreateCommand(kMoveReferencePointCmdBoss));
    InterfacePtr<IMoveReferencePointCmdData> plainData(plain.get(), IID_IMOVEREFERENCEPOINTCMDDATA);
    plainData->Set(nullptr, kRefTopRight, ZQPoint{3, 4}, ZQRect{});
    EXPECT_EQ(CmdUtils::ProcessCommand(plain.get()), kSuccess);
    EXPECT_EQ(Default()->GetPosition(), static_cast<uint32>(kRefTopRight));
}

// --- The observers ------------------------------------------------------------------

TEST_F(ReferencePointTest, TheTransformToolsShowThePointAndOtherToolsHideIt) {
    Select(List({fItems.a}));
    Utils<IReferencePointUtils> utils;
    struct Step {
        ClassID tool;
        bool shown;
    };
    // Shown and hidden alternate, so each step has to change the state and none can pass on what
    // the previous tool left.
    for (const Step& s : {Step{kScaleToolBoss, true}, Step{kPointerToolBoss, false}, Step{kShearToolBoss, true},
                          Step{kDirectSelectToolBoss, false}}) {
        UseTool(s.tool);
        EXPECT_EQ(utils->IsReferencePointShown(controlData.get()) != 0, s.shown) << s.tool.Get();
    }
}

TEST_F(ReferencePointTest, ANewSelectionBringsThePointAlong) {
    UseTool(kScaleToolBoss);
    Select(List({fItems.a}));
    Paint();
    const ZQRect a = BoundsOf({fItems.a});
    EXPECT_EQ(Data()->GetPosition(), static_cast<uint32>(kRefCenter));
    EXPECT_TRUE(Near(Data()->GetPoint(), a.GetCenter()));
    // Picks a position other than the centre, so that the next selection shows what is carried
    // over: the position stays, while the coordinates are taken anew from the bounds of the other
    // frame.
    ASSERT_EQ(Suite()->ChangeReferencePosition(nullptr, kRefBottomRight), kSuccess);
    Select(List({fItems.b}));
    Paint();
    const ZQRect b = BoundsOf({fItems.b});
    EXPECT_EQ(Data()->GetPosition(), static_cast<uint32>(kRefBottomRight));
    EXPECT_TRUE(Near(Data()->GetPoint(), ZQPoint{b.right, b.bottom}));
    UseTool(kPointerToolBoss);
}

TEST_F(ReferencePointTest, AMovedPointInvalidatesTheOldAndTheNewSymbolOnly) {
    UseTool(kScaleToolBoss);
    Select(List({fItems.a, fItems.b}));
    Paint();
    // Clears what is still waiting to be redrawn, so that the overlay region read below holds only
    // what the change adds.
    Settle();
    const ZQRect b = BoundsOf({fItems.a, fItems.b});
    // The old point must be copied before the change replaces it. Both points are then converted
    // in place from content coordinates to window pixels.
    ZQPoint oldWindow = Data()->GetPoint(), newWindow{b.right, b.bottom};
    view->ContentToWindowTransform(oldWindow);
    view->ContentToWindowTransform(newWindow);
    ASSERT_EQ(Suite()->ChangeReferencePosition(nullptr, kRefBottomRight), kSuccess);
    HRGN overlay = Overlay();
    const ZQRect area = Utils<IReferencePointDrawUtils>()->GetWindowBounds(oldWindow).Union(
        Utils<IReferencePointDrawUtils>()->GetWindowBounds(newWindow));
    RECT box{};
    GetRgnBox(overlay, &box);
    std::vector<RECT> rects;
    GetRegionRectData(overlay, rects);
    long pixels = 0;
    // The rectangles of a region do not overlap, so their areas add up to the pixels it covers.
    for (const RECT& r : rects) pixels += (r.right - r.left) * (r.bottom - r.top);
    // Two symbols' worth (each 15 x 15 pixels), and nothing outside them.
    EXPECT_GT(pixels, 0) << RectsText(overlay);
    // The limit is 512 pixels against 450 for two symbols of 15 x 15, which leaves room for
    // rounding. The box alone would not do, since it also spans the space between the symbols and
    // would accept a redraw of all of it.
    EXPECT_LE(pixels, 2 * 16 * 16) << RectsText(overlay);
    EXPECT_GE(box.left, static_cast<long>(area.left) - 1);
    EXPECT_LE(box.right, static_cast<long>(area.right) + 1);
    DeleteObject(overlay);
    // The same point again redraws nothing.
    Settle();
    ASSERT_EQ(Suite()->ChangeReferencePosition(nullptr, kRefBottomRight), kSuccess);
    // The previous region has been deleted before the variable is used again; the test has to
    // release each region it gets from Overlay.
    overlay = Overlay();
    EXPECT_EQ(RectsText(overlay), "(empty)");
    DeleteObject(overlay);
    UseTool(kPointerToolBoss);
}

TEST_F(ReferencePointTest, GeometryMovesAHandlePointAndACustomPointKeepsItsOffsetOrItsPlace) {
    UseTool(kScaleToolBoss);
    Select(List({fItems.a}));
    Paint();
    ASSERT_EQ(Suite()->ChangeReferencePosition(nullptr, kRefBottomRight), kSuccess);
    // Moves the first frame by a real command and paints, so the point follows through the
    // observers and not by a call from the test.
    auto moveBy = [&](ZQReal dx, ZQReal dy) {
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        InterfacePtr<IMoveCmdData> data(move.get(), IID_IMOVECMDDATA);
        move->SetItemList(List({fItems.a}));
        data->Set(ZQPoint{dx, dy}, 0);
        ASSERT_EQ(CmdUtils::ProcessCommand(move.get()), kSuccess);
        Paint();
    };
    moveBy(10, 20);
    ZQRect a = BoundsOf({fItems.a});
    EXPECT_TRUE(Near(Data()->GetPoint(), ZQPoint{a.right, a.bottom}));
    // A custom point goes with items that move, at its offset from their centre.
    const ZQPoint custom{a.GetCenter().x + 5, a.GetCenter().y + 5};
    ASSERT_EQ(Suite()->ApplyReferencePosition(nullptr, kRefCustom, custom, nullptr), kSuccess);
    EXPECT_TRUE(Near(Data()->GetCustomOffset(), ZQPoint{5, 5}));
    // The frame's centre moves 10 to the left and the offset stays 5, 5, so the point must land 10
    // to the left of where it was placed.
    moveBy(-10, 0);
    EXPECT_EQ(Data()->GetPosition(), static_cast<uint32>(kRefCustom));
    EXPECT_TRUE(Near(Data()->GetPoint(), ZQPoint{custom.x - 10, custom.y}));
    EXPECT_TRUE(Near(Data()->GetCustomOffset(), ZQPoint{5, 5}));
    // Items that change their size leave it in its place.
    const ZQPoint placed = Data()->GetPoint();
    InterfacePtr<ICommand> scale(CmdUtils::CreateCommand(kTransformPageItemsCmdBoss));
    InterfacePtr<ITransformCmdData> data(scale.get(), IID_ITRANSFORMCMDDATA);
    scale->SetItemList(List({fItems.a}));
    a = BoundsOf({fItems.a});
    // Doubling about the top left corner keeps that corner and shifts the centre by half the old
    // width and height. For a frame 100 wide the centre moves 50 to the right, so a point that
    // stays put goes from an offset of 5 to one of -45.
    data->Set(Transform::PasteboardCoordinates(),
              Transform::TransformOrigin{Transform::PasteboardCoordinates(), ZQPoint{a.left, a.top}},
              Transform::TransformValue{ZQMatrix::Scaling(2, 2)}, 2);
    ASSERT_EQ(CmdUtils::ProcessCommand(scale.get()), kSuccess);
    Paint();
    a = BoundsOf({fItems.a});
    EXPECT_TRUE(Near(Data()->GetPoint(), placed));
    // The offset is measured again from the new centre, so it keeps describing where the point
    // stands after the resize.
    EXPECT_TRUE(Near(Data()->GetCustomOffset(), ZQPoint{placed.x - a.GetCenter().x, placed.y - a.GetCenter().y}));
    UseTool(kPointerToolBoss);
}

} // namespace
} // namespace refpoint_test
