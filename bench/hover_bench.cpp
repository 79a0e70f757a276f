// hover_bench: the hover tick of the selection tool on a dense page: 2,000
// rectangles and one path of 100,000 points (a star-shaped polygon over the
// middle of the page), in a layout window at 100%, with the selection
// tool's hover watcher running as the selection tool runs it. The pointer
// moves as a person's does: along a path over the page, then small moves
// that stay over one item, then moves over the big path, then a few moves
// into the big path from outside it, each drawing its rollover outline.
//
// Printed per kind of move: the median, the 99th percentile and the worst
// time from the move reaching the window to the hover being settled, and
// how many of those moves erased or drew feedback (the window got an area
// to repaint, or pixels drawn onto it at once) and how many window pixels
// those areas covered. Moves that
// stay over the same item must erase and draw nothing. The baseline, timed in
// the same run, is what a plain program does for a hover: a query of a
// packed R-tree of the items' bounds and the even-odd test of the point
// against the item found (the big path's 100,000 edges when it is that);
// for the entries into the big path, cairo stroking its outline.
//
//   hover_bench [--moves N] [--row page|item|path|enter]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <cairo.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "runtime/event_loop.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/handle_shape.h"
#include "widgets/tools.h"
#include "win/regions.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::d2::point_xy<double>;
using BBox = bg::model::box<BPoint>;

double Micros(Clock::time_point since) { return std::chrono::duration<double, std::micro>(Clock::now() - since).count(); }

constexpr int kRects = 2000;
constexpr int kPathPoints = 100000;
constexpr double kPage = 900;

struct Scene {
    IDocument* document = nullptr;
    std::vector<ZQRect> rects;    // spread coordinates
    std::vector<ZQPoint> star;    // the big path's points
    ZQRect starBox;
};

Scene Build(std::mt19937& random) {
    Scene scene;
    scene.document = qvh::model::NewDocument("Hover");
    qvh::model::BuildingScope building(scene.document);
    const UID layer = qvh::model::AddLayer(scene.document, "Layer 1");
    const UID spread = qvh::model::AddSpread(scene.document, {});
    qvh::model::PageSpec page;
    page.size = {kPage, kPage};
    qvh::model::AddPage(scene.document, spread, page);
    qvh::model::StackSpreads(scene.document);
    const UID spreadLayer = qvh::model::SpreadLayerFor(scene.document, spread, layer, false);
    std::uniform_real_distribution<double> pos(0, kPage - 30), size(8, 24);
    for (int i = 0; i < kRects; ++i) {
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        const double l = pos(random), t = pos(random);
        spec.bounds = {l, t, l + size(random), t + size(random)};
        spec.fill = ItemColor::RGB(0x3366cc);
        spec.stroke = ItemColor::RGB(0x000000);
        spec.strokeWeight = 1;
        if (qvh::model::AddItem(scene.document, spreadLayer, spec) != kInvalidUID) scene.rects.push_back(spec.bounds);
    }
    // The star: 100,000 points round the page's middle, the radius going in
    // and out.
    qvh::model::ItemSpec star;
    star.kind = "polygon";
    const ZQPoint c{kPage / 2, kPage / 2};
    for (int i = 0; i < kPathPoints; ++i) {
        const double a = 2 * M_PI * i / kPathPoints, r = (i % 2 ? 150.0 : 200.0);
        const ZQPoint p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        star.points.push_back(ZQPathPoint::Corner(p));
        scene.star.push_back(p);
    }
    star.fill = ItemColor::RGB(0xcc6633);
    qvh::model::AddItem(scene.document, spreadLayer, star);
    scene.starBox = {c.x - 200, c.y - 200, c.x + 200, c.y + 200};
    return scene;
}

// What the plain program found, kept so that the compiler cannot leave its
// queries out.
volatile size_t gKept = 0;

