// The scroll bars of a layout window and the view's panorama: the bars
// follow the panorama and drive it, a drag records the view's scrolling
// information, a resize keeps the pasteboard against the view's edges, and
// changes of the document or of the active spread refresh the bars.
//
// The fixture: two spreads with a page of 600 x 400 each, at y 0 and y 500,
// so the pasteboard is x 0..600, y -36..936 at 100%. The view is 400 x 300
// window pixels at (0, 0).
#include "../view/scrolling_view_test_support.h"
#include "doc/document_model.h"

#include <climits>
#include <cmath>

#include "public/interfaces/ILayoutScrollingInfo.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "window/ScrollBarLayoutSync.h"
#include "window/ScrollBarLayoutSyncObserver.h"
#include "subj/lazy_notifications.h"
#include "testkit/subject_spy.h"
#include "widgets/scroll_bar.h"
#include "testkit/host_hooks.h"

namespace layout_ui_utils_test {
namespace {

constexpr ClassID kSyncTestWidgetBoss{0xF0E7D1};
constexpr ClassID kSyncTestWidgetWithoutInfoBoss{0xF0E7D2};
constexpr ClassID kSyncTestSyncBoss{0xF0E7D3};

// The widgets as views that scroll (one with the scrolling information),
// and the plug-in's sync, as its resources define them.
void DefineSyncBosses(qvh::test::BossScopes& scopes) {
    scopes.Define({ScrollingViewDefinition(kSyncTestWidgetBoss, {IID_ILAYOUTSCROLLINGINFO}),
                   ScrollingViewDefinition(kSyncTestWidgetWithoutInfoBoss),
                   qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kScrollBarLayoutSyncBoss).As(kSyncTestSyncBoss)});
}

class ScrollBarSyncTest : public LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        DefineSyncBosses(fBosses);
        f = MakeSpreads("Bars", {{0, 0}, {0, 500}}, {600, 400});
        // The bars' ranges are counted from the spreads' own bounds: the
        // document keeps no pasteboard round its pages.
        InterfacePtr<IPasteboardPrefs> pasteboard(f.document->GetDocWorkSpace(), IID_IPASTEBOARDPREFS);
        ASSERT_TRUE(pasteboard);
        qvh::model::BuildingScope building(f.document);
        pasteboard->SetMargins({0, 0});
        qvh::test::MakeViewScrollBars(xBar, yBar, xData, yData);
        if (HasFatalFailure()) return;
        MakeView(kSyncTestWidgetBoss, true);
    }
    void TearDown() override {
        sync.reset();
        CloseView();
        xData.reset();
        yData.reset();
        xBar.reset();
        yBar.reset();
        LayoutUIUtilsTest::TearDown();
    }

    // The layout widget (showing the first spread when `withDocument`) and a
    // sync bound to it, as the layout panel binds them.
    void MakeView(ClassID boss, bool withDocument) {
        data = InterfacePtr<ILayoutControlData>(CreateObject2<ILayoutControlData>(boss));
        ASSERT_TRUE(data);
        if (withDocument) {
            data->SetDocument(f.document);
            data->SetSpread(f.Ref(f.spreads[0]), 0, 0);
        }
        view = InterfacePtr<IControlView>(data.get(), IID_ICONTROLVIEW);
        panorama = InterfacePtr<IPanorama>(data.get(), IID_IPANORAMA);
        ASSERT_TRUE(view && panorama);
        view->SetFrame({0, 0, 400, 300}, 0);
        panorama->ScrollViewCenterTo({200, 150}, 0);
        sync.reset(CreateObject2<IScrollBarPanoramaSync>(kSyncTestSyncBoss));
        ASSERT_TRUE(sync);
        sync->Init(xBar.get(), yBar.get(), panorama.get(), 0);
        observer = InterfacePtr<IObserver>(sync.get(), IID_IOBSERVER);
        ASSERT_TRUE(observer);
        qvh::FlushLazyNotifications();
    }
    void CloseView() {
        observer.reset();
        panorama.reset();
        view.reset();
        if (data) {
            data->DetachFromDocument();
            if (data->GetDocument()) data->SetDocument(nullptr);
        }
        data.reset();
    }
    ZQPoint Shown() const {
        const ZQPoint o = panorama->GetScrollOffset_neg();
        return {-o.x, -o.y};
    }
    void ScrollTo(ZQPoint leftTop) { panorama->ScrollTo_neg({-leftTop.x, -leftTop.y}, 1, nullptr); }
    // Makes the bars say something the panorama does not.
    void StaleBars() {
        xData->SetRange(0, 1);
        yData->SetRange(0, 1);
    }

    SpreadFixture f;
    InterfacePtr<IControlView> xBar, yBar, view;
    InterfacePtr<IScrollBarData> xData, yData;
    InterfacePtr<ILayoutControlData> data;
    InterfacePtr<IPanorama> panorama;
    InterfacePtr<IScrollBarPanoramaSync> sync;
    InterfacePtr<IObserver> observer;
};

