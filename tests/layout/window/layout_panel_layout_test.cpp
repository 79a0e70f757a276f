// A pane keeps its layout widget clear of the scroll bars (shrinking it, never
// growing it), and its scroll bars keep their thickness and leave room for the
// vertical bar and the window's split button.
#include "utils/FloatMatrix3x3.h"
#include "layout_panel_test_support.h"
#include "doc/stream.h"
#include "om/utils.h"
#include "session/presentation_mode.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/host_hooks.h"

namespace layout_panel_test {
namespace {

// One row of numbers serves both axes: the test runs it first on widths and right edges, then on
// heights and bottom edges, so a new row has to hold in both directions.
struct ChildLayoutCase {
    const char* name;
    ZQReal paneExtent;   // the pane's width (for the horizontal case) or height
    ZQReal widgetEdge;   // the layout widget's right (or bottom) before
    bool touchMode;
    ZQReal expectedEdge;  // after
    bool rulerFollows;    // the ruler's edge becomes the same
};

// The bars are 16 units thick, so in a pane of 500 the widget may reach 500 - 16 + 1 = 485. In
// touch mode the limit is the pane's own edge plus one, 501, so 510 is cut while 501 is kept.
const ChildLayoutCase kChildLayoutCases[] = {
    {"edge at the pane's edge keeps one unit under the bar", 500, 500, false, 485, true},
    {"pane not above 48 is left alone", 40, 40, false, 40, false},
    {"pane of exactly 48 is left alone", 48, 48, false, 48, false},
    {"a widget already clear is never grown", 500, 470, false, 470, false},
    {"touch mode: edge within one unit beyond is kept", 500, 501, true, 501, false},
    {"touch mode: edge beyond is cut to one unit beyond", 500, 510, true, 501, true},
};

class ChildLayoutTest : public LayoutPanelTest, public testing::WithParamInterface<ChildLayoutCase> {
protected:
    // Touch mode is a setting of the host, not of the fixture. Resetting it here also covers a
    // test body that a failed ASSERT has left early.
    void TearDown() override {
        qvh::test::SetTouchMode(false);
        LayoutPanelTest::TearDown();
    }
};

TEST_P(ChildLayoutTest, TheLayoutWidgetStopsOneUnitUnderEachScrollBar) {
    const ChildLayoutCase& c = GetParam();
    qvh::test::SetTouchMode(c.touchMode);
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "right edge" : "bottom edge");
        PaneLayout layout;
        // The other extent is large and clear, so only the axis under test changes.
        layout.pane = horizontal ? ZQRect{0, 0, c.paneExtent, 400} : ZQRect{0, 0, 500, c.paneExtent};
        layout.layoutWidget = horizontal ? ZQRect{0, 0, c.widgetEdge, 300} : ZQRect{0, 0, 300, c.widgetEdge};
        // The ruler on the tested axis starts at 700, beyond both possible limits, so a ruler that
        // follows the widget shows a clear change, from 700 to 485 or 501.
        layout.horizontalRuler = horizontal ? ZQRect{0, 0, 700, 16} : ZQRect{0, 0, 300, 16};
        layout.verticalRuler = horizontal ? ZQRect{0, 0, 16, 300} : ZQRect{0, 0, 16, 700};
        Pane pane(kDocStatusPanelWidgetID, kLayoutWidgetBoss, layout);
        ASSERT_TRUE(pane.panel);
        // Taken after the constructor, which calls SetFrame on the pane itself, so the comparison
        // below covers just the call that follows.
        const ZQRect rulerBefore = horizontal ? pane.horizontalRuler->GetFrame() : pane.verticalRuler->GetFrame();

        // The constructor gave the pane this same frame, so the expected result doesn't depend on
        // the pane changing size.
        pane.view->SetFrame(layout.pane, 1);

        const ZQRect widget = pane.layoutWidget->GetFrame();
        const ZQRect ruler = horizontal ? pane.horizontalRuler->GetFrame() : pane.verticalRuler->GetFrame();
        EXPECT_DOUBLE_EQ(horizontal ? widget.right : widget.bottom, c.expectedEdge);
        // The other edges stay where they were.
        EXPECT_DOUBLE_EQ(horizontal ? widget.bottom : widget.right, 300);
        EXPECT_DOUBLE_EQ(widget.left, 0);
        EXPECT_DOUBLE_EQ(widget.top, 0);
        if (c.rulerFollows) {
            EXPECT_DOUBLE_EQ(horizontal ? ruler.right : ruler.bottom, c.expectedEdge);
        } else {
            EXPECT_EQ(ruler, rulerBefore);
        }
    }
}

