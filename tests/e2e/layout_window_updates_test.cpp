// What a layout window shows is always the document as it is now: windows
// opened as qvhost opens them (the plug-in module loaded by path, the
// open-layout-window command, the same driver code) follow every change of
// the document and of their own view. After each operation of a table,
// each of two windows of one document shows byte for byte what a window
// freshly opened at the same state shows.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "doc/document_model.h"
#include "cmd/command_data.h"
#include "cmd/path_commands.h"
#include "cmd/undo_history.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/event_loop.h"
#include "testkit/doc_builder.h"
#include "testkit/subject_spy.h"
#include "testkit/testkit.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "win/regions.h"
#include "testkit/picture.h"
#include "toolkit/input_script.h"
#include "testkit/host_hooks.h"

namespace {

constexpr ZQPoint kWindowSize{720, 560};
constexpr ZQReal kStrokeWeight = 3;

// The device pixels of a view as its window shows them.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> data;
    bool operator==(const Pixels&) const = default;
};

Pixels ViewPixels(IControlView* view) {
    Pixels p;
    qelui::ui::UI_Window* ui = qelui::ui::UI_Window::FindForView(view);
    if (!ui || !view) return p;
    cairo_surface_t* surface = ui->GetSurface();
    cairo_surface_flush(surface);
    const float scale = ui->GetScaleFactor();
    const RECT box = view->GetBBox();
    const int x0 = static_cast<int>(std::ceil(box.left * scale)), y0 = static_cast<int>(std::ceil(box.top * scale));
    // The view reaches one unit under each scroll bar, which covers it there;
    // its last device row and column are whole device pixels only when its
    // edges are: they are left out otherwise.
    const int x1 = static_cast<int>(std::floor((box.right - 1) * scale));
    const int y1 = static_cast<int>(std::floor((box.bottom - 1) * scale));
    p.width = std::max(0, x1 - x0);
    p.height = std::max(0, y1 - y0);
    const std::vector<uint8_t> bytes = qvh::test::PixelBytes(surface, x0, y0, x0 + p.width, y0 + p.height);
    p.data.resize(bytes.size() / 4);
    if (!bytes.empty()) std::memcpy(p.data.data(), bytes.data(), bytes.size());
    return p;
}

ZQRect Clip(const ZQRect& r, const ZQRect& to) {
    const ZQRect c{std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
                   std::min(r.bottom, to.bottom)};
    return c.IsEmpty() ? ZQRect{} : c;
}

// Where two pictures differ, for the failure message.
std::string Difference(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height)
        return std::to_string(a.width) + "x" + std::to_string(a.height) + " against " + std::to_string(b.width) +
               "x" + std::to_string(b.height);
    int count = 0, left = a.width, top = a.height, right = -1, bottom = -1, worst = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint32_t pa = a.data[y * a.width + x], pb = b.data[y * b.width + x];
            if (pa == pb) continue;
            ++count;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((pa >> shift) & 0xFF) - static_cast<int>((pb >> shift) & 0xFF)));
        }
    return std::to_string(count) + " pixels differ, within (" + std::to_string(left) + ", " + std::to_string(top) +
           ") - (" + std::to_string(right) + ", " + std::to_string(bottom) + "), by up to " + std::to_string(worst);
}