bool EvenOdd(const std::vector<ZQPoint>& poly, const ZQPoint& p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

struct Row {
    std::vector<double> times;
    int repainted = 0;
    double area = 0;
    void Print(const char* name, double baseline) {
        std::sort(times.begin(), times.end());
        const double median = times.empty() ? 0 : times[times.size() / 2];
        const double p99 = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
        const double worst = times.empty() ? 0 : times.back();
        std::printf("%-30s %6zu %10.1f %10.1f %10.1f %9d %12.0f %12.2f\n", name, times.size(), median, p99, worst,
                    repainted, area, baseline);
    }
};

} // namespace

int main(int argc, char** argv) {
    int moves = 400;
    std::string only;  // --row page|item|path|enter: that row alone
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--moves") == 0) moves = std::max(10, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--row") == 0) only = argv[i + 1];
    }
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    for (auto& report : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!report.loaded) std::fprintf(stderr, "hover_bench: %s not loaded: %s\n", report.file.c_str(), report.reason.c_str());
    host.RunStartupServices();
    std::mt19937 random(17);
    Scene scene = Build(random);
    IDocumentPresentation* window = qvhost::OpenLayoutWindow(scene.document);
    IControlView* view = qvhost::FrontLayoutView(window);
    qelui::ui::UI_Window* ui = qvhost::UIWindowOf(window);
    if (!view || !ui) {
        std::fprintf(stderr, "hover_bench: no layout window\n");
        return 1;
    }
    qvhost::ZoomView(view, 1.0);
    ZQRect spreadBox = qvhost::SpreadBounds(scene.document).at(0);
    qvhost::ShowSpread(view, spreadBox, true);
    qvhost::PaintNow(ui);

    // The selection tool's hover watcher, as the selection tool starts it.
    Utils<IToolboxUtils> toolbox;
    InterfacePtr<ITool> tool(toolbox ? toolbox->QueryTool(kPointerToolBoss) : nullptr);
    InterfacePtr<IEventWatcher> watcher(tool.get(), IID_IPOINTERTOOLMOUSEWATCHER);
    if (!watcher) {
        std::fprintf(stderr, "hover_bench: the selection tool has no hover watcher\n");
        return 1;
    }
    if (toolbox) toolbox->SetActiveTool(kPointerToolBoss);
    watcher->StartWatching();

    qvh::WindowInput input(*ui);
    auto& loop = host.GetEventLoop();
    int64_t now = 1000;
    const ZQMatrix toWindow = view->GetContentToWindowMatrix();
    const ZQMatrix spreadToPasteboard = ZQMatrix::Translation(spreadBox.left, spreadBox.top);

    auto moveTo = [&](const ZQPoint& spreadPoint, Row& row) {
        loop.RunUntilIdle();
        qvhost::PaintNow(ui);
        const ZQPoint w = toWindow.Transform(spreadToPasteboard.Transform(spreadPoint));
        const auto start = Clock::now();
        const int32_t directBefore = ui->GetDirectDrawCount();
        const int64_t pixelsBefore = ui->GetDirectDrawnPixels();
        input.Move(w, {}, false, now += 20);
        row.times.push_back(Micros(start));
        // Feedback drawn goes onto the window at once; feedback erased
        // leaves an area to repaint.
        const bool drew = ui->GetDirectDrawCount() != directBefore;
        if (drew) row.area += static_cast<double>(ui->GetDirectDrawnPixels() - pixelsBefore);
        if (drew || ui->HasInvalidArea()) ++row.repainted;
        if (ui->HasInvalidArea()) {
            HRGN invalid = ui->CopyInvalidRegion();
            std::vector<RECT> rects;
            GetRegionRectData(invalid, rects);
            for (const RECT& r : rects) row.area += double(r.right - r.left) * double(r.bottom - r.top);
            DeleteObject(invalid);
        }
    };

    // The baseline: the plain program's hover of the same points.
    std::vector<std::pair<BBox, size_t>> boxes;
    for (size_t i = 0; i < scene.rects.size(); ++i)
        boxes.push_back({BBox({scene.rects[i].left, scene.rects[i].top}, {scene.rects[i].right, scene.rects[i].bottom}), i});
    boxes.push_back({BBox({scene.starBox.left, scene.starBox.top}, {scene.starBox.right, scene.starBox.bottom}), size_t(-1)});
    bgi::rtree<std::pair<BBox, size_t>, bgi::quadratic<16>> tree(boxes.begin(), boxes.end());
    auto plain = [&](const std::vector<ZQPoint>& points) {
        const auto start = Clock::now();
        size_t found = 0;
        for (const ZQPoint& p : points) {
            std::vector<std::pair<BBox, size_t>> hits;
            tree.query(bgi::intersects(BPoint(p.x, p.y)), std::back_inserter(hits));
            for (const auto& h : hits)
                if (h.second != size_t(-1) || EvenOdd(scene.star, p)) ++found;
        }
        const double micros = Micros(start);
        gKept = found;
        return points.empty() ? 0.0 : micros / double(points.size());
    };

    std::printf("hover tick on %d rectangles and a path of %d points, %d moves a row (times in us)\n", kRects,
                kPathPoints, moves);
    std::printf("%-30s %6s %10s %10s %10s %9s %12s %12s\n", "moves", "count", "median", "p99", "worst", "repainted",
                "pixels", "plain (us)");
    std::uniform_real_distribution<double> anywhere(10, kPage - 10);
    if (only.empty() || only == "page") {
        Row row;
        std::vector<ZQPoint> points;
        for (int i = 0; i < moves; ++i) points.push_back({anywhere(random), anywhere(random)});
        for (const ZQPoint& p : points) moveTo(p, row);
        row.Print("across the page", plain(points));
    }
    if (only.empty() || only == "item") {
        // Over one rectangle, one pixel at a time: nothing changes.
        const ZQRect r = scene.rects[scene.rects.size() / 3];
        Row warm, row;
        moveTo(r.GetCenter(), warm);
        std::vector<ZQPoint> points;
        for (int i = 0; i < moves; ++i) points.push_back({r.left + 2 + (i % 4) * 0.5, r.top + 2 + (i / 4 % 4) * 0.5});
        for (const ZQPoint& p : points) moveTo(p, row);
        row.Print("within one item", plain(points));
    }
    if (only.empty() || only == "path") {
        // Inside the big path, away from the rectangles where possible.
        const ZQPoint c = scene.starBox.GetCenter();
        Row warm, row;
        moveTo(c, warm);
        std::vector<ZQPoint> points;
        for (int i = 0; i < moves; ++i) points.push_back({c.x + (i % 7), c.y + (i / 7 % 7)});
        for (const ZQPoint& p : points) moveTo(p, row);
        row.Print("within the 100,000-point path", plain(points));
    }
    if (only.empty() || only == "enter") {
        // Into the big path's ring from a spot away from every item, again
        // and again: each entry draws the path's rollover outline, 100,000
        // hairline segments. Its baseline is a plain cairo program stroking
        // the same outline, in runs of the same length, into an image of
        // the window's size: what the rasterizer alone costs.
        const ZQPoint c = scene.starBox.GetCenter();
        const ZQPoint ring{c.x + 175, c.y}, away{-10, -10};
        Row row, leave;
        const int entries = std::max(2, moves / 100);
        for (int i = 0; i < entries; ++i) {
            moveTo(away, leave);
            moveTo(ring, row);
        }
        const RECT frame = view->GetBBox();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.right, frame.bottom);
        cairo_t* cr = cairo_create(surface);
        const ZQMatrix toDevice = spreadToPasteboard * toWindow;
        const auto start = Clock::now();
        cairo_set_source_rgb(cr, 0.31, 0.6, 1.0);
        cairo_set_line_width(cr, 1);
        const size_t n = scene.star.size(), run = PathHandleShape::kStrokeRun;
        for (size_t from = 0; from < n; from += run) {
            const ZQPoint first = toDevice.Transform(scene.star[from]);
            cairo_move_to(cr, first.x, first.y);
            for (size_t i = from + 1; i <= std::min(n, from + run); ++i) {
                const ZQPoint p = toDevice.Transform(scene.star[i % n]);
                cairo_line_to(cr, p.x, p.y);
            }
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
        const double outline = Micros(start);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        row.Print("entering the 100,000-point path", outline);
    }
    watcher->StopWatching();
    return 0;
}
