// open_bench: how the time to open a document grows with its size. Three
// documents, each at a quarter, a half and all of its size: 20,000 one-page
// spreads, 40,000 pages in one spread, and a story of 10 million characters.
// For each it prints the time of the host's OpenDocument, of opening a layout
// window on the document and painting it (as qvhost open does), and, as the
// baseline a plain program would reach, the time the JSON library alone takes
// to parse the same file; and the time to ask the index of every page and
// spread of it, as a pages panel does. Opening is linear when the time per element stays
// the same from a quarter to the whole; the last column says so.
//
//   open_bench [--fraction F]   (F scales every size, default 1)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "doc/document.h"
#include "doc/documents.h"
#include "doc/spread.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "win/presentation.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Head() {
    return R"({"format": "quorvane-document", "version": 1, "layers": [{"name": "L"}],
)";
}

std::string Spreads(size_t n) {
    std::string text = Head() + R"("spreads": [)";
    for (size_t i = 0; i < n; ++i) text += (i ? ",\n" : "\n") + std::string(R"({"pages": [{}]})");
    return text + "]}\n";
}

std::string Pages(size_t n) {
    std::string text = Head() + R"("spreads": [{"pages": [)";
    for (size_t i = 0; i < n; ++i) text += (i ? ",\n" : "\n") + std::string("{}");
    return text + "]}]}\n";
}

std::string Story(size_t n) {
    std::string words;
    words.reserve(n);
    const char* kWords = "The quick brown fox jumps over the lazy dog. ";
    while (words.size() < n) words += kWords;
    words.resize(n);
    return Head() + R"("stories": [{"uid": 40, "text": ")" + words +
           R"("}], "spreads": [{"pages": [{}], "items": [{"kind": "text", "bounds": [36, 36, 576, 756], "story": 40}]}]}
)";
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Times {
    double parse = 0, open = 0, walk = 0, window = 0;
    bool ok = false;
};

Times Measure(const fs::path& file, const std::string& text) {
    Times t;
    auto start = Clock::now();
    auto json = nlohmann::json::parse(text);
    t.parse = Seconds(start);
    (void)json;
    std::string error;
    start = Clock::now();
    IDocument* document = qvh::OpenDocument(file.string(), &error);
    t.open = Seconds(start);
    if (!document) {
        std::fprintf(stderr, "open_bench: %s\n", error.c_str());
        return t;
    }
    // What a pages panel does: each page's and each spread's index asked of
    // the document's lists.
    start = Clock::now();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    int64_t sum = 0;
    for (int32_t i = 0; i < pages->GetPageCount(); ++i) sum += pages->GetPageIndex(pages->GetNthPageUID(i));
    for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) sum += spreads->GetSpreadIndex(spreads->GetNthSpreadUID(i));
    t.walk = Seconds(start);
    if (sum < 0) std::printf("?");
    start = Clock::now();
    IDocumentPresentation* presentation = qvhost::OpenLayoutWindow(document);
    if (auto* window = qvhost::UIWindowOf(presentation)) qvhost::PaintNow(window);
    t.window = Seconds(start);
    qvh::CloseDocument(document);
    t.ok = presentation != nullptr;
    return t;
}

} // namespace

int main(int argc, char** argv) {
    double fraction = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--fraction" && i + 1 < argc) fraction = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: open_bench [--fraction F]\n");
            return 2;
        }
    }
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    for (auto& report : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!report.loaded) std::fprintf(stderr, "open_bench: %s not loaded: %s\n", report.file.c_str(), report.reason.c_str());
    host.RunStartupServices();

    fs::path folder = fs::temp_directory_path() / ("qv-open-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct Document {
        const char* what;
        size_t size;
        std::string (*make)(size_t);
    } documents[] = {
        {"one-page spreads", size_t(20000 * fraction), Spreads},
        {"pages in one spread", size_t(40000 * fraction), Pages},
        {"characters in one story", size_t(10'000'000 * fraction), Story},
    };
    std::printf("open_bench: times in seconds; per element in microseconds; parse is the JSON library alone\n");
    std::printf("%-24s %9s %9s %8s %8s %8s %8s %10s %10s %10s\n", "document", "elements", "bytes", "parse", "open", "walk",
                "window", "parse/el", "open/el", "window/el");
    for (const Document& d : documents) {
        double firstPerElement = 0, lastPerElement = 0;
        for (size_t part : {4, 2, 1}) {
            size_t n = d.size / part;
            std::string text = d.make(n);
            fs::path file = folder / "bench.qvdoc.json";
            std::ofstream(file, std::ios::binary) << text;
            Times t = Measure(file, text);
            if (!t.ok) return 1;
            double perElement = (t.open + t.walk + t.window) / double(n) * 1e6;
            if (part == 4) firstPerElement = perElement;
            lastPerElement = perElement;
            std::printf("%-24s %9zu %9zu %8.3f %8.3f %8.3f %8.3f %10.3f %10.3f %10.3f\n", d.what, n, text.size(), t.parse,
                        t.open, t.walk, t.window, t.parse / double(n) * 1e6, t.open / double(n) * 1e6,
                        t.window / double(n) * 1e6);
        }
        // Linear: the time per element at full size within twice that at a quarter.
        double growth = firstPerElement > 0 ? lastPerElement / firstPerElement : 0;
        std::printf("%-24s open + walk + window per element, full size against a quarter: %.2f x (%s)\n", d.what, growth,
                    growth < 2 ? "linear" : "grows faster than the size");
    }
    fs::remove_all(folder);
    return 0;
}
