// The model observers of a layout view: moving, resizing, recolouring,
// adding and deleting a page item invalidates its old and new areas in every
// view of the document that shows it, undo and redo invalidate the same areas
// again, and hidden views or views of another spread are not asked to paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutController.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "inval/LayoutHierarchyObserver.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIPluginIDs.h"
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "cmd/undo_history.h"
#include "doc/document.h"
#include "doc/item_shape.h"
#include "doc/page_item.h"
#include "doc/page_item_notices.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/boss.h"
#include "om/registry.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "subj/subject.h"
#include "testkit/doc_builder.h"
#include "testkit/testkit.h"
#include "widgets/control_view.h"
#include "win/regions.h"
#include "testkit/host_hooks.h"

namespace {

// The same number serves as plug-in, class and, further down, implementation ID. These are
// separate ID types, so the three uses don't stand for one another.
constexpr PluginID kModelTestPlugin{0xF0C901};
constexpr ClassID kModelViewBoss{0xF0C901};
// Stand-ins for the host objects whose class the workspace observer asks.
constexpr ClassID kDocWorkspaceCmdBoss{2059};
// This class and the next differ from the one above only by ID, since the three share one command
// implementation. The workspace test tells them apart by result: under protocol 91154 this one
// invalidates the view, the next one doesn't.
constexpr ClassID kBadgesChangeBoss{91239};
constexpr ClassID kSelectionBadgesChangeBoss{91240};
constexpr ImplementationID kModelTestCmdImpl{0xF0C901};

// A command without effect. The tests give its objects to an observer's Update with a state set by
// hand, so what counts is the object's class and state, not what it does.
class ModelTestCmd : public Command {
public:
    using Command::Command;

protected:
    // Empty on purpose: the observers are told about a change without the document being altered.
    void Do() override {}
};

// The plug-in's registrations reach the host once per process (they outlive
// hosts); the layout utilities and the test bosses are defined for the
// test's time.
void DefineModelViewBoss(qvh::test::BossScopes& scopes) {
    InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
    ASSERT_TRUE(om);
    // One implementation stands for the whole list here: if the layout controller is already
    // registered, the entire list is skipped. Later tests in the same process take that path.
    if (!qvh::FindImplementation(kQLLayoutControllerImpl))
        HandImplementationsTo(om.get(), kLayoutUIPluginID, ImplementationListHead());
    if (!qvh::FindImplementation(kModelTestCmdImpl))
        om->RegisterImplementation(kModelTestPlugin, kModelTestCmdImpl, &CreateImplementation<ModelTestCmd>,
                                   &DestroyImplementation<ModelTestCmd>, &SizeOfImplementation<ModelTestCmd>, nullptr,
                                   nullptr, nullptr);
    // The utilities interface is added to an existing boss, while the classes below are defined
    // anew. Both go through the scopes object, which limits them to the test's time.
    scopes.AddIn(kUtilsBoss, {{IID_ILAYOUTUIUTILS, kLayoutUIUtilsImpl}});
    // The view boss starts from the shipped layout widget and keeps just the interfaces that the
    // observers and the view state need. The control view is swapped for the host's
    // implementation, and View::Show relies on that swap when it casts to AbstractControlView.
    scopes.Define(
        {qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss)
             .As(kModelViewBoss)
             .Only({IID_ICONTROLVIEW, IID_ISUBJECT, IID_IVIEWUNDOSUPPORT, IID_ILAYOUTCONTROLLER, IID_ILAYOUTCONTROLDATA,
                    IID_ILAYOUTHIERARCHYOBSERVER, IID_ILAYOUTPAGEITEMOBSERVER, IID_ILAYOUTINVALOBSERVER})
             .Swap({{IID_ICONTROLVIEW, kHostControlViewImpl}}),
         {kDocWorkspaceCmdBoss, std::nullopt, {{IID_ICOMMAND, kModelTestCmdImpl}}},
         {kBadgesChangeBoss, std::nullopt, {{IID_ICOMMAND, kModelTestCmdImpl}}},
         {kSelectionBadgesChangeBoss, std::nullopt, {{IID_ICOMMAND, kModelTestCmdImpl}}}});
}

// Reads a region's rectangles and deletes the region, so the handle must belong to the caller and
// is dead afterwards. Callers pass a copy, a region they have just made or one taken from the
// controller; the leak count in TearDown depends on this deletion.
std::vector<RECT> TakeRects(HRGN region) {
    std::vector<RECT> rects;
    EXPECT_NE(region, nullptr);
    EXPECT_TRUE(GetRegionRectData(region, rects));
    EXPECT_TRUE(DeleteObject(region));
    return rects;
}

