// hittest_bench: how long finding the items under a point takes as a spread
// grows. Spreads of 1,000, 10,000 and 100,000 rectangles spread out evenly
// over one page (the page grows with the count, so that about as many items
// lie under a point at every size), flat on one layer and in groups nested
// five deep (each group a quarter of its parent's area). For each, many
// random points on the page are hit-tested in a layout window at 100% with
// the selection tool's first-hit handler and with the collect-all handler,
// driven as the layout utility service drives them for the tools.
//
// Printed per row: the median and the worst time of a query, the median and
// the worst number of page items the walk handed to the handler, the items
// hit, and the same query answered by the two plain programs timed in the
// same run: a scan of every item's bounds (what a program without an index
// does) and a query of a packed R-tree of the items' bounds (the least a
// program with an index does). The first query of a spread, which measures
// its bounds for the walk, is timed apart, and so is the first query after
// one item was moved (the walk measures it and the containers above it
// again).
//
// Then, as a user meets it: a spread of items of a page's sizes (rectangles
// and ellipses 24 to 180 points wide, 20 to 100 high, about one per 48 x 48
// points) saved to a file, opened as qvhost opens it (the document read, a
// 1920x1080 window fitted to the spread and painted, the event loop idle),
// and clicked at once: the first query after opening, at the fit zoom, then
// the later ones; against a plain program that packs an R-tree of the same
// bounds and queries it.
//
//   hittest_bench [--points N] [--sizes 1000,10000,...] [--opened 2000,100000,...]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "ids/host_class_ids.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/item_shape.h"
#include "doc/documents.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/draw_events.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "gfx/view_port.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/object_model.h"
#include "om/session.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "widgets/control_view.h"
#include "runtime/event_loop.h"
#include "widgets/panorama.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "toolkit/ui_window.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::d2::point_xy<double>;
using BBox = bg::model::box<BPoint>;

double Micros(Clock::time_point since) { return std::chrono::duration<double, std::micro>(Clock::now() - since).count(); }

// Rectangles 8 to 24 points wide, about one per 20 x 20 points: a point
// lies in about half an item on average, and in several where they overlap.
constexpr double kCell = 20;
constexpr int kNesting = 5;

struct Scene {
    IDocument* document = nullptr;
    UID spread{0};
    UID layer{0};
    ZQPoint pageSize;
    std::vector<ZQRect> leaves;  // spread coordinates
};

ZQRect RandomRect(std::mt19937& random, const ZQRect& area) {
    std::uniform_real_distribution<double> size(8, 24);
    const double w = std::min(size(random), area.right - area.left), h = std::min(size(random), area.bottom - area.top);
    std::uniform_real_distribution<double> x(area.left, std::max(area.left, area.right - w));
    std::uniform_real_distribution<double> y(area.top, std::max(area.top, area.bottom - h));
    const double l = x(random), t = y(random);
    return {l, t, l + w, t + h};
}

void AddRects(Scene& scene, UID parent, const ZQRect& area, size_t count, std::mt19937& random) {
    for (size_t i = 0; i < count; ++i) {
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = RandomRect(random, area);
        spec.fill = ItemColor::RGB(0x3366cc);
        spec.stroke = ItemColor::RGB(0x000000);
        spec.strokeWeight = 1;
        if (qvh::model::AddItem(scene.document, parent, spec) != kInvalidUID) scene.leaves.push_back(spec.bounds);
    }
}

// Groups `depth` deep over `area`, each split into four quadrants.
void AddNested(Scene& scene, UID parent, const ZQRect& area, size_t count, int depth, std::mt19937& random) {
    if (count == 0) return;
    if (depth == 0) {
        AddRects(scene, parent, area, count, random);
        return;
    }
    qvh::model::ItemSpec spec;
    spec.kind = "group";
    const UID group = qvh::model::AddItem(scene.document, parent, spec);
    const double mx = (area.left + area.right) / 2, my = (area.top + area.bottom) / 2;
    const ZQRect quarters[4] = {{area.left, area.top, mx, my},
                                {mx, area.top, area.right, my},
                                {area.left, my, mx, area.bottom},
                                {mx, my, area.right, area.bottom}};
    for (int q = 0; q < 4; ++q)
        AddNested(scene, group, quarters[q], count / 4 + (size_t(q) < count % 4 ? 1 : 0), depth - 1, random);
}

