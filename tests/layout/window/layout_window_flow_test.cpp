// A layout window as a user drives it: opened on a document through the
// open-layout-window command, resized, zoomed through the ladder, fitted to
// the page and the spread, scrolled to a point, split and joined, closed.
// Each step goes through the commands and utilities the window's menus use,
// and each is checked on the view's panorama.
#include <cmath>

#include "utils/ILayoutViewUtils.h"
#include "subj/subject.h"
#include "subj/subject_inspection.h"
#include "testkit/subject_spy.h"
#include "layout_open_window_test_support.h"
#include "widgets/panorama.h"
#include "widgets/ruler.h"
#include "win/document_window.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "testkit/host_hooks.h"

namespace open_window_test {
namespace {

// Opens a fresh window on the document for each test and holds the view, panorama and control data
// of its first pane. The tests change the view through commands or utilities and then compare the
// panorama with geometry measured from the document. The helpers work out the expected scale and
// bounds anew on each call, so one expression serves before and after a resize.
class WindowFlowTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        window = Open(document);
        ASSERT_TRUE(window);
        // Set before any expected scale is taken, because the fit depends on the size of the
        // view's frame.
        DocumentPresentation::From(window)->SetSize({1000, 700});
        view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        ASSERT_TRUE(view);
        panorama = InterfacePtr<IPanorama>(view, IID_IPANORAMA);
        data = ControlDataOf(window);
        ASSERT_TRUE(panorama && data);
    }

    // Reads the x factor alone; the split test checks y as well.
    ZQReal Scale() const { return panorama->GetXScaleFactor(1); }
    // The scale at which `area` just fits the view.
    ZQReal FitScale(const ZQRect& area) const {
        // The smaller ratio wins, so that the whole area stays visible. A frame of 800 by 600 and
        // an area of 600 by 800 give 1.33 and 0.75, hence 0.75.
        const ZQRect frame = view->GetFrame();
        return std::min(frame.Width() / area.Width(), frame.Height() / area.Height());
    }
    // Counts pages from 0 through the whole document, not within a spread. The result is in
    // pasteboard space, so its centre can be compared with the panorama's view centre.
    ZQRect PageBounds(int32 index) const {
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        Utils<IBoundsUtils> bounds;
        return bounds->GetBounds(UIDRef(document->GetDataBase(), pages->GetNthPageUID(index)), kPasteboardSpace,
                                 ZQMatrix{}, 1);
    }
    ZQRect SpreadBounds(int32 index) const {
        Utils<IBoundsUtils> bounds;
        return bounds->GetBounds(SpreadRef(document, index), kPasteboardSpace, ZQMatrix{}, 0);
    }
    // The assertion for a null command leaves this helper only: the test is marked failed, yet its
    // remaining lines still run.
    void Process(ICommand* command) {
        ASSERT_TRUE(command);
        EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }

    // Plain pointers without a reference of their own, unlike the two interface pointers below.
    IDocumentPresentation* window = nullptr;
    IControlView* view = nullptr;
    InterfacePtr<IPanorama> panorama;
    InterfacePtr<ILayoutControlData> data;
};

TEST_F(WindowFlowTest, ANewWindowStartsFittedToItsPageAndStaysFittedWhenResized) {
    // Flags of 1 go with the fitted state; tests that need the view to stay where they put it set
    // them to 0.
    EXPECT_EQ(data->GetViewFlags(), 1u);
    EXPECT_NEAR(Scale(), FitScale(PageBounds(0)), 1e-9);
    EXPECT_EQ(panorama->GetViewCenter(), PageBounds(0).GetCenter());
    // Swapping the sides moves the expected scale. For a page of 600 by 800, and taking the frame
    // as the whole window, 1000 by 700 gives 700/800 = 0.875, while 700 by 1000 gives 700/600 =
    // 1.167.
    DocumentPresentation::From(window)->SetSize({700, 1000});
    EXPECT_NEAR(Scale(), FitScale(PageBounds(0)), 1e-9) << "refitted after the resize";
}

