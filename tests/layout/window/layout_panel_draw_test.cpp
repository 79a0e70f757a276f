// The pane's toolkit node draws only the children whose bounds meet an area
// the paint repairs, each in its own coordinates and, when it clips to
// itself, inside its own rectangle.
#include <cairo.h>

#include <any>

#include "window/QV_UI_LayoutPanelView.h"
#include "layout_panel_test_support.h"
#include "toolkit/inkloom.h"
#include "testkit/host_hooks.h"

namespace layout_panel_test {
namespace {

using qelui::ui::RectF;
using qelui::ui::UI_Matrix;

// A child node that records what the drawer looked like when it drew.
class RecordingNode : public qelui::ui::UI_SubView {
public:
    // The transform, clip and depth are read while the node draws, because the pane puts the
    // drawer's state back afterwards and a test could no longer see them.
    void UI_Draw(inkloom::Inkloom* drawer) override {
        ++draws;
        drawer->GetSurface()->GetTransform(transform);
        clip = drawer->GetSurface()->GetClipBounds();
        depth = drawer->GetSurface()->GetStateDepth();
    }
    int draws = 0;
    float transform[9] = {};
    inkloom::IntRect clip;
    int32_t depth = 0;

protected:
    // The destructor is protected, so a test cannot delete a node or keep one on the stack; it
    // lets go of it with ReleaseRefCount.
    ~RecordingNode() override = default;
};

// Draws a pane's node into an 800 x 600 image in memory, so the tests choose the repaired areas
// themselves and need no window.
class PanelDrawTest : public LayoutPanelTest {
protected:
    void SetUp() override {
        LayoutPanelTest::SetUp();
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600);
        cr = cairo_create(surface);
        drawer = std::make_unique<inkloom::Inkloom>(cr);
        pane = std::make_unique<Pane>();
        ASSERT_TRUE(pane->panel);
        node = new QV_UI_LayoutPanelView(pane->view.get());
    }
    void TearDown() override {
        // The nodes go before the widgets, since each child's user data holds a plain pointer to
        // its widget.
        for (RecordingNode* child : children) child->ReleaseRefCount();
        // The node is still null when SetUp stopped at its assertion, as TearDown runs even then.
        if (node) node->ReleaseRefCount();
        // The drawer was made on the cairo context, so it goes before the context and the surface.
        drawer.reset();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        widgets.clear();
        pane.reset();
        LayoutPanelTest::TearDown();
    }