Scene Build(size_t count, bool nested, std::mt19937& random) {
    Scene scene;
    const double side = std::ceil(std::sqrt(double(count)) * kCell);
    scene.pageSize = {side, side};
    scene.document = qvh::model::NewDocument(nested ? "Nested" : "Flat");
    qvh::model::BuildingScope building(scene.document);
    const UID layer = qvh::model::AddLayer(scene.document, "Layer 1");
    scene.layer = layer;
    scene.spread = qvh::model::AddSpread(scene.document, {});
    qvh::model::PageSpec page;
    page.size = scene.pageSize;
    qvh::model::AddPage(scene.document, scene.spread, page);
    qvh::model::StackSpreads(scene.document);
    const UID spreadLayer = qvh::model::SpreadLayerFor(scene.document, scene.spread, layer, false);
    const ZQRect area{0, 0, side, side};
    if (nested) AddNested(scene, spreadLayer, area, count, kNesting, random);
    else AddRects(scene, spreadLayer, area, count, random);
    return scene;
}

struct Stats {
    std::vector<double> times;
    std::vector<int> tested;
    size_t hits = 0;
    double Median() {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0 : times[times.size() / 2];
    }
    double Worst() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
    // After Median (sorted).
    double Percentile99() const { return times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)]; }
    int MedianTested() {
        std::sort(tested.begin(), tested.end());
        return tested.empty() ? 0 : tested[tested.size() / 2];
    }
    int WorstTested() const { return tested.empty() ? 0 : *std::max_element(tested.begin(), tested.end()); }
};

// One query as the layout utility makes it (ILayoutUIUtils::HitTestAtPoint,
// which a program outside the plug-in does not call): a port that marks
// nothing under the view's content-to-window matrix, the host's walk, a
// handler boss of the class, the rectangle of half-size 0.001 around the
// point's whole window pixel, and the spread's visit. Answers the number of
// items hit; `tested` the page items the walk handed to the handler.
size_t Query(IControlView* view, ClassID handlerClass, IDataBase* db, UID spread, const ZQPoint& pasteboard,
             uint16 flags, int* tested) {
    InterfacePtr<IViewPort> port(qvh::gfx::CreateNonMarkingPort());
    InterfacePtr<IGraphicsPort> graphicsPort(port.get(), IID_IGRAPHICSPORT);
    InterfacePtr<IDrwEvtDispatcher> dispatcher(GetExecutionContextSession(), IID_IDRWEVTDISPATCHER);
    GraphicsData data;
    data.graphicsPort = graphicsPort.get();
    data.controlView = view;
    data.contentToWindow = view->GetContentToWindowMatrix();
    data.drawEventDispatcher = dispatcher.get();
    ZQPoint p = data.contentToWindow.Transform(pasteboard);
    p = {std::ceil(p.x), std::ceil(p.y)};
    InterfacePtr<IHitTestDriver> driver(CreateObject2<IHitTestDriver>(kHitTestDriverBoss));
    InterfacePtr<IBaseHandler> handler(CreateObject2<IBaseHandler>(handlerClass));
    InterfacePtr<IBaseSelectionHandlerData> area(handler.get(), IID_IBASESELECTIONHANDLERDATA);
    InterfacePtr<IUIDListData> result(handler.get(), IID_IUIDLISTDATA);
    InterfacePtr<IShape> shape(static_cast<IShape*>(db->Instantiate(spread, IID_ISHAPE)));
    InterfacePtr<IHitTestVisit> entry(shape.get(), IID_IHITTESTVISIT);
    if (!graphicsPort || !driver || !handler || !area || !result || !entry) {
        std::fprintf(stderr, "hittest_bench: the walk or the handler is missing\n");
        std::exit(1);
    }
    driver->Setup(db, handler.get(), flags);
    area->SetHitRect({p.x - 0.001, p.y - 0.001, p.x + 0.001, p.y + 0.001});
    result->Set(UIDList(db));
    handler->InitHandler(&data, shape.get());
    entry->Visit(driver.get());
    handler->TerminateHandler();
    *tested = driver->GetVisitedCount();
    driver->Setup(nullptr, nullptr, 0);
    const UIDList* hits = result->GetItemList();
    return hits ? size_t(hits->Length()) : 0;
}

