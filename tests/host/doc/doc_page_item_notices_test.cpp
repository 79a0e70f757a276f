// What documents tell about changes of their page items (before and after
// each change), the commands that add and delete items, and the area a
// shape invalidates in a view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "doc/adornments.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "gfx/graphics_data.h"
#include "ids/host_class_ids.h"
#include "om/implementation_procs.h"
#include "om/object_model.h"
#include "om/registry.h"
#include "subj/subject.h"
#include "testkit/boss_builder.h"
#include "testkit/doc_builder.h"
#include "testkit/subject_spy.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "widgets/widget_ids.h"
#include "testkit/host_hooks.h"

namespace {

// Runs commands on a one-item document and records what its subject tells an observer on the
// transform, graphics and hierarchy protocols. Each notice is stored with the item's painted
// bounds at that moment, which is how the tests tell a notice before a change from one after it.
// The observer is attached after the document is built, so building leaves no records. The later
// tests leave commands aside and check which area a shape reports to a target, or to a view, when
// it is invalidated.
class PageItemNoticesTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = {10, 20, 50, 60};
        spec.stroke = ItemColor::RGB(0);
        spec.strokeWeight = 2;
        qvh::test::DocBuilder builder("Notices");
        builder.Layer("Layer 1").Spread(1, &fSpread, true).Item(spec, &fItem);
        fDocument = builder.Build();
        ASSERT_NE(fDocument, nullptr);
        fSubject = InterfacePtr<ISubject>(fDocument, IID_ISUBJECT);
        ASSERT_TRUE(fSubject);
        for (ZQIID p : {kPageItemTransformProtocol, kPageItemGraphicsProtocol, kPageItemHierarchyProtocol})
            fSubject->AttachObserver(&fObserver, p, IID_IOBSERVER, kImmediateAttachment);
        // The bounds have to be read inside the callback. Once the command has finished, the state
        // before the change can no longer be seen. The casts rest on the sender of these protocols
        // being a command.
        fObserver.onNotification = [this](const qvh::test::ReceivedNotification& n) {
            auto* command = static_cast<ICommand*>(n.changedBy);
            const UIDList* items = command ? command->GetItemList() : nullptr;
            // The values are given in the order in which Seen declares its members, so the two
            // must change together.
            Seen seen{n.message, n.protocol, command ? command->GetCommandState() : ICommand::kNotDone, {}, {}};
            if (items) seen.items = items->Items();
            // Bounds are recorded for a single item; a notice about several keeps the empty
            // rectangle.
            if (items && items->Length() == 1) {
                InterfacePtr<IShape> shape(items->GetRef(0), IID_ISHAPE);
                if (shape) seen.bounds = shape->GetPaintedBounds(ZQMatrix{});
            }
            fSeen.push_back(seen);
        };
    }
    void TearDown() override {
        // Detaching repeats the protocols, interface and attachment kind used in SetUp.
        for (ZQIID p : {kPageItemTransformProtocol, kPageItemGraphicsProtocol, kPageItemHierarchyProtocol})
            fSubject->DetachObserver(&fObserver, p, IID_IOBSERVER, kImmediateAttachment);
        // The subject is let go here and not in the fixture's destructor, which would run only
        // after the base class has torn down the host.
        fSubject.reset();
        HostTest::TearDown();
    }
    IDataBase* DB() const { return fDocument->GetDataBase(); }
    // Painted bounds under the identity matrix, so on the pasteboard. An item without a shape
    // gives an empty rectangle.
    ZQRect Bounds(UID uid) const {
        InterfacePtr<IShape> shape(UIDRef(DB(), uid), IID_ISHAPE);
        return shape ? shape->GetPaintedBounds(ZQMatrix{}) : ZQRect{};
    }

    // A snapshot of one notice. The items are copied, because the command's own list can differ by
    // the time a test looks at it.
    struct Seen {
        ClassID message;
        ZQIID protocol;
        ICommand::CommandState state;
        std::vector<UID> items;
        ZQRect bounds;
    };

    IDocument* fDocument = nullptr;
    UID fSpread{0}, fItem{0};
    InterfacePtr<ISubject> fSubject;
    qvh::test::RecordingObserver fObserver;
    std::vector<Seen> fSeen;
};

