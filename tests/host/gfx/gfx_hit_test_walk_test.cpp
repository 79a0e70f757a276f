// The host's hit-test walk with the host's own handler base: the order in
// which it hands a spread's nodes to the handler, what it leaves out (hidden
// and locked layers, master items by treatment, whatever lies away from the
// hit rectangle), and the indexed walk against the plain walk of every node.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "doc/page_item_notices.h"
#include "doc/document_model.h"
#include "ids/host_class_ids.h"
#include "doc/document.h"
#include "doc/documents.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "gfx/draw_events.h"
#include "gfx/graphics_port.h"
#include "gfx/hit_test.h"
#include "gfx/view_port.h"
#include "ids/host_impl_ids.h"
#include "om/implementation_procs.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/alloc.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "testkit/host_hooks.h"

namespace {

constexpr ClassID kHitRecorderBoss{0xF0E620};
constexpr ImplementationID kHitRecorderImpl{0xF0E620};
constexpr ImplementationID kTestHitRectImpl{0xF0E621};
constexpr PluginID kTestPlugin{0xF0E620};

struct Visit {
    std::string operation;
    UID uid;
    friend bool operator==(const Visit&, const Visit&) = default;
};
std::vector<Visit>& Visits() {
    static std::vector<Visit> visits;
    return visits;
}
// The treatments HandleSpreadLayer passes on (the walk's master and locked
// layer choices), set by each test.
int32 gMasterTreatment = kMasterItemsNotHit;
int32 gLockedLayerTreatment = kLockedLayersSkipped;

// Lists every node the walk hands it, then decides as the host's base does.
class HitRecorder final : public BaseHitTestHandlerImpl, public qvh::HostAllocated {
public:
    using BaseHitTestHandlerImpl::BaseHitTestHandlerImpl;
#define QV_RECORD(Operation)                                                     \
    bool16 Operation(IVisitorHelper* helper, IBaseVisitor* visitor) override {   \
        Visits().push_back({#Operation, helper->GetNodeRef().GetUID()});         \
        return BaseHitTestHandlerImpl::Operation(helper, visitor);               \
    }
    QV_RECORD(HandleSpread)
    QV_RECORD(HandleSplineItem)
    QV_RECORD(HandleGroupItem)
    QV_RECORD(HandleGuideItem)
    QV_RECORD(HandleFrameItem)
    QV_RECORD(HandleImageItem)
    QV_RECORD(HandleMultiColumnFrameItem)
#undef QV_RECORD
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override {
        Visits().push_back({"HandleSpreadLayer", helper->GetNodeRef().GetUID()});
        return DoHandleSpreadLayer(helper, visitor, gMasterTreatment, gLockedLayerTreatment);
    }
};

class TestHitRect final : public CZQUnknown<IBaseSelectionHandlerData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void SetHitRect(const ZQRect& rect) override { fRect = rect; }
    const ZQRect& GetHitRect() const override { return fRect; }

private:
    ZQRect fRect;
};

template <typename T>
void Register(ImplementationID impl) {
    if (qvh::FindImplementation(impl)) return;
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    om->RegisterImplementation(kTestPlugin, impl, &CreateImplementation<T>, &DestroyImplementation<T>,
                               &SizeOfImplementation<T>, nullptr, nullptr, nullptr);
}

class HitTestWalkTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Register<HitRecorder>(kHitRecorderImpl);
        Register<TestHitRect>(kTestHitRectImpl);
        fBosses.Define({{kHitRecorderBoss,
                         std::nullopt,
                         {{IID_IBASEHANDLER, kHitRecorderImpl},
                          {IID_IBASESELECTIONHANDLERDATA, kTestHitRectImpl},
                          {IID_IUIDLISTDATA, kUIDListDataImpl}}}});
        Visits().clear();
        gMasterTreatment = kMasterItemsNotHit;
        gLockedLayerTreatment = kLockedLayersSkipped;
        port.reset(qvh::gfx::CreateNonMarkingPort());
        graphicsPort.reset(static_cast<IGraphicsPort*>(port ? port->QueryInterface(IID_IGRAPHICSPORT) : nullptr));
        dispatcher.reset(static_cast<IDrwEvtDispatcher*>(
            GetExecutionContextSession()->QueryInterface(IID_IDRWEVTDISPATCHER)));
        data.graphicsPort = graphicsPort.get();
        data.drawEventDispatcher = dispatcher.get();
    }
    void TearDown() override {
        graphicsPort.reset();
        port.reset();
        dispatcher.reset();
        qvh::CloseAllDocuments();
        HostTest::TearDown();
    }

