// masters_bench: how long a press takes to find a master item where a page
// shows it. A document of 1,000 pages (500 spreads of two) whose pages all
// apply one master spread of 2,000 rectangles spread over its two pages
// opens in a 1920x1080 layout window as qvhost opens it, its first spread
// fitted; then many random points on its second page are hit-tested with
// the filled-area walk that takes master items (the one the selection
// tool's Shift-Command press asks), as the view's hit test answers it. The
// first query (which measures the master's bounds for the walk) is timed
// apart. Printed: the median, 95th percentile and worst time of a query, and
// how many of the queries hit a master item.
//
//   masters_bench [--points N] [--items N] [--pages N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_window.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "host/host.h"
#include "ids/host_class_ids.h"
#include "bench_stats.h"
#include "layout_window_driver.h"
#include "om/object_model.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "runtime/event_loop.h"
#include "widgets/control_view.h"
#include "widgets/view_hit_test.h"

namespace {

namespace fs = std::filesystem;
using bench_stats::Clock;
using bench_stats::Ms;
using bench_stats::Percentile;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kPageWidth = 612, kPageHeight = 792;

// The document: the master's items at fixed pseudo-random places over its
// two pages (in the master spread's coordinates, its pages side by side
// from x = 0), every document page applying the master page of its side.
void Write(const fs::path& file, int items, int pages, std::mt19937& random) {
    nlohmann::ordered_json masterItems = nlohmann::ordered_json::array();
    std::uniform_real_distribution<double> x(0, 2 * kPageWidth - 40), y(0, kPageHeight - 40), size(8, 40);
    for (int i = 0; i < items; ++i) {
        const double left = x(random), top = y(random);
        masterItems.push_back({{"uid", 10000 + i},
                               {"kind", "rect"},
                               {"layer", 10},
                               {"bounds", {left, top, left + size(random), top + size(random)}},
                               {"fill", "#4080c0"}});
    }
    nlohmann::ordered_json spreads = nlohmann::ordered_json::array();
    int uid = 100000;
    for (int s = 0; s < pages / 2; ++s) {
        nlohmann::ordered_json spreadPages = nlohmann::ordered_json::array();
        const int spread = uid++;
        for (int p = 0; p < 2; ++p) spreadPages.push_back({{"uid", uid++}, {"master", {{"spread", 50}, {"index", p}}}});
        spreads.push_back({{"uid", spread}, {"pages", spreadPages}, {"items", nlohmann::ordered_json::array()}});
    }
    nlohmann::ordered_json doc = {{"format", "quorvane-document"},
                                  {"version", 1},
                                  {"name", "Masters"},
                                  {"pageSize", {kPageWidth, kPageHeight}},
                                  {"pagesPerSpread", 2},
                                  {"layers", {{{"uid", 10}, {"name", "L"}}}},
                                  {"masters",
                                   {{{"uid", 50},
                                     {"name", "A"},
                                     {"pages", {{{"uid", 51}}, {{"uid", 52}}}},
                                     {"items", masterItems}}}},
                                  {"spreads", spreads}};
    std::ofstream(file) << doc.dump() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    int points = 2000, items = 2000, pages = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--points" && value > 0) points = value;
        else if (option == "--items" && value > 0) items = value;
        else if (option == "--pages" && value >= 2) pages = value;
        else {
            std::fprintf(stderr, "usage: masters_bench [--points N] [--items N] [--pages N]\n");
            return 2;
        }
    }
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    for (auto& report : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!report.loaded) std::fprintf(stderr, "masters_bench: %s not loaded: %s\n", report.file.c_str(), report.reason.c_str());
    host.RunStartupServices();

    std::mt19937 random(47);
    const fs::path folder = fs::temp_directory_path() / ("masters-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "masters.qvdoc.json";
    Write(file, items, pages, random);
    const auto opened = bench_window::OpenBenchWindow(host, file, "masters_bench", kWidth, kHeight);
    if (!opened) return 1;
    IControlView* view = opened->view;
    IDataBase* db = opened->document->GetDataBase();
    InterfacePtr<ILayoutViewHitTest> hitTest(view, IID_ILAYOUTVIEWHITTEST);
    InterfacePtr<ISpreadList> spreadList(opened->document, IID_ISPREADLIST);
    InterfacePtr<ISpread> first(spreadList ? spreadList->QueryNthSpread(0) : nullptr);
    InterfacePtr<ITransform> page(first ? static_cast<ITransform*>(db->Instantiate(first->GetNthPageUID(1), IID_ITRANSFORM))
                                        : nullptr);
    InterfacePtr<IGeometry> pageGeometry(page.get(), IID_IGEOMETRY);
    if (!hitTest || !page || !pageGeometry) {
        std::fprintf(stderr, "masters_bench: no hit test or page\n");
        return 1;
    }
    const ZQRect box = InnerToPasteboardMatrix(page.get()).Transform(pageGeometry->GetPathBoundingBox());
    std::uniform_real_distribution<double> px(box.left, box.right), py(box.top, box.bottom);

    // One query: the front item under the point, and whether it is a master item.
    int masterHits = 0;
    auto query = [&](const ZQPoint& at) {
        InterfacePtr<IHierarchy> item(static_cast<IHierarchy*>(
            hitTest->QueryHitItem(at, kItemPickHitTestHandlerBoss, IID_IHIERARCHY, 2)));
        if (item && db->GetClass(item->GetSpreadUID()) == kMasterSpreadBoss) ++masterHits;
    };
    Clock::time_point t0 = Clock::now();
    query(ZQPoint{px(random), py(random)});
    const double firstQuery = Ms(Clock::now() - t0);
    masterHits = 0;
    std::vector<double> times;
    times.reserve(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        const ZQPoint at{px(random), py(random)};
        t0 = Clock::now();
        query(at);
        times.push_back(Ms(Clock::now() - t0));
    }
    std::printf("masters_bench: %d pages applying a master of %d items, %dx%d window at %.0f %%; a hit test on page 2 "
                "over the master's items (ms)\n",
                pages, items, kWidth, kHeight, view->GetContentToWindowMatrix().a * 100);
    std::printf("%-10s %8s %8s %8s %8s | %s\n", "query", "first", "median", "p95", "worst", "master hits");
    std::printf("%-10s %8.3f %8.3f %8.3f %8.3f | %d of %d\n", "hit test", firstQuery, Percentile(times, 0.5),
                Percentile(times, 0.95), Percentile(times, 1.0), masterHits, points);
    qvh::CloseDocument(opened->document);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
