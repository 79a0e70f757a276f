// The GPU paint of a layout view, through its real OpenGL surface: the
// compositor of the imaging library on OpenGL (Mesa's llvmpipe through EGL
// here) draws what the renderer draws into its layer port, and the pixels
// read back into the window are compared with what the processor draws.
//
// The recording compositor logs every call with its arguments, so that the
// passes, their nesting and their changed areas can be read as tables; its
// faults (a declined pass, a full-window pass, a layer port's error, the
// compositor's error, no OpenGL context, a refused layer port) are those a
// driver brings.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../gpu/gpu_test_support.h"
#include "gpu_window_test_support.h"
#include "private/imaging/TYVGlue.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/IZEBDocumentCtxData.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "render/LayoutRenderer.h"
#include "window/LayoutOpenGLWidget.h"
#include "gfx/gruser.h"
#include "imaging/imaging_host.h"
#include "runtime/event_loop.h"
#include "runtime/timer.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/panorama.h"
#include "widgets/panel_control_data.h"
#include "win/document_window.h"
#include "session/gpu_info.h"
#include "session/usage_log.h"
#include "toolkit/ui_window.h"
#include "widgets/draw_flags_utils.h"
#include "win/windows_system.h"
#include "testkit/host_hooks.h"

namespace open_window_test {
namespace {

using Pixels = std::vector<uint32_t>;

class GPUPaintTest : public GPUWindowTest {
protected:
    void SetUp() override {
        GPUWindowTest::SetUp();
        if (HasFatalFailure()) return;
        qvh::model::ItemSpec box;
        box.kind = "rectangle";
        box.bounds = {300, 400, 520, 700};
        box.fill = ItemColor::RGB(0xCC6633);
        AddItem(box);
        OpenGPUWindow();
        if (HasFatalFailure()) return;
        InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
        surface = panel ? panel->FindWidget(kLayoutOpenGLViewWidgetID) : nullptr;
        ASSERT_TRUE(surface);
        Paint();
        qvh::UsageLog::ClearEvents();
        qvh::AssertionLog::Clear();
        if (CScrollDrawFlagsUtils* flags = qvh::test::HostScrollDrawFlags()) fScrollFlags = flags->GetScrollFlags();
    }
    void TearDown() override {
        if (CScrollDrawFlagsUtils* flags = qvh::test::HostScrollDrawFlags()) flags->SetScrollFlags(fScrollFlags);
        qvh::test::SetCompositorFault(qvh::test::CompositorFault::kNone);
        qvh::test::SetCompositorRecording(false);
        qvh::test::SetImagingErrorsThrow(false);
        GPUWindowTest::TearDown();
    }

    // The whole view drawn again: its content invalid, and painted.
    void RepaintAll() {
        InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
        controller->InvalidateContentRegion(nullptr, true);
        Paint();
    }

    // What the processor draws of the view now (the GPU put back after).
    Pixels ProcessorPixels() {
        renderer->SetGPUEnabled(0, 1);
        RepaintAll();
        Pixels pixels = ViewPixels();
        renderer->SetGPUEnabled(1, 1);
        return pixels;
    }
    Pixels GPUPixels() {
        BlackenView();
        RepaintAll();
        return ViewPixels();
    }
    static int FallbackEvents() {
        int count = 0;
        for (const qvh::UsageLogEvent& e : qvh::UsageLog::Events())
            if (e.value == "FallbackToCPU") ++count;
        return count;
    }
    // The calls of the recording compositor that name `what`.
    static std::vector<std::string> Calls(const std::string& what = "") {
        std::vector<std::string> calls;
        for (const std::string& c : qvh::test::CompositorCalls())
            if (what.empty() || c.find(what) != std::string::npos) calls.push_back(c);
        return calls;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        return text;
    }