class LayoutWindowUpdatesTest : public qvh::test::HostTest {
public:
    virtual float ScaleFactor() const { return 1.0f; }
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(qelui::ui::UI_Window::SetDefaultScaleFactor(ScaleFactor()));
        const auto report = host().LoadPlugin(std::string(QV_TEST_PLUGIN_DIR) + "/LayoutUI.vpln");
        ASSERT_TRUE(report.loaded) << report.reason;
        host().RunStartupServices();
        BuildDocument();
        ASSERT_NE(fDocument, nullptr);
        for (IDocumentPresentation*& window : fWindows) {
            window = Open();
            ASSERT_NE(window, nullptr);
        }
        // The second window a little apart from the first, at another zoom.
        ZoomBy(View(1), 1.5);
        Settle();
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        if (fDocument) qvh::CloseDocument(fDocument);
        HostTest::TearDown();
    }

    void BuildDocument() {
        qvh::model::ItemSpec rect;
        rect.kind = "rect";
        rect.bounds = {60, 80, 220, 190};
        rect.fill = ItemColor::RGB(0xd03020);
        rect.stroke = ItemColor::RGB(0x101010);
        rect.strokeWeight = kStrokeWeight;
        qvh::model::ItemSpec ellipse;
        ellipse.kind = "ellipse";
        ellipse.bounds = {250, 140, 420, 300};
        ellipse.fill = ItemColor::RGB(0x2060c0);
        ellipse.stroke = ItemColor::RGB(0x000000);
        ellipse.strokeWeight = 1.5;
        // A filled pentagon, a square with a point standing out on its
        // right: taking that point off leaves the square, whose bounds end
        // where the point's began.
        qvh::model::ItemSpec pentagon;
        pentagon.kind = "polygon";
        for (const ZQPoint p : {ZQPoint{460, 60}, ZQPoint{560, 60}, ZQPoint{640, 110}, ZQPoint{560, 160},
                                ZQPoint{460, 160}})
            pentagon.points.push_back(ZQPathPoint::Corner(p));
        pentagon.fill = ItemColor::RGB(0xc08020);
        pentagon.stroke = ItemColor::RGB(0x202020);
        pentagon.strokeWeight = 2;
        qvh::model::ItemSpec wide;  // crosses the view's sides at most zooms
        wide.kind = "rect";
        wide.bounds = {-300, 420, 900, 470};
        wide.fill = ItemColor::RGB(0x40a040);
        qvh::test::DocBuilder builder("Updates");
        builder.Layer("Layer 1").Spread(1, &fSpread1, true).Item(rect, &fRect).Item(ellipse, &fEllipse).Item(pentagon, &fPentagon).Item(wide);
        builder.Spread(2, &fSpread2, true).Rect({100, 100, 400, 300});
        fDocument = builder.Build();
    }

    // A layout window as qvhost opens one: the command, the size, the loop
    // run until it is idle.
    IDocumentPresentation* Open() {
        IDocumentPresentation* window = qvhost::OpenLayoutWindow(fDocument);
        if (!window) return nullptr;
        if (DocumentPresentation* base = DocumentPresentation::From(window)) base->SetSize(kWindowSize);
        Settle();
        return window;
    }
    void Settle() {
        host().GetEventLoop().RunUntilIdle();
        for (IDocumentPresentation* window : fWindows)
            if (window) qvhost::PaintNow(qvhost::UIWindowOf(window));
    }
    IControlView* View(int i) const { return qvhost::FrontLayoutView(fWindows[i]); }
    static InterfacePtr<IPanorama> PanoramaOf(IControlView* view) { return InterfacePtr<IPanorama>(view, IID_IPANORAMA); }

    // What a window freshly opened on the document, brought to `view`'s zoom
    // and scroll position, shows.
    Pixels Fresh(IControlView* view) {
        InterfacePtr<IPanorama> like = PanoramaOf(view);
        IDocumentPresentation* fresh = qvhost::OpenLayoutWindow(fDocument);
        if (!fresh) return {};
        if (DocumentPresentation* base = DocumentPresentation::From(fresh)) base->SetSize(kWindowSize);
        host().GetEventLoop().RunUntilIdle();
        IControlView* freshView = qvhost::FrontLayoutView(fresh);
        InterfacePtr<IPanorama> panorama = PanoramaOf(freshView);
        panorama->ScalePanorama(like->GetXScaleFactor(1), like->GetYScaleFactor(1));
        panorama->ScrollTo_neg(like->GetScrollOffset_neg(), 1, nullptr);
        host().GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(qvhost::UIWindowOf(fresh));
        Pixels pixels = ViewPixels(freshView);
        fresh->ClosePresentation(1);
        host().GetEventLoop().RunUntilIdle();
        // The window closed over the others: they paint what it covered.
        Settle();
        return pixels;
    }

    void ExpectWindowsShowTheDocument(const std::string& after) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE("window " + std::to_string(i + 1) + " after " + after);
            const Pixels shown = ViewPixels(View(i));
            const Pixels fresh = Fresh(View(i));
            ASSERT_GT(shown.width, 0);
            EXPECT_TRUE(shown == fresh) << Difference(shown, fresh);
        }
    }

    IDataBase* DB() const { return fDocument->GetDataBase(); }
    UIDRef Ref(UID uid) const { return UIDRef(DB(), uid); }
    ErrorCode Process(ICommand* command) { return CmdUtils::ProcessCommand(command); }
    ErrorCode Move(UID uid, ZQPoint offset) {
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        move->SetItemList(UIDList(DB(), uid));
        InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set(offset, 0);
        return Process(move.get());
    }
    ErrorCode Resize(UID uid, ZQReal sx, ZQReal sy) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kTransformPageItemsCmdBoss));
        cmd->SetItemList(UIDList(DB(), uid));
        InterfacePtr<ITransformCmdData>(cmd.get(), IID_ITRANSFORMCMDDATA)
            ->Set(Transform::InnerCoordinates(), {Transform::InnerCoordinates(), {0, 0}}, {ZQMatrix::Scaling(sx, sy)}, 2);
        return Process(cmd.get());
    }
    // A path-editing command on one item: `set` fills its data.
    ErrorCode EditPath(ClassID commandClass, UID uid, const std::function<void(ICommand*)>& set = {}) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(commandClass));
        cmd->SetItemList(UIDList(DB(), uid));
        if (set) set(cmd.get());
        return Process(cmd.get());
    }
    ErrorCode RemovePoints(UID uid, int32_t path, int32_t first, int32_t count) {
        return EditPath(kRemovePathPointsCmdBoss, uid, [&](ICommand* cmd) {
            InterfacePtr<IPathCmdData>(cmd, IID_IPATHCMDDATA)->Set(path, first, count);
        });
    }
    ErrorCode OpenPath(UID uid, int32_t path) {
        return EditPath(kOpenPathCmdBoss, uid, [&](ICommand* cmd) { InterfacePtr<IIntData>(cmd, IID_IINTDATA)->Set(path); });
    }
    ErrorCode Recolour(UID uid, uint32_t rgb) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kSetFillColorCmdBoss));
        cmd->SetItemList(UIDList(DB(), uid));
        InterfacePtr<IFillColorCmdData>(cmd.get(), IID_IFILLCOLORCMDDATA)->Set(ItemColor::RGB(rgb));
        return Process(cmd.get());
    }
    ErrorCode Add(const ZQRect& bounds, UID* added) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = bounds;
        spec.fill = ItemColor::RGB(0xe0c000);
        spec.stroke = ItemColor::RGB(0x0000ff);
        spec.strokeWeight = 2;
        InterfacePtr<IHierarchy> item(Ref(fRect), IID_IHIERARCHY);
        InterfacePtr<INewPageItemCmdData>(cmd.get(), IID_INEWPAGEITEMCMDDATA)->Set(Ref(item->GetParentUID()), spec);
        const ErrorCode result = Process(cmd.get());
        if (added) *added = cmd->GetItemList()->IsEmpty() ? kInvalidUID : cmd->GetItemList()->At(0);
        return result;
    }
    ErrorCode Delete(UID uid) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kDeletePageItemsCmdBoss));
        cmd->SetItemList(UIDList(DB(), uid));
        return Process(cmd.get());
    }
    ErrorCode Group(std::vector<UID> uids) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kGroupPageItemsCmdBoss));
        UIDList list(DB());
        for (UID uid : uids) list.Append(uid);
        cmd->SetItemList(list);
        return Process(cmd.get());
    }
    // The host's zoom command about the view's centre.
    ErrorCode ZoomBy(IControlView* view, ZQReal factor) {
        InterfacePtr<IPanorama> panorama = PanoramaOf(view);
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kZoomCmdBoss));
        InterfacePtr<IZoomCmdData>(cmd.get(), IID_IZOOMCMDDATA)
            ->Set(view, panorama->GetXScaleFactor(1) * factor, panorama->GetViewCenter(), 0, 0);
        return Process(cmd.get());
    }
    ErrorCode FitPage(IControlView* view) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kFitPageCmdBoss));
        InterfacePtr<IFitCmdData>(cmd.get(), IID_IFITCMDDATA)->Set(view);
        return Process(cmd.get());
    }
    // A scroll by window pixels, as the scroll bars and the wheel scroll.
    void ScrollBy(IControlView* view, ZQPoint pixels) {
        InterfacePtr<IPanorama> panorama = PanoramaOf(view);
        panorama->ScrollBy({pixels.x / panorama->GetXScaleFactor(1), pixels.y / panorama->GetYScaleFactor(1)}, 0,
                           nullptr);
    }
    // Locks (1) or unlocks (0) items as the lock and unlock menu items do.
    ErrorCode SetLocked(std::vector<UID> uids, int32 locked) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kSetLockCmdBoss));
        UIDList list(DB());
        for (UID uid : uids) list.Append(uid);
        cmd->SetItemList(list);
        InterfacePtr<IIntData>(cmd.get(), IID_IINTDATA)->Set(locked);
        return Process(cmd.get());
    }
    // The window shows the view again from what its offscreen holds: its
    // area invalid in the window only, nothing of the document changed.
    void Repaint(int i) {
        View(i)->InvalidateRect(nullptr);
        qvhost::PaintNow(qvhost::UIWindowOf(fWindows[i]));
    }
    qvh::UndoHistory History() { return qvh::UndoHistory(DB()); }

    // The painted bounds of an item on the pasteboard.
    ZQRect PasteboardBounds(UID uid) const {
        InterfacePtr<IGeometry> geometry(Ref(uid), IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(Ref(uid), IID_ITRANSFORM);
        return geometry && transform ? InnerToPasteboardMatrix(transform.get()).Transform(geometry->GetStrokeBoundingBox())
                                     : ZQRect{};
    }

    IDocument* fDocument = nullptr;
    IDocumentPresentation* fWindows[2] = {nullptr, nullptr};
    UID fSpread1{0}, fSpread2{0}, fRect{0}, fEllipse{0}, fPentagon{0};
};

