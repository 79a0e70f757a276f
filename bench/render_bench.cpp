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
//   - cairo drawing the same items (same geometry and colours, text as glyphs,
//     images) into an image surface of the window's pixels, as a hand-written
//     program would at its best (the fair baseline below), timed in turn with
//     ours on one thread and on as many threads;
//   - the process's peak resident memory and the bytes of the view's offscreens.
// Whichever path the renderer takes (simple or cached) is measured and named.
// First, at 1920x1080: a wheel zoom step and a gesture pan step, from the
// input event to the painted frame, against a plain program doing the same
// step (--input: only these).
//
//   render_bench [--frames N] [--items N] [--quick] [--input] [--pan] [--size WxH] [--scale S] [--keep DIR]
//
// The draw threads follow the processors the process may run on, so
// `taskset -c 0-3 render_bench` measures 4 threads.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_spread.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/spread.h"
#include "gfx/offscreen.h"
#include "gfx/past_sides.h"
#include "gfx/draw_options_set_id.h"
#include "host/host.h"
#include "imaging/imaging_host.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/event_loop.h"
#include "runtime/threading.h"
#include "session/gpu_prefs.h"
#include "session/workspace.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "win/windows_system.h"
#include "testkit/host_hooks.h"

namespace {

namespace fs = std::filesystem;

using namespace bench_spread;

// --- The fair baseline: the same items drawn with cairo directly ---------
//
// What a hand-written cairo program would do at its best: every item's path
// and every line's glyphs made once, when the document is read; text shown as
// glyphs (cairo's glyph cache of the scaled font); per band only the items
// whose device box touches it; bands on persistent threads.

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

// Threads that stay between frames: each frame hands them its bands, which
// the threads (the calling one too) take one after another.
class BandPool {
public:
    explicit BandPool(int threads) {
        for (int i = 1; i < threads; ++i) fThreads.emplace_back([this] { Work(); });
    }
    ~BandPool() {
        {
            std::lock_guard lock(fMutex);
            fStop = true;
        }
        fWake.notify_all();
        for (std::thread& t : fThreads) t.join();
    }
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    void Run(int bands, const std::function<void(int)>& work) {
        {
            std::lock_guard lock(fMutex);
            fWork = &work;
            fBands = bands;
            fNext.store(0);
            fLeft.store(bands);
            ++fGeneration;
        }
        fWake.notify_all();
        Take(work, bands);
        std::unique_lock lock(fMutex);
        fDone.wait(lock, [&] { return fLeft.load() == 0; });
        fWork = nullptr;
    }

private:
    void Take(const std::function<void(int)>& work, int bands) {
        for (int band = fNext.fetch_add(1); band < bands; band = fNext.fetch_add(1)) {
            work(band);
            if (fLeft.fetch_sub(1) == 1) {
                std::lock_guard lock(fMutex);
                fDone.notify_all();
            }
        }
    }
    void Work() {
        uint64_t seen = 0;
        for (;;) {
            const std::function<void(int)>* work = nullptr;
            int bands = 0;
            {
                std::unique_lock lock(fMutex);
                fWake.wait(lock, [&] { return fStop || fGeneration != seen; });
                if (fStop) return;
                seen = fGeneration;
                work = fWork;
                bands = fBands;
            }
            if (work) Take(*work, bands);
        }
    }

    std::mutex fMutex;
    std::condition_variable fWake, fDone;
    std::vector<std::thread> fThreads;
    const std::function<void(int)>* fWork = nullptr;
    int fBands = 0;
    uint64_t fGeneration = 0;
    bool fStop = false;
    std::atomic<int> fNext{0}, fLeft{0};
};

class DirectDrawing {
public:
    explicit DirectDrawing(const BenchDocument& doc) {
        fImage = cairo_image_surface_create_from_png(doc.image.c_str());
        // Paths and glyphs made once, as an application keeps its geometry
        // and its text layout.
        cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* cr = cairo_create(scratch);
        SetTextFace(cr);
        cairo_font_extents_t font;
        cairo_font_extents(cr, &font);
        for (const BenchItem& item : doc.items) {
            Item out;
            out.item = &item;
            ItemPath(cr, item);
            out.path = cairo_copy_path(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, item.left, item.top, item.right - item.left, item.bottom - item.top);
            out.box = cairo_copy_path(cr);
            cairo_new_path(cr);
            const double pad = item.strokeWeight / 2 * 1.5;   // round enough for a miter at these angles
            out.left = item.left - pad, out.top = item.top - pad;
            out.right = item.right + pad, out.bottom = item.bottom + pad;
            if (item.kind == BenchItem::kText) out.glyphs = Layout(cr, font, item, doc.stories[item.story]);
            fItems.push_back(std::move(out));
        }
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
    }
    ~DirectDrawing() {
        for (Item& item : fItems) {
            cairo_path_destroy(item.path);
            cairo_path_destroy(item.box);
        }
        cairo_surface_destroy(fImage);
    }
    DirectDrawing(const DirectDrawing&) = delete;
    DirectDrawing& operator=(const DirectDrawing&) = delete;

