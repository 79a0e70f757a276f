// pages_bench: the page selection at scale, in a document of 1,000 spreads
// of 10 pages each applying a master.
//
// - SelectPages adding one page to a selection of 1,000 and of 10,000
//   pages, and DeselectPages of half of them, through the page selection
//   suite (each an undoable change with its highlight messages and its
//   broadcast): the time per call. Linear growth keeps the time per page
//   level from 1,000 to 10,000.
// - The highlighter's drawing of 500 selected pages with the master overlay
//   on, into a 1920x1080 picture at 10 %: the time, and the port calls per
//   page (counted on a recording port).
//
//   pages_bench [--runs N]
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "doc/spread.h"
#include "gfx/graphics_context.h"
#include "gfx/view_port.h"
#include "host/host.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/concrete_selection.h"
#include "sel/selection.h"
#include "sel/selection_messages.h"
#include "sel/spread_selection.h"
#include "session/master_overlay.h"
#include "testkit/recording_port.h"
#include "testkit/host_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each call reads the clock afresh, so the result covers the span from the given start to this
// very call, with fractions of a millisecond kept by the double.
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Runs the work and keeps the smallest time it returns. The work takes its own time, so it can
// prepare its state before starting the clock without that being counted. With no runs the
// starting value 1e300 would come back, which main rules out by raising the count to at least 1.
template <typename Work>
double Best(int runs, Work work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, work());
    return best;
}

struct Scene {
    IDocument* document = nullptr;
    IDataBase* db = nullptr;
    // In creation order, spread after spread: with 10 pages each, index 25 is the sixth page of
    // the third spread.
    UIDList pages;
};

Scene Build(int spreads, int perSpread) {
    Scene scene;
    scene.document = qvh::model::NewDocument("Pages");
    qvh::model::BuildingScope building(scene.document);
    qvh::model::AddLayer(scene.document, "Layer 1");
    qvh::model::SpreadSpec masterSpec;
    masterSpec.master = true;
    masterSpec.masterName = "A";
    // The master comes before the other spreads because its UID is handed to every page made
    // below.
    const UID master = qvh::model::AddSpread(scene.document, masterSpec);
    qvh::model::AddPage(scene.document, master, {});
    scene.db = ::GetDataBase(scene.document);
    scene.pages = UIDList(scene.db);
    for (int s = 0; s < spreads; ++s) {
        const UID spread = qvh::model::AddSpread(scene.document, {});
        for (int p = 0; p < perSpread; ++p) {
            const UID page = qvh::model::AddPage(scene.document, spread, {});
            InterfacePtr<IAppliedMaster> applied(static_cast<IAppliedMaster*>(scene.db->Instantiate(page, IID_IAPPLIEDMASTER)));
            // A page without this interface still joins the list; it just has no master applied.
            if (applied) applied->SetMaster(master, 0);
            scene.pages.Append(page);
        }
    }
    qvh::model::StackSpreads(scene.document);
    return scene;
}

