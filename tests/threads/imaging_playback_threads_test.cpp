// One recorded graphic played back by several threads at once into disjoint
// bands of one image: the pixels are those of one thread playing it whole.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../host/imaging/imaging_playback_support.h"

namespace {

using namespace playback_test;

constexpr int kThreads = 8;

class ImagingPlaybackThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(GRUser::Instance()->GetAddrProc(), nullptr) << "the imaging library did not load";
        ASSERT_NE(qvh::imaging::Recording(), nullptr);
        fRoot = Recorder().Record(EverythingScene());
        ASSERT_NE(fRoot, nullptr);
    }
    void TearDown() override { Procs::Get().release(fRoot); }

    // The whole canvas played by this thread alone.
    Canvas Reference(const Drawing& drawing) {
        Canvas canvas(110, 90);
        Target target(canvas);
        const int32_t area[4] = {0, 0, canvas.width, canvas.height};
        EXPECT_EQ(PlayInto(target.Raster(), fRoot, drawing, area), 1);
        return canvas;
    }

    // Runs `body(band index, band)` on one thread per band, all started together.
    template <class Body>
    static void InBands(const Canvas& canvas, Body body) {
        const int height = (canvas.height + kThreads - 1) / kThreads;
        const auto bands = Bands(canvas, std::vector<int>(kThreads - 1, height));
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (size_t i = 0; i < bands.size(); ++i)
            threads.emplace_back([&, i] {
                ready.fetch_add(1);
                while (ready.load() < int(bands.size())) std::this_thread::yield();
                body(i, bands[i]);
            });
        for (std::thread& thread : threads) thread.join();
    }

    TYVObjectPtr fRoot = nullptr;
};

TEST_F(ImagingPlaybackThreadsTest, ThreadsDrawingBandsOfOneImageGiveTheOneThreadPixels) {
    for (double scale : {1.0, 1.5, 2.0}) {
        Drawing drawing;
        drawing.scale = scale;
        drawing.greekSize = 12;
        const Canvas reference = Reference(drawing);
        ASSERT_GT(reference.Painted(), 0u);

        // One image and one raster port; a drawing port per thread.
        Canvas canvas(110, 90);
        Target target(canvas);
        std::vector<int> results(kThreads, -2);
        InBands(canvas, [&](size_t i, const std::array<int32_t, 4>& band) {
            results[i] = PlayInto(target.Raster(), fRoot, drawing, band.data());
        });
        EXPECT_EQ(results, std::vector<int>(kThreads, 1));
        EXPECT_EQ(canvas.pixels, reference.pixels) << "at scale " << scale;
    }
}

TEST_F(ImagingPlaybackThreadsTest, ThreadsWithImagesOverTheirOwnRowsGiveTheOneThreadPixels) {
    Drawing drawing;
    drawing.scale = 1.25;
    const Canvas reference = Reference(drawing);
    Canvas canvas(110, 90);
    std::vector<int> results(kThreads, -2);
    // As each band task does: an image over just its rows, bounded by the band.
    InBands(canvas, [&](size_t i, const std::array<int32_t, 4>& band) {
        Target target(canvas.pixels.data() + size_t(band[1]) * canvas.width, canvas.width, canvas.RowBytes(), band[1],
                      band[3]);
        results[i] = target.Ok() ? PlayInto(target.Raster(), fRoot, drawing, band.data()) : -1;
    });
    EXPECT_EQ(results, std::vector<int>(kThreads, 1));
    EXPECT_EQ(canvas.pixels, reference.pixels);
}

} // namespace
