// The band tasks of a banded draw: where a view's band lands on the rows of
// its offscreen, that each task writes only those rows, that banded drawing
// with multi-threading off, with one worker and with several gives the same
// bytes, that a spread drawn in bands into a port ends up in the port, and
// that a dirty area meeting no spread draws nothing.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstring>
#include <list>
#include <vector>

#include "band_drawing_test_support.h"
#include "imaging/imaging_host.h"
#include "../../window/layout_open_window_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace band_drawing_test;

// ---------------------------------------------------------------------------
// Band rows on the offscreen

struct RowsCase {
    const char* name;
    float scale;
    RECT band;          // window pixels
    RECT imageBounds;   // device pixels of the bitmap
    bool empty;
    ZQRect view = {0, 0, 120, 80};
};

// The view is {0, 0, 120, 80} window pixels unless the case says otherwise.
const RowsCase kRowsCases[] = {
    {"InsideAtOne", 1.0f, {5, 10, 100, 30}, {0, 10, 120, 30}, false},
    {"InsideAtTwo", 2.0f, {5, 10, 100, 30}, {0, 20, 240, 60}, false},
    {"HalvesGoUpAtOneAndAHalf", 1.5f, {0, 11, 120, 21}, {0, 17, 180, 32}, false},
    {"ClippedAtTheTop", 2.0f, {0, -5, 120, 6}, {0, 0, 240, 12}, false},
    {"ClippedAtTheBottom", 2.0f, {0, 70, 120, 95}, {0, 140, 240, 160}, false},
    {"AboveTheBitmap", 2.0f, {0, -30, 120, -10}, {0, 0, 1, 1}, true},
    {"BelowTheBitmap", 1.0f, {0, 90, 120, 100}, {0, 0, 1, 1}, true},
    // The offscreen's first row is the view's top, 67.5 device rows down,
    // rounded to 68: window row 56 lies 16.5 rows below it.
    {"ViewOriginBetweenDeviceRows", 1.5f, {30, 56, 150, 66}, {45, 85, 225, 100}, false, {30, 45, 150, 125}},
};