// The smallest rectangle round all the given ones, or a zero rectangle for an empty list. For
// {0,0,10,10} and {5,5,20,12} it gives {0,0,20,12}. It starts from the first rectangle rather than
// from zeros, which would pull the box towards the origin.
RECT BoxOf(const std::vector<RECT>& rects) {
    if (rects.empty()) return {};
    RECT box = rects.front();
    for (const RECT& r : rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

// Adds up plain rectangle areas, so overlapping input would be counted twice. The rectangles of a
// region don't overlap, which is what the caller passes. The cast comes before the multiplication
// so that the product is formed in 64 bits.
long long Area(const std::vector<RECT>& rects) {
    long long area = 0;
    for (const RECT& r : rects) area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return area;
}

// A region's rectangles, for comparing areas whatever their banding.
std::vector<RECT> RectsOf(const std::vector<RECT>& parts) {
    // CombineRgn needs an existing destination region, hence the empty one to start with. Passing
    // both sides of a comparison through a region gives the same pixels the same rectangles,
    // whatever order or overlap the input had.
    HRGN all = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : parts) {
        HRGN one = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        CombineRgn(all, all, one, RGN_OR);
        // The union has been copied into the destination by now, so the part can go at once;
        // keeping it would show up as a leaked region.
        DeleteObject(one);
    }
    return TakeRects(all);
}

// The window rectangles `parts` clipped to the view rectangle.
std::vector<RECT> Clipped(const std::vector<RECT>& parts, const RECT& view) {
    std::vector<RECT> out;
    for (RECT r : parts) {
        // With a view of {0,0,300,200}, {280,10,320,50} becomes {280,10,300,50}. A rectangle
        // wholly to the right, say from 310 to 320, ends up with left 310 and right 300, and the
        // test below drops it.
        r = {std::max(r.left, view.left), std::max(r.top, view.top), std::min(r.right, view.right),
             std::min(r.bottom, view.bottom)};
        if (r.left < r.right && r.top < r.bottom) out.push_back(r);
    }
    return out;
}

// One view of the document: the control data shows a spread, the observers
// are attached as the layout panel attaches them.
struct View {
    // Made once the test's host is up.
    void Show(IDocument* document, const UIDRef& spread, const ZQRect& contentBounds) {
        // The object is created through its control data interface, and the controller and control
        // view are then asked of the same boss, so the three share one state.
        data = InterfacePtr<ILayoutControlData>(CreateObject2<ILayoutControlData>(kModelViewBoss));
        ASSERT_TRUE(data);
        controller = InterfacePtr<ILayoutController>(data.get(), IID_ILAYOUTCONTROLLER);
        InterfacePtr<IControlView> v(data.get(), IID_ICONTROLVIEW);
        // The cast holds because the boss definition put the host's control view behind this
        // interface. The local reference ends with this method; the plain pointer stays usable as
        // long as `data` holds the boss.
        view = static_cast<AbstractControlView*>(v.get());
        // The spread is set before the observers are attached and the scroll position after that.
        // Whatever these steps invalidate is then thrown away below, so a test starts from an
        // empty record.
        data->SetSpread(spread, 1, 0);
        data->AttachDocumentObservers(document);
        data->AttachWorkspaceObservers(document);
        view->SetContentBounds(contentBounds);
        Painted();
        // What showing the spread asked for is no part of the next command.
        TakeRects(controller->TakePendingContentRegion());
        TakeRects(controller->TakePendingOverlayRegion());
    }
    void Close() {
        // Detaching needs the control data, so it comes before the references are dropped. The
        // null test lets TearDown call this for a view whose Show was not reached or failed early.
        if (data) data->DetachFromDocument();
        controller.reset();
        data.reset();
    }
    void Painted() {
        // Puts the view in the state it has after painting: no stale content, no stale overlay and
        // an empty list of paint requests. The first two live in the controller, the last in the
        // control view, and the tests compare the two records separately.
        controller->ClearContentRegion();
        controller->ClearOverlayRegion();
        view->ClearInvalidations();
    }
    // Works on a copy, so the controller keeps its region and a test may ask repeatedly.
    std::vector<RECT> Content() const { return TakeRects(controller->CopyContentRegion()); }
    // The areas the view was asked to paint, in order.
    std::vector<RECT> Requested() const {
        // Flattens the requests into one list. Rectangles from different requests may overlap, so
        // a comparison by area has to go through RectsOf first.
        std::vector<RECT> rects;
        for (const auto& r : view->Invalidations()) rects.insert(rects.end(), r.rects.begin(), r.rects.end());
        return rects;
    }
    // A pasteboard box as the window pixels a shape invalidates for it: the
    // box in the view's window, grown by the antialiased edge, rounded out.
    RECT WindowArea(const ZQRect& pasteboard) const {
        // The outset is added after the transform, so it is measured in window pixels and doesn't
        // grow with the view's scale. Rounding goes outwards: a left edge that comes to 39.3 gives
        // 39 and a right edge that comes to 144.7 gives 145, so a partly covered pixel counts as
        // stale.
        const ZQRect w = view->GetContentToWindowMatrix().Transform(pasteboard);
        const ZQReal o = IShape::kAntialiasingOutset;
        return {static_cast<LONG>(std::floor(w.left - o)), static_cast<LONG>(std::floor(w.top - o)),
                static_cast<LONG>(std::ceil(w.right + o)), static_cast<LONG>(std::ceil(w.bottom + o))};
    }

    InterfacePtr<ILayoutControlData> data;
    InterfacePtr<ILayoutController> controller;
    AbstractControlView* view = nullptr;  // the boss keeps it
};

// Half the stroke lies outside the path, so the 100 by 60 item made in SetUp is painted 104 by 64.
constexpr ZQReal kStrokeWeight = 4;

// Shared ground for the tests: a document with one item on each of two spreads, four views of it,
// and helpers that change it through real commands. Tests of a single observer skip the helpers
// and call its Update directly.
class ModelInvalidationTest : public qvh::test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Must come before the first Show, which creates an object of the class defined here.
        DefineModelViewBoss(fBosses);
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = {50, 60, 150, 120};
        spec.fill = ItemColor::RGB(0xff0000);
        spec.stroke = ItemColor::RGB(0x000000);
        spec.strokeWeight = kStrokeWeight;
        qvh::test::DocBuilder builder("Model");
        builder.Layer("Layer 1", &fLayer).Spread(1, &fSpread1, true).Item(spec, &fItem);
        builder.Spread(1, &fSpread2, true).Rect({36, 36, 136, 136}, &fOther);
        fDocument = builder.Build();
        ASSERT_NE(fDocument, nullptr);
        // Counted before a view exists, so that regions held by the views are part of what
        // TearDown expects to be gone.
        fLiveRegions = qvh::test::LiveRegionCount();

        // The views are scrolled relative to the items' painted bounds, so the bounds are read
        // first. Each view then covers 400 by 300 units.
        const ZQRect item = PasteboardBounds(fItem);
        const ZQRect other = PasteboardBounds(fOther);
        // Two views of the item's spread scrolled differently, a hidden one,
        // and one showing the other spread.
        fA.Show(fDocument, Ref(fSpread1), {item.left - 40, item.top - 30, item.left + 360, item.top + 270});
        // The item's upper left corner lies 40 and 30 units inside the first view but 100 and 80
        // inside this one. One change must therefore give different window rectangles in the two,
        // and a rectangle worked out for one view can't pass for the other.
        fB.Show(fDocument, Ref(fSpread1), {item.left - 100, item.top - 80, item.left + 300, item.top + 220});
        fHidden.Show(fDocument, Ref(fSpread1), {item.left - 40, item.top - 30, item.left + 360, item.top + 270});
        // Scrolled exactly like the first view, so being hidden is the one difference between
        // them.
        fHidden.view->Hide();
        fOtherSpread.Show(fDocument, Ref(fSpread2), {other.left - 40, other.top - 30, other.left + 360, other.top + 270});
        // Drops whatever the set-up reported; some tests expect an empty log after a change.
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        // The views go first, since they hold regions that would otherwise be counted as leaked,
        // and the host is taken down last because the views live on its objects.
        for (View* v : {&fA, &fB, &fHidden, &fOtherSpread}) v->Close();
        EXPECT_EQ(qvh::test::LiveRegionCount(), fLiveRegions) << "regions leaked";
        HostTest::TearDown();
    }

    IDataBase* DB() const { return fDocument->GetDataBase(); }
    UIDRef Ref(UID uid) const { return UIDRef(DB(), uid); }
    // The painted bounds of an item on the pasteboard: its path bounds grown
    // by half its stroke, through its transform (the model's own reading).
    ZQRect PasteboardBounds(UID uid) const {
        InterfacePtr<IGeometry> geometry(Ref(uid), IID_IGEOMETRY);
        InterfacePtr<ITransform> transform(Ref(uid), IID_ITRANSFORM);
        InterfacePtr<IPageItemData> data(Ref(uid), IID_IPAGEITEMDATA);
        // An item that lacks one of the interfaces yields an empty rectangle instead of a failure.
        // The Delete case therefore measures its item before the command runs.
        if (!geometry || !transform || !data) return {};
        // Without a stroke colour the weight doesn't matter, as nothing is painted outside the
        // path.
        const ZQReal half = data->GetStrokeColor().kind != ItemColor::kNone ? data->GetStrokeWeight() / 2 : 0;
        // The negative inset grows the box. It is applied before the transform, so a scaled item
        // gets a scaled stroke margin too.
        return InnerToPasteboardMatrix(transform.get()).Transform(geometry->GetPathBoundingBox().Inset(-half, -half));
    }
    void PaintAll() {
        for (View* v : {&fA, &fB, &fHidden, &fOtherSpread}) v->Painted();
    }

    // Like the helpers after it, this runs a real command through ProcessCommand, so the views
    // hear of the change by way of their attached observers and the step can be undone.
    ErrorCode Move(UID uid, ZQPoint offset) {
        InterfacePtr<ICommand> move(CmdUtils::CreateCommand(kMoveCmdBoss));
        move->SetItemList(UIDList(DB(), uid));
        InterfacePtr<IMoveCmdData>(move.get(), IID_IMOVECMDDATA)->Set(offset, 0);
        return CmdUtils::ProcessCommand(move.get());
    }
    ErrorCode Resize(UID uid, ZQReal sx, ZQReal sy) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kTransformPageItemsCmdBoss));
        cmd->SetItemList(UIDList(DB(), uid));
        InterfacePtr<ITransformCmdData>(cmd.get(), IID_ITRANSFORMCMDDATA)
            ->Set(Transform::InnerCoordinates(), {Transform::InnerCoordinates(), {0, 0}},
                  {ZQMatrix::Scaling(sx, sy)}, 2);
        return CmdUtils::ProcessCommand(cmd.get());
    }
    ErrorCode Recolour(UID uid) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kSetFillColorCmdBoss));
        cmd->SetItemList(UIDList(DB(), uid));
        InterfacePtr<IFillColorCmdData>(cmd.get(), IID_IFILLCOLORCMDDATA)->Set(ItemColor::RGB(0x00ff00));
        return CmdUtils::ProcessCommand(cmd.get());
    }
    ErrorCode Add(const ZQRect& bounds, UID* added) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
        qvh::model::ItemSpec spec;
        spec.kind = "rect";
        spec.bounds = bounds;
        spec.stroke = ItemColor::RGB(0x0000ff);
        spec.strokeWeight = 2;
        // The new item gets the same parent as the fixture's item, which puts it on the spread
        // that the first two views show. That item must still exist when this is called.
        InterfacePtr<IHierarchy> item(Ref(fItem), IID_IHIERARCHY);
        InterfacePtr<INewPageItemCmdData>(cmd.get(), IID_INEWPAGEITEMCMDDATA)->Set(Ref(item->GetParentUID()), spec);
        // The command's item list is read after processing, because the new item's UID is found
        // there. An empty list is answered with kInvalidUID.
        ErrorCode result = CmdUtils::ProcessCommand(cmd.get());
        *added = cmd->GetItemList()->IsEmpty() ? kInvalidUID : cmd->GetItemList()->At(0);
        return result;
    }
    ErrorCode Delete(UID uid) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kDeletePageItemsCmdBoss));
        cmd->SetItemList(UIDList(DB(), uid));
        return CmdUtils::ProcessCommand(cmd.get());
    }
    // A fresh object for each call. The undo test undoes through one and redoes through another,
    // so the steps must be kept with the database and not in this object.
    qvh::UndoHistory History() { return qvh::UndoHistory(DB()); }

    IDocument* fDocument = nullptr;
    UID fLayer{0}, fSpread1{0}, fSpread2{0}, fItem{0}, fOther{0};
    View fA, fB, fHidden, fOtherSpread;
    int fLiveRegions = 0;
};

