// place_bench: what placing a contact sheet costs. A layout window as qvhost
// opens one (1920x1080, every draw thread) shows a spread of 2,000 items;
// the front document's place gun is loaded with 100 PNG files, and a drag
// with the place-gun tool lays a 10 x 10 contact sheet over the window with
// the arrow keys (Right for one row of two cells, eight more Rights, nine
// Ups), played through the window's input as qvhost plays it. Printed: the
// sprite's frame time for each key (the key handled, the cells' feedback
// invalidated and the window painted), and the release: the 100 pictures
// placed in their cells as one undo step and the window painted. Timed in
// the same run, a plain cairo program doing the same drawing: the band's
// area put back and 100 dashed cells stroked for a key, and 100 PNG files
// decoded and painted into their cells for the release.
//
//   place_bench [--items N] [--keep DIR]
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_spread.h"
#include "bench_stats.h"
#include "bench_window.h"
#include "cmd/undo_history.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/place_gun.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/event_loop.h"
#include "runtime/threading.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "win/document_window.h"
#include "win/presentation.h"

namespace {

using namespace bench_spread;
using bench_stats::Clock;
using bench_stats::Ms;
using bench_stats::Percentile;

constexpr int32_t kKeyRight = 0x27, kKeyUp = 0x26;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kSide = 10;
constexpr double kGap = 9;

// The cells of the sheet in window pixels.
std::vector<cairo_rectangle_t> Cells(double left, double top, double right, double bottom, double gap) {
    std::vector<cairo_rectangle_t> cells;
    const double w = (right - left - gap * (kSide - 1)) / kSide, h = (bottom - top - gap * (kSide - 1)) / kSide;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) cells.push_back({left + c * (w + gap), top + r * (h + gap), w, h});
    return cells;
}

} // namespace

