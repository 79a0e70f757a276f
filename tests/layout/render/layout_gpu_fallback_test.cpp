// The renderer's GPU decision on a layout window whose GPU report is good:
// the view draws on the GPU only while every condition holds, and a GPU
// failure (a port's error, a paint without its compositor, the compositor
// going) schedules the fallback, which the host's timer runs outside the
// failing drawing: the OpenGL surface is hidden, the usage event is sent
// once, and the view shows byte for byte what the processor draws.
//
// The OpenGL surface is a plain widget put where the layout widget's view
// resource puts the real one; nothing draws through it, so the GPU
// compositor is never there: the renderer's calls that would reach it find
// none.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gpu_window_test_support.h"
#include "private/imaging/TYVCreation.h"
#include "private/imaging/TYVError.h"
#include "private/imaging/TYVGlue.h"
#include "public/interfaces/ILayoutRenderer.h"
#include "render/LayoutRenderer.h"
#include "gfx/gruser.h"
#include "gfx/view_port.h"
#include "imaging/zeb_procs.h"
#include "runtime/event_loop.h"
#include "runtime/timer.h"
#include "session/cookies.h"
#include "session/gpu_info.h"
#include "session/gpu_prefs.h"
#include "session/usage_log.h"
#include "session/workspace.h"
#include "testkit/picture.h"
#include "toolkit/ui_window.h"
#include "widgets/widget_parent.h"
#include "win/document_window.h"
#include "win/windows_system.h"
#include "public/interfaces/ILayoutController.h"
#include "widgets/panel_control_data.h"
#include "testkit/host_hooks.h"

namespace open_window_test {
namespace {

class GPUFallbackTest : public GPUWindowTest {
protected:
    void SetUp() override {
        GPUWindowTest::SetUp();
        if (HasFatalFailure()) return;
        InterfacePtr<IZEBGPUInfo> gpuInfo(GetExecutionContextSession(), IID_IZEBGPUINFO);
        ASSERT_TRUE(gpuInfo && gpuInfo->IsGPUUsable());
        OpenGPUWindow();
        if (HasFatalFailure()) return;
        // The view's own OpenGL surface goes: these tests put in a plain
        // widget of their own, which draws nothing and has no compositor.
        {
            InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
            IControlView* own = panel ? panel->FindWidget(kLayoutOpenGLViewWidgetID) : nullptr;
            ASSERT_TRUE(own);
            renderer->SetGPUEnabled(0, 1);
            own->DoAutoDetach();
            panel->RemoveWidget(own);
            InterfacePtr<ILayoutController> controller(view, IID_ILAYOUTCONTROLLER);
            controller->InvalidateContentRegion(nullptr, true);
        }
        Paint();
        processorPixels = ViewPixels();
        qvh::UsageLog::ClearEvents();
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        surface.reset();
        GPUWindowTest::TearDown();
    }

    // Puts the OpenGL surface into the layout widget, where its view
    // resource will have it, and lets the renderer decide.
    bool16 AddOpenGLSurface() {
        surface.reset(CreateObject2<IControlView>(kHostWidgetBoss));
        InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
        if (!surface || !panel) return 0;
        surface->Hide();
        panel->AddWidget(surface.get(), kLayoutOpenGLViewWidgetID);
        // The decision was made when the window opened with its own surface
        // (and then switched off with it): switched on again, then applied.
        renderer->SetGPUEnabled(1, 1);
        return renderer->InitGPU();
    }

    static int FallbackEvents() {
        int count = 0;
        for (const qvh::UsageLogEvent& e : qvh::UsageLog::Events())
            if (e == qvh::UsageLogEvent{"GPU", "GPU", "FallbackToCPU", 0, e.loggingWasOn}) ++count;
        return count;
    }
    static size_t FallbackTimers() {
        size_t count = 0;
        for (const qvh::test::TimerInfo& t : qvh::test::TimerLog::Running())
            if (t.callback == &LayoutRenderer::FallbackToCPU) ++count;
        return count;
    }

