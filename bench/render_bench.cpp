// render_bench: how fast the layout view paints a busy spread, and how that
// compares with cairo drawing the same items straight into an image.
//
// It writes a document of one two-page spread holding a few thousand items
// (rectangles, ellipses, paths, text frames, images) in the host's document
// format, loads the plug-ins and opens the document in a layout window as
// qvhost does, fits the spread into the view, and for each window size and
// scale factor measures:
//   - the first frame: the view drawn with nothing recorded yet;
//   - steady frames with one thread and with every draw thread: the whole
//     view drawn again while what the first frame recorded is kept;
//   - cairo drawing the same items (same geometry and colours, text as glyph
//     outlines, images) into an image surface of the window's pixels;
//   - the process's peak resident memory and the bytes of the view's offscreens.
// Whichever path the renderer takes (simple or cached) is measured and named.
//
//   render_bench [--frames N] [--items N] [--quick] [--keep DIR]
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/resource.h>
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
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/spread.h"
#include "gfx/offscreen.h"
#include "gfx/past_sides.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/event_loop.h"
#include "runtime/threading.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "win/document_window.h"
#include "win/presentation.h"

namespace {

namespace fs = std::filesystem;

// --- The generated spread ------------------------------------------------

constexpr double kPageWidth = 612, kPageHeight = 792;
constexpr int kPages = 2;
// The host's plain text (its drawing manager): DejaVu Sans, 12 points on a
// 14.4 point leading.
constexpr const char* kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kTextSize = 12, kTextLeading = 14.4;

struct Rgb {
    double r = 0, g = 0, b = 0;
    std::string Hex() const {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(r * 255)), int(std::lround(g * 255)),
                      int(std::lround(b * 255)));
        return text;
    }
};

struct PathPoint {
    double x, y, leftX, leftY, rightX, rightY;
};

struct BenchItem {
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
    double Next() {
        fState = fState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(fState >> 11) / static_cast<double>(1ull << 53);
    }
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    uint64_t fState = 0x5EEDu;
};

Rgb RandomColor(Random& random) {
    // Colours that survive a round trip through "#rrggbb" unchanged.
    auto channel = [&] { return std::round(random.Between(0, 255)) / 255.0; };
    Rgb c;
    c.r = channel();
    c.g = channel();
    c.b = channel();
    return c;
}

std::string RandomText(Random& random) {
    static const char* const words[] = {"harbour", "cliffs", "islands", "boats", "dinner", "weather",
                                        "walk",    "coast",  "light",   "tide",  "north",  "market",
                                        "seven",   "friday", "morning", "salt",  "wind",   "gull"};
    std::string text;
    const int count = 6 + static_cast<int>(random.Between(0, 14));
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += words[static_cast<size_t>(random.Between(0, std::size(words) - 0.001))];
    }
    return text;
}

