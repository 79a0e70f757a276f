// drag_bench: what one frame of a drag costs. A layout window as qvhost opens
// one (1920x1080, every draw thread) shows a spread of 2,000 items; one
// selected item is pressed and dragged by 100 moves played through the
// window's input as qvhost plays them. Each frame is the move handled (the
// move tracker moves the item), the invalidation, and the paint of what became
// invalid. Printed: the frame times (median, 95th percentile, worst), the
// pixels invalidated each frame against the union of the item's painted
// bounds before and after the move, and, timed in the same run, what a plain
// cairo program takes for the same frame: the union of the two bounds
// cleared and the items touching it drawn again into an image of the window.
//
// With --sizes, how the frame grows with the spread: for each count, a
// spread that many items as dense as the 2,000 on the pages of the default
// size (the pages grow with the count), shown at the zoom the 2,000-item
// spread fits at, about the item nearest the spread's middle, which is
// dragged. One row per count, the plain program beside it.
//
//   drag_bench [--items N] [--moves N] [--step DX,DY] [--item K] [--keep DIR] [--sizes 2000,20000,100000]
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
#include "tracking/tracking.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "win/regions.h"

namespace {

using namespace bench_spread;
using bench_stats::Clock;
using bench_stats::Ms;
using bench_stats::Percentile;
using bench_stats::Area;
using bench_stats::RegionArea;

// Whole window pixels covering `r`, within the window.
RECT PixelsOf(const ZQRect& r, int width, int height) {
    RECT p{static_cast<LONG>(std::floor(r.left)), static_cast<LONG>(std::floor(r.top)),
           static_cast<LONG>(std::ceil(r.right)), static_cast<LONG>(std::ceil(r.bottom))};
    p.left = std::max<LONG>(p.left, 0), p.top = std::max<LONG>(p.top, 0);
    p.right = std::min<LONG>(p.right, width), p.bottom = std::min<LONG>(p.bottom, height);
    return p;
}

// The area of the union of two rectangles.
int64_t UnionArea(const RECT& a, const RECT& b) {
    RECT i{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return Area(a) + Area(b) - Area(i);
}

// The plain program: the items as cairo paths in spread coordinates, drawn
// in order wherever they touch the damaged rectangle.
class PlainDrawing {
public:
    explicit PlainDrawing(const BenchDocument& doc) : fDoc(doc) {
        fImage = cairo_image_surface_create_from_png(doc.image.c_str());
    }
    ~PlainDrawing() { cairo_surface_destroy(fImage); }
    std::vector<BenchItem>& Items() { return fItems; }
    void Reset() { fItems = fDoc.items; }

    // Redraws `damage` (device pixels) of `surface` under `spreadToDevice`.
    void Redraw(cairo_surface_t* surface, const cairo_matrix_t& spreadToDevice, const RECT& damage) {
        cairo_t* cr = cairo_create(surface);
        cairo_rectangle(cr, damage.left, damage.top, damage.right - damage.left, damage.bottom - damage.top);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_matrix_t inverse = spreadToDevice;
        cairo_matrix_invert(&inverse);
        double x0 = damage.left, y0 = damage.top, x1 = damage.right, y1 = damage.bottom;
        cairo_matrix_transform_point(&inverse, &x0, &y0);
        cairo_matrix_transform_point(&inverse, &x1, &y1);
        cairo_set_matrix(cr, &spreadToDevice);
        for (const BenchItem& item : fItems) {
            const double grow = item.strokeWeight + 2;
            if (item.right + grow < std::min(x0, x1) || item.left - grow > std::max(x0, x1) ||
                item.bottom + grow < std::min(y0, y1) || item.top - grow > std::max(y0, y1))
                continue;
            Draw(cr, item);
        }
        cairo_destroy(cr);
    }

private:
    void Draw(cairo_t* cr, const BenchItem& item) {
        cairo_new_path(cr);
        const double w = item.right - item.left, h = item.bottom - item.top;
        switch (item.kind) {
        case BenchItem::kEllipse:
            cairo_save(cr);
            cairo_translate(cr, item.left + w / 2, item.top + h / 2);
            cairo_scale(cr, w / 2, h / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            break;
        case BenchItem::kPath:
            cairo_move_to(cr, item.points[0].x, item.points[0].y);
            for (size_t i = 0; i < item.points.size(); ++i) {
                const PathPoint& a = item.points[i];
                const PathPoint& b = item.points[(i + 1) % item.points.size()];
                cairo_curve_to(cr, a.rightX, a.rightY, b.leftX, b.leftY, b.x, b.y);
            }
            cairo_close_path(cr);
            break;
        default:
            cairo_rectangle(cr, item.left, item.top, w, h);
        }
        if (item.filled) {
            cairo_set_source_rgb(cr, item.fill.r, item.fill.g, item.fill.b);
            cairo_fill_preserve(cr);
        }
        if (item.kind == BenchItem::kImage && fImage) {
            cairo_save(cr);
            cairo_clip_preserve(cr);
            cairo_set_source_surface(cr, fImage, item.left, item.top);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        if (item.kind == BenchItem::kText) {
            cairo_save(cr);
            cairo_clip_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_font_size(cr, kTextSize);
            cairo_move_to(cr, item.left + 2, item.top + kTextSize);
            cairo_show_text(cr, fDoc.stories[static_cast<size_t>(item.story)].c_str());
            cairo_restore(cr);
        }
        if (item.strokeWeight > 0) {
            cairo_set_source_rgb(cr, item.stroke.r, item.stroke.g, item.stroke.b);
            cairo_set_line_width(cr, item.strokeWeight);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
    }

    const BenchDocument& fDoc;
    std::vector<BenchItem> fItems;
    cairo_surface_t* fImage = nullptr;
};

struct Options {
    int items = 2000;
    int moves = 100;
    int stepX = 3, stepY = 2;
    int item = -1;   // which item is dragged; -1: the middle one
    std::string keep;
    std::vector<int> sizes;   // the frame's growth with the spread
};

constexpr int kBaseItems = 2000;

int Usage() {
    std::fprintf(stderr, "usage: drag_bench [--items N] [--moves N] [--step DX,DY] [--item K] [--keep DIR] "
                         "[--sizes N,N,...]\n");
    return 2;
}

} // namespace

// One drag of `items` items; `growth`: as the --sizes rows measure it.
int RunDrag(qvh::Host& host, const Options& options, int items, bool growth) {
    const fs::path folder = options.keep.empty() ? fs::temp_directory_path() / ("drag-bench-" + std::to_string(::getpid()) + "-" + std::to_string(items))
                                                 : fs::path(options.keep);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const BenchDocument doc = Generate(items, folder, growth ? std::sqrt(double(items) / kBaseItems) : 1.0);

    constexpr int kWidth = 1920, kHeight = 1080;
    const std::optional<bench_window::BenchWindow> opened =
        bench_window::OpenBenchWindow(host, doc.file, "drag_bench", kWidth, kHeight, false);
    if (!opened) return 1;
    IDocument* document = opened->document;
    IControlView* view = opened->view;
    qelui::ui::UI_Window* ui = opened->ui;
    const std::vector<ZQRect>& spreads = opened->spreads;
    // The growth rows: the item nearest the spread's middle, at the zoom the
    // smallest spread fits at (its pages as many times smaller as these are
    // larger), in the middle of the view.
    int middle = -1;
    if (growth) {
        const double scale = std::sqrt(double(items) / kBaseItems);
        const ZQPoint centre{doc.items.empty() ? 0 : kPageWidth * scale, kPageHeight * scale / 2};
        double nearest = 1e300;
        for (size_t i = 0; i < doc.items.size(); ++i) {
            const BenchItem& b = doc.items[i];
            const double dx = (b.left + b.right) / 2 - centre.x, dy = (b.top + b.bottom) / 2 - centre.y;
            if (dx * dx + dy * dy < nearest) nearest = dx * dx + dy * dy, middle = static_cast<int>(i);
        }
        InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
        if (panorama && middle >= 0) {
            qvhost::ZoomView(view, panorama->GetXScaleFactor(1) * scale);
            const BenchItem& b = doc.items[static_cast<size_t>(middle)];
            panorama->ScrollViewCenterTo(ZQPoint{spreads[0].left + (b.left + b.right) / 2,
                                                 spreads[0].top + (b.top + b.bottom) / 2});
        }
        host.GetEventLoop().RunUntilIdle();
    }
    qvhost::PaintWholeViewAgain(view, ui);

    // The item: the middle one of the spread's layer, selected.
    IDataBase* db = document->GetDataBase();
    InterfacePtr<ISpreadList> spreadList(document, IID_ISPREADLIST);
    InterfacePtr<IHierarchy> spread(static_cast<IHierarchy*>(db->Instantiate(spreadList->GetNthSpreadUID(0), IID_IHIERARCHY)));
    UID item = kInvalidUID;
    int itemIndex = -1;
    for (int32 l = 0; spread && l < spread->GetChildCount() && item == kInvalidUID; ++l) {
        InterfacePtr<IHierarchy> layer(static_cast<IHierarchy*>(db->Instantiate(spread->GetChildUID(l), IID_IHIERARCHY)));
        if (!layer || layer->GetChildCount() < items) continue;
        itemIndex = middle >= 0 ? middle
                    : options.item >= 0 && options.item < layer->GetChildCount() ? options.item
                                                                                : layer->GetChildCount() / 2;
        item = layer->GetChildUID(itemIndex);
    }
    if (item == kInvalidUID) {
        std::fprintf(stderr, "drag_bench: the spread has no layer of %d items\n", items);
        return 1;
    }
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections->QueryViewSelectionManager(view));
    InterfacePtr<ILayoutSelectionSuite> suite(
        manager ? static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)) : nullptr);
    if (suite) suite->SelectPageItems(UIDList(db, item), Selection::kReplace, Selection::kDontScroll);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    // A press with the active tool goes to the generic item move tracker.
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    if (!tool || !factory) return 1;
    factory->InstallTracker(kLayoutWidgetBoss, ::GetClass(tool.get()), kGenericItemDDMoveTrackerBoss);

    InterfacePtr<IShape> shape(static_cast<IShape*>(db->Instantiate(item, IID_ISHAPE)));
    auto painted = [&] { return PixelsOf(shape->GetPaintedBounds(view->GetContentToWindowMatrix()), kWidth, kHeight); };
    const RECT first = painted();
    const ZQPoint start{(first.left + first.right) / 2.0, (first.top + first.bottom) / 2.0};
    qvh::WindowInput input(*ui);
    int64_t now = 100000;
    input.Press(qvh::WindowInput::Button::kLeft, start, {}, now);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);

