// Dragging a handle resizes: a layout window opened as qvhost opens one
// (the plug-in module loaded by path, the open-layout-window command), the
// item selected through the layout selection suite, the resize tracker the
// session's tracker factory answers for a handle, its press handed to it as
// the selection tool hands one over, and every move, release and key after
// it played through the window's input. Checked: the document, the undo
// history, the window's pixels, the cursor, the session's tracking state
// and the scripting record.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "ids/host_class_ids.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "host/host.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "runtime/clock.h"
#include "runtime/event_loop.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "session/script_recording.h"
#include "session/session_data.h"
#include "testkit/boss_builder.h"
#include "testkit/doc_builder.h"
#include "testkit/picture.h"
#include "testkit/testkit.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/handle_shape.h"
#include "widgets/input_services.h"
#include "widgets/input_state.h"
#include "tracking/resize_tracking.h"
#include "widgets/sprite.h"
#include "tracking/tracking.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "testkit/host_hooks.h"

namespace {

constexpr ZQPoint kWindowSize{720, 560};
constexpr ClassID kResizeTrackerType{118802};
// The item: 200 x 100 on the first spread.
constexpr ZQRect kItemBounds{100, 100, 300, 200};
constexpr ZQReal kNear = 1e-6;
constexpr double kZoom = 2.0;

enum Handle : int32 { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3, kLT = 4, kRT = 5, kRB = 6, kLB = 7 };

struct Keys {
    bool shift = false, command = false, option = false;
    uint32_t Bits() const {
        return (shift ? IEvent::kShiftModifier : 0u) | (command ? IEvent::kCommandModifier : 0u) |
               (option ? IEvent::kOptionAltModifier : 0u);
    }
    qvh::InputModifiers Input() const { return {shift, command, option}; }
};

std::vector<uint32_t> WindowPixels(qelui::ui::UI_Window* window) { return qvh::test::ArgbPixels(window->GetSurface()); }

// Where two window pictures differ, for a failure message.
std::string Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
    if (a.size() != b.size()) return "sizes differ";
    int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        ++count;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
    if (count == 0) return "the same";
    return std::to_string(count) + " pixels differ within (" + std::to_string(left) + ", " + std::to_string(top) +
           ") - (" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

::testing::AssertionResult SamePixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Difference(a, b, width);
}

::testing::AssertionResult RectNear(const ZQRect& a, const ZQRect& b, ZQReal tolerance = kNear) {
    if (std::fabs(a.left - b.left) <= tolerance && std::fabs(a.top - b.top) <= tolerance &&
        std::fabs(a.right - b.right) <= tolerance && std::fabs(a.bottom - b.bottom) <= tolerance)
        return ::testing::AssertionSuccess();
    auto text = [](const ZQRect& r) {
        return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
               std::to_string(r.bottom) + "}";
    };
    return ::testing::AssertionFailure() << text(a) << " is not " << text(b);
}

class ResizeTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvh::AssertionLog::Clear();
        qvh::HostConfig config;
        config.printAssertions = false;
        config.clock = &fClock;
        if (ExtendsUtilities()) {
            // The utilities boss takes its interfaces when a host starts:
            // the test's implementation is registered with a first host and
            // the host the test runs on starts with it.
            fHost = std::make_unique<qvh::Host>(config);
            ExtendUtilities();
            fHost.reset();
        }
        fHost = std::make_unique<qvh::Host>(config);
        const auto report = fHost->LoadPlugin(std::string(QV_TEST_PLUGIN_DIR) + "/LayoutUI.vpln");
        ASSERT_TRUE(report.loaded) << report.reason;
        fHost->RunStartupServices();
        qvh::model::ItemSpec rect;
        rect.kind = "rect";
        rect.bounds = kItemBounds;
        rect.fill = ItemColor::RGB(0xd03020);
        rect.stroke = ItemColor::RGB(0x101010);
        rect.strokeWeight = 2;
        qvh::test::DocBuilder builder("Resize");
        builder.Layer("Layer 1");
        if (MasterPageSize()) {
            // The first spread's page follows master A's size when they agree.
            builder.PageSize(*MasterPageSize()).Master("A", 1, &fMaster).PageSize(qvh::model::kDefaultPageSize);
            builder.PagePolicy(kUseMasterPolicy).Spread(1, &fSpread, false).PagePolicy(1);
        } else {
            builder.Spread(1, &fSpread, true);
        }
        builder.Item(rect, &fItem).Rect({400, 100, 500, 300}, &fSecond);
        builder.Spread(1, nullptr, true).Rect({100, 100, 200, 200}, &fOther);
        fDocument = builder.Build();
        ASSERT_NE(fDocument, nullptr);
        fWindow = qvhost::OpenLayoutWindow(fDocument);
        ASSERT_NE(fWindow, nullptr);
        if (DocumentPresentation* base = DocumentPresentation::From(fWindow)) base->SetSize(kWindowSize);
        Settle();
        // At 200% with the items' left top on a window pixel, every half
        // point of the pasteboard is a whole window pixel: the drags of the
        // cases reach exactly the points they name.
        qvhost::ZoomView(View(), kZoom);
        qvhost::ShowSpread(View(), Bounds(fItem), false);
        Settle();
        const ZQPoint w = WindowOf(Bounds(fItem).LeftTop());
        const ZQPoint shift{(std::round(w.x) - w.x) / kZoom, (std::round(w.y) - w.y) / kZoom};
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        move->SetItemList(Items({fItem, fSecond}));
        InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set(shift, 0);
        ASSERT_EQ(CmdUtils::ProcessCommand(move.get()), kSuccess);
        Select({fItem});
        Settle();
        fStart = Bounds(fItem);
        fUndoSteps = qvh::UndoHistory(DB()).StepNames().size();
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        fTracker.reset();
        qvh::StopScriptRecording();
        if (fDocument) qvh::CloseDocument(fDocument);
        fBosses.Clear();
        fHost.reset();
    }
    virtual bool ExtendsUtilities() const { return false; }
    // The size of the master page the first spread's page follows; none:
    // the page has no master.
    virtual std::optional<ZQPoint> MasterPageSize() const { return std::nullopt; }
    static constexpr int32 kUseMasterPolicy = 5;
    virtual void ExtendUtilities() {}

    void Settle() {
        fHost->GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(UI());
    }
    IControlView* View() const { return qvhost::FrontLayoutView(fWindow); }
    qelui::ui::UI_Window* UI() const { return qvhost::UIWindowOf(fWindow); }
    IDataBase* DB() const { return fDocument->GetDataBase(); }
    // The pixels of the view (less its last unit, under the scroll bars).
    int ViewWidth() const {
        const RECT b = View()->GetBBox();
        return b.right - 1 - b.left;
    }
    std::vector<uint32_t> ViewPixels() const {
        const std::vector<uint32_t> all = WindowPixels(UI());
        const int w = UI()->GetPixelWidth();
        const RECT b = View()->GetBBox();
        std::vector<uint32_t> view;
        for (int y = b.top; y < b.bottom - 1; ++y)
            for (int x = b.left; x < b.right - 1; ++x) view.push_back(all[static_cast<size_t>(y) * w + x]);
        return view;
    }

    void Select(const std::vector<UID>& items) {
        Utils<ISelectionUtils> selection;
        InterfacePtr<ISelectionManager> manager(selection->QueryViewSelectionManager(View()));
        InterfacePtr<ILayoutSelectionSuite> suite(manager.get(), IID_ILAYOUTSELECTIONSUITE);
        ASSERT_TRUE(suite);
        UIDList list(DB());
        for (UID uid : items) list.Append(uid);
        suite->SelectPageItems(list, 0, 0);
    }
    UIDList Items(const std::vector<UID>& uids) const {
        UIDList list(DB());
        for (UID uid : uids) list.Append(uid);
        return list;
    }
    bool IsSelected(UID uid) {
        Utils<ISelectionUtils> selection;
        InterfacePtr<ISelectionManager> manager(selection->QueryViewSelectionManager(View()));
        InterfacePtr<ILayoutSelectionSuite> suite(manager.get(), IID_ILAYOUTSELECTIONSUITE);
        return suite && suite->IsItemSelected(uid);
    }

    // Pasteboard path bounds of an item, and its inner-to-pasteboard matrix.
    ZQRect Bounds(UID uid) const {
        InterfacePtr<IGeometry> geometry(UIDRef(DB(), uid), IID_IGEOMETRY);
        return geometry ? geometry->GetPathBoundingBox(Matrix(uid)) : ZQRect{};
    }
    ZQMatrix Matrix(UID uid) const {
        InterfacePtr<ITransform> transform(UIDRef(DB(), uid), IID_ITRANSFORM);
        return transform ? InnerToPasteboardMatrix(transform.get()) : ZQMatrix{};
    }
    ZQPoint WindowOf(const ZQPoint& pasteboard) const { return View()->GetContentToWindowMatrix().Transform(pasteboard); }
    // The handle point of the item as it was at the start.
    ZQPoint HandlePoint(int32 handle) const { return HandlePoints::GetPoint(fStart, HandlePoints::IndexToPointIndex(handle)); }

    // A resize tracker for `items` by `handle`, as the selection tool asks
    // the factory for one.
    ITracker* MakeTracker(const std::vector<UID>& items, int32 handle, ClassID context = kAnyTrackerContext) {
        InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
        ITracker* tracker = factory ? factory->QueryTracker(context, kResizeTrackerType) : nullptr;
        if (!tracker) return nullptr;
        InterfacePtr<IResizeTrackerData> data(tracker, IID_IRESIZETRACKERDATA);
        auto list = std::make_unique<UIDList>(DB());
        for (UID uid : items) list->Append(uid);
        PointSelector selector;
        selector.path = 0;
        selector.point = handle;
        data->Set(std::move(list), selector, 1);
        tracker->SetupTracker(View(), nullptr, nullptr);
        return tracker;
    }

    // The press on the handle, handed to the tracker.
    bool Press(ITracker* tracker, const ZQPoint& pasteboard, Keys keys = {}) {
        qvh::WindowInput input(*UI());
        qvh::test::TrackerDriver driver(tracker);
        const bool began = driver.Begin(input.GlobalOf(WindowOf(pasteboard)), keys.Bits());
        // The machinery holds the caller's reference now; the test keeps one
        // of its own to look at the tracker.
        tracker->AddRef();
        fTracker.reset(tracker);
        if (!began) tracker->Release();
        return began;
    }
    void Move(const ZQPoint& pasteboard, Keys keys = {}) {
        qvh::WindowInput input(*UI());
        input.Move(WindowOf(pasteboard), keys.Input(), true, fClock.NowMs());
        Settle();
    }
    void Release(const ZQPoint& pasteboard, Keys keys = {}) {
        qvh::WindowInput input(*UI());
        input.Release(qvh::WindowInput::Button::kLeft, WindowOf(pasteboard), keys.Input(), fClock.NowMs());
        Settle();
    }
    void Escape() {
        qvh::WindowInput input(*UI());
        input.Key(true, kVirtualKeyEscape, 0, {}, fClock.NowMs());
        input.Key(false, kVirtualKeyEscape, 0, {}, fClock.NowMs());
        Settle();
    }
    void Wait(int64_t ms) {
        fHost->GetEventLoop().RunFor(ms);
        Settle();
    }
    // A whole drag of `handle` to `to`: press, two moves (with a wait for
    // the live resize between them when `live`), release.
    void Drag(int32 handle, const ZQPoint& to, Keys keys = {}, bool live = false) {
        ITracker* tracker = MakeTracker({fItem}, handle);
        ASSERT_NE(tracker, nullptr);
        const ZQPoint from = HandlePoint(handle);
        ASSERT_TRUE(Press(tracker, from, keys));
        Move(ZQPoint{(from.x + to.x) / 2, (from.y + to.y) / 2}, keys);
        if (live) Wait(600);
        Move(to, keys);
        Release(to, keys);
    }
    std::vector<std::string> NewSteps() const {
        auto steps = qvh::UndoHistory(DB()).StepNames();
        return std::vector<std::string>(steps.begin() + static_cast<long>(fUndoSteps), steps.end());
    }
    bool ResizeKeySet() const {
        return QuorvaneSessionDataManager::Instance().GetValue(kResizeTrackingSessionKey).which() != 0;
    }

    qvh::ManualClock fClock{1000};
    std::unique_ptr<qvh::Host> fHost;
    IDocument* fDocument = nullptr;
    IDocumentPresentation* fWindow = nullptr;
    UID fSpread{0}, fMaster{0}, fItem{0}, fSecond{0}, fOther{0};
    ZQRect fStart;
    size_t fUndoSteps = 0;
    InterfacePtr<ITracker> fTracker;
    qvh::test::BossScopes fBosses;
};