    // The hit list of a walk of `spread` over `rect` (pasteboard points,
    // the window being the pasteboard here); `visited` the items handed to
    // the handler.
    std::vector<UID> Walk(IDocument* doc, UID spread, const ZQRect& rect, bool collectAll, int32* visited = nullptr) {
        IDataBase* db = doc->GetDataBase();
        InterfacePtr<IHitTestDriver> walk(CreateObject2<IHitTestDriver>(kHitTestDriverBoss));
        InterfacePtr<IBaseHandler> handler(CreateObject2<IBaseHandler>(kHitRecorderBoss));
        InterfacePtr<IBaseSelectionHandlerData> area(handler.get(), IID_IBASESELECTIONHANDLERDATA);
        InterfacePtr<IUIDListData> list(handler.get(), IID_IUIDLISTDATA);
        EXPECT_TRUE(walk && handler && area && list);
        if (!walk || !handler || !area || !list) return {};
        walk->Setup(db, handler.get(), collectAll ? kHitTestCollectAll : 0);
        area->SetHitRect(rect);
        list->Set(UIDList(db));
        InterfacePtr<IShape> shape(static_cast<IShape*>(db->Instantiate(spread, IID_ISHAPE)));
        InterfacePtr<IHitTestVisit> entry(shape.get(), IID_IHITTESTVISIT);
        EXPECT_TRUE(entry);
        handler->InitHandler(&data, shape.get());
        if (entry) entry->Visit(walk.get());
        handler->TerminateHandler();
        if (visited) *visited = walk->GetVisitedCount();
        walk->Setup(nullptr, nullptr, 0);
        std::vector<UID> out;
        const UIDList* hits = list->GetItemList();
        for (int32 i = 0; hits && i < hits->Length(); ++i) out.push_back(hits->At(i));
        return out;
    }
    static ZQRect Around(ZQPoint p, ZQReal r = 0.5) { return {p.x - r, p.y - r, p.x + r, p.y + r}; }
    // A spread point on the pasteboard.
    static ZQPoint OnPasteboard(IDocument* doc, UID spread, ZQPoint p) {
        InterfacePtr<ITransform> t(static_cast<ITransform*>(doc->GetDataBase()->Instantiate(spread, IID_ITRANSFORM)));
        return t ? t->GetInnerToPasteboardMatrix().Transform(p) : p;
    }
    static qvh::model::ItemSpec Rect(ZQRect bounds, bool filled = true) {
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = bounds;
        if (filled) spec.fill = ItemColor::RGB(0x3366cc);
        return spec;
    }

    InterfacePtr<IViewPort> port;
    InterfacePtr<IGraphicsPort> graphicsPort;
    InterfacePtr<IDrwEvtDispatcher> dispatcher;
    GraphicsData data;
};

// One spread: on the layers Back, Front (top), a hidden and a locked layer,
// each a rectangle over the point (100, 100); a group on Back; a guide; and
// master A's rectangle under the same point.
struct Layers {
    IDocument* doc = nullptr;
    UID back, front, hidden, locked, master, spread;
    UID masterRect, backRect, group, member, frontRect, hiddenRect, lockedRect, guide, far;
};

