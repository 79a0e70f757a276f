// corners_flex_bench: what one frame of a live-corner drag and of a flex-gap
// drag costs. A layout window as qvhost opens one (1920x1080, every draw
// thread) shows a spread of 2,000 items with one more frame and a flex
// container of 200 children. The frame, in live-corner mode, has its left
// top diamond dragged by 100 moves; the container, selected, has its left
// inset dragged by 100 moves, each played through the window's input as
// qvhost plays it. A frame is the move handled (the tracker's step: the
// radius command, or the new settings with the children laid out again),
// the invalidation, and the paint (the last two run as the window idles:
// "idle med"). Printed: the frame times
// (median, 95th percentile, worst) and the pixels invalidated each frame
// against the union of the dragged item's painted bounds before and after
// the move.
//
//   corners_flex_bench [--moves N] [--children N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_spread.h"
#include "bench_window.h"
#include "cmd/undo_history.h"
#include "doc/corners.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/flex.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "host/host.h"
#include "bench_stats.h"
#include "layout_window_driver.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "runtime/event_loop.h"
#include "runtime/threading.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/tools.h"
#include "win/regions.h"

namespace {

namespace fs = std::filesystem;
using bench_stats::Clock;
using bench_stats::Ms;
using bench_stats::Percentile;
using bench_stats::Area;
using bench_stats::RegionArea;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr uint32_t kFrameUID = 90001, kContainerUID = 90002;

RECT PixelsOf(const ZQRect& r) {
    RECT p{static_cast<LONG>(std::floor(r.left)), static_cast<LONG>(std::floor(r.top)),
           static_cast<LONG>(std::ceil(r.right)), static_cast<LONG>(std::ceil(r.bottom))};
    p.left = std::max<LONG>(p.left, 0), p.top = std::max<LONG>(p.top, 0);
    p.right = std::min<LONG>(p.right, kWidth), p.bottom = std::min<LONG>(p.bottom, kHeight);
    return p;
}

int64_t UnionArea(const RECT& a, const RECT& b) {
    RECT i{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return Area(a) + Area(b) - Area(i);
}

struct Result {
    std::vector<double> frames, ratios, steps, idles;
    int64_t invalid = 0, bounds = 0;
    std::string lastStep;
};

void Select(IControlView* view, const UIDList& items, qvh::Host& host, qelui::ui::UI_Window* ui) {
    InterfacePtr<ISelectionManager> manager(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (suite) suite->SelectPageItems(items, Selection::kReplace, Selection::kDontScroll);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
}

// A press at `start` (window pixels), `moves` moves by `step` and the
// release, timing each move's frame against `item`'s painted bounds.
Result Drag(qvh::Host& host, IControlView* view, qelui::ui::UI_Window* ui, const UIDRef& item, ZQPoint start,
            ZQPoint step, int moves) {
    Result r;
    InterfacePtr<IShape> shape(item, IID_ISHAPE);
    auto painted = [&] { return PixelsOf(shape->GetPaintedBounds(view->GetContentToWindowMatrix())); };
    qvh::WindowInput input(*ui);
    int64_t now = 100000;
    input.Press(qvh::WindowInput::Button::kLeft, start, {}, now);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    for (int i = 1; i <= moves; ++i) {
        const RECT before = painted();
        const ZQPoint at{start.x + i * step.x, start.y + i * step.y};
        const Clock::time_point t0 = Clock::now();
        input.Move(at, {}, true, now += 16);
        r.steps.push_back(Ms(Clock::now() - t0));
        HRGN invalid = ui->CopyInvalidRegion();
        const Clock::time_point t1 = Clock::now();
        host.GetEventLoop().RunUntilIdle();
        r.idles.push_back(Ms(Clock::now() - t1));
        qvhost::PaintNow(ui);
        r.frames.push_back(Ms(Clock::now() - t0));
        const RECT after = painted();
        const int64_t area = RegionArea(invalid);
        if (invalid) DeleteObject(invalid);
        const int64_t bounds = UnionArea(before, after);
        r.invalid += area;
        r.bounds += bounds;
        r.ratios.push_back(bounds > 0 ? double(area) / double(bounds) : 0);
    }
    input.Release(qvh::WindowInput::Button::kLeft, ZQPoint{start.x + moves * step.x, start.y + moves * step.y}, {},
                  now += 16);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    const auto steps = qvh::UndoHistory(item.GetDataBase()).StepNames();
    r.lastStep = steps.empty() ? "" : steps.back();
    return r;
}

void Print(const char* name, const Result& r) {
    std::printf("%-12s %8.2f %8.2f %8.2f %8.2f %8.2f | %8.2f %8.2f %8.2f %8.2f | %s\n", name,
                Percentile(r.frames, 0.5), Percentile(r.frames, 0.95), Percentile(r.frames, 1.0), Percentile(r.steps, 0.5),
                Percentile(r.idles, 0.5), Percentile(r.ratios, 0.5),
                Percentile(r.ratios, 0.95), Percentile(r.ratios, 1.0),
                r.bounds > 0 ? double(r.invalid) / double(r.bounds) : 0.0, r.lastStep.c_str());
}

} // namespace

int main(int argc, char** argv) {
    int moves = 100, children = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--moves" && value > 0) moves = value;
        else if (option == "--children" && value >= 0) children = value;
        else {
            std::fprintf(stderr, "usage: corners_flex_bench [--moves N] [--children N]\n");
            return 2;
        }
    }
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    for (auto& report : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!report.loaded) std::fprintf(stderr, "corners_flex_bench: %s not loaded: %s\n", report.file.c_str(), report.reason.c_str());
    host.RunStartupServices();

    const fs::path folder = fs::temp_directory_path() / ("corners-flex-bench-" + std::to_string(::getpid()));
    const bench_spread::BenchDocument doc = bench_spread::Generate(2000, folder);
    {
        // The dragged frame and container, in front of the spread's items.
        nlohmann::ordered_json file = nlohmann::ordered_json::parse(std::ifstream(doc.file));
        auto& items = file["spreads"][0]["items"];
        items.push_back({{"uid", kFrameUID}, {"kind", "rect"}, {"layer", 10}, {"bounds", {100, 100, 400, 300}},
                         {"fill", "#2f6fb0"}});
        nlohmann::ordered_json kids = nlohmann::ordered_json::array();
        for (int i = 0; i < children; ++i)
            kids.push_back({{"kind", "rect"}, {"bounds", {0, 0, 1.5, 40 + (i % 7) * 5}}, {"fill", "#c04040"}});
        items.push_back({{"uid", kContainerUID},
                         {"kind", "group"},
                         {"layer", 10},
                         {"fill", "#e8e8f0"},
                         {"flex", {{"frame", {500, 100, 1100, 400}}, {"insets", {10, 10, 10, 10}}, {"gaps", {1, 1}}}},
                         {"items", kids}});
        std::ofstream(doc.file) << file.dump(1) << "\n";
    }
    const auto opened = bench_window::OpenBenchWindow(host, doc.file, "corners_flex_bench", kWidth, kHeight);
    if (!opened) return 1;
    IControlView* view = opened->view;
    qelui::ui::UI_Window* ui = opened->ui;
    IDataBase* db = opened->document->GetDataBase();
    const UIDRef frame(db, UID{kFrameUID}), container(db, UID{kContainerUID});

    // The frame in live-corner mode, switched on as a user does, by a click on
    // the switch by its right top corner; then its left top diamond, dragged down.
    Select(view, UIDList(frame), host, ui);
    Utils<ICornerUtils> corners;
    InterfacePtr<IGeometry> frameGeometry(frame, IID_IGEOMETRY);
    InterfacePtr<ITransform> frameTransform(frame, IID_ITRANSFORM);
    if (!corners || !frameGeometry) {
        std::fprintf(stderr, "corners_flex_bench: no live corners\n");
        return 1;
    }
    const ZQMatrix frameToWindow = InnerToPasteboardMatrix(frameTransform.get()) * view->GetContentToWindowMatrix();
    {
        // The switch's centre lies 26 px left of and 7 px below the frame's
        // right top corner.
        const std::vector<ZQPoint> outline = qvh::corners::ItemCorners(frame);
        const ZQPoint rightTop = frameToWindow.Transform(outline.size() > 1 ? outline[1] : ZQPoint{400, 100});
        const ZQPoint at{std::round(rightTop.x - 26), std::round(rightTop.y + 7)};
        qvh::WindowInput input(*ui);
        input.Press(qvh::WindowInput::Button::kLeft, at, {}, 50000);
        input.Release(qvh::WindowInput::Button::kLeft, at, {}, 50016);
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
    }
    const ZQPoint diamond =
        frameToWindow.Transform(corners->GetLiveCornerPosition(frameGeometry.get(), 0, frameToWindow));
    const Result cornerDrag =
        Drag(host, view, ui, frame, ZQPoint{std::round(diamond.x), std::round(diamond.y)}, ZQPoint{0, 1}, moves);

    // The container: its left inset strip, dragged right.
    Select(view, UIDList(container), host, ui);
    InterfacePtr<ITransform> containerTransform(container, IID_ITRANSFORM);
    const ZQMatrix containerToWindow =
        InnerToPasteboardMatrix(containerTransform.get()) * view->GetContentToWindowMatrix();
    const ZQPoint strip = containerToWindow.Transform(ZQPoint{505, 390});
    const Result flexDrag =
        Drag(host, view, ui, container, ZQPoint{std::round(strip.x), std::round(strip.y)}, ZQPoint{1, 0}, moves);

    std::printf("corners_flex_bench: %d moves on a spread of 2,000 items, a frame and a flex container of %d "
                "children, %dx%d window at %.0f %%, %u draw threads; frame = the move handled, invalidated and "
                "painted (ms); invalidated pixels against the union of the item's old and new painted bounds\n",
                moves, children, kWidth, kHeight, view->GetContentToWindowMatrix().a * 100,
                QVThreading::GetHardwareConcurrency());
    std::printf("%-12s %8s %8s %8s %8s %8s | %8s %8s %8s %8s | %s\n", "drag", "median", "p95", "worst", "step med",
                "idle med",
                "px med", "px p95",
                "px worst", "px all", "undo step");
    Print("live corner", cornerDrag);
    Print("flex inset", flexDrag);
    qvh::CloseDocument(opened->document);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
