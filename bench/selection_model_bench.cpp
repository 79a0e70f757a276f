// selection_bench: the layout selection at scale. It prints, for growing
// counts, the time to select and to deselect n items through the layout
// selection suite (each an undoable change with its highlight message and
// its broadcast), the time the selection-data suite takes to combine the
// view region of n selected items, and the text-cache rebuild after adding
// one text frame to a selection of n. Beside each, the baseline a plain
// program would reach: keeping the same selection in a vector with a hash
// set; combining the same rectangles with the region library directly;
// adding one rectangle (no text) to a selection of n rectangles.
// Selecting grows no worse than n log n when the time per item stays level
// from a quarter of the count to the whole; the rebuild is incremental when
// its time stays level whatever the selection's size.
//
//   selection_bench [--count N]   (N the largest count, default 10000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "files/resource_file.h"
#include "host/host.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "sel/concrete_selection.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "sel/text_focus.h"
#include "widgets/control_view.h"
#include "widgets/widget_ids.h"
#include "win/regions.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the clock at the moment of the call, so work done after it, such as freeing a result,
// stays out of the measured time.
double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The best of a few runs of `work`, in milliseconds.
template <typename Work>
double Best(int runs, Work work) {
    // The start value is larger than any real time, so the first run replaces it. Each `work`
    // times itself and returns the figure, which lets it set up and clean up untimed; the unit is
    // whatever it returns, microseconds in the case of addOne.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, work());
    return best;
}

// One scene, built for the largest count, serves every smaller count too. `document` and `db` are
// plain pointers: main closes the document at its end. Entry i of `rects` and entry i of `frames`
// lie in the same grid cell.
struct Scene {
    IDocument* document = nullptr;
    IDataBase* db = nullptr;
    UIDList rects, frames;
    UID story{0};
};

// `n` rectangles on a grid and `n` text frames on one spread.
Scene Build(int n) {
    Scene scene;
    scene.document = qvh::model::NewDocument("Bench");
    // Lives until the function returns, so every addition below and the stacking at the end happen
    // within it.
    qvh::model::BuildingScope building(scene.document);
    UID layer = qvh::model::AddLayer(scene.document, "Layer 1");
    UID spread = qvh::model::AddSpread(scene.document, {});
    qvh::model::PageSpec page;
    page.size = {6000, 6000};
    qvh::model::AddPage(scene.document, spread, page);
    UID parent = qvh::model::SpreadLayerFor(scene.document, spread, layer, false);
    scene.db = ::GetDataBase(scene.document);
    scene.rects = UIDList(scene.db);
    scene.frames = UIDList(scene.db);
    UID story = scene.story = qvh::model::AddStory(scene.document, "Text");
    for (int i = 0; i < n; ++i) {
        // A grid of 100 columns, 50 apart: item 250 lands at x = 10 + 50 * 50 = 2510, y = 10 + 2 *
        // 50 = 110. The 6000 page holds 120 such rows, or 12000 items.
        const ZQReal x = 10 + (i % 100) * 50, y = 10 + (i / 100) * 50;
        qvh::model::ItemSpec rect;
        rect.kind = "rect";
        rect.bounds = {x, y, x + 40, y + 40};
        scene.rects.Append(qvh::model::AddItem(scene.document, parent, rect));
        qvh::model::ItemSpec text;
        text.kind = "text";
        text.bounds = {x + 5, y + 5, x + 35, y + 35};
        // All frames share one story, which is why main can ask a single focus manager for the
        // count.
        text.story = story;
        scene.frames.Append(qvh::model::AddItem(scene.document, parent, text));
    }
    qvh::model::StackSpreads(scene.document);
    return scene;
}

// `n` must not exceed the list's length, as nothing here checks it. The callers pass at most
// `largest`, the length of both lists.
UIDList First(const UIDList& list, int n) {
    UIDList part(list.GetDataBase());
    for (int i = 0; i < n; ++i) part.Append(list.At(i));
    return part;
}

} // namespace

