// The sprites of the layout's trackers: the copy grid a duplicating drag
// outlines, the tracking label (only when the session leaves it to the
// sprite and a kind is set), and the hand tracker's rectangle, whose bounds
// cover the last one drawn so that it is erased.
#include <gtest/gtest.h>

#include "../window/layout_open_window_test_support.h"
#include "cmd/command_data.h"
#include "gfx/graphics_context.h"
#include "ids/host_impl_ids.h"
#include "public/interfaces/ICopyGridData.h"
#include "testkit/recording_port.h"
#include "utils/NonMarkingZEBGraphicsContext.h"
#include "tracking/resize_tracking.h"
#include "widgets/sprite.h"
#include "testkit/host_hooks.h"

namespace {

using namespace open_window_test;

// Boss and implementation IDs used by these tests alone. SetUp defines the two bosses and
// registers the implementation, so CreateObject2 can build either sprite only after SetUp has run.
constexpr ClassID kLayoutSpriteTestBoss{210130};
constexpr ClassID kHandSpriteTestBoss{210131};
constexpr ImplementationID kTestCopyGridImpl{210132};

// The defaults describe one row of three copies, each 40 by 10, stepped by 50 across and 20 down.
// Tests overwrite single fields and rely on the others keeping these values.
struct GridValues {
    bool on = true;
    int32 rows = 1, columns = 3;
    ZQReal sx = 50, sy = 20;
    ZQRect cell{0, 0, 40, 10};
};
// One shared instance, because the sprite finds its grid through an interface on its boss and a
// test holds no pointer to that object. The static outlives a test, so whatever one changes stays
// until the next reset.
GridValues& Grid() {
    static GridValues grid;
    return grid;
}

// Holds no values of its own: each getter reads Grid() when called, so a test can change the grid
// after the sprite exists and the next query sees it.
class TestCopyGrid final : public CZQUnknown<ICopyGridData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    bool16 IsGridOn() const override { return Grid().on; }
    int32 GetRows() const override { return Grid().rows; }
    int32 GetColumns() const override { return Grid().columns; }
    void GetHorizontalStep(ZQReal& step) const override { step = Grid().sx; }
    void GetVerticalStep(ZQReal& step) const override { step = Grid().sy; }
    ZQRect GetCellRect() const override { return Grid().cell; }
};

class TrackingSpritesTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        RegisterTestImplementation<TestCopyGrid>(nullptr, kTestCopyGridImpl);
        // Both sprites take their input from these data interfaces on their own boss, which is how
        // a test sets a point, rectangle or kind and reads back what the sprite stored.
        const std::vector<qvh::InterfaceEntry> data = {{IID_IPOINTDATA, kPointDataImpl},
                                                       {IID_IRECTDATA, kRectDataImpl},
                                                       {IID_IINTDATA, kIntDataImpl}};
        std::vector<qvh::InterfaceEntry> layout = data, hand = data;
        layout.push_back({IID_ISPRITE, kLayoutSpriteImpl});
        layout.push_back({IID_ICOPYGRIDDATA, kTestCopyGridImpl});
        hand.push_back({IID_ISPRITE, kGrabberHandSpriteImpl});
        fBosses.Define({{kLayoutSpriteTestBoss, std::nullopt, layout}, {kHandSpriteTestBoss, std::nullopt, hand}});
        // Undoes what an earlier test in the same process left in the static grid.
        Grid() = {};
        window = Open(document);
        // A fatal failure here keeps the test body from running, so the tests use view without
        // checking it.
        ASSERT_NE(window, nullptr);
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The switch is global and the label test ends with it on; turning it off here also covers
        // a test that stops early.
        qvh::SetSpritesDrawTrackingLabels(false);
        OpenWindowTest::TearDown();
    }
    // The rectangles the grid's paths drew, in content coordinates.
    std::vector<std::vector<double>> GridRects(ISprite* sprite) {
        // The inner scope ends the context's life before the port's recorded calls are read. Each
        // call uses a new port, so rectangles from an earlier call never mix in.
        qvh::test::RecordingPort port;
        {
            ViewPortGraphicsContext context(&port, ZQMatrix{}, view, nullptr);
            sprite->CreateTrackerPaths(&context);
        }
        std::vector<std::vector<double>> rects;
        for (const auto& call : port.CallsNamed("RectanglePath")) rects.push_back(call.args);
        return rects;
    }
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
};

TEST_F(TrackingSpritesTest, TheCopyGridOutlinesEveryCopyButTheFirstAndTheLast) {
    InterfacePtr<ISprite> sprite(CreateObject2<ISprite>(kLayoutSpriteTestBoss));
    // Column step and row step both apply to the single row: the middle cell starts at (50, 20)
    // and, being 40 by 10, ends at (90, 30).
    ASSERT_TRUE(sprite);
    // One row of three runs diagonally: the middle copy at (sx, sy).
    EXPECT_EQ(GridRects(sprite.get()), (std::vector<std::vector<double>>{{50, 20, 90, 30}}));
    // Two by two: the cells (0, 1) and (1, 0).
    Grid().rows = 2;
    Grid().columns = 2;
    // Cells (0, 0) and (1, 1) are the first and last, so they are left out. Cell (0, 1) moves only
    // by 50 across and (1, 0) only by 20 down.
    EXPECT_EQ(GridRects(sprite.get()), (std::vector<std::vector<double>>{{50, 0, 90, 10}, {0, 20, 40, 30}}));
    // Off, or an empty cell: nothing.
    Grid().on = false;
    EXPECT_TRUE(GridRects(sprite.get()).empty());
}