TEST_F(HitTestWalkTest, TheWalkGoesFrontToBackAndLeavesOutWhatCannotBeHit) {
    Layers s;
    qvh::test::DocBuilder b("Walk");
    b.Layer("Back", &s.back).Master("A", 1, &s.master).OnLayer(s.back).Item(Rect({90, 90, 110, 110}), &s.masterRect);
    b.Spread(1, &s.spread).OnLayer(s.back).Item(Rect({0, 0, 200, 200}), &s.backRect);
    qvh::model::ItemSpec group;
    group.kind = "group";
    b.Item(group, &s.group).ItemIn(s.group, Rect({80, 80, 120, 120}), &s.member);
    qvh::model::ItemSpec guide;
    guide.kind = "guide";
    guide.position = 100;
    b.Item(guide, &s.guide);
    b.Item(Rect({400, 400, 420, 420}), &s.far);
    b.Layer("Hidden", &s.hidden, false).OnLayer(s.hidden).Item(Rect({0, 0, 200, 200}), &s.hiddenRect);
    b.Layer("Locked", &s.locked, true, true).OnLayer(s.locked).Item(Rect({0, 0, 200, 200}), &s.lockedRect);
    b.Layer("Front", &s.front).OnLayer(s.front).Item(Rect({50, 50, 150, 150}), &s.frontRect);
    s.doc = b.Build();
    ASSERT_TRUE(s.doc);
    const ZQRect at = Around(OnPasteboard(s.doc, s.spread, {100, 100}));

    // Collect-all: the guide (guides lie above everything), then the top
    // layer's item, then Back's group (its member) before the rectangle
    // under it; hidden and locked layers and master items give nothing.
    EXPECT_EQ(Walk(s.doc, s.spread, at, true), (std::vector<UID>{s.guide, s.frontRect, s.member, s.backRect}));
    // The far item was never handed to the handler.
    for (const Visit& v : Visits()) EXPECT_NE(v.uid, s.far);
    // First hit: the guide ends the walk.
    Visits().clear();
    EXPECT_EQ(Walk(s.doc, s.spread, at, false), (std::vector<UID>{s.guide}));
    // Away from the guide, the first hit is the top layer's item.
    const ZQRect offGuide = Around(OnPasteboard(s.doc, s.spread, {100, 115}));
    EXPECT_EQ(Walk(s.doc, s.spread, offGuide, false), (std::vector<UID>{s.frontRect}));

    // Locked layers walked (treatment 1): the locked layer's item, whose
    // layer lies above Back, comes before Back's items.
    gLockedLayerTreatment = kLockedLayersHit;
    EXPECT_EQ(Walk(s.doc, s.spread, offGuide, true),
              (std::vector<UID>{s.frontRect, s.lockedRect, s.member, s.backRect}));
    // Master items hit (treatment 2): behind the spread's own items.
    gLockedLayerTreatment = kLockedLayersSkipped;
    gMasterTreatment = kMasterItemsHit;
    EXPECT_EQ(Walk(s.doc, s.spread, offGuide, true), (std::vector<UID>{s.frontRect, s.member, s.backRect}))
        << "the master item lies under (100, 100) only";
    EXPECT_EQ(Walk(s.doc, s.spread, Around(OnPasteboard(s.doc, s.spread, {95, 95}), 0.5), true),
              (std::vector<UID>{s.frontRect, s.member, s.backRect, s.masterRect}));
    // Treatment 1 hits master items only on master spreads.
    gMasterTreatment = kMasterItemsOnMastersOnly;
    EXPECT_EQ(Walk(s.doc, s.spread, Around(OnPasteboard(s.doc, s.spread, {95, 95}), 0.5), true),
              (std::vector<UID>{s.frontRect, s.member, s.backRect}));
    EXPECT_EQ(Walk(s.doc, s.master, Around(OnPasteboard(s.doc, s.master, {95, 95}), 0.5), true),
              (std::vector<UID>{s.masterRect}));

    // Nothing there: no page item is even handed to the handler.
    int32 visited = -1;
    EXPECT_TRUE(Walk(s.doc, s.spread, Around(OnPasteboard(s.doc, s.spread, {300, 300})), true, &visited).empty());
    EXPECT_EQ(visited, 0);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(HitTestWalkTest, HiddenItemsAreLeftOutOnlyByAHandlerOfTheHitTestDrawEvent) {
    UID spread, hidden, shown;
    qvh::model::ItemSpec spec = Rect({0, 0, 100, 100});
    spec.visible = false;
    IDocument* doc = qvh::test::DocBuilder("Hidden")
                         .Layer("L")
                         .Spread(1, &spread, true)
                         .Item(Rect({0, 0, 100, 100}), &shown)
                         .Item(spec, &hidden)
                         .Build();
    const ZQRect at = Around(OnPasteboard(doc, spread, {50, 50}));
    // Without a handler of the hit-test draw event (the layout brings one),
    // the walk itself leaves nothing out.
    EXPECT_EQ(Walk(doc, spread, at, true), (std::vector<UID>{hidden, shown}));
}

// The indexed walk against the plain one, on a spread of many items flat and
// in nested groups, with rectangles of every size: the same hit lists, in
// the same order, and far fewer items handed to the handler.
TEST_F(HitTestWalkTest, TheIndexedWalkFindsWhatThePlainWalkFinds) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> pos(0, 1000), size(2, 40);
    UID spread, layer;
    qvh::test::DocBuilder b("Many");
    b.PageSize({1000, 1000}).Layer("L", &layer).Spread(1, &spread, true);
    auto rect = [&]() {
        const double x = pos(random), y = pos(random);
        qvh::model::ItemSpec spec = Rect({x, y, x + size(random), y + size(random)}, random() % 2 == 0);
        spec.stroke = ItemColor::RGB(0);
        spec.strokeWeight = random() % 3;
        return spec;
    };
    for (int i = 0; i < 600; ++i) b.Item(rect());
    qvh::model::ItemSpec group;
    group.kind = "group";
    for (int g = 0; g < 20; ++g) {
        UID outer, inner;
        b.Item(group, &outer).ItemIn(outer, group, &inner);
        for (int i = 0; i < 20; ++i) b.ItemIn(i % 2 ? outer : inner, rect());
    }
    qvh::model::ItemSpec path;
    path.kind = "path";
    path.closed = false;
    path.points = {ZQPathPoint::Corner({0, 0}), ZQPathPoint::Corner({1000, 1000})};
    path.stroke = ItemColor::RGB(0);
    path.strokeWeight = 1;
    b.Item(path);
    IDocument* doc = b.Build();
    ASSERT_TRUE(doc);
    int64_t indexedVisits = 0, plainVisits = 0;
    auto compare = [&](int queries) {
        for (int q = 0; q < queries; ++q) {
            const ZQPoint p = OnPasteboard(doc, spread, {pos(random), pos(random)});
            const ZQReal r = q % 3 == 0 ? 0.001 : size(random);
            const ZQRect at = Around(p, r);
            for (bool collectAll : {true, false}) {
                int32 indexed = 0, plain = 0;
                const std::vector<UID> fast = Walk(doc, spread, at, collectAll, &indexed);
                std::vector<UID> slow;
                {
                    qvh::test::ScopedPlainHitTestWalk everything;
                    slow = Walk(doc, spread, at, collectAll, &plain);
                }
                ASSERT_EQ(fast, slow) << "query " << q << " collect-all " << collectAll;
                indexedVisits += indexed;
                plainVisits += plain;
            }
        }
    };
    compare(40);
    // Items moved (top-level ones and group members) and items added since
    // the last walk: the walk measures them again, and the groups above them.
    IDataBase* db = doc->GetDataBase();
    std::vector<UID> items;
    for (uint32_t u = 1; u < 20000; ++u)
        if (db->GetClass(UID{u}) == kRectangleItemBoss) items.push_back(UID{u});
    ASSERT_GT(items.size(), 500u);
    std::uniform_real_distribution<double> offset(-300, 300);
    for (int i = 0; i < 40; ++i) {
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        ASSERT_TRUE(move);
        move->SetItemList(UIDList(db, items[random() % items.size()]));
        InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set({offset(random), offset(random)}, 0);
        ASSERT_EQ(CmdUtils::ProcessCommand(move.get()), kSuccess);
    }
    {
        qvh::model::BuildingScope building(doc);
        for (int i = 0; i < 20; ++i)
            qvh::model::AddItem(doc, qvh::model::SpreadLayerFor(doc, spread, layer, false), rect());
    }
    compare(40);
    EXPECT_LT(indexedVisits * 10, plainVisits);
}