void Run(size_t count, bool nested, int points, std::mt19937& random) {
    Scene scene = Build(count, nested, random);
    IDocumentPresentation* window = qvhost::OpenLayoutWindow(scene.document);
    IControlView* view = qvhost::FrontLayoutView(window);
    if (!view) {
        std::fprintf(stderr, "hittest_bench: no layout window\n");
        std::exit(1);
    }
    qvhost::ZoomView(view, 1.0);
    IDataBase* db = scene.document->GetDataBase();
    InterfacePtr<ITransform> spreadTransform(static_cast<ITransform*>(db->Instantiate(scene.spread, IID_ITRANSFORM)));
    const ZQMatrix toPasteboard = spreadTransform ? spreadTransform->GetInnerToPasteboardMatrix() : ZQMatrix{};

    std::uniform_real_distribution<double> x(0, scene.pageSize.x), y(0, scene.pageSize.y);
    std::vector<ZQPoint> inner(static_cast<size_t>(points));
    for (ZQPoint& p : inner) p = {x(random), y(random)};

    int tested = 0;
    auto start = Clock::now();
    Query(view, kPtrHitTestHandlerBoss, db, scene.spread, toPasteboard.Transform(inner[0]), 0, &tested);
    const double first = Micros(start);
    // One rectangle moved, as a drag does (in the nested spread one five
    // groups deep): the next query measures it and the groups above it again.
    {
        UID item = qvh::model::SpreadLayerFor(scene.document, scene.spread, scene.layer, false);
        for (;;) {
            InterfacePtr<IHierarchy> at(static_cast<IHierarchy*>(db->Instantiate(item, IID_IHIERARCHY)));
            if (!at || at->GetChildCount() == 0) break;
            item = at->GetChildUID(at->GetChildCount() / 2);
        }
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        InterfacePtr<IMoveCmdData> data(move.get(), IID_IMOVECMDDATA);
        if (move && data) {
            move->SetItemList(UIDList(db, item));
            data->Set({5, 5}, 0);
            CmdUtils::ProcessCommand(move.get());
        }
    }
    start = Clock::now();
    Query(view, kPtrHitTestHandlerBoss, db, scene.spread, toPasteboard.Transform(inner[0]), 0, &tested);
    const double afterMove = Micros(start);

    struct Handler {
        const char* name;
        ClassID boss;
        uint16 flags;
    } handlers[] = {{"first hit", kPtrHitTestHandlerBoss, 0}, {"collect-all", kSolidMPDDHitTestHandlerBoss, 0}};
    for (const Handler& h : handlers) {
        Stats s;
        for (const ZQPoint& at : inner) {
            const ZQPoint p = toPasteboard.Transform(at);
            start = Clock::now();
            s.hits += Query(view, h.boss, db, scene.spread, p, h.flags, &tested);
            s.times.push_back(Micros(start));
            s.tested.push_back(tested);
        }
        const double median = s.Median();
        std::printf("%-7s %7zu  %-11s %9.1f %9.1f %9.1f %7d %7d %8.2f", nested ? "nested" : "flat", count, h.name, median,
                    s.Percentile99(), s.Worst(), s.MedianTested(), s.WorstTested(), double(s.hits) / double(points));
        if (&h == &handlers[0]) std::printf("   (first query %.0f us, after a move %.0f us)", first, afterMove);
        std::printf("\n");
    }

    // The plain programs, on the leaves' bounds in spread coordinates.
    Stats scan, tree;
    size_t found = 0;
    std::vector<std::pair<BBox, size_t>> entries;
    for (size_t i = 0; i < scene.leaves.size(); ++i) {
        const ZQRect& r = scene.leaves[i];
        entries.emplace_back(BBox(BPoint(r.left, r.top), BPoint(r.right, r.bottom)), i);
    }
    bgi::rtree<std::pair<BBox, size_t>, bgi::quadratic<16>> rtree(entries.begin(), entries.end());
    for (const ZQPoint& at : inner) {
        start = Clock::now();
        size_t n = 0;
        for (const ZQRect& r : scene.leaves) n += r.left <= at.x && at.x <= r.right && r.top <= at.y && at.y <= r.bottom;
        scan.times.push_back(Micros(start));
        found += n;
        start = Clock::now();
        std::vector<std::pair<BBox, size_t>> out;
        rtree.query(bgi::intersects(BPoint(at.x, at.y)), std::back_inserter(out));
        tree.times.push_back(Micros(start));
        found += out.size();
    }
    const double scanMedian = scan.Median(), treeMedian = tree.Median();
    std::printf("%-7s %7zu  %-11s %9.1f %9.1f %9.1f %7zu %7zu %8.2f\n", nested ? "nested" : "flat", count, "plain scan",
                scanMedian, scan.Percentile99(), scan.Worst(), scene.leaves.size(), scene.leaves.size(),
                double(found) / 2 / points);
    std::printf("%-7s %7zu  %-11s %9.1f %9.1f %9.1f %7s %7s\n", nested ? "nested" : "flat", count, "plain rtree",
                treeMedian, tree.Percentile99(), tree.Worst(), "-", "-");
    qvh::CloseDocument(scene.document);
}

