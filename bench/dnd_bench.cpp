// dnd_bench: what a live drag and drop of many items costs. A layout window
// as qvhost opens one (1920x1080, every draw thread) shows a spread of 2,000
// items, 500 of them selected; one of the selected items is pressed with the
// selection tool and dragged by 100 moves played through the window's input
// as qvhost plays them: the press becomes a drag and drop, and each step is
// the move handled (the live move of the 500 items back from the drag's mark
// and on by the whole offset, kept on the spread), the invalidation and the
// paint. Then Escape leaves without a drop: the roll-back of everything the
// drag did, and the paint of the view as it was. Printed: the step times
// (median, 95th percentile, worst) and the roll-back's time, each against its
// goal (16 ms at the 95th percentile, 50 ms).
//
//   dnd_bench [--items N] [--selected N] [--moves N] [--step DX,DY]
#include <unistd.h>

#include <algorithm>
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
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "host/host.h"
#include "om/utils.h"
#include "runtime/event_loop.h"
#include "runtime/threading.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "tracking/tracking.h"
#include "widgets/control_view.h"

namespace {

namespace fs = std::filesystem;
using bench_spread::BenchDocument;
using bench_spread::Generate;
using bench_stats::Clock;
using bench_stats::Ms;
using bench_stats::Percentile;

struct Options {
    int items = 2000;
    int selected = 500;
    int moves = 100;
    int stepX = 3, stepY = 2;
};

int Usage() {
    std::fprintf(stderr, "usage: dnd_bench [--items N] [--selected N] [--moves N] [--step DX,DY]\n");
    return 2;
}

constexpr double kStepGoalMs = 16;
constexpr double kRollBackGoalMs = 50;
constexpr int32_t kEscapeKey = 0x1B;

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        auto next = [&](const char* name) { return std::strcmp(argv[i], name) == 0 && i + 1 < argc; };
        if (next("--items")) options.items = std::atoi(argv[++i]);
        else if (next("--selected")) options.selected = std::atoi(argv[++i]);
        else if (next("--moves")) options.moves = std::atoi(argv[++i]);
        else if (next("--step")) {
            if (std::sscanf(argv[++i], "%d,%d", &options.stepX, &options.stepY) != 2) return Usage();
        } else return Usage();
    }
    if (options.items < 1 || options.moves < 1 || options.selected < 1 || options.selected > options.items) return Usage();
    qvh::HostConfig config;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "dnd_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();

    const fs::path folder = fs::temp_directory_path() / ("dnd-bench-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(folder, ec);
    const BenchDocument doc = Generate(options.items, folder);
    constexpr int kWidth = 1920, kHeight = 1080;
    const std::optional<bench_window::BenchWindow> opened =
        bench_window::OpenBenchWindow(host, doc.file, "dnd_bench", kWidth, kHeight);
    if (!opened) return 1;
    IControlView* view = opened->view;
    qelui::ui::UI_Window* ui = opened->ui;
    IDataBase* db = opened->document->GetDataBase();

    // The selection: the first items of the spread's layer that holds them.
    InterfacePtr<ISpreadList> spreadList(opened->document, IID_ISPREADLIST);
    InterfacePtr<IHierarchy> spread(static_cast<IHierarchy*>(db->Instantiate(spreadList->GetNthSpreadUID(0), IID_IHIERARCHY)));
    UIDList selected(db);
    for (int32 l = 0; spread && l < spread->GetChildCount() && selected.IsEmpty(); ++l) {
        InterfacePtr<IHierarchy> layer(static_cast<IHierarchy*>(db->Instantiate(spread->GetChildUID(l), IID_IHIERARCHY)));
        if (!layer || layer->GetChildCount() < options.selected) continue;
        for (int32 i = 0; i < options.selected; ++i) selected.Append(layer->GetChildUID(i));
    }
    if (selected.IsEmpty()) {
        std::fprintf(stderr, "dnd_bench: the spread has no layer of %d items\n", options.selected);
        return 1;
    }
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections->QueryViewSelectionManager(view));
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (!suite) return 1;
    suite->SelectPageItems(selected, Selection::kReplace, Selection::kDontScroll);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);

    // The press: the middle of the painted bounds of a selected item in the
    // middle of the selection.
    const UID pressed = selected.At(selected.Length() / 2);
    InterfacePtr<IShape> shape(static_cast<IShape*>(db->Instantiate(pressed, IID_ISHAPE)));
    const ZQRect box = shape->GetPaintedBounds(view->GetContentToWindowMatrix());
    const ZQPoint start{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    qvh::WindowInput input(*ui);
    int64_t now = 100000;
    input.Press(qvh::WindowInput::Button::kLeft, start, {}, now);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    const size_t stepsBefore = qvh::UndoHistory(db).StepNames().size();

    std::vector<double> steps;
    for (int i = 1; i <= options.moves; ++i) {
        const ZQPoint at{start.x + i * options.stepX, start.y + i * options.stepY};
        const Clock::time_point t0 = Clock::now();
        input.Move(at, {}, true, now += 16);
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
        steps.push_back(Ms(Clock::now() - t0));
    }
    const bool dragging = IsDragOrTrackInProgress();
    const Clock::time_point t0 = Clock::now();
    input.Key(true, kEscapeKey, 0x1B, {}, now += 16);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    const double rollBack = Ms(Clock::now() - t0);
    input.Key(false, kEscapeKey, 0x1B, {}, now += 16);
    input.Release(qvh::WindowInput::Button::kLeft, start, {}, now += 16);
    host.GetEventLoop().RunUntilIdle();
    const bool restored = qvh::UndoHistory(db).StepNames().size() == stepsBefore;

    std::printf("dnd_bench: a live drag and drop of %d of %d items, %d moves of %d,%d px, %dx%d window, %u draw "
                "threads (%s; %s)\n",
                options.selected, options.items, options.moves, options.stepX, options.stepY, kWidth, kHeight,
                QVThreading::GetHardwareConcurrency(), dragging ? "a drag and drop ran" : "NO drag and drop ran",
                restored ? "Escape left no step" : "Escape LEFT A STEP");
    std::printf("dnd_bench: step (move, paint): median %.2f ms, p95 %.2f ms (goal %.0f), worst %.2f ms\n",
                Percentile(steps, 0.5), Percentile(steps, 0.95), kStepGoalMs,
                *std::max_element(steps.begin(), steps.end()));
    std::printf("dnd_bench: roll-back at leave (Escape, paint): %.2f ms (goal %.0f)\n", rollBack, kRollBackGoalMs);
    qvh::CloseDocument(opened->document);
    fs::remove_all(folder, ec);
    return dragging && restored ? 0 : 1;
}