    // Draws the device rectangle `area` of `surface` (whose device offset
    // places it): pasteboard, pages, and the items that touch the area.
    // `spreadToDevice` maps spread coordinates to device pixels.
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
        const double x0 = area.x - 2, y0 = area.y - 2, x1 = area.x + area.width + 2, y1 = area.y + area.height + 2;
        for (const Item& item : fItems) {
            double xs[4] = {item.left, item.right, item.right, item.left};
            double ys[4] = {item.top, item.top, item.bottom, item.bottom};
            for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&spreadToDevice, &xs[i], &ys[i]);
            if (*std::max_element(xs, xs + 4) < x0 || *std::min_element(xs, xs + 4) > x1 ||
                *std::max_element(ys, ys + 4) < y0 || *std::min_element(ys, ys + 4) > y1)
                continue;
            DrawItem(cr, image, item);
        }
        cairo_destroy(cr);
        if (image) cairo_surface_destroy(image);
        cairo_surface_flush(surface);
    }

    // The same drawing cut into `bands` bands of the area's rows, each drawn
    // into a surface over exactly its rows, the bands shared out over the
    // pool's threads.
    void DrawInBands(cairo_surface_t* surface, const cairo_matrix_t& spreadToDevice, const cairo_rectangle_t& area,
                     int bands, BandPool& pool) const {
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int width = cairo_image_surface_get_width(surface);
        const int top = static_cast<int>(std::floor(area.y)), bottom = static_cast<int>(std::ceil(area.y + area.height));
        pool.Run(bands, [&](int b) {
            const int y0 = top + (bottom - top) * b / bands, y1 = top + (bottom - top) * (b + 1) / bands;
            if (y1 <= y0) return;
            cairo_surface_t* rows = cairo_image_surface_create_for_data(data + static_cast<size_t>(y0) * stride,
                                                                        CAIRO_FORMAT_ARGB32, width, y1 - y0, stride);
            cairo_surface_set_device_offset(rows, 0, -y0);
            Draw(rows, spreadToDevice, cairo_rectangle_t{area.x, double(y0), area.width, double(y1 - y0)});
            cairo_surface_destroy(rows);
        });
        cairo_surface_mark_dirty(surface);
    }

private:
    struct Item {
        const BenchItem* item = nullptr;
        cairo_path_t* path = nullptr;   // spread coordinates
        cairo_path_t* box = nullptr;    // the item's frame, for its content's clip
        std::vector<cairo_glyph_t> glyphs;
        double left = 0, top = 0, right = 0, bottom = 0;   // what it can paint
    };

    // The lines of the story's text in the frame, as glyphs in spread
    // coordinates.
    static std::vector<cairo_glyph_t> Layout(cairo_t* cr, const cairo_font_extents_t& font, const BenchItem& item,
                                             const std::string& text) {
        std::vector<cairo_glyph_t> glyphs;
        cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
        const double width = item.right - item.left;
        double baseline = item.top + font.ascent;
        std::string line;
        size_t start = 0;
        auto put = [&] {
            if (baseline + font.descent <= item.bottom && !line.empty()) {
                cairo_glyph_t* run = nullptr;
                int count = 0;
                if (cairo_scaled_font_text_to_glyphs(scaled, item.left, baseline, line.c_str(),
                                                     static_cast<int>(line.size()), &run, &count, nullptr, nullptr,
                                                     nullptr) == CAIRO_STATUS_SUCCESS)
                    glyphs.insert(glyphs.end(), run, run + count);
                cairo_glyph_free(run);
            }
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
        return glyphs;
    }

    static void HairlineStroke(cairo_t* cr, double r, double g, double b) {
        double w = 1, h = 0;
        cairo_device_to_user_distance(cr, &w, &h);
        cairo_set_line_width(cr, std::hypot(w, h));
        cairo_set_source_rgb(cr, r, g, b);
        cairo_stroke(cr);
    }

    static void ItemPath(cairo_t* cr, const BenchItem& item) {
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
        default: cairo_rectangle(cr, item.left, item.top, item.right - item.left, item.bottom - item.top); break;
        }
    }

    void DrawItem(cairo_t* cr, cairo_surface_t* image, const Item& drawn) const {
        const BenchItem& item = *drawn.item;
        if (item.filled) {
            cairo_new_path(cr);
            cairo_append_path(cr, drawn.path);
            cairo_set_source_rgb(cr, item.fill.r, item.fill.g, item.fill.b);
            cairo_fill(cr);
        }
        if (item.kind == BenchItem::kImage || item.kind == BenchItem::kText) {
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_append_path(cr, drawn.box);
            cairo_clip(cr);
            if (item.kind == BenchItem::kImage) {
                cairo_set_source_surface(cr, image, item.left, item.top);
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
                cairo_paint(cr);
            } else if (!drawn.glyphs.empty()) {
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_show_glyphs(cr, drawn.glyphs.data(), static_cast<int>(drawn.glyphs.size()));
            }
            cairo_restore(cr);
        }
        if (item.strokeWeight > 0) {
            cairo_new_path(cr);
            cairo_append_path(cr, drawn.path);
            cairo_set_line_width(cr, item.strokeWeight);
            cairo_set_source_rgb(cr, item.stroke.r, item.stroke.g, item.stroke.b);
            cairo_stroke(cr);
        }
    }

    cairo_surface_t* fImage = nullptr;
    std::vector<Item> fItems;
};

// --- Measuring -----------------------------------------------------------

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double MedianOf(std::vector<double> times) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median of `runs` timings of `work`.
double Median(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(Milliseconds(work));
    return MedianOf(std::move(times));
}

// Two drawings timed in turn, frame by frame (`a`, then `b`, `runs` times),
// so that whatever else the machine does falls on both alike: their medians.
std::pair<double, double> Interleaved(int runs, const std::function<void()>& a, const std::function<void()>& b) {
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(Milliseconds(a));
        tb.push_back(Milliseconds(b));
    }
    return {MedianOf(std::move(ta)), MedianOf(std::move(tb))};
}

double CurrentRSSMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The process's peak resident memory since the last ResetPeakRSS (VmHWM).
double PeakRSSMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// The peak starts again from what is resident now (Linux: clear_refs 5).
bool ResetPeakRSS() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

