// editing_bench: how long the edits of a layout selection take, and how the
// stacking-order step grows with the spread.
//
// It loads the plug-ins as qvhost does and opens documents in layout windows.
// It measures, through the view's selection and its suites:
//   - copy and paste of N selected rectangles (N up to 1,000): the copy to
//     the scrap, the paste into the document with its undoable step and the
//     selection of the pasted items;
//   - step and repeat making N copies of one rectangle, in one command;
//   - the stacking-order step "select the item above" on a dense spread of
//     up to 5,000 overlapping rectangles, at a point under every one of them
//     and with the unset point (every item of the spread);
//   - the baselines: a plain program copying the same rectangles (a struct
//     each) into a vector, and finding the item above the selected one in a
//     plain array of the same rectangles with a point test each.
//
//   editing_bench [--items N] [--dense N] [--repeat R]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cmd/undo_history.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/session.h"
#include "om/utils.h"
#include "sel/concrete_selection.h"
#include "sel/editing_suites.h"
#include "sel/layout_target.h"
#include "sel/scrap.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/control_view.h"
#include "win/presentation.h"

namespace {

using Clock = std::chrono::steady_clock;
// Keeps fractions of a millisecond, so a step of 250 microseconds comes out as 0.25 and not 0.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct PlainItem {
    double left, top, right, bottom;
    uint32_t fill;
    int kind;
};

// A document of one page holding `n` rectangles: a grid 100 a row, or (dense)
// every rectangle over the page's middle, each a little offset.
IDocument* MakeDocument(int n, bool dense, std::vector<PlainItem>* plain) {
    // Items are added in index order, and plain receives the same bounds in the same order, so
    // plain[i] describes the i-th rectangle added. The building scope lives until the return and
    // so covers every add.
    IDocument* document = qvh::model::NewDocument(dense ? "Dense" : "Grid");
    qvh::model::BuildingScope building(document);
    const UID layer = qvh::model::AddLayer(document, "Layer 1");
    const UID spread = qvh::model::AddSpread(document, {});
    qvh::model::PageSpec page;
    page.size = {1200, 1200};
    qvh::model::AddPage(document, spread, page);
    const UID parent = qvh::model::SpreadLayerFor(document, spread, layer, false);
    for (int i = 0; i < n; ++i) {
        qvh::model::ItemSpec item;
        item.kind = "rect";
        // The index splits into a column (i % 100) and a row (i / 100). For i = 234 that is column
        // 34, row 2: the grid puts the corner at (350, 30) and the dense layout at (168, 104).
        // Grid cells are 10 apart and 7 wide, so they never overlap; dense rectangles are 800 wide
        // and only 2 apart, so they pile up.
        const double x = dense ? 100 + (i % 100) * 2.0 : 10 + (i % 100) * 10.0;
        const double y = dense ? 100 + (i / 100) * 2.0 : 10 + (i / 100) * 10.0;
        item.bounds = dense ? ZQRect{x, y, x + 800, y + 800} : ZQRect{x, y, x + 7, y + 7};
        item.fill = ItemColor::RGB(0x336699);
        qvh::model::AddItem(document, parent, item);
        // A caller that needs no baseline may pass null.
        if (plain) plain->push_back({item.bounds.left, item.bounds.top, item.bounds.right, item.bounds.bottom, 0x336699, 1});
    }
    return document;
}

// One opened document with what the measurements drive it through. The document and view are plain
// pointers that this struct does not release; callers end with CloseDocument on the document.
struct Window {
    IDocument* document = nullptr;
    IControlView* view = nullptr;
    InterfacePtr<ISelectionManager> manager;
    InterfacePtr<ILayoutSelectionSuite> select;
    InterfacePtr<IConcreteSelection> csb;
    // Walks two levels of the first spread, its children and then their children, and lists the
    // latter's UIDs in hierarchy order. Other spreads and anything nested deeper are left out,
    // which is enough for the flat, one-spread documents of MakeDocument.
    UIDList Items() const {
        IDataBase* db = document->GetDataBase();
        UIDList items(db);
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        InterfacePtr<IHierarchy> s(static_cast<IHierarchy*>(db->Instantiate(spreads->GetNthSpreadUID(0), IID_IHIERARCHY)));
        for (int32 l = 0; s && l < s->GetChildCount(); ++l) {
            InterfacePtr<IHierarchy> layer(s->QueryChild(l));
            for (int32 i = 0; layer && i < layer->GetChildCount(); ++i) items.Append(layer->GetChildUID(i));
        }
        return items;
    }
};