TEST_F(ResizeTrackerTest, DraggingAHandleResizesByTheExpectedMatrixAsOneUndoableStep) {
    struct Case {
        const char* name;
        int32 handle;
        ZQPoint to;  // relative to the item's left top
        Keys keys;
        ZQRect expected;  // relative to the item's left top
        bool flippedX = false, flippedY = false;
    };
    // The item is 200 x 100; its left top is the origin of the cases.
    const Case cases[] = {
        {"corner", kRB, {250, 160}, {}, {0, 0, 250, 160}},
        {"left top corner", kLT, {-40, -20}, {}, {-40, -20, 200, 100}},
        // Shift keeps the proportions 2:1: of the two points of the diagonal
        // with the pointer's x or y, the one farther from the fixed corner.
        {"shift proportional", kRB, {300, 80}, {true, false, false}, {0, 0, 300, 150}},
        // Option/Alt: about the centre (100, 50).
        {"option about the centre", kRB, {250, 160}, {false, false, true}, {-50, -60, 250, 160}},
        {"side handle", kRight, {260, 300}, {}, {0, 0, 260, 100}},
        {"top handle", kTop, {500, -30}, {}, {0, -30, 200, 100}},
        // Past the minimum size (1 x 1): exactly that size, on the side of
        // the fixed corner where the pointer is.
        {"minimum size", kRB, {0.5, 0.5}, {}, {0, 0, 1, 1}},
        {"minimum size beyond the fixed corner", kRB, {-0.5, -0.5}, {}, {-1, -1, 0, 0}, true, true},
        {"minimum height with shift", kRB, {0.5, 0.5}, {true, false, false}, {0, 0, 2, 1}},
        // Through the fixed edge: mirrored.
        {"flip horizontally", kRB, {-50, 60}, {}, {-50, 0, 0, 60}, true, false},
        {"flip vertically", kRB, {120, -40}, {}, {0, -40, 120, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZQPoint o = fStart.LeftTop();
        Drag(c.handle, ZQPoint{o.x + c.to.x, o.y + c.to.y}, c.keys);
        EXPECT_TRUE(RectNear(Bounds(fItem), c.expected.MoveRel(o.x, o.y)));
        const ZQMatrix m = Matrix(fItem);
        EXPECT_EQ(m.a < 0, c.flippedX);
        EXPECT_EQ(m.d < 0, c.flippedY);
        EXPECT_EQ(NewSteps(), std::vector<std::string>{"Resize"});
        // One undo gives the item back as it was, one redo the resize.
        qvh::UndoHistory history(DB());
        ASSERT_TRUE(history.Undo());
        EXPECT_TRUE(RectNear(Bounds(fItem), fStart));
        ASSERT_TRUE(history.Redo());
        EXPECT_TRUE(RectNear(Bounds(fItem), c.expected.MoveRel(o.x, o.y)));
        ASSERT_TRUE(history.Undo());
        EXPECT_TRUE(RectNear(Bounds(fItem), fStart));
        EXPECT_FALSE(IsDragOrTrackInProgress());
        EXPECT_FALSE(ResizeKeySet());
        EXPECT_EQ(qvh::test::AssertionTexts(), "");
    }
}

TEST_F(ResizeTrackerTest, ALiveResizeShowsEachStepInTheDocumentAndStaysOneStep) {
    ITracker* tracker = MakeTracker({fItem}, kRB);
    ASSERT_TRUE(Press(tracker, HandlePoint(kRB)));
    Move(ZQPoint{fStart.right + 20, fStart.bottom + 10});
    // Before the mouse is held still only the outline moves.
    EXPECT_TRUE(RectNear(Bounds(fItem), fStart));
    Wait(600);
    // Held still: the step is in the document.
    EXPECT_TRUE(RectNear(Bounds(fItem), ZQRect{fStart.left, fStart.top, fStart.right + 20, fStart.bottom + 10}));
    Move(ZQPoint{fStart.right + 50, fStart.bottom + 30});
    EXPECT_TRUE(RectNear(Bounds(fItem), ZQRect{fStart.left, fStart.top, fStart.right + 50, fStart.bottom + 30}));
    Release(ZQPoint{fStart.right + 50, fStart.bottom + 30});
    EXPECT_TRUE(RectNear(Bounds(fItem), ZQRect{fStart.left, fStart.top, fStart.right + 50, fStart.bottom + 30}));
    EXPECT_EQ(NewSteps(), std::vector<std::string>{"Resize"});
    ASSERT_TRUE(qvh::UndoHistory(DB()).Undo());
    EXPECT_TRUE(RectNear(Bounds(fItem), fStart));
}

TEST_F(ResizeTrackerTest, EscapeDuringADragRestoresTheDocumentAndTheWindowExactly) {
    for (bool live : {false, true}) {
        SCOPED_TRACE(live ? "live" : "outline only");
        const std::vector<uint32_t> before = ViewPixels();
        const ZQMatrix matrix = Matrix(fItem);
        ITracker* tracker = MakeTracker({fItem}, kRB);
        ASSERT_TRUE(Press(tracker, HandlePoint(kRB)));
        Move(ZQPoint{fStart.right + 40, fStart.bottom + 40});
        if (live) Wait(600);
        Move(ZQPoint{fStart.right + 80, fStart.bottom + 60});
        InterfacePtr<ISprite> sprite(tracker, IID_ISPRITE);
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->IsShown());
        EXPECT_NE(ViewPixels(), before);  // the outline (and, live, the item) shows
        EXPECT_TRUE(ResizeKeySet());
        EXPECT_TRUE(qvh::GetTrackingFeedbackState().tracking);
        Escape();
        EXPECT_FALSE(IsDragOrTrackInProgress());
        EXPECT_EQ(Matrix(fItem), matrix);
        EXPECT_EQ(NewSteps(), std::vector<std::string>{});
        EXPECT_FALSE(sprite->IsShown());
        EXPECT_FALSE(ResizeKeySet());
        EXPECT_FALSE(qvh::GetTrackingFeedbackState().tracking);
        // The handles were erased for the drag: the window shows them again.
        EXPECT_TRUE(SamePixels(ViewPixels(), before, ViewWidth()));
        EXPECT_EQ(qvh::test::AssertionTexts(), "");
        fTracker.reset();
    }
}

TEST_F(ResizeTrackerTest, APressWithoutMovementChangesNothingAndEndsTheTracking) {
    ITracker* tracker = MakeTracker({fItem}, kRB);
    const int32 begins = qvh::GetTrackingFeedbackState().begins;
    ASSERT_TRUE(Press(tracker, HandlePoint(kRB)));
    EXPECT_TRUE(ResizeKeySet());
    // Three window pixels on each axis are not yet a drag.
    const ZQMatrix toPasteboard = View()->GetWindowToContentMatrix();
    const ZQPoint w = WindowOf(HandlePoint(kRB));
    Move(toPasteboard.Transform(ZQPoint{w.x + 3, w.y + 3}));
    InterfacePtr<ISprite> sprite(tracker, IID_ISPRITE);
    EXPECT_FALSE(sprite->ValidSprite());
    Release(toPasteboard.Transform(ZQPoint{w.x + 3, w.y + 3}));
    EXPECT_TRUE(RectNear(Bounds(fItem), fStart));
    EXPECT_EQ(NewSteps(), std::vector<std::string>{});
    EXPECT_FALSE(ResizeKeySet());
    const auto state = qvh::GetTrackingFeedbackState();
    EXPECT_EQ(state.begins, begins + 1);
    EXPECT_EQ(state.ends, state.begins);
    EXPECT_FALSE(state.tracking);
}

TEST_F(ResizeTrackerTest, TheSelectionIsTheSameAfterTheResize) {
    Drag(kRB, ZQPoint{fStart.right + 30, fStart.bottom + 30});
    EXPECT_TRUE(IsSelected(fItem));
    EXPECT_FALSE(IsSelected(fSecond));
}

TEST_F(ResizeTrackerTest, SeveralItemsResizeTheirCommonBoundsInPasteboardCoordinates) {
    const ZQRect item = Bounds(fItem), second = Bounds(fSecond);
    const ZQRect common = item.Union(second);
    ITracker* tracker = MakeTracker({fItem, fSecond}, kRB);
    ASSERT_TRUE(Press(tracker, common.RightBottom()));
    // 400 x 200 to 500 x 300 about the left top.
    const ZQPoint to{common.left + 500, common.top + 300};
    Move(ZQPoint{common.right + 10, common.bottom + 10});
    Move(to);
    Release(to);
    auto scaled = [&](const ZQRect& r) {
        return ZQRect{common.left + (r.left - common.left) * 1.25, common.top + (r.top - common.top) * 1.5,
                      common.left + (r.right - common.left) * 1.25, common.top + (r.bottom - common.top) * 1.5};
    };
    EXPECT_TRUE(RectNear(Bounds(fItem), scaled(item)));
    EXPECT_TRUE(RectNear(Bounds(fSecond), scaled(second)));
    EXPECT_EQ(NewSteps(), std::vector<std::string>{"Resize"});
    ASSERT_TRUE(qvh::UndoHistory(DB()).Undo());
    EXPECT_TRUE(RectNear(Bounds(fItem), item));
    EXPECT_TRUE(RectNear(Bounds(fSecond), second));
}

TEST_F(ResizeTrackerTest, ARefusedLiveStepLeavesTheLastAcceptedOneInTheDocument) {
    // Several items resize in the pasteboard, where a step below the
    // minimum size is refused rather than corrected.
    const ZQRect common = Bounds(fItem).Union(Bounds(fSecond));
    ITracker* tracker = MakeTracker({fItem, fSecond}, kRB);
    ASSERT_TRUE(Press(tracker, common.RightBottom()));
    const ZQPoint accepted{common.right + 50, common.bottom + 50};
    Move(accepted);
    Wait(600);
    const ZQRect shown = Bounds(fItem).Union(Bounds(fSecond));
    EXPECT_TRUE(RectNear(shown, ZQRect{common.left, common.top, accepted.x, accepted.y}));
    Move(ZQPoint{common.left + 0.5, common.top + 0.5});
    EXPECT_TRUE(RectNear(Bounds(fItem).Union(Bounds(fSecond)), shown));
    Release(ZQPoint{common.left + 0.5, common.top + 0.5});
    EXPECT_TRUE(RectNear(Bounds(fItem).Union(Bounds(fSecond)), shown));
    EXPECT_EQ(NewSteps(), std::vector<std::string>{"Resize"});
    EXPECT_EQ(ErrorUtils::ZQGetGlobalErrorCode(), kSuccess);
}

// Items that may not be narrower than 4 (nor lower than 1).
constexpr PluginID kResizeTestPlugin{210140};
constexpr ImplementationID kWideMinimumSizeImpl{210141};
class WideMinimumSize final : public CZQUnknown<IMinimumSizeUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    ZQPoint GetMinimumSize(IGeometry* geometry, int32, int32) override { return geometry ? ZQPoint{4, 1} : ZQPoint{}; }
};