TEST_F(TrackingSpritesTest, TheGridReachesTheSpritesBoundsOnlyWithItsItems) {
    InterfacePtr<ISprite> sprite(CreateObject2<ISprite>(kLayoutSpriteTestBoss));
    NonMarkingZEBGraphicsContext context(view);
    ZQRect bounds;
    sprite->GetTrackerBounds(bounds, context.GetContext(), 0);
    EXPECT_TRUE(bounds.IsEmpty());
    UIDList none;
    // The item list is empty, yet this call is what brings the grid into the bounds; before it
    // they are empty although the grid is on.
    sprite->CreateSprite(context.GetContext(), &none, ZQPoint{0, 0}, 0);
    sprite->GetTrackerBounds(bounds, context.GetContext(), 0);
    // The first cell to the last, (0, 0) - (2 * 50 + 40, 2 * 20 + 10), in the window.
    const ZQRect expected = view->GetContentToWindowMatrix().Transform(ZQRect{0, 0, 140, 50});
    // Inequalities, since the bounds may be larger than the grid but must not cut into it. They
    // span the first and last cells too, which the paths leave out.
    EXPECT_LE(bounds.left, expected.left);
    EXPECT_LE(bounds.top, expected.top);
    EXPECT_GE(bounds.right, expected.right);
    EXPECT_GE(bounds.bottom, expected.bottom);
    sprite->DestroySprite(context.GetContext());
}

TEST_F(TrackingSpritesTest, TheLabelIsDrawnOnlyWhenLeftToTheSpriteAndAKindIsSet) {
    InterfacePtr<ISprite> sprite(CreateObject2<ISprite>(kLayoutSpriteTestBoss));
    InterfacePtr<IIntData> kind(sprite.get(), IID_IINTDATA);
    InterfacePtr<IRectData> rect(sprite.get(), IID_IRECTDATA);
    InterfacePtr<IPointData> point(sprite.get(), IID_IPOINTDATA);
    // With the grid off, the label is the only thing under test here.
    Grid().on = false;
    point->Set(ZQPoint{200, 150});
    struct Case {
        bool spritesDraw;
        int32 kind;
        bool label;
    };
    for (const Case c : {Case{false, 1, false}, Case{true, 0, false}, Case{true, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.spritesDraw) + " " + std::to_string(c.kind));
        qvh::SetSpritesDrawTrackingLabels(c.spritesDraw);
        kind->Set(c.kind);
        // Cleared for each case, so a rectangle that is not empty afterwards was stored by this
        // draw and not by an earlier one.
        rect->Set(ZQRect{});
        qvh::test::RecordingPort port;
        {
            ViewPortGraphicsContext context(&port, ZQMatrix{}, view, nullptr);
            sprite->DrawTrackerExtra(&context, 0);
        }
        EXPECT_EQ(port.CallsNamed("FillRect").size(), c.label ? 1u : 0u);
        EXPECT_EQ(rect->GetRect().IsEmpty(), !c.label);
        if (c.label) {
            // Beside the pointer.
            EXPECT_GT(rect->GetRect().left, 200);
            EXPECT_GT(rect->GetRect().top, 150);
        }
    }
}

TEST_F(TrackingSpritesTest, TheHandSpritesBoundsCoverTheLastRectangleDrawn) {
    InterfacePtr<ISprite> sprite(CreateObject2<ISprite>(kHandSpriteTestBoss));
    ASSERT_TRUE(sprite);
    InterfacePtr<IRectData> rect(sprite.get(), IID_IRECTDATA);
    rect->Set(ZQRect{0, 0, 100, 50});
    qvh::test::RecordingPort port;
    {
        ViewPortGraphicsContext context(&port, ZQMatrix{}, view, nullptr);
        sprite->DrawTrackerExtra(&context, 0);
    }
    ASSERT_EQ(port.CallsNamed("FrameRect").size(), 1u);
    EXPECT_EQ(port.CallsNamed("FrameRect")[0].args, (std::vector<double>{0, 0, 100, 50}));
    // Moves the rectangle without drawing again, so the sprite has to remember the one it drew.
    // The bounds must then reach from the old left top to the new right bottom.
    rect->Set(ZQRect{300, 300, 400, 350});
    NonMarkingZEBGraphicsContext context(view);
    ZQRect bounds;
    sprite->GetTrackerBounds(bounds, context.GetContext(), 0);
    const ZQMatrix toWindow = view->GetContentToWindowMatrix();
    const ZQRect old = toWindow.Transform(ZQRect{0, 0, 100, 50}), now = toWindow.Transform(ZQRect{300, 300, 400, 350});
    EXPECT_LE(bounds.left, old.left);
    EXPECT_LE(bounds.top, old.top);
    // At least 6 window units are required beyond the new right and bottom edges; the 1e-9 only
    // absorbs rounding.
    EXPECT_GE(bounds.right, now.right + 6 - 1e-9);
    EXPECT_GE(bounds.bottom, now.bottom + 6 - 1e-9);
}

} // namespace
