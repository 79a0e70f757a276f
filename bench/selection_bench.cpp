// selection_bench: how long a layout window takes to show and to take away
// the selection of many page items, and how the cost grows with their number.
//
// It loads the plug-ins as qvhost does, opens a document of one spread
// holding a grid of N rectangles in a layout window, and gives the view's
// selection one layout concrete selection (the plug-in's highlighter and
// selection box over a plain list of items). For each N it measures:
//   - select: the items enter the selection and the highlighter marks what
//     their handles cover in the view's overlay (the highlight message);
//   - paint: the window painted, the handles of the N items drawn into the
//     foreground over the content;
//   - deselect and its paint: the same areas marked again and painted back;
//   - the baseline: a plain cairo program drawing the same outlines and
//     handle squares (4 + 8 per item) into an image of the window's size.
// The goal: selecting or deselecting 10,000 items and redrawing within 100
// ms, the cost growing no faster than n log n.
//
//   selection_bench [--items N] [--repeat R]
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "doc/database.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/page_item.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "runtime/alloc.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "sel/selection_messages.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/selection_box.h"
#include "win/presentation.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr ClassID kBenchCSBBoss{0xF0EF81};
constexpr ImplementationID kBenchTargetImpl{0xF0EF81};
constexpr ImplementationID kBenchPointsImpl{0xF0EF82};
constexpr ImplementationID kBenchManagerImpl{0xF0EF83};
constexpr PluginID kBenchPlugin{0xF0EF81};

class BenchTarget : public CZQUnknown<ILayoutTarget>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void AddItems(const UIDList& items) override { fItems = items; }
    void RemoveItem(UID) override {}
    void RemoveAll() override { fItems.Clear(); }
    UIDList GetItemList(int32_t, int32_t) const override { return fItems; }
    void KeepOnly(UID) override {}
    void SetItemList(const UIDList& items) override { fItems = items; }
    UIDList GetNarrowedItemList(const std::vector<uint32_t>&) const override { return fItems; }
    void GetItemChanges(UIDList*, UIDList*) const override {}
    void SetSelectionManager(ISelectionManager*) override {}
    bool16 IsItemSelected(UID item) const override { return fItems.Contains(item); }
    void ItemListChanged() override {}
    bool16 HasItems() const override { return !fItems.IsEmpty(); }
    UIDRef GetKeyObject() const override { return {}; }
    void SetKeyObject(const UIDRef&) override {}
    UIDList fItems;
};

class BenchPoints : public CZQUnknown<IPathPointSelection>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetPathSelectionMode(bool16) override {}
    bool16 GetPathSelectionMode() const override { return 0; }
    ErrorCode SelectPathSelectionList(const PathSelectionList&) override { return kSuccess; }
    ErrorCode SelectAllPoints(const UIDList&) override { return kSuccess; }
    ErrorCode ReplacePathSelection(const PathSelectionList&) override { return kSuccess; }
    ErrorCode ReplaceByItems(const UIDList&) override { return kSuccess; }
    ErrorCode SelectItemPoints(const UIDRef&, const std::vector<PointSelector>&) override { return kSuccess; }
    ErrorCode DeselectItemPoints(const UIDRef&, const std::vector<PointSelector>&) override { return kSuccess; }
    ErrorCode DeselectPointsOfItems(const UIDList&) override { return kSuccess; }
    ErrorCode DeselectAll() override { return kSuccess; }
    bool16 IsEmpty() const override { return 1; }
    bool16 HasSelectedPoints(const UIDRef&) const override { return 0; }
    bool16 IsPointSelected(const UIDRef&, const PointSelector&) const override { return 0; }
    void GetItemsWithSelectedPoints(UIDList*) const override {}
    void GetSelectedPoints(const UIDRef&, std::vector<PointSelector>*) const override {}
    const PathSelectionList* GetPathSelectionList() const override { return nullptr; }
    bool16 IsAnchorSelected(const UIDRef&, int32_t) const override { return 0; }
    bool16 TakesNoPoints(const UIDRef&) const override { return 0; }
    void SetSelectionManager(ISelectionManager*) override {}
};