struct Operation {
    std::string name;
    std::function<void(LayoutWindowUpdatesTest&)> apply;
};

class WindowOperationsTest : public LayoutWindowUpdatesTest {
public:
    void SetUp() override {
        LayoutWindowUpdatesTest::SetUp();
        if (HasFatalFailure()) return;
        // The document keeps no pasteboard round its pages: a view brought to
        // the last spread then still shows the spread before it, which stays
        // current, so that the undo rows of the tables undo the edits before
        // them and not a change of the current spread.
        InterfacePtr<IPasteboardPrefs> pasteboard(fDocument->GetDocWorkSpace(), IID_IPASTEBOARDPREFS);
        ASSERT_TRUE(pasteboard);
        qvh::model::BuildingScope building(fDocument);
        pasteboard->SetMargins({0, 0});
    }
    void RunTable(const std::vector<Operation>& table) {
        ExpectWindowsShowTheDocument("opening");
        for (const Operation& op : table) {
            op.apply(*this);
            Settle();
            EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << op.name << ": " << qvh::test::AssertionTexts();
            ExpectWindowsShowTheDocument(op.name);
            if (HasFailure()) return;
        }
    }
    UID fAdded{0};
};

#define OP(body) [](LayoutWindowUpdatesTest& base) { auto& t = static_cast<WindowOperationsTest&>(base); body; }