void WriteImage(const fs::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 48, 32);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 48, 32);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.95, 0.55, 0.2);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.2, 0.35, 0.7);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgb(cr, 1, 1, 0.8);
    cairo_arc(cr, 34, 10, 6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

BenchDocument Generate(int count, const fs::path& folder) {
    BenchDocument doc;
    doc.folder = folder;
    doc.file = folder / "bench.qvdoc.json";
    doc.image = folder / "bench.png";
    WriteImage(doc.image);
    Random random;
    const double width = kPageWidth * kPages;
    for (int i = 0; i < count; ++i) {
        BenchItem item;
        item.kind = static_cast<BenchItem::Kind>(i % 5);
        const double w = random.Between(24, item.kind == BenchItem::kText ? 180 : 120);
        const double h = random.Between(20, item.kind == BenchItem::kText ? 90 : 100);
        item.left = std::round(random.Between(8, width - w - 8));
        item.top = std::round(random.Between(8, kPageHeight - h - 8));
        item.right = item.left + std::round(w);
        item.bottom = item.top + std::round(h);
        item.fill = RandomColor(random);
        item.stroke = RandomColor(random);
        switch (item.kind) {
        case BenchItem::kRect:
        case BenchItem::kEllipse:
            item.filled = true;
            item.strokeWeight = random.Next() < 0.5 ? 0 : std::round(random.Between(1, 4));
            break;
        case BenchItem::kPath: {
            item.filled = true;
            item.strokeWeight = 1;
            // A closed blob through the middles of the box's sides.
            const double cx = (item.left + item.right) / 2, cy = (item.top + item.bottom) / 2;
            const double rx = (item.right - item.left) / 2, ry = (item.bottom - item.top) / 2, k = 0.55;
            item.points = {{cx, item.top, cx - rx * k, item.top, cx + rx * k, item.top},
                           {item.right, cy, item.right, cy - ry * k, item.right, cy + ry * k},
                           {cx, item.bottom, cx + rx * k * 0.3, item.bottom, cx - rx * k * 0.3, item.bottom},
                           {item.left, cy, item.left, cy + ry * k, item.left, cy - ry * k}};
            break;
        }
        case BenchItem::kText:
            item.story = static_cast<int>(doc.stories.size());
            doc.stories.push_back(RandomText(random));
            break;
        case BenchItem::kImage:
            item.strokeWeight = 1;
            break;
        }
        doc.items.push_back(item);
    }

    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const BenchItem& item : doc.items) {
        nlohmann::ordered_json j;
        static const char* const kinds[] = {"rect", "ellipse", "path", "text", "image"};
        j["kind"] = kinds[item.kind];
        j["layer"] = 10;
        if (item.kind == BenchItem::kPath) {
            nlohmann::ordered_json points = nlohmann::ordered_json::array();
            for (const PathPoint& p : item.points) points.push_back({p.x, p.y, p.leftX, p.leftY, p.rightX, p.rightY});
            j["points"] = points;
            j["closed"] = true;
        } else {
            j["bounds"] = {item.left, item.top, item.right, item.bottom};
        }
        if (item.kind == BenchItem::kText) j["story"] = 1000 + item.story;
        if (item.kind == BenchItem::kImage) j["image"] = doc.image.filename().string();
        if (item.filled) j["fill"] = item.fill.Hex();
        if (item.strokeWeight > 0) j["stroke"] = {{"color", item.stroke.Hex()}, {"weight", item.strokeWeight}};
        items.push_back(j);
    }
    nlohmann::ordered_json stories = nlohmann::ordered_json::array();
    for (size_t i = 0; i < doc.stories.size(); ++i)
        stories.push_back({{"uid", 1000 + static_cast<int>(i)}, {"text", doc.stories[i]}});
    nlohmann::ordered_json file = {{"format", "quorvane-document"},
                                   {"version", 1},
                                   {"name", "Bench"},
                                   {"pageSize", {kPageWidth, kPageHeight}},
                                   {"pagesPerSpread", kPages},
                                   {"layers", {{{"uid", 10}, {"name", "Items"}}}},
                                   {"stories", stories},
                                   {"spreads", {{{"uid", 100}, {"pages", {nlohmann::ordered_json::object(),
                                                                          nlohmann::ordered_json::object()}},
                                                 {"items", items}}}}};
    std::ofstream(doc.file) << file.dump(1) << "\n";
    return doc;
}

// --- The same items drawn with cairo directly ----------------------------

cairo_font_face_t* TextFace() {
    static cairo_font_face_t* face = []() -> cairo_font_face_t* {
        static FT_Library library = nullptr;
        FT_Face ftFace = nullptr;
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFaceFile, 0, &ftFace) != 0) return nullptr;
        return cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    }();
    return face;
}

void SetTextFace(cairo_t* cr) {
    if (cairo_font_face_t* face = TextFace()) cairo_set_font_face(cr, face);
    else cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kTextSize);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

struct TextLine {
    double x, y;
    std::string text;
};