    // The plain program's copy of the same frames.
    PlainDrawing plain(doc);
    plain.Reset();
    cairo_surface_t* plainSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    InterfacePtr<IGeometry> firstPage(static_cast<IGeometry*>(db->Instantiate(
        InterfacePtr<ISpread>(static_cast<ISpread*>(db->Instantiate(spreadList->GetNthSpreadUID(0), IID_ISPREAD)))
            ->GetNthPageUID(0), IID_IGEOMETRY)));
    InterfacePtr<ITransform> pageTransform(static_cast<ITransform*>(db->Instantiate(
        InterfacePtr<ISpread>(static_cast<ISpread*>(db->Instantiate(spreadList->GetNthSpreadUID(0), IID_ISPREAD)))
            ->GetNthPageUID(0), IID_ITRANSFORM)));
    const ZQRect pageBox = pageTransform->GetInnerToPasteboardMatrix().Transform(firstPage->GetPathBoundingBox());
    const ZQMatrix spreadToWindow = ZQMatrix::Translation(pageBox.left, pageBox.top) * view->GetContentToWindowMatrix();
    const cairo_matrix_t plainMatrix{spreadToWindow.a, spreadToWindow.b, spreadToWindow.c,
                                     spreadToWindow.d, spreadToWindow.tx, spreadToWindow.ty};
    const double spreadUnitsPerPixel = 1.0 / spreadToWindow.a;
    BenchItem& plainItem = plain.Items()[static_cast<size_t>(itemIndex)];