// A spread of `count` items of a page's sizes, written to `file` in the
// host's document format.
std::vector<ZQRect> WriteOpenedSpread(size_t count, const std::string& file, std::mt19937& random) {
    constexpr double kOpenedCell = 48;   // 100,000 items still fit the largest page
    const double side = std::ceil(std::sqrt(double(count)) * kOpenedCell);
    std::vector<ZQRect> bounds;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    std::uniform_real_distribution<double> width(24, 180), height(20, 100), unit(0, 1);
    for (size_t i = 0; i < count; ++i) {
        const double w = std::round(width(random)), h = std::round(height(random));
        const double l = std::round(unit(random) * (side - w)), t = std::round(unit(random) * (side - h));
        bounds.push_back({l, t, l + w, t + h});
        items.push_back({{"kind", i % 2 ? "ellipse" : "rect"},
                         {"layer", 10},
                         {"bounds", {l, t, l + w, t + h}},
                         {"fill", "#3366cc"},
                         {"stroke", {{"color", "#000000"}, {"weight", 1}}}});
    }
    const nlohmann::ordered_json document = {
        {"format", "quorvane-document"},
        {"version", 1},
        {"name", "Opened"},
        {"pageSize", {side, side}},
        {"pagesPerSpread", 1},
        {"layers", {{{"uid", 10}, {"name", "Items"}}}},
        {"spreads", {{{"uid", 100}, {"pages", {nlohmann::ordered_json::object()}}, {"items", items}}}}};
    std::ofstream(file) << document.dump() << "\n";
    return bounds;
}

