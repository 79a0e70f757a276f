// A spread recorded again after an edit takes its last recording with the
// changed items drawn again in place, without walking the spread. What a
// window shows must not tell the two apart: two documents are built alike
// and edited alike; the first's window goes from edit to edit on the
// recordings made again, the second's is opened afresh after each edit with
// every drawing cache of its document purged, so that its spread is walked
// and recorded whole. After each edit (moves, one across the spread's edge,
// a recolour of a group's member, hide and show, add, delete, restack,
// group, undo and redo) the two windows show the same pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "doc/document.h"
#include "doc/document_model.h"
#include "doc/documents.h"
#include "doc/item_drawing_cache.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "doc/spread.h"
#include "ids/host_class_ids.h"
#include "layout_window_driver.h"
#include "om/utils.h"
#include "runtime/event_loop.h"
#include "sel/group_suites.h"
#include "testkit/doc_builder.h"
#include "testkit/picture.h"
#include "testkit/testkit.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "win/document_window.h"
#include "win/presentation.h"
#include "testkit/host_hooks.h"

namespace {

// Open gives this size to the windows of both documents. ViewBytes returns one vector for the
// view's box, and vectors of unequal length compare unequal whatever was drawn, so the two windows
// must agree in size.
constexpr ZQPoint kWindowSize{640, 520};

// An empty result means the view has no window. The test checks for it, since two empty results
// would compare equal.
std::vector<uint8_t> ViewBytes(IControlView* view) {
    qelui::ui::UI_Window* ui = qelui::ui::UI_Window::FindForView(view);
    if (!ui || !view) return {};
    cairo_surface_t* surface = ui->GetSurface();
    // Cairo may still hold drawing operations back, and the flush completes them before the
    // surface's memory is read directly.
    cairo_surface_flush(surface);
    const RECT box = view->GetBBox();
    // A RECT leaves out its right and bottom edges, while the corners passed here are the last
    // pixels to read: a box from 0 to 640 is read from 0 to 639.
    return qvh::test::PixelBytes(surface, box.left, box.top, box.right - 1, box.bottom - 1);
}

// One of the two documents, with the UIDs the builder gave (alike in both).
struct Twin {
    IDocument* document = nullptr;
    // The builder does not fill group, which stays 0 until Group succeeds, so an edit that uses it
    // has to come after the grouping.
    UID spread{0}, rect{0}, ellipse{0}, group{0}, member{0}, other{0}, top{0};
    // Written by Add, and kInvalidUID if the command names no item.
    UID added{0};
    IDataBase* DB() const { return document->GetDataBase(); }
};

// SetUp builds both documents through the same Build but opens a window only on fEdited. That
// window stays open for the whole test, while fFresh gets one just for the length of a FreshPixels
// call. The edit helpers are static and take the Twin to work on, so one edit can be run on either
// document, each with its own UIDs and its own undo history.
class SpreadRecordingEditsTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Pixels are read by the view's box, so the scale is pinned before any window exists.
        ASSERT_TRUE(qelui::ui::UI_Window::SetDefaultScaleFactor(1.0f));
        const auto report = host().LoadPlugin(std::string(QV_TEST_PLUGIN_DIR) + "/LayoutUI.vpln");
        ASSERT_TRUE(report.loaded) << report.reason;
        host().RunStartupServices();
        Build(fEdited, "Edited");
        Build(fFresh, "Fresh");
        ASSERT_TRUE(fEdited.document && fFresh.document);
        fWindow = Open(fEdited.document);
        ASSERT_NE(fWindow, nullptr);
    }
    void TearDown() override {
        // A fatal assertion in SetUp skips the test body but still runs TearDown, so either
        // document may be null here. The documents are closed before the base class takes the host
        // down.
        for (Twin* twin : {&fEdited, &fFresh})
            if (twin->document) qvh::CloseDocument(twin->document);
        HostTest::TearDown();
    }

    static void Build(Twin& twin, const std::string& name) {
        auto spec = [](const char* kind, const ZQRect& bounds, uint32_t fill, ZQReal stroke) {
            qvh::model::ItemSpec item;
            item.kind = kind;
            item.bounds = bounds;
            item.fill = ItemColor::RGB(fill);
            item.stroke = ItemColor::RGB(0x101010);
            item.strokeWeight = stroke;
            return item;
        };
        UID front{0};
        qvh::test::DocBuilder builder(name);
        // A statement of its own, because front has to be written before OnLayer below reads it.
        builder.Layer("Back").Layer("Front", &front);
        // Member and other overlap, from 150 to 200 across and 380 to 420 down, so their stacking
        // order shows in the pixels. Strokes run from none to 3 wide, which makes the drawn extent
        // differ from the bounds by different amounts.
        builder.Spread(1, &twin.spread, true)
            .Item(spec("rect", {60, 80, 220, 190}, 0xd03020, 3), &twin.rect)
            .Item(spec("ellipse", {250, 140, 420, 300}, 0x2060c0, 1.5), &twin.ellipse)
            .Item(spec("rect", {90, 330, 200, 420}, 0x40a040, 2), &twin.member)
            .Item(spec("rect", {150, 380, 300, 470}, 0xc08020, 0), &twin.other)
            .OnLayer(front)
            .Item(spec("rect", {380, 60, 560, 160}, 0x808080, 1), &twin.top);
        twin.document = builder.Build();
    }

    // Returns with the window already painted at its final size, so a caller may read its pixels
    // at once.
    IDocumentPresentation* Open(IDocument* document) {
        IDocumentPresentation* window = qvhost::OpenLayoutWindow(document);
        if (!window) return nullptr;
        if (DocumentPresentation* base = DocumentPresentation::From(window)) base->SetSize(kWindowSize);
        Settle(window);
        return window;
    }
    void Settle(IDocumentPresentation* window) {
        // Work the edits left in the queue has to run before the paint, or the pixels could show
        // the state before it.
        host().GetEventLoop().RunUntilIdle();
        qvhost::PaintNow(qvhost::UIWindowOf(window));
    }

    // Every drawing cache of the document's spread and of its items purged.
    static void PurgeCaches(const Twin& twin) {
        // A std::function rather than a plain lambda, because the body calls itself by name. An
        // item without a cache is passed over, but its children are still visited, so members of a
        // group are reached too.
        std::function<void(UID)> purge = [&](UID uid) {
            InterfacePtr<IItemDrawingCache> cache(UIDRef(twin.DB(), uid), IID_IITEMDRAWINGCACHE);
            if (cache) cache->Purge();
            InterfacePtr<IHierarchy> hierarchy(UIDRef(twin.DB(), uid), IID_IHIERARCHY);
            for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) purge(hierarchy->GetChildUID(i));
        };
        purge(twin.spread);
    }

    // What a window opened afresh on the second document shows, its spread
    // recorded whole.
    std::vector<uint8_t> FreshPixels() {
        // The purge has to come before Open, which already paints: caches purged later would have
        // served that first drawing.
        PurgeCaches(fFresh);
        IDocumentPresentation* window = Open(fFresh.document);
        if (!window) return {};
        std::vector<uint8_t> bytes = ViewBytes(qvhost::FrontLayoutView(window));
        window->ClosePresentation(1);
        // The closing is run to its end before the edited document's window is settled again, so
        // the next edit starts with one window open and painted.
        host().GetEventLoop().RunUntilIdle();
        Settle(fWindow);
        return bytes;
    }

    static ErrorCode Process(ICommand* command) { return CmdUtils::ProcessCommand(command); }
    static ErrorCode Move(Twin& t, UID uid, ZQPoint offset) {
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        move->SetItemList(UIDList(t.DB(), uid));
        // The data interface is asked of the command itself, so offset and item list travel on the
        // same object. The offset is relative: rect at {60, 80} moved by {23, 11} and then {17,
        // -9} stands at {100, 82}.
        InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set(offset, 0);
        return Process(move.get());
    }
    static ErrorCode Recolour(Twin& t, UID uid, uint32_t rgb) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kSetFillColorCmdBoss));
        cmd->SetItemList(UIDList(t.DB(), uid));
        InterfacePtr<IFillColorCmdData>(cmd.get(), IID_IFILLCOLORCMDDATA)->Set(ItemColor::RGB(rgb));
        return Process(cmd.get());
    }
    static ErrorCode Show(Twin& t, UID uid, bool shown) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kShowHideCmdBoss));
        InterfacePtr<IBoolData>(cmd.get(), IID_IBOOLDATA)->Set(shown ? 1 : 0);
        cmd->SetItemList(UIDList(t.DB(), uid));
        return Process(cmd.get());
    }
    static ErrorCode Add(Twin& t, const ZQRect& bounds) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = bounds;
        spec.fill = ItemColor::RGB(0xe0c000);
        // The new item goes under whatever parent rect has at that moment. Rect is not one of the
        // grouped items; were it grouped first, the addition would land in the group.
        InterfacePtr<IHierarchy> item(UIDRef(t.DB(), t.rect), IID_IHIERARCHY);
        InterfacePtr<INewPageItemCmdData>(cmd.get(), IID_INEWPAGEITEMCMDDATA)->Set(UIDRef(t.DB(), item->GetParentUID()), spec);
        const ErrorCode result = Process(cmd.get());
        // Read after processing, because the command's item list is where the new item's UID comes
        // back.
        t.added = cmd->GetItemList()->IsEmpty() ? kInvalidUID : cmd->GetItemList()->At(0);
        return result;
    }
    static ErrorCode Delete(Twin& t, UID uid) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kDeletePageItemsCmdBoss));
        cmd->SetItemList(UIDList(t.DB(), uid));
        return Process(cmd.get());
    }
    // To the front of the layer the item lies on.
    static ErrorCode BringToFront(Twin& t, UID uid) {
        InterfacePtr<IHierarchy> item(UIDRef(t.DB(), uid), IID_IHIERARCHY);
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kMoveToSpreadLayerCmdBoss));
        // Naming the parent the item already has makes this a restack and not a change of layer.
        // Rect then stands at {105, 87, 265, 197} and the ellipse at {210, 165, 380, 325}, so they
        // overlap and the new order is visible.
        InterfacePtr<ITargetLayerData>(cmd.get(), IID_ITARGETLAYERDATA)->Set(item->GetParentUID());
        cmd->SetItemList(UIDList(t.DB(), uid));
        return Process(cmd.get());
    }
    static ErrorCode Group(Twin& t, UID a, UID b) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kGroupPageItemsCmdBoss));
        UIDList list(t.DB());
        list.Append(a);
        list.Append(b);
        cmd->SetItemList(list);
        const ErrorCode result = Process(cmd.get());
        // The UID is kept only on success, for the later edit that moves the group as one item.
        if (result == kSuccess && !cmd->GetItemList()->IsEmpty()) t.group = cmd->GetItemList()->At(0);
        return result;
    }
    // False when there was nothing undone, which the test treats as a failed edit.
    static bool Undo(Twin& t) { return qvh::UndoHistory(t.DB()).Undo(); }
    static bool Redo(Twin& t) { return qvh::UndoHistory(t.DB()).Redo(); }

    Twin fEdited, fFresh;
    IDocumentPresentation* fWindow = nullptr;
};