TEST_F(ScrollBarSyncTest, InitHearsTheDocumentAndTheActiveSpreadLazily) {
    InterfacePtr<ISubject> document(f.document, IID_ISUBJECT);
    InterfacePtr<ISubject> widget(data.get(), IID_ISUBJECT);
    ASSERT_TRUE(document && widget);
    qvh::test::SubjectSpy documentSpy(document.get()), widgetSpy(widget.get());
    EXPECT_TRUE(documentSpy.Has(observer.get(), IID_ISPREADLIST, IID_IOBSERVER, kLazyAttachment))
        << documentSpy.Describe();
    EXPECT_TRUE(documentSpy.Has(observer.get(), kScrollBarDocumentProtocol, IID_IOBSERVER, kLazyAttachment));
    EXPECT_TRUE(widgetSpy.Has(observer.get(), IID_IACTIVESPREADPROTOCOL, IID_IOBSERVER, kLazyAttachment));
    // And, through the host's sync, the panorama and the bars immediately.
    EXPECT_TRUE(widgetSpy.Has(observer.get(), IID_IPANORAMA, IID_IOBSERVER, kImmediateAttachment));
    // The bars measure the pasteboard.
    EXPECT_EQ(xData->GetMaximum(), 200);
    EXPECT_EQ(yData->GetMaximum(), 672);
    EXPECT_EQ(yData->GetValue(), 36);

    // Nothing is left attached once the sync goes.
    sync.reset();
    observer.reset();
    EXPECT_EQ(documentSpy.CountFor(IID_ISPREADLIST), 0u) << documentSpy.Describe();
    EXPECT_EQ(widgetSpy.CountFor(IID_IACTIVESPREADPROTOCOL), 0u) << widgetSpy.Describe();
    EXPECT_EQ(widgetSpy.CountFor(IID_IPANORAMA), 0u) << widgetSpy.Describe();
}

TEST_F(ScrollBarSyncTest, DraggingABarRecordsTheScrollAndMovesTheView) {
    InterfacePtr<ILayoutScrollingInfo> info(data.get(), IID_ILAYOUTSCROLLINGINFO);
    ASSERT_TRUE(info);
    xData->BeginTracking();
    EXPECT_EQ(info->IsRecording(), 1u);
    xData->TrackTo(150);
    EXPECT_EQ(Shown(), (ZQPoint{150, 0}));
    EXPECT_EQ(xData->GetValue(), 150);
    xData->EndTracking();
    EXPECT_EQ(info->IsRecording(), 0u);
    // A click is a tracking of its own.
    yData->TrackTo(0);
    EXPECT_EQ(info->IsRecording(), 0u);
    EXPECT_EQ(Shown(), (ZQPoint{150, -36}));
    // A drag past the end stops at the pasteboard's edge.
    xData->TrackTo(1000);
    EXPECT_EQ(Shown().x, 200.0);
    EXPECT_EQ(xData->GetValue(), 200);
}