// The row's text becomes the test's name, so two rows must not have names that differ in
// punctuation alone: googletest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(Cases, ChildLayoutTest, testing::ValuesIn(kChildLayoutCases),
                         [](const testing::TestParamInfo<ChildLayoutCase>& info) {
                             std::string name = info.param.name;
                             // Googletest takes letters, digits and underscores in names, so
                             // "pane's edge" becomes "pane_s_edge". The cast is needed because
                             // std::isalnum is undefined for a negative char.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(LayoutPanelTest, AHiddenPaneLaysNothingOut) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    pane.view->Hide();
    // Gives the widget its full extent again, in case it was cut while the pane was still visible.
    // Without this, the check for 500 could fail for a reason that has nothing to do with hiding.
    pane.layoutWidget->SetFrame({16, 16, 500, 400}, 0);
    pane.view->SetFrame({0, 0, 500, 400}, 1);
    EXPECT_DOUBLE_EQ(pane.layoutWidget->GetFrame().right, 500);
    pane.view->Show(1);
    // The same frame is set once more, now on a visible pane: the right edge becomes 500 - 16 + 1
    // = 485 and the bottom edge 400 - 16 + 1 = 385.
    pane.view->SetFrame({0, 0, 500, 400}, 1);
    EXPECT_DOUBLE_EQ(pane.layoutWidget->GetFrame().right, 485);
    EXPECT_DOUBLE_EQ(pane.layoutWidget->GetFrame().bottom, 385);
}

struct ThicknessCase {
    uint32_t rsrc;
    ZQReal thickness;  // the width given (109) or the height given (110)
    ZQReal expected;
};

// Sixteen is a minimum and not a fixed size: 10 is raised to 16, but 20 stays. A thickness a tiny
// fraction below 16 counts as 16 and is kept as given. The resource id picks the dimension, so
// 111, which belongs to neither bar, gets no minimum.
TEST_F(LayoutPanelTest, ScrollBarsKeepTheirThickness) {
    const ThicknessCase cases[] = {
        {kLayoutVerticalScrollBarRsrcID, 10, 16},
        {kLayoutVerticalScrollBarRsrcID, 15.999999995, 15.999999995},
        {kLayoutVerticalScrollBarRsrcID, 20, 20},
        {kLayoutHorizontalScrollBarRsrcID, 10, 16},
        {kLayoutHorizontalScrollBarRsrcID, 15.999999995, 15.999999995},
        {111, 10, 10},
    };
    Pane pane;
    ASSERT_TRUE(pane.panel);
    for (const ThicknessCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "resource " << c.rsrc << ", thickness " << c.thickness);
        // The extra bar joins the pane's own two under a separate widget id. Add sets the resource
        // id before the frame, which matters because the id decides which dimension has the
        // minimum.
        InterfacePtr<IControlView> bar = pane.Add(kLayoutScrollBarBoss, WidgetID{0xF0C5A0}, {}, RsrcID{c.rsrc});
        ASSERT_TRUE(bar);
        const bool vertical = c.rsrc == kLayoutVerticalScrollBarRsrcID;
        // Short enough along its length to stay clear of the pane's right edge.
        const ZQRect given = vertical ? ZQRect{100, 16, 100 + c.thickness, 300} : ZQRect{0, 300, 200, 300 + c.thickness};
        bar->SetFrame(given, 1);
        const ZQRect frame = bar->GetFrame();
        // EXPECT_DOUBLE_EQ allows a few rounding steps and no more, so it still tells 15.999999995
        // from 16.
        EXPECT_DOUBLE_EQ(vertical ? frame.Width() : frame.Height(), c.expected);
        // The origin is fixed, so a thin bar grows right or down: a vertical bar from 100 to 110
        // ends up from 100 to 116.
        EXPECT_DOUBLE_EQ(frame.left, given.left);
        EXPECT_DOUBLE_EQ(frame.top, given.top);
        EXPECT_DOUBLE_EQ(vertical ? frame.bottom : frame.right, vertical ? given.bottom : given.right);
        // The next case adds a bar under the same widget id, so this one has to leave the pane
        // first.
        pane.children->RemoveWidget(bar.get());
    }
}

// The horizontal bar of each pane in a split panel, by pane and split state.
struct SplitRoomCase {
    WidgetID pane;
    bool single;  // the split state's yes/no query: one pane shows
    ZQReal room;  // how far the bar ends left of the pane's inner right edge
};