// One change of the item: what it does, and the item's painted bounds that
// it leaves stale (before and after, on the pasteboard).
struct ChangeCase {
    const char* name;
    // Makes the change; answers the item's boxes that must be invalidated.
    std::function<std::vector<ZQRect>(ModelInvalidationTest&)> change;
};

// The using lines make protected helpers public, because the change functions in the table are
// lambdas outside the class. ChangeCase has to be complete before this class, which is why its
// function takes the base fixture and each lambda casts down. The cast holds as the functions are
// called from this fixture's tests.
class ModelChangeTest : public ModelInvalidationTest, public testing::WithParamInterface<ChangeCase> {
public:
    using ModelInvalidationTest::Add;
    using ModelInvalidationTest::Delete;
    using ModelInvalidationTest::Move;
    using ModelInvalidationTest::PasteboardBounds;
    using ModelInvalidationTest::Recolour;
    using ModelInvalidationTest::Resize;
    UID Item() const { return fItem; }
};

// Each row gives the boxes its change makes stale: two when the item's bounds change, one when it
// is recoloured, added or deleted.
const ChangeCase kChanges[] = {
    {"Move",
     [](ModelInvalidationTest& t) {
         auto& self = static_cast<ModelChangeTest&>(t);
         // Has to be read before the command; afterwards the model knows just the new place.
         const ZQRect before = self.PasteboardBounds(self.Item());
         EXPECT_EQ(self.Move(self.Item(), {30, 10}), kSuccess);
         return std::vector<ZQRect>{before, self.PasteboardBounds(self.Item())};
     }},
    {"Resize",
     [](ModelInvalidationTest& t) {
         auto& self = static_cast<ModelChangeTest&>(t);
         const ZQRect before = self.PasteboardBounds(self.Item());
         EXPECT_EQ(self.Resize(self.Item(), 1.5, 2), kSuccess);
         return std::vector<ZQRect>{before, self.PasteboardBounds(self.Item())};
     }},
    {"Recolour",
     [](ModelInvalidationTest& t) {
         auto& self = static_cast<ModelChangeTest&>(t);
         // A new fill leaves the bounds alone, so the old and new areas are the same box and it is
         // returned once.
         EXPECT_EQ(self.Recolour(self.Item()), kSuccess);
         return std::vector<ZQRect>{self.PasteboardBounds(self.Item())};
     }},
    {"Add",
     [](ModelInvalidationTest& t) {
         auto& self = static_cast<ModelChangeTest&>(t);
         UID added{0};
         // With the helper's stroke weight of 2 this 60 by 40 path is painted 62 by 42, near
         // enough to the fixture's item to fall inside both views.
         EXPECT_EQ(self.Add({200, 70, 260, 110}, &added), kSuccess);
         EXPECT_NE(added, kInvalidUID);
         return std::vector<ZQRect>{self.PasteboardBounds(added)};
     }},
    {"Delete",
     [](ModelInvalidationTest& t) {
         auto& self = static_cast<ModelChangeTest&>(t);
         // Measured first, since the item can't be read once it is deleted.
         const ZQRect before = self.PasteboardBounds(self.Item());
         EXPECT_EQ(self.Delete(self.Item()), kSuccess);
         return std::vector<ZQRect>{before};
     }},
};

