// selection_bench: how long a layout window takes to show and to take away
// the selection of many page items, and how the cost grows with their number.
//
// It loads the plug-ins as qvhost does, opens a document of one spread
// holding a grid of N rectangles in a layout window, and selects through the
// view's layout selection suite. For each N it measures:
//   - select: the items enter the selection (filters, the undoable step,
//     the broadcasts) and the highlighter marks what their handles cover in
//     the view's overlay (the highlight message);
//   - paint: the window painted, the handles of the N items drawn into the
//     foreground over the content;
//   - deselect and its paint: the same areas marked again and painted back;
//   - the baseline: a plain cairo program drawing the same outlines and
//     handle squares (4 + 8 per item) into an image of the window's size.
// The goal: selecting or deselecting 10,000 items and redrawing within 100
// ms, the cost growing no faster than n log n.
//
//   selection_bench [--items N] [--repeat R]
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "runtime/alloc.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_messages.h"
#include "sel/selection_suites.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/selection_box.h"
#include "win/presentation.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Best(int repeat, const std::function<double()>& run) {
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) best = std::min(best, run());
    return best;
}

// The plain program: the same outlines and squares straight into an image.
double PlainDrawing(int width, int height, const std::vector<ZQRect>& windowBoxes) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const auto start = Clock::now();
    cairo_set_source_rgb(cr, 0.31, 0.6, 1.0);
    cairo_set_line_width(cr, 1);
    for (const ZQRect& b : windowBoxes) cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
    cairo_stroke(cr);
    for (const ZQRect& b : windowBoxes) {
        const double xs[3] = {b.left, (b.left + b.right) / 2, b.right}, ys[3] = {b.top, (b.top + b.bottom) / 2, b.bottom};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != 1 || j != 1) cairo_rectangle(cr, std::floor(xs[i]) - 2.5, std::floor(ys[j]) - 2.5, 5, 5);
    }
    cairo_fill(cr);
    cairo_surface_flush(surface);
    const double ms = Ms(Clock::now() - start);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    int maxItems = 10000, repeat = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--items" && i + 1 < argc) maxItems = std::max(8, std::atoi(argv[++i]));
        else if (arg == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: selection_bench [--items N] [--repeat R]\n");
            return 2;
        }
    }
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    for (auto& report : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!report.loaded) std::fprintf(stderr, "selection_bench: %s not loaded: %s\n", report.file.c_str(), report.reason.c_str());
    host.RunStartupServices();

    // A grid of rectangles on one large page: 100 a row, 10 units apart.
    const int columns = 100;
    const int rows = (maxItems + columns - 1) / columns;
    IDocument* document = qvh::model::NewDocument("Selection");
    UIDList all;
    {
        qvh::model::BuildingScope building(document);
        const UID layer = qvh::model::AddLayer(document, "Layer 1");
        qvh::model::SpreadSpec spread;
        const UID spreadUID = qvh::model::AddSpread(document, spread);
        qvh::model::PageSpec page;
        page.size = {columns * 10.0 + 20, rows * 10.0 + 20};
        qvh::model::AddPage(document, spreadUID, page);
        const UID parent = qvh::model::SpreadLayerFor(document, spreadUID, layer, false);
        all = UIDList(document->GetDataBase());
        for (int i = 0; i < maxItems; ++i) {
            qvh::model::ItemSpec item;
            item.kind = "rect";
            const double x = 10 + (i % columns) * 10.0, y = 10 + (i / columns) * 10.0;
            item.bounds = {x, y, x + 7, y + 7};
            all.Append(qvh::model::AddItem(document, parent, item));
        }
    }
    IDocumentPresentation* window = qvhost::OpenLayoutWindow(document);
    IControlView* view = qvhost::FrontLayoutView(window);
    qelui::ui::UI_Window* ui = qvhost::UIWindowOf(window);
    if (!window || !view || !ui) {
        std::fprintf(stderr, "selection_bench: no layout window\n");
        return 1;
    }
    std::vector<ZQRect> spreads = qvhost::SpreadBounds(document);
    qvhost::ShowSpread(view, spreads.at(0), true);
    qvhost::PaintWholeViewAgain(view, ui);

    InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
    InterfacePtr<ILayoutSelectionSuite> suite(
        selection ? static_cast<ILayoutSelectionSuite*>(selection->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (!suite) {
        std::fprintf(stderr, "selection_bench: the view's selection has no layout selection suite\n");
        return 1;
    }

    std::printf("selection_bench: %d rectangles, view %.0f %% zoom, best of %d\n", maxItems,
                view->GetContentToWindowMatrix().a * 100, repeat);
    std::printf("%8s %10s %10s %10s %10s %10s %10s %12s\n", "items", "select", "paint", "deselect", "paint",
                "total", "plain", "us/item");
    const ZQMatrix toWindow = view->GetContentToWindowMatrix();
    double previousPerItem = 0;
    int previousN = 0;
    for (int n = std::max(8, maxItems / 8); n <= maxItems; n *= 2) {
        UIDList items(document->GetDataBase());
        for (int i = 0; i < n; ++i) items.Append(all.At(i));
        double select = 1e30, paint = 1e30, deselect = 1e30, repaint = 1e30;
        for (int r = 0; r < repeat; ++r) {
            auto t0 = Clock::now();
            suite->SelectPageItems(items, Selection::kReplace, Selection::kDontScroll);
            auto t1 = Clock::now();
            qvhost::PaintNow(ui);
            auto t2 = Clock::now();
            suite->DeselectAll();
            auto t3 = Clock::now();
            qvhost::PaintNow(ui);
            auto t4 = Clock::now();
            select = std::min(select, Ms(t1 - t0));
            paint = std::min(paint, Ms(t2 - t1));
            deselect = std::min(deselect, Ms(t3 - t2));
            repaint = std::min(repaint, Ms(t4 - t3));
        }
        std::vector<ZQRect> boxes;
        for (int i = 0; i < n; ++i) {
            const double x = 10 + (i % columns) * 10.0, y = 10 + (i / columns) * 10.0;
            boxes.push_back(toWindow.Transform(ZQRect{x, y, x + 7, y + 7}));
        }
        const double plain = Best(repeat, [&] { return PlainDrawing(static_cast<int>(ui->GetSize().x), static_cast<int>(ui->GetSize().y), boxes); });
        const double total = select + paint + deselect + repaint;
        const double perItem = total * 1000 / n;
        std::printf("%8d %8.2fms %8.2fms %8.2fms %8.2fms %8.2fms %8.2fms %10.2fus", n, select, paint, deselect, repaint,
                    total, plain, perItem);
        if (previousN) std::printf("  (x%.2f per item for x%d items)", perItem / previousPerItem, n / previousN);
        std::printf("\n");
        previousPerItem = perItem;
        previousN = n;
    }
    return 0;
}
