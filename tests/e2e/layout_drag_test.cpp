// Dragging page items in a layout window opened as qvhost opens one, on the
// samples: the press goes to the tracker the factory gives for the view and
// the active tool, here the generic page-item move tracker (the selection
// trackers hand a press on selected items to the same move), and the
// moves, the release and Escape are played through the window's input as
// qvhost plays them. The document, its undo history and the window's pixels
// are checked after every step; the pixels against a drawing of the whole
// view from scratch (no spread recording and no item graphic kept), byte
// for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "doc/item_drawing_cache.h"
#include "ids/host_class_ids.h"
#include "layout_window_driver.h"
#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "runtime/event_loop.h"
#include "sel/selection.h"
#include "sel/selection_ids.h"
#include "sel/selection_suites.h"
#include "testkit/picture.h"
#include "testkit/testkit.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "widgets/panorama.h"
#include "widgets/tools.h"
#include "tracking/tracking.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "testkit/host_hooks.h"

namespace {

constexpr ZQPoint kWindowSize{900, 700};

std::string Sample(const std::string& name) { return std::string(QV_TEST_SAMPLES_DIR) + "/" + name; }

// The pixels the view shows in its window.
std::vector<uint8_t> ViewPixels(IControlView* view) {
    qelui::ui::UI_Window* ui = qelui::ui::UI_Window::FindForView(view);
    if (!ui || !view) return {};
    cairo_surface_t* surface = ui->GetSurface();
    cairo_surface_flush(surface);
    const RECT box = view->GetBBox();
    // The last row and column lie under the scroll bars' edge.
    return qvh::test::PixelBytes(surface, box.left, box.top, box.right - 1, box.bottom - 1);
}

// How many pixels differ, and where, for the failure message (rows of `width` pixels).
std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    if (a.size() != b.size()) return "sizes differ";
    size_t count = 0;
    int left = width, top = 1 << 30, right = -1, bottom = -1;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        if (std::memcmp(&a[i], &b[i], 4) == 0) continue;
        ++count;
        const int x = int(i / 4) % width, y = int(i / 4) / width;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    return std::to_string(count) + " pixels differ, within (" + std::to_string(left) + ", " + std::to_string(top) +
           ") - (" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

class LayoutDragTest : public qvh::test::HostTest, public ::testing::WithParamInterface<const char*> {
public:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(qelui::ui::UI_Window::SetDefaultScaleFactor(1.0f));
        const auto report = host().LoadPlugin(std::string(QV_TEST_PLUGIN_DIR) + "/LayoutUI.vpln");
        ASSERT_TRUE(report.loaded) << report.reason;
        host().RunStartupServices();
        std::string error;
        fDocument = qvh::OpenDocument(Sample(GetParam()), &error);
        ASSERT_NE(fDocument, nullptr) << error;
        fWindow = qvhost::OpenLayoutWindow(fDocument);
        ASSERT_NE(fWindow, nullptr);
        if (DocumentPresentation* base = DocumentPresentation::From(fWindow)) base->SetSize(kWindowSize);
        Settle();
        fInput = std::make_unique<qvh::WindowInput>(*qvhost::UIWindowOf(fWindow));
        // A press with the active tool starts the generic item move tracker.
        Utils<IToolboxUtils> toolbox;
        InterfacePtr<ITool> tool(toolbox ? toolbox->QueryActiveTool(kMainToolType) : nullptr);
        ASSERT_NE(tool, nullptr);
        InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
        ASSERT_NE(factory, nullptr);
        factory->InstallTracker(kLayoutWidgetBoss, ::GetClass(tool.get()), kGenericItemDDMoveTrackerBoss);
    }
    void TearDown() override {
        fInput.reset();
        if (fDocument) qvh::CloseDocument(fDocument);
        HostTest::TearDown();
    }

    void Settle() {
        host().GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(qvhost::UIWindowOf(fWindow));
    }
    IControlView* View() const { return qvhost::FrontLayoutView(fWindow); }
    IDataBase* DB() const { return fDocument->GetDataBase(); }