TEST_F(PageItemNoticesTest, AMoveIsToldBeforeAndAfterWithTheItemWhereItIsThen) {
    const ZQRect before = Bounds(fItem);
    InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
    move->SetItemList(UIDList(DB(), fItem));
    InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set({30, 5}, 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(move.get()), kSuccess);
    ASSERT_EQ(fSeen.size(), 2u);
    for (const Seen& s : fSeen) {
        EXPECT_EQ(s.message, kMoveCmdBoss);
        EXPECT_EQ(s.protocol, kPageItemTransformProtocol);
        EXPECT_EQ(s.items, std::vector<UID>{fItem});
    }
    // Both notices carry the same message and protocol. What sets them apart is the bounds: the
    // old place first, then 30 right and 5 down.
    EXPECT_EQ(fSeen[0].bounds, before);
    EXPECT_EQ(fSeen[1].bounds, before.MoveRel(30, 5));
}

TEST_F(PageItemNoticesTest, ARecolourIsToldBeforeAndAfterOnTheGraphicsProtocol) {
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kSetFillColorCmdBoss));
    cmd->SetItemList(UIDList(DB(), fItem));
    InterfacePtr<IFillColorCmdData>(cmd.get(), IID_IFILLCOLORCMDDATA)->Set(ItemColor::RGB(0xff));
    ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
    // A new colour leaves the bounds as they are, so here the count and the protocol are what can
    // be checked.
    ASSERT_EQ(fSeen.size(), 2u);
    EXPECT_EQ(fSeen[0].protocol, kPageItemGraphicsProtocol);
    EXPECT_EQ(fSeen[1].protocol, kPageItemGraphicsProtocol);
}

TEST_F(PageItemNoticesTest, ANewItemIsToldDoneAndUndoRemovesIt) {
    // Looked up for its parent: the new item goes into the same layer as the existing one.
    InterfacePtr<IHierarchy> item(UIDRef(DB(), fItem), IID_IHIERARCHY);
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    qvh::model::ItemSpec spec;
    spec.kind = "ellipse";
    spec.bounds = {100, 100, 140, 120};
    InterfacePtr<INewPageItemCmdData>(cmd.get(), IID_INEWPAGEITEMCMDDATA)->Set(UIDRef(DB(), item->GetParentUID()), spec);
    ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
    // The command is run without an item list and fills it with the UID of what it made.
    ASSERT_EQ(cmd->GetItemList()->Length(), 1);
    const UID added = cmd->GetItemList()->At(0);
    // One notice is sent, and not a pair, since before the change there is no item to show.
    ASSERT_EQ(fSeen.size(), 1u);
    EXPECT_EQ(fSeen[0].message, kItemsAddedMsg);
    EXPECT_EQ(fSeen[0].protocol, kPageItemHierarchyProtocol);
    EXPECT_EQ(fSeen[0].state, ICommand::kDone);
    EXPECT_EQ(fSeen[0].bounds, Bounds(added));  // the item as it now stands
    // The spec sets no stroke, so the painted width is that of the path, 140 - 100 = 40.
    EXPECT_NEAR(fSeen[0].bounds.Width(), 40, 1e-9);
    EXPECT_TRUE(qvh::UndoHistory(DB()).Undo());
    EXPECT_FALSE(DB()->IsValidUID(added));
}