TEST_F(ScrollBarSyncTest, AViewWithoutScrollingInformationIgnoresTheDrag) {
    sync.reset();
    CloseView();
    MakeView(kSyncTestWidgetWithoutInfoBoss, true);
    xData->BeginTracking();
    xData->TrackTo(50);
    xData->EndTracking();
    EXPECT_EQ(Shown().x, 50.0);
}

TEST_F(ScrollBarSyncTest, APositionChangeOfNothingMovesNothing) {
    InterfacePtr<ISubject> widget(data.get(), IID_ISUBJECT);
    qvh::test::RecordingObserver heard;
    widget->AttachObserver(&heard, IID_IPANORAMA, IID_IOBSERVER);
    const ZQPoint before = Shown();
    ScrollBarValueChange same{40, 40, kHorizontalScrollBar};
    observer->Update(kScrollBarValueChangedMsg, nullptr, IID_ISCROLLBARDATA, &same);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(heard.ImmediateCount(), 0u);
    // A real change moves by the difference, handing on the record's axis.
    ScrollBarValueChange down{10, 70, kVerticalScrollBar};
    observer->Update(kScrollBarValueChangedMsg, nullptr, IID_ISCROLLBARDATA, &down);
    EXPECT_EQ(Shown(), (ZQPoint{before.x, before.y + 60}));
    EXPECT_EQ(heard.ImmediateCount(), 1u);
    widget->DetachObserver(&heard, IID_IPANORAMA, IID_IOBSERVER);
}

// The difference of two 32-bit positions does not fit 32 bits: it is kept at
// the largest move instead of wrapping round to a move the other way.
TEST_F(ScrollBarSyncTest, AHugePositionChangeMovesToTheEndWithoutWrapping) {
    ScrollBarValueChange huge{INT32_MIN, INT32_MAX, kHorizontalScrollBar};
    observer->Update(kScrollBarValueChangedMsg, nullptr, IID_ISCROLLBARDATA, &huge);
    EXPECT_EQ(Shown().x, 200.0);
    ScrollBarValueChange back{INT32_MAX, INT32_MIN, kHorizontalScrollBar};
    observer->Update(kScrollBarValueChangedMsg, nullptr, IID_ISCROLLBARDATA, &back);
    EXPECT_EQ(Shown().x, 0.0);
}