    std::vector<double> frames, plainFrames, ratios;
    int64_t invalidTotal = 0, boundsTotal = 0;
    for (int i = 1; i <= options.moves; ++i) {
        const RECT before = painted();
        const ZQPoint at{start.x + i * options.stepX, start.y + i * options.stepY};
        // The frame: the move as the window's input delivers it (the
        // tracker moves the item, the views invalidate), the event loop run
        // until idle (it paints the window), and what is left to paint.
        const Clock::time_point t0 = Clock::now();
        input.Move(at, {}, true, now += 16);
        HRGN invalid = ui->CopyInvalidRegion();   // what the move invalidated
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
        const Clock::time_point t2 = Clock::now();
        const RECT after = painted();
        const int64_t invalidArea = RegionArea(invalid);
        if (invalid) DeleteObject(invalid);
        const int64_t bounds = UnionArea(before, after);
        frames.push_back(Ms(t2 - t0));
        invalidTotal += invalidArea;
        boundsTotal += bounds;
        ratios.push_back(bounds > 0 ? double(invalidArea) / double(bounds) : 0);

        // The plain program: the item moved by the same step, the union of
        // its old and new bounds drawn again.
        const Clock::time_point p0 = Clock::now();
        plainItem.left += options.stepX * spreadUnitsPerPixel, plainItem.right += options.stepX * spreadUnitsPerPixel;
        plainItem.top += options.stepY * spreadUnitsPerPixel, plainItem.bottom += options.stepY * spreadUnitsPerPixel;
        for (PathPoint& p : plainItem.points) {
            p.x += options.stepX * spreadUnitsPerPixel, p.leftX += options.stepX * spreadUnitsPerPixel;
            p.rightX += options.stepX * spreadUnitsPerPixel, p.y += options.stepY * spreadUnitsPerPixel;
            p.leftY += options.stepY * spreadUnitsPerPixel, p.rightY += options.stepY * spreadUnitsPerPixel;
        }
        const RECT damage{std::min(before.left, after.left), std::min(before.top, after.top),
                          std::max(before.right, after.right), std::max(before.bottom, after.bottom)};
        plain.Redraw(plainSurface, plainMatrix, damage);
        cairo_surface_flush(plainSurface);
        plainFrames.push_back(Ms(Clock::now() - p0));
    }
    input.Release(qvh::WindowInput::Button::kLeft,
                  ZQPoint{start.x + options.moves * options.stepX, start.y + options.moves * options.stepY}, {}, now += 16);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    cairo_surface_destroy(plainSurface);