class BandRowsTest : public BandDrawingTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(BandRowsTest, TheTaskWrapsTheBandsRowsOfTheOffscreen) {
    const RowsCase& c = GetParam();
    BandView v(c.view, c.scale);
    ASSERT_TRUE(v.Ready());
    LayoutDrawTaskPtr task(new LayoutDrawTask({kNoSpread, c.band}, &v.data, {}, LayoutDrawTaskSetup::From(&v.data)));
    auto* band = static_cast<LayoutDrawTask*>(task.get());
    EXPECT_EQ(band->GetImageBounds(), c.imageBounds);
    EXPECT_EQ(band->GetRows().empty, c.empty);
    ASSERT_NE(band->GetImage(), nullptr) << qvh::test::AssertionTexts();
    EXPECT_EQ(ImageBounds(band->GetImage()), c.imageBounds);
    // The image shows the bitmap's own rows, not a copy of them.
    const PlatformBitmapInfo info = v.Info();
    EXPECT_EQ(ImageBase(band->GetImage()),
              static_cast<uint8_t*>(info.baseAddress) + (c.imageBounds.top - info.bounds.top) * info.rowBytes);
    EXPECT_TRUE(band->HasDrawingPort());
    // The drawing port converts colours with the host's transformation for
    // the band's spread.
    EXPECT_NE(band->GetColorConvertOptions(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bands, BandRowsTest, ::testing::ValuesIn(kRowsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandDrawingTest, TheGreekingSizeOfATaskIsTheDrawingManagersThreshold) {
    BandView v({0, 0, 40, 40}, 2.0f);
    ASSERT_TRUE(v.Ready());
    InterfacePtr<IDrawManager> drawManager(v.graphicsPort.get(), IID_IDRAWMANAGER);
    ASSERT_TRUE(drawManager);
    drawManager->SetGreekingThreshold(9.0);
    const LayoutDrawTaskSetup setup = LayoutDrawTaskSetup::From(&v.data);
    EXPECT_DOUBLE_EQ(setup.scale, 2.0);
    EXPECT_DOUBLE_EQ(setup.greekingThreshold * setup.scale, 9.0);
    EXPECT_EQ(setup.matrix, v.data.contentToWindow);
}

// ---------------------------------------------------------------------------
// Each task writes only its rows

class BandGuardTest : public BandDrawingTest, public ::testing::WithParamInterface<float> {};

TEST_P(BandGuardTest, ATaskWritesOnlyTheRowsOfItsBand) {
    const float scale = GetParam();
    Scene scene = MakeScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    BandView v(scene.viewFrame, scale);
    ASSERT_TRUE(v.Ready());
    v.data.contentToWindow = scene.contentToWindow;
    v.Fill(kGuard);

    const RECT band{0, 31, scene.width, 57};
    LayoutDrawTaskPtr task(
        new LayoutDrawTask({scene.spread, band}, &v.data, scene.Entries(), LayoutDrawTaskSetup::From(&v.data)));
    task->Run();
    task->FinishOnMainThread();

    const LayoutBandRows rows = static_cast<LayoutDrawTask*>(task.get())->GetRows();
    int changedInside = 0;
    for (int32_t y = 0; y < v.PixelHeight(); ++y) {
        const bool inside = rows.top <= y && y < rows.bottom;
        for (int32_t x = 0; x < v.PixelWidth(); ++x) {
            const uint32_t pixel = v.Pixel(x, y);
            if (!inside) {
                ASSERT_EQ(pixel, kGuard) << "row " << y << " outside the band [" << rows.top << ", " << rows.bottom
                                         << ") was written at x " << x;
            } else if (pixel != kGuard) {
                ++changedInside;
            }
        }
    }
    EXPECT_GT(changedInside, 0) << "the band drew nothing";
}

INSTANTIATE_TEST_SUITE_P(Scales, BandGuardTest, ::testing::Values(1.0f, 1.5f, 2.0f));

// ---------------------------------------------------------------------------
// The same bytes whoever draws the bands

struct ModeCase {
    const char* name;
    uint32_t hardwareConcurrency;
    bool multiThreaded;
    // The hardware threads when the manager was made, which fix its number
    // of bands (0: the same as now): more bands than threads when higher.
    uint32_t concurrencyAtStart = 0;
};

std::vector<uint8_t> DrawScene(const Scene& scene, float scale, const ModeCase& mode) {
    SetMultiThreadedDrawing(mode.multiThreaded);
    BandView v(scene.viewFrame, scale);
    if (!v.Ready()) return {};
    v.data.contentToWindow = scene.contentToWindow;
    SetConcurrency(mode.concurrencyAtStart ? mode.concurrencyAtStart : mode.hardwareConcurrency);
    {
        LayoutDrawThreadsMgr manager(&TestConcurrency);
        SetConcurrency(mode.hardwareConcurrency);
        BandDrawRequest request(&v.data, scene.Entries(), nullptr);
        const ZQRect& f = scene.viewFrame;
        HRGN dirty = CreateRectRgn(static_cast<int>(f.left), static_cast<int>(f.top), static_cast<int>(f.right),
                                   static_cast<int>(f.bottom));
        DrawDocumentBands(dirty, request, manager);
        DeleteObject(dirty);
        EXPECT_EQ(manager.GetTasksWaiting(), 0);
        if (!mode.multiThreaded) {
            EXPECT_EQ(manager.GetThreadCount(), 0u) << "no worker while multi-threading is off";
        }
        EXPECT_LT(manager.GetThreadCount(), std::max(mode.hardwareConcurrency, 1u)) << mode.name;
        if (mode.concurrencyAtStart) {
            EXPECT_EQ(manager.GetBandCount(), mode.concurrencyAtStart) << mode.name;
        }
    }
    SetMultiThreadedDrawing(false);
    return v.Bytes();
}

TEST_F(BandDrawingTest, BandsDrawTheSameBytesWithMultiThreadingOffOnOneWorkerOrMany) {
    Scene scene = MakeRecordedScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    // The workers are one fewer than the hardware threads: the main thread
    // draws too.
    const ModeCase kModes[] = {
        {"Off", 8, false},
        {"OnWithoutWorkers", 1, true},
        {"OneWorker", 2, true},
        {"TwoWorkers", 3, true},
        {"SevenWorkers", 8, true},
        {"TwelveBandsOnTwoWorkers", 3, true, 12},
        {"FiveBandsOnOneThread", 1, true, 5},
    };
    for (float scale : {1.0f, 1.25f, 1.5f, 2.0f}) {
        const std::vector<uint8_t> reference = DrawScene(scene, scale, kModes[0]);
        ASSERT_FALSE(reference.empty());
        EXPECT_TRUE(HasInk(reference)) << "scale " << scale << ": nothing was drawn";
        for (const ModeCase& mode : kModes) {
            const std::vector<uint8_t> bytes = DrawScene(scene, scale, mode);
            EXPECT_TRUE(bytes == reference) << mode.name << " at scale " << scale << " differs from "
                                            << kModes[0].name << " in " << DifferingBytes(bytes, reference)
                                            << " bytes";
        }
    }
    // The proofing setup is missing from every window of the stand-in host.
    EXPECT_GT(qvh::AssertionLog::Count("iProofing"), 0);
}

// Text is left out where it is drawn as glyphs: they come out a little
// differently when played back from a recording than when drawn directly (a
// few pixels of the line's antialiasing). Greeked text (12 points at 0.37 on
// one device pixel a window pixel: 4.4 device pixels, below the drawing
// manager's 7) is the same boxes both ways, up to one step of a channel in
// the antialiased edge of a box in some builds (the box's width is worked
// out in other precisions on the two paths); glyphs would differ by far more.
// Everything else is the same pixels. For a view
// whose offscreen origin falls between device pixels (45 window pixels at
// 1.5), guides are left out too: the direct drawing puts a guide on the
// middle of a row of the window's scaled pixels, half a row off the
// offscreen's, while the bands put it on the middle of a row of the
// offscreen's own pixels.
TEST_F(BandDrawingTest, BandsDrawWhatTheDirectDrawingDraws) {
    Scene scene = MakeRecordedScene(false);
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    Scene moved = MakeRecordedScene(false, false);
    ASSERT_TRUE(moved.graphic) << qvh::test::AssertionTexts();
    moved.viewFrame = {30, 45, 30.0 + moved.width, 45.0 + moved.height};
    moved.contentToWindow = moved.contentToWindow * ZQMatrix::Translation(30, 45);
    Scene greeked = MakeRecordedScene(true);
    ASSERT_TRUE(greeked.graphic) << qvh::test::AssertionTexts();
    struct DirectCase {
        const char* name;
        float scale;
        const Scene& scene;
        bool nearly = false;
    };
    const DirectCase cases[] = {{"AtOne", 1.0f, scene},           {"AtOneAndAQuarter", 1.25f, scene},
                                {"AtOneAndAHalf", 1.5f, scene},
                                {"AtTwo", 2.0f, scene},           {"MovedAtOne", 1.0f, moved},
                                {"MovedAtOneAndAHalf", 1.5f, moved}, {"MovedAtTwo", 2.0f, moved},
                                {"Greeked", 1.0f, greeked, true}};
    for (const DirectCase& c : cases) {
        const float scale = c.scale;
        const Scene& drawn = c.scene;
        BandView direct(drawn.viewFrame, scale);
        ASSERT_TRUE(direct.Ready());
        DrawDirectly(direct, drawn);
        const std::vector<uint8_t> expected = direct.Bytes();
        ASSERT_TRUE(HasInk(expected));
        const std::vector<uint8_t> banded = DrawScene(drawn, scale, {"FourWorkers", 5, true});
        if (c.nearly) {
            EXPECT_LE(MaxChannelDifference(banded, expected), 1) << c.name;
        } else {
            EXPECT_TRUE(banded == expected) << c.name << ": " << DifferingBytes(banded, expected) << " bytes differ";
        }
    }
}

// A partial redraw: the bands reach one pixel beyond the dirty box, but
// the pixels there hold what was drawn before, so nothing is drawn there
// (a spread drawn over itself darkens every antialiased edge).
class DirtyBoxTest : public BandDrawingTest, public ::testing::WithParamInterface<float> {};

TEST_P(DirtyBoxTest, BandsDrawOnlyInsideTheDirtyBox) {
    const float scale = GetParam();
    Scene scene = MakeRecordedScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    for (bool multiThreaded : {false, true}) {
        SetMultiThreadedDrawing(multiThreaded);
        BandView v(scene.viewFrame, scale);
        ASSERT_TRUE(v.Ready());
        v.data.contentToWindow = scene.contentToWindow;
        v.Fill(kGuard);
        const RECT box{41, 52, 130, 240};
        SetConcurrency(4);
        LayoutDrawThreadsMgr manager(&TestConcurrency);
        BandDrawRequest request(&v.data, scene.Entries(), nullptr);
        HRGN dirty = CreateRectRgnIndirect(&box);
        DrawDocumentBands(dirty, request, manager);
        DeleteObject(dirty);
        SetMultiThreadedDrawing(false);
        const LayoutDeviceBand device = LayoutDeviceBandOf(box, scale);
        int changedInside = 0;
        for (int32_t y = 0; y < v.PixelHeight(); ++y)
            for (int32_t x = 0; x < v.PixelWidth(); ++x) {
                const bool inside = device.left <= x && x < device.right && device.top <= y && y < device.bottom;
                if (!inside) {
                    ASSERT_EQ(v.Pixel(x, y), kGuard) << "(" << x << ", " << y << ") outside the dirty box";
                } else {
                    changedInside += v.Pixel(x, y) != kGuard;
                }
            }
        EXPECT_GT(changedInside, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, DirtyBoxTest, ::testing::Values(1.0f, 1.5f, 2.0f));

TEST_F(BandDrawingTest, TheWindowsProofingSetupBracketsTheDraw) {
    Scene scene = MakeScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    for (bool multiThreaded : {false, true}) {
        SetMultiThreadedDrawing(multiThreaded);
        BandView v(scene.viewFrame, 1.0f, true);
        ASSERT_TRUE(v.Ready() && v.window);
        v.data.contentToWindow = scene.contentToWindow;
        qvh::AssertionLog::Clear();
        SetConcurrency(4);
        LayoutDrawThreadsMgr manager(&TestConcurrency);
        BandDrawRequest request(&v.data, scene.Entries(), nullptr);
        HRGN dirty = CreateRectRgn(0, 0, scene.width, scene.height);
        DrawDocumentBands(dirty, request, manager);
        DeleteObject(dirty);
        EXPECT_EQ(v.window->GetOpenBrackets(), 0);
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
        EXPECT_TRUE(HasInk(v.Bytes()));
    }
}

TEST_F(BandDrawingTest, ADirtyAreaThatMeetsNoSpreadMakesNoTask) {
    Scene scene = MakeScene();
    ASSERT_TRUE(scene.spread.GetDataBase());
    SetMultiThreadedDrawing(true);
    BandView v(scene.viewFrame, 1.0f);
    ASSERT_TRUE(v.Ready());
    v.data.contentToWindow = scene.contentToWindow;
    v.Fill(kGuard);
    qvh::AssertionLog::Clear();
    SetConcurrency(4);
    LayoutDrawThreadsMgr manager(&TestConcurrency);
    BandDrawRequest request(&v.data, scene.Entries(), nullptr);
    // Right of the spread, inside the view.
    const RECT spreadArea = LayoutSpreadAreasOf(&v.data, request.spreads).front().bounds;
    HRGN dirty = CreateRectRgn(spreadArea.right + 3, 0, scene.width, scene.height);
    DrawDocumentBands(dirty, request, manager);
    DeleteObject(dirty);
    SetMultiThreadedDrawing(false);
    EXPECT_FALSE(manager.HasThreadGroup()) << "the manager was not even configured";
    EXPECT_EQ(manager.GetTasksWaiting(), 0);
    EXPECT_EQ(qvh::AssertionLog::Count("iProofing"), 0) << "nothing was looked up";
    for (uint8_t byte : v.Bytes()) ASSERT_EQ(byte, 0xA5);
}

// ---------------------------------------------------------------------------
// A spread drawn in bands into a port

TEST_F(BandDrawingTest, ASpreadDrawnInBandsIntoAPortEndsUpInThePort) {
    Scene scene = MakeRecordedScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    // What the offscreen's band tasks draw of the scene, for comparison.
    const std::vector<uint8_t> expected = DrawScene(scene, 1.0f, {"Off", 1, false});
    ASSERT_FALSE(expected.empty());

    for (const ModeCase& mode : {ModeCase{"Off", 4, false}, ModeCase{"ThreeWorkers", 4, true}}) {
        SCOPED_TRACE(mode.name);
        SetMultiThreadedDrawing(mode.multiThreaded);
        TargetPort target(scene.width, scene.height);
        ASSERT_TRUE(target.Ready());
        target.data.contentToWindow = scene.contentToWindow;
        SetConcurrency(mode.hardwareConcurrency);
        LayoutDrawThreadsMgr manager(&TestConcurrency);
        HRGN dirty = CreateRectRgn(0, 0, scene.width, scene.height);
        DrawSpreadInBands(&target.data, scene.spread, scene.graphic.Get(), dirty, manager);
        DeleteObject(dirty);
        SetMultiThreadedDrawing(false);
        const std::vector<uint8_t> bytes = target.Bytes();
        EXPECT_TRUE(bytes == expected) << DifferingBytes(bytes, expected) << " bytes differ";
    }
}

TEST_F(BandDrawingTest, ASpreadWhoseGraphicIsNoGroupDrawsNothingIntoThePort) {
    Scene scene = MakeScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    TargetPort target(scene.width, scene.height);
    ASSERT_TRUE(target.Ready());
    target.data.contentToWindow = scene.contentToWindow;
    SetConcurrency(1);
    LayoutDrawThreadsMgr manager(&TestConcurrency);
    HRGN dirty = CreateRectRgn(0, 0, scene.width, scene.height);
    DrawSpreadInBands(&target.data, scene.spread, scene.notAGroup.Get(), dirty, manager);
    DeleteObject(dirty);
    for (uint8_t byte : target.Bytes()) ASSERT_EQ(byte, 0);
}

// The colour engine's "MPS " option is off while the bands draw and on
// again afterwards; a draw that meets no spread leaves it as it was.
TEST_F(BandDrawingTest, DrawingASpreadInBandsTurnsTheColourEngineOptionBackOn) {
    constexpr uint32_t kMPS = 0x4D505320;
    Scene scene = MakeScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    ASSERT_TRUE(TYV_NT_MT::BindNIVProcs());
    auto setOption = TYV_NT_MT::NIVProcsBound()->Proc<NIVSetOptionProc>(TYV_NT_MT::NIVProcs::IndexOf("SetOption"));
    struct OptionCase {
        const char* name;
        RECT dirty;
        int32_t after;
    };
    const OptionCase cases[] = {{"MeetsTheSpread", {0, 0, scene.width, scene.height}, 1},
                                {"MeetsNoSpread", {scene.width - 5, 0, scene.width, scene.height}, 7}};
    for (const OptionCase& c : cases) {
        ASSERT_EQ(setOption(kMPS, 7), nullptr);
        TargetPort target(scene.width, scene.height);
        target.data.contentToWindow = scene.contentToWindow;
        SetConcurrency(1);
        LayoutDrawThreadsMgr manager(&TestConcurrency);
        HRGN dirty = CreateRectRgnIndirect(&c.dirty);
        DrawSpreadInBands(&target.data, scene.spread, scene.graphic.Get(), dirty, manager);
        DeleteObject(dirty);
        int32_t value = -1;
        ASSERT_TRUE(qvh::test::GetImagingColorEngineOption(kMPS, &value));
        EXPECT_EQ(value, c.after) << c.name;
    }
}

// The utilities boss answers the interface, and drawing through it is
// drawing on the process's draw threads.
TEST_F(BandDrawingTest, TheDrawThreadUtilitiesDrawASpreadIntoAPort) {
    open_window_test::DefineLayoutPlugInResources(fBosses);
    Utils<ILayoutDrawThreadUtils> utils;
    ASSERT_TRUE(utils);
    Scene scene = MakeScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    HRGN dirty = CreateRectRgn(0, 0, scene.width, scene.height);
    TargetPort expected(scene.width, scene.height);
    expected.data.contentToWindow = scene.contentToWindow;
    SetConcurrency(1);
    {
        LayoutDrawThreadsMgr manager(&TestConcurrency);
        DrawSpreadInBands(&expected.data, scene.spread, scene.graphic.Get(), dirty, manager);
    }
    TargetPort target(scene.width, scene.height);
    target.data.contentToWindow = scene.contentToWindow;
    utils->DrawSpreadInBands(&target.data, scene.spread, scene.graphic.Get(), dirty);
    DeleteObject(dirty);
    ASSERT_TRUE(HasInk(expected.Bytes()));
    EXPECT_TRUE(target.Bytes() == expected.Bytes());
    StopLayoutDrawThreadsIfRunning();
}

} // namespace