class WideMinimumResizeTest : public ResizeTrackerTest {
protected:
    bool ExtendsUtilities() const override { return true; }
    void ExtendUtilities() override {
        qvh::test::RegisterTestImplementation<WideMinimumSize>(kResizeTestPlugin, kWideMinimumSizeImpl);
        fBosses.AddIn(kUtilsBoss, {{IID_IMINIMUMSIZEUTILS, kWideMinimumSizeImpl}});
    }
};

TEST_F(WideMinimumResizeTest, WithShiftTheOtherSideFollowsTheClampedOneInProportion) {
    // 2:1 dragged with Shift to 1 x 0.5, below the width of 4: the width is
    // clamped to 4 and the height follows it to 2 (not to the height's own
    // minimum over the proportions).
    const ZQPoint o = fStart.LeftTop();
    Keys shift;
    shift.shift = true;
    Drag(kRB, ZQPoint{o.x + 1, o.y + 0.5}, shift);
    EXPECT_TRUE(RectNear(Bounds(fItem), ZQRect{o.x, o.y, o.x + 4, o.y + 2}));
    // Without Shift each side is clamped on its own.
    ASSERT_TRUE(qvh::UndoHistory(DB()).Undo());
    Drag(kRB, ZQPoint{o.x + 1, o.y + 0.5});
    EXPECT_TRUE(RectNear(Bounds(fItem), ZQRect{o.x, o.y, o.x + 4, o.y + 1}));
}

