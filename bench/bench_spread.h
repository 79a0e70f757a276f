/*
 * Generate fills a BenchDocument in memory and writes the same content to disk, a PNG first and
 * then the JSON file that names it, so what it returns and what it wrote describe one spread. One
 * Random is handed by reference through the helpers, and each draw moves its state on. A draw
 * added, removed or reordered therefore changes the items after it.
 */
#pragma once
// The spread the renderer's benchmarks draw: one two-page spread of a few
// thousand items (rectangles, ellipses, paths, text frames, images) at fixed
// pseudo-random places, written in the host's document format.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench_spread {

namespace fs = std::filesystem;

constexpr double kPageWidth = 612, kPageHeight = 792;
constexpr int kPages = 2;
// The host's plain text (its drawing manager): DejaVu Sans, 12 points on a
// 14.4 point leading.
constexpr const char* kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kTextSize = 12, kTextLeading = 14.4;

// Channels run from 0 to 1. Hex needs that range, since its buffer holds just "#", six digits and
// the terminator: 0.5 becomes 127.5, rounds to 128 and prints as "80".
struct Rgb {
    double r = 0, g = 0, b = 0;
    std::string Hex() const {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(r * 255)), int(std::lround(g * 255)),
                      int(std::lround(b * 255)));
        return text;
    }
};

// A curve point with its two control points, all in absolute spread coordinates. The left one
// faces the previous point of the path, the right one the next.
struct PathPoint {
    double x, y, leftX, leftY, rightX, rightY;
};

struct BenchItem {
    // The order matters: Generate casts i % 5 to a Kind and indexes its table of JSON names by the
    // value. A new kind has to be added in all three places.
    enum Kind { kRect, kEllipse, kPath, kText, kImage } kind = kRect;
    double left = 0, top = 0, right = 0, bottom = 0;  // spread coordinates
    bool filled = false;
    Rgb fill, stroke;
    double strokeWeight = 0;  // 0: none
    std::vector<PathPoint> points;  // kPath: a closed curve
    int story = -1;                 // kText: index into the stories
};

struct BenchDocument {
    std::vector<BenchItem> items;
    std::vector<std::string> stories;
    fs::path folder, file, image;
};

// A fixed sequence, so that every run draws the same spread.
class Random {
public:
    // A linear congruential step that wraps modulo 2^64. The top 53 bits, as many as a double
    // holds exactly, are divided by 2^53, so the result can be 0 but never reaches 1.
    double Next() {
        fState = fState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(fState >> 11) / static_cast<double>(1ull << 53);
    }
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    uint64_t fState = 0x5EEDu;
};

inline Rgb RandomColor(Random& random) {
    // Colours that survive a round trip through "#rrggbb" unchanged.
    auto channel = [&] { return std::round(random.Between(0, 255)) / 255.0; };
    Rgb c;
    // Separate statements fix the order of the draws as red, green, blue; as arguments of one call
    // they could be evaluated in any order.
    c.r = channel();
    c.g = channel();
    c.b = channel();
    return c;
}

inline std::string RandomText(Random& random) {
    static const char* const words[] = {"harbour", "cliffs", "islands", "boats", "dinner", "weather",
                                        "walk",    "coast",  "light",   "tide",  "north",  "market",
                                        "seven",   "friday", "morning", "salt",  "wind",   "gull"};
    std::string text;
    // The draw is cut down to 0 to 13, which gives 6 to 19 words.
    const int count = 6 + static_cast<int>(random.Between(0, 14));
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        // The 0.001 keeps the draw below the table's size even after floating-point rounding, so
        // the index stops at the last word.
        text += words[static_cast<size_t>(random.Between(0, std::size(words) - 0.001))];
    }
    return text;
}