// The room is 16 for the vertical bar, plus 21 for the split button where the pane is the last one
// showing, 37 in all. That is the first pane when it is alone and the second when the panel is
// split. The other combinations, and a pane with an unknown id, leave 16.
TEST_F(LayoutPanelTest, TheHorizontalBarLeavesRoomForTheSplitButtonOfTheLastPane) {
    const SplitRoomCase cases[] = {
        {kDocStatusPanelWidgetID, true, 37},
        {kDocStatusPanelWidgetID, false, 16},
        {kSecondLayoutPaneWidgetID, false, 37},
        {kSecondLayoutPaneWidgetID, true, 16},
        {WidgetID{0xF0C5A1}, false, 16},
    };
    for (const SplitRoomCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pane " << c.pane.Get() << (c.single ? " alone" : " split"));
        InterfacePtr<IControlView> split = Make<IControlView>(kHostSplitPanelBoss);
        ASSERT_TRUE(split);
        split->SetFrame({0, 0, 1000, 400}, 0);
        InterfacePtr<IPanelControlData> splitChildren(split.get(), IID_IPANELCONTROLDATA);
        Pane pane(c.pane);
        ASSERT_TRUE(pane.panel && splitChildren);
        // The pane has to be inside the split panel, and the state set, before the bar gets its
        // frame, because the expected room depends on both.
        splitChildren->AddWidget(pane.view.get(), c.pane);
        InterfacePtr<ISplitState> state(split.get(), IID_ISPLITSTATE);
        ASSERT_TRUE(state);
        state->SetState(ISplitState::kPaneState, c.single ? 0 : 1);
        // Confirms that state 0 reads as single and 1 as split; otherwise a row would be testing
        // the wrong arrangement.
        ASSERT_EQ(state->IsSingle() != 0, c.single);
        pane.view->SetFrame({0, 0, 500, 400}, 0);

        // The bar asks for the pane's full width and is cut at its right end: to 500 - 37 = 463 in
        // the last pane, to 500 - 16 = 484 elsewhere.
        pane.horizontalBar->SetFrame({0, 384, 500, 400}, 1);
        EXPECT_DOUBLE_EQ(pane.horizontalBar->GetFrame().right, 500 - c.room);
        // A bar short of the limit is kept.
        pane.horizontalBar->SetFrame({0, 384, 300, 400}, 1);
        EXPECT_DOUBLE_EQ(pane.horizontalBar->GetFrame().right, 300);
        splitChildren->RemoveWidget(pane.view.get());
    }
}

// This is the pane id that leaves 37 when it is alone in a split panel. Here, in touch mode and
// without a split panel, the bar ends at 500 - 16 = 484.
TEST_F(LayoutPanelTest, InTouchModeTheBarLeavesRoomOnlyForTheVerticalBar) {
    qvh::test::SetTouchMode(true);
    Pane pane;
    ASSERT_TRUE(pane.panel);
    pane.horizontalBar->SetFrame({0, 384, 500, 400}, 1);
    EXPECT_DOUBLE_EQ(pane.horizontalBar->GetFrame().right, 484);
    qvh::test::SetTouchMode(false);
}

TEST_F(LayoutPanelTest, AHorizontalBarOfNegativeWidthBecomesEmpty) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    // The right edge lies 10 units left of the left edge. The left edge is kept and the right one
    // moves to it, giving width 0 at 100 instead of -10.
    pane.horizontalBar->SetFrame({100, 384, 90, 400}, 1);
    const ZQRect frame = pane.horizontalBar->GetFrame();
    EXPECT_DOUBLE_EQ(frame.left, 100);
    EXPECT_DOUBLE_EQ(frame.Width(), 0);
}

// The length limit comes from the pane around the bar and the minimum thickness from the bar
// itself. With no parent, the length of 900 stays while the height still goes from 10 to 16.
TEST_F(LayoutPanelTest, ABarOutsideAPaneKeepsItsLength) {
    InterfacePtr<IControlView> bar = Make<IControlView>(kLayoutScrollBarBoss);
    ASSERT_TRUE(bar);
    // Must come before SetFrame, which needs the resource id to know that the height is the
    // thickness.
    bar->SetRsrcID(RsrcID{kLayoutHorizontalScrollBarRsrcID});
    bar->SetFrame({0, 0, 900, 10}, 1);
    EXPECT_EQ(bar->GetFrame(), (ZQRect{0, 0, 900, 16}));
}