// Copies the leading n pages in list order. n must not exceed the list's length, since nothing is
// checked here; 0 gives an empty list on the same database.
UIDList First(const UIDList& list, int n) {
    UIDList part(list.GetDataBase());
    for (int i = 0; i < n; ++i) part.Append(list.At(i));
    return part;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    // Stopping one short of argc keeps argv[i + 1] inside the arguments, so a trailing --runs
    // without a value is ignored. Text that is not a number reads as 0 and becomes 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    // A plug-in that fails to load is only reported; the run ends later if the manager, suite or
    // highlighter turns out to be absent.
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "pages_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    Scene scene = Build(1000, 10);
    InterfacePtr<ISelectionManager> manager(CreateObject2<ISelectionManager>(kAbstractSelectionBoss));
    if (!manager) return 1;
    manager->SetDataBase(scene.db);
    InterfacePtr<ISpreadSelectionSuite> suite(manager.get(), IID_ISPREADSELECTIONSUITE);
    InterfacePtr<IConcreteSelection> csb(manager->QueryConcreteSelectionBoss(kConcreteSpreadSelectionBoss));
    InterfacePtr<ISelectionHighlighter> highlighter(csb.get(), IID_ISELECTIONHIGHLIGHTER);
    if (!suite || !highlighter) {
        std::fprintf(stderr, "pages_bench: the page selection is missing a part\n");
        return 1;
    }

    std::printf("page selection suite, %d pages in the document\n", scene.pages.Length());
    std::printf("%8s %16s %18s %16s %18s\n", "n", "add one ms", "add one us/page", "deselect half ms",
                "deselect us/page");
    for (int n : {1000, 10000}) {
        // One page short of n, so that adding the next page brings the selection to exactly n: 999
        // pages and then index 999 for n = 1000.
        const UIDList selected = First(scene.pages, n - 1);
        const UIDList one(scene.db, scene.pages.At(n - 1));
        const UIDList half = First(scene.pages, n / 2);
        const double add = Best(runs, [&] {
            // Resets the selection before the clock starts. Without it the second run would add a
            // page that is already selected.
            suite->SelectPages(selected, ISpreadSelectionSuite::kReplace, 0);
            const auto t = Clock::now();
            suite->SelectPages(one, ISpreadSelectionSuite::kAddTo, 0);
            return Ms(t);
        });
        const double deselect = Best(runs, [&] {
            // The previous run left only half the pages selected, so all n are selected again
            // outside the timed part.
            suite->SelectPages(First(scene.pages, n), ISpreadSelectionSuite::kReplace, 0);
            const auto t = Clock::now();
            suite->DeselectPages(half);
            return Ms(t);
        });
        // Both times are divided by n, the selection's size, even though the deselection removes n
        // / 2 pages. 2 ms at 1,000 pages and 20 ms at 10,000 both give 2 us per page, which is
        // linear growth.
        std::printf("%8d %16.3f %18.4f %16.3f %18.4f\n", n, add, 1000 * add / n, deselect, 1000 * deselect / n);
    }

    Utils<IMasterOverlayPrefs> overlay;
    if (overlay) overlay->SetMasterOverlayShown(1);
    const int drawn = 500;
    suite->SelectPages(First(scene.pages, drawn), ISpreadSelectionSuite::kReplace, 0);
    suite->SetKeyObject(scene.pages.GetRef(0));
    // Scales by 0.1 and then shifts, so content point (1000, 500) lands at pixel (1060, 150).
    const ZQMatrix tenPercent{0.1, 0, 0, 0.1, 960, 100};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
    IViewPort* raster = qvh::gfx::CreateRasterPort(surface);
    const double draw = Best(runs, [&] {
        const auto t = Clock::now();
        {
            // The inner block ends the context's life before the clock is read, so its
            // construction and destruction count as drawing time.
            ViewPortGraphicsContext context(raster, tenPercent, nullptr, nullptr);
            highlighter->Draw(&context, ZQRect{-1e7, -1e7, 1e7, 1e7});
        }
        return Ms(t);
    });
    // Counting takes a single pass of its own, which keeps the cost of recording out of the
    // drawing time.
    qvh::test::RecordingPort recording;
    {
        ViewPortGraphicsContext context(&recording, tenPercent, nullptr, nullptr);
        highlighter->Draw(&context, ZQRect{-1e7, -1e7, 1e7, 1e7});
    }
    std::printf("\nDrawHighlight of %d pages with the master overlay, 1920x1080 at 10%%\n", drawn);
    std::printf("%12s %14s %16s\n", "ms", "us/page", "port calls/page");
    std::printf("%12.3f %14.2f %16.1f\n", draw, 1000 * draw / drawn, double(recording.Calls().size()) / drawn);
    // The port draws into the surface, so it goes first.
    if (raster) raster->Release();
    cairo_surface_destroy(surface);
    suite->DeselectAllPages();
    // Released by hand because the destructors would otherwise run at the end of main, after the
    // document is closed.
    csb.reset();
    highlighter.reset();
    suite.reset();
    manager.reset();
    qvh::CloseDocument(scene.document);
    return 0;
}