TEST_P(ModelChangeTest, InvalidatesTheItemsOldAndNewAreasInEveryViewShowingIt) {
    // The observers run inside the command, so the views' regions are ready for comparison as soon
    // as this returns.
    const std::vector<ZQRect> stale = GetParam().change(*this);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    for (View* v : {&fA, &fB}) {
        SCOPED_TRACE(v == &fA ? "view A" : "view B");
        std::vector<RECT> expected;
        for (const ZQRect& box : stale) expected.push_back(v->WindowArea(box));
        // Expected boxes are clipped to the window and merged, as the controller's region is
        // compared rectangle by rectangle.
        expected = RectsOf(Clipped(expected, v->view->GetBBox()));
        // Without this check, a change that fell outside the window would let the comparison pass
        // with nothing on either side.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(v->Content(), expected);
        // Each area was asked of the view as it was invalidated.
        EXPECT_EQ(RectsOf(v->Requested()), expected);
    }
    // A hidden view keeps the area for when it is shown, but is not asked
    // to paint; a view of another spread is not touched at all.
    EXPECT_FALSE(fHidden.Content().empty());
    EXPECT_TRUE(fHidden.view->Invalidations().empty());
    EXPECT_TRUE(fOtherSpread.Content().empty());
    EXPECT_TRUE(fOtherSpread.view->Invalidations().empty());
}