TEST_F(WindowOperationsTest, EveryWindowShowsTheDocumentAfterEachChange) {
    RunTable({
        {"move", OP(EXPECT_EQ(t.Move(t.fRect, {23, 11}), kSuccess))},
        {"resize", OP(EXPECT_EQ(t.Resize(t.fEllipse, 1.3, 0.8), kSuccess))},
        {"recolour", OP(EXPECT_EQ(t.Recolour(t.fRect, 0x20c0a0), kSuccess))},
        {"add", OP(EXPECT_EQ(t.Add({300, 40, 380, 120}, &t.fAdded), kSuccess))},
        {"delete", OP(EXPECT_EQ(t.Delete(t.fAdded), kSuccess))},
        {"group", OP(EXPECT_EQ(t.Group({t.fRect, t.fEllipse}), kSuccess))},
        {"undo the group", OP(EXPECT_TRUE(t.History().Undo()))},
        {"undo the delete", OP(EXPECT_TRUE(t.History().Undo()))},
        {"redo the delete", OP(EXPECT_TRUE(t.History().Redo()))},
        {"zoom in", OP(EXPECT_EQ(t.ZoomBy(t.View(0), 2.0), kSuccess))},
        {"zoom out", OP(EXPECT_EQ(t.ZoomBy(t.View(1), 0.5), kSuccess))},
        {"move while zoomed", OP(EXPECT_EQ(t.Move(t.fEllipse, {-15, 30}), kSuccess))},
        {"fit", OP(EXPECT_EQ(t.FitPage(t.View(0)), kSuccess))},
        {"change spread", OP(qvhost::ShowSpread(t.View(0), qvhost::SpreadBounds(t.fDocument)[1], false))},
        {"change spread fitted", OP(qvhost::ShowSpread(t.View(1), qvhost::SpreadBounds(t.fDocument)[1], true))},
        {"back to the first spread", OP(qvhost::ShowSpread(t.View(0), qvhost::SpreadBounds(t.fDocument)[0], true))},
        {"undo the move", OP(EXPECT_TRUE(t.History().Undo()))},
        {"redo the move", OP(EXPECT_TRUE(t.History().Redo()))},
    });
}

// A path edited point by point shows as it is now in every window: what
// the edit uncovered painted again, an opened path still filled (closed
// from its last point to its first, its stroke left open), and undo and
// redo alike.
TEST_F(WindowOperationsTest, EveryWindowShowsAPathAfterEachEditOfItsPoints) {
    RunTable({
        {"take off the point standing out", OP(EXPECT_EQ(t.RemovePoints(t.fPentagon, 0, 2, 1), kSuccess))},
        {"open the path", OP(EXPECT_EQ(t.OpenPath(t.fPentagon, 0), kSuccess))},
        {"take off its first point", OP(EXPECT_EQ(t.RemovePoints(t.fPentagon, 0, 0, 1), kSuccess))},
        {"undo that", OP(EXPECT_TRUE(t.History().Undo()))},
        {"undo the opening", OP(EXPECT_TRUE(t.History().Undo()))},
        {"redo the opening", OP(EXPECT_TRUE(t.History().Redo()))},
        {"reverse it", OP(EXPECT_EQ(t.EditPath(kReversePathCmdBoss, t.fPentagon), kSuccess))},
        {"delete its path", OP(EXPECT_EQ(t.EditPath(kDeletePathCmdBoss, t.fPentagon, [](ICommand* cmd) {
             InterfacePtr<IIntData>(cmd, IID_IINTDATA)->Set(0);
         }), kSuccess))},
        {"undo the deletion", OP(EXPECT_TRUE(t.History().Undo()))},
    });
}