inline void WriteImage(const fs::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 48, 32);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 48, 32);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.95, 0.55, 0.2);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.2, 0.35, 0.7);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    // The context holds its own reference to the gradient, so this one can be given up here.
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgb(cr, 1, 1, 0.8);
    cairo_arc(cr, 34, 10, 6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

// `scale` grows the pages (both sides) and so the area the items are spread
// over, keeping them as dense as on the pages of the default size.
inline BenchDocument Generate(int count, const fs::path& folder, double scale = 1) {
    // The count is not raised with the scale: at scale 2 the area is four times as large, so equal
    // density takes four times the count.
    const double pageWidth = kPageWidth * scale, pageHeight = kPageHeight * scale;
    BenchDocument doc;
    doc.folder = folder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    doc.file = folder / "bench.qvdoc.json";
    doc.image = folder / "bench.png";
    WriteImage(doc.image);
    // Seeded afresh on each call, so a larger count keeps the earlier items and appends more.
    // Another scale moves the items but leaves their sizes, colours and texts alone.
    Random random;
    const double width = pageWidth * kPages;
    for (int i = 0; i < count; ++i) {
        BenchItem item;
        item.kind = static_cast<BenchItem::Kind>(i % 5);
        const double w = random.Between(24, item.kind == BenchItem::kText ? 180 : 120);
        const double h = random.Between(20, item.kind == BenchItem::kText ? 90 : 100);
        // Positions run over both pages, so an item may lie across the fold. The range stays in
        // order only while the spread is at least 196 wide and 116 high, the largest item plus 8
        // on either side.
        item.left = std::round(random.Between(8, width - w - 8));
        item.top = std::round(random.Between(8, pageHeight - h - 8));
        item.right = item.left + std::round(w);
        item.bottom = item.top + std::round(h);
        // Both colours are drawn for every kind, even for text, which writes neither; skipping
        // them would shift the sequence.
        item.fill = RandomColor(random);
        item.stroke = RandomColor(random);
        switch (item.kind) {
        case BenchItem::kRect:
        case BenchItem::kEllipse:
            item.filled = true;
            // About half get no stroke. The weight is drawn only for the others, so this line uses
            // one or two numbers.
            item.strokeWeight = random.Next() < 0.5 ? 0 : std::round(random.Between(1, 4));
            break;
        case BenchItem::kPath: {
            item.filled = true;
            item.strokeWeight = 1;
            // A closed blob through the middles of the box's sides.
            const double cx = (item.left + item.right) / 2, cy = (item.top + item.bottom) / 2;
            // With k at 0.55 a cubic comes close to a quarter ellipse. The bottom handles are cut
            // to 0.3 of that, which narrows the blob below: in a box 100 wide they reach 8.25 to
            // either side, against 27.5 at the top.
            const double rx = (item.right - item.left) / 2, ry = (item.bottom - item.top) / 2, k = 0.55;
            item.points = {{cx, item.top, cx - rx * k, item.top, cx + rx * k, item.top},
                           {item.right, cy, item.right, cy - ry * k, item.right, cy + ry * k},
                           {cx, item.bottom, cx + rx * k * 0.3, item.bottom, cx - rx * k * 0.3, item.bottom},
                           {item.left, cy, item.left, cy + ry * k, item.left, cy - ry * k}};
            break;
        }
        case BenchItem::kText:
            // The index is taken before the push, so it names the story added next.
            item.story = static_cast<int>(doc.stories.size());
            doc.stories.push_back(RandomText(random));
            break;
        case BenchItem::kImage:
            item.strokeWeight = 1;
            break;
        }
        doc.items.push_back(item);
    }

    // The ordered variant keeps keys as inserted, where plain json would sort them.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const BenchItem& item : doc.items) {
        nlohmann::ordered_json j;
        static const char* const kinds[] = {"rect", "ellipse", "path", "text", "image"};
        j["kind"] = kinds[item.kind];
        // Has to match the uid of the single layer written below.
        j["layer"] = 10;
        if (item.kind == BenchItem::kPath) {
            nlohmann::ordered_json points = nlohmann::ordered_json::array();
            for (const PathPoint& p : item.points) points.push_back({p.x, p.y, p.leftX, p.leftY, p.rightX, p.rightY});
            j["points"] = points;
            j["closed"] = true;
        } else {
            j["bounds"] = {item.left, item.top, item.right, item.bottom};
        }
        // Story uids are the index plus 1000, the same sum as in the stories array: the second
        // text item refers to 1001.
        if (item.kind == BenchItem::kText) j["story"] = 1000 + item.story;
        if (item.kind == BenchItem::kImage) j["image"] = doc.image.filename().string();
        if (item.filled) j["fill"] = item.fill.Hex();
        // A weight of 0 leaves the key out altogether.
        if (item.strokeWeight > 0) j["stroke"] = {{"color", item.stroke.Hex()}, {"weight", item.strokeWeight}};
        items.push_back(j);
    }
    nlohmann::ordered_json stories = nlohmann::ordered_json::array();
    for (size_t i = 0; i < doc.stories.size(); ++i)
        stories.push_back({{"uid", 1000 + static_cast<int>(i)}, {"text", doc.stories[i]}});
    // The two empty page objects are written out by hand and have to agree with kPages.
    nlohmann::ordered_json file = {{"format", "quorvane-document"},
                                   {"version", 1},
                                   {"name", "Bench"},
                                   {"pageSize", {pageWidth, pageHeight}},
                                   {"pagesPerSpread", kPages},
                                   {"layers", {{{"uid", 10}, {"name", "Items"}}}},
                                   {"stories", stories},
                                   {"spreads", {{{"uid", 100}, {"pages", {nlohmann::ordered_json::object(),
                                                                          nlohmann::ordered_json::object()}},
                                                 {"items", items}}}}};
    // The temporary stream is flushed and closed at the end of this statement, before the caller
    // gets the path.
    std::ofstream(doc.file) << file.dump(1) << "\n";
    return doc;
}

} // namespace bench_spread