struct Row {
    int width = 0, height = 0;
    float scale = 1;
    std::string path;
    int workers = 0;
    double first = 0;
    // Steady frames, ours and the baseline interleaved: 1 thread, and the
    // same bands on workers + 1 threads.
    double oursOne = 0, cairoOne = 0, oursAll = 0, cairoAll = 0;
    double copy = 0;  // a paint that only copies the view's offscreen to the window
    // Steady frames on all threads with paths painted past the offscreen's
    // sides turned off, and zoomed in 4 times about the centre, where most
    // items cross the view's sides (on and off).
    double allCut = 0, zoomedAll = 0, zoomedAllCut = 0;
    // Memory, MB: resident before the window opened, the peak while it drew
    // its steady frames, and what a frame needs: offscreens, window surface,
    // recorded graphics.
    double rssBefore = 0, peakRSS = 0, offscreens = 0, windowSurface = 0, recording = 0;
    bool peakReset = false;
    int64_t differences = -1;  // pixels of the view where ours and the baseline differ by more than a little
    // Whether a steady frame (1 thread, all threads) showed another picture
    // than the first frame: steady frames are only worth measuring when they
    // draw the same picture.
    bool oneChanged = false, allChanged = false;
    double PeakExtra() const { return peakRSS - rssBefore; }
    double Budget() const { return offscreens + windowSurface + recording; }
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
    bool input = false;         // --input: only the wheel zoom and gesture pan steps
    bool panOnly = false;       // --pan: only the gesture pan step (to profile it)
    int width = 0, height = 0;  // --size: only the cases of this window size
    float scale = 0;            // --scale: only the cases of this scale
    std::string keep;  // folder to write the document and pictures to; empty: a temporary one, removed
};