TEST_F(ScrollBarSyncTest, AResizeKeepsThePasteboardAgainstTheViewsEdges) {
    InterfacePtr<ISubject> widget(data.get(), IID_ISUBJECT);
    qvh::test::RecordingObserver heard;
    widget->AttachObserver(&heard, IID_IPANORAMA, IID_IOBSERVER);
    struct Case {
        const char* what;
        ZQReal scale;
        ZQPoint shown;     // the content point at the view's left top before
        ZQRect newFrame;   // laid out about the same centre
        ZQPoint shownAfter;
    } cases[] = {
        // The right end shown, the view widened (x 150..650): the right edges meet.
        {"wider at the right end", 1, {200, 0}, {0, 0, 500, 300}, {100, 0}},
        // The bottom end shown, the view made higher (y 586..986).
        {"higher at the bottom", 1, {0, 636}, {0, 0, 400, 400}, {0, 536}},
        // Still within the pasteboard (75, 75): nothing moves.
        {"inside", 1, {100, 100}, {0, 0, 450, 350}, {75, 75}},
        // Narrower than the view (x -400..1000): the horizontal offset never changes.
        {"narrow pasteboard", 0.5, {-100, 0}, {0, 0, 700, 300}, {-400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->SetFrame({0, 0, 400, 300}, 0);
        panorama->ScalePanorama(c.scale, c.scale);
        CPanorama* base = static_cast<CPanorama*>(panorama.get());
        // Placed without the layout's clamping, as a window shows it before the resize.
        base->CPanorama::ScrollTo_neg({-c.shown.x, -c.shown.y}, 1, nullptr);
        ASSERT_NEAR(Shown().x, c.shown.x, 1e-9);
        view->SetFrame(c.newFrame, 0);
        static_cast<CPanorama*>(panorama.get())->CPanorama::ScrollViewCenterTo(panorama->GetViewCenter());
        const ZQPoint o = panorama->GetScrollOffset_neg();
        const ZQPoint relaid = Shown();
        heard.Clear();
        sync->SizeChanged();
        EXPECT_NEAR(Shown().x, c.shownAfter.x, 1e-9);
        EXPECT_NEAR(Shown().y, c.shownAfter.y, 1e-9);
        // The sync's own move is not told to the panorama's observers.
        EXPECT_EQ(heard.ImmediateCount(), 0u);
        if (c.shownAfter.x == relaid.x && c.shownAfter.y == relaid.y) { EXPECT_EQ(panorama->GetScrollOffset_neg(), o); }
    }
    widget->DetachObserver(&heard, IID_IPANORAMA, IID_IOBSERVER);
}

TEST(ScrollBarLayoutSyncClamp, OneAxis) {
    struct Case {
        ZQReal o, lo, hi, extent, scale, expected;
    } cases[] = {
        {0, 0, 300, 400, 1, 0},       // fits: stays
        {-37, 0, 300, 400, 1, -37},   // fits, wherever it is
        {-200, 0, 600, 500, 1, -100}, // a gap after the far edge
        {20, 0, 600, 400, 1, 0},      // a gap before the near edge
        {-100, 0, 600, 400, 1, -100}, // inside
        {-100, 0, 600, 400, 0, -100}, // no usable scale: stays
        {-450, 0, 600, 400, 2, -400}, // a gap after the far edge at 200%
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ScrollBarLayoutSync::ClampOffsetAxis(c.o, c.lo, c.hi, c.extent, c.scale), c.expected, 1e-9)
            << c.o << " in " << c.lo << ".." << c.hi << " at " << c.scale;
}

TEST_F(ScrollBarSyncTest, AChangeOfTheActiveSpreadRefreshesTheBars) {
    StaleBars();
    data->SetSpread(f.Ref(f.spreads[1]), 0, 0);
    qvh::FlushLazyNotifications();
    EXPECT_EQ(xData->GetMaximum(), 200);
    EXPECT_EQ(yData->GetMaximum(), 672);
    // Each refreshing protocol, told straight to the observer.
    for (ZQIID protocol : {IID_ISPREADLIST, kScrollBarDocumentProtocol, IID_IMASTERSPREADLIST,
                           IID_IACTIVESPREADPROTOCOL}) {
        StaleBars();
        observer->LazyUpdate(nullptr, protocol, nullptr);
        EXPECT_EQ(xData->GetMaximum(), 200) << protocol.Get();
    }
}

TEST_F(ScrollBarSyncTest, AViewWithoutADocumentIsNotRefreshed) {
    sync.reset();
    CloseView();
    MakeView(kSyncTestWidgetBoss, false);
    StaleBars();
    observer->LazyUpdate(nullptr, IID_IACTIVESPREADPROTOCOL, nullptr);
    EXPECT_EQ(xData->GetMaximum(), 1);
}

TEST_F(ScrollBarSyncTest, AnUnexpectedLazyProtocolIsReported) {
    StaleBars();
    qvh::AssertionLog::Clear();
    observer->LazyUpdate(nullptr, IID_IPANORAMA, nullptr);
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u);
    EXPECT_NE(qvh::test::AssertionTexts().find("Unexpected message ID."), std::string::npos);
    EXPECT_EQ(xData->GetMaximum(), 1);
}

} // namespace
} // namespace layout_ui_utils_test
