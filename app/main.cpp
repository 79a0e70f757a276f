// qvhost: the host program. Finds the plug-ins, loads them as the host
// application does, and reports what each one registered.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <cmath>

#include "cmd/command.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/spread.h"
#include "doc/documents.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/event_loop.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "win/document_window.h"
#include "win/presentation.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: qvhost [--plugins DIR] load\n"
                 "       qvhost [--plugins DIR] open FILE [--size WxH] [--scale S] [--zoom PERCENT] [--spread N]\n"
                 "                                  [--mt on|off] [--out FILE.png] [--display :N] [--seconds N]\n"
                 "  load   load every *.vpln of the plug-ins folder, run the start-up services,\n"
                 "         print the load report, shut down and unload\n"
                 "  open   load the plug-ins as load does, open the document FILE, print its name,\n"
                 "         spreads and pages, open it in a layout window, print the window's title,\n"
                 "         zoom and the spread and page in view, then close the window and the\n"
                 "         document; a file that cannot be read is reported on stderr and qvhost\n"
                 "         exits with 1\n"
                 "  --size WxH      the layout window's size in window pixels (default 1024x768)\n"
                 "  --scale S       the window's scale factor: device pixels per window pixel, 1, 1.25,\n"
                 "                  1.5 or 2 (default 1)\n"
                 "  --zoom PERCENT  zoom the view about its centre to PERCENT (5 to 4000) after opening\n"
                 "  --spread N      show spread N (counted from 1): centred, and fitted into the view\n"
                 "                  unless --zoom is given\n"
                 "  --mt on|off     draw the view in bands on the draw threads, or on one thread\n"
                 "                  (default on)\n"
                 "  --out FILE.png  write what the window shows, after it has painted, as a PNG\n"
                 "  --display :N    also show the windows on the X11 display :N and take their input\n"
                 "                  there (default: the environment variable QV_X11_DISPLAY, else\n"
                 "                  headless; $DISPLAY is not used)\n"
                 "  --seconds N     keep the layout window open N seconds before closing it, or until\n"
                 "                  it is closed on the display (default 0: close at once)\n"
                 "  --plugins DIR   the plug-ins folder (default: plugins beside qvhost)\n");
    return 2;
}