Row Measure(qvh::Host& host, IDocument* document, const DirectDrawing& direct, int width, int height, float scale,
            const Options& options) {
    Row row;
    row.width = width;
    row.height = height;
    row.scale = scale;
    const int pixelWidth = static_cast<int>(std::ceil(width * scale)), pixelHeight = static_cast<int>(std::ceil(height * scale));
    // The baseline's image, made and touched before anything is measured,
    // so that it counts in neither side's memory.
    cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    {
        cairo_t* cr = cairo_create(reference);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    row.rssBefore = CurrentRSSMegabytes();
    qelui::ui::UI_Window::SetDefaultScaleFactor(scale);
    qvhost::SetMultiThreadedDrawing(true);
    IDocumentPresentation* presentation = qvhost::OpenLayoutWindow(document);
    if (!presentation) {
        std::fprintf(stderr, "render_bench: no layout window could be opened\n");
        cairo_surface_destroy(reference);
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
        cairo_surface_destroy(reference);
        return row;
    }
    qvhost::ShowSpread(view, spreads[0], true);
    host.GetEventLoop().RunUntilIdle();

    auto paint = [&] { qvhost::PaintWholeViewAgain(view, ui); };
    const RECT box = view->GetBBox();
    const cairo_rectangle_t area{box.left * scale, box.top * scale, (box.right - box.left) * scale,
                                 (box.bottom - box.top) * scale};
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

    // First frames: nothing recorded for the spread yet.
    row.first = Median(std::max(1, options.frames / 3), [&] {
        qvhost::ForgetSpreadGraphics(document);
        paint();
    });
    const uint64_t firstPicture = PictureHash(ui->GetSurface(), area);
    row.workers = qvhost::LastDrawPath(view, document).workers;
    row.peakReset = ResetPeakRSS();

    // One thread: ours with multi-threading off against the baseline drawing
    // the whole area on the calling thread.
    qvhost::SetMultiThreadedDrawing(false);
    paint();  // the workers stopped
    std::tie(row.oursOne, row.cairoOne) = Interleaved(options.frames, paint, [&] { direct.Draw(reference, m, area); });
    row.oneChanged = PictureHash(ui->GetSurface(), area) != firstPicture;
    row.differences = CountDifferences(ui->GetSurface(), reference, area, 16);
    // All threads: ours on its workers and the main thread against the
    // baseline's as many bands on as many threads of a pool.
    qvhost::SetMultiThreadedDrawing(true);
    paint();  // the workers started
    {
        const int threads = std::max(1, row.workers + 1);
        BandPool pool(threads);
        direct.DrawInBands(reference, m, area, threads, pool);  // the pool's threads started
        std::tie(row.oursAll, row.cairoAll) =
            Interleaved(options.frames, paint, [&] { direct.DrawInBands(reference, m, area, threads, pool); });
    }
    row.allChanged = PictureHash(ui->GetSurface(), area) != firstPicture;
    row.peakRSS = PeakRSSMegabytes();

    // What painting past the offscreen's sides costs: the same steady frames
    // with it turned off (paths cut at the sides, as cairo cuts them).
    auto withoutPastSides = [&](auto&& measure) {
        qvh::gfx::SetPaintsPastSurfaceSides(false);
        const double ms = measure();
        qvh::gfx::SetPaintsPastSurfaceSides(true);
        return ms;
    };
    row.allCut = withoutPastSides([&] { return Median(options.frames, paint); });
    paint();
    // The part of a frame no band can share: the window painted again
    // without the document being drawn (the offscreen copied to the window).
    row.copy = Median(options.frames, [&] {
        view->InvalidateRect(nullptr);
        qvhost::PaintNow(ui);
    });
    const qvhost::DrawPath path = qvhost::LastDrawPath(view, document);
    row.path = path.cached ? "cached" : "simple";
    row.workers = path.workers;
    row.offscreens = qvhost::OffscreenBytes(view) / (1024.0 * 1024.0);
    row.windowSurface = static_cast<double>(cairo_image_surface_get_stride(ui->GetSurface())) * ui->GetPixelHeight() /
                        (1024.0 * 1024.0);
    row.recording = qvhost::RecordedGraphicBytes(view, document) / (1024.0 * 1024.0);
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

// What a frame costs besides its items: the view of a spread without items
// (pasteboard and pages), ours and the baseline interleaved, on 1 thread and
// on all; ours on all threads less ours on one is the bands' hand-over
// (submitting them, waking the workers, the drain) that the bands' sharing
// does not pay back.
struct HandOver {
    int workers = 0;
    double oursOne = 0, oursAll = 0, cairoOne = 0, cairoAll = 0;
};

HandOver MeasureHandOver(qvh::Host& host, IDocument* document, const DirectDrawing& direct, const Options& options) {
    HandOver out;
    qelui::ui::UI_Window::SetDefaultScaleFactor(1);
    qvhost::SetMultiThreadedDrawing(true);
    IDocumentPresentation* presentation = qvhost::OpenLayoutWindow(document);
    if (!presentation) return out;
    if (DocumentPresentation* window = DocumentPresentation::From(presentation)) window->SetSize(ZQPoint{1920, 1080});
    host.GetEventLoop().RunUntilIdle();
    IControlView* view = qvhost::FrontLayoutView(presentation);
    qelui::ui::UI_Window* ui = qvhost::UIWindowOf(presentation);
    const std::vector<ZQRect> spreads = qvhost::SpreadBounds(document);
    if (view && ui && !spreads.empty()) {
        qvhost::ShowSpread(view, spreads[0], true);
        host.GetEventLoop().RunUntilIdle();
        auto paint = [&] { qvhost::PaintWholeViewAgain(view, ui); };
        const RECT box = view->GetBBox();
        const cairo_rectangle_t area{double(box.left), double(box.top), double(box.right - box.left),
                                     double(box.bottom - box.top)};
        cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ui->GetPixelWidth(), ui->GetPixelHeight());
        const ZQMatrix w = view->GetContentToWindowMatrix();
        const cairo_matrix_t m{w.a, w.b, w.c, w.d, w.tx, w.ty};
        const int frames = options.frames * 3;
        qvhost::SetMultiThreadedDrawing(false);
        paint();
        std::tie(out.oursOne, out.cairoOne) = Interleaved(frames, paint, [&] { direct.Draw(reference, m, area); });
        qvhost::SetMultiThreadedDrawing(true);
        paint();
        out.workers = qvhost::LastDrawPath(view, document).workers;
        {
            const int threads = std::max(1, out.workers + 1);
            BandPool pool(threads);
            direct.DrawInBands(reference, m, area, threads, pool);
            std::tie(out.oursAll, out.cairoAll) =
                Interleaved(frames, paint, [&] { direct.DrawInBands(reference, m, area, threads, pool); });
        }
        cairo_surface_destroy(reference);
    }
    presentation->ClosePresentation(1);
    host.GetEventLoop().RunUntilIdle();
    return out;
}

// --- Input: a wheel zoom step and a gesture pan step ------------------------
//
// The time from the input event to the painted frame, on all draw threads at
// 1920x1080: the event dispatched through the window's input, the loop run
// until it is idle, the window painted. The baseline is what a plain program
// does for the same step at its best, with the same items: for a zoom the
// whole view drawn again with cairo (bands on as many threads); for a pan
// the window's pixels moved by the step and only the strips the move
// uncovers drawn.

struct InputTimes {
    int steps = 0;
    double median = 0, p95 = 0, baseMedian = 0, baseP95 = 0;
    double pixelsMoved = 0;  // pan: window pixels per step
    double scrollMedian = 0, scrollP95 = 0;  // pan: the view's own scroll by the same steps
    long coverageKept = 0, coverageMade = 0;  // pan: paths past the strips' sides, coverage kept or worked out
    double scrollPart = 0, idlePart = 0, paintPart = 0;  // its mean parts: the scroll call, the loop, the paint
};

double Percentile(std::vector<double> times, double fraction) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    const size_t i = std::min(times.size() - 1, static_cast<size_t>(std::ceil(fraction * times.size())) - 1);
    return times[i];
}

// Moves the rows and columns of `area` of `surface` by (dx, dy) device
// pixels, as a window's contents are blitted.
void Blit(cairo_surface_t* surface, const cairo_rectangle_t& area, int dx, int dy) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int x0 = static_cast<int>(area.x), y0 = static_cast<int>(area.y);
    const int w = static_cast<int>(area.width) - std::abs(dx), h = static_cast<int>(area.height) - std::abs(dy);
    if (w <= 0 || h <= 0) return;
    auto row = [&](int y) { return data + static_cast<size_t>(y) * stride; };
    if (dy > 0)
        for (int y = h - 1; y >= 0; --y)
            std::memmove(row(y0 + y + dy) + (x0 + std::max(dx, 0)) * 4, row(y0 + y) + (x0 + std::max(-dx, 0)) * 4, w * 4);
    else
        for (int y = 0; y < h; ++y)
            std::memmove(row(y0 + y) + (x0 + std::max(dx, 0)) * 4, row(y0 + y - dy) + (x0 + std::max(-dx, 0)) * 4, w * 4);
    cairo_surface_mark_dirty(surface);
}