// No resize here: a window that opens at its size (as qvhost's default
// window does) and a document without a saved window state.
TEST_F(OpenWindowTest, AWindowOpenedAtItsOwnSizeIsFittedToItsPage) {
    // Uses the base fixture because the resize in WindowFlowTest::SetUp could itself cause the fit
    // and hide a window that opens unfitted.
    IDocumentPresentation* window = Open(document);
    ASSERT_TRUE(window);
    IControlView* view = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    InterfacePtr<ILayoutControlData> data(ControlDataOf(window));
    ASSERT_TRUE(view && panorama && data);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    Utils<IBoundsUtils> bounds;
    const ZQRect page =
        bounds->GetBounds(UIDRef(document->GetDataBase(), pages->GetNthPageUID(0)), kPasteboardSpace, ZQMatrix{}, 1);
    const ZQRect frame = view->GetFrame();
    // With a frame of no width the expected scale would be 0, and a view left at 0 would pass the
    // comparison below.
    ASSERT_GT(frame.Width(), 1.0);
    EXPECT_EQ(data->GetViewFlags(), 1u);
    EXPECT_NEAR(panorama->GetXScaleFactor(1), std::min(frame.Width() / page.Width(), frame.Height() / page.Height()),
                1e-9);
    EXPECT_EQ(panorama->GetViewCenter(), page.GetCenter());
}

TEST_F(WindowFlowTest, ZoomInAndOutFollowTheLadder) {
    Utils<ILayoutUIUtils> utils;
    // In this file's calls an explicit scale goes with a 0 after it, while -1.0 goes with 1 to fit
    // the page and with 2 to fit the spread.
    InterfacePtr<ICommand> toHundred(utils->CreateZoomCmd(view, 1.0, 0, 0, nullptr, 0));
    Process(toHundred.get());
    EXPECT_DOUBLE_EQ(Scale(), 1.0);
    // Asked before zooming in, since the answer depends on the scale the view has now; afterwards
    // it would name the step above. Taking it from the utility keeps the ladder's values out of
    // the test.
    const ZQReal up = utils->GetNextZoomFactor(view, 1, 1);
    EXPECT_GT(up, 1.0);
    InterfacePtr<ICommand> zoomIn(utils->CreateZoomInCmd(view, 0));
    Process(zoomIn.get());
    EXPECT_DOUBLE_EQ(Scale(), up);
    // Stepping down from `up` has to land on 1.0 again, so both directions use the same steps.
    InterfacePtr<ICommand> zoomOut(utils->CreateZoomOutCmd(view, 0));
    Process(zoomOut.get());
    EXPECT_DOUBLE_EQ(Scale(), 1.0);
}

TEST_F(WindowFlowTest, FitPageAndFitSpreadZoomTheViewOntoThem) {
    Utils<ILayoutUIUtils> utils;
    // Changes the current spread while the view still shows spread 0, so a fit that followed the
    // visible spread would miss the centre expected below.
    data->SetSpread(SpreadRef(document, 1), 1, 0);
    // The current spread, wherever the view is (not the visible one: 0).
    InterfacePtr<ICommand> fitSpread(utils->CreateZoomCmd(view, -1.0, 2, 1, nullptr, 0));
    Process(fitSpread.get());
    EXPECT_NEAR(Scale(), FitScale(SpreadBounds(1)), 1e-9);
    EXPECT_EQ(panorama->GetViewCenter(), SpreadBounds(1).GetCenter());
    // Page 1 is expected as the page of spread 1, which needs a document whose first spread holds
    // a single page.
    InterfacePtr<ICommand> fitPage(utils->CreateZoomCmd(view, -1.0, 1, 1, nullptr, 1));
    Process(fitPage.get());
    EXPECT_NEAR(Scale(), FitScale(PageBounds(1)), 1e-9);
    EXPECT_EQ(panorama->GetViewCenter(), PageBounds(1).GetCenter());
}