TEST_P(ModelChangeTest, UndoAndRedoInvalidateTheSameAreasAgain) {
    const std::vector<ZQRect> stale = GetParam().change(*this);
    // Undo and redo are expected to invalidate one rectangle round everything the change touched,
    // not its exact shape. For the move by 30 and 10, at one pixel per unit and without the
    // antialiased edge, the two 104 by 64 boxes cover 9316 pixels together, while the box round
    // them is 134 by 74, or 9916.
    const RECT boxA = BoxOf(fA.Content()), boxB = BoxOf(fB.Content());
    // Undo has to come first, as redo needs an undone step.
    for (bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        // Clears the areas of the previous step, which are the same ones and would hide a step
        // that invalidated nothing.
        PaintAll();
        ASSERT_TRUE(undo ? History().Undo() : History().Redo());
        EXPECT_EQ(fA.Content(), std::vector<RECT>{boxA});
        EXPECT_EQ(fB.Content(), std::vector<RECT>{boxB});
        // Compared without merging, so this also demands that the view was asked for a single
        // rectangle.
        EXPECT_EQ(fA.Requested(), std::vector<RECT>{boxA});
        EXPECT_TRUE(fHidden.view->Invalidations().empty());
        EXPECT_TRUE(fOtherSpread.Content().empty());
        EXPECT_TRUE(fOtherSpread.view->Invalidations().empty());
    }
    (void)stale;
}

// The row's name becomes the last part of the test's name, so names in the table must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Changes, ModelChangeTest, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The area invalidated for one moved item stays close to what the item
// covers before and after: at most 1.5 times the union of its painted
// bounds, for items of 20 pixels and more.
struct MoveSize {
    ZQReal width, height;
    ZQPoint offset;
};

