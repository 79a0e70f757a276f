// selection_bench: Select All then Deselect All as a user meets them: the
// Edit menu's items played into a layout window by qvhost itself, on a
// two-page spread of real-sized items (rectangles alone, and the mixed items
// of the rendering benchmark: rectangles, ellipses, curved paths, text
// frames, images) at the zoom that fits the spread into the window.
//
// For a quarter, a half and all of N items it writes the document and a
// script of R rounds of `menu Edit "Select All"` and `menu Edit "Deselect
// All"`, runs `qvhost open DOC --size WxH --play SCRIPT --timings` (the
// program beside this one) and reads back each played line's wall time and
// the frames it caused: the selection's own work, the highlight marking what
// the handles cover, the paint of the window. The best round is shown.
//
// The baseline, in the same run: a plain cairo program drawing what the
// highlight shows (each item's outline as a one-pixel line, eight handle
// squares on its box) over a copy of the window's size at the same zoom,
// at its best (each outline stroked on its own, one path of all squares
// filled once), and for the deselect the content copied back.
// The goal: each of Select All and Deselect All of 10,000 items within 100 ms.
//
//   selection_bench [--items N] [--repeat R] [--size WxH] [--keep DIR]
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_spread.h"

namespace {

using namespace bench_spread;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The mixed document turned into rectangles of the same boxes (a path's box
// is its points').
void RectanglesOnly(BenchDocument* doc) {
    std::ifstream in(doc->file);
    nlohmann::ordered_json file = nlohmann::ordered_json::parse(in);
    in.close();
    for (auto& item : file["spreads"][0]["items"]) {
        item["kind"] = "rect";
        if (item.contains("points")) {
            double l = 1e30, t = 1e30, r = -1e30, b = -1e30;
            for (const auto& p : item["points"]) {
                l = std::min(l, p[0].get<double>());
                r = std::max(r, p[0].get<double>());
                t = std::min(t, p[1].get<double>());
                b = std::max(b, p[1].get<double>());
            }
            item.erase("points");
            item.erase("closed");
            item["bounds"] = {l, t, r, b};
        }
        item.erase("story");
        item.erase("image");
    }
    std::ofstream(doc->file) << file.dump(1) << "\n";
    for (BenchItem& item : doc->items) item.kind = BenchItem::kRect;
}

struct Played {
    double zoom = 0;  // percent
    int viewWidth = 0, viewHeight = 0;
    std::vector<double> select, deselect;  // ms per round
    int selectFrames = 0, deselectFrames = 0;
    std::string failure;
};

// Runs qvhost on the document with the script and reads its timings.
Played PlayThroughHost(const fs::path& host, const fs::path& document, const fs::path& script, int width,
                       int height) {
    Played played;
    const std::string command = "'" + host.string() + "' open '" + document.string() + "' --size " +
                                std::to_string(width) + "x" + std::to_string(height) + " --play '" +
                                script.string() + "' --timings 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) {
        played.failure = "cannot run " + host.string();
        return played;
    }
    char buffer[4096];
    std::string all;
    while (std::fgets(buffer, sizeof buffer, out)) {
        const std::string line = buffer;
        all += line;
        double ms = 0, zoom = 0;
        int number = 0, frames = 0, w = 0, h = 0;
        char what[256] = {};
        if (std::sscanf(buffer, "view: %dx%d pixels, zoom %lf%%", &w, &h, &zoom) == 3) {
            played.viewWidth = w;
            played.viewHeight = h;
            played.zoom = zoom;
        } else if (std::sscanf(buffer, "timings: line %d: %255[^0-9]%lf ms, %d frame", &number, what, &ms, &frames) ==
                   4) {
            if (line.find("\"Select All\"") != std::string::npos) {
                played.select.push_back(ms);
                played.selectFrames = frames;
            } else if (line.find("\"Deselect All\"") != std::string::npos) {
                played.deselect.push_back(ms);
                played.deselectFrames = frames;
            }
        }
    }
    const int status = ::pclose(out);
    if (status != 0 || played.select.empty() || played.deselect.empty())
        played.failure = "qvhost did not play the script:\n" + all;
    return played;
}

// The plain program: what the highlight shows, over the content, and the
// content back. Items map to the window about the spread's centre at the
// played zoom (the view's own scroll position moves nothing the cost follows).
struct Plain {
    double select = 0, deselect = 0;
};
Plain PlainDrawing(const BenchDocument& doc, double zoom, int width, int height, int repeat) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_surface_flush(surface);
    const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(surface)) * height;
    std::vector<unsigned char> content(cairo_image_surface_get_data(surface),
                                       cairo_image_surface_get_data(surface) + bytes);
    const double scale = zoom / 100;
    const double cx = kPageWidth * kPages / 2, cy = kPageHeight / 2;
    auto wx = [&](double x) { return (x - cx) * scale + width / 2.0; };
    auto wy = [&](double y) { return (y - cy) * scale + height / 2.0; };
    Plain best{1e30, 1e30};
    for (int r = 0; r < repeat; ++r) {
        const auto start = Clock::now();
        cairo_set_source_rgb(cr, 0.31, 0.6, 1.0);
        cairo_set_line_width(cr, 1);
        for (const BenchItem& item : doc.items) {
            const double l = wx(item.left), t = wy(item.top), rr = wx(item.right), b = wy(item.bottom);
            switch (item.kind) {
            case BenchItem::kEllipse:
                cairo_save(cr);
                cairo_translate(cr, (l + rr) / 2, (t + b) / 2);
                cairo_scale(cr, (rr - l) / 2, (b - t) / 2);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                break;
            case BenchItem::kPath: {
                const auto& p = item.points;
                cairo_move_to(cr, wx(p[0].x), wy(p[0].y));
                for (size_t i = 0; i < p.size(); ++i) {
                    const PathPoint& a = p[i];
                    const PathPoint& z = p[(i + 1) % p.size()];
                    cairo_curve_to(cr, wx(a.rightX), wy(a.rightY), wx(z.leftX), wy(z.leftY), wx(z.x), wy(z.y));
                }
                cairo_close_path(cr);
                break;
            }
            default:
                cairo_rectangle(cr, std::floor(l) + 0.5, std::floor(t) + 0.5, std::floor(rr) - std::floor(l),
                                std::floor(b) - std::floor(t));
                break;
            }
            // One stroke per outline: a stroke of thousands of crossing
            // outlines at once costs cairo many times more.
            cairo_stroke(cr);
        }
        for (const BenchItem& item : doc.items) {
            const double l = wx(item.left), t = wy(item.top), rr = wx(item.right), b = wy(item.bottom);
            const double xs[3] = {l, (l + rr) / 2, rr}, ys[3] = {t, (t + b) / 2, b};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    if (i != 1 || j != 1) cairo_rectangle(cr, std::floor(xs[i]) - 2, std::floor(ys[j]) - 2, 5, 5);
        }
        cairo_fill(cr);
        cairo_surface_flush(surface);
        const auto drawn = Clock::now();
        std::memcpy(cairo_image_surface_get_data(surface), content.data(), bytes);
        cairo_surface_mark_dirty(surface);
        const auto restored = Clock::now();
        best.select = std::min(best.select, Ms(drawn - start));
        best.deselect = std::min(best.deselect, Ms(restored - drawn));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return best;
}

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

} // namespace