    // The top-level page items (not guides) on visible, unlocked layers of
    // the spread that has most of them, in drawing order; the view is
    // brought to that spread.
    std::vector<UID> Items() {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        std::vector<UID> best;
        int32 bestSpread = 0;
        for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
            std::vector<UID> items;
            InterfacePtr<IHierarchy> spread(
                static_cast<IHierarchy*>(DB()->Instantiate(spreads->GetNthSpreadUID(s), IID_IHIERARCHY)));
            for (int32 l = 0; spread && l < spread->GetChildCount(); ++l) {
                const UID layerUID = spread->GetChildUID(l);
                InterfacePtr<ISpreadLayer> layerData(static_cast<ISpreadLayer*>(DB()->Instantiate(layerUID, IID_ISPREADLAYER)));
                InterfacePtr<IDocumentLayer> documentLayer(
                    layerData ? static_cast<IDocumentLayer*>(DB()->Instantiate(layerData->GetDocLayerUID(), IID_IDOCUMENTLAYER))
                              : nullptr);
                if (!layerData || layerData->IsGuideLayer() || !documentLayer || !documentLayer->IsVisible() ||
                    documentLayer->IsLocked())
                    continue;
                InterfacePtr<IHierarchy> layer(static_cast<IHierarchy*>(DB()->Instantiate(layerUID, IID_IHIERARCHY)));
                // A press at the centre of an open path would miss it.
                for (int32 i = 0; layer && i < layer->GetChildCount(); ++i)
                    if (!IsOpenPath(layer->GetChildUID(i))) items.push_back(layer->GetChildUID(i));
            }
            if (items.size() > best.size()) best = items, bestSpread = s;
        }
        qvhost::ShowSpread(View(), qvhost::SpreadBounds(fDocument)[static_cast<size_t>(bestSpread)], true);
        Settle();
        return best;
    }
    bool IsOpenPath(UID item) {
        InterfacePtr<IPathGeometry> path(static_cast<IPathGeometry*>(DB()->Instantiate(item, IID_IPATHGEOMETRY)));
        for (int32 p = 0; path && p < path->GetNumPaths(); ++p)
            if (path->IsPathOpen(p)) return true;
        return false;
    }
    // A point of the item in the window: a little left of and above its
    // centre, in a text frame's first column, within an ellipse.
    ZQPoint WindowPointOf(UID item) {
        InterfacePtr<IGeometry> geometry(static_cast<IGeometry*>(DB()->Instantiate(item, IID_IGEOMETRY)));
        InterfacePtr<ITransform> transform(static_cast<ITransform*>(DB()->Instantiate(item, IID_ITRANSFORM)));
        const ZQRect box = transform->GetInnerToPasteboardMatrix().Transform(geometry->GetPathBoundingBox());
        ZQPoint point{box.left + (box.right - box.left) * 0.3, box.top + (box.bottom - box.top) * 0.35};
        View()->ContentToWindowTransform(point);
        return point;
    }
    ZQMatrix Placement(UID item) {
        InterfacePtr<ITransform> transform(static_cast<ITransform*>(DB()->Instantiate(item, IID_ITRANSFORM)));
        return transform->GetInnerToPasteboardMatrix();
    }
    ZQReal Scale() {
        InterfacePtr<IPanorama> panorama(View(), IID_IPANORAMA);
        return panorama->GetXScaleFactor(1);
    }
    // The item becomes the view's selection; its spread becomes the view's
    // current spread first, as a click on that spread makes it.
    void Select(UID item) {
        InterfacePtr<IHierarchy> hierarchy(static_cast<IHierarchy*>(DB()->Instantiate(item, IID_IHIERARCHY)));
        InterfacePtr<ILayoutCmdTarget> target(View(), IID_ILAYOUTCONTROLDATA);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
        InterfacePtr<ILayoutCmdData>(command.get(), IID_ILAYOUTCMDDATA)->Set(::GetUIDRef(fDocument), target.get());
        command->SetItemList(UIDList(DB(), hierarchy->GetSpreadUID()));
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        Utils<ISelectionUtils> selections;
        InterfacePtr<ISelectionManager> manager(selections->QueryViewSelectionManager(View()));
        InterfacePtr<ILayoutSelectionSuite> suite(
            static_cast<ILayoutSelectionSuite*>(manager->QuerySuite(IID_ILAYOUTSELECTIONSUITE)));
        ASSERT_NE(suite, nullptr);
        suite->SelectPageItems(UIDList(DB(), item), Selection::kReplace, Selection::kDontScroll);
        Settle();
    }

    void Press(ZQPoint at) { fInput->Press(qvh::WindowInput::Button::kLeft, at, {}, Tick()), Settle(); }
    void MoveTo(ZQPoint at, bool shift = false) {
        qvh::InputModifiers modifiers;
        modifiers.shift = shift;
        fInput->Move(at, modifiers, true, Tick());
        Settle();
    }
    void Release(ZQPoint at) { fInput->Release(qvh::WindowInput::Button::kLeft, at, {}, Tick()), Settle(); }
    void Escape() {
        fInput->Key(true, kVirtualKeyEscape, 0x1B, {}, Tick());
        fInput->Key(false, kVirtualKeyEscape, 0x1B, {}, Tick());
        Settle();
    }
    int64_t Tick() { return fTime += 700; }   // presses far apart: never a double click

    // Every spread's recording and every item's kept graphic are dropped:
    // the next drawing records everything from the document.
    void ForgetEveryDrawing() {
        qvhost::ForgetSpreadGraphics(fDocument);
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
            InterfacePtr<IHierarchy> spread(
                static_cast<IHierarchy*>(DB()->Instantiate(spreads->GetNthSpreadUID(s), IID_IHIERARCHY)));
            for (int32 l = 0; spread && l < spread->GetChildCount(); ++l) {
                InterfacePtr<IHierarchy> layer(static_cast<IHierarchy*>(DB()->Instantiate(spread->GetChildUID(l), IID_IHIERARCHY)));
                for (int32 i = 0; layer && i < layer->GetChildCount(); ++i) {
                    InterfacePtr<IItemDrawingCache> cache(
                        static_cast<IItemDrawingCache*>(DB()->Instantiate(layer->GetChildUID(i), IID_IITEMDRAWINGCACHE)));
                    if (cache) cache->Purge();
                }
            }
        }
    }

    // The window shows what a drawing of the whole view from scratch shows.
    void ExpectFreshDrawing(const std::string& after) {
        SCOPED_TRACE(after);
        const std::vector<uint8_t> shown = ViewPixels(View());
        ForgetEveryDrawing();
        qvhost::PaintWholeViewAgain(View(), qvhost::UIWindowOf(fWindow));
        const std::vector<uint8_t> fresh = ViewPixels(View());
        ASSERT_FALSE(shown.empty());
        const RECT box = View()->GetBBox();
        EXPECT_TRUE(shown == fresh) << Difference(shown, fresh, box.right - 1 - box.left);
        EXPECT_TRUE(ViewPixels(View()) == shown);
    }

    IDocument* fDocument = nullptr;
    IDocumentPresentation* fWindow = nullptr;
    std::unique_ptr<qvh::WindowInput> fInput;
    int64_t fTime = 10000;
};

