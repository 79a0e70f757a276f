// The view commands on a layout view's panorama: scrolling to a point,
// centring items, fitting items and scrolling to the selection.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/CenterItemsInViewCmd.h"
#include "commands/ICenterItemsInViewCmdData.h"
#include "commands/ScrollToSelectionCmd.h"
#include "sel/selection.h"
#include "cmd/undo_history.h"
#include "../utils/layout_ui_utils_test_support.h"
#include "subj/subject.h"
#include "testkit/subject_spy.h"
#include "view_commands_test_support.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "testkit/host_hooks.h"

namespace {

using layout_ui_utils_test::View;
using view_commands_test::ItemsDocument;

// Runs the view commands as a caller would: create the command, fill its data interfaces, process
// it, then look at the view's panorama or the items' bounds. Around that result the tests watch
// the broadcasts, the undo history and the assertion log, since scrolling must leave no undo step
// while moving items must. The small builder functions set up one command each, and Listener
// records what a view tells its observers. Two geometric decisions, TargetRect and
// ScrollIfOutOfSight, are also tested directly with plain rectangles.
constexpr ZQReal kEps = 1e-9;

// The local copies make sure each argument is evaluated once, and the do/while makes the macro a
// single statement. A braced point with a comma in it has to be wrapped in parentheses by the
// caller, or the preprocessor splits it into two arguments.
#define EXPECT_POINT_NEAR(actual, expected)          \
    do {                                             \
        const ZQPoint a_ = (actual), e_ = (expected); \
        EXPECT_NEAR(a_.x, e_.x, kEps);               \
        EXPECT_NEAR(a_.y, e_.y, kEps);               \
    } while (0)

// Works in pasteboard space, so bounds of items on different spreads can be compared and united.
// Without the bounds utility the result is a default rectangle.
ZQRect BoundsOf(const UIDRef& object) {
    Utils<IBoundsUtils> bounds;
    return bounds ? bounds->GetBounds(object, kPasteboardSpace, ZQMatrix{}, 0) : ZQRect{};
}

class ViewCommandsTest : public layout_ui_utils_test::LayoutUIUtilsTest {
protected:
    void SetUp() override {
        LayoutUIUtilsTest::SetUp();
        view_commands_test::DefineViewCommandBosses(fBosses);
    }
};

// Records what one subject broadcasts on one protocol.
class Listener {
public:
    // Attaches for one protocol for as long as the object lives. If the view has no subject,
    // nothing is attached and the record stays empty, which then shows as a count of 0 in the
    // test.
    Listener(IZQUnknown* object, ZQIID protocol) : fSubject(object, IID_ISUBJECT), fProtocol(protocol) {
        if (fSubject) fSubject->AttachObserver(&observer, fProtocol, IID_IOBSERVER);
    }
    // Must detach with the same protocol and interface as the constructor used. The observer is a
    // member of this object, so a subject still holding it would be left with a dangling pointer.
    ~Listener() {
        if (fSubject) fSubject->DetachObserver(&observer, fProtocol, IID_IOBSERVER);
    }
    qvh::test::RecordingObserver observer;

private:
    // Keeps the subject at hand so that the destructor can detach from it.
    InterfacePtr<ISubject> fSubject;
    ZQIID fProtocol;
};

// ---- scroll to a point

InterfacePtr<ICommand> NewScrollToPoint(IDocument* document, ILayoutControlData* view, const ZQPoint& point) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kScrollToPointCmdBoss));
    // Hands the null command back, so callers check it before use.
    if (!command) return command;
    InterfacePtr<ILayoutCmdData> layout(command.get(), IID_ILAYOUTCMDDATA);
    IDataBase* db = document ? document->GetDataBase() : nullptr;
    // The command's target is the root of the document's database, or the null reference when
    // there is no document. The view may be null as well, which one of the tests below relies on.
    layout->Set(db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull, view);
    InterfacePtr<IPointData> pointData(command.get(), IID_IPOINTDATA);
    pointData->Set(point);
    return command;
}

