// open_png_bench: what opening a page and writing its picture costs from the
// command line, against a command-line SVG renderer drawing the same page.
//
// It writes the rendering benchmark's two-page spread of N items (bench_spread.h)
// in the host's document format and, the same items, as an SVG file, and for
// each window size runs, R times each, in turn:
//   - qvhost open DOC --size WxH --out FILE.png (the program beside this one):
//     loading the plug-ins, opening the document, the window fitted to the
//     spread, its first paint, the PNG written, the window and the document
//     closed;
//   - the same on a document of no items (the fixed costs: start-up, an
//     empty window, its picture);
//   - rsvg-convert -w W -h H PAGE.svg -o FILE.png, when it is installed
//     (Debian's librsvg2-bin).
// Each run's wall time and peak resident memory (the child's own, from
// wait4) are taken; the best run of each is shown, and ours over the
// renderer's. The goals: wall at most 0.33 x and peak memory at most 1.0 x
// the renderer's.
//
//   open_png_bench [--items N] [--repeat R] [--size WxH] [--keep DIR]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_spread.h"

extern char** environ;

namespace {

using namespace bench_spread;
using Clock = std::chrono::steady_clock;

struct Run {
    double ms = 1e30;
    double peakMB = 1e30;
    bool ok = true;
};

// Runs `args` with its output to /dev/null; its wall time and peak memory.
Run RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        run.ok = false;
        return run;
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.peakMB = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

Run Best(int repeat, const std::vector<std::string>& args) {
    Run best;
    for (int i = 0; i < repeat; ++i) {
        const Run r = RunOnce(args);
        if (!r.ok) return r;
        best.ms = std::min(best.ms, r.ms);
        best.peakMB = std::min(best.peakMB, r.peakMB);
    }
    return best;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// The same page as SVG: the pasteboard, the two pages, then each item as the
// window shows it (fill, stroke, text in lines of the frame's width in the
// host's face and size, the picture stretched over the frame), fitted to the
// picture's size.
void WriteSVG(const BenchDocument& doc, const fs::path& file) {
    const double width = kPageWidth * kPages, margin = 36;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\""
        << -margin << " " << -margin << " " << width + 2 * margin << " " << kPageHeight + 2 * margin
        << "\" preserveAspectRatio=\"xMidYMid meet\">\n";
    svg << "<rect x=\"" << -margin * 40 << "\" y=\"" << -margin * 40 << "\" width=\"" << width + margin * 80
        << "\" height=\"" << kPageHeight + margin * 80 << "\" fill=\"#e6e6e6\"/>\n";
    for (int p = 0; p < kPages; ++p)
        svg << "<rect x=\"" << p * kPageWidth << "\" y=\"0\" width=\"" << kPageWidth << "\" height=\"" << kPageHeight
            << "\" fill=\"#ffffff\" stroke=\"#000000\" stroke-width=\"0.5\"/>\n";
    for (const BenchItem& item : doc.items) {
        const std::string fill = item.filled ? item.fill.Hex() : std::string("none");
        std::string stroke;
        if (item.strokeWeight > 0)
            stroke = " stroke=\"" + item.stroke.Hex() + "\" stroke-width=\"" + std::to_string(item.strokeWeight) + "\"";
        const double w = item.right - item.left, h = item.bottom - item.top;
        switch (item.kind) {
        case BenchItem::kRect:
            svg << "<rect x=\"" << item.left << "\" y=\"" << item.top << "\" width=\"" << w << "\" height=\"" << h
                << "\" fill=\"" << fill << "\"" << stroke << "/>\n";
            break;
        case BenchItem::kEllipse:
            svg << "<ellipse cx=\"" << item.left + w / 2 << "\" cy=\"" << item.top + h / 2 << "\" rx=\"" << w / 2
                << "\" ry=\"" << h / 2 << "\" fill=\"" << fill << "\"" << stroke << "/>\n";
            break;
        case BenchItem::kPath: {
            const auto& p = item.points;
            svg << "<path d=\"M" << p[0].x << " " << p[0].y;
            for (size_t i = 0; i < p.size(); ++i) {
                const PathPoint& a = p[i];
                const PathPoint& z = p[(i + 1) % p.size()];
                svg << " C" << a.rightX << " " << a.rightY << " " << z.leftX << " " << z.leftY << " " << z.x << " " << z.y;
            }
            svg << " Z\" fill=\"" << fill << "\"" << stroke << "/>\n";
            break;
        }
        case BenchItem::kText: {
            // Lines broken at the frame's width, at about half an em a character.
            const size_t perLine = std::max<size_t>(1, static_cast<size_t>(w / (kTextSize * 0.55)));
            std::istringstream words(doc.stories[static_cast<size_t>(item.story)]);
            std::vector<std::string> lines(1);
            for (std::string word; words >> word;) {
                if (!lines.back().empty() && lines.back().size() + 1 + word.size() > perLine) lines.emplace_back();
                lines.back() += (lines.back().empty() ? "" : " ") + word;
            }
            svg << "<g font-family=\"DejaVu Sans\" font-size=\"" << kTextSize << "\" fill=\"#000000\">";
            for (size_t i = 0; i < lines.size(); ++i) {
                const double y = item.top + kTextSize + i * kTextLeading;
                if (y > item.bottom) break;
                svg << "<text x=\"" << item.left << "\" y=\"" << y << "\">" << Escaped(lines[i]) << "</text>";
            }
            svg << "</g>\n";
            break;
        }
        case BenchItem::kImage:
            svg << "<image x=\"" << item.left << "\" y=\"" << item.top << "\" width=\"" << w << "\" height=\"" << h
                << "\" preserveAspectRatio=\"none\" xlink:href=\"" << doc.image.filename().string() << "\"/>\n";
            if (item.strokeWeight > 0)
                svg << "<rect x=\"" << item.left << "\" y=\"" << item.top << "\" width=\"" << w << "\" height=\"" << h
                    << "\" fill=\"none\"" << stroke << "/>\n";
            break;
        }
    }
    svg << "</svg>\n";
    std::ofstream(file) << svg.str();
}

std::string Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    int items = 2000, repeat = 5;
    std::vector<std::pair<int, int>> sizes = {{1920, 1080}, {3840, 2160}};
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        int w = 0, h = 0;
        if (arg == "--items" && i + 1 < argc) items = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            sizes = {{w, h}};
            ++i;
        } else if (arg == "--keep" && i + 1 < argc) keep = argv[++i];
        else {
            std::fprintf(stderr, "usage: open_png_bench [--items N] [--repeat R] [--size WxH] [--keep DIR]\n");
            return 2;
        }
    }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path host = (ec ? fs::path(argv[0]) : self).parent_path() / "qvhost";
    if (!fs::exists(host)) {
        std::fprintf(stderr, "open_png_bench: no qvhost beside it (%s)\n", host.c_str());
        return 1;
    }
    const fs::path folder =
        keep.empty() ? fs::temp_directory_path() / ("open-png-bench-" + std::to_string(::getpid())) : fs::path(keep);
    fs::create_directories(folder, ec);
    const BenchDocument doc = Generate(items, folder);
    const BenchDocument empty = Generate(0, folder / "empty");
    const fs::path svg = folder / "page.svg";
    WriteSVG(doc, svg);
    const std::string renderer = Which("rsvg-convert");

    std::printf("open_png_bench: open %d items and write the PNG, best of %d; wall ms and peak MB\n", items, repeat);
    if (renderer.empty()) std::printf("(no rsvg-convert: install librsvg2-bin for the renderer's columns)\n");
    std::printf("%-10s | %8s %7s | %8s %7s | %8s %7s | %6s %6s\n", "size", "qvhost", "peak", "empty", "peak",
                "svg", "peak", "wall", "memory");
    bool failed = false;
    for (const auto& [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const std::string out = (folder / ("out-" + size + ".png")).string();
        const Run ours = Best(repeat, {host.string(), "open", doc.file.string(), "--size", size, "--out", out});
        const Run bare = Best(repeat, {host.string(), "open", empty.file.string(), "--size", size, "--out",
                                       (folder / "empty.png").string()});
        Run theirs;
        if (!renderer.empty())
            theirs = Best(repeat, {renderer, "-w", std::to_string(w), "-h", std::to_string(h), svg.string(), "-o",
                                   (folder / ("svg-" + size + ".png")).string()});
        if (!ours.ok || !bare.ok || !theirs.ok) {
            std::fprintf(stderr, "open_png_bench: a run at %s failed\n", size.c_str());
            failed = true;
            continue;
        }
        std::printf("%-10s | %8.1f %7.1f | %8.1f %7.1f |", size.c_str(), ours.ms, ours.peakMB, bare.ms, bare.peakMB);
        if (renderer.empty()) std::printf(" %8s %7s | %6s %6s\n", "-", "-", "-", "-");
        else
            std::printf(" %8.1f %7.1f | %6.2f %6.2f\n", theirs.ms, theirs.peakMB, ours.ms / theirs.ms,
                        ours.peakMB / theirs.peakMB);
    }
    std::printf("goal: wall at most 0.33 x and peak memory at most 1.0 x the SVG renderer's\n");
    if (keep.empty()) fs::remove_all(folder, ec);
    return failed ? 1 : 0;
}
