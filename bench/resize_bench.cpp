// resize_bench: the frame time of a live resize of a group of 1,000 items,
// against a plain program drawing the same frames.
//
// It loads the plug-ins as qvhost does, opens a document of one spread
// holding a group of N rectangles (a grid) in a layout window, selects the
// group, and drags the group's right bottom handle with the resize tracker
// the session's tracker factory answers: the press, a first move, the mouse
// held still until the resize goes live, then M moves, each through the
// window's input as a person makes it. A frame is one move: the tracker's
// step (the sequence rolled back, the flip and resize commands processed,
// the outline shown), the invalidation it causes and the paint of the
// window. The baseline: a plain cairo program that, for each frame, scales
// the same N rectangles by the frame's matrix and draws them, filled and
// stroked, over a cleared image of the view's size. Printed: the median and
// the 95th percentile of both.
//
//   resize_bench [--items N] [--moves M]
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "cmd/undo_history.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "tracking/resize_tracking.h"
#include "tracking/tracking.h"
#include "win/presentation.h"
#include "testkit/host_hooks.h"

namespace {

using WallClock = bench_stats::Clock;
using bench_stats::Ms;
using bench_stats::Percentile;

// The plain program's frames: the rectangles under each frame's scale about
// the group's left top, filled and stroked into a cleared image.
std::vector<double> PlainFrames(int width, int height, const std::vector<ZQRect>& windowBoxes, const ZQPoint& fixed,
                                const std::vector<ZQPoint>& scales) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    std::vector<double> frames;
    for (const ZQPoint& s : scales) {
        const auto start = WallClock::now();
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const ZQRect& b : windowBoxes)
            cairo_rectangle(cr, fixed.x + (b.left - fixed.x) * s.x, fixed.y + (b.top - fixed.y) * s.y, b.Width() * s.x,
                            b.Height() * s.y);
        cairo_set_source_rgb(cr, 0.8, 0.2, 0.1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_surface_flush(surface);
        frames.push_back(Ms(WallClock::now() - start));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return frames;
}

} // namespace