void RunOpened(qvh::Host& host, size_t count, int points, std::mt19937& random) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("hittest-bench-" + std::to_string(::getpid()) + ".qvdoc.json"))
            .string();
    const std::vector<ZQRect> leaves = WriteOpenedSpread(count, file, random);
    auto start = Clock::now();
    std::string error;
    IDocument* document = qvh::OpenDocument(file, &error);
    if (!document) {
        std::fprintf(stderr, "hittest_bench: %s\n", error.c_str());
        std::exit(1);
    }
    IDocumentPresentation* window = qvhost::OpenLayoutWindow(document);
    if (DocumentPresentation* presentation = window ? DocumentPresentation::From(window) : nullptr)
        presentation->SetSize(ZQPoint{1920, 1080});
    host.GetEventLoop().RunUntilIdle();
    IControlView* view = qvhost::FrontLayoutView(window);
    qelui::ui::UI_Window* ui = qvhost::UIWindowOf(window);
    const std::vector<ZQRect> spreads = qvhost::SpreadBounds(document);
    if (!view || !ui || spreads.empty()) {
        std::fprintf(stderr, "hittest_bench: no layout window\n");
        std::exit(1);
    }
    qvhost::ShowSpread(view, spreads[0], true);
    host.GetEventLoop().RunUntilIdle();
    qvhost::PaintNow(ui);
    const double opened = Micros(start) / 1000;

    IDataBase* db = document->GetDataBase();
    InterfacePtr<ISpreadList> spreadList(document, IID_ISPREADLIST);
    const UID spread = spreadList ? spreadList->GetNthSpreadUID(0) : kInvalidUID;
    InterfacePtr<ITransform> spreadTransform(static_cast<ITransform*>(db->Instantiate(spread, IID_ITRANSFORM)));
    const ZQMatrix toPasteboard = spreadTransform ? spreadTransform->GetInnerToPasteboardMatrix() : ZQMatrix{};
    // Points on the items (a user clicks what is there), the first one the
    // middle of an item.
    std::uniform_int_distribution<size_t> which(0, leaves.size() - 1);
    std::vector<ZQPoint> inner(static_cast<size_t>(points));
    for (ZQPoint& p : inner) p = leaves[which(random)].GetCenter();

    int tested = 0;
    start = Clock::now();
    const size_t firstHits = Query(view, kPtrHitTestHandlerBoss, db, spread, toPasteboard.Transform(inner[0]), 0, &tested);
    const double first = Micros(start);
    Stats later;
    for (size_t i = 1; i < inner.size(); ++i) {
        start = Clock::now();
        later.hits += Query(view, kPtrHitTestHandlerBoss, db, spread, toPasteboard.Transform(inner[i]), 0, &tested);
        later.times.push_back(Micros(start));
        later.tested.push_back(tested);
    }
    const double median = later.Median();

    // The plain program: the R-tree packed from the bounds, then queried.
    start = Clock::now();
    std::vector<std::pair<BBox, size_t>> entries;
    entries.reserve(leaves.size());
    for (size_t i = 0; i < leaves.size(); ++i) {
        const ZQRect& r = leaves[i];
        entries.emplace_back(BBox(BPoint(r.left, r.top), BPoint(r.right, r.bottom)), i);
    }
    bgi::rtree<std::pair<BBox, size_t>, bgi::quadratic<16>> rtree(entries.begin(), entries.end());
    std::vector<std::pair<BBox, size_t>> out;
    rtree.query(bgi::intersects(BPoint(inner[0].x, inner[0].y)), std::back_inserter(out));
    const double plainFirst = Micros(start);
    Stats plain;
    for (size_t i = 1; i < inner.size(); ++i) {
        start = Clock::now();
        out.clear();
        rtree.query(bgi::intersects(BPoint(inner[i].x, inner[i].y)), std::back_inserter(out));
        plain.times.push_back(Micros(start));
    }
    const double plainMedian = plain.Median();
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    std::printf("%-7s %7zu  %8.0f %5.1f%% %11.0f %5zu %9.1f %9.1f | %11.0f %9.1f %9.1f\n", "opened", count, opened,
                panorama ? panorama->GetXScaleFactor(1) * 100 : 0.0, first, firstHits, median, later.Percentile99(),
                plainFirst, plainMedian, plain.Percentile99());
    qvh::CloseDocument(document);
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

} // namespace

int main(int argc, char** argv) {
    int points = 2000;
    std::vector<size_t> sizes = {1000, 10000, 100000};
    std::vector<size_t> opened = {2000, 20000, 100000};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--points" && i + 1 < argc) {
            points = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--sizes" && i + 1 < argc) {
            sizes.clear();
            std::stringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');) sizes.push_back(size_t(std::atol(n.c_str())));
        } else if (arg == "--opened" && i + 1 < argc) {
            opened.clear();
            std::stringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');) opened.push_back(size_t(std::atol(n.c_str())));
        } else {
            std::fprintf(stderr, "usage: hittest_bench [--points N] [--sizes 1000,10000,...] [--opened 2000,...]\n");
            return 2;
        }
    }
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    for (auto& report : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!report.loaded)
            std::fprintf(stderr, "hittest_bench: %s not loaded: %s\n", report.file.c_str(), report.reason.c_str());
    host.RunStartupServices();

    std::mt19937 random(20261229);
    std::printf("hittest_bench: %d random points per spread on its page, at 100%%; times in microseconds per query;\n"
                "tested = page items the walk handed to the handler; hits = items in the hit list per query\n",
                points);
    std::printf("%-7s %7s  %-11s %9s %9s %9s %7s %7s %8s\n", "layout", "items", "query", "median", "99%", "worst",
                "tested", "worst", "hits");
    for (bool nested : {false, true})
        for (size_t n : sizes) Run(n, nested, points, random);

    std::printf("\nopened from a file in a 1920x1080 window fitted to the spread, then clicked on items: the first hit "
                "query after opening and the later ones (us); plain: an R-tree packed from the same bounds, then "
                "queried\n");
    std::printf("%-7s %7s  %8s %6s %11s %5s %9s %9s | %11s %9s %9s\n", "layout", "items", "open ms", "zoom",
                "first query", "hits", "median", "99%", "plain first", "median", "99%");
    for (size_t n : opened)
        if (n > 0) RunOpened(host, n, points, random);
    return 0;
}