void PrintReport(const qvh::PluginLoadReport& r) {
    if (!r.loaded) {
        std::printf("%s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
        return;
    }
    std::printf("%s: Load %s; plug-in %u; received %zu boss factories %s %zu implementations\n", r.file.c_str(),
                r.loadAnswer.value_or(false) ? "true" : "false", r.plugin.Get(), r.bossFactories,
                r.factoriesFirst ? "before" : "interleaved with", r.implementations);
}

int Load(const std::string& folder, const std::string& display) {
    qvh::HostConfig config;
    config.x11Display = display;
    qvh::Host host(config);
    std::printf("qvhost: plug-ins folder %s\n", folder.c_str());
    auto reports = host.LoadPlugins(folder);
    size_t loaded = 0;
    for (auto& r : reports) {
        PrintReport(r);
        if (r.loaded) ++loaded;
    }
    host.RunStartupServices();
    std::printf("qvhost: %zu of %zu plug-ins loaded; start-up services ran\n", loaded, reports.size());
    host.Shutdown();
    std::printf("qvhost: shut down and unloaded\n");
    return (!reports.empty() && loaded == reports.size()) ? 0 : 1;
}

// "pages 2-3" or "page 4", counted from 1 as a user counts.
std::string PageRange(int32_t first, int32_t count) {
    if (count == 1) return "page " + std::to_string(first + 1);
    return "pages " + std::to_string(first + 1) + "-" + std::to_string(first + count);
}

struct OpenOptions {
    ZQPoint size{1024, 768};
    std::string display;  // HostConfig::x11Display
    int seconds = 0;      // how long the window stays open
    std::string out;      // where to write what the window shows (PNG), empty: nowhere
    float scale = 1.0f;   // the window's scale factor (HostConfig::viewScaleFactor)
    double zoom = 0;      // percent; 0: as the window opens
    int32_t spread = 0;   // counted from 1; 0: as the window opens
    bool multiThreaded = true;
};

// "1600x1000" -> (1600, 1000); false for anything else or sizes out of 1..16000.
bool ParseSize(const char* text, ZQPoint& size) {
    unsigned w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text, "%u%c%u%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 1 || h < 1 || w > 16000 || h > 16000) return false;
    size = ZQPoint{static_cast<ZQReal>(w), static_cast<ZQReal>(h)};
    return true;
}

// A plain decimal number ("150", "1.25"), with nothing after it; false for
// anything else (empty, "1.5x", "nan", "inf", hexadecimal).
bool ParseNumber(const char* text, double& value) {
    if (!*text || std::strspn(text, "0123456789.") != std::strlen(text)) return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end && *end == '\0' && std::isfinite(value);
}

// The index of the first rectangle of `rects` that holds `point`, else of the
// nearest one; -1 for an empty list.
int32_t NearestRect(const std::vector<ZQRect>& rects, const ZQPoint& point) {
    int32_t best = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const ZQRect& r = rects[i];
        const double dx = point.x < r.left ? r.left - point.x : (point.x > r.right ? point.x - r.right : 0.0);
        const double dy = point.y < r.top ? r.top - point.y : (point.y > r.bottom ? point.y - r.bottom : 0.0);
        const double d = std::hypot(dx, dy);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Prints what the window shows: its title, the zoom of its front layout
// view and the spread and page at the view's centre (counted from 1).
void PrintWindow(IDocumentPresentation* presentation, IDocument* document) {
    ZQString shortTitle, menuTitle, fullTitle;
    presentation->GetPresentationLabels(&shortTitle, &menuTitle, &fullTitle);
    std::printf("window: \"%s\"\n", fullTitle.GetUTF8String().c_str());
    InterfacePtr<IPresentationViews> views(presentation, IID_IPRESENTATIONVIEWS);
    std::vector<IControlView*> layoutViews;
    if (views) views->GetLayoutViews(layoutViews);
    if (layoutViews.empty()) {
        std::printf("window: no layout view\n");
        return;
    }
    IControlView* view = layoutViews.front();
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    if (!panorama) return;
    const RECT box = view->GetBBox();
    const ZQPoint centre = panorama->GetViewCenter();
    std::printf("view: %ldx%ld pixels, zoom %.1f%%, centre (%.1f, %.1f)\n", static_cast<long>(box.right - box.left),
                static_cast<long>(box.bottom - box.top), panorama->GetXScaleFactor(1) * 100.0, centre.x, centre.y);

    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    Utils<IBoundsUtils> bounds;
    if (!spreads || !bounds) return;
    InterfacePtr<IZQUnknown> docBoss(document, IID_IZQUNKNOWN);
    IDataBase* database = ::GetDataBase(docBoss.get());
    std::vector<ZQRect> spreadRects;
    for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i)
        spreadRects.push_back(bounds->GetBounds(UIDRef(database, spreads->GetNthSpreadUID(i)), kPasteboardSpace,
                                                ZQMatrix{}, 0));
    const int32_t spreadIndex = NearestRect(spreadRects, centre);
    if (spreadIndex < 0) return;
    int32_t firstPage = 0;
    for (int32_t i = 0; i < spreadIndex; ++i) {
        InterfacePtr<ISpread> s(spreads->QueryNthSpread(i));
        firstPage += s ? s->GetNumPages() : 0;
    }
    InterfacePtr<ISpread> spread(spreads->QueryNthSpread(spreadIndex));
    std::vector<ZQRect> pageRects;
    for (int32_t i = 0; spread && i < spread->GetNumPages(); ++i)
        pageRects.push_back(
            bounds->GetBounds(UIDRef(database, spread->GetNthPageUID(i)), kPasteboardSpace, ZQMatrix{}, 0));
    const int32_t pageIndex = NearestRect(pageRects, centre);
    std::printf("view: spread %d, page %d\n", spreadIndex + 1, firstPage + (pageIndex < 0 ? 0 : pageIndex) + 1);
}

// Whether `presentation` is still one of the document's windows.
bool IsWindowOpen(IDocument* document, IDocumentPresentation* presentation) {
    InterfacePtr<IDocumentWindowList> windows(document, IID_IDOCUMENTWINDOWLIST);
    for (int32_t i = 0; windows && i < windows->GetWindowCount(); ++i) {
        InterfacePtr<IDocumentPresentation> p(windows->QueryNthWindow(i), IID_IDOCUMENTPRESENTATION);
        if (p.get() == presentation) return true;
    }
    return false;
}

// Runs the event loop for `seconds` or until the window is closed (on the
// display); answers whether it is still open.
bool KeepOpen(qvh::Host& host, IDocument* document, IDocumentPresentation* presentation, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (!IsWindowOpen(document, presentation)) return false;
        // Short runs: X events do not wake the loop, it looks for them each turn.
        host.GetEventLoop().RunFor(20);
    }
    return IsWindowOpen(document, presentation);
}