    IControlView* surface = nullptr;
    uint32 fScrollFlags = 0;
};

// Where two pictures differ: the count and the box of the differing pixels,
// and the largest difference of a channel.
struct Difference {
    int count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    int largest = 0;
};

Difference Compare(const Pixels& a, const Pixels& b, int width) {
    Difference d;
    d.left = width, d.top = 1 << 30;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        ++d.count;
        d.left = std::min(d.left, x), d.top = std::min(d.top, y);
        d.right = std::max(d.right, x + 1), d.bottom = std::max(d.bottom, y + 1);
        for (int shift = 0; shift < 32; shift += 8)
            d.largest = std::max(d.largest, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    }
    return d;
}

TEST_F(GPUPaintTest, TheViewDrawsOnTheGPUThroughItsOpenGLSurfaceAndShowsWhatTheProcessorDraws) {
    ASSERT_EQ(renderer->IsGPUActive(), 1);
    EXPECT_TRUE(surface->IsVisible(0));
    auto* widget = dynamic_cast<LayoutOpenGLWidget*>(surface);
    ASSERT_TRUE(widget && widget->GetCompositor());
    EXPECT_EQ(renderer->GetGfxCache(), widget->GetCompositor());
    const Pixels processor = ProcessorPixels();
    const Pixels gpu = GPUPixels();
    ASSERT_EQ(gpu.size(), processor.size());
    const RECT box = view->GetBBox();
    const Difference d = Compare(gpu, processor, box.right - box.left - 1);
    EXPECT_EQ(d.count, 0) << "differ in " << d.count << " pixels within [" << d.left << "," << d.top << ","
                          << d.right << "," << d.bottom << "), by at most " << d.largest;
    EXPECT_EQ(FallbackEvents(), 0);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(GPUPaintTest, TheWindowsTitlesSayTheViewDrawsOnTheGPUUntilItFallsBack) {
    ASSERT_EQ(renderer->IsGPUActive(), 1);
    auto titles = [&] {
        IDocumentPresentation::PresentationList list{window};
        window->SetTitlesOfSameContent(list.begin(), list.end());
        ZQString shortTitle, menuTitle, fullTitle;
        window->GetPresentationLabels(&shortTitle, &menuTitle, &fullTitle);
        return std::vector<std::string>{shortTitle.GetUTF8String(), fullTitle.GetUTF8String()};
    };
    for (const std::string& title : titles()) EXPECT_NE(title.find(" (GPU Preview)"), std::string::npos) << title;
    renderer->EnterGPUContext();
    ASSERT_EQ(renderer->HasFallenBackToCPU(), 1);
    for (const std::string& title : titles()) EXPECT_EQ(title.find("GPU"), std::string::npos) << title;
    renderer->LeaveGPUContext();
}

TEST_F(GPUPaintTest, APaintIsOnePassWhoseLayerDrawingNestsInsideIt) {
    qvh::test::SetCompositorRecording(true);
    RepaintAll();
    const std::vector<std::string> calls = Calls();
    // One pass of the view paint's mode; inside it the background's ZEB
    // composition, the spreads' layer port, and the cached image before the
    // (empty) overlays; the pass ends last.
    std::vector<std::string> kinds;
    for (const std::string& c : calls) kinds.push_back(c.substr(0, c.find(' ')));
    const std::vector<std::string> expected = {"StartCompositing", "StartZEBCompositing", "EndZEBCompositing",
                                               "GetLayerPort",     "CompositeLayerPort",  "CacheCompositorImage",
                                               "EndCompositing"};
    EXPECT_EQ(kinds, expected) << Joined(calls);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().find("StartCompositing mode=12 "), 0u) << calls.front();
    EXPECT_EQ(layoutRenderer->GetGfxCompositor().CompositionCount(), 0);
    EXPECT_EQ(layoutRenderer->GetGfxCompositor().ZEBCompositionCount(), 0);
}

TEST_F(GPUPaintTest, ChangedAreasAreTheRegionsRectanglesGrownByAPixelInDevicePixels) {
    const RECT box = view->GetBBox();
    struct Case {
        RECT rect;   // window pixels
        bool viewRelative;
        float scale;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{box.left + 10, box.top + 20, box.left + 30, box.top + 40}, true, 1.0f, "[9,19,31,41]"},
        {{box.left + 10, box.top + 20, box.left + 30, box.top + 40}, true, 2.0f, "[18,38,62,82]"},
        // 1.5: the device edges of (9, 19, 12, 22) are 13.5, 28.5, 18 and 33, truncated.
        {{box.left + 10, box.top + 20, box.left + 11, box.top + 21}, true, 1.5f, "[13,28,18,33]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ASSERT_TRUE(ui->SetScaleFactor(c.scale));
        Paint();
        HRGN region = CreateRectRgnIndirect(&c.rect);
        qvh::test::SetCompositorRecording(true);
        // The changed area as the compositor receives it: a dirty area of
        // other code's drawing.
        uint8_t full = 9;
        ASSERT_EQ(renderer->AddGfxCacheDirtyArea(region, &full), 1);
        renderer->SetGfxCacheEnabled(0);
        const std::vector<std::string> starts = Calls("StartCompositing");
        ASSERT_EQ(starts.size(), 1u);
        // The grow is the zoom's pixel plus one, truncated; at the fitted
        // zoom (below 100%) that is one window pixel.
        EXPECT_NE(starts[0].find("area=" + c.expected + " "), std::string::npos) << starts[0];
        DeleteObject(region);
    }
}

TEST_F(GPUPaintTest, PassesNestByCountAndOnlyTheOutermostTalksToTheCompositor) {
    const RECT box = view->GetBBox();
    const RECT r{box.left + 5, box.top + 5, box.left + 50, box.top + 50};
    HRGN region = CreateRectRgnIndirect(&r);
    qvh::test::SetCompositorRecording(true);
    struct Step {
        const char* name;
        std::function<void()> run;
        int count;        // composition count afterwards
        size_t calls;     // compositor calls so far
    };
    uint8_t full = 7;
    const std::vector<Step> steps = {
        {"open a dirty area", [&] { EXPECT_EQ(renderer->AddGfxCacheDirtyArea(region, &full), 1); }, 1, 1},
        {"a second one inside it", [&] {
             full = 7;
             EXPECT_EQ(renderer->AddGfxCacheDirtyArea(region, &full), 1);
             EXPECT_EQ(full, 7) << "needs-full-window left as it was";
         }, 2, 1},
        {"the view's paint inside them invalidates instead",
         [&] { renderer->DrawSelection(region); }, 2, 1},
        {"the spreads need two passes open at most", [&] { renderer->DrawInvalidRegion(region, 0); }, 2, 1},
        {"end the inner one", [&] { renderer->SetGfxCacheEnabled(0); }, 1, 1},
        {"draw into it", [&] {
             renderer->DrawGfxCacheToPort(region, [](IGraphicsContext*) {});
         }, 1, 4},
        {"end the outer one", [&] { renderer->SetGfxCacheEnabled(1); }, 0, 5},
        {"an end without a pass", [&] { renderer->SetGfxCacheEnabled(0); }, 0, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        EXPECT_EQ(layoutRenderer->GetGfxCompositor().CompositionCount(), s.count);
        EXPECT_EQ(Calls().size(), s.calls) << Joined(Calls());
    }
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1], "CacheCompositorImage");
    EXPECT_EQ(calls[2], "StartZEBCompositing options=0");
    EXPECT_EQ(calls[3], "EndZEBCompositing");
    EXPECT_EQ(calls[4].find("EndCompositing area=["), 0u) << "with the compositor's own changed area: " << calls[4];
    // The paint that came inside the passes waits in the overlay region.
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    HRGN overlay = controller->CopyOverlayRegion();
    RECT overlayBox{};
    GetRgnBox(overlay, &overlayBox);
    EXPECT_EQ(overlayBox.left, r.left);
    DeleteObject(overlay);
    DeleteObject(region);
}

TEST_F(GPUPaintTest, ADeclinedPassDrawsNothingAndLeavesTheContentRegionForTheNextPaint) {
    const Pixels before = ViewPixels();
    // A change of the document the declined pass cannot show.
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    qvh::test::SetCompositorFault(qvh::test::CompositorFault::kDecline);
    qvh::test::SetCompositorRecording(true);
    BlackenView();
    RepaintAll();
    // The platform window keeps its pixels: the view shows what it showed.
    EXPECT_EQ(ViewPixels(), before);
    const Pixels black = before;
    EXPECT_EQ(Calls("StartZEBCompositing").size(), 0u) << Joined(Calls());
    EXPECT_EQ(Calls("declined").size(), Calls("EndCompositing").size()) << "each declined pass ended";
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    HRGN content = controller->CopyContentRegion();
    RECT box{};
    GetRgnBox(content, &box);
    DeleteObject(content);
    EXPECT_GT(box.right - box.left, 0) << "the content region is untouched";
    EXPECT_EQ(layoutRenderer->GetGfxCompositor().CompositionCount(), 0);
    // Accepted again: the waiting content is drawn.
    qvh::test::SetCompositorFault(qvh::test::CompositorFault::kNone);
    view->InvalidateRect(nullptr);
    Paint();
    EXPECT_EQ(ViewPixels(), black) << "the same document, drawn again";
    EXPECT_EQ(Calls("CompositeLayerPort").size(), 1u) << Joined(Calls());
}

TEST_F(GPUPaintTest, AFullWindowPassDrawsTheWholeViewWhateverTheContentRegionHolds) {
    const Pixels whole = GPUPixels();
    BlackenView();
    qvh::test::SetCompositorFault(qvh::test::CompositorFault::kFullWindow);
    qvh::test::SetCompositorRecording(true);
    const RECT box = view->GetBBox();
    const RECT small{box.left + 2, box.top + 2, box.left + 6, box.top + 6};
    // Only the surface repaints a corner; the controller has nothing to redraw.
    HRGN region = CreateRectRgnIndirect(&small);
    surface->ForceRedraw(region, 1);
    DeleteObject(region);
    EXPECT_EQ(ViewPixels(), whole);
    EXPECT_EQ(Calls("full window").size(), 1u) << Joined(Calls());
}

// The faults after which the view goes to the processor.
struct Fault {
    const char* name;
    qvh::test::CompositorFault fault;
};

class GPUFaultTest : public GPUPaintTest, public testing::WithParamInterface<Fault> {};

TEST_P(GPUFaultTest, SchedulesTheFallbackAndTheViewShowsTheProcessorsPixels) {
    const Pixels processor = ProcessorPixels();
    Paint();
    qvh::test::SetCompositorFault(GetParam().fault);
    BlackenView();
    // The failing paint itself reports nothing to the user; the timer run
    // that follows it switches the view and repaints it.
    RepaintAll();
    qvh::test::SetCompositorFault(qvh::test::CompositorFault::kNone);
    Paint();
    EXPECT_TRUE(layoutRenderer->IsFallbackPending());
    EXPECT_EQ(FallbackEvents(), 1);
    EXPECT_EQ(renderer->IsGPUActive(), 0);
    EXPECT_FALSE(surface->IsVisible(0));
    EXPECT_EQ(ViewPixels(), processor) << "never blank";
    EXPECT_EQ(layoutRenderer->GetGfxCompositor().CompositionCount(), 0);
    EXPECT_EQ(layoutRenderer->GetGfxCompositor().ZEBCompositionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, GPUFaultTest,
                         testing::Values(Fault{"ALayerPortsError", qvh::test::CompositorFault::kPortError},
                                         Fault{"TheCompositorsError", qvh::test::CompositorFault::kCompositorError}),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

TEST_F(GPUPaintTest, AnExceptionFromTheErrorHandlerLeavesTheCountsBalanced) {
    qvh::test::SetCompositorFault(qvh::test::CompositorFault::kLayerPortRefused);
    qvh::test::SetImagingErrorsThrow(true);
    const RECT box = view->GetBBox();
    const RECT r{0, 0, box.right - box.left, box.bottom - box.top};
    HRGN region = CreateRectRgnIndirect(&r);
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    controller->InvalidateContentRegion(nullptr, false);
    EXPECT_THROW(renderer->DrawSelection(region), qvh::ImagingErrorException);
    EXPECT_EQ(layoutRenderer->GetGfxCompositor().CompositionCount(), 0);
    EXPECT_EQ(layoutRenderer->GetGfxCompositor().ZEBCompositionCount(), 0);
    // The next paint opens its own pass and draws.
    qvh::test::SetImagingErrorsThrow(false);
    qvh::test::SetCompositorFault(qvh::test::CompositorFault::kNone);
    qvh::test::SetCompositorRecording(true);
    controller->InvalidateContentRegion(nullptr, false);
    renderer->DrawSelection(region);
    EXPECT_EQ(Calls("CompositeLayerPort").size(), 1u) << Joined(Calls());
    DeleteObject(region);
}

TEST_F(GPUPaintTest, AWindowWithoutOpenGLStaysOnTheProcessor) {
    // A second window made while no OpenGL context can be had.
    qvh::test::SetCompositorFault(qvh::test::CompositorFault::kNoContext);
    IDocumentPresentation* second = Open(document);
    ASSERT_TRUE(second);
    qvh::test::SetCompositorFault(qvh::test::CompositorFault::kNone);
    Paint();
    IControlView* other = LayoutWidgetOf(second, kDocStatusPanelWidgetID);
    InterfacePtr<ILayoutRenderer> otherRenderer(other, IID_ILAYOUTRENDERER);
    ASSERT_TRUE(otherRenderer);
    EXPECT_EQ(otherRenderer->GetGfxCache(), nullptr);
    EXPECT_EQ(otherRenderer->IsGPUActive(), 0);
    EXPECT_EQ(otherRenderer->CanUseGPU(), 0);
    // One for each pane of the new window.
    EXPECT_EQ(FallbackEvents(), 2);
    // The first window keeps drawing on the GPU.
    EXPECT_EQ(renderer->IsGPUActive(), 1);
}

TEST_F(GPUPaintTest, AGPUScrollPlusTheExposedAreaEqualsAFullGPUPaint) {
    // The panorama moves what is drawn (scroll flag 0x4) instead of drawing
    // it all again.
    qvh::test::HostScrollDrawFlags()->SetScrollFlags(0x4);
    InterfacePtr<IPanorama> zoom(view, IID_IPANORAMA);
    zoom->ScalePanorama(1.0, 1.0);
    zoom->ScrollViewCenterTo({300, 400}, 0);
    RepaintAll();
    struct Case {
        ZQPoint delta;
    };
    // The page fills the view across at 100%: the pasteboard leaves room to
    // scroll down and up.
    for (const Case c : {Case{{0, 37}}, Case{{0, -23}}, Case{{0, 141}}}) {
        SCOPED_TRACE(std::to_string(c.delta.x) + "," + std::to_string(c.delta.y));
        InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
        ASSERT_TRUE(panorama);
        qvh::test::SetCompositorRecording(true);
        // Pixels that move whole: at 100% a point is a window pixel.
        const ZQPoint moved = panorama->ScrollBy(c.delta, 0, nullptr);
        ASSERT_NEAR(moved.x, c.delta.x, 1e-9);
        ASSERT_NEAR(moved.y, c.delta.y, 1e-9);
        Paint();
        const Pixels scrolled = ViewPixels();
        EXPECT_EQ(Calls("offset=(").size(), 1u) << "one scrolling pass: " << Joined(Calls());
        const Pixels whole = GPUPixels();
        const RECT box = view->GetBBox();
        const Difference d = Compare(scrolled, whole, box.right - box.left - 1);
        EXPECT_EQ(d.count, 0) << "differ in " << d.count << " pixels within [" << d.left << "," << d.top << ","
                              << d.right << "," << d.bottom << "), by at most " << d.largest;
    }
}

TEST_F(GPUPaintTest, TheSelectionDrawnOnTheGPUMatchesTheProcessorsOverlay) {
    InterfacePtr<ILayoutControlData> controlData(view, IID_ILAYOUTCONTROLDATA);
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> selection(selectionUtils->QueryViewSelectionManager(controlData.get()));
    ASSERT_TRUE(selection);
    InterfacePtr<ILayoutSelectionSuite> layoutSelection(selection.get(), IID_ILAYOUTSELECTIONSUITE);
    ASSERT_TRUE(layoutSelection);
    layoutSelection->SelectPageItems(UIDList(::GetDataBase(document), item), 0, 0);
    Paint();
    ASSERT_TRUE(selection->SelectionExists(ClassID{0}, 2));
    const Pixels processor = ProcessorPixels();
    Paint();
    const Pixels gpu = GPUPixels();
    const RECT box = view->GetBBox();
    const Difference d = Compare(gpu, processor, box.right - box.left - 1);
    // The processor draws the feedback straight into its foreground
    // offscreen; the GPU plays a recording of the same drawing back into the
    // layer. They rasterise the selection frame's left edge apart, by one
    // level in a channel: the edge lies on the boundary of the columns
    // x = 348 and 349 (the content on whole pixels of the odd-sized view),
    // so both columns are half covered, over the frame's height; every other
    // pixel is the same.
    EXPECT_LE(d.count, 2 * (181 - 46)) << "differ in " << d.count << " pixels within [" << d.left << "," << d.top
                                       << "," << d.right << "," << d.bottom << "), by at most " << d.largest;
    EXPECT_LE(d.largest, 1);
    if (d.count > 0) {
        EXPECT_GE(d.left, 348);
        EXPECT_LE(d.right, 350);
        EXPECT_GE(d.top, 46);
        EXPECT_LE(d.bottom, 181);
    }
    // The selection is there at all: the picture differs from the one
    // without it.
    layoutSelection->DeselectAll();
    Paint();
    EXPECT_NE(GPUPixels(), gpu);
}

TEST_F(GPUPaintTest, TheFirstDocumentsToAskGetContextIDsOneByOne) {
    IDocument* other = NewDocument("Other", 1);
    InterfacePtr<IZEBDocumentCtxData> a(document, IID_IZEBDOCUMENTCTXDATA);
    InterfacePtr<IZEBDocumentCtxData> b(other, IID_IZEBDOCUMENTCTXDATA);
    ASSERT_TRUE(a && b);
    const uint32 first = a->GetContextID();
    EXPECT_GT(first, 0u) << "the window's compositor asked for it";
    const uint32 second = b->GetContextID();
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(a->GetContextID(), first);
    EXPECT_EQ(b->GetContextID(), second);
    // An empty list has no first value: reported, and nothing is read.
    qvh::AssertionLog::Clear();
    EXPECT_EQ(b->GetFirstValue(), 0u);
    EXPECT_EQ(qvh::AssertionLog::Size(), 1u);
    b->AppendValue(7);
    b->AppendValue(9);
    EXPECT_EQ(b->GetFirstValue(), 7u);
    qvh::CloseDocument(other);
}

TEST_F(GPUPaintTest, DetachAndAttachKeepTheCompositorAndHandItToTheRendererAgain) {
    auto* widget = dynamic_cast<LayoutOpenGLWidget*>(surface);
    ASSERT_TRUE(widget);
    TYVObjectPtr compositor = widget->GetCompositor();
    ASSERT_TRUE(compositor);
    surface->DoAutoDetach();
    EXPECT_EQ(renderer->GetGfxCache(), nullptr);
    InterfacePtr<IPanelControlData> panel(surface, IID_IPANELCONTROLDATA);
    EXPECT_EQ(panel->FindWidget(kLayoutOpenGLOverlayWidgetID), nullptr) << "the overlay went with the detach";
    surface->DoAutoAttach();
    EXPECT_EQ(widget->GetCompositor(), compositor);
    EXPECT_EQ(renderer->GetGfxCache(), compositor);
    EXPECT_EQ(FallbackEvents(), 0);
}

TEST_F(GPUPaintTest, APaintWithUpdatesDisabledKeepsItsAreaForTheNextPaint) {
    InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
    qvh::test::SetCompositorRecording(true);
    controller->SetUpdateEnabled(0, 0);
    surface->ForceRedraw(nullptr, 1);
    EXPECT_EQ(Calls("StartCompositing").size(), 0u);
    HRGN overlay = controller->CopyOverlayRegion();
    RECT box{};
    GetRgnBox(overlay, &box);
    DeleteObject(overlay);
    EXPECT_GT(box.right - box.left, 0);
    controller->SetUpdateEnabled(1, 0);
}

} // namespace
} // namespace open_window_test