std::pair<InputTimes, InputTimes> MeasureInput(qvh::Host& host, IDocument* document, const DirectDrawing& direct,
                                               const Options& options) {
    InputTimes zoom, pan;
    qelui::ui::UI_Window::SetDefaultScaleFactor(1);
    qvhost::SetMultiThreadedDrawing(true);
    IDocumentPresentation* presentation = qvhost::OpenLayoutWindow(document);
    if (!presentation) return {zoom, pan};
    if (DocumentPresentation* window = DocumentPresentation::From(presentation)) window->SetSize(ZQPoint{1920, 1080});
    host.GetEventLoop().RunUntilIdle();
    IControlView* view = qvhost::FrontLayoutView(presentation);
    qelui::ui::UI_Window* ui = qvhost::UIWindowOf(presentation);
    const std::vector<ZQRect> spreads = qvhost::SpreadBounds(document);
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    if (!view || !ui || spreads.empty() || !panorama) return {zoom, pan};
    qvhost::ShowSpread(view, spreads[0], true);
    qvhost::PaintWholeViewAgain(view, ui);
    host.GetEventLoop().RunUntilIdle();
    qvh::WindowInput input(*ui);
    const RECT box = view->GetBBox();
    const cairo_rectangle_t area{double(box.left), double(box.top), double(box.right - box.left),
                                 double(box.bottom - box.top)};
    const ZQPoint middle{std::floor((box.left + box.right) / 2.0), std::floor((box.top + box.bottom) / 2.0)};
    auto now = [&] { return host.GetEventLoop().GetClock().NowMs(); };
    auto settle = [&] {
        host.GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(ui);
    };
    cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ui->GetPixelWidth(), ui->GetPixelHeight());
    InterfacePtr<ISpreadList> spreadList(document, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(spreadList->QueryNthSpread(0));
    Utils<IBoundsUtils> bounds;
    const ZQRect firstPage =
        bounds->GetBounds(UIDRef(document->GetDataBase(), spread->GetNthPageUID(0)), kPasteboardSpace, ZQMatrix{}, 0);
    auto deviceMatrix = [&] {
        const ZQMatrix m = ZQMatrix::Translation(firstPage.left, firstPage.top) * view->GetContentToWindowMatrix();
        return cairo_matrix_t{m.a, m.b, m.c, m.d, m.tx, m.ty};
    };
    const int steps = std::max(20, options.frames * 4);
    const int threads = std::max(1, qvhost::LastDrawPath(view, document).workers + 1);
    BandPool pool(threads);
    direct.DrawInBands(reference, deviceMatrix(), area, threads, pool);

    // Zoom: in and out by one step of the ladder about a point off the
    // centre, turn about, each step timed; the baseline draws the view at
    // the zoom the step reached.
    const ZQPoint pointer{middle.x - 300, middle.y + 120};
    std::vector<double> ours, base;
    // --pan plays one round of the steps (in twice, out twice) untimed: the
    // pan then starts from the zoom the timed steps leave.
    for (int i = 0; i < (options.panOnly ? 4 : steps); ++i) {
        const double in = (i / 2) % 2 == 0 ? 1 : -1;
        ours.push_back(Milliseconds([&] {
            input.Wheel(pointer, qvh::InputModifiers{false, false, true}, ZQPoint{0, in}, now());
            settle();
        }));
        if (options.panOnly) continue;
        const cairo_matrix_t m = deviceMatrix();
        base.push_back(Milliseconds([&] { direct.DrawInBands(reference, m, area, threads, pool); }));
    }
    zoom.steps = options.panOnly ? 0 : steps;
    zoom.median = Percentile(ours, 0.5), zoom.p95 = Percentile(ours, 0.95);
    zoom.baseMedian = Percentile(base, 0.5), zoom.baseP95 = Percentile(base, 0.95);

    const qvh::gfx::KeptCoverageCounts coverageBefore = qvh::gfx::KeptCoverageCountsSoFar();
    // Pan: at twice the fitted zoom, the fingers move 24 units a step to the
    // left and back; only the steps the throttle lets through move the view,
    // and those are timed.
    qvhost::ZoomView(view, panorama->GetXScaleFactor(1) * 2);
    settle();
    ours.clear();
    base.clear();
    ZQPoint fingers = middle;
    input.Gesture(1, fingers, 0, {}, now());
    settle();
    input.Gesture(6, fingers, 0, {}, now());
    settle();
    double moved = 0;
    int passed = 0;
    for (int i = 0; passed < steps && i < steps * 4; ++i) {
        const double dx = (i / 16) % 2 == 0 ? -24 : 24;
        fingers.x += dx;
        const ZQPoint before = panorama->GetViewCenter();
        const double ms = Milliseconds([&] {
            input.Gesture(6, fingers, 0, {}, now());
            settle();
        });
        const ZQPoint after = panorama->GetViewCenter();
        if (after.x == before.x && after.y == before.y) continue;
        ++passed;
        ours.push_back(ms);
        const int pixels = static_cast<int>(std::lround((after.x - before.x) * panorama->GetXScaleFactor(1)));
        moved += std::abs(pixels);
        // The plain program: the pixels moved, the uncovered strip drawn.
        const cairo_matrix_t m = deviceMatrix();
        base.push_back(Milliseconds([&] {
            Blit(reference, area, -pixels, 0);
            const cairo_rectangle_t strip{pixels > 0 ? area.x + area.width - pixels : area.x, area.y,
                                          double(std::abs(pixels)), area.height};
            direct.Draw(reference, m, strip);
        }));
    }
    input.Gesture(2, fingers, 0, {}, now());
    settle();
    const qvh::gfx::KeptCoverageCounts coverageAfter = qvh::gfx::KeptCoverageCountsSoFar();
    pan.coverageKept = coverageAfter.kept - coverageBefore.kept;
    pan.coverageMade = coverageAfter.made - coverageBefore.made;
    // The same moves made by the panorama directly, without the gesture:
    // what the view's scroll costs by itself.
    std::vector<double> scrolls;
    for (int i = 0; i < steps; ++i) {
        const double dx = (i / 8) % 2 == 0 ? 24 : -24;
        double scroll = 0, idle = 0, paint = 0;
        scroll = Milliseconds([&] { panorama->ScrollBy(ZQPoint{dx, 0}, 1, nullptr); });
        idle = Milliseconds([&] { host.GetEventLoop().RunUntilIdle(); });
        paint = Milliseconds([&] { qvhost::PaintNow(ui); });
        pan.scrollPart += scroll / steps, pan.idlePart += idle / steps, pan.paintPart += paint / steps;
        scrolls.push_back(scroll + idle + paint);
    }
    pan.scrollMedian = Percentile(scrolls, 0.5), pan.scrollP95 = Percentile(scrolls, 0.95);
    pan.steps = passed;
    pan.median = Percentile(ours, 0.5), pan.p95 = Percentile(ours, 0.95);
    pan.baseMedian = Percentile(base, 0.5), pan.baseP95 = Percentile(base, 0.95);
    pan.pixelsMoved = passed ? moved / passed : 0;
    cairo_surface_destroy(reference);
    presentation->ClosePresentation(1);
    host.GetEventLoop().RunUntilIdle();
    return {zoom, pan};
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
                 "usage: render_bench [--frames N] [--items N] [--quick] [--input] [--pan] [--size WxH] [--scale S] [--keep DIR]\n"
                 "  --frames N  steady frames measured per case (default 10; first frames: a third)\n"
                 "  --items N   items on the spread (default 2000)\n"
                 "  --quick     1920x1080 at scale 1 only\n"
                 "  --input     only a wheel zoom step and a gesture pan step, event to painted frame\n"
                 "  --pan       only the gesture pan step (and the panorama's own scroll), to profile it\n"
                 "  --size WxH  only the cases of that window size (1920x1080 or 3840x2160)\n"
                 "  --scale S   only the cases of that scale (1 or 2)\n"
                 "  --keep DIR  write the document and, per case, our picture and cairo's into DIR\n");
    return 2;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

} // namespace