// The cursor each handle shows while it is dragged: by the direction from
// the fixed point to the handle, in octants.
TEST_F(ResizeTrackerTest, EachHandleAndDirectionShowsItsCursor) {
    struct Case {
        const char* name;
        int32 handle;
        ZQPoint to;  // relative to the item's left top
        int32 cursor;
    };
    const Case cases[] = {
        {"right bottom, down and right", kRB, {250, 150}, 280},
        {"right bottom, up past the fixed corner", kRB, {250, -50}, 279},
        {"left top, up and left", kLT, {-30, -30}, 280},
        {"right top", kRT, {250, -20}, 279},
        {"left bottom", kLB, {-20, 130}, 279},
        // Past the fixed corner the diagonal turns.
        {"left bottom, beyond the fixed corner's x", kLB, {260, 130}, 280},
        {"left middle", kLeft, {-50, 50}, 278},
        {"right middle", kRight, {260, 20}, 278},
        {"top middle", kTop, {100, -40}, 277},
        {"bottom middle", kBottom, {10, 160}, 277},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ITracker* tracker = MakeTracker({fItem}, c.handle);
        const ZQPoint o = fStart.LeftTop();
        ASSERT_TRUE(Press(tracker, HandlePoint(c.handle)));
        Move(ZQPoint{o.x + c.to.x, o.y + c.to.y});
        EXPECT_EQ(qvh::GetViewCursor(View()), c.cursor);
        Escape();
        EXPECT_NE(qvh::GetViewCursor(View()), c.cursor);  // the view's cursor is back
        fTracker.reset();
    }
}

