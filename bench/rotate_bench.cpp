// rotate_bench: what one frame of a rotation by hand costs. A layout window
// as qvhost opens one (1920x1080, every draw thread) shows a spread of 2,000
// items; 1, 100 and 1,000 of them are selected and turned with the rotate
// tool by 100 moves along an arc about their centre, played through the
// window's input as qvhost plays them: once in outline mode (the sprite
// follows the pointer) and once live (the mouse rests after the first move,
// so the document follows). Each frame is the move handled, the invalidation
// and the paint. Printed per case: the frame times (median, 95th percentile,
// worst), the transform command checker's calls per move (mean, worst) and
// the undo steps the release left (one; the bench fails otherwise). Before
// each drag the view is scrolled to put the selection in its middle, so the
// arc stays inside the view: a drag held beyond its edge scrolls the view,
// and the next case's press would land outside the window.
// Then a spread of --large items (10,000; 0: none) is opened and all of
// them are turned: that they still track, and how fast.
//
//   rotate_bench [--items N] [--moves N] [--large N] [--keep DIR]
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_spread.h"
#include "bench_stats.h"
#include "bench_window.h"
#include "doc/document.h"
#include "doc/doc_utils.h"
#include "doc/documents.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "host/host.h"
#include "ids/host_class_ids.h"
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
#include "widgets/panorama.h"
#include "widgets/tools.h"
#include "cmd/command_checker.h"
#include "cmd/undo_history.h"
#include "tracking/tracking.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "win/regions.h"

namespace {

using namespace bench_spread;
using bench_stats::Clock;
using bench_stats::Ms;
using bench_stats::Percentile;

struct Options {
    int items = 2000;
    int moves = 100;
    int large = 10000;
    std::string keep;
};

int Usage() {
    std::fprintf(stderr, "usage: rotate_bench [--items N] [--moves N] [--large N] [--keep DIR]\n");
    return 2;
}

struct Result {
    std::vector<double> frames;
    std::vector<double> checks;
    int steps = 0;  // the undo steps the release left (the drag's one)
};

// The items of the first spread's layer that holds at least `count`.
std::vector<UID> LayerItems(IDataBase* db, IDocument* document, int count) {
    InterfacePtr<ISpreadList> spreadList(document, IID_ISPREADLIST);
    InterfacePtr<IHierarchy> spread(static_cast<IHierarchy*>(db->Instantiate(spreadList->GetNthSpreadUID(0), IID_IHIERARCHY)));
    std::vector<UID> items;
    for (int32 l = 0; spread && l < spread->GetChildCount() && items.empty(); ++l) {
        InterfacePtr<IHierarchy> layer(static_cast<IHierarchy*>(db->Instantiate(spread->GetChildUID(l), IID_IHIERARCHY)));
        if (!layer || layer->GetChildCount() < count) continue;
        for (int32 i = 0; i < layer->GetChildCount(); ++i) items.push_back(layer->GetChildUID(i));
    }
    return items;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        auto next = [&](const char* name) { return std::strcmp(argv[i], name) == 0 && i + 1 < argc; };
        if (next("--items")) options.items = std::atoi(argv[++i]);
        else if (next("--moves")) options.moves = std::atoi(argv[++i]);
        else if (next("--large")) options.large = std::atoi(argv[++i]);
        else if (next("--keep")) options.keep = argv[++i];
        else return Usage();
    }
    if (options.items < 1 || options.moves < 1 || options.large < 0) return Usage();
    const fs::path folder = options.keep.empty() ? fs::temp_directory_path() / ("rotate-bench-" + std::to_string(::getpid()))
                                                 : fs::path(options.keep);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const BenchDocument doc = Generate(options.items, folder);

    qvh::HostConfig config;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "rotate_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();
    constexpr int kWidth = 1920, kHeight = 1080;
    std::optional<bench_window::BenchWindow> opened =
        bench_window::OpenBenchWindow(host, doc.file, "rotate_bench", kWidth, kHeight, true);
    if (!opened) return 1;
    IDocument* document = opened->document;
    IControlView* view = opened->view;
    qelui::ui::UI_Window* ui = opened->ui;