int main(int argc, char** argv) {
    int maxItems = 10000, repeat = 5, width = 1920, height = 1080;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--items" && i + 1 < argc) maxItems = std::max(8, std::atoi(argv[++i]));
        else if (arg == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 &&
                 width > 0 && height > 0)
            ++i;
        else if (arg == "--keep" && i + 1 < argc) keep = argv[++i];
        else {
            std::fprintf(stderr, "usage: selection_bench [--items N] [--repeat R] [--size WxH] [--keep DIR]\n");
            return 2;
        }
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path host = (ec ? fs::path(argv[0]) : self).parent_path() / "qvhost";
    if (!fs::exists(host)) {
        std::fprintf(stderr, "selection_bench: no qvhost beside it (%s)\n", host.c_str());
        return 1;
    }
    const fs::path folder =
        keep.empty() ? fs::temp_directory_path() / ("selection-bench-" + std::to_string(::getpid())) : fs::path(keep);
    fs::create_directories(folder, ec);
    const fs::path script = folder / "select-all.txt";
    {
        std::ofstream out(script);
        out << "# Select All and Deselect All, round after round.\n";
        for (int r = 0; r < repeat; ++r) out << "menu Edit \"Select All\"\nmenu Edit \"Deselect All\"\n";
    }

    std::printf("selection_bench: Select All, Deselect All played by qvhost in a %dx%d window at the fit zoom, "
                "best of %d; times in ms\n",
                width, height, repeat);
    std::printf("%-10s %7s %6s | %8s %8s %8s | %8s %8s %8s | %7s %7s\n", "items", "count", "zoom", "select", "deselect",
                "total", "plain s", "plain d", "plain", "ratio", "us/item");
    bool failed = false;
    for (const bool mixed : {false, true}) {
        double previousPerItem = 0;
        for (int n = std::max(8, maxItems / 4); n <= maxItems; n *= 2) {
            BenchDocument doc = Generate(n, folder / ((mixed ? "mixed-" : "rect-") + std::to_string(n)));
            if (!mixed) RectanglesOnly(&doc);
            const Played played = PlayThroughHost(host, doc.file, script, width, height);
            if (!played.failure.empty()) {
                std::fprintf(stderr, "selection_bench: %s\n", played.failure.c_str());
                failed = true;
                continue;
            }
            const Plain plain = PlainDrawing(doc, played.zoom, played.viewWidth, played.viewHeight, repeat);
            const double select = Min(played.select), deselect = Min(played.deselect);
            const double total = select + deselect, plainTotal = plain.select + plain.deselect;
            const double perItem = total * 1000 / n;
            std::printf("%-10s %7d %5.0f%% | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %7.2f %7.2f", mixed ? "mixed" : "rectangles",
                        n, played.zoom, select, deselect, total, plain.select, plain.deselect, plainTotal,
                        total / plainTotal, perItem);
            if (previousPerItem > 0) std::printf("  (x%.2f per item for x2 items)", perItem / previousPerItem);
            if (played.selectFrames != 1 || played.deselectFrames != 1)
                std::printf("  (frames: select %d, deselect %d)", played.selectFrames, played.deselectFrames);
            std::printf("\n");
            previousPerItem = perItem;
        }
    }
    std::printf("goal: select and deselect of %d items each within 100 ms\n", maxItems);
    if (keep.empty()) fs::remove_all(folder, ec);
    return failed ? 1 : 0;
}
