// The drawing tool's sprite on the drawing tracker's boss, drawn into a
// recording port: lines two pixels wide at every zoom, black until a shape
// uses the stroke, then in the stroke colour, taps that a shape used as
// discs, and the area to redraw around the strokes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/DrawingSprite.h"
#include "gfx/graphics_context.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "public/interfaces/IDrawingTrackerStrokesData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "testkit/boss_builder.h"
#include "testkit/recording_port.h"
#include "testkit/testkit.h"
#include "widgets/sprite.h"
#include "testkit/host_hooks.h"

namespace {

// The tests put strokes in through one interface of the tracker's boss, have the sprite draw or
// measure them through another, and then read the calls that the port recorded.
class DrawingSpriteTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        ASSERT_TRUE(om);
        // The implementations stay registered beyond a single test, so they are handed over only
        // if the sprite's is not found yet.
        if (!qvh::FindImplementation(kDrawingSpriteImpl))
            HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
        fBosses.Define(qvh::test::ModuleDefinitions(QV_TEST_LAYOUTUI_RESOURCES));
        sprite = InterfacePtr<ISprite>(static_cast<ISprite*>(CreateObject(kDrawingTrackerBoss, IID_ISPRITE)));
        ASSERT_TRUE(sprite);
        // Queried from the sprite and not created anew: both interfaces must sit on the same
        // object, or the sprite would not see the strokes the tests add.
        strokes = InterfacePtr<IDrawingTrackerStrokesData>(sprite.get(), IID_IDRAWINGTRACKERSTROKESDATA);
        ASSERT_TRUE(strokes);
    }
    // Members are destroyed only after TearDown returns, so the interfaces are released here by
    // hand, while the host is still up.
    void TearDown() override {
        strokes.reset();
        sprite.reset();
        HostTest::TearDown();
    }
    // The zoom reaches the sprite only through the context's matrix.
    void Draw(double zoom) {
        ViewPortGraphicsContext context(&port, ZQMatrix::Scaling(zoom, zoom), nullptr, nullptr);
        sprite->DrawTrackerExtra(&context, 0);
    }
    InterfacePtr<ISprite> sprite;
    InterfacePtr<IDrawingTrackerStrokesData> strokes;
    qvh::test::RecordingPort port;
};

TEST_F(DrawingSpriteTest, StrokesAreSmoothLinesTwoPixelsWideBlackUntilAShapeUsesThem) {
    strokes->BeginStroke({10, 10}, 0);
    strokes->AddStrokePoint({20, 10}, 0.1);
    strokes->EndStroke({30, 20}, 0.2);
    strokes->BeginStroke({100, 100}, 1);
    strokes->EndStroke({140, 100}, 1.1);
    std::vector<int32> changed;
    std::vector<GestureRecognition::Stroke> views;
    // The strokes' IDs are read back because a shape's use of a stroke is recorded by ID. Only the
    // second stroke is marked, so one draw shows both colours.
    strokes->GetStrokes(views, 0);
    strokes->SetConsumedStrokes({views[1].id}, changed);
    for (double zoom : {0.05, 1.0, 4.0}) {
        // Cleared before each draw, so the checks after the loop see only the last one, at zoom 4.
        port.Clear();
        Draw(zoom);
        const auto widths = port.CallsNamed("SetLineWidth");
        ASSERT_EQ(widths.size(), 1u) << zoom;
        // The width is set in document units and shrinks as the zoom grows: 40 at 0.05, 2 at 1 and
        // 0.5 at 4. It is set once for both strokes.
        EXPECT_DOUBLE_EQ(widths[0].args[0], 2.0 / zoom);
    }
    const auto colours = port.CallsNamed("SetRGBColor");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].args, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(colours[1].args, (std::vector<double>{0, 0.64, 0.91}));
    // The first stroke: a curve per point after the first, each ending
    // halfway to its point, then a line to the last point.
    const auto curves = port.CallsNamed("CurveTo");
    // Two curves for the first stroke's three points and one for the second's two.
    ASSERT_EQ(curves.size(), 3u);
    // Both control points are the previous point, (10, 10), and the curve ends at (15, 10),
    // halfway to (20, 10).
    EXPECT_EQ(curves[0].args, (std::vector<double>{10, 10, 10, 10, 15, 10}));
    EXPECT_EQ(curves[1].args, (std::vector<double>{20, 10, 20, 10, 25, 15}));
    EXPECT_EQ(port.CallsNamed("LineTo")[0].args, (std::vector<double>{30, 20}));
    EXPECT_EQ(port.CallsNamed("Stroke").size(), 2u);
    EXPECT_EQ(port.CallsNamed("Save").size(), port.CallsNamed("Restore").size());
    // The contexts are gone by now and must have given back every reference they took on the port.
    EXPECT_EQ(port.GetRefCount(), 0);
}

TEST_F(DrawingSpriteTest, ATapAShapeUsedIsADiscAndAnUnusedTapStaysALine) {
    strokes->BeginStroke({50, 50}, 0);
    strokes->EndStroke({51, 51}, 0.1);
    strokes->BeginStroke({80, 80}, 1);
    strokes->EndStroke({81, 80}, 1.1);
    std::vector<GestureRecognition::Stroke> views;
    strokes->GetStrokes(views, 0);
    std::vector<int32> changed;
    // Both taps are about one unit long; marking only the first shows that use, not length, makes
    // the disc.
    strokes->SetConsumedStrokes({views[0].id}, changed);
    Draw(2.0);
    EXPECT_EQ(port.CallsNamed("Fill").size(), 1u);
    EXPECT_EQ(port.CallsNamed("Stroke").size(), 1u);
    // The disc: a circle of the line's width about the tap's centre.
    const auto moves = port.CallsNamed("MoveTo");
    ASSERT_EQ(moves.size(), 2u);
    // The centre lies midway between (50, 50) and (51, 51). At zoom 2 the line's width is 2 / 2 =
    // 1, which is the radius, so the outline starts at x 51.5.
    EXPECT_DOUBLE_EQ(moves[0].args[0], 50.5 + 1.0);
    EXPECT_DOUBLE_EQ(moves[0].args[1], 50.5);
}

TEST_F(DrawingSpriteTest, TheAreaToRedrawHoldsTheStrokesAndTheirLinesAndNothingWithoutStrokes) {
    // Starts out non-empty, so the zeros expected below must have been written by the call.
    // Without strokes it also has to manage with a null context.
    ZQRect bounds{1, 1, 2, 2};
    ViewPortGraphicsContext context(&port, ZQMatrix::Scaling(2, 2), nullptr, nullptr);
    sprite->GetTrackerBounds(bounds, nullptr, 0);
    EXPECT_EQ(bounds, (ZQRect{0, 0, 0, 0}));
    strokes->BeginStroke({10, 20}, 0);
    strokes->EndStroke({30, 25}, 0.1);
    sprite->GetTrackerBounds(bounds, &context, 0);
    // The strokes span (10, 20) to (30, 25); scaled by 2 that is (20, 40) to (60, 50), and two
    // pixels are added on each side.
    EXPECT_EQ(bounds, (ZQRect{18, 38, 62, 52}));
    // Nothing drawn without strokes.
    strokes->ClearStrokes();
    port.Clear();
    sprite->DrawTrackerExtra(&context, 0);
    EXPECT_TRUE(port.Calls().empty());
}

}  // namespace