int main(int argc, char** argv) {
    int largest = 10000;
    // Stops one short of the last argument so that argv[i + 1] exists; a trailing --count and
    // unknown arguments are passed over. The floor of 4 keeps largest / 4 at 1 or more, and the
    // loops below divide by that count.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--count") == 0) largest = std::max(4, std::atoi(argv[i + 1]));
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    for (auto& r : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!r.loaded) std::fprintf(stderr, "selection_bench: %s: not loaded: %s\n", r.file.c_str(), r.reason.c_str());
    Scene scene = Build(largest);
    InterfacePtr<ISelectionManager> manager(CreateObject2<ISelectionManager>(kAbstractSelectionBoss));
    if (!manager) return 1;
    // The manager is created on its own, not taken from a window, so it is handed the database
    // that the UIDs of the scene belong to.
    manager->SetDataBase(scene.db);
    const UID story = scene.story;
    InterfacePtr<ILayoutSelectionSuite> suite(manager.get(), IID_ILAYOUTSELECTIONSUITE);
    InterfacePtr<IConcreteSelection> csb(manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
    InterfacePtr<ISelectionDataSuite> data(csb.get(), IID_ISELECTIONDATASUITE);
    InterfacePtr<ILayoutTarget> target(csb.get(), IID_ILAYOUTTARGET);
    InterfacePtr<ITextSelectionTarget> text(csb.get(), IID_ITEXTSELECTIONTARGET);
    InterfacePtr<IControlView> view(CreateObject2<IControlView>(kHostControlViewBoss));
    // The suite, the data suite and the view are used without another test from here on, so a
    // missing one has to end the run now.
    if (!suite || !data || !target || !text || !view) {
        std::fprintf(stderr, "selection_bench: the layout selection is missing a part\n");
        return 1;
    }
    const int counts[] = {largest / 4, largest / 2, largest};

    std::printf("select and deselect n items (layout selection suite; baseline: a vector and a hash set)\n");
    std::printf("%8s %12s %12s %14s %14s %12s\n", "n", "select ms", "deselect ms", "select us/item",
                "baseline ms", "ratio");
    for (int n : counts) {
        const UIDList items = First(scene.rects, n);
        double select = 0, deselect = 0;
        // Best keeps the select time that the lambda returns; the deselect time leaves through the
        // captured variable, where 0 means no run yet. The two minima may therefore come from
        // different runs. The untimed DeselectAll makes each run start with nothing selected.
        select = Best(3, [&] {
            suite->DeselectAll();
            auto t = Clock::now();
            suite->SelectPageItems(items, Selection::kReplace, 0);
            double ms = Ms(t);
            t = Clock::now();
            suite->DeselectAll();
            deselect = deselect == 0 ? Ms(t) : std::min(deselect, Ms(t));
            return ms;
        });
        const double baseline = Best(3, [&] {
            auto t = Clock::now();
            std::vector<UID> kept;
            std::unordered_set<UID> index;
            for (UID uid : items.Items())
                if (index.insert(uid).second) kept.push_back(uid);
            // The volatile write makes the result count as used, so the optimizer has less freedom
            // to drop the work being timed. Clearing both containers is part of the time.
            volatile size_t sink = kept.size();
            (void)sink;
            kept.clear();
            index.clear();
            return Ms(t);
        });
        // Milliseconds times 1000 over n gives microseconds per item: 20 ms for 10000 items is 2
        // us. The lower bound on the baseline prevents a division by zero.
        std::printf("%8d %12.2f %12.2f %14.3f %14.3f %12.1f\n", n, select, deselect, 1000.0 * select / n, baseline,
                    select / std::max(baseline, 1e-6));
    }

    std::printf("\nthe view region of n selected items (selection-data suite; baseline: the region library alone)\n");
    std::printf("%8s %12s %16s %16s\n", "n", "suite ms", "pairwise ms", "one by one ms");
    for (int n : counts) {
        suite->SelectPageItems(First(scene.rects, n), Selection::kReplace, 0);
        const double suiteMs = Best(3, [&] {
            // The returned region belongs to the caller, so each run deletes its own, after the
            // clock has been read.
            auto t = Clock::now();
            HRGN region = data->GetSelectionViewRegion(view.get());
            double ms = Ms(t);
            DeleteObject(region);
            return ms;
        });
        std::vector<RECT> rects;
        for (int i = 0; i < n; ++i) {
            // The same grid formula as in Build, in whole numbers. Change both together, or the
            // baseline no longer combines the same rectangles.
            const int x = 10 + (i % 100) * 50, y = 10 + (i / 100) * 50;
            rects.push_back({x, y, x + 40, y + 40});
        }
        const double pairwise = Best(3, [&] {
            auto t = Clock::now();
            std::vector<HRGN> regions;
            for (const RECT& r : rects) regions.push_back(CreateRectRgnIndirect(&r));
            // Merges neighbours round by round, so 5 regions become 3, then 2, then 1. The left
            // region of a pair takes in the right one, which is deleted at once; a single region
            // is left to delete at the end.
            while (regions.size() > 1) {
                std::vector<HRGN> next;
                for (size_t i = 0; i + 1 < regions.size(); i += 2) {
                    CombineRgn(regions[i], regions[i], regions[i + 1], RGN_OR);
                    DeleteObject(regions[i + 1]);
                    next.push_back(regions[i]);
                }
                // With an odd number the last region has no partner and moves to the next round
                // unchanged; without this its rectangle would be lost from the union.
                if (regions.size() % 2) next.push_back(regions.back());
                regions.swap(next);
            }
            double ms = Ms(t);
            DeleteObject(regions.front());
            return ms;
        });
        // Here every rectangle is joined to the one growing region, n unions in a row. It is run
        // once, not three times.
        const double oneByOne = Best(1, [&] {
            auto t = Clock::now();
            HRGN all = CreateRectRgn(0, 0, 0, 0);
            for (const RECT& r : rects) {
                HRGN part = CreateRectRgnIndirect(&r);
                CombineRgn(all, all, part, RGN_OR);
                DeleteObject(part);
            }
            double ms = Ms(t);
            DeleteObject(all);
            return ms;
        });
        std::printf("%8d %12.2f %16.2f %16.2f\n", n, suiteMs, pairwise, oneByOne);
    }
    suite->DeselectAll();

    std::printf("\nadding one text frame to a selection of n text frames, the text cache rebuilt from the change;\n"
                "baseline: adding one rectangle to a selection of n rectangles (no text)\n");
    std::printf("%8s %16s %16s %14s %10s\n", "n", "text frame us", "rectangle us", "the cache us", "focuses");
    // The counts stop at half because addOne takes the item at index n, which must exist and lie
    // outside the first n.
    const int halfCounts[] = {largest / 8, largest / 4, largest / 2};
    InterfacePtr<ITextFocusManager> focuses(UIDRef(scene.db, story), IID_ITEXTFOCUSMANAGER);
    auto addOne = [&](const UIDList& all, int n) {
        suite->SelectPageItems(First(all, n), Selection::kReplace, 0);
        const UIDList one(scene.db, all.At(n));
        // The added item is taken out again after the clock is read, so all seven runs add to a
        // selection of the same n items.
        return Best(7, [&] {
            auto t = Clock::now();
            suite->SelectPageItems(one, Selection::kAddTo, 0);
            double us = 1000.0 * Ms(t);
            suite->DeselectPageItems(one);
            return us;
        });
    };
    for (int n : halfCounts) {
        const double withText = addOne(scene.frames, n);
        // Must be read before the rectangles are measured, since that replaces the selection of
        // text frames. The extra frame is already deselected, so the count is for n frames; -1
        // means the story gave no focus manager.
        const int focusCount = focuses ? focuses->CountFocuses() : -1;
        const double withoutText = addOne(scene.rects, n);
        // The cache column is a difference, not a measurement of its own: 30 us with text and 22
        // us without are shown as 8. Noise can push it below zero.
        std::printf("%8d %16.2f %16.2f %14.2f %10d\n", n, withText, withoutText, withText - withoutText, focusCount);
    }
    // Empties the selection while the document that its items belong to is still open.
    suite->DeselectAll();
    target.reset();
    text.reset();
    data.reset();
    csb.reset();
    suite.reset();
    manager.reset();
    view.reset();
    qvh::CloseDocument(scene.document);
    return 0;
}