// Moves by whole window pixels are whole multiples of the view's unit.
ZQMatrix Moved(ZQMatrix m, ZQPoint by) {
    m.tx += by.x;
    m.ty += by.y;
    return m;
}

void ExpectNear(const ZQMatrix& a, const ZQMatrix& b) {
    EXPECT_NEAR(a.tx, b.tx, 1e-9);
    EXPECT_NEAR(a.ty, b.ty, 1e-9);
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.d, b.d);
}

TEST_P(LayoutDragTest, ADragMovesByTheDeltaAsOneStepAndRedrawsAsAFreshDrawing) {
    const std::vector<UID> items = Items();
    ASSERT_GE(items.size(), 2u);
    qvh::UndoHistory history(DB());
    const size_t stepsBefore = history.StepNames().size();
    // The front-most item and one below it, each dragged in its turn.
    for (UID item : {items.back(), items.front()}) {
        SCOPED_TRACE("item " + std::to_string(item.Get()));
        Select(item);
        const ZQMatrix before = Placement(item);
        const ZQPoint start = WindowPointOf(item);
        Press(start);
        const ZQPoint steps[] = {{7, 3}, {19, 11}, {40, 25}, {33, 31}};
        for (ZQPoint step : steps) {
            MoveTo({start.x + step.x, start.y + step.y});
            ExpectNear(Placement(item), Moved(before, {step.x / Scale(), step.y / Scale()}));
            ExpectFreshDrawing("a move by " + std::to_string(int(step.x)) + "," + std::to_string(int(step.y)));
        }
        Release({start.x + 33, start.y + 31});
        ExpectNear(Placement(item), Moved(before, {33 / Scale(), 31 / Scale()}));
        ExpectFreshDrawing("the release");
    }
    // Each drag is a drag and drop of the selection: one step "Move Item"
    // (a change of the current spread is a step of its own).
    const std::vector<std::string> steps = history.StepNames();
    EXPECT_EQ(std::count(steps.begin() + stepsBefore, steps.end(), "Move Item"), 2);
    EXPECT_EQ(steps.back(), "Move Item");

    ASSERT_TRUE(history.Undo());
    Settle();
    ExpectFreshDrawing("the first undo");
    ASSERT_TRUE(history.Undo());
    Settle();
    ExpectFreshDrawing("the second undo");
    ASSERT_TRUE(history.Redo());
    Settle();
    ExpectFreshDrawing("a redo");
}