    if (growth) {
        std::printf("%8d %4dx%-4d | %8.2f %8.2f %8.2f | %8.2f %8.2f\n", items, int(first.right - first.left),
                    int(first.bottom - first.top), Percentile(frames, 0.5), Percentile(frames, 0.95),
                    Percentile(frames, 1.0), Percentile(plainFrames, 0.5), Percentile(plainFrames, 0.95));
        std::fflush(stdout);
        qvh::CloseDocument(document);
        if (options.keep.empty()) fs::remove_all(folder, ec);
        return 0;
    }
    std::printf("drag_bench: a drag of one item (%dx%d px painted) by %d moves of %d,%d px on a spread of %d items, "
                "%dx%d window, %u draw threads; frame = the move handled, invalidated and painted (ms)\n",
                int(first.right - first.left), int(first.bottom - first.top), options.moves, options.stepX,
                options.stepY, items, kWidth, kHeight, QVThreading::GetHardwareConcurrency());
    std::printf("%-14s %8s %8s %8s\n", "frame", "median", "p95", "worst");
    std::printf("%-14s %8.2f %8.2f %8.2f\n", "ours", Percentile(frames, 0.5), Percentile(frames, 0.95),
                Percentile(frames, 1.0));
    std::printf("%-14s %8.2f %8.2f %8.2f\n", "plain cairo", Percentile(plainFrames, 0.5),
                Percentile(plainFrames, 0.95), Percentile(plainFrames, 1.0));
    std::printf("invalidated pixels per frame against the union of the old and new painted bounds: median %.2f, "
                "p95 %.2f, worst %.2f, over the drag %.2f (%lld against %lld)\n",
                Percentile(ratios, 0.5), Percentile(ratios, 0.95), Percentile(ratios, 1.0),
                boundsTotal > 0 ? double(invalidTotal) / double(boundsTotal) : 0.0,
                static_cast<long long>(invalidTotal), static_cast<long long>(boundsTotal));
    qvh::CloseDocument(document);
    if (options.keep.empty()) fs::remove_all(folder, ec);
    return 0;
}

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        auto next = [&](const char* name) { return std::strcmp(argv[i], name) == 0 && i + 1 < argc; };
        if (next("--items")) options.items = std::atoi(argv[++i]);
        else if (next("--moves")) options.moves = std::atoi(argv[++i]);
        else if (next("--step")) {
            if (std::sscanf(argv[++i], "%d,%d", &options.stepX, &options.stepY) != 2) return Usage();
        } else if (next("--item")) options.item = std::atoi(argv[++i]);
        else if (next("--keep")) options.keep = argv[++i];
        else if (next("--sizes")) {
            options.sizes.clear();
            for (char* n = std::strtok(argv[++i], ","); n; n = std::strtok(nullptr, ",")) options.sizes.push_back(std::atoi(n));
            if (options.sizes.empty() || *std::min_element(options.sizes.begin(), options.sizes.end()) < 1) return Usage();
        }
        else return Usage();
    }
    if (options.items < 1 || options.moves < 1) return Usage();
    qvh::HostConfig config;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "drag_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();
    if (options.sizes.empty()) return RunDrag(host, options, options.items, false);
    std::printf("drag_bench: a drag of the item nearest the spread's middle by %d moves of %d,%d px, %dx%d window at "
                "the zoom the %d-item spread fits at, %u draw threads; the items as dense at every count (ms)\n",
                options.moves, options.stepX, options.stepY, 1920, 1080, kBaseItems,
                QVThreading::GetHardwareConcurrency());
    std::printf("%8s %9s | %8s %8s %8s | %8s %8s\n", "items", "item px", "median", "p95", "worst", "plain med",
                "p95");
    for (int n : options.sizes)
        if (int failed = RunDrag(host, options, n, true)) return failed;
    return 0;
}
