// The layout control view's paint: the area to paint, the merge with the
// controller's regions, the paths that draw nothing, and the OpenGL child.
#include <memory>
#include <optional>

#include "layout_control_view_test_support.h"
#include "session/application.h"
#include "session/session_data.h"
#include "toolkit/ui_window.h"
#include "testkit/host_hooks.h"

namespace control_view_test {
namespace {

// Session data entry that these tests expect to hold uint16 1 while a paint pass draws, and to be
// gone once QL_Draw returns, including when it returns early.
constexpr QuorvaneSessionDataStoreKeyType kPaintingKey = 20;

// The alternative index is tested first because boost::get on a reference throws when the variant
// holds another type; an absent or differently typed value therefore reads as not set.
bool PaintingKeySet() {
    const QuorvaneSessionDataValue value = QuorvaneSessionDataManager::Instance().GetValue(kPaintingKey);
    return value.which() == 3 && boost::get<uint16>(value) == 1;
}
// Index 0 is the variant's first alternative, which the tests take as no value stored under the
// key.
bool PaintingKeyAbsent() {
    return QuorvaneSessionDataManager::Instance().GetValue(kPaintingKey).which() == 0;
}

// The session's drawing context, with a hook run when a window is recorded
// (that is, while a paint pass draws through the offscreens).
class HookedDrawingContext : public CZQUnknown<ISessionDrawingContext>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Mode, window and count are stored before the hook runs, so a hook that queries the context
    // already sees the window being recorded.
    void RecordDrawingWindow(int32_t mode, IZQUnknown* window) override {
        fMode = mode;
        fWindow = window;
        ++fRecords;
        if (Hook()) Hook()();
    }
    // The record count is left alone, so a test can still tell after the pass that a window was
    // recorded.
    void ResetDrawingWindow(IZQUnknown*) override {
        fMode = kNoDrawingMode;
        fWindow = nullptr;
    }
    int32_t GetDrawingMode() const override { return fMode; }
    IZQUnknown* GetDrawingWindow() const override { return fWindow; }
    int32_t GetRecordCount() const override { return fRecords; }
    // Static because the session boss creates the context through a factory and the tests never
    // hold the instance. It outlives a test, and the hooks capture test locals by reference, so
    // TearDown has to empty it.
    static std::function<void()>& Hook() {
        static std::function<void()> hook;
        return hook;
    }

private:
    int32_t fMode = kNoDrawingMode;
    // A plain pointer without a reference: meaningful only between the record and the reset, while
    // the caller keeps the window alive.
    IZQUnknown* fWindow = nullptr;
    int32_t fRecords = 0;
};

// Factory pair for an implementation override that yields no object, so a query for the interface
// on the session comes back empty.
IZQUnknown* CreateNothing(IZQUnknown*) { return nullptr; }
void DestroyNothing(IZQUnknown*) {}

// Takes ownership of the region and deletes it, so callers pass a fresh copy and must not use the
// handle afterwards.
std::vector<RECT> RectsOf(HRGN region) {
    std::vector<RECT> rects;
    GetRegionRectData(region, rects);
    DeleteObject(region);
    return rects;
}

class LayoutControlViewPaintTest : public LayoutControlViewTest {
protected:
    // The view can only be created after the base SetUp has defined the test bosses. Settling
    // comes last so that whatever showing the spread invalidated does not end up in the exact
    // boxes the tests compare.
    void SetUp() override {
        LayoutControlViewTest::SetUp();
        fDocument = NewDocument();
        fView.emplace();
        ASSERT_NE(fView->impl, nullptr);
        fView->Show(FirstSpread(fDocument));
        Settle();
    }
    // The default scale factor and the hook are shared by all tests, so both are put back here.
    // The window goes before the view it holds, and both go before the base ends the host and
    // checks that no regions leaked.
    void TearDown() override {
        qelui::ui::UI_Window::SetDefaultScaleFactor(1.0f);
        HookedDrawingContext::Hook() = nullptr;
        fWindow.reset();
        fView.reset();
        LayoutControlViewTest::TearDown();
    }
    // Nothing accumulated, nothing asked of the view.
    void Settle() {
        fView->controller->ClearContentRegion();
        fView->controller->ClearOverlayRegion();
        if (auto* base = dynamic_cast<AbstractControlView*>(fView->get())) base->ClearInvalidations();
    }
    // Each call paints through a fresh 400 by 300 drawer whose clip is the area to paint, in the
    // view's own coordinates.
    void Paint(float l, float t, float r, float b) {
        TestDrawer drawer;
        drawer.Clip(l, t, r, b);
        fView->impl->QL_Draw(drawer.get());
    }
    // Puts the view in a window and makes that window the front one.
    void InFrontWindow() {
        fWindow = std::make_unique<Window>(fView->get());
        fWindow->Front();
    }
    InterfacePtr<ISessionDrawingContext> DrawingContext() const {
        return InterfacePtr<ISessionDrawingContext>(GetExecutionContextSession(), IID_ISESSIONDRAWINGCONTEXT);
    }

