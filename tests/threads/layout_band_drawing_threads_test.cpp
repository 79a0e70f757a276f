// Banded drawing of a recorded spread on the draw threads: the view's
// offscreen comes out byte for byte the same whether one thread draws every
// band or several workers draw them at once, straight into the rows of one
// bitmap. Also run under ThreadSanitizer, which sees any two bands touching
// the same pixels or any shared state of the playback the workers race on.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/imaging_host.h"

#include "../layout/render/bands/band_drawing_test_support.h"
#include "testkit/host_hooks.h"

namespace {

using namespace band_drawing_test;

// `bands`: the hardware threads when the manager is made, which fix its
// number of bands (0: `concurrency`).
std::vector<uint8_t> DrawBanded(const Scene& scene, float scale, uint32_t concurrency, bool multiThreaded,
                                int repeats, uint32_t bands = 0) {
    SetMultiThreadedDrawing(multiThreaded);
    BandView v(scene.viewFrame, scale);
    if (!v.Ready()) return {};
    v.data.contentToWindow = scene.contentToWindow;
    SetConcurrency(bands ? bands : concurrency);
    LayoutDrawThreadsMgr manager(&TestConcurrency);
    SetConcurrency(concurrency);
    BandDrawRequest request(&v.data, scene.Entries(), nullptr);
    HRGN dirty = CreateRectRgn(0, 0, scene.width, scene.height);
    // The workers are made once and reused: every draw after the first runs
    // on the same threads.
    for (int i = 0; i < repeats; ++i) {
        v.Fill(0);
        DrawDocumentBands(dirty, request, manager);
    }
    DeleteObject(dirty);
    EXPECT_EQ(manager.GetTasksWaiting(), 0);
    if (multiThreaded && concurrency > 1) {
        EXPECT_GT(manager.GetThreadCount(), 0u) << "no worker ran";
    }
    manager.Stop();
    SetMultiThreadedDrawing(false);
    return v.Bytes();
}

class BandDrawingThreadsTest : public BandDrawingTest {};

TEST_F(BandDrawingThreadsTest, OneThreadAndManyWorkersDrawTheSameBytes) {
    Scene scene = MakeRecordedScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    for (float scale : {1.0f, 1.25f, 1.5f, 2.0f}) {
        const std::vector<uint8_t> single = DrawBanded(scene, scale, 1, true, 1);
        ASSERT_FALSE(single.empty());
        ASSERT_TRUE(HasInk(single));
        for (uint32_t concurrency : {2u, 4u, 8u}) {
            const std::vector<uint8_t> many = DrawBanded(scene, scale, concurrency, true, 3);
            EXPECT_TRUE(many == single) << concurrency << " threads at scale " << scale << ": "
                                        << DifferingBytes(many, single) << " bytes differ";
        }
        // More bands than threads: the workers take the next band as they
        // finish one.
        const std::vector<uint8_t> moreBands = DrawBanded(scene, scale, 3, true, 3, 16);
        EXPECT_TRUE(moreBands == single) << "16 bands on 3 threads at scale " << scale << ": "
                                         << DifferingBytes(moreBands, single) << " bytes differ";
    }
}

// The strip a sideways scroll uncovers is drawn by the main thread as one
// band, with no worker woken (or started) for it, and gives the bytes of the
// same strip drawn with multi-threaded drawing off.
TEST_F(BandDrawingThreadsTest, ANarrowStripIsOneBandOnTheMainThreadWithTheSameBytes) {
    Scene scene = MakeRecordedScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    auto drawStrip = [&](bool multiThreaded, size_t* threads) {
        SetMultiThreadedDrawing(multiThreaded);
        BandView v(scene.viewFrame, 1.0f);
        if (!v.Ready()) return std::vector<uint8_t>{};
        v.data.contentToWindow = scene.contentToWindow;
        SetConcurrency(8);
        LayoutDrawThreadsMgr manager(&TestConcurrency);
        BandDrawRequest request(&v.data, scene.Entries(), nullptr);
        v.Fill(0);
        const int32_t left = scene.width / 3;
        HRGN strip = CreateRectRgn(left, 0, left + kLayoutNarrowDrawWidth - 1, scene.height);
        DrawDocumentBands(strip, request, manager);
        DeleteObject(strip);
        EXPECT_EQ(manager.GetTasksWaiting(), 0);
        *threads = manager.GetThreadCount();
        manager.Stop();
        SetMultiThreadedDrawing(false);
        return v.Bytes();
    };
    size_t threads = 0;
    const std::vector<uint8_t> one = drawStrip(false, &threads);
    ASSERT_TRUE(HasInk(one));
    const std::vector<uint8_t> many = drawStrip(true, &threads);
    EXPECT_EQ(threads, 0u) << "a worker was started for a narrow strip";
    EXPECT_TRUE(many == one) << DifferingBytes(many, one) << " bytes differ";
}

// Multi-threaded drawing turned off stops the workers earlier draws started,
// at the next draw, whichever way that draw goes: a view of one spread is one
// band, and a narrow strip one band per spread, both drawn on the main thread.
// The pixels are those of a manager that never had a worker.
TEST_F(BandDrawingThreadsTest, TurningMultiThreadingOffStopsTheWorkersAtTheNextDraw) {
    Scene scene = MakeRecordedScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    struct Case {
        const char* name;
        RECT area;
    } const cases[] = {
        {"TheWholeView", {0, 0, scene.width, scene.height}},
        {"ANarrowStrip", {scene.width / 3, 0, scene.width / 3 + kLayoutNarrowDrawWidth - 1, scene.height}},
    };
    for (const Case& c : cases) {
        auto draw = [&](LayoutDrawThreadsMgr& manager, BandView& v, bool multiThreaded) {
            SetMultiThreadedDrawing(multiThreaded);
            BandDrawRequest request(&v.data, scene.Entries(), nullptr);
            v.Fill(0);
            HRGN area = CreateRectRgnIndirect(&c.area);
            DrawDocumentBands(area, request, manager);
            DeleteObject(area);
            EXPECT_EQ(manager.GetTasksWaiting(), 0) << c.name;
        };
        SetConcurrency(4);
        BandView v(scene.viewFrame, 1.0f);
        ASSERT_TRUE(v.Ready());
        v.data.contentToWindow = scene.contentToWindow;
        LayoutDrawThreadsMgr manager(&TestConcurrency);
        // Workers from a draw of the whole view with multi-threading on.
        const RECT whole{0, 0, scene.width, scene.height};
        {
            SetMultiThreadedDrawing(true);
            BandDrawRequest request(&v.data, scene.Entries(), nullptr);
            HRGN all = CreateRectRgnIndirect(&whole);
            DrawDocumentBands(all, request, manager);
            DeleteObject(all);
        }
        ASSERT_GT(manager.GetThreadCount(), 0u) << c.name << ": no worker ran";
        draw(manager, v, false);
        EXPECT_EQ(manager.GetThreadCount(), 0u) << c.name << ": workers alive with multi-threading off";
        EXPECT_FALSE(manager.HasThreadGroup()) << c.name;
        const std::vector<uint8_t> after = v.Bytes();

        BandView fresh(scene.viewFrame, 1.0f);
        ASSERT_TRUE(fresh.Ready());
        fresh.data.contentToWindow = scene.contentToWindow;
        LayoutDrawThreadsMgr never(&TestConcurrency);
        draw(never, fresh, false);
        EXPECT_EQ(never.GetThreadCount(), 0u) << c.name;
        EXPECT_TRUE(after == fresh.Bytes()) << c.name << ": " << DifferingBytes(after, fresh.Bytes())
                                            << " bytes differ";
        manager.Stop();
    }
    SetMultiThreadedDrawing(false);
}

TEST_F(BandDrawingThreadsTest, ASpreadDrawnInBandsIntoAPortByManyWorkersMatchesOneThread) {
    Scene scene = MakeRecordedScene();
    ASSERT_TRUE(scene.graphic) << qvh::test::AssertionTexts();
    std::vector<std::vector<uint8_t>> results;
    for (uint32_t concurrency : {1u, 6u}) {
        SetMultiThreadedDrawing(true);
        TargetPort target(scene.width, scene.height);
        ASSERT_TRUE(target.Ready());
        target.data.contentToWindow = scene.contentToWindow;
        SetConcurrency(concurrency);
        LayoutDrawThreadsMgr manager(&TestConcurrency);
        HRGN dirty =
            CreateRectRgn(0, 0, scene.width, scene.height);
        DrawSpreadInBands(&target.data, scene.spread, scene.graphic.Get(), dirty, manager);
        DeleteObject(dirty);
        manager.Stop();
        SetMultiThreadedDrawing(false);
        results.push_back(target.Bytes());
    }
    ASSERT_TRUE(HasInk(results[0]));
    EXPECT_TRUE(results[1] == results[0]) << DifferingBytes(results[1], results[0]) << " bytes differ";
}

// Every band meets an imaging error (its "graphic" is no graphic), on the
// workers as on the main thread: each error reaches the host's handler, and
// the draw ends whether the handler returns or throws (then every failed
// band is reported on the main thread).
TEST_F(BandDrawingThreadsTest, ImagingErrorsOfTheBandsReachTheHostAndTheDrawEnds) {
    Scene scene = MakeScene();
    ASSERT_TRUE(scene.notAGroup);
    for (bool handlerThrows : {false, true}) {
        SCOPED_TRACE(handlerThrows ? "the handler throws" : "the handler returns");
        qvh::ImagingErrorLog::Clear();
        qvh::AssertionLog::Clear();
        qvh::test::SetImagingErrorsThrow(handlerThrows);
        SetMultiThreadedDrawing(true);
        BandView v(scene.viewFrame, 1.0f);
        ASSERT_TRUE(v.Ready());
        v.data.contentToWindow = scene.contentToWindow;
        SetConcurrency(4);
        {
            LayoutDrawThreadsMgr manager(&TestConcurrency);
            BandDrawRequest request(&v.data, {{scene.spread, scene.notAGroup}}, nullptr);
            HRGN dirty = CreateRectRgn(0, 0, scene.width, scene.height);
            DrawDocumentBands(dirty, request, manager);
            DeleteObject(dirty);
            EXPECT_EQ(manager.GetTasksWaiting(), 0);
            EXPECT_TRUE(manager.IsInputQueueEmpty());
        }
        qvh::test::SetImagingErrorsThrow(false);
        SetMultiThreadedDrawing(false);
        EXPECT_EQ(qvh::ImagingErrorLog::Count("not a graphic"), 4) << "one error per band";
        EXPECT_EQ(qvh::AssertionLog::Count("A band draw task failed"), handlerThrows ? 4 : 0);
    }
}

} // namespace