// Fills the window step by step and stops at the first part it cannot get, so on false the later
// fields stay null. The callers then end the program with exit code 1.
bool Open(IDocument* document, Window* w) {
    w->document = document;
    IDocumentPresentation* window = qvhost::OpenLayoutWindow(document);
    w->view = qvhost::FrontLayoutView(window);
    if (!w->view) return false;
    w->manager.reset(Utils<ISelectionUtils>()->QueryViewSelectionManager(w->view));
    if (!w->manager) return false;
    w->select.reset(static_cast<ILayoutSelectionSuite*>(w->manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)));
    w->csb.reset(w->manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
    return w->select && w->csb;
}

// T must be the interface that iid names: the queried pointer is cast to T with no check. The
// suites come from the layout's concrete selection, so Open must have succeeded first.
template <typename T>
InterfacePtr<T> Suite(const Window& w, ZQIID iid) {
    return InterfacePtr<T>(static_cast<T*>(w.csb->QueryInterface(iid)));
}

// The smallest time is kept because other load on the machine can only lengthen a run. The
// callback returns its own measured time, so any setup it does before starting its clock is not
// counted. With repeat below 1 the result would stay 1e30; main keeps it at 1 or more.
double Best(int repeat, const std::function<double()>& run) {
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) best = std::min(best, run());
    return best;
}

} // namespace