TEST_P(LayoutDragTest, EscapeDuringADragLeavesTheDocumentExactlyAsItWas) {
    const std::vector<UID> items = Items();
    ASSERT_FALSE(items.empty());
    const UID item = items.back();
    Select(item);
    qvh::UndoHistory history(DB());
    const std::vector<std::string> stepsBefore = history.StepNames();
    const ZQMatrix before = Placement(item);
    const std::vector<uint8_t> pixelsBefore = ViewPixels(View());
    const ZQPoint start = WindowPointOf(item);
    Press(start);
    MoveTo({start.x + 30, start.y + 12});
    MoveTo({start.x + 55, start.y - 20});
    EXPECT_NE(Placement(item), before);
    Escape();
    EXPECT_EQ(Placement(item), before);
    EXPECT_EQ(history.StepNames(), stepsBefore);
    EXPECT_FALSE(IsDragOrTrackInProgress());
    // The release after Escape moves nothing.
    Release({start.x + 55, start.y - 20});
    EXPECT_EQ(Placement(item), before);
    EXPECT_EQ(history.StepNames(), stepsBefore);
    EXPECT_TRUE(ViewPixels(View()) == pixelsBefore);
    ExpectFreshDrawing("Escape");
}

TEST_P(LayoutDragTest, ShiftKeepsTheMoveToOneAxisAndAPressWithoutAMoveRecordsNothing) {
    const std::vector<UID> items = Items();
    const UID item = items.back();
    Select(item);
    qvh::UndoHistory history(DB());
    const size_t stepsBefore = history.StepNames().size();
    const ZQMatrix before = Placement(item);
    const ZQPoint start = WindowPointOf(item);
    Press(start);
    Release(start);
    EXPECT_EQ(Placement(item), before);
    EXPECT_EQ(history.StepNames().size(), stepsBefore);

    Press(start);
    MoveTo({start.x + 40, start.y + 9}, true);
    ExpectNear(Placement(item), Moved(before, {40 / Scale(), 0}));
    MoveTo({start.x + 6, start.y + 30}, true);
    ExpectNear(Placement(item), Moved(before, {0, 30 / Scale()}));
    Release({start.x + 6, start.y + 30});
    ExpectNear(Placement(item), Moved(before, {6 / Scale(), 30 / Scale()}));
    EXPECT_EQ(history.StepNames().size(), stepsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Samples, LayoutDragTest,
                         ::testing::Values("brochure.qvdoc.json", "newsletter.qvdoc.json", "poster.qvdoc.json"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
