// The layout utility service: the zoom ladder, the next zoom factor, the fit
// of a rectangle into a view, constrained moves, the content point on a whole
// pixel, screen points to content points, the zoom and centring commands and
// ruler snapping.
//
// The fixture: one document of two one-page spreads of 100 x 100, S0 at
// y 0..100 and S1 at y 200..300, shown in a view of 400 x 300 window pixels
// at 100% whose content bounds start at (0, 0).
#include "layout_ui_utils_test_support.h"
#include "../commands/view_commands_test_support.h"

#include <cmath>

#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "public/ids/LayoutUIClassIDs.h"

namespace layout_ui_utils_test {
namespace {

// Each test gets its own document and view, so a scale, frame or scroll left by one test can't
// reach the next.
class ZoomTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        // The base SetUp comes first: it defines the boss class that View creates and the service
        // the tests call. A view built earlier would find no such class.
        LayoutUIUtilsTest::SetUp();
        // S0 ends at y 100 and S1 starts at y 200. That gap lets a test show an area from y 150
        // down that holds S1 and nothing of S0.
        f = MakeSpreads("Zoom", {{0, 0}, {0, 200}});
        view = std::make_unique<View>(f.document, f.spreads[0]);
    }
    void TearDown() override {
        // The view's destructor detaches it from the document, so it must run while the host is
        // still up. Left to the fixture's own destruction, it would run after the base TearDown.
        view.reset();
        LayoutUIUtilsTest::TearDown();
    }

    SpreadFixture f;
    // Held by pointer because View creates its boss in its constructor. A plain member would be
    // built with the fixture, before SetUp has defined that class.
    std::unique_ptr<View> view;
};

// --- The zoom ladder --------------------------------------------------------

TEST_F(ZoomTest, LadderStepsUpFromTheHighestStepReachedWithinTheTolerance) {
    // The tolerance decides which step counts as reached. 0.04999999 is 1e-8 short of 0.05, counts
    // as 0.05 and goes on to 0.125; 0.0499999 is 1e-7 short, so 0.05 itself is still the next
    // step. At the top the input comes back as it is: 39.99999999 is not rounded to 40.
    struct Case {
        ZQReal current, expected;
    } cases[] = {
        {1.0, 1.25},
        {0.99999999, 1.25},         // within 1e-8 of 1: counts as 1
        {1.0 - 2e-8, 1.0},          // just outside the tolerance
        {0.9, 1.0},
        {0.01, 0.05},               // below the ladder: its first step
        {0.04999999, 0.125},
        {0.0499999, 0.05},
        {1.25 - 0.5e-8, 1.5},
        {31.99999999, 40.0},
        {39.9999, 40.0},
        {40.0, 40.0},               // at the top: unchanged
        {39.99999999, 39.99999999},
        {100.0, 100.0},
    };
    // EXPECT_DOUBLE_EQ allows only 4 units in the last place, far less than 1e-8, so answering 40
    // for 39.99999999 would fail here.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(utils->GetNextZoomStep(c.current, 1), c.expected) << "up from " << c.current;
    // Any non-zero direction is up.
    EXPECT_DOUBLE_EQ(utils->GetNextZoomStep(1.0, -7), 1.25);
}

