// refpoint_bench: what the transform reference point and the Move dialog
// cost on a spread of 2,000 items in a layout window as qvhost opens one
// (1920x1080, every draw thread).
//
// - The drag of the reference point: one item selected, the scale tool
//   active, the symbol pressed and dragged by 100 moves played through the
//   window's input. Each frame is the move handled, the invalidation and the
//   paint. Printed: the frame times (median, p95, worst) and the pixels
//   invalidated each frame against the two symbols' areas (the symbol where
//   it was and where it is), and against the whole view.
// - A live keystroke in the Move dialog with every item selected: the
//   horizontal offset typed, the selection moved and the window painted.
//   Printed: the times of 20 keystrokes (median, p95, worst).
//
//   refpoint_bench [--items N] [--moves N] [--keys N]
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
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIActionIDs.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "runtime/event_loop.h"
#include "runtime/threading.h"
#include "sel/reference_point.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/action_manager.h"
#include "session/application.h"
#include "session/active_context.h"
#include "session/dialogs.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/dialog_controller.h"
#include "widgets/tools.h"
#include "widgets/widget_data.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "win/regions.h"

namespace {

using namespace bench_spread;
using bench_stats::Clock;
using bench_stats::Ms;
using bench_stats::Percentile;
using bench_stats::RegionArea;

// Returns 2, which sets a wrong command line apart from the 1 returned when the set-up fails.
int Usage() {
    std::fprintf(stderr, "usage: refpoint_bench [--items N] [--moves N] [--keys N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int items = 2000, moves = 100, keys = 20;
    for (int i = 1; i < argc; ++i) {
        // True only when the current argument has this name and a value follows it. The branches
        // below then step i onto the value; a trailing --items without one falls through to the
        // usage text.
        auto next = [&](const char* name) { return std::strcmp(argv[i], name) == 0 && i + 1 < argc; };
        if (next("--items")) items = std::atoi(argv[++i]);
        else if (next("--moves")) moves = std::atoi(argv[++i]);
        else if (next("--keys")) keys = std::atoi(argv[++i]);
        else return Usage();
    }
    // Text that is not a number reads as 0 and is refused here. It also guarantees at least one
    // sample for each set of percentiles.
    if (items < 1 || moves < 1 || keys < 1) return Usage();
    qvh::HostConfig config;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "refpoint_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();

    // The process id in the name gives runs at the same time separate folders.
    const fs::path folder = fs::temp_directory_path() / ("refpoint-bench-" + std::to_string(::getpid()));
    std::error_code ec;
    // With an error code passed, a failure here does not throw; the same holds for the removal at
    // the end.
    fs::create_directories(folder, ec);
    const BenchDocument doc = Generate(items, folder, 1.0);
    constexpr int kWidth = 1920, kHeight = 1080;
    const std::optional<bench_window::BenchWindow> opened =
        bench_window::OpenBenchWindow(host, doc.file, "refpoint_bench", kWidth, kHeight, true);
    if (!opened) return 1;
    IDocument* document = opened->document;
    IControlView* view = opened->view;
    qelui::ui::UI_Window* ui = opened->ui;

    // The spread's items.
    IDataBase* db = document->GetDataBase();
    InterfacePtr<ISpreadList> spreadList(document, IID_ISPREADLIST);
    InterfacePtr<IHierarchy> spread(static_cast<IHierarchy*>(db->Instantiate(spreadList->GetNthSpreadUID(0), IID_IHIERARCHY)));
    UIDList all(db);
    // The items sit two levels down, as children of the spread's layers. A spread that could not
    // be instantiated ends the loop at once and leads to the message below.
    for (int32 l = 0; spread && l < spread->GetChildCount(); ++l) {
        InterfacePtr<IHierarchy> layer(static_cast<IHierarchy*>(db->Instantiate(spread->GetChildUID(l), IID_IHIERARCHY)));
        // Only a layer with at least the requested number of children is taken, so with 2,000
        // items a layer holding a handful is passed over.
        if (layer && layer->GetChildCount() >= items)
            for (int32 k = 0; k < layer->GetChildCount(); ++k) all.Append(layer->GetChildUID(k));
    }
    if (all.IsEmpty()) {
        std::fprintf(stderr, "refpoint_bench: the spread has no layer of %d items\n", items);
        return 1;
    }
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections->QueryViewSelectionManager(view));
    // Without a manager the suite stays null, and the check below ends the run.
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (!suite) return 1;
    // The middle of the list, index 1,000 of 2,000, is the one item selected for the drag.
    suite->SelectPageItems(UIDList(all.GetRef(all.Length() / 2)), Selection::kReplace, Selection::kDontScroll);
    Utils<IToolboxUtils>()->SetActiveTool(kScaleToolBoss);
    // The selection and the tool change are handled and painted here, so their cost does not fall
    // into the first frame of the drag.
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);