TEST_F(ModelInvalidationTest, AMovedItemInvalidatesLittleMoreThanItsPaintedBounds) {
    // The rows cover an overlapping move, moves that leave the old place entirely, and larger
    // items that mostly overlap themselves.
    const MoveSize cases[] = {
        {20, 20, {5, 3}}, {20, 20, {40, 0}}, {20, 40, {0, 30}}, {60, 25, {-12, 7}}, {120, 90, {15, 15}},
    };
    for (const MoveSize& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        UID item{0};
        ASSERT_EQ(Add({60, 70, 60 + c.width - 2, 70 + c.height - 2}, &item), kSuccess);  // stroke 2: painted w x h
        // Forgets the area invalidated by adding the item, so that only the move is measured.
        // Items from earlier rows stay in the document but don't move again.
        PaintAll();
        const ZQRect before = PasteboardBounds(item);
        // Confirms that path plus stroke gives the width the row asks for; the size limits below
        // rest on it.
        ASSERT_NEAR(before.Width(), c.width, 1e-9);
        ASSERT_EQ(Move(item, c.offset), kSuccess);
        const ZQRect after = PasteboardBounds(item);
        for (View* v : {&fA, &fB}) {
            const ZQMatrix toWindow = v->view->GetContentToWindowMatrix();
            const ZQRect b = toWindow.Transform(before), a = toWindow.Transform(after);
            // The overlap on one axis, cut off at zero. Without the cut, boxes apart on both axes
            // would give two negative numbers and a positive product, which would wrongly reduce
            // the union.
            const ZQReal ix = std::max(0.0, std::min(a.right, b.right) - std::max(a.left, b.left));
            const ZQReal iy = std::max(0.0, std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
            // Both areas less the part counted twice. At one pixel per unit, a 20 by 20 item moved
            // by 5 and 3 overlaps itself by 15 by 17, so the union is 400 + 400 - 255 = 545 and up
            // to 817 pixels may be invalidated.
            const ZQReal united = a.Width() * a.Height() + b.Width() * b.Height() - ix * iy;
            const long long invalidated = Area(v->Content());
            // The lower limit catches an area that misses part of the item, the upper one an
            // observer that invalidates far too much.
            EXPECT_GE(static_cast<ZQReal>(invalidated), united);
            EXPECT_LE(static_cast<ZQReal>(invalidated), 1.5 * united);
        }
    }
}

TEST_F(ModelInvalidationTest, ADeleteToldWithTwoItemsReportsAndInvalidatesTheFirst) {
    CLayoutHierarchyObserver* observer = nullptr;
    {
        InterfacePtr<IObserver> o(fA.data.get(), IID_ILAYOUTHIERARCHYOBSERVER);
        // The pointer outlives the local reference, which is fine while the view's control data
        // keeps the boss.
        observer = static_cast<CLayoutHierarchyObserver*>(o.get());
    }
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kDeletePageItemsCmdBoss));
    UIDList two(DB(), fItem);
    two.Append(fOther);
    cmd->SetItemList(two);
    // The command is handed over without being processed, so both items still exist and the first
    // one's bounds can be read for the comparison below.
    observer->Update(kItemDeletedMsg, nullptr, kPageItemHierarchyProtocol, cmd.get());
    // Searches for the observer's message word for word, so its spelling here has to match the
    // text it reports.
    EXPECT_EQ(qvh::test::AssertionTexts().find("Only one delete inside at at time") != std::string::npos, true)
        << qvh::test::AssertionTexts();
    EXPECT_EQ(fA.Content(), RectsOf({fA.WindowArea(PasteboardBounds(fItem))}));
    qvh::AssertionLog::Clear();
}