TEST_F(ResizeTrackerTest, AFinishedResizeIsRecordedForScripting) {
    struct Case {
        const char* name;
        int32 handle;
        ZQPoint to;
        Keys keys;
        const char* flip;  // nullptr: no flip event
        uint32 anchor;     // the reference point's position
    };
    const Case cases[] = {
        {"corner", kRB, {250, 150}, {}, nullptr, 0},
        {"mirrored", kRB, {-50, 60}, {}, "horz", 0},
        {"about the centre", kRB, {250, 150}, {false, false, true}, nullptr, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvh::StartScriptRecording();
        const ZQPoint o = fStart.LeftTop();
        Drag(c.handle, ZQPoint{o.x + c.to.x, o.y + c.to.y}, c.keys);
        const auto events = qvh::RecordedScriptEvents();
        ASSERT_EQ(events.size(), 1u);
        const auto& atoms = events[0].atoms;
        EXPECT_EQ(events[0].category, 11265);
        EXPECT_EQ(events[0].database, DB());
        ASSERT_EQ(atoms.size(), c.flip ? 2u : 1u);
        if (c.flip) {
            const ScriptRequestData& flip = *atoms[0].data;
            EXPECT_EQ(flip.GetEventID().Get(), 11349u);
            ASSERT_TRUE(flip.GetProperty(ScriptID{ScriptCode("givn")}));
            EXPECT_EQ(flip.GetProperty(ScriptID{ScriptCode("givn")})->enumeration, ScriptCode("horz"));
            // Mirrored about the left top corner.
            ASSERT_TRUE(flip.GetProperty(ScriptID{ScriptCode("arnd")}));
            EXPECT_EQ(flip.GetProperty(ScriptID{ScriptCode("arnd")})->enumeration, ScriptCode("ANtl"));
        }
        const ScriptRequestData& resize = *atoms.back().data;
        EXPECT_EQ(resize.GetEventID().Get(), ScriptCode("resz"));
        const ScriptData* anchor = resize.GetProperty(ScriptID{ScriptCode("rfpt")});
        ASSERT_TRUE(anchor);
        EXPECT_EQ(anchor->enumeration, c.anchor);
        const ScriptData* values = resize.GetProperty(ScriptID{ScriptCode("rszv")});
        ASSERT_TRUE(values);
        ASSERT_EQ(values->list.size(), 2u);
        const ZQRect now = Bounds(fItem);
        EXPECT_NEAR(values->list[0].value, now.Width(), kNear);
        EXPECT_NEAR(values->list[1].value, now.Height(), kNear);
        qvh::StopScriptRecording();
        ASSERT_TRUE(qvh::UndoHistory(DB()).Undo());
    }
}

TEST_F(ResizeTrackerTest, ADragPastThePasteboardStopsWithinAUnitOfItsEdge) {
    InterfacePtr<IGeometry> spread(UIDRef(DB(), fSpread), IID_IGEOMETRY);
    InterfacePtr<ITransform> spreadTransform(UIDRef(DB(), fSpread), IID_ITRANSFORM);
    const ZQRect pasteboard = InnerToPasteboardMatrix(spreadTransform.get())
                                  .Transform(spread->GetPathBoundingBox().Inset(-kPasteboardMargin, -kPasteboardMargin));
    // Zoomed out so that the pasteboard's edge is in the window.
    qvhost::ZoomView(View(), 0.25);
    Settle();
    ITracker* tracker = MakeTracker({fItem}, kRight);
    ASSERT_TRUE(Press(tracker, HandlePoint(kRight)));
    Move(ZQPoint{fStart.right + 50, fStart.top + 50});
    const ZQPoint far{pasteboard.right + 300, fStart.top + 50};
    Move(far);
    Release(far);
    const ZQRect now = Bounds(fItem);
    EXPECT_LE(now.right, pasteboard.right + kNear);
    EXPECT_GE(now.right, pasteboard.right - 1.00000001);
    EXPECT_EQ(NewSteps(), std::vector<std::string>{"Resize"});
}

} // namespace