int main(int argc, char** argv) {
    int items = 1000, moves = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--items" && value > 0) items = value;
        else if (option == "--moves" && value > 0) moves = value;
        else {
            std::fprintf(stderr, "usage: resize_bench [--items N] [--moves M]\n");
            return 2;
        }
    }
    // The tracker's timers run on a manual clock (the mouse is held still by
    // moving it); the frames are timed on the wall clock.
    qvh::ManualClock clock(1000);
    qvh::HostConfig config;
    config.printAssertions = false;
    config.clock = &clock;
    qvh::Host host(config);
    for (auto& report : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!report.loaded) std::fprintf(stderr, "resize_bench: %s not loaded: %s\n", report.file.c_str(), report.reason.c_str());
    host.RunStartupServices();

    // A group of rectangles on one page: 40 a row, 12 units apart.
    const int columns = 40;
    const int rows = (items + columns - 1) / columns;
    IDocument* document = qvh::model::NewDocument("Resize");
    UID group{0};
    std::vector<ZQRect> boxes;
    {
        qvh::model::BuildingScope building(document);
        const UID layer = qvh::model::AddLayer(document, "Layer 1");
        qvh::model::SpreadSpec spread;
        const UID spreadUID = qvh::model::AddSpread(document, spread);
        qvh::model::PageSpec page;
        page.size = {columns * 12.0 * 2 + 40, rows * 12.0 * 2 + 40};
        qvh::model::AddPage(document, spreadUID, page);
        const UID parent = qvh::model::SpreadLayerFor(document, spreadUID, layer, false);
        qvh::model::ItemSpec groupSpec;
        groupSpec.kind = "group";
        group = qvh::model::AddItem(document, parent, groupSpec);
        for (int i = 0; i < items; ++i) {
            qvh::model::ItemSpec item;
            item.kind = "rect";
            const double x = 20 + (i % columns) * 12.0, y = 20 + (i / columns) * 12.0;
            item.bounds = {x, y, x + 9, y + 9};
            item.fill = ItemColor::RGB(0xd03020);
            item.stroke = ItemColor::RGB(0x101010);
            item.strokeWeight = 1;
            qvh::model::AddItem(document, group, item);
            boxes.push_back(item.bounds);
        }
    }
    IDocumentPresentation* window = qvhost::OpenLayoutWindow(document);
    IControlView* view = qvhost::FrontLayoutView(window);
    qelui::ui::UI_Window* ui = qvhost::UIWindowOf(window);
    if (!window || !view || !ui) {
        std::fprintf(stderr, "resize_bench: no layout window\n");
        return 1;
    }
    const std::vector<ZQRect> spreads = qvhost::SpreadBounds(document);
    qvhost::ShowSpread(view, spreads.at(0), true);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintWholeViewAgain(view, ui);
    IDataBase* db = document->GetDataBase();
    {
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
        InterfacePtr<ILayoutSelectionSuite> suite(
            selection ? static_cast<ILayoutSelectionSuite*>(selection->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
        if (suite) suite->SelectPageItems(UIDList(db, group), 0, 0);
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
    }

    InterfacePtr<IGeometry> geometry(UIDRef(db, group), IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(UIDRef(db, group), IID_ITRANSFORM);
    const ZQMatrix innerToPasteboard = InnerToPasteboardMatrix(transform.get());
    const ZQRect bounds = geometry->GetPathBoundingBox(innerToPasteboard);
    const ZQMatrix toWindow = view->GetContentToWindowMatrix();

    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    ITracker* tracker = factory ? factory->QueryTracker(kAnyTrackerContext, ClassID{118802}) : nullptr;
    InterfacePtr<IResizeTrackerData> data(tracker, IID_IRESIZETRACKERDATA);
    if (!tracker || !data) {
        std::fprintf(stderr, "resize_bench: the factory has no resize tracker\n");
        return 1;
    }
    PointSelector handle;
    handle.path = 0;
    handle.point = 6;  // right bottom
    data->Set(std::make_unique<UIDList>(db, group), handle, 1);
    tracker->SetupTracker(view, nullptr, nullptr);
    qvh::WindowInput input(*ui);
    qvh::test::TrackerDriver driver(tracker);
    const ZQPoint start = toWindow.Transform(bounds.RightBottom());
    if (!driver.Begin(input.GlobalOf(start))) {
        std::fprintf(stderr, "resize_bench: the resize tracker did not start\n");
        tracker->Release();
        return 1;
    }
    auto settle = [&] {
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
    };
    input.Move(ZQPoint{start.x + 10, start.y + 10}, {}, true, clock.NowMs());
    settle();
    host.GetEventLoop().RunFor(600);  // held still: the resize is live from here
    settle();

    // Out and back: the group grows to half again its size and shrinks.
    std::vector<double> frames, tracking, painting;
    std::vector<ZQPoint> scales;
    const ZQPoint fixedWindow = toWindow.Transform(bounds.LeftTop());
    const double w = start.x - fixedWindow.x, h = start.y - fixedWindow.y;
    for (int i = 0; i < moves; ++i) {
        const double t = 0.5 * std::sin(3.14159265358979 * (i + 1) / moves);
        const ZQPoint to{std::round(start.x + w * t), std::round(start.y + h * t)};
        const auto t0 = WallClock::now();
        input.Move(to, {}, true, clock.NowMs());
        const auto t1 = WallClock::now();
        settle();
        const auto t2 = WallClock::now();
        frames.push_back(Ms(t2 - t0));
        tracking.push_back(Ms(t1 - t0));
        painting.push_back(Ms(t2 - t1));
        scales.push_back({(to.x - fixedWindow.x) / w, (to.y - fixedWindow.y) / h});
    }
    input.Release(qvh::WindowInput::Button::kLeft, start, {}, clock.NowMs());
    settle();

    std::vector<ZQRect> windowBoxes;
    for (const ZQRect& b : boxes) windowBoxes.push_back(toWindow.Transform(innerToPasteboard.Transform(b)));
    const RECT frame = view->GetBBox();
    const std::vector<double> plain = PlainFrames(frame.right, frame.bottom, windowBoxes, fixedWindow, scales);

    const auto steps = qvh::UndoHistory(db).StepNames();
    std::printf("resize_bench: a group of %d rectangles resized live by its handle, %d moves, view %.0f %% zoom\n",
                items, moves, toWindow.a * 100);
    std::printf("%-28s %10s %10s\n", "", "median", "p95");
    std::printf("%-28s %8.2fms %8.2fms\n", "frame (track, inval, paint)", Percentile(frames, 0.5), Percentile(frames, 0.95));
    std::printf("%-28s %8.2fms %8.2fms\n", "  the tracker's step", Percentile(tracking, 0.5), Percentile(tracking, 0.95));
    std::printf("%-28s %8.2fms %8.2fms\n", "  the paint", Percentile(painting, 0.5), Percentile(painting, 0.95));
    std::printf("%-28s %8.2fms %8.2fms\n", "plain cairo frame", Percentile(plain, 0.5), Percentile(plain, 0.95));
    std::printf("undo steps after the drag: %zu (last \"%s\")\n", steps.size(), steps.empty() ? "" : steps.back().c_str());
    return 0;
}