int main(int argc, char** argv) {
    int items = 2000;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc) items = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) keep = argv[++i];
        else {
            std::fprintf(stderr, "usage: place_bench [--items N] [--keep DIR]\n");
            return 2;
        }
    }
    const fs::path folder = keep.empty() ? fs::temp_directory_path() / ("place-bench-" + std::to_string(::getpid()))
                                         : fs::path(keep);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const BenchDocument doc = Generate(items, folder);
    std::vector<std::string> pictures;
    for (int i = 0; i < kSide * kSide; ++i) {
        const fs::path path = folder / ("picture-" + std::to_string(i) + ".png");
        WriteImage(path);
        pictures.push_back(path.string());
    }

    qvh::HostConfig config;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "place_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();
    const std::optional<bench_window::BenchWindow> opened =
        bench_window::OpenBenchWindow(host, doc.file, "place_bench", kWidth, kHeight, true);
    if (!opened) return 1;
    IDocument* document = opened->document;
    IControlView* view = opened->view;
    qelui::ui::UI_Window* ui = opened->ui;

    const qvh::PlaceGunLoad load = qvh::LoadPlaceGun(document, pictures);
    if (load.loaded != kSide * kSide) {
        std::fprintf(stderr, "place_bench: %d of %d pictures loaded\n", load.loaded, kSide * kSide);
        return 1;
    }
    host.GetEventLoop().RunUntilIdle();

    // The drag over most of the window.
    const ZQPoint from{240, 90}, to{1680, 1000};
    qvh::WindowInput input(*ui);
    int64_t now = 100000;
    input.Press(qvh::WindowInput::Button::kLeft, from, {}, now);
    host.GetEventLoop().RunUntilIdle();
    for (int i = 1; i <= 10; ++i) {
        input.Move(ZQPoint{from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10}, {}, true, now += 16);
        host.GetEventLoop().RunUntilIdle();
    }
    qvhost::PaintNow(ui);

    std::vector<int32_t> keys(kSide - 1 + 1, kKeyRight);
    keys.insert(keys.end(), kSide - 1, kKeyUp);
    std::vector<double> frames;
    for (int32_t key : keys) {
        const Clock::time_point t0 = Clock::now();
        input.Key(true, key, 0, {}, now += 16);
        input.Key(false, key, 0, {}, now += 1);
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
        frames.push_back(Ms(Clock::now() - t0));
    }

    const Clock::time_point r0 = Clock::now();
    input.Release(qvh::WindowInput::Button::kLeft, to, {}, now += 16);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    const double release = Ms(Clock::now() - r0);

    InterfacePtr<IPlaceGun> gun(static_cast<IPlaceGun*>(document->QueryInterface(IID_IPLACEGUN)));
    const int left = gun ? gun->CountItems() : -1;
    const std::vector<std::string> steps = qvh::UndoHistory(document->GetDataBase()).StepNames();

    // The plain program.
    cairo_surface_t* plain = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_surface_t* background = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    const std::vector<cairo_rectangle_t> cells = Cells(from.x, from.y, to.x, to.y, kGap * view->GetContentToWindowMatrix().a);
    std::vector<double> plainFrames;
    for (size_t k = 0; k < keys.size(); ++k) {
        const Clock::time_point p0 = Clock::now();
        cairo_t* cr = cairo_create(plain);
        cairo_rectangle(cr, from.x - 2, from.y - 2, to.x - from.x + 4, to.y - from.y + 4);
        cairo_clip(cr);
        cairo_set_source_surface(cr, background, 0, 0);
        cairo_paint(cr);
        cairo_set_line_width(cr, 1);
        const double dash[2] = {1, 3};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        for (const auto& c : cells) cairo_rectangle(cr, std::floor(c.x) + 0.5, std::floor(c.y) + 0.5, std::floor(c.width), std::floor(c.height));
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(plain);
        plainFrames.push_back(Ms(Clock::now() - p0));
    }
    const Clock::time_point q0 = Clock::now();
    {
        cairo_t* cr = cairo_create(plain);
        for (size_t i = 0; i < cells.size(); ++i) {
            cairo_surface_t* image = cairo_image_surface_create_from_png(pictures[i].c_str());
            cairo_save(cr);
            cairo_rectangle(cr, cells[i].x, cells[i].y, cells[i].width, cells[i].height);
            cairo_clip(cr);
            cairo_set_source_surface(cr, image, cells[i].x, cells[i].y);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(image);
        }
        cairo_destroy(cr);
        cairo_surface_flush(plain);
    }
    const double plainRelease = Ms(Clock::now() - q0);
    cairo_surface_destroy(background);
    cairo_surface_destroy(plain);

    std::printf("place_bench: a %dx%d contact sheet of %d PNG files over %.0fx%.0f px of a %dx%d window on a spread of "
                "%d items, %u draw threads\n",
                kSide, kSide, kSide * kSide, to.x - from.x, to.y - from.y, kWidth, kHeight, items,
                QVThreading::GetHardwareConcurrency());
    std::printf("%-34s %8s %8s %8s\n", "sprite frame per key (ms)", "median", "p95", "worst");
    std::printf("%-34s %8.2f %8.2f %8.2f\n", "ours", Percentile(frames, 0.5), Percentile(frames, 0.95),
                Percentile(frames, 1.0));
    std::printf("%-34s %8.2f %8.2f %8.2f\n", "plain cairo", Percentile(plainFrames, 0.5),
                Percentile(plainFrames, 0.95), Percentile(plainFrames, 1.0));
    std::printf("release to painted frame: ours %.1f ms (%d placed, %d left in the gun, %zu undo step%s \"%s\"), "
                "plain cairo %.1f ms\n",
                release, kSide * kSide - left, left, steps.size(), steps.size() == 1 ? "" : "s",
                steps.empty() ? "" : steps.back().c_str(), plainRelease);
    qvh::CloseDocument(document);
    if (keep.empty()) fs::remove_all(folder, ec);
    return 0;
}