namespace {

class PageResizeTrackerTest : public ResizeTrackerTest {
protected:
    UID Page() const {
        InterfacePtr<ISpread> spread(UIDRef(DB(), fSpread), IID_ISPREAD);
        return spread ? spread->GetNthPageUID(0) : kInvalidUID;
    }
    ZQPoint PageSize() const {
        const ZQRect b = Bounds(Page());
        return {b.Width(), b.Height()};
    }
    // Where the pointer really goes for a pasteboard point: the window
    // pixel it falls on.
    ZQPoint OnPixel(const ZQPoint& pasteboard) const {
        const ZQPoint w = WindowOf(pasteboard);
        return View()->GetWindowToContentMatrix().Transform(ZQPoint{std::floor(w.x), std::floor(w.y)});
    }
    // Drags the page's right bottom corner by `by`, Option/Alt held at the
    // release or not; answers how far the corner was dragged.
    ZQPoint DragPage(const ZQPoint& by, bool optionAtRelease) {
        ITracker* tracker = MakeTracker({Page()}, kRB, kPageBoss);
        EXPECT_NE(tracker, nullptr);
        const ZQPoint from = Bounds(Page()).RightBottom();
        EXPECT_TRUE(tracker && Press(tracker, from));
        Move(ZQPoint{from.x + by.x / 2, from.y + by.y / 2});
        const ZQPoint to = OnPixel(ZQPoint{from.x + by.x, from.y + by.y});
        Move(to);
        Keys keys;
        keys.option = optionAtRelease;
        Release(to, keys);
        fTracker.reset();
        return to - from;
    }
};

TEST_F(PageResizeTrackerTest, APageIsResizedLiveAndKeptOnlyWithOptionAtTheRelease) {
    const ZQPoint size = PageSize();
    ITracker* probe = MakeTracker({Page()}, kRB, kPageBoss);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(GetClass(probe), kPageResizeTrackerBoss);
    probe->Release();

    // Without Option/Alt: shown live, then undone; the tracking ends as any
    // other (the session's resize key goes, the feedback ends).
    const int32 begins = qvh::GetTrackingFeedbackState().begins;
    DragPage(ZQPoint{100, 50}, false);
    EXPECT_EQ(PageSize(), size);
    EXPECT_EQ(NewSteps(), std::vector<std::string>{});
    EXPECT_FALSE(ResizeKeySet());
    EXPECT_EQ(qvh::GetTrackingFeedbackState().begins, begins + 1);
    EXPECT_FALSE(qvh::GetTrackingFeedbackState().tracking);
    EXPECT_FALSE(IsDragOrTrackInProgress());

    // With Option/Alt: kept as one step, about the opposite corner.
    const ZQPoint leftTop = Bounds(Page()).LeftTop();
    const ZQPoint by = DragPage(ZQPoint{100, 50}, true);
    EXPECT_NEAR(PageSize().x, size.x + by.x, kNear);
    EXPECT_NEAR(PageSize().y, size.y + by.y, kNear);
    EXPECT_EQ(NewSteps(), std::vector<std::string>{"Resize"});
    EXPECT_FALSE(ResizeKeySet());
    EXPECT_FALSE(qvh::GetTrackingFeedbackState().tracking);
    ASSERT_TRUE(qvh::UndoHistory(DB()).Undo());
    EXPECT_EQ(PageSize(), size);
    EXPECT_EQ(Bounds(Page()).LeftTop(), leftTop);
    EXPECT_EQ(qvh::test::AssertionTexts(), "");
}

TEST_F(PageResizeTrackerTest, APageIsNeverFlippedOrCollapsed) {
    const ZQPoint size = PageSize();
    // Past the opposite corner: the last size that did not flip stays.
    DragPage(ZQPoint{-size.x - 100, -size.y - 100}, true);
    const ZQPoint now = PageSize();
    EXPECT_GT(now.x, 0);
    EXPECT_GT(now.y, 0);
    const ZQMatrix m = Matrix(Page());
    EXPECT_GT(m.a, 0);
    EXPECT_GT(m.d, 0);
}

} // namespace