TEST_F(ViewCommandsTest, ScrollToPointCentresTheViewOnThePointAndTellsThePanoramasObservers) {
    ItemsDocument doc("ScrollToPoint");
    View v(doc.document, doc.spreads[0]);
    struct Case {
        ZQReal scale;
        ZQPoint point;
    };
    for (const Case& c : {Case{1.0, {200, 200}}, Case{1.0, {-3000, 12.5}}, Case{2.5, {200, 700}}, Case{0.1, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " point " << c.point.x << "," << c.point.y);
        // The scale changes before the listener is attached, so its broadcast is not among those
        // recorded.
        v.panorama()->SetScaleFactors(c.scale, c.scale);
        Listener listener(v.data(), IID_IPANORAMA);
        InterfacePtr<ICommand> command = NewScrollToPoint(doc.document, v.data(), c.point);
        ASSERT_TRUE(command);
        ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        EXPECT_POINT_NEAR(v.panorama()->GetViewCenter(), c.point);
        // The same point is read a second way, from the view's content bounds, so panorama and
        // view have to agree.
        EXPECT_POINT_NEAR(v.view()->GetContentBounds_().GetCenter(), c.point);
        // Compared exactly: scrolling must not touch the scale, not even by rounding.
        EXPECT_EQ(v.panorama()->GetXScaleFactor(), c.scale);
        int scrolled = 0;
        for (const auto& n : listener.observer.Received()) {
            // Other messages may arrive on the same protocol. Only the scroll message is counted,
            // and it has to come once per command and name the command as its cause.
            if (n.message != kScrollToPointMsg) continue;
            ++scrolled;
            EXPECT_EQ(n.changedBy, static_cast<void*>(command.get()));
        }
        EXPECT_EQ(scrolled, 1);
    }
    // A view change is no step of the document's history.
    EXPECT_FALSE(qvh::UndoHistory(doc.db()).CanUndo());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ViewCommandsTest, ScrollToPointWithoutAPanoramaDoesNothing) {
    ItemsDocument doc("ScrollToPointNoView");
    // No view at all, and a view whose boss has no panorama.
    InterfacePtr<ICommand> noView = NewScrollToPoint(doc.document, nullptr, {50, 50});
    ASSERT_TRUE(noView);
    // A missing view counts as success with nothing done, and the empty log at the end shows that
    // it is not reported either.
    EXPECT_EQ(CmdUtils::ProcessCommand(noView.get()), kSuccess);
    InterfacePtr<ILayoutControlData> bare(CreateObject2<ILayoutControlData>(layout_ui_utils_test::kUtilsTestBareWindowBoss));
    ASSERT_TRUE(bare);
    InterfacePtr<ICommand> bareView = NewScrollToPoint(doc.document, bare.get(), {50, 50});
    EXPECT_EQ(CmdUtils::ProcessCommand(bareView.get()), kSuccess);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ViewCommandsTest, CenterVisibleSpreadNowGivesACommandThatScrollsToTheSpread) {
    ItemsDocument doc("CenterVisibleSpread");
    View v(doc.document, doc.spreads[0]);
    // Shows an area away from the spread's centre first, so that the command has something to
    // scroll.
    v.ShowArea({1000, 1000, 1400, 1300});
    v.data()->SetViewFlags(1);  // a fit mode: no offset to the spread shown is kept
    InterfacePtr<ISpread> second(doc.Ref(doc.spreads[1]), IID_ISPREAD);
    InterfacePtr<ICommand> command(utils->CreateCenterVisibleSpreadCmd(v.view(), second.get(), 0));
    ASSERT_TRUE(command);
    // Creating the command is not enough; the view is checked only after it has been processed.
    ASSERT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
    EXPECT_POINT_NEAR(v.panorama()->GetViewCenter(), BoundsOf(doc.Ref(doc.spreads[1])).GetCenter());
}

// ---- centre items in the view

TEST(CenterItemsInViewTarget, KeepsTheCentredRectangleVerticallyWithinTheSpread) {
    const ZQRect spread{0, 0, 400, 400};
    struct Case {
        const char* what;
        ZQRect items, view, expected;
        ZQRect spread;
    };
    // The items are first centred in the view and then moved vertically if they leave the spread.
    // Sticking out above: the view's centre is at y = -50, so the top lands at -100 and is moved
    // to 0. Sticking out below: centre 450 gives 400 to 500, moved up to 300 to 400. The taller
    // items would span -100 to 500 and start at 0 instead. At the tolerance, a top of -5e-9 stays
    // and one of -2e-8 moves to 0.
    const Case cases[] = {
        {"inside: centred", {10, 10, 60, 30}, {0, 0, 400, 400}, {175, 190, 225, 210}, spread},
        {"sticks out above: top on the spread's top", {0, 0, 100, 100}, {0, -200, 400, 100}, {150, 0, 250, 100}, spread},
        {"sticks out below: bottom on the spread's bottom", {0, 0, 100, 100}, {0, 300, 400, 600}, {150, 300, 250, 400}, spread},
        {"taller than the spread: aligned to its top", {0, 0, 100, 600}, {0, 0, 400, 400}, {150, 0, 250, 600}, spread},
        {"far to the side: moved horizontally all the same", {0, 0, 100, 100}, {5000, 0, 5400, 400},
         {5150, 150, 5250, 250}, spread},
        {"within the tolerance above: left as centred", {0, 0, 100, 100}, {0, -150 - 5e-9, 400, 250 - 5e-9},
         {150, -5e-9, 250, 100 - 5e-9}, spread},
        {"just beyond the tolerance above: moved", {0, 0, 100, 100}, {0, -150 - 2e-8, 400, 250 - 2e-8},
         {150, 0, 250, 100}, spread},
        {"no spread: only centred", {0, 0, 100, 100}, {0, -1000, 400, -600}, {150, -850, 250, -750}, ZQRect{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZQRect got = CenterItemsInViewCmd::TargetRect(c.items, c.view, c.spread);
        // Finer than the 1e-8 tolerance, so that the cases at its edge tell.
        constexpr ZQReal kFine = 1e-12;
        EXPECT_NEAR(got.left, c.expected.left, kFine);
        EXPECT_NEAR(got.top, c.expected.top, kFine);
        EXPECT_NEAR(got.right, c.expected.right, kFine);
        EXPECT_NEAR(got.bottom, c.expected.bottom, kFine);
    }
}

// Processes the command even with a null view, since one test is about just that. kFailure from
// here means that the command or its data could not be had.
ErrorCode CenterItems(IControlView* view, const UIDList& items) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kCenterItemsInViewCmdBoss));
    if (!command) return kFailure;
    InterfacePtr<ICenterItemsInViewCmdData> data(command.get(), IID_ICENTERITEMSINVIEWCMDDATA);
    if (!data) return kFailure;
    // Checks in passing that a new command starts without a view and keeps the one it is given.
    EXPECT_EQ(data->GetView(), nullptr);
    data->SetView(view);
    EXPECT_EQ(data->GetView(), view);
    command->SetItemList(items);
    return CmdUtils::ProcessCommand(command.get());
}