// The bounds a view makes ready as it draws (PrepareHitTestBounds) follow
// every kind of edit, undo and redo: after each, brought up to date as the
// next drawing does, the indexed walk finds what the plain walk finds.
TEST_F(HitTestWalkTest, TheBoundsMadeReadyWithEachDrawingFollowEveryEdit) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> pos(0, 600), size(4, 60);
    UID spread, layer;
    qvh::test::DocBuilder b("Edited");
    b.PageSize({600, 600}).Layer("L", &layer).Spread(1, &spread, true);
    std::vector<UID> rects(60);
    for (UID& r : rects) {
        const double x = pos(random), y = pos(random);
        b.Item(Rect({x, y, x + size(random), y + size(random)}), &r);
    }
    qvh::model::ItemSpec group;
    group.kind = "group";
    UID outer, member;
    b.Item(group, &outer).ItemIn(outer, Rect({100, 100, 140, 130}), &member).ItemIn(outer, Rect({300, 320, 340, 360}));
    IDocument* doc = b.Build();
    ASSERT_TRUE(doc);
    IDataBase* db = doc->GetDataBase();
    InterfacePtr<IHierarchy> first(UIDRef(db, rects[0]), IID_IHIERARCHY);
    ASSERT_TRUE(first);
    const UID spreadLayer = first->GetParentUID();
    qvh::UndoHistory history(db);
    auto process = [&](ClassID command, const std::vector<UID>& items, const std::function<void(ICommand*)>& fill) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(command));
        ASSERT_TRUE(cmd);
        UIDList list(db);
        for (UID item : items) list.Append(item);
        cmd->SetItemList(list);
        if (fill) fill(cmd.get());
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
    };
    auto move = [&](UID item, ZQPoint by) {
        process(kMoveCmdBoss, {item}, [&](ICommand* cmd) { InterfacePtr<IMoveCmdData>(cmd, IID_IMOVECMDDATA)->Set(by, 0); });
    };
    struct Edit {
        const char* name;
        std::function<void()> act;
    };
    const Edit edits[] = {
        {"an item moved", [&] { move(rects[3], {150, -80}); }},
        {"a member of a group moved", [&] { move(member, {200, 220}); }},
        {"the group moved", [&] { move(outer, {-60, 40}); }},
        {"an item added",
         [&] {
             process(kNewPageItemCmdBoss, {}, [&](ICommand* cmd) {
                 InterfacePtr<INewPageItemCmdData>(cmd, IID_INEWPAGEITEMCMDDATA)
                     ->Set(UIDRef(db, spreadLayer), Rect({200, 200, 420, 380}));
             });
         }},
        {"items deleted", [&] { process(kDeletePageItemsCmdBoss, {rects[5], rects[6]}, {}); }},
        {"the deletion undone", [&] { ASSERT_TRUE(history.Undo()); }},
        {"the deletion redone", [&] { ASSERT_TRUE(history.Redo()); }},
        {"items grouped", [&] { process(kGroupPageItemsCmdBoss, {rects[10], rects[11], rects[12]}, {}); }},
        {"everything undone", [&] {
             while (history.Undo()) {
             }
         }},
        {"everything redone", [&] {
             while (history.Redo()) {
             }
         }},
    };
    qvh::gfx::PrepareHitTestBounds(db, spread);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.act();
        qvh::gfx::PrepareHitTestBounds(db, spread);
        for (int q = 0; q < 30; ++q) {
            const ZQRect at = Around(OnPasteboard(doc, spread, {pos(random), pos(random)}), q % 2 ? 0.001 : 8);
            for (bool collectAll : {true, false}) {
                const std::vector<UID> fast = Walk(doc, spread, at, collectAll);
                qvh::test::ScopedPlainHitTestWalk everything;
                ASSERT_EQ(fast, Walk(doc, spread, at, collectAll)) << "query " << q << " collect-all " << collectAll;
            }
        }
    }
}

} // namespace