TEST(FloatMatrix3x3Test, ConcatenationMultipliesOnTheRight) {
    FloatMatrix3x3 m = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The first argument is replaced by itself times the second, row by row: the first entry is
    // 1*9 + 2*6 + 3*3 = 30. With the factors swapped it would be 9*1 + 8*4 + 7*7 = 90.
    ConcatFloatMatrix3x3(m, {9, 8, 7, 6, 5, 4, 3, 2, 1});
    const FloatMatrix3x3 expected = {30, 24, 18, 84, 69, 54, 138, 114, 90};
    EXPECT_EQ(m, expected);

    // Scale, then translate: a point (x, y) goes to (x * sx + tx, y * sy + ty).
    FloatMatrix3x3 t = IdentityFloatMatrix3x3();
    // The order matters: scaling first sends x = 5 to 5*2 + 10 = 20, while translating first would
    // send it to (5 + 10)*2 = 30.
    ConcatFloatMatrix3x3(t, ScaleFloatMatrix3x3(2, 3));
    ConcatFloatMatrix3x3(t, TranslationFloatMatrix3x3(10, 20));
    const float x = 5, y = 7;
    // Points are row vectors, so the translation sits in the last row, at indices 6 and 7.
    EXPECT_FLOAT_EQ(x * t[0] + y * t[3] + t[6], 20);
    EXPECT_FLOAT_EQ(x * t[1] + y * t[4] + t[7], 41);
}

} // namespace
} // namespace layout_panel_test

namespace layout_panel_test {
namespace {

TEST_F(LayoutPanelTest, InPresentationModeNeitherThePaneNorItsBarsAdjustFrames) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    Utils<IPresentationModeUtils> presentation;
    ASSERT_TRUE(presentation);
    // The mode has to be on before the frames below are set, since the adjustments happen inside
    // SetFrame.
    presentation->SetPresentationMode(1, pane.view.get());
    // The constructor ran before the mode was on, so the widget may already have been cut. It gets
    // its full extent back here.
    pane.layoutWidget->SetFrame({16, 16, 500, 400}, 0);
    pane.view->SetFrame({0, 0, 500, 400}, 1);
    EXPECT_DOUBLE_EQ(pane.layoutWidget->GetFrame().right, 500);
    // Outside this mode the bar's width of 10 would be raised to 16. The horizontal bar below
    // likewise keeps its height of 10 and its full length.
    pane.verticalBar->SetFrame({490, 16, 500, 384}, 1);
    EXPECT_DOUBLE_EQ(pane.verticalBar->GetFrame().Width(), 10);
    pane.horizontalBar->SetFrame({0, 390, 500, 400}, 1);
    EXPECT_EQ(pane.horizontalBar->GetFrame(), (ZQRect{0, 390, 500, 400}));
    presentation->SetPresentationMode(0, pane.view.get());
}

} // namespace
} // namespace layout_panel_test

namespace layout_panel_test {
namespace {

TEST_F(LayoutPanelTest, TheRegisteredReadWriteKeepsABarsAndAPanesWidgetState) {
    struct Entry {
        ClassID boss;
        ImplementationID impl;
        ZQRect frame;
        RsrcID rsrc;
    };
    // The bar's frame is 26 - 10 = 16 wide, exactly the minimum, so SetFrame stores it unchanged
    // and the comparison after reading tests the stream alone.
    const Entry entries[] = {
        {kLayoutScrollBarBoss, kLayoutScrollBarViewImpl, {10, 20, 26, 300}, RsrcID{kLayoutVerticalScrollBarRsrcID}},
        {kLayoutPanelBoss, kLayoutPanelImpl, {0, 0, 320, 240}, RsrcID{0}},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(testing::Message() << "class " << e.boss.Get());
        auto registration = qvh::FindImplementation(e.impl);
        ASSERT_TRUE(registration && registration->readWrite);
        InterfacePtr<IControlView> written = Make<IControlView>(e.boss);
        ASSERT_TRUE(written);
        written->SetWidgetID(WidgetID{0xF0C5C1});
        written->SetRsrcID(e.rsrc);
        written->SetFrame(e.frame, 0);
        written->Disable(0);
        written->Hide();
        qvh::BinaryStream out;
        // One registered function does both jobs, and the stream it is handed sets the direction:
        // an empty one is written to, one built from bytes is read.
        registration->readWrite(written.get(), &out, e.impl);

        InterfacePtr<IControlView> read = Make<IControlView>(e.boss);
        qvh::BinaryStream in(out.Bytes());
        registration->readWrite(read.get(), &in, e.impl);
        EXPECT_FALSE(in.Failed());
        // Reading has to consume exactly what was written. Bytes left over would mean that the two
        // directions disagree about the fields.
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(read->GetFrame(), e.frame);
        EXPECT_EQ(read->GetWidgetID(), WidgetID{0xF0C5C1});
        EXPECT_EQ(read->GetRsrcID(), e.rsrc);
        EXPECT_FALSE(read->IsEnabled());
        EXPECT_FALSE(read->GetVisibleState());
    }
}

} // namespace
} // namespace layout_panel_test