TEST_F(ViewCommandsTest, CenteringMovesTheItemsToTheViewsCentreWithinTheirSpreadAndCanBeUndone) {
    ItemsDocument doc("CenterItems");
    // The 1 puts both rectangles on the second spread. Their union is 140 by 40, and the command
    // has to move it as one block.
    const UID a = doc.AddRect(1, {10, 10, 60, 40});
    const UID b = doc.AddRect(1, {100, 20, 150, 50});
    View v(doc.document, doc.spreads[1]);
    const ZQRect spread = BoundsOf(doc.Ref(doc.spreads[1]));
    UIDList items(doc.db());
    items.Append(a);
    items.Append(b);
    const ZQRect before = BoundsOf(doc.Ref(a)).Union(BoundsOf(doc.Ref(b)));
    struct Case {
        const char* what;
        ZQPoint viewCenter;
    };
    // The middle needs no correction. The other two centres lie 150 above and 300 below the
    // spread, so the items have to be held at its top and bottom edge.
    for (const Case& c : {Case{"the spread's middle", spread.GetCenter()},
                          Case{"above the spread", {spread.GetCenter().x, spread.top - 150}},
                          Case{"below the spread, far right", {spread.right + 2000, spread.bottom + 300}}}) {
        SCOPED_TRACE(c.what);
        v.ShowArea({c.viewCenter.x - 200, c.viewCenter.y - 150, c.viewCenter.x + 200, c.viewCenter.y + 150});
        // Measured again in each round, because a round starts from where the one before left the
        // items.
        const ZQRect itemsNow = BoundsOf(doc.Ref(a)).Union(BoundsOf(doc.Ref(b)));
        // Worked out before the command runs, while the items are still in their old place.
        const ZQRect expected = CenterItemsInViewCmd::TargetRect(itemsNow, v.view()->GetContentBounds_(), spread);
        ASSERT_EQ(CenterItems(v.view(), items), kSuccess);
        const ZQRect after = BoundsOf(doc.Ref(a)).Union(BoundsOf(doc.Ref(b)));
        EXPECT_NEAR(after.left, expected.left, kEps);
        EXPECT_NEAR(after.top, expected.top, kEps);
        EXPECT_NEAR(after.Height(), before.Height(), kEps);
        // The slack is the tolerance within which TargetRect leaves items sticking out.
        EXPECT_GE(after.top, spread.top - 1e-8);
        EXPECT_LE(after.bottom, spread.bottom + 1e-8);
        // Horizontally the spread sets no limit: in the last case the items follow the view 2000
        // units past the right edge.
        EXPECT_NEAR(after.GetCenter().x, c.viewCenter.x, kEps);
    }
    // The moves are steps of the document's history: undoing them all puts
    // the items back.
    qvh::UndoHistory history(doc.db());
    int undone = 0;
    // The limit of 10 ends the loop even if the history kept offering steps.
    while (history.CanUndo() && undone < 10) {
        ASSERT_TRUE(history.Undo());
        ++undone;
    }
    // Three commands make three steps, although each moved two items: one command is undone as a
    // whole.
    EXPECT_EQ(undone, 3);
    const ZQRect restored = BoundsOf(doc.Ref(a)).Union(BoundsOf(doc.Ref(b)));
    // Compared exactly, so undoing has to restore the old positions without any drift from the
    // moves.
    EXPECT_EQ(restored, before);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ViewCommandsTest, CenteringWithoutAViewMovesNothing) {
    ItemsDocument doc("CenterItemsNoView");
    const UID a = doc.AddRect(0, {10, 10, 60, 40});
    const ZQRect before = BoundsOf(doc.Ref(a));
    // The command succeeds although it had no view to work with. The fault shows in the assertion
    // log, once, and no undo step is left behind.
    EXPECT_EQ(CenterItems(nullptr, UIDList(doc.db(), a)), kSuccess);
    EXPECT_EQ(BoundsOf(doc.Ref(a)), before);
    EXPECT_EQ(qvh::AssertionLog::Count("CenterItemsInViewCmd got no view!"), 1);
    EXPECT_FALSE(qvh::UndoHistory(doc.db()).CanUndo());
}