int main(int argc, char** argv) {
    int items = 1000, dense = 5000, repeat = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // At least 8, so the measuring loops below, which start at 8 or more, run at least once.
        // Text that is no number reads as 0 and becomes 8. A flag without a value falls through to
        // the usage message.
        if (arg == "--items" && i + 1 < argc) items = std::max(8, std::atoi(argv[++i]));
        else if (arg == "--dense" && i + 1 < argc) dense = std::max(8, std::atoi(argv[++i]));
        else if (arg == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: editing_bench [--items N] [--dense N] [--repeat R]\n");
            return 2;
        }
    }
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    for (auto& report : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!report.loaded) std::fprintf(stderr, "editing_bench: %s not loaded: %s\n", report.file.c_str(), report.reason.c_str());
    host.RunStartupServices();
    InterfacePtr<IClipboardController> clipboard(qvh::Scrap::QueryClipboard());

    // --- copy and paste ---------------------------------------------------
    std::printf("editing_bench: best of %d\n\n", repeat);
    std::printf("copy and paste\n%8s %10s %10s %10s %12s\n", "items", "copy", "paste", "plain", "us/item");
    // Sizes double from an eighth of the maximum: 1000 gives 125, 250, 500 and 1000.
    for (int n = std::max(8, items / 8); n <= items; n *= 2) {
        std::vector<PlainItem> plain;
        Window w;
        if (!Open(MakeDocument(n, false, &plain), &w)) return 1;
        InterfacePtr<IScrapSuite> scrap = Suite<IScrapSuite>(w, IID_ISCRAPSUITE);
        const UIDList all = w.Items();
        double copy = 1e30, paste = 1e30;
        for (int r = 0; r < repeat; ++r) {
            // Selected again in each round, since the paste leaves the pasted items selected;
            // without this, the next copy would take those. It happens before the clock starts.
            w.select->SelectPageItems(all, Selection::kReplace, Selection::kDontScroll);
            const auto t0 = Clock::now();
            scrap->Copy(clipboard.get());
            const auto t1 = Clock::now();
            scrap->Paste(clipboard.get(), w.view, 0);
            const auto t2 = Clock::now();
            // The two minima are kept separately and may come from different rounds.
            copy = std::min(copy, Ms(t1 - t0));
            paste = std::min(paste, Ms(t2 - t1));
            // Takes the paste back outside the timed part, so each round pastes into a document of
            // n items and not a growing one.
            qvh::UndoHistory(w.document->GetDataBase()).Undo();
        }
        const double base = Best(repeat, [&] {
            const auto t0 = Clock::now();
            // Two copies, one for the copy to the scrap and one for the paste.
            std::vector<PlainItem> scrapCopy(plain.begin(), plain.end());
            std::vector<PlainItem> pasted(scrapCopy.begin(), scrapCopy.end());
            volatile size_t keep = pasted.size();
            (void)keep;
            return Ms(Clock::now() - t0);
        });
        std::printf("%8d %8.2fms %8.2fms %8.3fms %10.2fus\n", n, copy, paste, base, (copy + paste) * 1000 / n);
        qvh::CloseDocument(w.document);
    }

    // --- step and repeat --------------------------------------------------
    std::printf("\nstep and repeat of one rectangle\n%8s %10s %10s %12s\n", "copies", "repeat", "plain", "us/copy");
    for (int n = std::max(8, items / 8); n <= items; n *= 2) {
        std::vector<PlainItem> plain;
        Window w;
        if (!Open(MakeDocument(1, false, &plain), &w)) return 1;
        InterfacePtr<IStepAndRepeatSuite> suite = Suite<IStepAndRepeatSuite>(w, IID_ISTEPANDREPEATSUITE);
        const UIDList all = w.Items();
        const ZQReal offset[2] = {0.5, 0.5};
        double time = 1e30;
        for (int r = 0; r < repeat; ++r) {
            // The original rectangle is selected anew, so each round repeats the same single item.
            w.select->SelectPageItems(all, Selection::kReplace, Selection::kDontScroll);
            const auto t0 = Clock::now();
            const ErrorCode result = suite->StepAndRepeat(offset, n, -1, 0);
            time = std::min(time, Ms(Clock::now() - t0));
            if (result != kSuccess) std::fprintf(stderr, "editing_bench: step and repeat failed\n");
            qvh::UndoHistory(w.document->GetDataBase()).Undo();
        }
        const double base = Best(repeat, [&] {
            const auto t0 = Clock::now();
            std::vector<PlainItem> copies;
            for (int k = 1; k <= n; ++k) {
                PlainItem c = plain[0];
                // The k-th copy moves by k steps of 0.5, matching the offset given to the suite:
                // copy 3 lies 1.5 right and down.
                c.left += k * 0.5, c.right += k * 0.5, c.top += k * 0.5, c.bottom += k * 0.5;
                copies.push_back(c);
            }
            volatile size_t keep = copies.size();
            (void)keep;
            return Ms(Clock::now() - t0);
        });
        std::printf("%8d %8.2fms %8.3fms %10.2fus\n", n, time, base, time * 1000 / n);
        qvh::CloseDocument(w.document);
    }

    // --- the stacking-order step -------------------------------------------
    std::printf("\nselect the item above, on a dense spread\n%8s %12s %12s %10s %12s %12s\n", "items", "at a point",
                "every item", "plain", "us/item", "growth");
    double previous = 0;
    int previousN = 0;
    for (int n = std::max(8, dense / 8); n <= dense; n *= 2) {
        std::vector<PlainItem> plain;
        Window w;
        if (!Open(MakeDocument(n, true, &plain), &w)) return 1;
        InterfacePtr<IZOrderSelectionSuite> zorder = Suite<IZOrderSelectionSuite>(w, IID_IZORDERSELECTIONSUITE);
        const UIDList all = w.Items();
        // Under (850, 850) of the spread every rectangle lies.
        const ZQRect bounds = qvhost::SpreadBounds(w.document).at(0);
        // Measured from the spread's corner, to match the baseline's 850 in page coordinates. With
        // 5000 items the left edges run from 100 to 298 and the tops from 100 to 198, while right
        // and bottom edges start at 900, so 850 is inside them all. Tops pass 850 only beyond
        // 37,600 items.
        const ZQPoint point{bounds.left + 850, bounds.top + 850};
        const ZQRect none{};
        const UIDList middle(all.GetDataBase(), all.At(n / 2));
        const double atPoint = Best(repeat, [&] {
            // SelectAbove moves the selection, so each round must start from the middle item
            // again; otherwise the rounds would climb the stack and measure different steps.
            w.select->SelectPageItems(middle, Selection::kReplace, Selection::kDontScroll);
            const auto t0 = Clock::now();
            zorder->SelectAbove(w.view, 0, point, none);
            return Ms(Clock::now() - t0);
        });
        const double every = Best(repeat, [&] {
            w.select->SelectPageItems(middle, Selection::kReplace, Selection::kDontScroll);
            const auto t0 = Clock::now();
            zorder->SelectAbove(w.view, 0, kUnsetZOrderPoint, none);
            return Ms(Clock::now() - t0);
        });
        const double base = Best(repeat, [&] {
            const auto t0 = Clock::now();
            std::vector<size_t> under;
            for (size_t i = 0; i < plain.size(); ++i)
                if (850 >= plain[i].left && 850 <= plain[i].right && 850 >= plain[i].top && 850 <= plain[i].bottom)
                    under.push_back(i);
            // Finds the middle item's place among the hits, then takes the next one. As every
            // rectangle is hit, n = 5000 finds 2500 and yields 2501.
            size_t at = 0;
            while (at < under.size() && under[at] != static_cast<size_t>(n / 2)) ++at;
            volatile size_t above = at + 1 < under.size() ? under[at + 1] : 0;
            (void)above;
            return Ms(Clock::now() - t0);
        });
        const double perItem = atPoint * 1000 / n;
        std::printf("%8d %10.2fms %10.2fms %8.3fms %10.2fus", n, atPoint, every, base, perItem);
        // Compares the cost per item at the point with the previous size. As n doubles, about
        // x1.00 means the step grows linearly and about x2.00 quadratically. The first row has
        // nothing to compare with.
        if (previousN) std::printf("   x%.2f per item for x%d items", perItem / previous, n / previousN);
        std::printf("\n");
        previous = perItem;
        previousN = n;
        qvh::CloseDocument(w.document);
    }
    return 0;
}