class DirectDrawing {
public:
    explicit DirectDrawing(const BenchDocument& doc) : fDoc(doc) {
        fImage = cairo_image_surface_create_from_png(doc.image.c_str());
        // Lines laid out once, as an application keeps its text layout.
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(scratch);
        SetTextFace(cr);
        cairo_font_extents_t font;
        cairo_font_extents(cr, &font);
        for (const BenchItem& item : doc.items) {
            std::vector<TextLine> lines;
            if (item.kind == BenchItem::kText) lines = Layout(cr, font, item, doc.stories[item.story]);
            fLines.push_back(std::move(lines));
        }
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
    }
    ~DirectDrawing() { cairo_surface_destroy(fImage); }
    DirectDrawing(const DirectDrawing&) = delete;
    DirectDrawing& operator=(const DirectDrawing&) = delete;

    // Draws the view's area of `surface`: pasteboard, pages, items.
    // `spreadToDevice` maps spread coordinates to the surface's pixels.
    void Draw(cairo_surface_t* surface, const cairo_matrix_t& spreadToDevice, const cairo_rectangle_t& area) const {
        cairo_t* cr = cairo_create(surface);
        cairo_rectangle(cr, area.x, area.y, area.width, area.height);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_paint(cr);
        cairo_set_matrix(cr, &spreadToDevice);
        SetTextFace(cr);
        for (int page = 0; page < kPages; ++page) {
            cairo_rectangle(cr, page * kPageWidth, 0, kPageWidth, kPageHeight);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill_preserve(cr);
            HairlineStroke(cr, 0, 0, 0);
        }
        // A surface of this drawing's own over the image's pixels, so that
        // drawings on several threads share no cairo object.
        cairo_surface_t* image =
            fImage ? cairo_image_surface_create_for_data(cairo_image_surface_get_data(fImage),
                                                         cairo_image_surface_get_format(fImage),
                                                         cairo_image_surface_get_width(fImage),
                                                         cairo_image_surface_get_height(fImage),
                                                         cairo_image_surface_get_stride(fImage))
                   : nullptr;
        for (size_t i = 0; i < fDoc.items.size(); ++i) DrawItem(cr, image, fDoc.items[i], fLines[i]);
        cairo_destroy(cr);
        if (image) cairo_surface_destroy(image);
        cairo_surface_flush(surface);
    }

    // The same drawing cut into `bands` horizontal bands of the area, each
    // drawn on a thread of its own into a surface over exactly its rows: how
    // far cairo itself goes faster on this machine when the rows are shared
    // out as the draw threads share them.
    void DrawInBands(cairo_surface_t* surface, const cairo_matrix_t& spreadToDevice, const cairo_rectangle_t& area,
                     int bands) const {
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int width = cairo_image_surface_get_width(surface);
        const int top = static_cast<int>(std::floor(area.y)), bottom = static_cast<int>(std::ceil(area.y + area.height));
        std::vector<std::thread> threads;
        for (int b = 0; b < bands; ++b) {
            const int y0 = top + (bottom - top) * b / bands, y1 = top + (bottom - top) * (b + 1) / bands;
            if (y1 <= y0) continue;
            threads.emplace_back([=, this] {
                cairo_surface_t* rows = cairo_image_surface_create_for_data(data + static_cast<size_t>(y0) * stride,
                                                                            CAIRO_FORMAT_ARGB32, width, y1 - y0, stride);
                cairo_surface_set_device_offset(rows, 0, -y0);
                Draw(rows, spreadToDevice, cairo_rectangle_t{area.x, double(y0), area.width, double(y1 - y0)});
                cairo_surface_destroy(rows);
            });
        }
        for (std::thread& t : threads) t.join();
        cairo_surface_mark_dirty(surface);
    }

private:
    static std::vector<TextLine> Layout(cairo_t* cr, const cairo_font_extents_t& font, const BenchItem& item,
                                        const std::string& text) {
        std::vector<TextLine> lines;
        const double width = item.right - item.left;
        double baseline = item.top + font.ascent;
        std::string line;
        size_t start = 0;
        auto put = [&] {
            if (baseline + font.descent <= item.bottom && !line.empty()) lines.push_back({item.left, baseline, line});
            baseline += kTextLeading;
            line.clear();
        };
        while (start < text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            const std::string word = text.substr(start, end - start);
            const std::string candidate = line.empty() ? word : line + " " + word;
            cairo_text_extents_t extents;
            cairo_text_extents(cr, candidate.c_str(), &extents);
            if (extents.x_advance <= width || line.empty()) line = candidate;
            else {
                put();
                line = word;
            }
            start = end + 1;
        }
        put();
        return lines;
    }