// ---- fit items in the window

ErrorCode FitItems(IControlView* view, const UIDList& items, InterfacePtr<ICommand>* out = nullptr) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kFitPageItemInWindowCmdBoss));
    if (!command) return kFailure;
    InterfacePtr<IFitCmdData> data(command.get(), IID_IFITCMDDATA);
    if (!data) return kFailure;
    data->Set(view);
    command->SetItemList(items);
    const ErrorCode result = CmdUtils::ProcessCommand(command.get());
    // Handed over only after processing. If the command could not be created, `out` is left as it
    // was.
    if (out) *out = std::move(command);
    return result;
}

TEST_F(ViewCommandsTest, FittingZoomsToTheUnionOfTheItemsAndCentresOnIt) {
    ItemsDocument doc("FitItems");
    const UID small = doc.AddRect(0, {10, 10, 30, 20});
    const UID wide = doc.AddRect(0, {50, 100, 390, 140});
    const UID other = doc.AddRect(1, {0, 0, 400, 400});
    struct Case {
        const char* what;
        std::vector<UID> items;
        ZQReal startScale;
    };
    const Case cases[] = {
        {"one small item, zoomed out", {small}, 0.5},
        {"two items: their union", {small, wide}, 1.0},
        {"items on two spreads", {small, other}, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View v(doc.document, doc.spreads[0]);
        // Starts away from the items and at a scale of the case's own, so the fit has to change
        // both position and zoom by itself.
        v.ShowArea({-500, -500, -100, -200}, c.startScale);
        // The fitted scale depends on the size of the view, so the frame is set before the
        // expected scale is worked out.
        v.view()->SetFrame({0, 0, 400, 300}, 0);
        UIDList items(doc.db());
        ZQRect expectedRect;
        for (UID item : c.items) {
            items.Append(item);
            expectedRect = expectedRect.Union(BoundsOf(doc.Ref(item)));
        }
        // The expected scale comes from the layout utility instead of fixed numbers, so the
        // command has to agree with what the utility gives for the union.
        const ZQReal expectedScale = utils->FitPageItemInWindow(expectedRect, v.view());
        Listener listener(v.view(), IID_IPANORAMA);
        InterfacePtr<ICommand> command;
        ASSERT_EQ(FitItems(v.view(), items, &command), kSuccess);
        EXPECT_NEAR(v.panorama()->GetXScaleFactor(), expectedScale, kEps);
        EXPECT_NEAR(v.panorama()->GetYScaleFactor(), expectedScale, kEps);
        EXPECT_POINT_NEAR(v.panorama()->GetViewCenter(), expectedRect.GetCenter());
        int fitted = 0;
        for (const auto& n : listener.observer.Received()) {
            if (n.message != kFitPageItemInWindowMsg) continue;
            ++fitted;
            EXPECT_EQ(n.changedBy, static_cast<void*>(command.get()));
        }
        // Scale and centre both change, yet observers get a single fit message.
        EXPECT_EQ(fitted, 1);
        EXPECT_EQ(command->GetCommandState(), ICommand::kDone);
    }
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(ViewCommandsTest, FittingWithoutItemsOrWithoutAViewIsReportedAndLeavesTheView) {
    ItemsDocument doc("FitItemsBad");
    const UID item = doc.AddRect(0, {10, 10, 30, 20});
    View v(doc.document, doc.spreads[0]);
    v.ShowArea({0, 0, 400, 300});
    struct Case {
        const char* what;
        bool withView;
        UIDList items;
        const char* report;
    };
    // A list counts as bad when it is empty and also when its one entry, UID 99999, names no item
    // of the document. In the last case the items are good, so the report is about the view.
    const Case cases[] = {
        {"no items", true, UIDList(doc.db()), "FitPageItemInWindowCmd got bad item list!"},
        {"items that are gone", true, UIDList(doc.db(), UID{99999}), "FitPageItemInWindowCmd got bad item list!"},
        {"no view", false, UIDList(doc.db(), item), "FitPageItemInWindowCmd got bad control view!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log adds up over the cases. Clearing it lets the count of 1 below stand for this
        // case alone.
        qvh::AssertionLog::Clear();
        Listener listener(v.view(), IID_IPANORAMA);
        // The command reports the problem through the log and not through its result.
        EXPECT_EQ(FitItems(c.withView ? v.view() : nullptr, c.items), kSuccess);
        EXPECT_EQ(v.panorama()->GetXScaleFactor(), 1.0);
        // The area 0, 0, 400, 300 shown at the start has its centre at 200, 150, so view and scale
        // are exactly where they began.
        EXPECT_POINT_NEAR(v.panorama()->GetViewCenter(), (ZQPoint{200, 150}));
        EXPECT_EQ(qvh::AssertionLog::Count(c.report), 1) << qvh::test::AssertionTexts();
    }
    // The reports were expected, so none of them is left in the log for the next test to find.
    qvh::AssertionLog::Clear();
}

// ---- scroll to the selection

TEST_F(ViewCommandsTest, ScrollIfOutOfSightScrollsOnlyToASelectionThatDoesNotShowAtAll) {
    const ZQRect visible{0, 0, 400, 300};
    struct Case {
        const char* what;
        ZQRect selection;
        bool scrolls;
    };
    // An overlap of 0.001 is enough to stay put. A selection that starts at x = 400, the view's
    // right edge, shares no area with the view and does scroll, which brings the centre to 425,
    // 30.
    const Case cases[] = {
        {"inside", {10, 10, 50, 50}, false},
        {"overlapping the left edge by a little", {-100, 10, 0.001, 50}, false},
        {"overlapping the bottom right corner", {399, 299, 800, 800}, false},
        {"larger than the view", {-1000, -1000, 1000, 1000}, false},
        {"touching the right edge only", {400, 10, 450, 50}, true},
        {"far below", {100, 5000, 200, 5100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InterfacePtr<ILayoutControlData> data(CreateObject2<ILayoutControlData>(layout_ui_utils_test::kUtilsTestLayoutWidgetBoss));
        InterfacePtr<IControlView> view(data.get(), IID_ICONTROLVIEW);
        InterfacePtr<IPanorama> panorama(data.get(), IID_IPANORAMA);
        ASSERT_TRUE(view && panorama);
        view->SetFrame({0, 0, 400, 300}, 0);
        // Begins at the centre of the visible rectangle, 200, 150, so a case that must not scroll
        // is recognised by the centre staying there.
        panorama->ScrollViewCenterTo(visible.GetCenter());
        EXPECT_EQ(ScrollToSelectionCmd::ScrollIfOutOfSight(panorama.get(), visible, c.selection), c.scrolls);
        EXPECT_POINT_NEAR(panorama->GetViewCenter(), c.scrolls ? c.selection.GetCenter() : visible.GetCenter());
    }
}

// As the test layout widget, with a view selection: a selection manager but
// no selection suites.
constexpr ClassID kSelectingLayoutWidgetBoss{0xF0E741};

TEST_F(ViewCommandsTest, ScrollToSelectionWithoutASelectionManagerOrSuiteLeavesTheView) {
    // Starts from the test widget's definition and puts in a view selection. The new class ID has
    // to be set before Define, so that the plain widget stays available beside it for the loop.
    qvh::BossDefinition selecting = qvh::test::DefinitionWithSwaps(layout_ui_utils_test::kUtilsTestLayoutWidgetBoss,
                                                                   {{IID_IVIEWSELECTION, kViewSelectionImpl}});
    selecting.classID = kSelectingLayoutWidgetBoss;
    fBosses.Define({selecting});
    ItemsDocument doc("ScrollToSelection");
    for (ClassID boss : {layout_ui_utils_test::kUtilsTestLayoutWidgetBoss, kSelectingLayoutWidgetBoss}) {
        SCOPED_TRACE(boss.ToString());
        InterfacePtr<ILayoutControlData> data(CreateObject2<ILayoutControlData>(boss));
        InterfacePtr<IControlView> view(data.get(), IID_ICONTROLVIEW);
        InterfacePtr<IPanorama> panorama(data.get(), IID_IPANORAMA);
        ASSERT_TRUE(view && panorama);
        Utils<ISelectionUtils> selection;
        ASSERT_TRUE(selection);
        InterfacePtr<ISelectionManager> manager(selection->QueryViewSelectionManager(data.get()));
        // Confirms that the two bosses really stand for two situations: no manager at all, and a
        // manager that has nothing to ask for a selection.
        EXPECT_EQ(manager != nullptr, boss == kSelectingLayoutWidgetBoss);
        view->SetFrame({0, 0, 400, 300}, 0);
        // A centre of its own, so that a scroll to a default position would be noticed.
        panorama->ScrollViewCenterTo({1200, 1150});

        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kScrollToSelectionCmdBoss));
        ASSERT_TRUE(command);
        InterfacePtr<ILayoutCmdData> layout(command.get(), IID_ILAYOUTCMDDATA);
        layout->Set(UIDRef(doc.db(), doc.db()->GetRootUID()), data.get());
        // The target database follows from the reference just set in the layout data, before the
        // command is processed.
        EXPECT_EQ(command->GetTargetDataBase(), doc.db());
        EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kSuccess);
        EXPECT_POINT_NEAR(panorama->GetViewCenter(), (ZQPoint{1200, 1150}));
    }
    // Stands after the loop and so covers both commands: neither may leave an undo step.
    EXPECT_FALSE(qvh::UndoHistory(doc.db()).CanUndo());
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

} // namespace