TEST_F(WindowFlowTest, ScrollingToAPointCentresTheViewThereWithinThePasteboard) {
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<ICommand> hundred(utils->CreateZoomCmd(view, 1.0, 0, 0, nullptr, 0));
    Process(hundred.get());
    // Leaves the fitted state, so that the position checked below comes from the scroll.
    data->SetViewFlags(0);
    const ZQPoint target = PageBounds(2).GetCenter();
    InterfacePtr<ICommand> scroll(CmdUtils::CreateCommand(kScrollToPointCmdBoss));
    ASSERT_TRUE(scroll);
    // The command is created from its class alone. The control data ties it to this view and the
    // point data gives the target, so both must be filled in before it is processed.
    InterfacePtr<ILayoutCmdData>(scroll.get(), IID_ILAYOUTCMDDATA)
        ->Set(UIDRef(document->GetDataBase(), document->GetDataBase()->GetRootUID()), data.get());
    InterfacePtr<IPointData>(scroll.get(), IID_IPOINTDATA)->Set(target);
    Process(scroll.get());
    EXPECT_EQ(panorama->GetViewCenter(), target);
    // Far beyond the pasteboard, the view stops at its edge.
    InterfacePtr<ICommand> far(CmdUtils::CreateCommand(kScrollToPointCmdBoss));
    InterfacePtr<ILayoutCmdData>(far.get(), IID_ILAYOUTCMDDATA)
        ->Set(UIDRef(document->GetDataBase(), document->GetDataBase()->GetRootUID()), data.get());
    InterfacePtr<IPointData>(far.get(), IID_IPOINTDATA)->Set({0, 1e7});
    Process(far.get());
    const ZQRect shown = view->GetContentBounds_(), bounds = panorama->GetBounds();
    // The two limits work together: the first alone would pass for a view that never moved. With
    // bounds ending at 3000, the shown bottom must lie between 2968 and 3000, give or take the
    // rounding margin.
    EXPECT_LE(shown.bottom, bounds.bottom + 1e-6) << shown.bottom << " " << bounds.bottom;
    EXPECT_GE(shown.bottom, bounds.bottom - 32) << "at the bottom edge";
}

TEST_F(WindowFlowTest, SplittingShowsTheSecondPaneAndJoiningHidesItAgain) {
    Utils<ILayoutViewUtils> viewUtils(IID_ISPLITWINDOWUTILS);
    ASSERT_TRUE(viewUtils);
    // The second pane's widget exists before the split and is merely hidden, so this pointer
    // serves through both the split and the join.
    IControlView* second = LayoutWidgetOf(window, kSecondLayoutPaneWidgetID);
    ASSERT_TRUE(second);
    const ZQReal wholeWidth = view->GetFrame().Width();
    EXPECT_FALSE(viewUtils->IsWindowSplit(window));
    EXPECT_FALSE(second->IsVisible(1));

    viewUtils->SplitWindow(window);
    EXPECT_TRUE(viewUtils->IsWindowSplit(window));
    EXPECT_TRUE(second->IsVisible(1));
    // Leaves room around an even split: of a width of 900 each pane could have at most 450, and
    // the limit is 540.
    EXPECT_LT(view->GetFrame().Width(), wholeWidth * 0.6);
    std::vector<IControlView*> views;
    // The comparison depends on order: the first pane's view comes before the second's.
    viewUtils->GetLayoutViewsOfDocument(views, nullptr, document);
    EXPECT_EQ(views, (std::vector<IControlView*>{view, second}));

    viewUtils->UnsplitWindow(window);
    EXPECT_FALSE(viewUtils->IsWindowSplit(window));
    EXPECT_FALSE(second->IsVisible(1));
    EXPECT_NEAR(view->GetFrame().Width(), wholeWidth, 1e-9);
}