namespace {

// A page whose master page has its size is resized through the master.
class MasterPageResizeTest : public PageResizeTrackerTest {
protected:
    std::optional<ZQPoint> MasterPageSize() const override { return qvh::model::kDefaultPageSize; }
    UID MasterPage() const {
        InterfacePtr<ISpread> master(UIDRef(DB(), fMaster), IID_ISPREAD);
        return master ? master->GetNthPageUID(0) : kInvalidUID;
    }
    ZQPoint SizeOf(UID uid) const {
        InterfacePtr<IGeometry> geometry(UIDRef(DB(), uid), IID_IGEOMETRY);
        const ZQRect b = geometry ? geometry->GetPathBoundingBox() : ZQRect{};
        return {b.Width(), b.Height()};
    }
};

TEST_F(MasterPageResizeTest, APageThatFollowsItsMastersSizeIsResizedThroughTheMaster) {
    const ZQPoint size = PageSize();
    ASSERT_EQ(SizeOf(MasterPage()), size);
    const ZQPoint by = DragPage(ZQPoint{60, 40}, true);
    EXPECT_NEAR(SizeOf(MasterPage()).x, size.x + by.x, kNear);
    EXPECT_NEAR(SizeOf(MasterPage()).y, size.y + by.y, kNear);
    EXPECT_EQ(SizeOf(Page()), size);  // the host does not make pages follow their master's size
    EXPECT_EQ(NewSteps(), std::vector<std::string>{"Resize"});
    ASSERT_TRUE(qvh::UndoHistory(DB()).Undo());
    EXPECT_EQ(SizeOf(MasterPage()), size);
}

class OtherSizeMasterResizeTest : public MasterPageResizeTest {
protected:
    std::optional<ZQPoint> MasterPageSize() const override { return ZQPoint{400, 400}; }
};

TEST_F(OtherSizeMasterResizeTest, APageWhoseMasterHasAnotherSizeIsResizedByItself) {
    const ZQPoint size = PageSize();
    const ZQPoint by = DragPage(ZQPoint{60, 40}, true);
    EXPECT_NEAR(SizeOf(Page()).x, size.x + by.x, kNear);
    EXPECT_NEAR(SizeOf(Page()).y, size.y + by.y, kNear);
    EXPECT_EQ(SizeOf(MasterPage()), (ZQPoint{400, 400}));
}

} // namespace