TEST_F(PageItemNoticesTest, ADeleteTellsEachItemAloneWhileItIsStillThere) {
    InterfacePtr<IHierarchy> item(UIDRef(DB(), fItem), IID_IHIERARCHY);
    const UID parent = item->GetParentUID();
    // Drops this test's hold on the item before the item is deleted.
    item.reset();
    UID second{0};
    {
        InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = {200, 200, 220, 230};
        InterfacePtr<INewPageItemCmdData>(add.get(), IID_INEWPAGEITEMCMDDATA)->Set(UIDRef(DB(), parent), spec);
        ASSERT_EQ(CmdUtils::ProcessCommand(add.get()), kSuccess);
        second = add->GetItemList()->At(0);
    }
    // Discards the notice from adding the second item, so that the counts below cover the delete
    // alone.
    fSeen.clear();
    const ZQRect firstBounds = Bounds(fItem), secondBounds = Bounds(second);
    // Empty bounds would also be recorded for an item that is already gone, so the comparison
    // below means something only if these are not empty.
    ASSERT_FALSE(secondBounds.IsEmpty());
    UIDList both(DB(), fItem);
    both.Append(second);
    InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeletePageItemsCmdBoss));
    del->SetItemList(both);
    ASSERT_EQ(CmdUtils::ProcessCommand(del.get()), kSuccess);
    // During each notice the command's list holds just the item being deleted, with its bounds
    // still readable. After the command the list is the full pair again.
    ASSERT_EQ(fSeen.size(), 2u);
    EXPECT_EQ(fSeen[0].message, kItemDeletedMsg);
    EXPECT_EQ(fSeen[0].items, std::vector<UID>{fItem});
    EXPECT_EQ(fSeen[0].bounds, firstBounds);
    EXPECT_EQ(fSeen[1].items, std::vector<UID>{second});
    EXPECT_EQ(fSeen[1].bounds, secondBounds);
    EXPECT_EQ(*del->GetItemList(), both);
    EXPECT_FALSE(DB()->IsValidUID(fItem));
    InterfacePtr<IHierarchy> layer(static_cast<IHierarchy*>(DB()->Instantiate(parent, IID_IHIERARCHY)));
    EXPECT_EQ(layer->GetChildIndex(fItem), -1);
    // Undo brings both back where they were.
    ASSERT_TRUE(qvh::UndoHistory(DB()).Undo());
    EXPECT_EQ(Bounds(fItem), firstBounds);
    EXPECT_GE(layer->GetChildIndex(second), 0);
}

// The valid item comes first in the list and the spread second. The command must fail without
// having deleted the first one or told observers about it.
TEST_F(PageItemNoticesTest, DeletingSomethingThatIsNoPageItemFailsAndChangesNothing) {
    InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeletePageItemsCmdBoss));
    UIDList list(DB(), fItem);
    list.Append(fSpread);
    del->SetItemList(list);
    EXPECT_NE(CmdUtils::ProcessCommand(del.get()), kSuccess);
    // The failure was expected, so the global error is cleared and does not carry over into later
    // work.
    ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
    EXPECT_TRUE(fSeen.empty());
    EXPECT_TRUE(DB()->IsValidUID(fItem));
}

// Records what a shape sends it.
class RecordingTarget : public IInvalidationTarget {
public:
    void InvalidateRect(const ZQRect* rect, bool redraw) override {
        // A null rectangle is stored as one with -1 on every side, so such a call still shows up
        // in the records. The two vectors grow together, and an index means the same call in both.
        rects.push_back(rect ? *rect : ZQRect{-1, -1, -1, -1});
        redraws.push_back(redraw);
    }
    std::vector<ZQRect> rects;
    std::vector<bool> redraws;
};

TEST_F(PageItemNoticesTest, AShapeInvalidatesItsPaintedBoundsWithTheAntialiasedEdgeRoundedOut) {
    InterfacePtr<IShape> shape(UIDRef(DB(), fItem), IID_ISHAPE);
    ASSERT_TRUE(shape);
    RecordingTarget target;
    GraphicsData data;
    // The fractional offset makes rounding matter; with whole numbers, floor and ceil would have
    // nothing to do.
    data.contentToWindow = ZQMatrix::Translation(0.3, -0.2);
    data.invalidationTarget = &target;
    shape->Invalidate(&data, ClassID{0}, 0);
    const ZQRect painted = shape->GetPaintedBounds(data.contentToWindow);
    ASSERT_EQ(target.rects.size(), 1u);
    // Each side goes out by one pixel first and is rounded outward after that. A painted left of
    // 9.3 gives floor(8.3) = 8, and a right of 51.3 gives ceil(52.3) = 53.
    EXPECT_EQ(target.rects[0], (ZQRect{std::floor(painted.left - 1), std::floor(painted.top - 1),
                                       std::ceil(painted.right + 1), std::ceil(painted.bottom + 1)}));
    EXPECT_EQ(target.redraws, std::vector<bool>{true});
    shape->Invalidate(nullptr, ClassID{0}, 0);  // nothing to invalidate in
    EXPECT_EQ(target.rects.size(), 1u);
}