TEST_F(WindowFlowTest, TheSecondPaneStartsWhereTheFirstStands) {
    Utils<ILayoutViewUtils> viewUtils(IID_ISPLITWINDOWUTILS);
    ASSERT_TRUE(viewUtils);
    // The scale, spread and position are set before the split so that the second pane has
    // something distinct to take over. 0.75 is exact in binary, which allows the equality checks
    // below.
    panorama->ScalePanorama(0.75, 0.75);
    data->SetSpread(SpreadRef(document, 1), 1, 0);
    panorama->ScrollViewCenterTo(SpreadBounds(1).GetCenter(), 1);
    // Splitting narrows the first pane, and a fitted view may be rescaled when its frame changes,
    // which would lose the 0.75.
    data->SetViewFlags(0);

    viewUtils->SplitWindow(window);
    IControlView* second = LayoutWidgetOf(window, kSecondLayoutPaneWidgetID);
    ASSERT_TRUE(second && second->IsVisible(1));
    InterfacePtr<IPanorama> secondPanorama(second, IID_IPANORAMA);
    InterfacePtr<ILayoutControlData> secondData(second, IID_ILAYOUTCONTROLDATA);
    ASSERT_TRUE(secondPanorama && secondData);
    EXPECT_EQ(secondPanorama->GetXScaleFactor(1), 0.75);
    EXPECT_EQ(secondPanorama->GetYScaleFactor(1), 0.75);
    // Compared with the first pane as it stands after the split, not with a value saved earlier.
    EXPECT_EQ(secondPanorama->GetScrollOffset_neg(), panorama->GetScrollOffset_neg());
    EXPECT_EQ(secondData->GetSpreadRef(), SpreadRef(document, 1));
    EXPECT_EQ(secondData->GetViewFlags(), 0u);
    // The same place of the document at the same window position.
    EXPECT_EQ(second->GetContentToWindowMatrix().Transform(ZQPoint{10, 20}).y,
              view->GetContentToWindowMatrix().Transform(ZQPoint{10, 20}).y);
    // The pane shows the document it is attached to.
    InterfacePtr<ISubject> subject(document, IID_ISUBJECT);
    // (The panes' selections watch the same protocol under their own IID.)
    auto hierarchyObservers = [&] {
        size_t count = 0;
        // The spy is built on each call, so the lambda counts the attachments of that moment. Each
        // match adds 1.
        for (const auto& attachment : qvh::test::SubjectSpy(subject.get()).Attachments())
            count += attachment.protocol == ZQIID{11306} && attachment.observerIID == IID_ILAYOUTHIERARCHYOBSERVER;
        return count;
    };
    EXPECT_EQ(hierarchyObservers(), 2u) << "each pane's hierarchy observer";
    viewUtils->UnsplitWindow(window);
    // Joining only hides the second widget, so its observer has to be detached explicitly for the
    // count to fall to one.
    EXPECT_EQ(hierarchyObservers(), 1u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(WindowFlowTest, PointsAndRectanglesSnapToTheWindowsRulers) {
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<ICommand> hundred(utils->CreateZoomCmd(view, 1.0, 0, 0, nullptr, 0));
    Process(hundred.get());
    InterfacePtr<IRulerSnapping> xRuler(utils->QueryHorizontalRuler(view));
    InterfacePtr<IRulerSnapping> yRuler(utils->QueryVerticalRuler(view));
    ASSERT_TRUE(xRuler && yRuler);
    // Read after the zoom, because the matrix changes with the view's scale.
    const ZQMatrix m = view->GetContentToWindowMatrix();
    // At 100% the ticks stand 10 points apart and a value within 3 pixels of
    // one lands on it; one 5 pixels away stays.
    EXPECT_EQ(utils->SnapPointToRulers({101, 202}, xRuler.get(), yRuler.get(), m), (ZQPoint{100, 200}));
    // The missing vertical ruler leaves 202 alone, though it snapped to 200 above; 105 stays
    // because it is 5 from both 100 and 110.
    EXPECT_EQ(utils->SnapPointToRulers({105, 202}, xRuler.get(), nullptr, m), (ZQPoint{105, 202}));
    // A rectangle keeps its size: the edge that snaps carries the other.
    EXPECT_EQ(utils->SnapRectToRulers({101, 50, 146, 85}, xRuler.get(), yRuler.get(), m),
              (ZQRect{100, 50, 145, 85}));
    // The left edge is 4.5 from 100 and stays, but the right edge is 0.5 from 150 and moves there,
    // taking the left to 104. The top and bottom, 55 and 65, are each 5 from a tick.
    EXPECT_EQ(utils->SnapRectToRulers({104.5, 55, 150.5, 65}, xRuler.get(), yRuler.get(), m),
              (ZQRect{104, 55, 150, 65}))
        << "the right edge snaps when the left does not";
    EXPECT_EQ(utils->SnapRectToRulers({101, 50, 146, 85}, nullptr, nullptr, m), (ZQRect{101, 50, 146, 85}));
}

TEST_F(WindowFlowTest, ClosingTheWindowDetachesItsViewsFromTheDocument) {
    EXPECT_EQ(WindowCount(document), 1);
    EXPECT_EQ(window->ClosePresentation(1), kSuccess);
    // Asked of the document and the host, not of the closed window. The null front presentation
    // also requires that no other window is open.
    EXPECT_EQ(WindowCount(document), 0);
    EXPECT_EQ(qvh::Windows::FrontPresentation(), nullptr);
}

} // namespace
} // namespace open_window_test