class BenchManager : public CZQUnknown<ISelectionManager>, public qvh::HostAllocated {
public:
    explicit BenchManager(IZQUnknown* boss) : CZQUnknown(boss), fCSB(CreateObject(kBenchCSBBoss, IID_IZQUNKNOWN)) {}
    void SetConcreteSelectionClasses(const std::vector<ClassID>&) override {}
    bool16 SelectionExists(const ClassID& c, int32) const override {
        InterfacePtr<ILayoutTarget> target(fCSB.get(), IID_ILAYOUTTARGET);
        return (c.Get() == 0 || c == kConcreteLayoutSelectionBoss) && target && target->HasItems();
    }
    IZQUnknown* QueryConcreteSelectionBoss(const ClassID& c) override {
        if (c != kConcreteLayoutSelectionBoss || !fCSB) return nullptr;
        fCSB->AddRef();
        return fCSB.get();
    }
    InterfacePtr<IZQUnknown> fCSB;
};

template <typename T>
void Register(IObjectModel* om, ImplementationID id) {
    om->RegisterImplementation(kBenchPlugin, id, &CreateImplementation<T>, &DestroyImplementation<T>,
                               &SizeOfImplementation<T>, nullptr, nullptr, nullptr);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Best(int repeat, const std::function<double()>& run) {
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) best = std::min(best, run());
    return best;
}