// --- The GPU path ------------------------------------------------------------------

// The view on its OpenGL surface: frames drawn through the imaging library's
// compositor on OpenGL and read back into the window.
struct GPURow {
    int width = 0, height = 0;
    bool onGPU = false;
    double first = 0;      // nothing recorded yet
    double steady = 0;     // the spread's graphics kept
    double readBack = 0;   // of a steady frame: the composition read back and presented
    double upload = 0;     // of a steady frame: the layer's pixels uploaded and composited
    double readBackMB = 0; // of a steady frame
};

void AllowGPU(bool allowed) {
    InterfacePtr<IGPUPrefs> prefs(static_cast<IGPUPrefs*>(QuerySessionPreferences(IID_IGPUPREFS)));
    if (prefs) prefs->SetGPUDrawingAllowed(allowed ? 1 : 0);
}

GPURow MeasureGPU(qvh::Host& host, IDocument* document, int width, int height, const Options& options) {
    GPURow row;
    row.width = width;
    row.height = height;
    qelui::ui::UI_Window::SetDefaultScaleFactor(1);
    qvhost::SetMultiThreadedDrawing(true);
    AllowGPU(true);
    IDocumentPresentation* presentation = qvhost::OpenLayoutWindow(document);
    AllowGPU(false);
    if (!presentation) return row;
    if (DocumentPresentation* window = DocumentPresentation::From(presentation))
        window->SetSize(ZQPoint{static_cast<ZQReal>(width), static_cast<ZQReal>(height)});
    host.GetEventLoop().RunUntilIdle();
    IControlView* view = qvhost::FrontLayoutView(presentation);
    qelui::ui::UI_Window* ui = qvhost::UIWindowOf(presentation);
    const std::vector<ZQRect> spreads = qvhost::SpreadBounds(document);
    if (!view || !ui || spreads.empty()) return row;
    qvhost::ShowSpread(view, spreads[0], true);
    host.GetEventLoop().RunUntilIdle();
    InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
    IControlView* surface = panel ? panel->FindWidget(WidgetID{118950}) : nullptr;
    row.onGPU = surface && surface->IsVisible(0);
    if (!row.onGPU) {
        presentation->ClosePresentation(1);
        host.GetEventLoop().RunUntilIdle();
        return row;
    }
    // A frame: the whole view's content invalid (a change of the view's
    // draw-options set redraws it all; two sets take turns so that both
    // keep their recorded graphics), then the paint.
    InterfacePtr<IDrawOptionsSetID> setID(view, IID_IDRAWOPTIONSSETID);
    int32 set = setID ? setID->GetDrawOptionsSetID() : 1;
    auto frame = [&] {
        set = set == 1 ? 2 : 1;
        if (setID) setID->SetDrawOptionsSetID(set, 1);
        qvhost::PaintNow(ui);
    };
    row.first = Median(std::max(1, options.frames / 3), [&] {
        qvhost::ForgetSpreadGraphics(document);
        frame();
    });
    frame();
    frame();
    qvh::test::GetCompositorStats(true);
    row.steady = Median(options.frames, frame);
    const qvh::test::CompositorStats stats = qvh::test::GetCompositorStats(true);
    const double frames = options.frames;
    row.readBack = stats.readBackNanos / 1e6 / frames;
    row.upload = stats.uploadNanos / 1e6 / frames;
    row.readBackMB = stats.readBackBytes / 1048576.0 / frames;
    presentation->ClosePresentation(1);
    host.GetEventLoop().RunUntilIdle();
    return row;
}

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            if (!ParseInt(argv[++i], 1, 1000, options.frames)) return Usage();
        } else if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc) {
            if (!ParseInt(argv[++i], 1, 200000, options.items)) return Usage();
        } else if (std::strcmp(argv[i], "--quick") == 0) {
            options.quick = true;
        } else if (std::strcmp(argv[i], "--input") == 0) {
            options.input = true;
        } else if (std::strcmp(argv[i], "--pan") == 0) {
            options.input = options.panOnly = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) return Usage();
        } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%f", &options.scale) != 1 || !(options.scale > 0)) return Usage();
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
    const BenchDocument empty = Generate(0, folder / "empty");
    const DirectDrawing direct(doc);
    const DirectDrawing emptyDirect(empty);

    qvh::HostConfig config;
    // A screen on which the GPU report can allow the GPU: the GPU path's
    // rows use it, the processor's rows are kept on the processor.
    config.screenWidth = 2560;
    config.screenHeight = 1440;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "render_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    // The GPU sniffer the plug-in started writes its report first.
    qvh::WaitForChildProcesses(std::chrono::milliseconds(5000));
    host.RunStartupServices();
    AllowGPU(false);
    std::string error;
    IDocument* document = qvh::OpenDocument(doc.file.string(), &error);
    if (!document) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    const uint32_t concurrency = QVThreading::GetHardwareConcurrency();
    {
        const auto [zoom, pan] = MeasureInput(host, document, direct, options);
        std::printf("render_bench: input on one spread of %d items at 1920x1080, all draw threads: from the event "
                    "to the painted frame (ms; the baseline: a plain cairo program doing the same step at its best)\n",
                    options.items);
        std::printf("%-22s %5s | %8s %8s | %8s %8s | %6s\n", "step", "steps", "median", "p95", "base med", "base p95",
                    "goal");
        if (!options.panOnly)
            std::printf("%-22s %5d | %8.1f %8.1f | %8.1f %8.1f | %6s\n", "wheel zoom", zoom.steps, zoom.median,
                        zoom.p95, zoom.baseMedian, zoom.baseP95, "50");
        std::printf("%-22s %5d | %8.1f %8.1f | %8.1f %8.1f | %6s\n", "gesture pan", pan.steps, pan.median, pan.p95,
                    pan.baseMedian, pan.baseP95, "16");
        std::printf("(pan: %.0f window pixels moved a step, the rest of the view blitted; the panorama's own scroll by "
                    "the same steps, without the gesture: median %.1f, p95 %.1f)\n",
                    pan.pixelsMoved, pan.scrollMedian, pan.scrollP95);
        std::printf("(pan: paths painted past the strips' sides: %ld from the coverage kept, %ld worked out)\n",
                    pan.coverageKept, pan.coverageMade);
        std::printf("(the panorama's scroll, mean parts: the scroll call %.1f, the loop until idle %.1f, the paint %.1f)\n",
                    pan.scrollPart, pan.idlePart, pan.paintPart);
        std::printf("goals: zoom step p95 at most 50 ms: %s; pan step p95 at most 16 ms: %s\n\n",
                    options.panOnly ? "not measured" : zoom.p95 <= 50 ? "met" : "not met",
                    pan.p95 <= 16 ? "met" : "not met");
        std::fflush(stdout);
    }
    if (options.input) {
        qvh::CloseDocument(document);
        host.Shutdown();
        std::error_code removed;
        if (options.keep.empty()) fs::remove_all(folder, removed);
        return 0;
    }
    std::printf("render_bench: one spread of %d items (rectangles, ellipses, paths, text frames, images), "
                "%d steady frames a case, %u processors allowed (machine: %u hardware threads)\n",
                options.items, options.frames, concurrency, std::thread::hardware_concurrency());
    std::printf("(medians in ms; first: nothing recorded yet, all threads; steady frames keep what the first frame "
                "recorded; ours and cairo (the baseline: paths and glyphs made once, per band only the items touching "
                "it, bands on a thread pool) timed in turn frame by frame, on 1 thread and on workers + 1 threads in "
                "as many bands; speed-up: 1 thread over all threads; copy: the offscreen to the window alone; memory "
                "in MB: the peak of the steady frames over the resident memory before the window opened, against "
                "offscreens + window surface + recorded graphics; past all: what painting paths past the offscreen's "
                "sides adds to a steady frame on all threads; zoom4: a steady frame on all threads zoomed in 4 times, "
                "past z4 what painting past the sides adds to it)\n\n");
    std::printf("%-10s %5s %-6s %3s %7s | %8s %8s %6s | %8s %8s | %6s %6s %6s | %6s | %6s %6s %5s %5s %5s %5s | "
                "%7s %7s %7s\n",
                "size", "scale", "path", "thr", "first", "ours 1t", "cairo 1t", "ratio", "ours N", "cairo N", "spd",
                "spd cr", "wanted", "copy", "peak+", "budget", "offs", "win", "rec", "ratio", "past", "zoom4",
                "past z4");

    struct Case {
        int width, height;
        float scale;
    };
    std::vector<Case> cases = {{1920, 1080, 1}, {1920, 1080, 2}, {3840, 2160, 1}, {3840, 2160, 2}};
    if (options.quick) cases.resize(1);
    std::erase_if(cases, [&](const Case& c) {
        return (options.width > 0 && (c.width != options.width || c.height != options.height)) ||
               (options.scale > 0 && c.scale != options.scale);
    });
    std::vector<Row> rows;
    for (const Case& c : cases) {
        Row row = Measure(host, document, direct, c.width, c.height, c.scale, options);
        rows.push_back(row);
        std::printf("%4dx%-5d %5g %-6s %3d %7.1f | %8.1f %8.1f %6.2f | %8.1f %8.1f | %6.2f %6.2f %6.2f | %6.1f | "
                    "%6.0f %6.0f %5.0f %5.0f %5.1f %5.2f | %+7.1f %7.1f %+7.1f\n",
                    row.width, row.height, static_cast<double>(row.scale), row.path.c_str(), row.workers + 1, row.first,
                    row.oursOne, row.cairoOne, Ratio(row.oursOne, row.cairoOne), row.oursAll, row.cairoAll,
                    Ratio(row.oursOne, row.oursAll), Ratio(row.cairoOne, row.cairoAll), 0.6 * (row.workers + 1),
                    row.copy, row.PeakExtra(), row.Budget(), row.offscreens, row.windowSurface, row.recording,
                    Ratio(row.PeakExtra(), row.Budget()), row.oursAll - row.allCut, row.zoomedAll,
                    row.zoomedAll - row.zoomedAllCut);
        std::fflush(stdout);
    }
    std::printf("\nGPU path (the view's OpenGL surface through the compositor; medians in ms; read-back and upload: "
                "their share of a steady frame). OpenGL here is Mesa's llvmpipe, a software renderer: this measures "
                "the GPU path's overhead (recording, compositing, read-back), not a GPU's speed.\n");
    std::printf("%-10s %-9s %8s %8s %9s %8s %9s\n", "size", "drawn on", "first", "steady", "read-back", "upload",
                "MB back");
    for (const Case& c : cases) {
        if (c.scale != 1) continue;
        const GPURow g = MeasureGPU(host, document, c.width, c.height, options);
        if (!g.onGPU) {
            std::printf("%4dx%-5d %-9s (the GPU report's judgement or the view did not allow the GPU)\n", g.width,
                        g.height, "processor");
            continue;
        }
        std::printf("%4dx%-5d %-9s %8.1f %8.1f %9.2f %8.2f %9.1f\n", g.width, g.height, "GPU", g.first, g.steady,
                    g.readBack, g.upload, g.readBackMB);
        std::fflush(stdout);
    }
    qvh::CloseDocument(document);

    HandOver handOver;
    if (IDocument* blank = qvh::OpenDocument(empty.file.string(), &error)) {
        handOver = MeasureHandOver(host, blank, emptyDirect, options);
        qvh::CloseDocument(blank);
    }
    std::printf("\nhand-over (1920x1080 at scale 1, a spread without items: pasteboard and pages): ours %.2f ms on 1 "
                "thread, %.2f ms on %d; cairo %.2f ms and %.2f ms\n",
                handOver.oursOne, handOver.oursAll, handOver.workers + 1, handOver.cairoOne, handOver.cairoAll);

    std::printf("\ngoals: banded speed-up at least the baseline's on the same threads, toward 0.6 x (workers + 1); "
                "ours on 1 thread at most 1.0 x the baseline; peak memory of the frames at most 1.1 x (offscreens + "
                "window + recorded graphics)\n");
    for (const Row& row : rows) {
        const double ours = Ratio(row.oursOne, row.oursAll), baseline = Ratio(row.cairoOne, row.cairoAll);
        std::printf("%dx%d scale %g: ", row.width, row.height, static_cast<double>(row.scale));
        if (row.path != "cached") {
            std::printf("threads: not met: the renderer took the simple path, which draws on the main thread only; ");
        } else if (row.workers == 0) {
            std::printf("threads: not met: no draw worker ran (multi-threading off or one processor allowed); ");
        } else {
            std::printf("threads: %.2f x against the baseline's %.2f x: %s (%.2f x wanted at most: %s)", ours, baseline,
                        ours >= baseline ? "met" : "not met", 0.6 * (row.workers + 1),
                        ours >= 0.6 * (row.workers + 1) ? "reached" : "not reached");
            if (row.oursOne > 0) {
                // Amdahl: the share of the 1-thread frame that did not get faster.
                const double n = row.workers + 1;
                const double serial = std::clamp((row.oursAll / row.oursOne - 1 / n) / (1 - 1 / n), 0.0, 1.0);
                std::printf(", as if %.0f%% of the 1-thread frame ran on one thread (the copy to the window alone is "
                            "%.0f%%)",
                            serial * 100, 100 * row.copy / row.oursOne);
            }
            std::printf("; ");
        }
        const double one = Ratio(row.oursOne, row.cairoOne);
        std::printf("one thread: %.2f x the baseline: %s; ", one, one <= 1.0 ? "met" : "not met");
        if (row.oneChanged || row.allChanged)
            std::printf("WARNING: steady frames with %s do not show the first frame's picture: their times do not "
                        "measure the same drawing; ",
                        row.oneChanged && row.allChanged ? "1 thread and all threads"
                        : row.oneChanged                 ? "1 thread"
                                                         : "all threads");
        else
            std::printf("steady frames show the first frame's picture; ");
        if (!row.peakReset)
            std::printf("memory: not measured (the peak could not be reset); ");
        else
            std::printf("memory: peak %.0f MB over the start, %.2f x (%.0f + %.0f + %.1f MB): %s; ", row.PeakExtra(),
                        Ratio(row.PeakExtra(), row.Budget()), row.offscreens, row.windowSurface, row.recording,
                        Ratio(row.PeakExtra(), row.Budget()) <= 1.1 ? "met" : "not met");
        std::printf("%lld view pixels differ from the baseline's\n", static_cast<long long>(row.differences));
    }

    host.Shutdown();
    if (options.keep.empty()) fs::remove_all(folder, ec);
    return 0;
}
