// Path points: selecting them through the path suite keeps the items in
// step; editing a path renumbers the selected points (the renumbering as a
// table, then through the commands and the view's observer); switching path
// mode on selects every point of the selected items' paths.
#include "selection_test_support.h"

#include "cmd/command_data.h"
#include "cmd/path_commands.h"
#include "selection/path/PathSelectionDocObserver.h"
#include "selection/path/IPathSelectionData.h"
#include "sel/selection_ids.h"
#include "testkit/host_hooks.h"

namespace {

using namespace selection_test;
using Points = std::vector<PointSelector>;
// An anchor selector names a point; a segment selector names the point its segment starts at, so
// segment 3 runs from point 3 to point 4.
constexpr int32_t A = PointSelector::kAnchorPoint;
constexpr int32_t S = PointSelector::kSegment;

// The path comes last here although it is the selector's first field: P(3) is anchor 3 of path 0,
// P(2, S) the segment starting at point 2, and P(3, A, 1) anchor 3 of path 1.
PointSelector P(int32_t point, int32_t kind = A, int32_t path = 0) { return {path, point, kind, 0}; }

// A renumbering is a difference, not a new selection: `out` lists the selectors that leave and
// `in` those that come in. A point that moves from 7 to 4 stands in both lists, and one that keeps
// its number stands in neither.
struct Expect {
    Points out, in;
};

// Compares the two lists without regard to order, since the tables fix which selectors change and
// not their sequence.
void ExpectRenumbering(const PathSelectionDocObserver::Renumbering& r, const Expect& e) {
    // Taking the list by value lets it be sorted while the const expectation and result stay as
    // they are.
    auto sorted = [](Points p) {
        std::sort(p.begin(), p.end());
        return p;
    };
    EXPECT_EQ(sorted(r.out), sorted(e.out));
    EXPECT_EQ(sorted(r.in), sorted(e.in));
}

// The expected numbers come from subtracting the removed points that lie before a selector. With
// 2, 3 and 4 gone, anchor 7 becomes 4 and segment 8 becomes 5, while anything inside the run
// leaves for good.
TEST(PathPointRenumbering, RemovingPointsDropsThemAndMovesThoseAfter) {
    struct Case {
        const char* what;
        Points selected;
        int32_t first, count, n;
        Expect expect;
    };
    // Segment 1 runs from point 1 to the removed point 2, so it depends on both ends: it leaves
    // when anchor 1 is unselected and stays, with its number, when anchor 1 is selected. In the
    // wrapping rows, first 8 plus count 4 passes the end of 10 points; a survivor then moves down
    // by the two points removed at the start, so 5 becomes 3 and segment 4 becomes 2.
    const Case cases[] = {
        {"anchors 2 to 4 of 10", {P(7), P(3)}, 2, 3, 10, {{P(3), P(7)}, {P(4)}}},
        {"a segment in the run", {P(2, S), P(8, S)}, 2, 3, 10, {{P(2, S), P(8, S)}, {P(5, S)}}},
        {"the segment into the run, its anchor unselected", {P(1, S)}, 2, 3, 10, {{P(1, S)}, {}}},
        {"the segment into the run, its anchor selected", {P(1, S), P(1)}, 2, 3, 10, {{}, {}}},
        // Over the start of a closed path: 8, 9, 0, 1 go; 2 becomes 0.
        {"a run over the start", {P(2), P(5), P(9)}, 8, 4, 10, {{P(9), P(2), P(5)}, {P(0), P(3)}}},
        {"a segment past the start", {P(1, S), P(4, S)}, 8, 4, 10, {{P(1, S), P(4, S)}, {P(2, S)}}},
        {"another path is left", {P(3, A, 1)}, 2, 3, 10, {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each row, so that an assertion is reported under the trace of the row that
        // raised it.
        qvh::AssertionLog::Clear();
        // The edited path is always path 0, which is why the row with a selector on path 1 expects
        // no change at all.
        ExpectRenumbering(PathSelectionDocObserver::RemovePoints(c.selected, 0, c.first, c.count, c.n), c.expect);
        EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    }
}

// Reversing n points takes anchor i to n-1-i. Segment i joins i and i+1, so it goes to n-2-i, one
// less than an anchor would. In a closed path the closing segment n-1 joins the last point and
// point 0, which merely swap, so it keeps its number.
TEST(PathPointRenumbering, ReversingMirrorsAnchorsAndSegmentsOfOpenAndClosedPaths) {
    struct Case {
        const char* what;
        Points selected;
        int32_t n;
        bool open;
        Expect expect;
    };
    // Where the mirrored number equals the old one, both lists stay empty: anchor 2 of 5 goes to
    // 5-1-2 = 2. Segment 3 of the closed path goes to 5-2-3 = 0.
    const Case cases[] = {
        {"anchor 0 of 5", {P(0)}, 5, true, {{P(0)}, {P(4)}}},
        {"the middle anchor stays", {P(2)}, 5, false, {{}, {}}},
        // An open path of 5 points has segments 0 to 3: 0 (0-1) becomes 3 (3-4).
        {"open: the first segment", {P(0, S)}, 5, true, {{P(0, S)}, {P(3, S)}}},
        {"open: segment 1", {P(1, S)}, 5, true, {{P(1, S)}, {P(2, S)}}},
        // A closed one has 0 to 4, 4 closing it: 0 (0-1) becomes 3 (3-4), 4 stays.
        {"closed: the first segment", {P(0, S)}, 5, false, {{P(0, S)}, {P(3, S)}}},
        {"closed: the closing segment stays", {P(4, S)}, 5, false, {{}, {}}},
        {"closed: segment 3", {P(3, S)}, 5, false, {{P(3, S)}, {P(0, S)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRenumbering(PathSelectionDocObserver::ReversePath(c.selected, 0, c.n, c.open), c.expect);
    }
}

TEST(PathPointRenumbering, ClosingKeepingAndDeletingPaths) {
    // Segment 4 of five points leaves and the two end anchors 4 and 0 come in, even though both
    // were selected already, so `in` may name points the selection holds.
    ExpectRenumbering(PathSelectionDocObserver::ClosePath({P(4, S), P(4), P(0)}, 0, 5), {{P(4, S)}, {P(4), P(0)}});
    ExpectRenumbering(PathSelectionDocObserver::ClosePath({P(2)}, 0, 5), {{}, {}});
    // The path that is kept becomes path 0. Selectors of both paths leave, and the one on path 1
    // comes back with its point number unchanged and path 0.
    ExpectRenumbering(PathSelectionDocObserver::KeepPath({P(1, A, 0), P(2, A, 1)}, 1),
                      {{P(1, A, 0), P(2, A, 1)}, {P(2, A, 0)}});
    // Points of the deleted path 1 leave, path 2 moves down to path 1, and the selector on path 0
    // appears in neither list because nothing about it changes.
    ExpectRenumbering(PathSelectionDocObserver::DeletePath({P(1, A, 0), P(2, A, 1), P(3, A, 2)}, 1),
                      {{P(2, A, 1), P(3, A, 2)}, {P(3, A, 1)}});
}

// A view for the observer: a boss with its own selection and the plug-in's
// path-selection observer, attached to the document as the control data does.
constexpr ClassID kTestPathViewBoss{0xF0C501};

// Swaps the base fixture's selection for one owned by a test view and links two subjects: the
// selection's, which the recorder listens to, and the document's, which tells the path observer
// about geometry edits. A command run by a test therefore reaches the selected points through the
// observer, with no direct call.
class PathSelectionTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so it has to be
        // asked for here before its members are used.
        if (HasFatalFailure()) return;
        // Defines the view's boss from the layout widget's, cut down to the two interfaces needed.
        // The definition has to be there before the view is created below.
        views = std::make_unique<qvh::test::ScopedBossDefinitions>(std::vector<qvh::BossDefinition>{
            qvh::test::BossBuilder(QV_TEST_LAYOUTUI_RESOURCES, kLayoutWidgetBoss)
                .As(kTestPathViewBoss)
                .Only({IID_IVIEWSELECTION, IID_IPATHSELECTIONDOCOBSERVER})});
        view.reset(CreateObject2<IZQUnknown>(kTestPathViewBoss, IID_IZQUNKNOWN));
        ASSERT_TRUE(view);
        InterfacePtr<IViewSelection> viewSelection(view.get(), IID_IVIEWSELECTION);
        viewSelection->SetDataBase(db);
        // The view's selection is the one under test.
        manager.reset(viewSelection->QuerySelectionManager());
        suite.reset(static_cast<ILayoutSelectionSuite*>(manager->QueryInterface(IID_ILAYOUTSELECTIONSUITE)));
        paths.reset(static_cast<IPathSelectionSuite*>(manager->QueryInterface(IID_IPATHSELECTIONSUITE)));
        ASSERT_TRUE(paths);
        // Taken from the view's own manager, so that the concrete selection and its target belong
        // to the same selection as the suites above.
        csb.reset(manager->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
        target.reset(static_cast<ILayoutTarget*>(csb->QueryInterface(IID_ILAYOUTTARGET)));
        InterfacePtr<ISubject> subject(manager.get(), IID_ISUBJECT);
        subject->AttachObserver(recorder, kSelectionHighlightRelayProtocol, IID_IOBSERVER);
        subject->AttachObserver(recorder, IID_ISELECTIONCHANGEDPROTOCOL, IID_IOBSERVER);
        observer.reset(static_cast<IObserver*>(view->QueryInterface(IID_IPATHSELECTIONDOCOBSERVER)));
        docSubject.reset(static_cast<ISubject*>(db->Instantiate(db->GetRootUID(), IID_ISUBJECT)));
        // Attached by hand to the document's root subject; without this the commands would change
        // the paths and the selected points would keep their old numbers.
        docSubject->AttachObserver(observer.get(), kPathGeometryProtocol, IID_IPATHSELECTIONDOCOBSERVER);
        // A closed path of ten points and an open one of five.
        qvh::model::ItemSpec ten;
        ten.kind = "polygon";
        // A zigzag from (0, 0) over (10, 10) and (20, 0) to (90, 10), so neighbouring points never
        // coincide.
        for (int i = 0; i < 10; ++i) ten.points.push_back(ZQPathPoint::Corner({10.0 * i, i % 2 ? 10.0 : 0.0}));
        qvh::model::ItemSpec five;
        five.kind = "path";
        five.closed = false;
        for (int i = 0; i < 5; ++i) five.points.push_back(ZQPathPoint::Corner({10.0 * i, 50}));
        UID spreadLayer = qvh::model::SpreadLayerFor(document, spread1, layer, false);
        {
            qvh::model::BuildingScope building(document);
            closedPath = qvh::model::AddItem(document, spreadLayer, ten);
            openPath = qvh::model::AddItem(document, spreadLayer, five);
        }
        // Building the items may leave entries behind; the tests that expect an empty assertion
        // log count from here.
        qvh::AssertionLog::Clear();
    }
    void TearDown() override {
        // The subject is null when SetUp stopped early. Protocol and observer ID have to match
        // those used for attaching.
        if (docSubject) docSubject->DetachObserver(observer.get(), kPathGeometryProtocol, IID_IPATHSELECTIONDOCOBSERVER);
        docSubject.reset();
        observer.reset();
        paths.reset();
        // Guards the rest in the same way: without a view there is nothing of the view's selection
        // to take down.
        if (view) {
            InterfacePtr<IViewSelection> viewSelection(view.get(), IID_IVIEWSELECTION);
            InterfacePtr<ISubject> subject(manager.get(), IID_ISUBJECT);
            if (subject) {
                subject->DetachObserver(recorder, kSelectionHighlightRelayProtocol, IID_IOBSERVER);
                subject->DetachObserver(recorder, IID_ISELECTIONCHANGEDPROTOCOL, IID_IOBSERVER);
            }
            // The fixture's references into the selection are let go before the view is told it is
            // closed, and the view itself goes after that.
            target.reset();
            csb.reset();
            suite.reset();
            manager.reset();
            viewSelection->ViewClosed();
        }
        // The view is released while its boss definition is still registered; the definitions go
        // next.
        view.reset();
        views.reset();
        SelectionTest::TearDown();
    }

    // Runs one path command on one item. The values go into whichever data interfaces the command
    // has, so a single helper serves commands that take a run of points and commands that take a
    // path index alone.
    ErrorCode Process(ClassID commandClass, UID item, int32_t path, int32_t first = 0, int32_t count = 0) {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(commandClass));
        if (!command) return kFailure;
        command->SetItemList(UIDList(db, item));
        if (InterfacePtr<IPathCmdData> data(command.get(), IID_IPATHCMDDATA); data) data->Set(path, first, count);
        if (InterfacePtr<IIntData> data(command.get(), IID_IINTDATA); data) data->Set(path);
        return CmdUtils::ProcessCommand(command.get());
    }
    // The tests compare the result in order. The suite returns points by number, with an anchor
    // before the segment of the same number, whatever order they were selected in.
    Points SelectedPoints(UID item) const {
        Points points;
        paths->GetSelectedPoints(UIDRef(db, item), &points);
        return points;
    }

    // Declared before `view`, so that even without TearDown the view would be destroyed first.
    std::unique_ptr<qvh::test::ScopedBossDefinitions> views;
    InterfacePtr<IZQUnknown> view;
    InterfacePtr<IPathSelectionSuite> paths;
    InterfacePtr<IObserver> observer;
    InterfacePtr<ISubject> docSubject;
    UID closedPath{0}, openPath{0};
};

TEST_F(PathSelectionTest, SelectingPointsSelectsTheirItemAndDeselectsItemsWithoutPoints) {
    suite->SelectPageItems(List({a}), Selection::kReplace, 0);
    // Drops what selecting `a` recorded, leaving the lists to show the effect of the point
    // selection alone.
    recorder->highlights.clear();
    recorder->broadcasts.clear();
    ASSERT_EQ(paths->SelectPathPoints(UIDRef(db, closedPath), {P(3), P(4, S)}, 0), kSuccess);
    EXPECT_EQ(Selected(), std::vector<UID>{closedPath});
    EXPECT_EQ(SelectedPoints(closedPath), (Points{P(3), P(4, S)}));
    // The item came in, a went, and the points' item was highlighted in path mode.
    ASSERT_FALSE(recorder->highlights.empty());
    EXPECT_TRUE(recorder->highlights.back().pathMode);
    // The item stands in the highlight's `deselected` list although it is still selected, as the
    // check of Selected() above shows.
    EXPECT_EQ(recorder->highlights.back().deselected, std::vector<UID>{closedPath});
    // One broadcast for the whole change, with the path-point mark.
    ASSERT_EQ(recorder->broadcasts.size(), 1u);
    EXPECT_EQ(recorder->broadcasts[0], std::vector<uint32_t>{kPathPointChangeKey.Get()});
    // An item without paths takes no points.
    EXPECT_EQ(paths->SelectPathPoint(UIDRef(db, c), P(0), 0), kSuccess);
    // The call above reports success all the same, so kSuccess does not mean that a point was
    // selected.
    EXPECT_FALSE(paths->HasSelectedPoints(UIDRef(db, c)));
    // Deselecting the item lets its points go.
    suite->DeselectPageItems(List({closedPath}));
    EXPECT_TRUE(paths->IsPointSelectionEmpty());
    // An empty item list is no error either.
    EXPECT_EQ(paths->SelectAllPoints(UIDList(db), 0), kSuccess);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(PathSelectionTest, PathModeSelectsEveryPointOfTheSelectedPathItems) {
    suite->SelectPageItems(List({closedPath, openPath}), Selection::kReplace, 0);
    // No points are named here; the mode switch itself fills them in, ten for the closed path and
    // five for the open one.
    paths->SetPathSelectionMode(1);
    EXPECT_TRUE(paths->GetPathSelectionMode());
    EXPECT_EQ(SelectedPoints(closedPath).size(), 10u);
    EXPECT_EQ(SelectedPoints(openPath).size(), 5u);
    // The same mode again changes nothing; switching off keeps the points.
    paths->SetPathSelectionMode(1);
    paths->SetPathSelectionMode(0);
    EXPECT_EQ(SelectedPoints(openPath).size(), 5u);
}

TEST_F(PathSelectionTest, EditingAPathRenumbersItsSelectedPoints) {
    suite->SelectPageItems(List({closedPath}), Selection::kReplace, 0);
    paths->SetPathSelectionMode(1);
    // Path mode has just selected all ten points, so this has to replace them with four rather
    // than add to them.
    paths->ReplacePathSelection([&] {
        PathSelectionList list(db);
        list.Add(UIDRef(db, closedPath), {P(2), P(5), P(9), P(1, S)});
        return list;
    }(), 0);
    ASSERT_EQ(SelectedPoints(closedPath), (Points{P(1, S), P(2), P(5), P(9)}));
    // Points 8, 9, 0, 1 go, over the path's start: 2 becomes 0, 5 becomes 3,
    // and the segment that started at 1 goes with its point.
    ASSERT_EQ(Process(kRemovePathPointsCmdBoss, closedPath, 0, 8, 4), kSuccess);
    EXPECT_EQ(SelectedPoints(closedPath), (Points{P(0), P(3)}));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
    // Reversing the six points that are left: 0 becomes 5, 3 becomes 2.
    ASSERT_EQ(Process(kReversePathCmdBoss, closedPath, 0), kSuccess);
    EXPECT_EQ(SelectedPoints(closedPath), (Points{P(2), P(5)}));
    // Undo gives the path and its points back as they were before the reversal.
    qvh::UndoHistory history(db);
    // A single undo takes back the reversal and not the removal before it, hence six points and
    // not ten.
    ASSERT_TRUE(history.Undo());
    InterfacePtr<IPathGeometry> geometry(UIDRef(db, closedPath), IID_IPATHGEOMETRY);
    EXPECT_EQ(geometry->GetNumPoints(0), 6);
    EXPECT_EQ(SelectedPoints(closedPath), (Points{P(0), P(3)}));
}

TEST_F(PathSelectionTest, ReversingAnOpenPathMirrorsItsSegments) {
    suite->SelectPageItems(List({openPath}), Selection::kReplace, 0);
    paths->SetPathSelectionMode(1);
    paths->ReplacePathSelection([&] {
        PathSelectionList list(db);
        // Both selectors land on number 3: segment 0 goes to 5-2-0 and anchor 1 to 5-1-1, which
        // shows that the two kinds are mirrored by different rules.
        list.Add(UIDRef(db, openPath), {P(0, S), P(1)});
        return list;
    }(), 0);
    ASSERT_EQ(Process(kReversePathCmdBoss, openPath, 0), kSuccess);
    EXPECT_EQ(SelectedPoints(openPath), (Points{P(3), P(3, S)}));
}

} // namespace