// With no invalidation target in the graphics data, the shape falls back to the control view given
// there.
TEST_F(PageItemNoticesTest, WithoutATargetTheShapeAsksTheViewItself) {
    InterfacePtr<IShape> shape(UIDRef(DB(), fItem), IID_ISHAPE);
    InterfacePtr<IControlView> view(CreateObject2<IControlView>(kHostControlViewBoss));
    ASSERT_TRUE(view);
    // The list of invalidations belongs to the view's implementation class and not to
    // IControlView, so this cast relies on the boss created above using that class.
    auto* base = static_cast<AbstractControlView*>(view.get());
    GraphicsData data;
    data.controlView = view.get();
    shape->Invalidate(&data, ClassID{0}, 0);
    ASSERT_EQ(base->Invalidations().size(), 1u);
    const ZQRect painted = shape->GetPaintedBounds(ZQMatrix{});
    // No window matrix is set, so the bounds are taken under the identity and the one-pixel margin
    // is added to each side directly.
    EXPECT_EQ(base->Invalidations()[0].Box(),
              (RECT{static_cast<LONG>(painted.left) - 1, static_cast<LONG>(painted.top) - 1,
                    static_cast<LONG>(painted.right) + 1, static_cast<LONG>(painted.bottom) + 1}));
}

// An adornment that paints a band 20 window pixels tall above its item, as
// a label over a frame does.
class BandAboveAdornment : public CAdornmentShape<>, public qvh::HostAllocated {
public:
    using CAdornmentShape::CAdornmentShape;
    // The same order is passed to AddAdornment below.
    int32 GetDrawOrderFlags() const override { return kAdornmentOrderOverSelection; }
    ZQRect GetPaintedAdornmentBounds(IShape*, int32, const ZQRect& bounds, const ZQMatrix&) override {
        // The band rests on the item's top edge and spans its width: a top of 30 gives a band from
        // 10 to 30. The matrix is not needed, as the bounds arrive in window coordinates already.
        return {bounds.left, bounds.top - 20, bounds.right, bounds.top};
    }
};
constexpr ImplementationID kBandAboveAdornmentImpl{0xF0EB21};
constexpr ClassID kBandAboveAdornment{0xF0EB22};

TEST_F(PageItemNoticesTest, AShapeInvalidatesWhatItsAdornmentsPaintBeyondIt) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    // The registration is not undone at the end of the test, so it is looked up first and a
    // repeated run does not register twice.
    if (!qvh::FindImplementation(kBandAboveAdornmentImpl))
        om->RegisterImplementation(PluginID{0xF0EB20}, kBandAboveAdornmentImpl, &CreateImplementation<BandAboveAdornment>,
                                   &DestroyImplementation<BandAboveAdornment>, &SizeOfImplementation<BandAboveAdornment>,
                                   nullptr, nullptr, nullptr);
    qvh::test::BossScopes bosses;
    // The boss is defined for as long as the scope object lives. It is declared before the list
    // and the shape, so they are released before the definition goes.
    bosses.Define({{kBandAboveAdornment, std::nullopt, {{IID_IADORNMENTSHAPE, kBandAboveAdornmentImpl}}}});
    InterfacePtr<IPageItemAdornmentList> list(UIDRef(DB(), fItem), IID_IPAGEITEMADORNMENTLIST);
    ASSERT_TRUE(list);
    list->AddAdornment(kBandAboveAdornment, kAdornmentOrderOverSelection);

    InterfacePtr<IShape> shape(UIDRef(DB(), fItem), IID_ISHAPE);
    RecordingTarget target;
    GraphicsData data;
    data.contentToWindow = ZQMatrix::Translation(0.3, -0.2);
    data.invalidationTarget = &target;
    shape->Invalidate(&data, ClassID{0}, 0);
    const ZQRect painted = shape->GetPaintedBounds(data.contentToWindow);
    // The item and the band above it, with the antialiased edge rounded out.
    ASSERT_EQ(target.rects.size(), 1u);
    // The item and its band arrive as one rectangle. The top goes out by 20 for the band and 1 for
    // the edge, hence 21; the other sides keep the margin of 1, because the band is no wider than
    // the item.
    EXPECT_EQ(target.rects[0], (ZQRect{std::floor(painted.left - 1), std::floor(painted.top - 21),
                                       std::ceil(painted.right + 1), std::ceil(painted.bottom + 1)}));
    // Taken off again before the boss scope ends, so the item does not keep naming a class that is
    // no longer defined.
    list->RemoveAdornment(kBandAboveAdornment);
}

} // namespace