TEST_F(ModelInvalidationTest, HierarchyChangesResetTheSnapToAndNeedADoneCommandToInvalidate) {
    InterfacePtr<IObserver> observer(fA.data.get(), IID_ILAYOUTHIERARCHYOBSERVER);
    // Any object will do as the snap-to: the test just looks at whether the pointer is still set.
    InterfacePtr<IZQUnknown> snapTo(CreateObject2<IZQUnknown>(kDocWorkspaceCmdBoss));
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    cmd->SetItemList(UIDList(DB(), fItem));
    struct Row {
        ClassID change;
        ICommand::CommandState state;
        bool invalidates, resetsSnapTo;
    };
    // Invalidation and the snap-to reset are independent. Added items reset it in either state but
    // need a done command to invalidate. 3845 and 11381 also need a done command and leave the
    // snap-to alone. 3843 is the reverse: it invalidates while the command is not done, and resets
    // in both states. The last two rows do neither.
    const Row rows[] = {
        {kItemsAddedMsg, ICommand::kNotDone, false, true},  {kItemsAddedMsg, ICommand::kDone, true, true},
        {ClassID{3845}, ICommand::kDone, true, false},       {ClassID{3845}, ICommand::kDoing, false, false},
        {ClassID{11381}, ICommand::kDone, true, false},      {ClassID{11381}, ICommand::kNotDone, false, false},
        {ClassID{3843}, ICommand::kNotDone, true, true},     {ClassID{3843}, ICommand::kDone, false, true},
        {ClassID{3847}, ICommand::kDone, false, false},      {ClassID{99999}, ICommand::kDone, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.change.Get()) + " state " + std::to_string(row.state));
        fA.Painted();
        // Set again for every row, so that a null pointer afterwards can only come from this row's
        // update.
        fA.data->SetCursorSnapTo(snapTo.get());
        cmd->SetCommandState(row.state);
        observer->Update(row.change, nullptr, kPageItemHierarchyProtocol, cmd.get());
        EXPECT_EQ(!fA.Content().empty(), row.invalidates);
        EXPECT_EQ(fA.data->GetCursorSnapTo() == nullptr, row.resetsSnapTo);
    }
    // An empty list invalidates nothing but still resets the snap-to.
    fA.Painted();
    fA.data->SetCursorSnapTo(snapTo.get());
    cmd->SetItemList(UIDList(DB()));
    cmd->SetCommandState(ICommand::kDone);
    observer->Update(kItemsAddedMsg, nullptr, kPageItemHierarchyProtocol, cmd.get());
    EXPECT_TRUE(fA.Content().empty());
    EXPECT_EQ(fA.data->GetCursorSnapTo(), nullptr);
    // Leaves the view without the test's object even if the check above has failed.
    fA.data->SetCursorSnapTo(nullptr);
}

TEST_F(ModelInvalidationTest, NothingMoreIsInvalidatedWhenTheWholeWindowIsStale) {
    // A null rectangle stands for the whole window, as the last check of this test confirms.
    fA.controller->InvalidateContentRect(nullptr, true);
    // Clears the paint requests but keeps the stale region. Painted() would clear both and undo
    // the condition being tested.
    fA.view->ClearInvalidations();
    InterfacePtr<IObserver> observer(fA.data.get(), IID_ILAYOUTHIERARCHYOBSERVER);
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    cmd->SetItemList(UIDList(DB(), fItem));
    cmd->SetCommandState(ICommand::kDone);
    observer->Update(kItemsAddedMsg, nullptr, kPageItemHierarchyProtocol, cmd.get());
    EXPECT_TRUE(fA.view->Invalidations().empty());
    EXPECT_EQ(fA.Content(), std::vector<RECT>{fA.view->GetBBox()});
}

// The page-item observer on the document's protocols: which invalidate the
// items' areas, and which report that they were never meant for it.
TEST_F(ModelInvalidationTest, PageItemProtocolsOfTheDocumentInvalidateTheItemsShownInTheView) {
    InterfacePtr<IObserver> observer(fA.data.get(), IID_ILAYOUTPAGEITEMOBSERVER);
    InterfacePtr<ISubject> docSubject(fDocument, IID_ISUBJECT);
    ASSERT_TRUE(observer && docSubject);
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kMoveCmdBoss));
    UIDList items(DB(), fItem);
    items.Append(fOther);  // on the other spread: its cache only
    cmd->SetItemList(items);
    struct Row {
        uint32 protocol;
        bool invalidates, reports;
    };
    // The first three protocols invalidate silently and the next three are ignored. The last two
    // are reported as wrongly attached but still invalidate, so the report doesn't end the update.
    const Row rows[] = {
        {11296, true, false}, {28194, true, false},  {708, true, false},    {11289, false, false},
        {118795, false, false}, {5130, false, false}, {570, true, true},    {4108, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.protocol));
        fA.Painted();
        // The report is found by searching the log, so a message left from an earlier row would
        // count for this one.
        qvh::AssertionLog::Clear();
        observer->Update(kMoveCmdBoss, docSubject.get(), ZQIID{row.protocol}, cmd.get());
        // The expected area is that of the first item alone, although the command lists two: the
        // second is on a spread this view doesn't show.
        EXPECT_EQ(fA.Content(), row.invalidates ? RectsOf({fA.WindowArea(PasteboardBounds(fItem))})
                                                : std::vector<RECT>{});
        EXPECT_EQ(qvh::test::AssertionTexts().find("Who attached me to this?") != std::string::npos, row.reports);
    }
    // Without the command that made the change there is nothing to read.
    fA.Painted();
    observer->Update(kMoveCmdBoss, docSubject.get(), kPageItemTransformProtocol, nullptr);
    EXPECT_TRUE(fA.Content().empty());
    qvh::AssertionLog::Clear();
}