// What a path edit invalidates in each window holds where the path was
// painted before the edit as well as where it is after it.
TEST_F(LayoutWindowUpdatesTest, AnEditedPathInvalidatesWhereItWasPaintedAndWhereItIs) {
    struct Case {
        std::string what;
        std::function<ErrorCode(LayoutWindowUpdatesTest&)> edit;
    };
    const std::vector<Case> cases = {
        {"a point taken off", [](LayoutWindowUpdatesTest& t) { return t.RemovePoints(t.fPentagon, 0, 2, 1); }},
        {"the path deleted",
         [](LayoutWindowUpdatesTest& t) {
             return t.EditPath(kDeletePathCmdBoss, t.fPentagon,
                               [](ICommand* cmd) { InterfacePtr<IIntData>(cmd, IID_IINTDATA)->Set(0); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settle();
        const ZQRect before = PasteboardBounds(fPentagon);
        ASSERT_EQ(c.edit(*this), kSuccess);
        for (int i = 0; i < 2; ++i) {
            IControlView* view = View(i);
            HRGN invalid = qvhost::UIWindowOf(fWindows[i])->CopyInvalidRegion();
            const RECT v = view->GetBBox();
            const ZQRect inView{static_cast<ZQReal>(v.left), static_cast<ZQReal>(v.top), static_cast<ZQReal>(v.right),
                                static_cast<ZQReal>(v.bottom)};
            const ZQRect was = Clip(view->GetContentToWindowMatrix().Transform(before), inView);
            ASSERT_FALSE(was.IsEmpty()) << "window " << i + 1;
            // Every whole pixel of the old painted bounds is to be painted.
            const RECT inner{static_cast<LONG>(std::ceil(was.left)), static_cast<LONG>(std::ceil(was.top)),
                             static_cast<LONG>(std::floor(was.right)), static_cast<LONG>(std::floor(was.bottom))};
            HRGN old = CreateRectRgn(inner.left, inner.top, inner.right, inner.bottom);
            HRGN missing = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(missing, old, invalid, RGN_DIFF);
            RECT box{};
            EXPECT_EQ(GetRgnBox(missing, &box), NULLREGION)
                << "window " << i + 1 << ": (" << box.left << ", " << box.top << ") - (" << box.right << ", "
                << box.bottom << ") of the old bounds is not painted again";
            DeleteObject(missing);
            DeleteObject(old);
            DeleteObject(invalid);
        }
        ASSERT_TRUE(History().Undo());
    }
}

// At every scale factor of the windows:
class WindowBadgeTest : public WindowOperationsTest, public testing::WithParamInterface<float> {
protected:
    float ScaleFactor() const override { return GetParam(); }
    void TearDown() override {
        WindowOperationsTest::TearDown();
        qelui::ui::UI_Window::SetDefaultScaleFactor(1.0f);
    }
};

// A lock shows as a badge over the item the moment it is locked, in every
// window, and goes when the lock is undone or the item unlocked.
TEST_P(WindowBadgeTest, LockingShowsAndUnlockingRemovesTheBadgeInEveryWindow) {
    RunTable({
        {"lock the rectangle", OP(EXPECT_EQ(t.SetLocked({t.fRect}, 1), kSuccess))},
        {"undo the lock", OP(EXPECT_TRUE(t.History().Undo()))},
        {"redo the lock", OP(EXPECT_TRUE(t.History().Redo()))},
        {"lock the ellipse too", OP(EXPECT_EQ(t.SetLocked({t.fEllipse}, 1), kSuccess))},
        {"unlock both", OP(EXPECT_EQ(t.SetLocked({t.fRect, t.fEllipse}, 0), kSuccess))},
        {"undo the unlock", OP(EXPECT_TRUE(t.History().Undo()))},
    });
}

// The badges a paint draws come from an index of the badged items kept
// between paints. After a change, the windows paint only the areas it
// invalidated (no whole-window paint comes first): a locked item moved off
// the views and then back in far from where it was is painted only where
// it now is, and there its badge shows as a fresh window shows it.
TEST_P(WindowBadgeTest, TheAreaPaintedAfterALockOrAMoveShowsTheBadgeWhereItNowIs) {
    RunTable({
        {"lock the rectangle", OP(EXPECT_EQ(t.SetLocked({t.fRect}, 1), kSuccess))},
        {"move the locked rectangle off the views", OP(EXPECT_EQ(t.Move(t.fRect, {-4000, 0}), kSuccess))},
        {"move it back in, far from where it was", OP(EXPECT_EQ(t.Move(t.fRect, {4330, 250}), kSuccess))},
        {"undo that move", OP(EXPECT_TRUE(t.History().Undo()))},
        {"redo it", OP(EXPECT_TRUE(t.History().Redo()))},
        {"lock the ellipse", OP(EXPECT_EQ(t.SetLocked({t.fEllipse}, 1), kSuccess))},
        {"unlock the rectangle", OP(EXPECT_EQ(t.SetLocked({t.fRect}, 0), kSuccess))},
    });
}

// Badges are drawn over the content each time a window paints: a window
// that paints again and again from its offscreen, front or not, shows them
// exactly once, as a fresh drawing does (they must not pile up darker).
TEST_P(WindowBadgeTest, BadgesStayTheSameWhenWindowsPaintAgainAndAgain) {
    const Pixels unlocked[2] = {ViewPixels(View(0)), ViewPixels(View(1))};
    ASSERT_EQ(SetLocked({fRect, fEllipse}, 1), kSuccess);
    Settle();
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(ViewPixels(View(i)) == unlocked[i]) << "window " << i + 1 << " shows no badge";
    RunTable({
        {"paint both windows again four times", OP(for (int n = 0; n < 4; ++n) for (int i = 0; i < 2; ++i) t.Repaint(i))},
        {"scroll the first window a little", OP(t.ScrollBy(t.View(0), {0, 7}))},
        {"paint the first window again", OP(t.Repaint(0); t.Repaint(0))},
        {"unlock", OP(EXPECT_EQ(t.SetLocked({t.fRect, t.fEllipse}, 0), kSuccess))},
        {"paint both again after the unlock", OP(for (int i = 0; i < 2; ++i) t.Repaint(i))},
    });
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowBadgeTest, testing::Values(1.0f, 1.25f, 1.5f, 2.0f),
                         [](const testing::TestParamInfo<float>& info) {
                             return "x" + std::to_string(static_cast<int>(info.param * 100));
                         });

// Scrolls move the view's pixels and draw only what they uncover: at every
// scale factor, by small and large steps in both directions, what is shown
// then is what a fresh drawing shows, byte for byte (the wide band crosses
// the view's left and right sides).
class WindowScrollTest : public WindowOperationsTest, public testing::WithParamInterface<float> {
protected:
    float ScaleFactor() const override { return GetParam(); }
    void TearDown() override {
        WindowOperationsTest::TearDown();
        qelui::ui::UI_Window::SetDefaultScaleFactor(1.0f);
    }
};

TEST_P(WindowScrollTest, EveryWindowShowsTheDocumentAfterScrollsBySmallAndLargeSteps) {
    std::vector<Operation> table;
    const struct {
        const char* name;
        ZQPoint pixels;
    } steps[] = {
        {"scroll down a little", {0, 7}},    {"scroll up a little", {0, -3}},     {"scroll right a little", {5, 0}},
        {"scroll left a little", {-9, 0}},   {"scroll down far", {0, 240}},      {"scroll up far", {0, -180}},
        {"scroll right far", {200, 0}},      {"scroll left far", {-310, 0}},     {"scroll both ways", {-11, 6}},
    };
    // Every step in both windows, which stand at different zooms.
    for (int window = 0; window < 2; ++window)
        for (const auto& step : steps) {
            const ZQPoint pixels = step.pixels;
            table.push_back({std::string(step.name) + " in window " + std::to_string(window + 1), [window, pixels](LayoutWindowUpdatesTest& base) {
                                 auto& t = static_cast<WindowOperationsTest&>(base);
                                 t.ScrollBy(t.View(window), pixels);
                             }});
        }
    // A move after the scrolls draws the invalidated area over pixels that
    // were moved there.
    table.push_back({"move after the scrolls", OP(EXPECT_EQ(t.Move(t.fRect, {23, 11}), kSuccess))});
    table.push_back({"move back", OP(EXPECT_EQ(t.Move(t.fRect, {-23, -11}), kSuccess))});
    table.push_back({"move the ellipse", OP(EXPECT_EQ(t.Move(t.fEllipse, {-15, 30}), kSuccess))});
    RunTable(table);
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowScrollTest, testing::Values(1.0f, 1.25f, 1.5f, 2.0f),
                         [](const testing::TestParamInfo<float>& info) {
                             return "x" + std::to_string(static_cast<int>(info.param * 100));
                         });

// The wheel played into the windows as a person turns it: every step
// scrolls by the panorama's step (Shift: a screenful; Command: sideways)
// or with Option zooms about the pointer, and what each window shows then
// is what a fresh drawing at its new zoom and position shows, byte for byte.
class WindowWheelTest : public WindowOperationsTest {
public:
    // Plays `lines` into window `window`; "@" in them stands for the window
    // point `at` ("X,Y").
    void Play(int window, std::string lines, ZQPoint at) {
        const std::string point = std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
        for (size_t i; (i = lines.find('@')) != std::string::npos;) lines.replace(i, 1, point);
        std::string error;
        auto script = qvh::InputScript::Parse(lines, "wheel.txt", &error);
        ASSERT_TRUE(script) << error;
        auto failure = script->Play(*qvhost::UIWindowOf(fWindows[window]), View(window));
        EXPECT_FALSE(failure) << failure->message;
    }
    // A point of the view `dx`, `dy` window units from its centre.
    ZQPoint InView(int window, double dx, double dy) const {
        const RECT box = View(window)->GetBBox();
        return ZQPoint{std::floor((box.left + box.right) / 2.0 + dx), std::floor((box.top + box.bottom) / 2.0 + dy)};
    }
    ZQPoint Under(int window, const ZQPoint& at) const {
        qelui::ui::UI_Window* ui = qvhost::UIWindowOf(fWindows[window]);
        ZQPoint global = at;
        if (IControlView* content = ui->GetContentView()) global = content->WindowToGlobal(at);
        ZQPoint p = View(window)->GlobalToWindow(global);
        View(window)->WindowToContentTransform(p);
        return p;
    }
};

#define PLAY(window, lines, dx, dy) \
    [](LayoutWindowUpdatesTest& base) { \
        auto& t = static_cast<WindowWheelTest&>(base); \
        t.Play(window, lines, t.InView(window, dx, dy)); \
    }

TEST_F(WindowWheelTest, EveryWheelStepShowsWhatAFreshDrawingAtTheNewZoomAndPositionShows) {
    RunTable({
        {"zoom in about a point left of the centre", PLAY(0, "wheel @ 0,1 option\n", -120, 40)},
        {"zoom in again", PLAY(0, "wheel @ 0,1 option\n", -120, 40)},
        {"scroll down", PLAY(0, "wheel @ 0,-1\n", 0, 0)},
        {"scroll up two notches", PLAY(0, "wheel @ 0,2\n", 0, 0)},
        {"scroll sideways", PLAY(0, "wheel @ -1,0\n", 0, 0)},
        {"scroll sideways by the vertical wheel", PLAY(0, "wheel @ 0,-1 command\n", 0, 0)},
        {"scroll down a screenful", PLAY(0, "wheel @ 0,-1 shift\n", 0, 0)},
        {"zoom in two steps", PLAY(1, "wheel @ 0,1 option shift\n", 90, -60)},
        {"zoom out", PLAY(1, "wheel @ 0,-1 option\n", 90, -60)},
        {"zoom out until the page fits", PLAY(0, "wheel @ 0,-1 option\nwheel @ 0,-1 option\nwheel @ 0,-1 option\n", 0, 0)},
    });
}

// The zoom ladder the wheel steps along (scales at 72 dpi: 1.0 is 100 %).
double Ladder(double scale, int direction) {
    const double ladder[] = {0.05, 0.125, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 40};
    if (direction) {
        for (double step : ladder)
            if (step > scale + 1e-8) return step;
        return scale;
    }
    for (auto it = std::rbegin(ladder); it != std::rend(ladder); ++it)
        if (*it < scale - 1e-8) return *it;
    return scale;
}

TEST_F(WindowWheelTest, TheWheelZoomsAboutThePointerAndScrollsByThePanoramasSteps) {
    InterfacePtr<IPanorama> panorama = PanoramaOf(View(0));
    const ZQPoint at = InView(0, -150, 70);
    // In: each notch is the next zoom of the ladder, and once the content
    // overflows the view both ways the point under the pointer stays there.
    Play(0, "wheel @ 0,1 option\n", at);
    const double first = panorama->GetXScaleFactor(1);
    const ZQPoint under = Under(0, at);
    for (double expected : {Ladder(first, 1), Ladder(Ladder(first, 1), 1)}) {
        Play(0, "wheel @ 0,1 option\n", at);
        EXPECT_NEAR(panorama->GetXScaleFactor(1), expected, 1e-9);
        const ZQPoint now = Under(0, at);
        EXPECT_NEAR(now.x, under.x, 1.0 / expected);
        EXPECT_NEAR(now.y, under.y, 1.0 / expected);
    }
    // With Shift one more step of the ladder.
    const double before = panorama->GetXScaleFactor(1);
    Play(0, "wheel @ 0,-1 option shift\n", at);
    EXPECT_NEAR(panorama->GetXScaleFactor(1), Ladder(Ladder(before, 0), 0), 1e-9);

    // Scrolling: the step, the screenful, the axes swapped.
    struct Case {
        const char* line;
        bool page;
        ZQPoint notches;  // the movement of the view's centre in steps
    };
    const Case cases[] = {
        {"wheel @ 0,-1\n", false, {0, 1}},
        {"wheel @ 0,1\n", false, {0, -1}},
        {"wheel @ 1,0\n", false, {-1, 0}},
        {"wheel @ 0,1 command\n", false, {-1, 0}},
        {"wheel @ 0,-1 shift\n", true, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ZQPoint step = c.page ? panorama->GetPanoramaPageDelta() : panorama->GetPanoramaDelta();
        const ZQPoint centre = panorama->GetViewCenter();
        Play(0, c.line, InView(0, 0, 0));
        EXPECT_NEAR(panorama->GetViewCenter().x - centre.x, std::trunc(step.x) * c.notches.x, 1e-9);
        EXPECT_NEAR(panorama->GetViewCenter().y - centre.y, std::trunc(step.y) * c.notches.y, 1e-9);
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutWindowUpdatesTest, AWindowHoldsItsDocumentObserversUntilItCloses) {
    // The document's subject holds the observers of every open window's
    // panes; a closed window's are gone.
    InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
    ASSERT_TRUE(subject);
    const qvh::test::SubjectSpy spy(subject.get());
    // The document's observers of each window's view: the hierarchy
    // observer among them (the view's selection watches the same protocol
    // under its own observer IID).
    auto hierarchyObservers = [&] {
        size_t count = 0;
        for (const auto& attachment : spy.Attachments())
            count += attachment.protocol == kPageItemHierarchyProtocol && attachment.observerIID == ZQIID{118791};
        return count;
    };
    EXPECT_EQ(hierarchyObservers(), 2u) << spy.Describe();
    const int64_t two = spy.Count();
    fWindows[1]->ClosePresentation(1);
    fWindows[1] = nullptr;
    host().GetEventLoop().RunUntilIdle();
    const int64_t one = spy.Count();
    EXPECT_EQ(hierarchyObservers(), 1u) << spy.Describe();
    fWindows[0]->ClosePresentation(1);
    fWindows[0] = nullptr;
    host().GetEventLoop().RunUntilIdle();
    const int64_t none = spy.Count();
    EXPECT_EQ(spy.CountFor(kPageItemHierarchyProtocol), 0u) << spy.Describe();
    EXPECT_GT(one - none, 2) << "a window holds more than the scroll-bar sync's two attachments";
    EXPECT_EQ(two - one, one - none) << "each window holds as many";
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutWindowUpdatesTest, AMovedItemInvalidatesLittleMoreThanItsOldAndNewPaintedBounds) {
    for (const ZQPoint offset : {ZQPoint{5, 3}, ZQPoint{40, 0}, ZQPoint{-12, 25}}) {
        SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
        Settle();
        const ZQRect before = PasteboardBounds(fRect);
        ASSERT_EQ(Move(fRect, offset), kSuccess);
        const ZQRect after = PasteboardBounds(fRect);
        for (int i = 0; i < 2; ++i) {
            IControlView* view = View(i);
            qelui::ui::UI_Window* ui = qvhost::UIWindowOf(fWindows[i]);
            HRGN invalid = ui->CopyInvalidRegion();
            std::vector<RECT> rects;
            ASSERT_TRUE(GetRegionRectData(invalid, rects));
            DeleteObject(invalid);
            long long area = 0;
            for (const RECT& r : rects) area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
            const ZQMatrix toWindow = view->GetContentToWindowMatrix();
            // Only what lies in the view is painted.
            const RECT v = view->GetBBox();
            const ZQRect inView{static_cast<ZQReal>(v.left), static_cast<ZQReal>(v.top), static_cast<ZQReal>(v.right),
                                static_cast<ZQReal>(v.bottom)};
            const ZQRect b = Clip(toWindow.Transform(before), inView), a = Clip(toWindow.Transform(after), inView);
            const ZQReal ix = std::max(0.0, std::min(a.right, b.right) - std::max(a.left, b.left));
            const ZQReal iy = std::max(0.0, std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
            const ZQReal united = a.Width() * a.Height() + b.Width() * b.Height() - ix * iy;
            EXPECT_GE(static_cast<ZQReal>(area), united) << "window " << i + 1;
            EXPECT_LE(static_cast<ZQReal>(area), 1.5 * united) << "window " << i + 1;
        }
    }
}

} // namespace