    InterfacePtr<IControlView> surface;
    std::vector<uint32_t> processorPixels;
};

TEST_F(GPUFallbackTest, WithItsOpenGLSurfaceAViewOfAGoodReportDrawsOnTheGPUAndThePaintStepsAside) {
    EXPECT_EQ(renderer->CanUseGPU(), 0) << "no OpenGL surface yet";
    EXPECT_EQ(AddOpenGLSurface(), 1);
    EXPECT_EQ(renderer->IsGPUActive(), 1);
    EXPECT_TRUE(surface->IsVisible(0));
    // The decision is made once and applied again.
    EXPECT_EQ(renderer->InitGPU(), 1);
    // The processor leaves the view to the OpenGL surface.
    BlackenView();
    view->InvalidateRect(nullptr);
    Paint();
    const std::vector<uint32_t> pixels = ViewPixels();
    // The window's background where the view is: nothing of the drawing.
    ASSERT_FALSE(pixels.empty());
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p == pixels.front(); }));
    EXPECT_NE(pixels, processorPixels);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(GPUFallbackTest, EachConditionOfTheGPUIsNeeded) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    InterfacePtr<IGPUPrefs> prefs(static_cast<IGPUPrefs*>(QuerySessionPreferences(IID_IGPUPREFS)));
    ASSERT_TRUE(prefs);
    const std::vector<Case> cases = {
        {"the host's cookie 20", [] { qvh::SetCookiePresent(20, true); }, [] { qvh::SetCookiePresent(20, false); }},
        {"GPU drawing not allowed by the preference", [&] { prefs->SetGPUDrawingAllowed(0); },
         [&] { prefs->SetGPUDrawingAllowed(1); }},
    };
    ASSERT_EQ(AddOpenGLSurface(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        EXPECT_EQ(renderer->CanUseGPU(), 0);
        EXPECT_EQ(renderer->SetGPUEnabled(1, 1), 0) << "refused";
        EXPECT_EQ(renderer->IsGPUActive(), 1) << "and nothing changed";
        c.mend();
        EXPECT_EQ(renderer->CanUseGPU(), 1);
    }
    // Switching off is always possible; quietly it forces no redraw.
    EXPECT_EQ(renderer->SetGPUEnabled(0, 1), 0);
    EXPECT_EQ(renderer->IsGPUActive(), 0);
    EXPECT_FALSE(surface->IsVisible(0));
    EXPECT_EQ(renderer->SetGPUEnabled(1, 1), 1);
    EXPECT_EQ(renderer->IsGPUActive(), 1);
    EXPECT_TRUE(surface->IsVisible(0));
}

TEST_F(GPUFallbackTest, SwitchingOffAloudRepaintsTheViewOnTheProcessorAtOnce) {
    ASSERT_EQ(AddOpenGLSurface(), 1);
    BlackenView();
    EXPECT_EQ(renderer->SetGPUEnabled(0, 0), 0);
    // The forced redraw drew the view while the GPU was suspended for it.
    EXPECT_EQ(renderer->HasFallenBackToCPU(), 0);
    Paint();
    EXPECT_EQ(ViewPixels(), processorPixels);
}

TEST_F(GPUFallbackTest, SuspendingTheGPUDrawsOnTheProcessorUntilItIsLeft) {
    ASSERT_EQ(AddOpenGLSurface(), 1);
    BlackenView();
    renderer->EnterGPUContext();
    EXPECT_EQ(renderer->HasFallenBackToCPU(), 1);
    EXPECT_EQ(renderer->IsGPUActive(), 0);
    EXPECT_FALSE(surface->IsVisible(0));
    EXPECT_EQ(renderer->SetGPUEnabled(0, 1), 0) << "no change while suspended";
    Paint();
    EXPECT_EQ(ViewPixels(), processorPixels);
    renderer->LeaveGPUContext();
    EXPECT_EQ(renderer->HasFallenBackToCPU(), 0);
    EXPECT_EQ(renderer->IsGPUActive(), 1);
    EXPECT_TRUE(surface->IsVisible(0));
    // With the surface hidden and nothing suspended, entering changes nothing.
    renderer->SetGPUEnabled(0, 1);
    renderer->EnterGPUContext();
    EXPECT_EQ(renderer->HasFallenBackToCPU(), 0);
}

// Each failure of the GPU path, as the drawing on the GPU meets it.
struct Failure {
    const char* name;
    void (*fail)(LayoutRenderer&);
};

void PortError(LayoutRenderer& renderer) {
    using namespace TYV_NT_MT;
    qvh::test::Picture picture(8, 8, {1, 1, 1});
    InterfacePtr<IRasterPort> raster(picture.Port(), IID_IRASTERPORT);
    ASSERT_TRUE(raster);
    ZEBGraphixPortRef port{NewZEBGraphixRasterPort(TYVRef(raster->GetImagePort()))};
    AttachZEBGraphixPortMethods(port);
    ASSERT_TRUE(port.ref && port.graphixPortMethods);
    if (!renderer.IsFallbackPending()) {
        EXPECT_FALSE(renderer.CheckPortError(port)) << "a port without an error";
        EXPECT_FALSE(renderer.IsFallbackPending());
    }
    auto setError = TYVMethod<ZEBGraphixPortSetTYVErrorProc>(port.graphixPortMethods,
                                                             ZEBGraphixPortTraits::IndexOf("SetTYVError"));
    const CTYVError error = CTYVError::FromCoreError(1);
    ASSERT_TRUE(error.Error());
    setError(port.ref.Get(), error.Error());
    EXPECT_TRUE(renderer.CheckPortError(port));
}