TEST_F(ModelInvalidationTest, TheHierarchyObserverReportsAWrongProtocolAndGoesOn) {
    InterfacePtr<IObserver> observer(fA.data.get(), IID_ILAYOUTHIERARCHYOBSERVER);
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    cmd->SetItemList(UIDList(DB(), fItem));
    // Needed for the area check below: added items invalidate only once their command is done.
    cmd->SetCommandState(ICommand::kDone);
    observer->Update(kItemsAddedMsg, nullptr, kPageItemTransformProtocol, cmd.get());
    EXPECT_NE(qvh::test::AssertionTexts().find("CLayoutHierarchyObserver - wrong protocol"), std::string::npos);
    EXPECT_EQ(fA.Content(), RectsOf({fA.WindowArea(PasteboardBounds(fItem))}));
    qvh::AssertionLog::Clear();
}

// The workspace observer: which settings changes invalidate the whole view.
TEST_F(ModelInvalidationTest, WorkspaceChangesInvalidateTheWholeViewByProtocolAndChange) {
    InterfacePtr<ISubject> workspace(static_cast<ISubject*>(InstantiateRef(fDocument->GetDocWorkSpace(), IID_ISUBJECT)));
    ASSERT_TRUE(workspace);
    InterfacePtr<ICommand> docCmd(CmdUtils::CreateCommand(kDocWorkspaceCmdBoss));
    InterfacePtr<ICommand> badges(CmdUtils::CreateCommand(kBadgesChangeBoss));
    InterfacePtr<ICommand> selectionBadges(CmdUtils::CreateCommand(kSelectionBadgesChangeBoss));
    InterfacePtr<ICommand> itemCmd(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    // The empty list is what the first 7944 row relies on: the command is done, yet there are no
    // items whose area could be invalidated.
    itemCmd->SetItemList(UIDList(DB()));
    struct Row {
        uint32 protocol, change;
        ICommand* changedBy;
        ICommand::CommandState state;
        bool invalidates;
    };
    // The protocols decide by different things. 23045 invalidates for both changes tried, with or
    // without a command; 332 goes by the change; 2124 and 91154 go by the class of the command,
    // and a missing command means no invalidation. 2124 also needs the command to be done.
    const Row rows[] = {
        {23045, 1, nullptr, ICommand::kNotDone, true},
        {23045, 77, docCmd.get(), ICommand::kNotDone, true},
        {332, 7981, nullptr, ICommand::kNotDone, true},
        {332, 7951, nullptr, ICommand::kNotDone, false},
        {332, 21768, nullptr, ICommand::kNotDone, true},
        {7944, 1, itemCmd.get(), ICommand::kDone, false},  // an empty item list
        {7944, 1, nullptr, ICommand::kDone, false},
        {7961, 1, nullptr, ICommand::kDone, false},
        {2124, 1, docCmd.get(), ICommand::kDone, true},
        {2124, 1, docCmd.get(), ICommand::kDoing, false},
        {2124, 1, badges.get(), ICommand::kDone, false},
        {2124, 1, nullptr, ICommand::kDone, false},
        {91154, 1, badges.get(), ICommand::kDone, true},
        {91154, 1, selectionBadges.get(), ICommand::kDone, false},  // its suite's state is not 1
        {91154, 1, nullptr, ICommand::kDone, false},
        {12345, 1, docCmd.get(), ICommand::kDone, false},
    };
    InterfacePtr<IObserver> observer(fA.data.get(), IID_ILAYOUTINVALOBSERVER);
    ASSERT_TRUE(observer);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.protocol) + " / " + std::to_string(row.change));
        fA.Painted();
        // The command objects are shared between rows, so the state is set afresh each time; rows
        // without a command ignore theirs.
        if (row.changedBy) row.changedBy->SetCommandState(row.state);
        observer->Update(ClassID{row.change}, workspace.get(), ZQIID{row.protocol}, row.changedBy);
        if (row.invalidates) {
            EXPECT_EQ(fA.Content(), std::vector<RECT>{fA.view->GetBBox()});
        } else {
            EXPECT_TRUE(fA.Content().empty());
        }
    }
    // Attached to the document's workspace: a broadcast there reaches every view of the document.
    PaintAll();
    // Sent through the workspace's subject instead of the observer's Update, so it arrives only if
    // Show attached the views. The view of the other spread is included, because a settings change
    // isn't tied to a spread.
    workspace->Change(ClassID{1}, ZQIID{23045}, nullptr);
    EXPECT_EQ(fB.Content(), std::vector<RECT>{fB.view->GetBBox()});
    EXPECT_EQ(fOtherSpread.Content(), std::vector<RECT>{fOtherSpread.view->GetBBox()});
}

} // namespace