    // A child node standing for a widget whose frame is `frame` (window units).
    RecordingNode* AddChild(const ZQRect& frame, UI_Matrix matrix, bool clipToSelf = false) {
        InterfacePtr<IControlView> widget = Make<IControlView>(kHostWidgetBoss);
        widget->SetFrame(frame, 0);
        auto* child = new RecordingNode;
        // The pointer is stored as exactly IControlView*, the type matters to std::any; `widgets`
        // keeps the widget alive behind it.
        child->SetUserData(std::any(widget.get()));
        // The local rectangle starts at zero and the matrix alone places it: a frame of {16, 16,
        // 500, 400} gives 484 x 384.
        child->UI_SetLocalRect({0, 0, static_cast<float>(frame.Width()), static_cast<float>(frame.Height())});
        // The matrix lists the x and y offsets first, then the x and y scales.
        child->UI_SetSelfToParentMatrix(matrix);
        child->UI_SetClipToSelfEnabled(clipToSelf);
        node->UI_AddChild(child);
        children.push_back(child);
        widgets.push_back(std::move(widget));
        return child;
    }
    void Draw(std::vector<inkloom::IntRect> updates) {
        drawer->GetSurface()->SetUpdateRects(std::move(updates));
        node->UI_Draw(drawer.get());
    }

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<inkloom::Inkloom> drawer;
    std::unique_ptr<Pane> pane;
    QV_UI_LayoutPanelView* node = nullptr;
    std::vector<RecordingNode*> children;
    std::vector<InterfacePtr<IControlView>> widgets;
};

TEST_F(PanelDrawTest, OnlyChildrenThatMeetAnUpdateAreaAreDrawn) {
    RecordingNode* inside = AddChild({16, 16, 500, 400}, {16, 16, 1, 1});
    RecordingNode* outside = AddChild({600, 0, 700, 100}, {600, 0, 1, 1});
    RecordingNode* touching = AddChild({100, 500, 200, 550}, {100, 500, 1, 1});
    // Areas are given as x, y, width and height, but frames as left, top, right and bottom. The
    // first area covers 0 to 100 both ways and so overlaps the first child from 16 to 100.
    Draw({{0, 0, 100, 100}, {200, 450, 50, 50}});
    EXPECT_EQ(inside->draws, 1);
    EXPECT_EQ(outside->draws, 0);
    EXPECT_EQ(touching->draws, 0);  // its left edge only touches the second area
    // An empty update area repairs nothing.
    Draw({{600, 0, 0, 100}});
    EXPECT_EQ(outside->draws, 0);
    Draw({{650, 50, 10, 10}});
    // The counts add up over the draws, so 1 here means that just this last area, inside the
    // frame's 600 to 700, reached the child.
    EXPECT_EQ(outside->draws, 1);
    EXPECT_EQ(drawer->GetSurface()->GetStateDepth(), 0);
}

TEST_F(PanelDrawTest, HiddenFlatAndUnmappedChildrenAreSkipped) {
    RecordingNode* hidden = AddChild({0, 0, 100, 100}, {0, 0, 1, 1});
    hidden->UI_Show(false);
    // At this x scale the 100 units of width shrink to 0.00005, which leaves nothing to draw.
    RecordingNode* flat = AddChild({0, 0, 100, 100}, {0, 0, 0.0000005f, 1});
    RecordingNode* unmapped = AddChild({0, 0, 100, 100}, {0, 0, 1, 1});
    // Empty user data means a child without a widget, which is passed over; a value of another
    // type throws instead.
    unmapped->SetUserData(std::any());
    // This child has the same frame and area as the others, which shows that their own state kept
    // them from drawing.
    RecordingNode* shown = AddChild({0, 0, 100, 100}, {0, 0, 1, 1});
    Draw({{0, 0, 800, 600}});
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(flat->draws, 0);
    EXPECT_EQ(unmapped->draws, 0);
    EXPECT_EQ(shown->draws, 1);
    EXPECT_EQ(drawer->GetSurface()->GetStateDepth(), 0);
}

TEST_F(PanelDrawTest, AChildDrawsInItsOwnCoordinatesInsideItsRectangle) {
    RecordingNode* child = AddChild({16, 16, 500, 400}, {16, 16, 1, 1}, true);
    RecordingNode* scaled = AddChild({0, 0, 100, 100}, {10, 20, 2, 3});
    Draw({{0, 0, 800, 600}});
    ASSERT_EQ(child->draws, 1);
    // The scales sit at elements 0 and 4, the offsets at 6 and 7.
    const float translated[9] = {1, 0, 0, 0, 1, 0, 16, 16, 1};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(child->transform[i], translated[i]) << i;
    // Clipped to its own rectangle, in its own coordinates.
    EXPECT_EQ(child->clip, (inkloom::IntRect{0, 0, 484, 384}));
    // One state is saved around the child while it draws.
    EXPECT_EQ(child->depth, 1);
    ASSERT_EQ(scaled->draws, 1);
    // The scale applies before the move: local point (1, 1) lands at (12, 23). In the other order
    // the offsets would read 20 and 60.
    const float scaledThenMoved[9] = {2, 0, 0, 0, 3, 0, 10, 20, 1};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(scaled->transform[i], scaledThenMoved[i]) << i;
}

TEST_F(PanelDrawTest, AChildWhoseUserDataIsNotAWidgetStopsTheDrawWithABadCast) {
    RecordingNode* wrong = AddChild({0, 0, 100, 100}, {0, 0, 1, 1});
    wrong->SetUserData(std::any(42));
    // The exception leaves through the pane's own UI_Draw, so the state saved for the child has to
    // be restored during unwinding.
    EXPECT_THROW(Draw({{0, 0, 800, 600}}), std::bad_any_cast);
    // The surface's state is put back all the same.
    EXPECT_EQ(drawer->GetSurface()->GetStateDepth(), 0);
}

TEST_F(LayoutPanelTest, ThePanesNodeIsItsOwnKindAndClipsToItself) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    EXPECT_NE(dynamic_cast<QV_UI_LayoutPanelView*>(pane.panel->Get_UI_Node()), nullptr);
    EXPECT_TRUE(pane.panel->Get_UI_Node()->UI_GetClipToSelfEnabled());
}

} // namespace
} // namespace layout_panel_test

namespace layout_panel_test {
namespace {

TEST_F(LayoutPanelTest, APanelWhoseNodeCannotBeMadeIsLeftWithoutOne) {
    InterfacePtr<IControlView> boss = Make<IControlView>(kHostWidgetBoss);
    ASSERT_TRUE(boss);
    // The panel itself is the first allocation, its node the second.
    qvh::test::FailAllocation(2);
    auto* panel = new (std::nothrow) LayoutPanel(boss.get());
    // Failing is switched off before the checks, which may allocate themselves.
    qvh::test::FailAllocation(0);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Get_UI_Node(), nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count(
                  "LayoutPanel::LayoutPanel failed to allocate the QV_UI_LayoutPanelView instance"),
              1);
    // Deleting the panel must also work when it has no node.
    delete panel;
}

} // namespace
} // namespace layout_panel_test