// The plain program: the same outlines and squares straight into an image.
double PlainDrawing(int width, int height, const std::vector<ZQRect>& windowBoxes) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const auto start = Clock::now();
    cairo_set_source_rgb(cr, 0.31, 0.6, 1.0);
    cairo_set_line_width(cr, 1);
    for (const ZQRect& b : windowBoxes) cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
    cairo_stroke(cr);
    for (const ZQRect& b : windowBoxes) {
        const double xs[3] = {b.left, (b.left + b.right) / 2, b.right}, ys[3] = {b.top, (b.top + b.bottom) / 2, b.bottom};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != 1 || j != 1) cairo_rectangle(cr, std::floor(xs[i]) - 2.5, std::floor(ys[j]) - 2.5, 5, 5);
    }
    cairo_fill(cr);
    cairo_surface_flush(surface);
    const double ms = Ms(Clock::now() - start);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    int maxItems = 10000, repeat = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--items" && i + 1 < argc) maxItems = std::max(8, std::atoi(argv[++i]));
        else if (arg == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: selection_bench [--items N] [--repeat R]\n");
            return 2;
        }
    }
    qvh::HostConfig config;
    config.printAssertions = false;
    qvh::Host host(config);
    for (auto& report : host.LoadPlugins(qvh::DefaultPluginFolder()))
        if (!report.loaded) std::fprintf(stderr, "selection_bench: %s not loaded: %s\n", report.file.c_str(), report.reason.c_str());
    host.RunStartupServices();

    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    Register<BenchTarget>(om.get(), kBenchTargetImpl);
    Register<BenchPoints>(om.get(), kBenchPointsImpl);
    Register<BenchManager>(om.get(), kBenchManagerImpl);
    std::vector<qvh::InterfaceEntry> manager = qvh::BossDefinitions::Resolve(kAbstractSelectionBoss);
    for (auto& entry : manager)
        if (entry.iid == IID_ISELECTIONMANAGER) entry.impl = kBenchManagerImpl;
    qvh::test::ScopedBossDefinitions bosses(
        {{kBenchCSBBoss,
          std::nullopt,
          {{IID_ILAYOUTTARGET, kBenchTargetImpl},
           {IID_IPATHPOINTSELECTION, kBenchPointsImpl},
           {IID_ISELECTIONHIGHLIGHTER, kLayoutSelectionHighlighterImpl},
           {IID_ISELECTIONBOXHANDLESHAPESUITE, kSelectionBoxHandleShapeSuiteLayoutCSBImpl}}},
         {kAbstractSelectionBoss, std::nullopt, manager}});

    // A grid of rectangles on one large page: 100 a row, 10 units apart.
    const int columns = 100;
    const int rows = (maxItems + columns - 1) / columns;
    IDocument* document = qvh::model::NewDocument("Selection");
    UIDList all;
    {
        qvh::model::BuildingScope building(document);
        const UID layer = qvh::model::AddLayer(document, "Layer 1");
        qvh::model::SpreadSpec spread;
        const UID spreadUID = qvh::model::AddSpread(document, spread);
        qvh::model::PageSpec page;
        page.size = {columns * 10.0 + 20, rows * 10.0 + 20};
        qvh::model::AddPage(document, spreadUID, page);
        const UID parent = qvh::model::SpreadLayerFor(document, spreadUID, layer, false);
        all = UIDList(document->GetDataBase());
        for (int i = 0; i < maxItems; ++i) {
            qvh::model::ItemSpec item;
            item.kind = "rect";
            const double x = 10 + (i % columns) * 10.0, y = 10 + (i / columns) * 10.0;
            item.bounds = {x, y, x + 7, y + 7};
            all.Append(qvh::model::AddItem(document, parent, item));
        }
    }
    IDocumentPresentation* window = qvhost::OpenLayoutWindow(document);
    IControlView* view = qvhost::FrontLayoutView(window);
    qelui::ui::UI_Window* ui = qvhost::UIWindowOf(window);
    if (!window || !view || !ui) {
        std::fprintf(stderr, "selection_bench: no layout window\n");
        return 1;
    }
    std::vector<ZQRect> spreads = qvhost::SpreadBounds(document);
    qvhost::ShowSpread(view, spreads.at(0), true);
    qvhost::PaintWholeViewAgain(view, ui);

    InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryViewSelectionManager(view));
    auto* bench = dynamic_cast<BenchManager*>(selection.get());
    if (!bench) {
        std::fprintf(stderr, "selection_bench: the view's selection is not the bench's\n");
        return 1;
    }
    InterfacePtr<ILayoutTarget> target(bench->fCSB.get(), IID_ILAYOUTTARGET);
    InterfacePtr<ISelectionHighlighter> highlighter(bench->fCSB.get(), IID_ISELECTIONHIGHLIGHTER);
    auto highlight = [&](const UIDList& deselected, const UIDList& selected) {
        LayoutSelectionHighlightMessage payload(deselected, selected, 0, 0);
        SelectionHighlightMessage message(kConcreteLayoutSelectionBoss, &payload);
        highlighter->Highlight(view, &message);
    };

    std::printf("selection_bench: %d rectangles, view %.0f %% zoom, best of %d\n", maxItems,
                view->GetContentToWindowMatrix().a * 100, repeat);
    std::printf("%8s %10s %10s %10s %10s %10s %10s %12s\n", "items", "select", "paint", "deselect", "paint",
                "total", "plain", "us/item");
    const ZQMatrix toWindow = view->GetContentToWindowMatrix();
    double previousPerItem = 0;
    int previousN = 0;
    for (int n = std::max(8, maxItems / 8); n <= maxItems; n *= 2) {
        UIDList items(document->GetDataBase());
        for (int i = 0; i < n; ++i) items.Append(all.At(i));
        double select = 1e30, paint = 1e30, deselect = 1e30, repaint = 1e30;
        for (int r = 0; r < repeat; ++r) {
            auto t0 = Clock::now();
            target->SetItemList(items);
            highlight(UIDList(document->GetDataBase()), items);
            auto t1 = Clock::now();
            qvhost::PaintNow(ui);
            auto t2 = Clock::now();
            target->RemoveAll();
            highlight(items, UIDList(document->GetDataBase()));
            auto t3 = Clock::now();
            qvhost::PaintNow(ui);
            auto t4 = Clock::now();
            select = std::min(select, Ms(t1 - t0));
            paint = std::min(paint, Ms(t2 - t1));
            deselect = std::min(deselect, Ms(t3 - t2));
            repaint = std::min(repaint, Ms(t4 - t3));
        }
        std::vector<ZQRect> boxes;
        for (int i = 0; i < n; ++i) {
            const double x = 10 + (i % columns) * 10.0, y = 10 + (i / columns) * 10.0;
            boxes.push_back(toWindow.Transform(ZQRect{x, y, x + 7, y + 7}));
        }
        const double plain = Best(repeat, [&] { return PlainDrawing(static_cast<int>(ui->GetSize().x), static_cast<int>(ui->GetSize().y), boxes); });
        const double total = select + paint + deselect + repaint;
        const double perItem = total * 1000 / n;
        std::printf("%8d %8.2fms %8.2fms %8.2fms %8.2fms %8.2fms %8.2fms %10.2fus", n, select, paint, deselect, repaint,
                    total, plain, perItem);
        if (previousN) std::printf("  (x%.2f per item for x%d items)", perItem / previousPerItem, n / previousN);
        std::printf("\n");
        previousPerItem = perItem;
        previousN = n;
    }
    return 0;
}