int Open(const std::string& folder, const std::string& file, const OpenOptions& options) {
    qvh::HostConfig config;
    config.x11Display = options.display;
    config.viewScaleFactor = options.scale;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(folder))
        if (!r.loaded) std::fprintf(stderr, "qvhost: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    host.RunStartupServices();
    if (!qvhost::SetMultiThreadedDrawing(options.multiThreaded))
        std::fprintf(stderr, "qvhost: the host has no draw flags utility: --mt changes nothing\n");
    std::string error;
    IDocument* document = qvh::OpenDocument(file, &error);
    if (!document) {
        std::fprintf(stderr, "qvhost: %s\n", error.c_str());
        host.Shutdown();
        return 1;
    }
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    auto plural = [](int32_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::printf("qvhost: opened %s\n", document->GetFilePath().c_str());
    std::printf("%s: %s, %s, %s, %s\n", document->GetName().c_str(),
                plural(spreads->GetSpreadCount(), "spread", "spreads").c_str(),
                plural(pages->GetPageCount(), "page", "pages").c_str(),
                plural(masters->GetMasterSpreadCount(), "master spread", "master spreads").c_str(),
                plural(layers->GetCount(), "layer", "layers").c_str());
    int32_t page = 0;
    for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) {
        InterfacePtr<ISpread> spread(spreads->QueryNthSpread(i));
        int32_t count = spread ? spread->GetNumPages() : 0;
        std::printf("  spread %d: %s\n", i + 1, PageRange(page, count).c_str());
        page += count;
    }
    if (options.spread > spreads->GetSpreadCount()) {
        std::fprintf(stderr, "qvhost: --spread %d: %s has %s\n", options.spread, document->GetName().c_str(),
                     plural(spreads->GetSpreadCount(), "spread", "spreads").c_str());
        qvh::CloseDocument(document);
        host.Shutdown();
        return 2;
    }

    IDocumentPresentation* presentation = qvhost::OpenLayoutWindow(document);
    int status = 0;
    if (!presentation) {
        std::fprintf(stderr, "qvhost: no layout window could be opened on %s\n", document->GetName().c_str());
        status = 1;
    } else {
        if (DocumentPresentation* window = DocumentPresentation::From(presentation)) window->SetSize(options.size);
        host.GetEventLoop().RunUntilIdle();
        IControlView* view = qvhost::FrontLayoutView(presentation);
        if (view && (options.spread > 0 || options.zoom > 0)) {
            // The spread first: zooming keeps the centre it was brought to.
            const std::vector<ZQRect> spreadBounds = qvhost::SpreadBounds(document);
            if (options.spread > 0 && options.spread <= static_cast<int32_t>(spreadBounds.size()))
                qvhost::ShowSpread(view, spreadBounds[options.spread - 1], options.zoom <= 0);
            if (options.zoom > 0) qvhost::ZoomView(view, options.zoom / 100.0);
            host.GetEventLoop().RunUntilIdle();
        }
        PrintWindow(presentation, document);
        if (view) {
            const qvhost::DrawPath path = qvhost::LastDrawPath(view, document);
            std::printf("draw: scale %g, %s\n", static_cast<double>(options.scale), path.Describe().c_str());
        }
        if (!options.out.empty()) {
            InterfacePtr<IWindow> window(presentation, IID_IWINDOW);
            std::string error;
            qelui::ui::UI_Window* ui = window ? window->GetUIWindow() : nullptr;
            if (ui && qelui::ui::Screenshot(*ui, options.out, &error)) {
                std::printf("qvhost: wrote %s (%dx%d pixels)\n", options.out.c_str(), ui->GetPixelWidth(),
                            ui->GetPixelHeight());
            } else {
                std::fprintf(stderr, "qvhost: could not write %s: %s\n", options.out.c_str(),
                             ui ? error.c_str() : "the window has no surface");
                status = 1;
            }
        }
        const bool open = options.seconds <= 0 || KeepOpen(host, document, presentation, options.seconds);
        const ErrorCode closed = open ? presentation->ClosePresentation(1) : kSuccess;
        host.GetEventLoop().RunUntilIdle();
        if (!open) {
            std::printf("qvhost: the layout window was closed on the display\n");
        } else if (closed != kSuccess) {
            std::fprintf(stderr, "qvhost: the layout window did not close (error %d)\n", static_cast<int>(closed));
            status = 1;
        } else {
            std::printf("qvhost: closed the layout window\n");
        }
    }
    std::string name = document->GetName();
    qvh::CloseDocument(document);
    std::printf("qvhost: closed %s\n", name.c_str());
    host.Shutdown();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string folder = qvh::DefaultPluginFolder();
    std::vector<std::string> commands;
    OpenOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugins") == 0) {
            if (++i >= argc) return Usage();
            folder = argv[i];
        } else if (std::strcmp(argv[i], "--size") == 0) {
            if (++i >= argc) return Usage();
            if (!ParseSize(argv[i], options.size)) {
                std::fprintf(stderr, "qvhost: --size wants WxH with each side 1 to 16000, got \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--scale") == 0) {
            if (++i >= argc) return Usage();
            double scale = 0;
            if (!ParseNumber(argv[i], scale) || !qelui::ui::UI_Window::IsSupportedScaleFactor(static_cast<float>(scale))) {
                std::fprintf(stderr, "qvhost: --scale wants 1, 1.25, 1.5 or 2, got \"%s\"\n", argv[i]);
                return 2;
            }
            options.scale = static_cast<float>(scale);
        } else if (std::strcmp(argv[i], "--zoom") == 0) {
            if (++i >= argc) return Usage();
            if (!ParseNumber(argv[i], options.zoom) || !(options.zoom >= 5 && options.zoom <= 4000)) {
                std::fprintf(stderr, "qvhost: --zoom wants a percentage 5 to 4000, got \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--spread") == 0) {
            if (++i >= argc) return Usage();
            const size_t digits = std::strspn(argv[i], "0123456789");
            const unsigned long spread = digits > 0 && digits <= 6 && argv[i][digits] == '\0' ? std::strtoul(argv[i], nullptr, 10) : 0;
            if (spread < 1) {
                std::fprintf(stderr, "qvhost: --spread wants a spread number counted from 1, got \"%s\"\n", argv[i]);
                return 2;
            }
            options.spread = static_cast<int32_t>(spread);
        } else if (std::strcmp(argv[i], "--mt") == 0) {
            if (++i >= argc) return Usage();
            if (std::strcmp(argv[i], "on") == 0 || std::strcmp(argv[i], "off") == 0) {
                options.multiThreaded = std::strcmp(argv[i], "on") == 0;
            } else {
                std::fprintf(stderr, "qvhost: --mt wants on or off, got \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--out") == 0) {
            if (++i >= argc || argv[i][0] == '\0') return Usage();
            options.out = argv[i];
        } else if (std::strcmp(argv[i], "--display") == 0) {
            if (++i >= argc || argv[i][0] == '\0') return Usage();
            options.display = argv[i];
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            unsigned seconds = 0;
            char rest = 0;
            if (++i >= argc) return Usage();
            if (std::sscanf(argv[i], "%u%c", &seconds, &rest) != 1 || seconds > 86400) {
                std::fprintf(stderr, "qvhost: --seconds wants a whole number 0 to 86400, got \"%s\"\n", argv[i]);
                return 2;
            }
            options.seconds = static_cast<int>(seconds);
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage();
            return 0;
        } else {
            commands.push_back(argv[i]);
        }
    }
    if (commands.size() == 2 && commands[0] == "open") return Open(folder, commands[1], options);
    if (commands.size() != 1) return Usage();
    if (commands[0] == "load") return Load(folder, options.display);
    return Usage();
}