// Direction 0 is down, and the rules mirror the upward ones. A step doesn't move against the
// direction asked for: 0.01 lies below the ladder and stays 0.01 going down, though going up it
// becomes 0.05. Likewise 100 comes down to 40 but stays 100 going up.
TEST_F(ZoomTest, LadderStepsDownFromTheLowestStepNotPassedWithinTheTolerance) {
    struct Case {
        ZQReal current, expected;
    } cases[] = {
        {1.0, 0.75},
        {1.00000001, 0.75},         // within 1e-8 of 1: counts as 1
        {1.0 + 2e-8, 1.0},
        {1.1, 1.0},
        {0.125, 0.05},
        {0.06, 0.05},
        {0.05, 0.05},               // at the bottom: unchanged
        {0.05000001, 0.05000001},
        {0.01, 0.01},
        {40.0, 32.0},
        {40.00000001, 32.0},
        {41.0, 40.0},               // above the ladder: its last step
        {100.0, 40.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(utils->GetNextZoomStep(c.current, 0), c.expected) << "down from " << c.current;
}

TEST_F(ZoomTest, EveryLadderValueStepsToItsNeighbours) {
    // A full copy of the service's ladder, in rising order. A step added to or removed from the
    // service has to be changed here too, and in the tables of the two tests above if it
    // neighbours one of their values.
    const ZQReal ladder[] = {0.05, 0.125, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 40};
    const size_t n = std::size(ladder);
    for (size_t i = 0; i < n; ++i) {
        // The ends answer themselves: 40 stays 40 going up and 0.05 stays 0.05 going down. The
        // index is unsigned, so the downward case tests for 0 first; 0 - 1 would wrap to a huge
        // index.
        EXPECT_DOUBLE_EQ(utils->GetNextZoomStep(ladder[i], 1), ladder[std::min(i + 1, n - 1)]) << ladder[i];
        EXPECT_DOUBLE_EQ(utils->GetNextZoomStep(ladder[i], 0), ladder[i == 0 ? 0 : i - 1]) << ladder[i];
    }
}

// --- The next zoom factor --------------------------------------------------------

TEST_F(ZoomTest, NextZoomFactorInTheViewsTermsOfResolutionAndScaleFactor) {
    // The panorama scale is turned into a ladder value as scale x 72 / resolution x view factor,
    // stepped, and turned back by the inverse. For scale 1 at 96 dpi and factor 1.5 that is 1 x
    // 0.75 x 1.5 = 1.125, which steps up to 1.25 and comes back as 1.25 x 96 / 72 / 1.5, about
    // 1.111.
    struct Case {
        ZQReal panoramaScale, resolution;
        float viewScaleFactor;
        uint32 direction;
        ZQReal expected;
    } cases[] = {
        {1.0, 72.0, 1.0f, 1, 1.25},
        {1.0, 72.0, 1.0f, 0, 0.75},
        // At 96 dpi a panorama scale of 1 is 75% on the 72-dpi ladder.
        {1.0, 96.0, 1.0f, 1, 96.0 * 1.0 / 72.0},
        {1.0, 96.0, 1.0f, 0, 96.0 * 0.5 / 72.0},
        // A view scale factor of 1.5 steps from 150% and divides back.
        {1.0, 72.0, 1.5f, 1, 2.0 / 1.5},
        {1.0, 72.0, 1.5f, 0, 1.25 / 1.5},
        {1.0, 96.0, 1.5f, 1, 96.0 * 1.25 / 72.0 / 1.5},  // 1.125 -> 1.25
        {40.0, 72.0, 1.0f, 1, 40.0},
    };
    // The free function takes resolution and view factor as arguments, so values that the test's
    // own view does not have can be checked. The results pass through several multiplications and
    // divisions, hence a small tolerance in place of near-exact equality.
    for (const Case& c : cases)
        EXPECT_NEAR(NextZoomFactorFor(c.panoramaScale, c.resolution, c.viewScaleFactor, c.direction), c.expected,
                    1e-12)
            << c.panoramaScale << " at " << c.resolution << " dpi, factor " << c.viewScaleFactor << ", direction "
            << c.direction;
}

TEST_F(ZoomTest, NextZoomFactorOfAViewStepsFromItsPanoramaScale) {
    view->panorama()->SetScaleFactors(1.5, 1.5);
    EXPECT_DOUBLE_EQ(utils->GetNextZoomFactor(view->view(), 1, 0), 2.0);
    EXPECT_DOUBLE_EQ(utils->GetNextZoomFactor(view->view(), 0, 0), 1.25);
    // The stand-in's screens are 72 dpi: the screen resolution changes nothing.
    EXPECT_DOUBLE_EQ(utils->GetNextZoomFactor(view->view(), 1, 1), 2.0);
    // The log is cleared in the base SetUp, so a size of 0 means that nothing was reported during
    // the whole test up to this point.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

// A null view leads to the same outcome as a missing panorama: one logged assertion and a factor
// of 1.0. The message texts are part of what is checked, so rewording them in the service breaks
// this test.
TEST_F(ZoomTest, WithoutAPanoramaTheFactorAndTheFitAreReportedAndAnswer100Percent) {
    EXPECT_DOUBLE_EQ(utils->GetNextZoomFactor(nullptr, 1, 1), 1.0);
    EXPECT_EQ(qvh::AssertionLog::Count("GetNextZoomFactor couldn't find panorama!"), 1);
    EXPECT_DOUBLE_EQ(utils->FitPageItemInWindow({0, 0, 100, 100}, nullptr), 1.0);
    EXPECT_EQ(qvh::AssertionLog::Count("FitPageItemInWindowCmd couldn't get panorama!"), 1);
}

// --- Fitting a rectangle ---------------------------------------------------------

TEST_F(ZoomTest, FitAnswersHalfTheScaleAtWhichTheRectangleFits) {
    // The expected value is half of min(400 / width, 300 / height), with the ratio capped at 40
    // before halving. For 100 x 600 the ratios are 4 and 0.5, giving 0.25; for 1 x 1 the smaller
    // ratio, 300, is capped to 40, giving 20. The 100 x 100 rows give 1.5 at scales 0.5, 1 and 2,
    // so the view's current scale must not leak into the answer.
    struct Case {
        const char* what;
        ZQReal scale;
        ZQRect rect;
        ZQReal expected;
    } cases[] = {
        {"height limits: 300 / 100", 1.0, {0, 0, 100, 100}, 1.5},
        {"width limits: 400 / 200", 1.0, {0, 0, 200, 50}, 1.0},
        {"taller than the view: the inverse ratio, then shrunk", 1.0, {0, 0, 100, 600}, 0.25},
        {"a small scale shrinks the rectangle first", 0.5, {0, 0, 100, 100}, 1.5},
        {"a scale above 1 does not", 2.0, {0, 0, 100, 100}, 1.5},
        {"never above half of 4000%", 1.0, {0, 0, 1, 1}, 20.0},
        {"a point: the largest zoom", 1.0, {50, 50, 50, 50}, 20.0},
    };
    for (const Case& c : cases) {
        // Set for each row because all rows share one view and would otherwise inherit the scale
        // of the row before.
        view->panorama()->SetScaleFactors(c.scale, c.scale);
        EXPECT_NEAR(utils->FitPageItemInWindow(c.rect, view->view()), c.expected, 1e-12) << c.what;
    }
}

TEST_F(ZoomTest, FitInAViewWithoutAreaKeepsTheScale) {
    // A scale of 2 tells the current scale, which is expected here, apart from the 1.0 that a null
    // view answers. It also shows that this path does not halve the result.
    view->panorama()->SetScaleFactors(2.0, 2.0);
    view->view()->SetFrame({0, 0, 0, 0}, 0);
    const ZQReal fit = utils->FitPageItemInWindow({0, 0, 100, 100}, view->view());
    EXPECT_DOUBLE_EQ(fit, 2.0);
}

// --- Constrained moves -------------------------------------------------------------

TEST_F(ZoomTest, ConstrainMovePointPinsToTheDiagonalTheHorizontalOrTheVertical) {
    // An anchor away from the origin makes the test fail if the drag is measured from (0, 0)
    // instead of from the anchor.
    const ZQPoint anchor{100, 50};
    // The result codes are 0 for diagonal, 1 for horizontal and 2 for vertical. A diagonal takes
    // the shorter of the two distances and keeps each sign, so (10, -9) becomes (9, -9). The
    // threshold is in pixels, so it shrinks in content units as the scale grows: 5 / 2.0 = 2.5,
    // which lets (4, 3.5) be diagonal while (3, 3) at 100% is not. Equal distances below the
    // threshold go vertical.
    struct Case {
        const char* what;
        ZQPoint drag;
        ZQReal scale;
        int32 expected;
        ZQPoint moved;  // relative to the anchor
    } cases[] = {
        {"near diagonal, wider", {10, 9}, 1.0, 0, {9, 9}},
        {"near diagonal, taller", {9, 10}, 1.0, 0, {9, 9}},
        {"up and left", {-10, -9}, 1.0, 0, {-9, -9}},
        {"right and up", {10, -9}, 1.0, 0, {9, -9}},
        {"mostly horizontal", {10, 4}, 1.0, 1, {10, 0}},
        {"mostly vertical", {4, 10}, 1.0, 2, {0, 10}},
        {"within 5 units: never diagonal", {3, 3}, 1.0, 2, {0, 3}},
        {"5 pixels at 200% is 2.5 units", {4, 3.5}, 2.0, 0, {3.5, 3.5}},
        {"no move", {0, 0}, 1.0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        // ConstrainMovePoint overwrites its first argument with the pinned point, so a fresh copy
        // is made for each row.
        ZQPoint point = anchor + c.drag;
        EXPECT_EQ(utils->ConstrainMovePoint(point, anchor, 1, c.scale), c.expected) << c.what;
        EXPECT_NEAR(point.x, anchor.x + c.moved.x, 1e-12) << c.what;
        EXPECT_NEAR(point.y, anchor.y + c.moved.y, 1e-12) << c.what;
    }
}

TEST_F(ZoomTest, ConstrainMovePointLeavesThePointWithoutConstraint) {
    // The point lies on neither axis nor on the diagonal through the anchor, so pinning of any
    // kind would change it. Code 3 reports that no constraint was applied.
    ZQPoint point{17, 3};
    EXPECT_EQ(utils->ConstrainMovePoint(point, {0, 0}, 0, 1.0), 3);
    EXPECT_EQ(point, (ZQPoint{17, 3}));
}

// --- A content point on a whole pixel ------------------------------------------------

TEST_F(ZoomTest, ContentPointLandsOnTheWholePixelAtScaleFactors1And15) {
    // The window point is first cut to a whole pixel, then converted to content. With an offset of
    // 10 at 100%, 25.7 becomes 25 and the content x is 15. For negative input, -3.5 gives pixel
    // -3, where rounding down would give -4.
    struct Case {
        const char* what;
        ZQMatrix contentToWindow;
        ZQPoint window;
        ZQPoint pixel;  // where the answer lands in the window
    } cases[] = {
        {"1.0", ZQMatrix::Translation(10, 20), {25.7, 40.2}, {25, 40}},
        {"1.0, negative: truncated toward zero", ZQMatrix::Translation(10, 20), {-3.5, -0.5}, {-3, 0}},
        {"1.5", ZQMatrix::Scaling(1.5, 1.5) * ZQMatrix::Translation(10, 20), {25.7, 40.2}, {25, 40}},
        {"1.5, an odd pixel", ZQMatrix::Scaling(1.5, 1.5) * ZQMatrix::Translation(0.3, 0.7), {7.9, 13.01}, {7, 13}},
    };
    for (const Case& c : cases) {
        const ZQPoint content = ContentPointOnWholePixel(c.window, c.contentToWindow);
        // The answer is sent back through the matrix and judged by where it lands in the window,
        // because at 150% a whole pixel often has no exact content coordinate.
        const ZQPoint back = c.contentToWindow.Transform(content);
        // On the pixel, or nudged into it by less than a thousandth.
        EXPECT_GE(back.x, c.pixel.x - 1e-9) << c.what;
        EXPECT_LT(back.x, c.pixel.x + 1e-3) << c.what;
        EXPECT_GE(back.y, c.pixel.y - 1e-9) << c.what;
        EXPECT_LT(back.y, c.pixel.y + 1e-3) << c.what;
        // The added 1e-9 absorbs rounding in the round trip: a result a hair under 25 still counts
        // as pixel 25, not 24.
        EXPECT_EQ(std::floor(back.x + 1e-9), c.pixel.x) << c.what;
        EXPECT_EQ(std::floor(back.y + 1e-9), c.pixel.y) << c.what;
    }
    // At 100% with a whole offset the conversion is exact: nothing is nudged.
    EXPECT_EQ(ContentPointOnWholePixel({25.7, 40.2}, ZQMatrix::Translation(10, 20)), (ZQPoint{15, 20}));
}

// --- Screen points to content points ------------------------------------------------

// The view (400 x 300 at the window's left-top) centred on (1000, 500); its
// window at the headless screen origin unless a case moves it. A content
// point c shows at the window point (200, 150) + (c - centre) x scale.
struct ScreenCase {
    const char* what;
    ZQReal scale;
    ZQPoint center;
    POINT origin;
    POINT global;
};

// Worked example, with the headless origin at (100, 60) as the corner row shows: screen (331, 196)
// is window (231, 136), which is (31, -14) from the view's centre. At 1.5 that is content (1000 +
// 31 / 1.5, 500 - 14 / 1.5), about (1020.67, 490.67). Points outside the window convert by the
// same rule: (40, 75) is window (-60, 15) and content (740, 365).
const ScreenCase kScreenCases[] = {
    {"1.0, the centre", 1.0, {1000, 500}, kHeadlessWindowScreenOrigin, {300, 210}},
    {"1.0, the window's corner", 1.0, {1000, 500}, kHeadlessWindowScreenOrigin, {100, 60}},
    {"1.0, left of the window", 1.0, {1000, 500}, kHeadlessWindowScreenOrigin, {40, 75}},
    {"1.0, another screen origin", 1.0, {1000, 500}, {-1200, 30}, {-1000, 180}},
    {"1.5, off the centre", 1.5, {1000, 500}, kHeadlessWindowScreenOrigin, {331, 196}},
    {"1.5, one pixel past the centre", 1.5, {1000, 500}, kHeadlessWindowScreenOrigin, {301, 211}},
    {"1.5, an uneven centre", 1.5, {1000.3, 500.7}, kHeadlessWindowScreenOrigin, {257, 133}},
};

class ScreenPointTest : public ZoomTest {
protected:
    // Sets frame, scale, centre and screen origin every time, so a row depends on nothing left by
    // the row before.
    void Place(const ScreenCase& c) {
        view->view()->SetFrame({0, 0, 400, 300}, 0);
        view->panorama()->SetScaleFactors(c.scale, c.scale);
        view->panorama()->ScrollViewCenterTo(c.center);
        // The cast is unchecked. It relies on the test's layout widget having the host's control
        // view swapped in; a control view not derived from AbstractControlView would make this
        // undefined behaviour.
        static_cast<AbstractControlView*>(view->view())->SetWindowScreenOrigin(c.origin);
    }
    // The window point of the case's screen point, and its content point as
    // worked out from the panorama by hand.
    static ZQPoint WindowPoint(const ScreenCase& c) {
        return {static_cast<ZQReal>(c.global.x - c.origin.x), static_cast<ZQReal>(c.global.y - c.origin.y)};
    }
    static ZQPoint ExpectedContent(const ScreenCase& c) {
        const ZQPoint w = WindowPoint(c);
        // 200 and 150 are half of the 400 x 300 frame set in Place, so the two must change
        // together.
        return {c.center.x + (w.x - 200.0) / c.scale, c.center.y + (w.y - 150.0) / c.scale};
    }
};

TEST_F(ScreenPointTest, AScreenPointBecomesTheContentPointUnderIt) {
    for (const ScreenCase& c : kScreenCases) {
        Place(c);
        const ZQPoint content = utils->GlobalToContentPoint(c.global, view->view());
        const ZQPoint expected = ExpectedContent(c);
        EXPECT_NEAR(content.x, expected.x, 1e-9) << c.what;
        EXPECT_NEAR(content.y, expected.y, 1e-9) << c.what;
    }
    // Without a view the point is answered as it is, converted to reals.
    EXPECT_EQ(utils->GlobalToContentPoint({-7, 12}, nullptr), (ZQPoint{-7, 12}));
    // Unlike GetNextZoomFactor, the conversion accepts a null view without logging an assertion.
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

TEST_F(ScreenPointTest, OnAPixelTheContentPointLandsOnTheWholeWindowPixel) {
    for (const ScreenCase& c : kScreenCases) {
        Place(c);
        // This method takes the view first and the point second, the reverse of
        // GlobalToContentPoint.
        const ZQPoint content = utils->GlobalToContentPointOnPixel(view->view(), c.global);
        const ZQPoint pixel = WindowPoint(c);
        ZQPoint back = content;
        view->view()->ContentToWindowTransform(back);
        // On the pixel, or nudged into it by less than a thousandth.
        EXPECT_GE(back.x, pixel.x - 1e-9) << c.what;
        EXPECT_LT(back.x, pixel.x + 1e-3) << c.what;
        EXPECT_GE(back.y, pixel.y - 1e-9) << c.what;
        EXPECT_LT(back.y, pixel.y + 1e-3) << c.what;
        // And it is the content point under that pixel, within the nudge.
        const ZQPoint expected = ExpectedContent(c);
        // The nudge is under a thousandth of a window pixel, and at scales of 1 or more that is no
        // larger in content units, so the same bound serves here.
        EXPECT_NEAR(content.x, expected.x, 1e-3) << c.what;
        EXPECT_NEAR(content.y, expected.y, 1e-3) << c.what;
        if (c.scale == 1.0 && c.center == ZQPoint{1000, 500}) {
            // At 100% with whole offsets the conversion is exact.
            EXPECT_EQ(content, expected) << c.what;
        }
    }
    EXPECT_EQ(utils->GlobalToContentPointOnPixel(nullptr, {-7, 12}), (ZQPoint{-7, 12}));
}

TEST_F(ScreenPointTest, WithoutRulersTheSnappedScreenPointIsTheContentPoint) {
    for (const ScreenCase& c : kScreenCases) {
        Place(c);
        // Compared for exact equality: with no ruler to snap to, the result must be the plain
        // conversion, with no rounding added on the way.
        EXPECT_EQ(utils->SnapGlobalPointToRulers(c.global, view->view()),
                  utils->GlobalToContentPoint(c.global, view->view()))
            << c.what;
    }
    EXPECT_EQ(utils->SnapGlobalPointToRulers({-7, 12}, nullptr), (ZQPoint{-7, 12}));
}

// --- The zoom command --------------------------------------------------------------

// The zoom data of a command, checked to be the zoom command's.
InterfacePtr<IZoomCmdData> ZoomData(ICommand* command) {
    // The ASSERT macros can only be used in functions returning void, so a null command is
    // recorded as a failure and answered with an empty pointer instead.
    EXPECT_TRUE(command);
    if (!command) return {};
    EXPECT_EQ(GetClass(command), kZoomCmdBoss);
    return InterfacePtr<IZoomCmdData>(command, IID_IZOOMCMDDATA);
}

TEST_F(ZoomTest, ZoomToAScaleIsClampedTo5To4000Percent) {
    // The limits have a small tolerance, and a scale inside it is kept rather than snapped:
    // 40.000000005 and 0.049999995 pass unchanged, while 50 becomes 40 and 0.01 becomes 0.05.
    struct Case {
        ZQReal scale, expected;
    } cases[] = {{50.0, 40.0}, {40.000000005, 40.000000005}, {0.01, 0.05}, {0.049999995, 0.049999995}, {2.0, 2.0}};
    for (const Case& c : cases) {
        // The point is nonzero on purpose, since a zero point is replaced by the view's centre, as
        // the next test shows.
        ZQPoint point{10, 20};
        InterfacePtr<ICommand> command(utils->CreateZoomCmd(view->view(), c.scale, 0, 7, &point, 0));
        InterfacePtr<IZoomCmdData> data = ZoomData(command.get());
        ASSERT_TRUE(data);
        EXPECT_DOUBLE_EQ(data->GetScale(), c.expected) << c.scale;
        EXPECT_EQ(data->GetView(), view->view());
        EXPECT_EQ(data->GetPoint(), (ZQPoint{10, 20}));
        EXPECT_EQ(data->GetOption(), 7);
        // The service only builds the command; running it is left to the caller.
        EXPECT_EQ(command->GetCommandState(), ICommand::kNotDone);
    }
}

TEST_F(ZoomTest, AZeroPointBecomesTheViewsCentreAndTheCallerSeesIt) {
    // This area's centre is ((-100 + 300) / 2, (-50 + 250) / 2) = (100, 100), away from zero, so
    // the replacement can be seen.
    view->ShowArea({-100, -50, 300, 250});
    // Not exactly zero: coordinates this close to it must count as zero too.
    ZQPoint point{0.5e-8, -0.5e-8};
    InterfacePtr<ICommand> command(utils->CreateZoomCmd(view->view(), 2.0, 0, 0, &point, 0));
    InterfacePtr<IZoomCmdData> data = ZoomData(command.get());
    ASSERT_TRUE(data);
    EXPECT_EQ(point, (ZQPoint{100, 100}));
    EXPECT_EQ(data->GetPoint(), (ZQPoint{100, 100}));
}

TEST_F(ZoomTest, TheZoomFlagSaysWhetherTheCurrentSpreadIsOutOfView) {
    ZQPoint point{1, 1};
    InterfacePtr<ICommand> inView(utils->CreateZoomCmd(view->view(), 2.0, 0, 0, &point, 0));
    EXPECT_EQ(ZoomData(inView.get())->GetFlag(), 0);
    // Scrolling leaves S0 as the current spread, and S0 ends at y 100, above the shown area, so
    // the flag turns to 1.
    view->ShowArea({0, 150, 400, 450});  // S1 only
    InterfacePtr<ICommand> outOfView(utils->CreateZoomCmd(view->view(), 2.0, 0, 0, &point, 0));
    EXPECT_EQ(ZoomData(outOfView.get())->GetFlag(), 1);
}

TEST_F(ZoomTest, ProcessingTheZoomScalesAndCentresTheViewWithoutAnUndoStep) {
    ZQPoint point{50, 60};
    InterfacePtr<ICommand> command(utils->CreateZoomCmd(view->view(), 50.0, 0, 0, &point, 0));
    ASSERT_TRUE(command);
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_DOUBLE_EQ(view->panorama()->GetXScaleFactor(1), 40.0);
    EXPECT_EQ(view->panorama()->GetViewCenter(), (ZQPoint{50, 60}));
    // Zooming changes the view and not the document, so processing it must leave nothing to undo.
    EXPECT_FALSE(qvh::UndoHistory(f.db()).CanUndo());
}

TEST_F(ZoomTest, ZoomCommandKinds) {
    ZQPoint point{1, 1};
    // 1 and 3: the host's fit-page and fit-all commands, given the view.
    struct FitCase {
        int32 kind;
        ClassID commandClass;
    } fits[] = {{1, kFitPageCmdBoss}, {3, kFitAllCmdBoss}};
    for (const FitCase& c : fits) {
        InterfacePtr<ICommand> fit(utils->CreateZoomCmd(view->view(), 1.0, c.kind, 0, &point, 0));
        ASSERT_TRUE(fit) << c.kind;
        EXPECT_EQ(GetClass(fit.get()), c.commandClass);
        InterfacePtr<IFitCmdData> data(fit.get(), IID_IFITCMDDATA);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->GetView(), view->view());
    }
    // 2: fit the spread of the visible page, named in the current spread's database.
    InterfacePtr<ICommand> fitSpread(utils->CreateZoomCmd(view->view(), 1.0, 2, 0, &point, 0));
    ASSERT_TRUE(fitSpread);
    EXPECT_EQ(GetClass(fitSpread.get()), kFitSpreadInViewCmdBoss);
    InterfacePtr<ILayoutCmdData> layout(fitSpread.get(), IID_ILAYOUTCMDDATA);
    InterfacePtr<IUIDData> page(fitSpread.get(), IID_IUIDDATA);
    ASSERT_TRUE(layout && page);
    EXPECT_EQ(layout->GetDocument(), GetUIDRef(f.document));
    // Interface pointers of one object can differ, so both sides are reduced to their boss before
    // comparing.
    EXPECT_EQ(BossOf(layout->GetLayoutControlData()), BossOf(view->data()));
    EXPECT_EQ(page->GetRef(), f.Ref(f.pages[0]));
    // Other kinds: nothing.
    for (int32 kind : {-1, 4, 99}) {
        InterfacePtr<ICommand> none(utils->CreateZoomCmd(view->view(), 1.0, kind, 0, &point, 0));
        EXPECT_FALSE(none) << kind;
    }
    EXPECT_EQ(point, (ZQPoint{1, 1}));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

TEST_F(ZoomTest, TheFitSpreadCommandFitsTheVisiblePagesSpread) {
    ZQPoint point{};
    InterfacePtr<ICommand> command(utils->CreateZoomCmd(view->view(), 1.0, 2, 0, &point, 0));
    ASSERT_TRUE(command);
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    // The bounds are asked from the host instead of written out, and the check below guards the
    // divisions that follow. The whole ratio is expected, not half as with FitPageItemInWindow:
    // bounds of 100 x 100 would give min(4, 3) = 3.
    const ZQRect spread =
        Utils<IBoundsUtils>()->GetBounds(f.Ref(f.spreads[0]), kPasteboardSpace, ZQMatrix{}, 0);
    ASSERT_FALSE(spread.IsEmpty());
    EXPECT_DOUBLE_EQ(view->panorama()->GetXScaleFactor(1), std::min(400.0 / spread.Width(), 300.0 / spread.Height()));
    EXPECT_EQ(view->panorama()->GetViewCenter(), spread.GetCenter());
    EXPECT_FALSE(qvh::UndoHistory(f.db()).CanUndo());
}

TEST_F(ZoomTest, NoZoomCommandWithoutAViewOrACurrentSpread) {
    ZQPoint point{};
    EXPECT_FALSE(utils->CreateZoomCmd(nullptr, 1.0, 0, 0, &point, 0));
    // A view built without a document has no current spread. All four kinds refuse it, even 1 and
    // 3, whose commands are checked above for the view alone.
    View empty;
    for (int32 kind : {0, 1, 2, 3}) EXPECT_FALSE(utils->CreateZoomCmd(empty.view(), 1.0, kind, 0, &point, 0)) << kind;
}

TEST_F(ZoomTest, ZoomInAndOutStepAboutTheViewsCentre) {
    view->ShowArea({0, 0, 400, 300});
    // The option passed on and the flag are both 1 when the caller asks to keep or when the
    // current spread is out of view. The third row asks for 0 and still passes 1, because S0 is
    // not shown.
    struct Case {
        const char* what;
        bool zoomIn;
        uint16 keep;
        ZQRect shown;
        ZQReal scale;
        uint16 keepPassed;
        int32 flag;
    } cases[] = {
        {"in, spread in view", true, 0, {0, 0, 400, 300}, 1.25, 0, 0},
        {"out, spread in view", false, 0, {0, 0, 400, 300}, 0.75, 0, 0},
        {"in, spread out of view", true, 0, {0, 150, 400, 450}, 1.25, 1, 1},
        {"in, keep", true, 1, {0, 0, 400, 300}, 1.25, 1, 1},
        {"out, keep", false, 1, {0, 150, 400, 450}, 0.75, 1, 1},
    };
    for (const Case& c : cases) {
        // ShowArea also puts the scale back to 1.0, so every row steps from 100% to 1.25 or 0.75.
        // The zoom point follows the shown area: (200, 150) for the first and (200, 300) for the
        // one holding S1.
        view->ShowArea(c.shown);
        InterfacePtr<ICommand> command(c.zoomIn ? utils->CreateZoomInCmd(view->view(), c.keep)
                                                : utils->CreateZoomOutCmd(view->view(), c.keep));
        InterfacePtr<IZoomCmdData> data = ZoomData(command.get());
        ASSERT_TRUE(data) << c.what;
        EXPECT_DOUBLE_EQ(data->GetScale(), c.scale) << c.what;
        EXPECT_EQ(data->GetPoint(), c.shown.GetCenter()) << c.what;
        EXPECT_EQ(data->GetOption(), c.keepPassed) << c.what;
        EXPECT_EQ(data->GetFlag(), c.flag) << c.what;
    }
    EXPECT_FALSE(utils->CreateZoomInCmd(nullptr, 0));
}

// --- Centring and rulers -------------------------------------------------------------

TEST_F(ZoomTest, CentringGivesTheScrollToPointCommandForALayoutViewOnly) {
    // Adds the view command classes to this test's scopes. It has to come before the service is
    // asked for a command of one of them.
    view_commands_test::DefineViewCommandBosses(fBosses);
    InterfacePtr<ICommand> command(utils->CreateCenterVisibleSpreadCmd(view->view(), nullptr, 0));
    ASSERT_TRUE(command);
    EXPECT_EQ(GetClass(command.get()), kScrollToPointCmdBoss);
    EXPECT_FALSE(utils->CreateCenterVisibleSpreadCmd(nullptr, nullptr, 0));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u);
}

TEST_F(ZoomTest, WithoutRulersNothingSnaps) {
    EXPECT_FALSE(utils->QueryHorizontalRuler(view->view()));
    EXPECT_FALSE(utils->QueryVerticalRuler(view->view()));
    // The matrix scales and shifts, and the coordinates have fractions, so passing them through
    // the matrix or rounding them to pixels without a ruler would show up in the exact
    // comparisons.
    const ZQMatrix m = ZQMatrix::Scaling(1.5, 1.5) * ZQMatrix::Translation(3, 4);
    EXPECT_EQ(utils->SnapPointToRulers({1.25, 2.5}, nullptr, nullptr, m), (ZQPoint{1.25, 2.5}));
    const ZQRect rect{1.25, 2.5, 10.75, 20.5};
    EXPECT_EQ(utils->SnapRectToRulers(rect, nullptr, nullptr, m), rect);
}

} // namespace
} // namespace layout_ui_utils_test