const Failure kFailures[] = {
    {"APortsError", &PortError},
    {"AGPUPaintWithoutItsCompositor", [](LayoutRenderer& r) { r.DrawSelection(nullptr); }},
    {"TheCompositorGoing", [](LayoutRenderer& r) { r.SetGfxCache(nullptr); }},
};

class GPUFailureTest : public GPUFallbackTest, public testing::WithParamInterface<Failure> {};

TEST_P(GPUFailureTest, SchedulesTheFallbackWhichTheTimerRunsAndTheViewShowsTheProcessorsPixels) {
    ASSERT_EQ(AddOpenGLSurface(), 1);
    ASSERT_TRUE(layoutRenderer->MakeGLContextCurrent());
    BlackenView();
    GetParam().fail(*layoutRenderer);
    // Nothing switches inside the failing drawing: the timer will.
    EXPECT_TRUE(layoutRenderer->IsFallbackPending());
    EXPECT_EQ(FallbackTimers(), 1u);
    EXPECT_EQ(FallbackEvents(), 0);
    EXPECT_TRUE(surface->IsVisible(0));
    EXPECT_EQ(renderer->CanUseGPU(), 0);
    EXPECT_EQ(renderer->SetGPUEnabled(1, 1), 0);
    // A second failure before the timer runs is the same fallback.
    renderer->DrawSelection(nullptr);
    EXPECT_EQ(FallbackTimers(), 1u);

    Paint();
    EXPECT_EQ(FallbackTimers(), 0u);
    EXPECT_EQ(FallbackEvents(), 1);
    EXPECT_FALSE(surface->IsVisible(0));
    EXPECT_EQ(renderer->IsGPUActive(), 0);
    EXPECT_EQ(ViewPixels(), processorPixels) << "never black: the processor's drawing, byte for byte";

    // For good: the view stays on the processor, and a later failure is not
    // reported as a second fallback.
    EXPECT_EQ(renderer->SetGPUEnabled(1, 1), 0);
    EXPECT_EQ(renderer->InitGPU(), 0);
    GetParam().fail(*layoutRenderer);
    Paint();
    EXPECT_EQ(FallbackTimers(), 0u);
    EXPECT_EQ(FallbackEvents(), 1);
    EXPECT_EQ(ViewPixels(), processorPixels);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

INSTANTIATE_TEST_SUITE_P(Failures, GPUFailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<Failure>& info) { return info.param.name; });

TEST_F(GPUFallbackTest, AWindowClosedBeforeTheTimerRunsTakesItsFallbackWithIt) {
    ASSERT_EQ(AddOpenGLSurface(), 1);
    renderer->DrawSelection(nullptr);
    ASSERT_EQ(FallbackTimers(), 1u);
    surface.reset();
    renderer.reset();
    ASSERT_EQ(window->ClosePresentation(1), kSuccess);
    Paint();
    EXPECT_EQ(FallbackTimers(), 0u);
    EXPECT_EQ(FallbackEvents(), 0);
}

TEST_F(GPUFallbackTest, TheFallbackWithoutARendererStillSendsItsEvent) {
    EXPECT_EQ(LayoutRenderer::FallbackToCPU(nullptr), -1);
    EXPECT_EQ(FallbackEvents(), 1);
}

TEST_F(GPUFallbackTest, WithoutTheOpenGLSurfaceNothingSwitchesAndTheViewStaysOnTheProcessor) {
    EXPECT_EQ(renderer->CanUseGPU(), 0);
    EXPECT_EQ(renderer->InitGPU(), 0);
    EXPECT_EQ(renderer->SetGPUEnabled(1, 0), 0);
    EXPECT_EQ(renderer->IsGPUActive(), 0);
    // No compositor is there to make a context of: nothing to do.
    EXPECT_TRUE(layoutRenderer->MakeGLContextCurrent());
    BlackenView();
    view->InvalidateRect(nullptr);
    Paint();
    EXPECT_EQ(ViewPixels(), processorPixels);
}

} // namespace
} // namespace open_window_test