// Edits are cumulative: each starts from the state the one before left, so inserting or reordering
// entries changes what the later ones act on, the undo counts above all.
TEST_F(SpreadRecordingEditsTest, AfterEachEditTheWindowShowsWhatARecordingMadeWholeShows) {
    using Edit = std::function<bool(Twin&)>;
    auto ok = [](ErrorCode e) { return e == kSuccess; };
    // With one undo step to a command, the two single redos leave the first sixteen edits
    // standing. The five undos then take back the front move, the restack, the added item's move,
    // its addition and the show, so rect is hidden again. One redo shows it. The six undos take
    // back that show, the hidden move, the hide, the group's move, the member's recolour and the
    // group itself, and the last redo groups again.
    const std::vector<std::pair<std::string, Edit>> edits = {
        {"move", [&](Twin& t) { return ok(Move(t, t.rect, {23, 11})); }},
        {"move again", [&](Twin& t) { return ok(Move(t, t.rect, {17, -9})); }},
        {"move another", [&](Twin& t) { return ok(Move(t, t.ellipse, {-40, 25})); }},
        {"move across the spread's edge", [&](Twin& t) { return ok(Move(t, t.top, {160, 0})); }},
        {"move back inside", [&](Twin& t) { return ok(Move(t, t.top, {-160, 0})); }},
        {"recolour", [&](Twin& t) { return ok(Recolour(t, t.ellipse, 0x20c0a0)); }},
        {"group", [&](Twin& t) { return ok(Group(t, t.member, t.other)); }},
        {"recolour a member", [&](Twin& t) { return ok(Recolour(t, t.member, 0x6020a0)); }},
        {"move the group", [&](Twin& t) { return ok(Move(t, t.group, {12, -30})); }},
        {"hide", [&](Twin& t) { return ok(Show(t, t.rect, false)); }},
        {"move while hidden", [&](Twin& t) { return ok(Move(t, t.rect, {5, 5})); }},
        {"show", [&](Twin& t) { return ok(Show(t, t.rect, true)); }},
        {"add", [&](Twin& t) { return ok(Add(t, {300, 40, 380, 120})); }},
        {"move the added", [&](Twin& t) { return ok(Move(t, t.added, {30, 200})); }},
        {"bring to front", [&](Twin& t) { return ok(BringToFront(t, t.rect)); }},
        {"move the front one", [&](Twin& t) { return ok(Move(t, t.rect, {180, 70})); }},
        {"delete", [&](Twin& t) { return ok(Delete(t, t.ellipse)); }},
        {"undo the delete", [&](Twin& t) { return Undo(t); }},
        {"undo the move", [&](Twin& t) { return Undo(t); }},
        {"undo the restack", [&](Twin& t) { return Undo(t); }},
        {"redo the restack", [&](Twin& t) { return Redo(t); }},
        {"redo the move", [&](Twin& t) { return Redo(t); }},
        {"undo back to the group", [&](Twin& t) { return Undo(t) && Undo(t) && Undo(t) && Undo(t) && Undo(t); }},
        {"redo one", [&](Twin& t) { return Redo(t); }},
        {"undo the group", [&](Twin& t) { return Undo(t) && Undo(t) && Undo(t) && Undo(t) && Undo(t) && Undo(t); }},
        {"redo the group", [&](Twin& t) { return Redo(t); }},
    };
    IControlView* view = qvhost::FrontLayoutView(fWindow);
    ASSERT_NE(view, nullptr);
    // The operands may be evaluated in either order; FreshPixels settles the edited document's
    // window before it returns, so the view can be read before or after it.
    EXPECT_EQ(ViewBytes(view), FreshPixels()) << "opening";
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(edit(fEdited));
        ASSERT_TRUE(edit(fFresh));
        Settle(fWindow);
        // Taken before FreshPixels, which opens a second window and paints this one again; the
        // bytes should come from the repaint the edit itself caused.
        const std::vector<uint8_t> shown = ViewBytes(view);
        ASSERT_FALSE(shown.empty());
        // Compared as a plain condition, so that a mismatch does not print the pixel bytes.
        EXPECT_TRUE(shown == FreshPixels());
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
        // Later edits build on this state, so one wrong picture would be reported again under
        // their names. Stopping here leaves the edit that first differed as the only one traced.
        if (HasFailure()) return;
    }
}

}  // namespace