    // The drag of the symbol.
    InterfacePtr<ILayoutCmdTarget> controlData(view, IID_ILAYOUTVIEWCMDTARGET);
    Utils<IReferencePointUtils> points;
    ZQPoint start = points->GetPoint(controlData.get());
    // Converts the point in place from content coordinates to window coordinates, which the played
    // input needs. Pressing at the unconverted point would miss the symbol.
    view->ContentToWindowTransform(start);
    qvh::WindowInput input(*ui);
    // The time stamp given to the played events, moved on by 16 for each one. It is separate from
    // the clock that measures the frames.
    int64_t now = 100000;
    input.Press(qvh::WindowInput::Button::kLeft, start, {}, now);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    // Two squares of 15 by 15 pixels, 450 in all: one where the symbol was and one where it is. A
    // ratio of 1.0 thus means 450 invalidated pixels, and the whole view of 2,073,600 pixels is
    // worth 4,608.
    constexpr int64_t kSymbolPixels = 2 * 15 * 15;
    const int64_t viewPixels = int64_t(kWidth) * kHeight;
    std::vector<double> frames, ratios;
    for (int i = 1; i <= moves; ++i) {
        // Computed from the start and not from the previous position, so move 100 is at 300, 200
        // from the start. The release below uses the same sum and adds no further movement.
        const ZQPoint at{start.x + i * 3, start.y + i * 2};
        const Clock::time_point t0 = Clock::now();
        input.Move(at, {}, true, now += 16);
        // Copied between the move and the paint, because painting uses up the invalid region and a
        // later copy would no longer show what the move caused. The copy itself is inside the
        // timed span.
        HRGN invalid = ui->CopyInvalidRegion();
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
        frames.push_back(Ms(Clock::now() - t0));
        // The area is worked out after the frame's time is taken, so it does not weigh on the
        // result.
        ratios.push_back(double(RegionArea(invalid)) / kSymbolPixels);
        // The copy belongs to this loop and is freed on every pass; otherwise each move would
        // leave a region behind.
        if (invalid) DeleteObject(invalid);
    }
    input.Release(qvh::WindowInput::Button::kLeft, ZQPoint{start.x + moves * 3, start.y + moves * 2}, {}, now += 16);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    std::printf("refpoint_bench: the reference point dragged by %d moves of 3,2 px on a spread of %d items, %dx%d "
                "window, %u draw threads (ms)\n",
                moves, items, kWidth, kHeight, QVThreading::GetHardwareConcurrency());
    std::printf("%-22s %8s %8s %8s\n", "frame", "median", "p95", "worst");
    // The worst frame is the percentile at 1.0.
    std::printf("%-22s %8.2f %8.2f %8.2f\n", "drag", Percentile(frames, 0.5), Percentile(frames, 0.95),
                Percentile(frames, 1.0));
    std::printf("invalidated pixels per frame against the two symbols' %lld: median %.2f, p95 %.2f, worst %.2f "
                "(the view is %lld pixels, %.0f symbols' worth)\n",
                static_cast<long long>(kSymbolPixels), Percentile(ratios, 0.5), Percentile(ratios, 0.95),
                Percentile(ratios, 1.0), static_cast<long long>(viewPixels), double(viewPixels) / kSymbolPixels);

    // The Move dialog with every item selected.
    Utils<IToolboxUtils>()->SetActiveTool(kPointerToolBoss);
    // Replaces the single item of the drag with the whole list, and is painted before the dialog
    // opens so that no keystroke pays for it.
    suite->SelectPageItems(all, Selection::kReplace, Selection::kDontScroll);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session->QueryApplication());
    InterfacePtr<IActionManager> actions(application ? application->QueryActionManager() : nullptr);
    IActiveContext* context = selections->MakeViewContextView(view);
    if (!actions || !context) return 1;
    // The dialog is opened through its action, in the context of this view, and is then looked up
    // among the open dialogs.
    actions->PerformAction(context, kMoveDialogActionID);
    const std::vector<IDialog*> open = qvh::Dialogs::Open();
    if (open.empty()) {
        std::fprintf(stderr, "refpoint_bench: the Move dialog did not open\n");
        return 1;
    }
    // The last entry of the list is taken as the dialog just opened.
    IDialog* dialog = open.back();
    std::vector<double> keystrokes;
    for (int k = 1; k <= keys; ++k) {
        const Clock::time_point t0 = Clock::now();
        std::string why;
        // The number typed is the step itself, 1 to 20 by default, so the offset differs on every
        // pass and the selection has to move each time.
        qvh::Dialogs::TypeIntoField(dialog, "Horizontal", std::to_string(k), &why);
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
        keystrokes.push_back(Ms(Clock::now() - t0));
    }
    // The dialog is left by its Cancel button, outside the timings, before the document is closed.
    qvh::Dialogs::PressButton(dialog, kCancelButtonWidgetID);
    host.GetEventLoop().RunUntilIdle();
    std::printf("%-22s %8.2f %8.2f %8.2f\n", "Move keystroke", Percentile(keystrokes, 0.5),
                Percentile(keystrokes, 0.95), Percentile(keystrokes, 1.0));
    std::printf("(a keystroke: the typed offset applied to %d selected items live, the window painted)\n",
                all.Length());
    qvh::CloseDocument(document);
    // Comes after the document is closed, since its file was generated in this folder.
    fs::remove_all(folder, ec);
    return 0;
}