    IDocument* fDocument = nullptr;
    // Optional, so that the view is built in SetUp once the host is running rather than with the
    // fixture object.
    std::optional<LayoutView> fView;
    std::unique_ptr<Window> fWindow;
};

// --- The area to paint ------------------------------------------------------------

struct ScaleCase {
    ZQReal scale;
    RECT merged;
};

class LayoutControlViewScaleTest : public LayoutControlViewPaintTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(LayoutControlViewScaleTest, OnlyAScaleOfOneAndAHalfGrowsTheAreaByOneUnit) {
    // TestWindow has no UI window and always reports a scale of 1.0, so the scale under test comes
    // from the toolkit's default.
    ASSERT_TRUE(qelui::ui::UI_Window::SetDefaultScaleFactor(static_cast<float>(GetParam().scale)));
    InFrontWindow();
    // Guards the cases that expect no growth: if the view did not pick up the scale, they would
    // pass without testing anything.
    ASSERT_FLOAT_EQ(QV::os_utils::GetViewScaleFactorReal(fView->get()), static_cast<float>(GetParam().scale));
    fView->controller->EnableUpdates(0);  // the merged area goes back to the overlay region
    Paint(10, 10, 20, 20);
    EXPECT_EQ(fView->OverlayBox(), GetParam().merged);
}

// 1.25 and 2.0 show that the growth is tied to 1.5 itself, not to fractional scales or to scales
// above one. At 1.5 each edge moves out by one: 10 becomes 9 and 20 becomes 21.
INSTANTIATE_TEST_SUITE_P(Scales, LayoutControlViewScaleTest,
                         testing::Values(ScaleCase{1.0, {10, 10, 20, 20}}, ScaleCase{1.25, {10, 10, 20, 20}},
                                         ScaleCase{1.5, {9, 9, 21, 21}}, ScaleCase{2.0, {10, 10, 20, 20}}));

TEST_F(LayoutControlViewPaintTest, TheAreaIsInWindowPixelsOfTheView) {
    // The view sits at (30, 40) of its window: the drawer's space is the view's own.
    InFrontWindow();
    // The size stays 400 by 300, so only the origin changes. The clip (10, 10, 20, 20) shifted by
    // (30, 40) gives the expected (40, 50, 50, 60).
    fView->get()->SetFrame({30, 40, 430, 340}, 0);
    Settle();
    fView->controller->EnableUpdates(0);
    Paint(10, 10, 20, 20);
    EXPECT_EQ(fView->OverlayBox(), (RECT{40, 50, 50, 60}));
}

// With updates disabled, the painted area and both accumulated regions are joined and kept as the
// overlay region, so nothing that was due for painting is lost while drawing is off.
TEST_F(LayoutControlViewPaintTest, UpdatesDisabledHandTheMergedAreaToTheOverlayRegion) {
    layout_view_test::OwnedRegions regions;
    fView->controller->InvalidateContentRegion(regions.Rect(300, 200, 500, 450), false);  // partly outside the view
    fView->controller->InvalidateOverlayRegion(regions.Rect(50, 50, 60, 60), false);
    fView->controller->EnableUpdates(0);
    // The count is cumulative for the session's context, so the test compares it with a value
    // taken just before the paint.
    const int32 records = DrawingContext()->GetRecordCount();

    Paint(10, 10, 20, 20);

    HRGN expected = CreateRectRgn(10, 10, 20, 20);
    HRGN more = CreateRectRgn(50, 50, 60, 60);
    CombineRgn(expected, expected, more, RGN_OR);
    DeleteObject(more);
    more = CreateRectRgn(300, 200, 400, 300);  // clipped to the view
    CombineRgn(expected, expected, more, RGN_OR);
    DeleteObject(more);
    // Compared as regions, not as boxes: the box of the three separate rectangles would be (10,
    // 10, 400, 300) and would hide a wrongly filled gap. The copy belongs to the test and is
    // deleted below.
    HRGN overlay = fView->controller->CopyOverlayRegion();
    EXPECT_TRUE(EqualRgn(overlay, expected)) << testing::PrintToString(RectsOf(fView->controller->CopyOverlayRegion()));
    DeleteObject(overlay);
    DeleteObject(expected);
    // Nothing was drawn: no window was recorded as drawing.
    EXPECT_EQ(DrawingContext()->GetRecordCount(), records);
    EXPECT_EQ(fView->PaintPasses(), 1);
}

TEST_F(LayoutControlViewPaintTest, AnEmptyClipMergesAndDrawsNothing) {
    fView->controller->EnableUpdates(0);
    // The key is planted beforehand, so its absence afterwards proves that the paint removes it
    // even when it leaves early on an empty clip.
    QuorvaneSessionDataManager::Instance().Insert(kPaintingKey, QuorvaneSessionDataValue(uint16{1}));
    Paint(10, 10, 10, 10);
    EXPECT_EQ(fView->OverlayBox(), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(fView->PaintPasses(), 0);
    EXPECT_TRUE(PaintingKeyAbsent());
}

TEST_F(LayoutControlViewPaintTest, AViewWithoutSpreadDrawsNothingAndKeepsBothRegions) {
    LayoutView blank;  // shows nothing
    // A null rectangle stands for the whole view. Both regions are filled and their boxes noted
    // first, so that the paint has something it could wrongly clear.
    blank.controller->InvalidateContentRect(nullptr, false);
    blank.controller->InvalidateOverlayRect(nullptr, false);
    const RECT content = blank.ContentBox();
    const RECT overlay = blank.OverlayBox();
    const int32 records = DrawingContext()->GetRecordCount();

    // The Paint helper always targets the fixture's view, so this one is driven by hand.
    TestDrawer drawer;
    drawer.Clip(0, 0, 100, 100);
    blank->QL_Draw(drawer.get());

    EXPECT_EQ(blank.ContentBox(), content);
    EXPECT_EQ(blank.OverlayBox(), overlay);
    EXPECT_EQ(blank.PaintPasses(), 0);
    EXPECT_EQ(DrawingContext()->GetRecordCount(), records);
}

TEST_F(LayoutControlViewPaintTest, WithoutOffscreensThePassDrawsNothingAndClearsNothing) {
    // The offscreen cache and the renderer are not there yet: the pass goes
    // to the offscreens, finds none, and the controller keeps its regions.
    InFrontWindow();
    fView->controller->InvalidateContentRect(nullptr, false);
    layout_view_test::OwnedRegions regions;
    fView->controller->InvalidateOverlayRegion(regions.Rect(5, 5, 15, 15), false);
    const int32 records = DrawingContext()->GetRecordCount();

    Paint(0, 0, 50, 50);

    // One more record shows that the pass got as far as drawing, unlike the cases that stop
    // earlier and leave the count unchanged.
    EXPECT_EQ(DrawingContext()->GetRecordCount(), records + 1);
    EXPECT_EQ(DrawingContext()->GetDrawingMode(), ISessionDrawingContext::kNoDrawingMode) << "reset after the pass";
    EXPECT_EQ(fView->ContentBox(), fView->get()->GetBBox());
    EXPECT_EQ(fView->OverlayBox(), (RECT{5, 5, 15, 15}));
    EXPECT_FALSE(fView->impl->IsDrawing());
    EXPECT_EQ(fView->PaintPasses(), 1);
}

TEST_F(LayoutControlViewPaintTest, WithTheSecondFlagOffNothingIsDrawnOrCleared) {
    InFrontWindow();
    layout_view_test::OwnedRegions regions;
    fView->controller->InvalidateOverlayRegion(regions.Rect(5, 5, 15, 15), false);
    // The pass stops before it records a window, yet it still ends and is counted, and the overlay
    // region stays for a later paint.
    fView->controller->SetSecondFlag(0);
    const int32 records = DrawingContext()->GetRecordCount();
    Paint(0, 0, 50, 50);
    EXPECT_EQ(DrawingContext()->GetRecordCount(), records);
    EXPECT_EQ(fView->OverlayBox(), (RECT{5, 5, 15, 15}));
    EXPECT_EQ(fView->PaintPasses(), 1);
}

TEST_F(LayoutControlViewPaintTest, HeldScreenUpdatesStopThePaint) {
    // Disabled updates would normally move the painted area to the overlay region; the empty box
    // below shows that held screen updates end the paint before that merge.
    fView->controller->EnableUpdates(0);
    qvh::Application::SetScreenUpdatesHeld(true);
    Paint(10, 10, 20, 20);
    // Released before the checks, as the hold belongs to the application and not to this view.
    qvh::Application::SetScreenUpdatesHeld(false);
    EXPECT_EQ(fView->OverlayBox(), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(fView->PaintPasses(), 0);
    EXPECT_TRUE(PaintingKeyAbsent());
}

TEST_F(LayoutControlViewPaintTest, NilDrawerIsReportedAndTheKeyRemoved) {
    fView->impl->QL_Draw(nullptr);
    EXPECT_EQ(qvh::AssertionLog::Count("nil drawer"), 1);
    EXPECT_TRUE(PaintingKeyAbsent());
}

// --- The window that draws --------------------------------------------------------

class LayoutControlViewHookedPaintTest : public LayoutControlViewPaintTest {
protected:
    void SetUp() override {
        // The session boss is made with the host, so the replacement comes first.
        fOverride.emplace(kSessionDrawingContextImpl, &CreateImplementation<HookedDrawingContext>,
                          &DestroyImplementation<HookedDrawingContext>);
        LayoutControlViewPaintTest::SetUp();
    }
    // Reverse order of SetUp: the override stays in place until the base teardown is done, so
    // contexts made by its factory are also destroyed by its counterpart.
    void TearDown() override {
        LayoutControlViewPaintTest::TearDown();
        fOverride.reset();
    }
    std::optional<qvh::test::ScopedImplementationOverride> fOverride;
};

TEST_F(LayoutControlViewHookedPaintTest, TheFrontViewRecordsItsWindowWithModeZeroAndKeyTwentyIsSetMeanwhile) {
    InFrontWindow();
    bool keySet = false;
    // A start value that the hook has to overwrite; if no window were recorded, the checks after
    // the paint would fail.
    int32 mode = -2;
    IZQUnknown* window = nullptr;
    HookedDrawingContext::Hook() = [&] {
        keySet = PaintingKeySet();
        mode = DrawingContext()->GetDrawingMode();
        window = DrawingContext()->GetDrawingWindow();
    };
    Paint(0, 0, 50, 50);
    EXPECT_TRUE(keySet);
    EXPECT_EQ(mode, ISessionDrawingContext::kFrontWindowMode);
    InterfacePtr<IWindow> expected(fWindow->boss.get(), IID_IWINDOW);
    EXPECT_EQ(window, expected.get());
    EXPECT_TRUE(PaintingKeyAbsent());
}

// Only fWindow is made the front window, so the session's context names the fixture's view while
// the other view paints. The hook reads the mode during the pass, since it is reset afterwards.
TEST_F(LayoutControlViewHookedPaintTest, AViewThatIsNotInFrontRecordsModeOne) {
    InFrontWindow();
    LayoutView other;
    other.Show(FirstSpread(fDocument));
    Window otherWindow(other.get());  // not the front one
    int32 mode = -2;
    HookedDrawingContext::Hook() = [&] { mode = DrawingContext()->GetDrawingMode(); };
    TestDrawer drawer;
    drawer.Clip(0, 0, 50, 50);
    other->QL_Draw(drawer.get());
    EXPECT_EQ(mode, ISessionDrawingContext::kOtherWindowMode);
}

TEST_F(LayoutControlViewHookedPaintTest, APaintInsideAPaintInvalidatesTheWholeViewAndDrawsNothing) {
    InFrontWindow();
    int reentered = 0;
    bool drawingInside = false;
    HookedDrawingContext::Hook() = [&] {
        // Lets only the first recording start an inner paint. If the inner paint did reach the
        // recording, this stops endless recursion and the count becomes 2.
        if (reentered++) return;
        drawingInside = fView->impl->IsDrawing();
        Paint(0, 0, 20, 20);
    };
    Paint(0, 0, 50, 50);
    EXPECT_TRUE(drawingInside);
    EXPECT_EQ(reentered, 1) << "the inner paint did not draw";
    // The inner paint covered only (0, 0, 20, 20), yet the whole view is marked, so a later paint
    // redraws everything. The outer pass does not clear this, as it finds no offscreens.
    EXPECT_EQ(fView->ContentBox(), fView->get()->GetBBox());
    EXPECT_EQ(LayoutView::TakeBox(fView->controller->TakePendingContentRegion()), fView->get()->GetBBox())
        << "with a pending copy";
    EXPECT_EQ(fView->PaintPasses(), 1) << "only the outer pass ended";
    EXPECT_FALSE(fView->impl->IsDrawing());
    EXPECT_TRUE(PaintingKeyAbsent());
}

class LayoutControlViewNoDrawingContextTest : public LayoutControlViewPaintTest {
protected:
    // The override must be in place before the base SetUp creates the host, because the session
    // boss takes its implementations then.
    void SetUp() override {
        fOverride.emplace(kSessionDrawingContextImpl, &CreateNothing, &DestroyNothing);
        LayoutControlViewPaintTest::SetUp();
    }
    void TearDown() override {
        LayoutControlViewPaintTest::TearDown();
        fOverride.reset();
    }
    std::optional<qvh::test::ScopedImplementationOverride> fOverride;
};

TEST_F(LayoutControlViewNoDrawingContextTest, ASessionWithoutDrawingContextIsReportedAndThePaintGoesOn) {
    ASSERT_FALSE(DrawingContext());
    InFrontWindow();
    Paint(0, 0, 50, 50);
    // A single paint gives exactly two reports, and the pass still runs to its end.
    EXPECT_EQ(qvh::AssertionLog::Count("Failed to find context on the session boss"), 2);
    EXPECT_EQ(fView->PaintPasses(), 1);
}

// --- The OpenGL child ------------------------------------------------------------

TEST_F(LayoutControlViewPaintTest, WithoutTheOpenGLChildFrameAndRedrawOnlyReachTheBase) {
    auto* base = dynamic_cast<AbstractControlView*>(fView->get());
    fView->get()->SetFrame({10, 20, 110, 70}, 0);
    EXPECT_EQ(fView->get()->GetFrame(), (ZQRect{10, 20, 110, 70}));
    // Drops anything the frame change recorded, so that the single entry below can only come from
    // ForceRedraw.
    base->ClearInvalidations();
    fView->get()->ForceRedraw(nullptr, 0);
    ASSERT_EQ(base->Invalidations().size(), 1u);
    EXPECT_EQ(base->Invalidations()[0].kind, ControlViewInvalidation::Kind::kForceRedraw);
}

TEST_F(LayoutControlViewPaintTest, TheOpenGLChildCoversTheViewAndIsRedrawnWithIt) {
    InterfacePtr<IControlView> child(CreateObject2<IControlView>(kHostWidgetBoss));
    InterfacePtr<IPanelControlData> panel = fView->Query<IPanelControlData>();
    // The view finds its OpenGL child by this widget ID in its own panel, so adding the widget is
    // all the setup needed.
    panel->AddWidget(child.get(), kOpenGLWidgetID);
    auto* childBase = dynamic_cast<AbstractControlView*>(child.get());

    fView->get()->SetFrame({10, 20, 110, 70}, 0);
    // The child takes the view's size at the origin of the view's space: 110 - 10 = 100 wide and
    // 70 - 20 = 50 high.
    EXPECT_EQ(child->GetFrame(), (ZQRect{0, 0, 100, 50}));

    childBase->ClearInvalidations();
    HRGN region = CreateRectRgn(1, 2, 3, 4);
    fView->get()->ForceRedraw(region, 0);
    // The region remains the caller's after ForceRedraw; the fixture's leak check would fail
    // without this.
    DeleteObject(region);
    ASSERT_EQ(childBase->Invalidations().size(), 1u);
    EXPECT_EQ(childBase->Invalidations()[0].kind, ControlViewInvalidation::Kind::kForceRedraw);
    EXPECT_EQ(childBase->Invalidations()[0].immediate, 0);

    // Held screen updates: neither the view nor the child is asked.
    childBase->ClearInvalidations();
    auto* base = dynamic_cast<AbstractControlView*>(fView->get());
    base->ClearInvalidations();
    qvh::Application::SetScreenUpdatesHeld(true);
    fView->get()->ForceRedraw(nullptr, 0);
    qvh::Application::SetScreenUpdatesHeld(false);
    EXPECT_TRUE(childBase->Invalidations().empty());
    EXPECT_TRUE(base->Invalidations().empty());
    panel->RemoveWidget(child.get());
}

// --- Matrices ---------------------------------------------------------------------

TEST(LayoutControlViewMatrices, SameLinearPartsGiveThePureTranslation) {
    // The linear parts differ by only 1e-9 and count as equal, so the result has an exact identity
    // there and just the difference of the translations: 15 - 10 = 5 and 5 - 20 = -15.
    const ZQMatrix a{2, 0, 0, 2, 10, 20};
    const ZQMatrix b{2, 0, 0, 2 + 1e-9, 15, 5};
    EXPECT_EQ(QLLayoutControlView::ComputeRelativeMatrix(a, b), (ZQMatrix{1, 0, 0, 1, 5, -15}));
}

TEST(LayoutControlViewMatrices, OtherwiseAPointGoesThroughTheFirstsInverseThenTheSecond) {
    const ZQMatrix a{2, 0, 0, 4, 10, 20};
    const ZQMatrix b{1, 0, 0, 1, 3, 3};
    const ZQMatrix r = QLLayoutControlView::ComputeRelativeMatrix(a, b);
    // The inverse of the first matrix takes (12, 24) back to (1, 1), and the second adds 3 to give
    // (4, 4). The opposite order would give (2.5, 1.75), so the test pins the order too.
    const ZQPoint p = r.Transform(ZQPoint{12, 24});  // a maps (1, 1) to (12, 24)
    EXPECT_DOUBLE_EQ(p.x, 4);
    EXPECT_DOUBLE_EQ(p.y, 4);
}

struct CaretCase {
    ZQMatrix d;
    FloatMatrix3x3 expected;
};
class LayoutControlViewCaretTransform : public testing::TestWithParam<CaretCase> {};

TEST_P(LayoutControlViewCaretTransform, ScaleThenTranslationWithoutRotation) {
    EXPECT_EQ(QLLayoutControlView::CaretTransform(GetParam().d), GetParam().expected);
}

// The 3x3 matrices keep the translation in the last row. In the third case 7 and -3 stay unscaled
// because the scale is applied first; translating first would give 14 and -9.
INSTANTIATE_TEST_SUITE_P(
    Matrices, LayoutControlViewCaretTransform,
    testing::Values(CaretCase{{1, 0, 0, 1, 0, 0}, IdentityFloatMatrix3x3()},
                    CaretCase{{1, 0, 0, 1, 7, -3}, TranslationFloatMatrix3x3(7, -3)},
                    CaretCase{{2, 0, 0, 3, 7, -3}, {2, 0, 0, 0, 3, 0, 7, -3, 1}},
                    // A rotation by 90 degrees carries its scale (1) but not the rotation.
                    CaretCase{{0, 1, -1, 0, 4, 5}, TranslationFloatMatrix3x3(4, 5)}));

} // namespace
} // namespace control_view_test
