// hand_bench: the hand on a 2,000-item spread in a 1920x1080 layout window.
//
// - The drag: 100 moves of a hand drag, each from the move reaching the
//   window to the window painted; printed: the frame times (median, 95th
//   percentile, worst). Goal: p95 at most 16 ms.
// - The overview: a press held still zooms the view out; printed: the frames
//   (paints) the zoom out took and its wall time, with the view's drawing as
//   it is and with every paint taking ten times as long. Goal: at most 30 frames both ways, and the slow
//   wall time within 1.5 times the fast one.
//
//   hand_bench [--items N] [--moves N]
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
#include "bench_window.h"
#include "doc/documents.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "runtime/event_loop.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/tools.h"

namespace fs = std::filesystem;

namespace {

using namespace bench_spread;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(std::ceil(p * values.size())) - 1);
    return values[at];
}

int Usage() {
    std::fprintf(stderr, "usage: hand_bench [--items N] [--moves N]\n");
    return 2;
}

struct Overview {
    int frames = 0;
    double ms = 0;
    double zoomBefore = 0, zoomAfter = 0;
};

// A press held still until the overview has zoomed out; the paints it took
// (counted by the window) and its wall time, every paint taking `slowdown`
// times as long.
Overview RunOverview(qvh::Host& host, IControlView* view, qelui::ui::UI_Window* ui, int slowdown, int64_t& now) {
    Overview result;
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    result.zoomBefore = panorama ? panorama->GetXScaleFactor(1) : 0;
    const RECT box = view->GetBBox();
    const ZQPoint at{(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0};
    qvh::WindowInput input(*ui);
    input.Press(qvh::WindowInput::Button::kLeft, at, {}, now);
    host.GetEventLoop().RunUntilIdle();
    const int before = ui->GetPaintCount();
    ui->SetPaintSlowdown(slowdown);
    const Clock::time_point t0 = Clock::now();
    host.GetEventLoop().RunFor(600);
    result.ms = Ms(Clock::now() - t0);
    ui->SetPaintSlowdown(1);
    result.frames = ui->GetPaintCount() - before;
    result.zoomAfter = panorama ? panorama->GetXScaleFactor(1) : 0;
    input.Release(qvh::WindowInput::Button::kLeft, at, {}, now += 700);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    int items = 2000, moves = 100;
    for (int i = 1; i < argc; ++i) {
        auto next = [&](const char* name) { return std::strcmp(argv[i], name) == 0 && i + 1 < argc; };
        if (next("--items")) items = std::atoi(argv[++i]);
        else if (next("--moves")) moves = std::atoi(argv[++i]);
        else return Usage();
    }
    if (items < 1 || moves < 1) return Usage();
    qvh::HostConfig config;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "hand_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();

    const fs::path folder = fs::temp_directory_path() / ("hand-bench-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(folder, ec);
    const BenchDocument doc = Generate(items, folder, 1.0);
    constexpr int kWidth = 1920, kHeight = 1080;
    const auto opened = bench_window::OpenBenchWindow(host, doc.file, "hand_bench", kWidth, kHeight, true);
    if (!opened) return 1;
    IControlView* view = opened->view;
    qelui::ui::UI_Window* ui = opened->ui;
    Utils<IToolboxUtils>()->SetActiveTool(kGrabberHandToolBoss);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);

    // The drag: the pointer keeps moving, so the overview never starts.
    qvh::WindowInput input(*ui);
    int64_t now = 100000;
    const ZQPoint start{kWidth / 2.0, kHeight / 2.0};
    input.Press(qvh::WindowInput::Button::kLeft, start, {}, now);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    std::vector<double> frames;
    for (int i = 1; i <= moves; ++i) {
        const ZQPoint at{start.x + i * 4, start.y + i * 2};
        const Clock::time_point t0 = Clock::now();
        input.Move(at, {}, true, now += 16);
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
        frames.push_back(Ms(Clock::now() - t0));
    }
    input.Release(qvh::WindowInput::Button::kLeft, ZQPoint{start.x + moves * 4, start.y + moves * 2}, {}, now += 16);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    std::printf("hand drag, %d items, %dx%d, %d moves\n", items, kWidth, kHeight, moves);
    std::printf("%-22s %8s %8s %8s\n", "frame (ms)", "median", "p95", "worst");
    std::printf("%-22s %8.2f %8.2f %8.2f\n", "hand drag", Percentile(frames, 0.5), Percentile(frames, 0.95),
                Percentile(frames, 1.0));

    const Overview fast = RunOverview(host, view, ui, 1, now);
    const Overview slow = RunOverview(host, view, ui, 10, now);
    std::printf("%-22s %8s %10s %18s\n", "overview zoom out", "frames", "wall ms", "zoom");
    std::printf("%-22s %8d %10.1f %8.3f -> %.3f\n", "as drawn", fast.frames, fast.ms, fast.zoomBefore, fast.zoomAfter);
    std::printf("%-22s %8d %10.1f %8.3f -> %.3f\n", "drawing slowed x10", slow.frames, slow.ms, slow.zoomBefore,
                slow.zoomAfter);
    std::printf("(wall: from the press to the end of the zoom out, the 500 ms rest included)\n");
    std::printf("slow / fast wall time: %.2f; without the rest: %.2f\n", fast.ms > 0 ? slow.ms / fast.ms : 0.0,
                fast.ms > 500 ? (slow.ms - 500) / (fast.ms - 500) : 0.0);
    qvh::CloseDocument(opened->document);
    fs::remove_all(folder, ec);
    return 0;
}