    IDataBase* db = document->GetDataBase();
    std::vector<UID> layerItems = LayerItems(db, document, options.items);
    if (layerItems.empty()) {
        std::fprintf(stderr, "rotate_bench: the spread has no layer of %d items\n", options.items);
        return 1;
    }
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections->QueryViewSelectionManager(view));
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    Utils<IToolboxUtils> toolbox;
    if (!suite || !toolbox || !toolbox->SetActiveTool(kRotateToolBoss)) {
        std::fprintf(stderr, "rotate_bench: no rotate tool\n");
        return 1;
    }
    auto input = std::make_unique<qvh::WindowInput>(*ui);
    int64_t now = 100000;
    // A drag of `moves` moves along an arc about the items' centre, in
    // outline mode or (the mouse rested first) live; taken back after.
    auto Drag = [&](const UIDList& selected, bool live, int moves) {
            suite->SelectPageItems(selected, Selection::kReplace, Selection::kDontScroll);
            host.GetEventLoop().RunUntilIdle();
            qvhost::PaintNow(ui);
            Utils<IBoundsUtils> bounds;
            const ZQRect box = bounds->GetBounds(selected, kPasteboardSpace, ZQMatrix{}, 1);
            if (InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA); panorama) {
                panorama->ScrollViewCenterTo(box.GetCenter());
                host.GetEventLoop().RunUntilIdle();
                qvhost::PaintNow(ui);
            }
            const ZQPoint centre = view->GetContentToWindowMatrix().Transform(box.GetCenter());
            // The arc keeps clear of the view's edges.
            const RECT frame = view->GetBBox();
            const double room = std::min({centre.x - frame.left, frame.right - centre.x, centre.y - frame.top,
                                          frame.bottom - centre.y}) - 40;
            const double kRadius = std::clamp(room, 40.0, 300.0);
            auto at = [&](double degrees) {
                const double r = degrees * M_PI / 180;
                return ZQPoint{std::floor(centre.x + kRadius * std::cos(r)), std::floor(centre.y - kRadius * std::sin(r))};
            };
            input->Press(qvh::WindowInput::Button::kLeft, at(0), {}, now += 16);
            host.GetEventLoop().RunUntilIdle();
            input->Move(at(1), {}, true, now += 16);
            host.GetEventLoop().RunUntilIdle();
            // Live: the mouse rests until the document follows.
            if (live) host.GetEventLoop().RunFor(700);
            qvhost::PaintNow(ui);
            Result result;
            for (int i = 1; i <= moves; ++i) {
                const int64_t checksBefore = qvh::TransformCheckCount();
                const Clock::time_point t0 = Clock::now();
                input->Move(at(1 + 3.0 * i), {}, true, now += 16);
                host.GetEventLoop().RunUntilIdle();
                qvhost::PaintNow(ui);
                result.frames.push_back(Ms(Clock::now() - t0));
                result.checks.push_back(double(qvh::TransformCheckCount() - checksBefore));
            }
            input->Release(qvh::WindowInput::Button::kLeft, at(1 + 3.0 * moves), {}, now += 16);
            host.GetEventLoop().RunUntilIdle();
            qvhost::PaintNow(ui);
            result.steps = static_cast<int>(qvh::UndoHistory(db).StepNames().size());
            // Back to the document as it was, for the next case.
            qvh::UndoHistory(db).Undo();
            host.GetEventLoop().RunUntilIdle();
            return result;
    };
    bool everyDragTracked = true;
    auto PrintRow = [&everyDragTracked](int count, bool live, const Result& result) {
            double mean = 0;
            for (double c : result.checks) mean += c;
            mean /= double(result.checks.size());
            std::printf("%-10d %-8s %8.2f %8.2f %8.2f %14.2f %14.0f %6d\n", count, live ? "live" : "outline",
                        Percentile(result.frames, 0.5), Percentile(result.frames, 0.95), Percentile(result.frames, 1.0),
                        mean, Percentile(result.checks, 1.0), result.steps);
            // A drag that left no undo step (or several) measured nothing worth printing.
            if (result.steps != 1) everyDragTracked = false;
    };

    std::printf("rotate_bench: a rotate drag of 100 moves (3 degrees each) on a spread of %d items, %dx%d window, "
                "%u draw threads; frame = the move handled, invalidated and painted (ms)\n",
                options.items, kWidth, kHeight, QVThreading::GetHardwareConcurrency());
    std::printf("%-10s %-8s %8s %8s %8s %14s %14s %6s\n", "selected", "mode", "median", "p95", "worst", "checks/move",
                "worst checks", "steps");
    for (int count : {1, 100, 1000}) {
        // The middle `count` items of the layer.
        const size_t first = layerItems.size() / 2 - std::min<size_t>(layerItems.size() / 2, size_t(count) / 2);
        UIDList selected(db);
        for (size_t i = first; i < first + size_t(count) && i < layerItems.size(); ++i) selected.Append(layerItems[i]);
        for (bool live : {false, true}) {
            const Result result = Drag(selected, live, options.moves);
            PrintRow(count, live, result);
        }
    }
    std::printf("the angle's bisection asks the checker at most 1 + ceil(log2(180 / 1)) + 1 = 10 times per move "
                "(a refused half turn halved to within a degree, the last angle asked once more); turns whose "
                "bounds stay on the spread's pasteboard are accepted without asking\n");
    input.reset();
    qvh::CloseDocument(document);
    if (options.large > 0) {
        // Every item of a large spread selected and turned: it still tracks.
        const BenchDocument large = Generate(options.large, folder / "large");
        opened = bench_window::OpenBenchWindow(host, large.file, "rotate_bench", kWidth, kHeight, true);
        if (!opened) return 1;
        document = opened->document;
        view = opened->view;
        ui = opened->ui;
        db = document->GetDataBase();
        manager.reset(selections->QueryViewSelectionManager(view));
        suite.reset(manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE))
                            : nullptr);
        input = std::make_unique<qvh::WindowInput>(*ui);
        std::vector<UID> all = LayerItems(db, document, options.large);
        UIDList selected(db);
        for (UID uid : all) selected.Append(uid);
        if (!suite || selected.Length() < options.large) {
            std::fprintf(stderr, "rotate_bench: the large spread has no layer of %d items\n", options.large);
            return 1;
        }
        for (bool live : {false, true}) {
            const int moves = live ? std::min(options.moves, 5) : std::min(options.moves, 20);
            const Result result = Drag(selected, live, moves);
            PrintRow(options.large, live, result);
            std::printf("%-10s %-8s (%d moves)\n", "", "", moves);
        }
        input.reset();
        qvh::CloseDocument(document);
    }
    if (options.keep.empty()) fs::remove_all(folder, ec);
    if (!everyDragTracked) {
        std::fprintf(stderr, "rotate_bench: a drag did not leave exactly one undo step\n");
        return 1;
    }
    return 0;
}
