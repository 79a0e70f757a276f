// qvhost: the host program. Finds the plug-ins, loads them as the host
// application does, and reports what each one registered.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <cmath>

#include "cmd/command.h"
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/spread.h"
#include "doc/documents.h"
#include "doc/links.h"
#include "host/host.h"
#include "gpu_command.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/clock.h"
#include "session/presentation_mode.h"
#include "session/shortcuts.h"
#include "runtime/event_loop.h"
#include "runtime/message_text.h"
#include "toolkit/input_script.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/tips.h"
#include "tracking/tracking.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "win/windows_system.h"

namespace {

void PrintHelp() {
    std::printf(
        "usage: qvhost [--plugins DIR] [--display :N] load\n"
        "       qvhost [--plugins DIR] open FILE [--size WxH] [--scale S] [--zoom PERCENT] [--spread N]\n"
        "                                  [--mt on|off] [--play SCRIPT] [--out FILE.png] [--timings]\n"
        "                                  [--save FILE] [--display :N] [--seconds N] [--screen WxH]\n"
        "                                  [--gpu on|off] [--touch on|off]\n"
        "       qvhost [--plugins DIR] gpu [--screen WxH]\n"
        "  load   load every *.vpln of the plug-ins folder, run the start-up services,\n"
        "         print the load report, shut down and unload\n"
        "  open   load the plug-ins as load does, open the document FILE, print its name,\n"
        "         spreads and pages, open it in a layout window, print the window's title,\n"
        "         zoom and the spread and page in view, then close the window and the\n"
        "         document; a file that cannot be read is reported on stderr and qvhost\n"
        "         exits with 1\n"
        "  gpu    load the plug-ins as load does, wait for the GPU sniffer they started, and\n"
        "         print its run, the GPU report as the layout plug-in read it, its judgement\n"
        "         with the reason, and whether a new layout window draws on the GPU or the\n"
        "         processor\n"
        "  --size WxH      the layout window's size in window pixels (default 1024x768)\n"
        "  --scale S       the window's scale factor: device pixels per window pixel, 1, 1.25,\n"
        "                  1.5 or 2 (default 1)\n"
        "  --zoom PERCENT  zoom the view about its centre to PERCENT (5 to 4000) after opening,\n"
        "                  counted as the window's title counts it (100: a point to a device pixel)\n"
        "  --spread N      show spread N (counted from 1): centred, and fitted into the view\n"
        "                  unless --zoom is given\n"
        "  --mt on|off     draw the view in bands on the draw threads, or on one thread\n"
        "                  (default on)\n"
        "  --play SCRIPT   play the input of the text file SCRIPT into the window once it is\n"
        "                  open (mouse, keys, tools, waits and snapshots; the README gives\n"
        "                  the format), on a clock that moves only with the script's waits,\n"
        "                  and print what each line did (the trackers a press started, where\n"
        "                  a wheel or a gesture left the view, ...) and, after the play, the\n"
        "                  window's title and zoom\n"
        "  --out FILE.png  write what the window shows, after it has painted (and after\n"
        "                  --play), as a PNG\n"
        "  --timings       print how long the window took to open and paint, to draw the\n"
        "                  whole view again, and to write the PNG of --out; with --play\n"
        "                  also each played line's time and the frames it caused\n"
        "  --save FILE     save the document as it stands at the end, after the window has\n"
        "                  closed (written to a new file renamed over FILE)\n"
        "  --display :N    also show the windows on the X11 display :N and take their input\n"
        "                  there (default: the environment variable QV_X11_DISPLAY, else\n"
        "                  headless; $DISPLAY is not used); a display that cannot be opened\n"
        "                  is refused\n"
        "  --seconds N     keep the layout window open N seconds before closing it, or until\n"
        "                  it is closed on the display (default 0: close at once)\n"
        "  --screen WxH    the primary screen's size in pixels the host reports (default\n"
        "                  1920x1080); the GPU is used only on a screen whose longer side is\n"
        "                  above 2000 pixels\n"
        "  --gpu on|off    draw the layout view on the GPU (OpenGL, through EGL) where the GPU\n"
        "                  report's judgement allows it, or on the processor (default: as the\n"
        "                  judgement decides); \"draw: on\" says which one drew\n"
        "  --touch on|off  run the host in touch mode (default off): the layout view takes\n"
        "                  gestures as on a touch screen (a magnify ends snapped to 100 %%\n"
        "                  or the page's fit, a pan re-centres the page)\n"
        "  --plugins DIR   the plug-ins folder (default: plugins beside qvhost)\n"
        "  --help          print this and exit\n"
        "Wrong arguments are named in one line on stderr and qvhost exits with 2.\n");
}

// A string from the command line as an error message shows it: quoted,
// escaped, cut.
std::string Quoted(const std::string& text) { return qvh::QuoteForMessage(text); }

// A name or path from a document, a folder or the command line as qvhost
// prints it: escaped, so that no control character or terminal sequence
// gets through and every report stays one line; a document's name is cut
// at a few hundred bytes, a path only when it is longer than any path.
std::string Shown(const std::string& text) { return qvh::EscapeForMessage(text); }
std::string ShownPath(const std::string& path) { return qvh::EscapeForMessage(path, 4096); }

// One line on stderr for arguments that cannot be carried out; exit status 2.
int Refuse(const std::string& text) {
    std::fprintf(stderr, "qvhost: %s\n", text.c_str());
    return 2;
}

void PrintReport(const qvh::PluginLoadReport& r) {
    if (!r.loaded) {
        std::printf("%s: not loaded: %s\n", ShownPath(r.file).c_str(), ShownPath(r.reason).c_str());
        return;
    }
    std::printf("%s: Load %s; plug-in %u; received %zu boss factories %s %zu implementations\n", ShownPath(r.file).c_str(),
                r.loadAnswer.value_or(false) ? "true" : "false", r.plugin.Get(), r.bossFactories,
                r.factoriesFirst ? "before" : "interleaved with", r.implementations);
}

int Load(const std::string& folder, const std::string& display) {
    qvh::HostConfig config;
    config.x11Display = display;
    qvh::Host host(config);
    std::printf("qvhost: plug-ins folder %s\n", ShownPath(folder).c_str());
    auto reports = host.LoadPlugins(folder);
    if (reports.empty()) std::fprintf(stderr, "qvhost: the plug-ins folder %s holds no plug-in (*.vpln)\n", ShownPath(folder).c_str());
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
    std::string save;     // where to save the document at the end, empty: nowhere
    std::string display;  // HostConfig::x11Display
    int seconds = 0;      // how long the window stays open
    std::string out;      // where to write what the window shows (PNG), empty: nowhere
    float scale = 1.0f;   // the window's scale factor (HostConfig::viewScaleFactor)
    double zoom = 0;      // percent; 0: as the window opens
    std::string playPath;                    // --play, empty: none
    std::optional<qvh::InputScript> script;  // read from playPath before anything opens
    int32_t spread = 0;   // counted from 1; 0: as the window opens
    bool multiThreaded = true;
    int gpu = -1;          // --gpu: 1 on, 0 off, -1 as the judgement decides
    bool touch = false;    // --touch: the host's touch mode
    bool timings = false;  // print where the time goes
    ZQPoint screen{qvh::kDefaultScreenWidth, qvh::kDefaultScreenHeight};  // HostConfig::screenWidth, screenHeight
};

int Gpu(const std::string& folder, const OpenOptions& options) {
    qvh::HostConfig config;
    config.x11Display = options.display;
    config.screenWidth = static_cast<int>(options.screen.x);
    config.screenHeight = static_cast<int>(options.screen.y);
    qvh::Host host(config);
    const auto reports = host.LoadPlugins(folder);
    size_t loaded = 0;
    for (auto& r : reports) {
        if (r.loaded) ++loaded;
        else std::fprintf(stderr, "qvhost: %s: not loaded: %s\n", ShownPath(r.file).c_str(), ShownPath(r.reason).c_str());
    }
    if (loaded == 0) {
        std::fprintf(stderr, "qvhost: the plug-ins folder %s holds no plug-in that loads (*.vpln)\n",
                     ShownPath(folder).c_str());
        host.Shutdown();
        return 1;
    }
    qvhost::AwaitGPUSniffer();
    host.RunStartupServices();
    const int status = qvhost::PrintGPUReport(host);
    host.Shutdown();
    return status;
}

// A whole number of at most `max` written with digits only ("0" to "16000"
// for a side); false for anything else: empty, signs, spaces, and values
// that do not fit, however many digits they have.
bool ParseWhole(const std::string& text, unsigned long max, unsigned long& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoul(text);
    return value <= max;
}

// "1600x1000" -> (1600, 1000); false for anything else or sizes out of 1..16000.
bool ParseSize(const std::string& text, ZQPoint& size) {
    const size_t x = text.find_first_of("xX");
    unsigned long w = 0, h = 0;
    if (x == std::string::npos || !ParseWhole(text.substr(0, x), 16000, w) || !ParseWhole(text.substr(x + 1), 16000, h))
        return false;
    if (w < 1 || h < 1) return false;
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
    std::printf("window: \"%s\"\n", Shown(fullTitle.GetUTF8String()).c_str());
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
    std::printf("view: %ldx%ld pixels, %s\n", static_cast<long>(box.right - box.left),
                static_cast<long>(box.bottom - box.top), qvhost::DescribeZoomAndCentre(view).c_str());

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

// The trackers that presses start, one line each on stdout, as they start.
std::string TrackerText(const qvh::TrackerStarted& tracker) {
    return (tracker.className.empty() ? "tracker" : Shown(tracker.className)) + " (" +
           std::to_string(tracker.trackerClass.Get()) + ")";
}

// Runs the event loop for `seconds` or until the window is closed (on the
// display); answers whether it is still open. Each tracker a press on the
// display starts is printed. On a played script's manual clock the loop
// keeps pace with the wall clock, so that the display's timers come when a
// person expects them.
// `left` follows the place of the window's front view while it is open, so
// that a window closed there leaves its view to a save.
bool KeepOpen(qvh::Host& host, IDocument* document, IDocumentPresentation* presentation, int seconds,
              bool manualClock, qvhost::ViewPlace* left) {
    // What was printed so far is out before the person at the display acts.
    std::fflush(stdout);
    qvh::SetTrackerStartedListener([](const qvh::TrackerStarted& started) {
        std::printf("press: %s\n", TrackerText(started).c_str());
        std::fflush(stdout);
    });
    // And each shortcut a key there carries out.
    qvh::Shortcuts::SetListener([](const qvh::Shortcuts::Outcome& outcome) {
        std::printf("key: %s: %s\n", Shown(outcome.name).c_str(), outcome.result.c_str());
        std::fflush(stdout);
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool open = true;
    while (std::chrono::steady_clock::now() < end) {
        if (!IsWindowOpen(document, presentation)) {
            open = false;
            break;
        }
        *left = qvhost::PlaceOf(qvhost::FrontLayoutView(presentation));
        // Short runs: X events do not wake the loop, it looks for them each turn.
        host.GetEventLoop().RunFor(20);
        if (manualClock) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    qvh::SetTrackerStartedListener({});
    qvh::Shortcuts::SetListener({});
    return open && IsWindowOpen(document, presentation);
}

// What a press line did: the trackers its presses started, what the view
// has selected after it, and a purchase it asked the content service for.
std::string PressEffect(const qvh::InputScript::Played& played, IControlView* view, const std::string& bought) {
    std::string what;
    if (played.trackers.empty()) what += "no tracker";
    for (size_t i = 0; i < played.trackers.size(); ++i)
        what += (i ? ", " : "") + TrackerText({played.trackers[i].trackerClass, played.trackers[i].className});
    const std::vector<uint32_t> selected = qvhost::SelectedItems(view);
    what += selected.empty() ? "; nothing selected" : "; selected";
    for (size_t i = 0; i < selected.size(); ++i) what += (i ? ", " : " ") + std::to_string(selected[i]);
    return what + bought;
}

// What a line that moves the view (the wheel, a gesture) did: where the
// view stands after it.
std::string ViewEffect(IControlView* view) { return qvhost::DescribeZoomAndCentre(view); }

// What a window line did: the window the next lines play into, by its
// number and title.
std::string WindowEffect(const qvh::InputScript::Played& played) {
    std::string title;
    for (IDocumentPresentation* presentation : qvh::Windows::ZOrder()) {
        InterfacePtr<IWindow> w(presentation, IID_IWINDOW);
        if (!w || w->GetUIWindow() != played.window) continue;
        ZQString shortTitle, menuTitle, fullTitle;
        presentation->GetPresentationLabels(&shortTitle, &menuTitle, &fullTitle);
        title = fullTitle.GetUTF8String();
    }
    return "window " + std::to_string(played.windowNumber) + " \"" + Shown(title) + "\" in front";
}

// What a played line did, as said after the line: nothing for a line that
// says nothing of itself (moves, releases, held keys, waits), an empty text for
// one that is said alone (a tool chosen).
std::optional<std::string> LineEffect(const qvh::InputScript::Played& played, IControlView* view,
                                      const std::string& bought) {
    using Action = qvh::InputScript::Action;
    const qvh::InputScript::Line& line = *played.line;
    if (line.Presses()) return PressEffect(played, view, bought);
    switch (line.action) {
        case Action::kWheel:
        case Action::kGesture:
        case Action::kView: return ViewEffect(view);
        case Action::kCursor: return played.report;
        case Action::kSnapshot:
            return "wrote " + std::to_string(played.width) + "x" + std::to_string(played.height) + " pixels";
        case Action::kMenu: return played.menuResult;
        case Action::kKey: return played.keyResult;
        case Action::kSelection:
        case Action::kHistory:
        case Action::kReferencePoint:
        case Action::kReadout:
        case Action::kDialog:
        case Action::kPlace:
        case Action::kPages:
        case Action::kEyeDropper:
        case Action::kType:
        case Action::kStatus:
        case Action::kDropdown:
        case Action::kSave: return played.report;
        case Action::kWindow: return WindowEffect(played);
        case Action::kOpen:
        case Action::kClose:
        case Action::kDocument: {
            const std::string window = WindowEffect(played);
            return played.report.empty() ? window : played.report + "; " + window;
        }
        case Action::kTool: return played.report;
        default: return std::nullopt;
    }
}

// How long a played line took and the frames it caused, with --timings:
// `timings: line 4: menu Edit "Select All" 41.2 ms, 1 frame`.
void PrintLineTiming(const qvh::InputScript::Played& played) {
    std::printf("timings: line %d: %s %.1f ms, %d %s\n", played.line->number, played.line->Describe().c_str(),
                played.wallMs, played.frames, played.frames == 1 ? "frame" : "frames");
}

// What a line of a played script did, one line on stdout (see LineEffect),
// with a tip that came up while it played, then each alert and dialog it
// brought up with its answer.
void PrintPlayed(const qvh::InputScript::Played& played, IControlView* view, const qelui::ui::UI_Window& window) {
    const qvh::InputScript::Line& line = *played.line;
    // After a window line the lines play into another window.
    if (played.window) view = played.view;
    const qelui::ui::UI_Window& shown = played.window ? *played.window : window;
    std::string what = "play: line " + std::to_string(line.number) + ": " + line.Describe();
    if (line.IsPointer() && line.pasteboard)
        what += " (window " + std::to_string(static_cast<long>(std::floor(played.windowPoint.x))) + "," +
                std::to_string(static_cast<long>(std::floor(played.windowPoint.y))) + ")";
    // A tip that came up while the line played, and a purchase a press asked
    // the content service for (the host records it and sends nothing).
    static std::string lastTip;
    const std::string tip = qvh::GetShownTip(shown).text;
    const bool newTip = !tip.empty() && tip != lastTip;
    lastTip = tip;
    static size_t purchasesSeen = 0;
    const std::vector<std::string> purchases = qvh::Zorbe::PurchaseRequests();
    std::string bought;
    for (size_t i = purchasesSeen; i < purchases.size(); ++i) bought += "; purchase asked for " + Shown(purchases[i]);
    purchasesSeen = purchases.size();
    std::optional<std::string> effect = LineEffect(played, view, bought);
    if (newTip && !line.Presses()) {
        const std::string shownTip = "tip \"" + Shown(tip) + "\"";
        effect = effect && !effect->empty() ? *effect + "; " + shownTip : shownTip;
    }
    if (effect) std::printf("%s%s\n", what.c_str(), effect->empty() ? "" : (": " + *effect).c_str());
    // What each drag the line ended dropped.
    for (const std::string& drop : played.drops) std::printf("drop: %s\n", Shown(drop).c_str());
    // What the line asked the user, and the answer.
    for (const qvh::AlertRecord& alert : played.alerts) {
        std::string text = (alert.dialog ? "dialog " + std::to_string(alert.dialog) : std::string("alert")) + ": \"" +
                           Shown(alert.text) + "\" [";
        for (size_t i = 0; i < alert.buttons.size(); ++i) text += (i ? ", " : "") + alert.buttons[i];
        text += "]: answered " + std::to_string(alert.answer);
        if (alert.dontShowAgain) text += ", don't show again";
        if (!alert.scripted) text += alert.dialog ? " (unscripted: cancelled)" : " (unscripted: the default)";
        std::printf("%s\n", text.c_str());
    }
}

// After the play: each answer line no alert or dialog took, then the window
// as the play left it, its title and the view's zoom and centre.
void PrintAfterPlay(const qvh::InputScript& script, IDocumentPresentation* presentation, IControlView* view) {
    for (const qvh::AlertAnswer& answer : qvh::AlertScript::Pending()) {
        if (answer.scriptLine <= 0) continue;
        const auto& lines = script.Lines();
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const qvh::InputScript::Line& l) { return l.number == answer.scriptLine; });
        if (line == lines.end()) continue;
        std::printf("play: line %d: %s: no alert or dialog came up for this answer\n", line->number,
                    line->Describe().c_str());
    }
    ZQString shortTitle, menuTitle, fullTitle;
    presentation->GetPresentationLabels(&shortTitle, &menuTitle, &fullTitle);
    std::printf("after the play: window \"%s\", %s\n", Shown(fullTitle.GetUTF8String()).c_str(),
                view ? qvhost::DescribeZoomAndCentre(view).c_str() : "no layout view");
}

int Open(const std::string& folder, const std::string& file, const OpenOptions& options) {
    qvh::HostConfig config;
    // A played script runs on a clock that moves only with its waits, so
    // that timers fire where the script says and every run is the same.
    std::optional<qvh::ManualClock> scriptClock;
    if (options.script) config.clock = &scriptClock.emplace();
    config.x11Display = options.display;
    config.viewScaleFactor = options.scale;
    config.screenWidth = static_cast<int>(options.screen.x);
    config.screenHeight = static_cast<int>(options.screen.y);
    qvh::Host host(config);
    const auto reports = host.LoadPlugins(folder);
    for (auto& r : reports)
        if (!r.loaded) std::fprintf(stderr, "qvhost: %s: not loaded: %s\n", ShownPath(r.file).c_str(), ShownPath(r.reason).c_str());
    if (reports.empty()) {
        std::fprintf(stderr, "qvhost: the plug-ins folder %s holds no plug-in (*.vpln)\n", ShownPath(folder).c_str());
        host.Shutdown();
        return 1;
    }
    // Asked about the GPU: its report is there before the judgement, as it
    // is by the time a user opens a window.
    if (options.gpu >= 0) qvhost::AwaitGPUSniffer();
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
    auto plural = [](int32_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    int32_t spreadCount = 0;
    {
        // The lists are let go before the document closes: a reference
        // held past the close would be released after the plug-ins have
        // gone, with their parts of the document's boss.
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
        InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
        spreadCount = spreads->GetSpreadCount();
        std::printf("qvhost: opened %s\n", ShownPath(document->GetFilePath()).c_str());
        std::printf("%s: %s, %s, %s, %s\n", Shown(document->GetName()).c_str(),
                    plural(spreadCount, "spread", "spreads").c_str(),
                    plural(pages->GetPageCount(), "page", "pages").c_str(),
                    plural(masters->GetMasterSpreadCount(), "master spread", "master spreads").c_str(),
                    plural(layers->GetCount(), "layer", "layers").c_str());
        int32_t page = 0;
        for (int32_t i = 0; i < spreadCount; ++i) {
            InterfacePtr<ISpread> spread(spreads->QueryNthSpread(i));
            int32_t count = spread ? spread->GetNumPages() : 0;
            std::printf("  spread %d: %s\n", i + 1, PageRange(page, count).c_str());
            page += count;
        }
    }
    if (options.spread > spreadCount) {
        std::fprintf(stderr, "qvhost: --spread %d: %s has %s\n", options.spread, Shown(document->GetName()).c_str(),
                     plural(spreadCount, "spread", "spreads").c_str());
        qvh::CloseDocument(document);
        host.Shutdown();
        return 2;
    }

    if (options.gpu >= 0) qvhost::ChooseDrawingUnit(options.gpu == 1);
    qvh::SetTouchMode(options.touch);
    IDocumentPresentation* presentation = qvhost::OpenLayoutWindow(document);
    int status = 0;
    bool played = true;  // false when a script stopped: nothing is written of a half-played document
    if (!presentation) {
        std::fprintf(stderr, "qvhost: no layout window could be opened on %s\n", Shown(document->GetName()).c_str());
        status = 1;
    } else {
        using Clock = std::chrono::steady_clock;
        auto msSince = [](Clock::time_point start) {
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        const Clock::time_point opening = Clock::now();
        if (DocumentPresentation* window = DocumentPresentation::From(presentation)) window->SetSize(options.size);
        host.GetEventLoop().RunUntilIdle();
        IControlView* view = qvhost::FrontLayoutView(presentation);
        // The view the file records, unless the command line asks for another.
        if (view && options.spread <= 0 && options.zoom <= 0 && qvhost::ShowSavedView(view, document))
            host.GetEventLoop().RunUntilIdle();
        const qvhost::ViewPlace opened = qvhost::PlaceOf(view);
        if (view && (options.spread > 0 || options.zoom > 0)) {
            // The spread first: zooming keeps the centre it was brought to.
            const std::vector<ZQRect> spreadBounds = qvhost::SpreadBounds(document);
            if (options.spread > 0 && options.spread <= static_cast<int32_t>(spreadBounds.size()))
                qvhost::ShowSpread(view, spreadBounds[options.spread - 1], options.zoom <= 0);
            if (options.zoom > 0) qvhost::ZoomViewToPercent(view, options.zoom);
            host.GetEventLoop().RunUntilIdle();
        }
        const double firstPaint = msSince(opening);
        PrintWindow(presentation, document);
        if (view) {
            const qvhost::DrawPath path = qvhost::LastDrawPath(view, document);
            std::printf("draw: scale %g, %s\n", static_cast<double>(options.scale), path.Describe().c_str());
            std::printf("draw: on %s\n", qvhost::DescribeDrawingUnit(view).c_str());
        }
        std::string timings;
        auto addTiming = [&](const char* what, double ms) {
            char text[96];
            std::snprintf(text, sizeof text, "%s%s %.1f ms", timings.empty() ? "" : ", ", what, ms);
            timings += text;
        };
        if (options.timings) {
            addTiming("opening and first paint", firstPaint);
            // The same pixels again (a fresh drawing of what the view shows),
            // from what the first paint recorded.
            const Clock::time_point drawing = Clock::now();
            if (qvhost::PaintWholeViewAgain(view, qvhost::UIWindowOf(presentation)))
                addTiming("drawing the whole view", msSince(drawing));
        }
        if (options.script) {
            qelui::ui::UI_Window* ui = qvhost::UIWindowOf(presentation);
            std::optional<qvh::InputScript::Failure> failure;
            if (!ui) {
                failure.emplace();
                failure->message = ShownPath(options.playPath) + ": the layout window has no toolkit window to play into";
            } else {
                // A further window opens as the first did: through the
                // open-layout-window command, then painted.
                auto openWindow = [&host](IDocument* doc) -> IDocumentPresentation* {
                    IDocumentPresentation* further = qvhost::OpenLayoutWindow(doc);
                    host.GetEventLoop().RunUntilIdle();
                    return further;
                };
                const bool lineTimings = options.timings;
                failure = options.script->Play(
                    *ui, view,
                    [view, ui, lineTimings](const qvh::InputScript::Played& p) {
                        PrintPlayed(p, view, *ui);
                        if (lineTimings) PrintLineTiming(p);
                    },
                    openWindow);
            }
            if (failure) {
                std::fprintf(stderr, "qvhost: %s\n", failure->message.c_str());
                status = failure->scriptFault ? 2 : 1;
                played = false;
            } else {
                std::printf("qvhost: played %s\n", ShownPath(options.playPath).c_str());
                PrintAfterPlay(*options.script, presentation, view);
            }
        }
        if (played && !options.out.empty()) {
            InterfacePtr<IWindow> window(presentation, IID_IWINDOW);
            std::string error;
            qelui::ui::UI_Window* ui = window ? window->GetUIWindow() : nullptr;
            const Clock::time_point writing = Clock::now();
            if (ui && qelui::ui::Screenshot(*ui, options.out, &error)) {
                if (options.timings) addTiming("writing the PNG", msSince(writing));
                std::printf("qvhost: wrote %s (%dx%d pixels)\n", ShownPath(options.out).c_str(), ui->GetPixelWidth(),
                            ui->GetPixelHeight());
            } else {
                std::fprintf(stderr, "qvhost: --out %s: %s\n", ShownPath(options.out).c_str(),
                             ui ? error.c_str() : "the window has no surface");
                status = 1;
            }
        }
        if (options.timings) std::printf("timings: %s\n", timings.c_str());
        qvhost::ViewPlace left = qvhost::PlaceOf(qvhost::FrontLayoutView(presentation));
        const bool open = options.seconds <= 0 ||
                          KeepOpen(host, document, presentation, options.seconds, scriptClock.has_value(), &left);
        // A save writes the view as the window leaves it (closed on the
        // display: as it last stood).
        if (open && played && !options.save.empty()) qvhost::RecordSavedView(qvhost::FrontLayoutView(presentation), document, opened);
        if (!open && played && !options.save.empty()) qvhost::RecordSavedPlace(document, left, opened);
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
    if (!options.save.empty() && !played) {
        std::fprintf(stderr, "qvhost: --save %s: not saved, the play stopped\n", ShownPath(options.save).c_str());
    } else if (!options.save.empty()) {
        std::string error;
        if (qvh::SaveDocument(document, options.save, &error)) {
            std::printf("qvhost: saved %s\n", ShownPath(options.save).c_str());
        } else {
            std::fprintf(stderr, "qvhost: %s\n", error.c_str());
            status = 1;
        }
    }
    std::string name = document->GetName();
    qvh::CloseDocument(document);
    std::printf("qvhost: closed %s\n", Shown(name).c_str());
    host.Shutdown();
    return status;
}

// Why `given` cannot be written as a new file (its folder is missing, is not
// a folder, the path names a folder or a file that is not a regular one, a
// link that never ends), with the system's reason; a link is judged by the
// file it names. Empty when nothing stands in the way that can be seen
// before writing.
std::string CannotWrite(const std::string& given) {
    namespace fs = std::filesystem;
    struct stat st;
    // A link is written through: what matters is the file at the end of its
    // chain, and a chain that never ends is found now, not after the play.
    std::string path = given;
    for (int hops = 0; ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode); ++hops) {
        std::error_code ec;
        const fs::path next = hops < 40 ? fs::read_symlink(path, ec) : fs::path();
        if (hops >= 40 || ec)
            return std::string("following the symbolic link: ") + std::strerror(hops >= 40 ? ELOOP : ec.value());
        path = (next.is_absolute() ? next : fs::path(path).parent_path() / next).string();
    }
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "it is a folder";
    // A FIFO or a device would block the write or take it somewhere else.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "it is not a regular file";
    if (!given.empty() && given.back() == '/') return "the name is a folder's, not a file's";
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (::stat(folder.c_str(), &st) != 0) return "cannot write into " + ShownPath(folder) + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "cannot write into " + ShownPath(folder) + ": " + std::strerror(ENOTDIR);
    if (::access(folder.c_str(), W_OK) != 0) return "cannot write into " + ShownPath(folder) + ": " + std::strerror(errno);
    return {};
}

// The command line: options anywhere, then the command and its document.
struct Arguments {
    std::string folder;  // the plug-ins folder
    bool folderGiven = false;
    std::vector<std::string> words;  // the command and its arguments
    std::vector<std::string> openOnly;  // options given that only open takes
    OpenOptions options;
    bool help = false;
};

// Parses `argv` into `args`; 0, or the exit status of a refusal it printed.
int Parse(int argc, char** argv, Arguments& args) {
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (optionsEnd || word.size() < 2 || word[0] != '-') {
            args.words.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnd = true;
            continue;
        }
        if (word == "--help" || word == "-h") {
            args.help = true;
            continue;
        }
        if (word == "--timings") {
            args.options.timings = true;
            args.openOnly.push_back(word);
            continue;
        }
        static const char* const kTakesValue[] = {"--plugins", "--size",    "--scale",   "--zoom",    "--spread",
                                                  "--mt",      "--out",     "--save",    "--display", "--seconds",
                                                  "--screen",  "--play",    "--gpu",     "--touch"};
        if (std::find_if(std::begin(kTakesValue), std::end(kTakesValue),
                         [&](const char* o) { return word == o; }) == std::end(kTakesValue))
            return Refuse("unknown option " + Quoted(word) + " (qvhost --help lists the options)");
        const bool given = i + 1 < argc;
        const std::string value = given ? argv[++i] : "";
        const std::string got = given ? "got " + Quoted(value) : "got nothing";
        if (word != "--plugins" && word != "--display" && word != "--screen") args.openOnly.push_back(word);
        if (word == "--plugins") {
            if (value.empty()) return Refuse("--plugins wants a folder, " + got);
            args.folder = value;
            args.folderGiven = true;
        } else if (word == "--size") {
            if (!ParseSize(value, args.options.size)) return Refuse("--size wants WxH with each side 1 to 16000, " + got);
        } else if (word == "--scale") {
            double scale = 0;
            if (!ParseNumber(value.c_str(), scale) ||
                !qelui::ui::UI_Window::IsSupportedScaleFactor(static_cast<float>(scale)))
                return Refuse("--scale wants 1, 1.25, 1.5 or 2, " + got);
            args.options.scale = static_cast<float>(scale);
        } else if (word == "--zoom") {
            if (!ParseNumber(value.c_str(), args.options.zoom) || !(args.options.zoom >= 5 && args.options.zoom <= 4000))
                return Refuse("--zoom wants a percentage 5 to 4000, " + got);
        } else if (word == "--spread") {
            unsigned long spread = 0;
            if (!ParseWhole(value, 999999, spread) || spread < 1)
                return Refuse("--spread wants a spread number counted from 1, " + got);
            args.options.spread = static_cast<int32_t>(spread);
        } else if (word == "--mt") {
            if (value != "on" && value != "off") return Refuse("--mt wants on or off, " + got);
            args.options.multiThreaded = value == "on";
        } else if (word == "--gpu") {
            if (value != "on" && value != "off") return Refuse("--gpu wants on or off, " + got);
            args.options.gpu = value == "on" ? 1 : 0;
        } else if (word == "--touch") {
            if (value != "on" && value != "off") return Refuse("--touch wants on or off, " + got);
            args.options.touch = value == "on";
        } else if (word == "--out") {
            if (value.empty()) return Refuse("--out wants the name of a PNG file, " + got);
            args.options.out = value;
        } else if (word == "--play") {
            if (value.empty()) return Refuse("--play wants the name of a script file, " + got);
            args.options.playPath = value;
        } else if (word == "--save") {
            if (value.empty()) return Refuse("--save wants the name of a document file, " + got);
            args.options.save = value;
        } else if (word == "--display") {
            if (value.empty()) return Refuse("--display wants an X11 display such as :1, " + got);
            args.options.display = value;
        } else if (word == "--screen") {
            if (!ParseSize(value, args.options.screen))
                return Refuse("--screen wants WxH with each side 1 to 16000, " + got);
        } else if (word == "--seconds") {
            unsigned long seconds = 0;
            if (!ParseWhole(value, 86400, seconds)) return Refuse("--seconds wants a whole number 0 to 86400, " + got);
            args.options.seconds = static_cast<int>(seconds);
        }
    }
    if (args.help) return 0;
    // The window's pixels are memory: a size and scale past the bound are
    // refused here rather than cut down by the window.
    if (const int64_t pixels = qelui::ui::UI_Window::DevicePixels(static_cast<int32_t>(args.options.size.x),
                                                                   static_cast<int32_t>(args.options.size.y),
                                                                   args.options.scale);
        pixels > qelui::ui::UI_Window::kMaxDevicePixels) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "--size %.0fx%.0f at scale %g: the window would have %lld device pixels, more than the %lld a "
                      "window may have (8192x8192)",
                      args.options.size.x, args.options.size.y, static_cast<double>(args.options.scale),
                      static_cast<long long>(pixels), static_cast<long long>(qelui::ui::UI_Window::kMaxDevicePixels));
        return Refuse(text);
    }
    if (args.words.empty()) return Refuse("no command: load, gpu, or open FILE (qvhost --help says more)");
    const std::string& command = args.words[0];
    if (command == "load" || command == "gpu") {
        if (args.words.size() > 1)
            return Refuse("unexpected argument " + Quoted(args.words[1]) + ": " + command + " takes none");
        if (!args.openOnly.empty())
            return Refuse(args.openOnly.front() + " is an option of open, not of " + command);
    } else if (command == "open") {
        if (args.words.size() < 2) return Refuse("open wants a document file: qvhost open FILE");
        if (args.words.size() > 2)
            return Refuse("unexpected argument " + Quoted(args.words[2]) + ": open takes one document");
    } else {
        return Refuse("unknown command " + Quoted(command) + ": load, gpu, or open FILE (qvhost --help says more)");
    }
    return 0;
}

// What can be seen to be wrong before anything starts: the plug-ins folder,
// the display, the document and the files to write; 0 or the exit status of
// the refusal it printed.
int Check(Arguments& args) {
    struct stat st;
    const std::string folderName =
        (args.folderGiven ? "--plugins " : "the plug-ins folder ") + ShownPath(args.folder);
    if (::stat(args.folder.c_str(), &st) != 0) return Refuse(folderName + ": " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return Refuse(folderName + ": " + std::strerror(ENOTDIR));

    qvh::HostConfig config;
    config.x11Display = args.options.display;
    const std::string display = qvh::X11DisplayFor(config);
    if (!display.empty() && !qvh::CanOpenX11Display(display)) {
        const std::string given =
            args.options.display.empty() ? "QV_X11_DISPLAY=" + Quoted(display) : "--display " + Quoted(display);
        return Refuse(given + ": the X11 display cannot be opened (no X server there, or it refused the connection)");
    }
    if (args.words[0] != "open") return 0;

    const std::string& file = args.words[1];
    if (::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "qvhost: %s: it is a folder, not a document\n", ShownPath(file).c_str());
        return 1;
    }
    if (!args.options.out.empty())
        if (std::string why = CannotWrite(args.options.out); !why.empty())
            return Refuse("--out " + ShownPath(args.options.out) + ": " + why);
    if (!args.options.save.empty())
        if (std::string why = CannotWrite(args.options.save); !why.empty())
            return Refuse("--save " + ShownPath(args.options.save) + ": " + why);
    if (!args.options.playPath.empty()) {
        // The whole script is read, and the files it writes checked as
        // --out is, before anything loads.
        std::string error;
        args.options.script = qvh::InputScript::Read(args.options.playPath, &error);
        if (!args.options.script) return Refuse(error);
        for (const qvh::InputScript::Line& line : args.options.script->Lines()) {
            if (line.action != qvh::InputScript::Action::kSnapshot) continue;
            if (std::string why = CannotWrite(line.name); !why.empty())
                return Refuse(ShownPath(args.options.playPath) + ":" + std::to_string(line.number) + ": snapshot " +
                              ShownPath(line.name) + ": " + why);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit fails with EFBIG instead of ending
    // the process: the save says "File too large" and removes what it began.
    std::signal(SIGXFSZ, SIG_IGN);
    Arguments args;
    args.folder = qvh::DefaultPluginFolder();
    if (int status = Parse(argc, argv, args); status != 0) return status;
    if (args.help) {
        PrintHelp();
        return 0;
    }
    if (int status = Check(args); status != 0) return status;
    if (args.words[0] == "load") return Load(args.folder, args.options.display);
    if (args.words[0] == "gpu") return Gpu(args.folder, args.options);
    return Open(args.folder, args.words[1], args.options);
}