    static void HairlineStroke(cairo_t* cr, double r, double g, double b) {
        double w = 1, h = 0;
        cairo_device_to_user_distance(cr, &w, &h);
        cairo_set_line_width(cr, std::hypot(w, h));
        cairo_set_source_rgb(cr, r, g, b);
        cairo_stroke(cr);
    }

    static void BoxPath(cairo_t* cr, const BenchItem& item) {
        cairo_rectangle(cr, item.left, item.top, item.right - item.left, item.bottom - item.top);
    }

    void ItemPath(cairo_t* cr, const BenchItem& item) const {
        cairo_new_path(cr);
        switch (item.kind) {
        case BenchItem::kEllipse: {
            cairo_save(cr);
            cairo_translate(cr, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
            cairo_scale(cr, (item.right - item.left) / 2, (item.bottom - item.top) / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            break;
        }
        case BenchItem::kPath: {
            const auto& p = item.points;
            cairo_move_to(cr, p[0].x, p[0].y);
            for (size_t i = 1; i <= p.size(); ++i) {
                const PathPoint& prev = p[i - 1];
                const PathPoint& next = p[i % p.size()];
                cairo_curve_to(cr, prev.rightX, prev.rightY, next.leftX, next.leftY, next.x, next.y);
            }
            cairo_close_path(cr);
            break;
        }
        default: BoxPath(cr, item); break;
        }
    }

    void DrawItem(cairo_t* cr, cairo_surface_t* image, const BenchItem& item, const std::vector<TextLine>& lines) const {
        if (item.filled) {
            ItemPath(cr, item);
            cairo_set_source_rgb(cr, item.fill.r, item.fill.g, item.fill.b);
            cairo_fill(cr);
        }
        if (item.kind == BenchItem::kImage || item.kind == BenchItem::kText) {
            cairo_save(cr);
            BoxPath(cr, item);
            cairo_clip(cr);
            if (item.kind == BenchItem::kImage) {
                cairo_set_source_surface(cr, image, item.left, item.top);
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
                cairo_paint(cr);
            } else {
                cairo_new_path(cr);
                for (const TextLine& line : lines) {
                    cairo_move_to(cr, line.x, line.y);
                    cairo_text_path(cr, line.text.c_str());
                }
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
        if (item.strokeWeight > 0) {
            ItemPath(cr, item);
            cairo_set_line_width(cr, item.strokeWeight);
            cairo_set_source_rgb(cr, item.stroke.r, item.stroke.g, item.stroke.b);
            cairo_stroke(cr);
        }
    }

    const BenchDocument& fDoc;
    cairo_surface_t* fImage = nullptr;
    std::vector<std::vector<TextLine>> fLines;
};

// --- Measuring -----------------------------------------------------------

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median of `runs` timings of `work`.
double Median(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(Milliseconds(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double PeakRSSMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

double CurrentRSSMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Row {
    int width = 0, height = 0;
    float scale = 1;
    std::string path;
    int workers = 0;
    double first = 0, steadyOne = 0, steadyAll = 0, direct = 0, directBands = 0;
    double copy = 0;  // a paint that only copies the view's offscreen to the window
    // Steady frames with paths painted past the offscreen's sides turned off
    // (1 thread, all threads), and zoomed in 4 times about the centre, where
    // most items cross the view's sides (all threads, on and off).
    double steadyOneCut = 0, steadyAllCut = 0, zoomedAll = 0, zoomedAllCut = 0;
    double peakRSS = 0, rssBefore = 0, rssAfter = 0, offscreens = 0, windowSurface = 0;
    int64_t differences = -1;  // pixels of the view where ours and direct cairo differ by more than a little
    // Whether a steady frame (1 thread, all threads) showed another picture
    // than the first frame: steady frames are only worth measuring when they
    // draw the same picture.
    bool steadyOneChanged = false, steadyAllChanged = false;
};

// Pixels of the view's box (device pixels) whose colours differ by more
// than `tolerance` in a channel: a check that both drew the same spread.
int64_t CountDifferences(cairo_surface_t* a, cairo_surface_t* b, const cairo_rectangle_t& area, int tolerance) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = std::min(cairo_image_surface_get_width(a), cairo_image_surface_get_width(b));
    const int h = std::min(cairo_image_surface_get_height(a), cairo_image_surface_get_height(b));
    const int x0 = std::max(0, static_cast<int>(area.x)), y0 = std::max(0, static_cast<int>(area.y));
    const int x1 = std::min(w, static_cast<int>(area.x + area.width)), y1 = std::min(h, static_cast<int>(area.y + area.height));
    int64_t count = 0;
    for (int y = y0; y < y1; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = x0; x < x1; ++x)
            for (int shift : {0, 8, 16})
                if (std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF)) > tolerance) {
                    ++count;
                    break;
                }
    }
    return count;
}

// A hash of the pixels of the view's box: whether two frames showed the same
// picture, without a copy of the window (which would count in the peak).
uint64_t PictureHash(cairo_surface_t* surface, const cairo_rectangle_t& area) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int x0 = std::max(0, static_cast<int>(area.x)), y0 = std::max(0, static_cast<int>(area.y));
    const int x1 = std::min(w, static_cast<int>(area.x + area.width));
    const int y1 = std::min(h, static_cast<int>(area.y + area.height));
    uint64_t hash = 1469598103934665603ull;
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                            y * cairo_image_surface_get_stride(surface));
        for (int x = x0; x < x1; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
    }
    return hash;
}

struct Options {
    int frames = 10;
    int items = 2000;
    bool quick = false;
    std::string keep;  // folder to write the document and pictures to; empty: a temporary one, removed
};

// A steady frame draws the whole view again from what the spreads recorded:
// the benchmark says the view's offscreen holds nothing known (token 0), so
// that its next paint renders all of it, then asks for the paint.
void RedrawWholeView(IControlView* view) {
    InterfacePtr<IQLOffscreenViewPortCache> cache(view, IID_IQLOFFSCREENVIEWPORTCACHE);
    if (cache) cache->SetContentToken(0);
    view->InvalidateRect(nullptr);
}

Row Measure(qvh::Host& host, IDocument* document, const BenchDocument& doc, const DirectDrawing& direct, int width,
            int height, float scale, const Options& options) {
    Row row;
    row.width = width;
    row.height = height;
    row.scale = scale;
    row.rssBefore = CurrentRSSMegabytes();
    qelui::ui::UI_Window::SetDefaultScaleFactor(scale);
    qvhost::SetMultiThreadedDrawing(true);
    IDocumentPresentation* presentation = qvhost::OpenLayoutWindow(document);
    if (!presentation) {
        std::fprintf(stderr, "render_bench: no layout window could be opened\n");
        return row;
    }
    if (DocumentPresentation* window = DocumentPresentation::From(presentation))
        window->SetSize(ZQPoint{static_cast<ZQReal>(width), static_cast<ZQReal>(height)});
    host.GetEventLoop().RunUntilIdle();
    IControlView* view = qvhost::FrontLayoutView(presentation);
    qelui::ui::UI_Window* ui = qvhost::UIWindowOf(presentation);
    const std::vector<ZQRect> spreads = qvhost::SpreadBounds(document);
    if (!view || !ui || spreads.empty()) {
        std::fprintf(stderr, "render_bench: the window has no layout view\n");
        return row;
    }
    qvhost::ShowSpread(view, spreads[0], true);
    host.GetEventLoop().RunUntilIdle();

    auto paint = [&] {
        RedrawWholeView(view);
        qvhost::PaintNow(ui);
    };
    const RECT box = view->GetBBox();
    const cairo_rectangle_t area{box.left * scale, box.top * scale, (box.right - box.left) * scale,
                                 (box.bottom - box.top) * scale};
    // First frames: nothing recorded for the spread yet.
    row.first = Median(std::max(1, options.frames / 3), [&] {
        qvhost::ForgetSpreadGraphics(document);
        paint();
    });
    const uint64_t firstPicture = PictureHash(ui->GetSurface(), area);
    qvhost::SetMultiThreadedDrawing(false);
    paint();  // the spread recorded again, workers stopped
    row.steadyOne = Median(options.frames, paint);
    row.steadyOneChanged = PictureHash(ui->GetSurface(), area) != firstPicture;
    qvhost::SetMultiThreadedDrawing(true);
    paint();  // workers started
    row.steadyAll = Median(options.frames, paint);
    row.steadyAllChanged = PictureHash(ui->GetSurface(), area) != firstPicture;
    // What painting past the offscreen's sides costs: the same steady frames
    // with it turned off (paths cut at the sides, as cairo cuts them).
    auto withoutPastSides = [&](auto&& measure) {
        qvh::gfx::SetPaintsPastSurfaceSides(false);
        const double ms = measure();
        qvh::gfx::SetPaintsPastSurfaceSides(true);
        return ms;
    };
    row.steadyAllCut = withoutPastSides([&] { return Median(options.frames, paint); });
    qvhost::SetMultiThreadedDrawing(false);
    paint();
    row.steadyOneCut = withoutPastSides([&] { return Median(options.frames, paint); });
    qvhost::SetMultiThreadedDrawing(true);
    paint();
    // The part of a frame no band can share: the window painted again
    // without the document being drawn (the offscreen copied to the window).
    row.copy = Median(options.frames, [&] {
        view->InvalidateRect(nullptr);
        qvhost::PaintNow(ui);
    });
    const qvhost::DrawPath path = qvhost::LastDrawPath(view, document);
    {
        InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
        const double fitted = panorama ? panorama->GetXScaleFactor(1) : 1.0;
        qvhost::ZoomView(view, fitted * 4);
        paint();
        row.zoomedAll = Median(options.frames, paint);
        row.zoomedAllCut = withoutPastSides([&] { return Median(options.frames, paint); });
        qvhost::ZoomView(view, fitted);
        paint();
    }
    row.path = path.cached ? "cached" : "simple";
    row.workers = path.workers;
    row.offscreens = qvhost::OffscreenBytes(view) / (1024.0 * 1024.0);
    row.windowSurface = static_cast<double>(cairo_image_surface_get_stride(ui->GetSurface())) * ui->GetPixelHeight() /
                        (1024.0 * 1024.0);
    row.peakRSS = PeakRSSMegabytes();
    row.rssAfter = CurrentRSSMegabytes();

    // The same items, directly: spread coordinates to the window's pixels.
    InterfacePtr<ISpreadList> spreadList(document, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(spreadList->QueryNthSpread(0));
    Utils<IBoundsUtils> bounds;
    const ZQRect firstPage =
        bounds->GetBounds(UIDRef(document->GetDataBase(), spread->GetNthPageUID(0)), kPasteboardSpace, ZQMatrix{}, 0);
    const ZQMatrix spreadToDevice = ZQMatrix::Translation(firstPage.left, firstPage.top) *
                                    view->GetContentToWindowMatrix() * ZQMatrix::Scaling(scale, scale);
    const cairo_matrix_t m{spreadToDevice.a, spreadToDevice.b, spreadToDevice.c,
                           spreadToDevice.d, spreadToDevice.tx, spreadToDevice.ty};
    cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ui->GetPixelWidth(), ui->GetPixelHeight());
    row.direct = Median(options.frames, [&] { direct.Draw(reference, m, area); });
    row.differences = CountDifferences(ui->GetSurface(), reference, area, 16);
    row.directBands =
        Median(options.frames, [&] { direct.DrawInBands(reference, m, area, std::max(1, row.workers + 1)); });
    if (!options.keep.empty()) {
        const std::string tag = std::to_string(width) + "x" + std::to_string(height) + "@" +
                                std::to_string(static_cast<int>(scale));
        cairo_surface_write_to_png(ui->GetSurface(), (fs::path(options.keep) / ("ours-" + tag + ".png")).c_str());
        cairo_surface_write_to_png(reference, (fs::path(options.keep) / ("cairo-" + tag + ".png")).c_str());
    }
    cairo_surface_destroy(reference);

    presentation->ClosePresentation(1);
    host.GetEventLoop().RunUntilIdle();
    return row;
}

bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: render_bench [--frames N] [--items N] [--quick] [--keep DIR]\n"
                 "  --frames N  steady frames measured per case (default 10; first frames: a third)\n"
                 "  --items N   items on the spread (default 2000)\n"
                 "  --quick     1920x1080 at scale 1 only\n"
                 "  --keep DIR  write the document and, per case, our picture and cairo's into DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            if (!ParseInt(argv[++i], 1, 1000, options.frames)) return Usage();
        } else if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc) {
            if (!ParseInt(argv[++i], 1, 200000, options.items)) return Usage();
        } else if (std::strcmp(argv[i], "--quick") == 0) {
            options.quick = true;
        } else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
            options.keep = argv[++i];
        } else {
            return Usage();
        }
    }
    const fs::path folder = options.keep.empty()
                                ? fs::temp_directory_path() / ("render-bench-" + std::to_string(::getpid()))
                                : fs::path(options.keep);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const BenchDocument doc = Generate(options.items, folder);
    const DirectDrawing direct(doc);

    qvh::HostConfig config;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "render_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();
    std::string error;
    IDocument* document = qvh::OpenDocument(doc.file.string(), &error);
    if (!document) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    const uint32_t concurrency = QVThreading::GetHardwareConcurrency();
    std::printf("render_bench: one spread of %d items (rectangles, ellipses, paths, text frames, images), "
                "%d steady frames a case, hardware concurrency %u\n",
                options.items, options.frames, concurrency);
    std::printf("(medians in ms; first: nothing recorded yet, all threads; steady frames keep what the first frame "
                "recorded, with 1 thread and with all threads; copy: the offscreen to the window alone; cairo: the "
                "same items drawn directly; ours/cr: 1 thread over cairo; past 1t, past all: what painting paths past the "
                "offscreen's sides adds to a steady frame, 1 thread and all threads; zoom4 all: a steady frame on all "
                "threads zoomed in 4 times, where most items cross the view's sides, and past z4 what painting past "
                "the sides adds to it)\n\n");
    std::printf("%-10s %5s %-6s %8s %9s %9s %7s %7s %7s %9s %8s %9s %9s %10s %9s %9s %9s %9s\n", "size", "scale",
                "path", "first", "1 thread", "all thr.", "ratio", "workers", "copy", "cairo", "ours/cr", "peak RSS",
                "offscreen", "window", "past 1t", "past all", "zoom4 all", "past z4");

    struct Case {
        int width, height;
        float scale;
    };
    std::vector<Case> cases = {{1920, 1080, 1}, {1920, 1080, 2}, {3840, 2160, 1}, {3840, 2160, 2}};
    if (options.quick) cases.resize(1);
    std::vector<Row> rows;
    for (const Case& c : cases) {
        Row row = Measure(host, document, doc, direct, c.width, c.height, c.scale, options);
        rows.push_back(row);
        std::printf("%4dx%-5d %5g %-6s %8.1f %9.1f %9.1f %7.2f %7d %7.1f %9.1f %8.2f %7.0fMB %7.0fMB %8.0fMB %+9.1f "
                    "%+9.1f %9.1f %+9.1f\n",
                    row.width, row.height, static_cast<double>(row.scale), row.path.c_str(), row.first, row.steadyOne,
                    row.steadyAll, row.steadyAll > 0 ? row.steadyOne / row.steadyAll : 0.0, row.workers, row.copy,
                    row.direct, row.direct > 0 ? row.steadyOne / row.direct : 0.0, row.peakRSS, row.offscreens,
                    row.windowSurface, row.steadyOne - row.steadyOneCut, row.steadyAll - row.steadyAllCut,
                    row.zoomedAll, row.zoomedAll - row.zoomedAllCut);
        std::fflush(stdout);
    }

    std::printf("\ngoals: banded at least 0.6 x (workers + 1) times faster than 1 thread; ours within 1.2 x of cairo "
                "on 1 thread\n");
    for (const Row& row : rows) {
        const double speedUp = row.steadyAll > 0 ? row.steadyOne / row.steadyAll : 0.0;
        const double wanted = 0.6 * (row.workers + 1);
        const double ours = row.direct > 0 ? row.steadyOne / row.direct : 0.0;
        std::printf("%dx%d scale %g: ", row.width, row.height, static_cast<double>(row.scale));
        if (row.path != "cached") {
            std::printf("threads: not met: the renderer took the simple path, which draws on the main thread only; ");
        } else if (row.workers == 0) {
            std::printf("threads: not met: no draw worker ran (multi-threading off or hardware concurrency 1); ");
        } else {
            std::printf("threads: %.2f x for %.2f wanted: %s", speedUp, wanted, speedUp >= wanted ? "met" : "not met");
            if (speedUp < wanted && row.steadyOne > 0) {
                // Amdahl: the share of the 1-thread frame that did not get faster.
                const double n = row.workers + 1;
                const double serial = std::clamp((row.steadyAll / row.steadyOne - 1 / n) / (1 - 1 / n), 0.0, 1.0);
                std::printf(" (as if %.0f%% of the 1-thread frame ran on one thread; the copy to the window alone is "
                            "%.0f%%)",
                            serial * 100, 100 * row.copy / row.steadyOne);
            }
            if (row.directBands > 0)
                std::printf("; cairo alone, the same items in %d bands on as many threads: %.2f x", row.workers + 1,
                            row.direct / row.directBands);
            std::printf("; ");
        }
        std::printf("cairo: %.2f x: %s; ", ours, ours <= 1.2 ? "met" : "not met");
        if (row.steadyOneChanged || row.steadyAllChanged)
            std::printf("WARNING: steady frames with %s do not show the first frame's picture: their times do not "
                        "measure the same drawing; ",
                        row.steadyOneChanged && row.steadyAllChanged ? "1 thread and all threads"
                        : row.steadyOneChanged                       ? "1 thread"
                                                                     : "all threads");
        else
            std::printf("steady frames show the first frame's picture; ");
        const double grown = row.rssAfter - row.rssBefore;
        std::printf("memory: RSS grew %.0f MB while the window opened and drew: offscreens %.0f MB + window %.0f MB + "
                    "%.0f MB else (recorded graphic, caches, text and images); a copy of the view per worker would "
                    "add %.0f MB; %lld view pixels differ from cairo's\n",
                    grown, row.offscreens, row.windowSurface, grown - row.offscreens - row.windowSurface,
                    row.workers * row.offscreens, static_cast<long long>(row.differences));
    }

    qvh::CloseDocument(document);
    host.Shutdown();
    if (options.keep.empty()) fs::remove_all(folder, ec);
    return 0;
}
