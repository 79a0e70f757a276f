// A pane keeps its view's centre when it is resized (a pane that was tiny
// takes the centre it has after the resize), and a fitted view is fitted again.
#include "layout_panel_test_support.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/windows.h"
#include "testkit/host_hooks.h"

namespace layout_panel_test {
namespace {

// A single pane whose layout widget stretches with it and whose panorama
// records the centres it is sent to.
class PaneResizeTest : public LayoutPanelTest {
protected:
    void Open(const ZQRect& paneFrame, ClassID widgetClass = kCentreRecordingWidgetBoss) {
        PaneLayout layout;
        layout.pane = paneFrame;
        layout.layoutWidget = {0, 0, paneFrame.Width(), paneFrame.Height()};
        pane = std::make_unique<Pane>(kDocStatusPanelWidgetID, widgetClass, layout);
        ASSERT_TRUE(pane->panel);
        auto* hosted = dynamic_cast<QLHostedWidgetView*>(pane->layoutWidget.get());
        ASSERT_TRUE(hosted);
        hosted->SetFrameBinding(kBindAll);
        ASSERT_TRUE(OpenSinglePane(*pane));
        ASSERT_TRUE(pane->panel->GetScrollBarSync());
        pane->view->SetFrame(paneFrame, 0);
        // Not fitted, unless a test says so.
        pane->controlData->SetViewFlags(0);
        CentreRecordingPanorama::Centres().clear();
    }
    void TearDown() override {
        CloseWindows();
        pane.reset();
        LayoutPanelTest::TearDown();
    }
    std::unique_ptr<Pane> pane;
};

TEST_F(PaneResizeTest, AResizeKeepsTheCentreFromBeforeIt) {
    Open({0, 0, 500, 400});
    const ZQPoint before = pane->panorama->GetViewCenter();
    pane->view->Resize({700, 600}, 1);
    const ZQPoint after = pane->panorama->GetViewCenter();
    ASSERT_NE(after, before);
    ASSERT_EQ(CentreRecordingPanorama::Centres().size(), 1u);
    EXPECT_EQ(CentreRecordingPanorama::Centres()[0], before);
}

TEST_F(PaneResizeTest, APaneThatWasTinyTakesTheCentreAfterTheResize) {
    Open({0, 0, 1, 1});
    const ZQPoint before = pane->panorama->GetViewCenter();
    pane->view->Resize({300, 200}, 1);
    const ZQPoint after = pane->panorama->GetViewCenter();
    ASSERT_NE(after, before);
    ASSERT_FALSE(CentreRecordingPanorama::Centres().empty());
    EXPECT_EQ(CentreRecordingPanorama::Centres()[0], after);
}

TEST_F(PaneResizeTest, AResizeToOneUnitOrLessDoesNotRecentre) {
    Open({0, 0, 500, 400});
    for (ZQPoint size : {ZQPoint{1, 300}, ZQPoint{300, 1}, ZQPoint{0.5, 0.5}}) {
        pane->view->Resize(size, 1);
        EXPECT_DOUBLE_EQ(pane->view->GetFrame().Width(), size.x);
        EXPECT_TRUE(CentreRecordingPanorama::Centres().empty());
    }
}

TEST_F(PaneResizeTest, AResizeSetsTheScrollBarsAgain) {
    Open({0, 0, 500, 400});
    InterfacePtr<IScrollBarData> bar(pane->horizontalBar.get(), IID_ISCROLLBARDATA);
    ASSERT_TRUE(bar);
    pane->view->Resize({900, 600}, 1);
    // The bar's page is the view's new width.
    EXPECT_EQ(bar->GetPageStep(), static_cast<int32>(pane->layoutWidget->GetFrame().Width()));
}

// A fitted view is fitted again after each resize; a view without a fit kind
// keeps its scale.
TEST_F(PaneResizeTest, AFittedViewIsFittedAgainAfterEveryResize) {
    for (uint32 fit : {0u, 2u}) {
        SCOPED_TRACE(testing::Message() << "fit kind " << fit);
        Open({0, 0, 500, 400}, kLayoutWidgetBoss);
        pane->controlData->SetViewFlags(fit);
        for (ZQPoint size : {ZQPoint{700, 600}, ZQPoint{400, 300}}) {
            pane->panorama->ScalePanorama(7.0, 7.0);
            pane->view->Resize(size, 1);
            if (fit == 0)
                EXPECT_DOUBLE_EQ(pane->panorama->GetXScaleFactor(1), 7.0);
            else
                EXPECT_LT(pane->panorama->GetXScaleFactor(1), 7.0);
        }
        qvh::test::CloseWindow(windows.back());
        windows.pop_back();
        pane.reset();
    }
}

TEST_F(LayoutPanelTest, APaneWithoutADocumentOnlyResizes) {
    Pane pane;
    ASSERT_TRUE(pane.panel);
    pane.view->Resize({300, 200}, 1);
    EXPECT_EQ(pane.view->GetFrame(), (ZQRect{0, 0, 300, 200}));
}

} // namespace
} // namespace layout_panel_test
