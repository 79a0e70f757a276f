// The host's view commands: zoom a view to a scale about a point and fit the
// spread of a page into a view; what each does to the view's panorama, what each refuses,
// and that neither is a step of the document's undo history.
#include <cmath>
#include <limits>

#include "cmd_test_support.h"
#include "doc/doc_utils.h"
#include "om/utils.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/widget_ids.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// A view with a panorama and a view state the fit command is handed.
constexpr ClassID kTestZoomViewBoss{0xF0A2F1};

// Fixture for the two view commands. SetUp makes one view boss with a 400 x 300 frame and keeps
// three interfaces of it: the view the zoom takes, the target the fit takes, and the panorama on
// which both results are read. Zoom and FitSpread each build a command, fill its data interfaces
// and process it, so a test sees just the error code and the state left behind.
class ViewCommandTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        // The class must be defined before CreateObject2 below can make an object of it. It builds
        // on the host's control view and adds the panorama, the undo support and the test view.
        fBosses.Define({{kTestZoomViewBoss,
                         kHostControlViewBoss,
                         {{IID_IPANORAMA, kHostPanoramaImpl},
                          {IID_IVIEWUNDOSUPPORT, kViewUndoSupportImpl},
                          {IID_ITESTVIEW, kTestViewImpl}}}});
        d = SmallDoc::Make();
        view.reset(CreateObject2<IControlView>(kTestZoomViewBoss));
        ASSERT_TRUE(view);
        // The expected values rest on this frame: at scale 1 the view's centre is {200, 150}.
        view->SetFrame({0, 0, 400, 300}, 0);
        panorama = InterfacePtr<IPanorama>(view.get(), IID_IPANORAMA);
        target = InterfacePtr<ITestView>(view.get(), IID_ITESTVIEW);
        ASSERT_TRUE(panorama && target);
    }
    void TearDown() override {
        // A refused command leaves the global error code set, and a test may stop before it clears
        // it.
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        CmdTest::TearDown();
    }

    // The view may be null: it goes into the command's data unchecked, so that the refusal comes
    // from the command itself.
    ErrorCode Zoom(IControlView* v, ZQReal scale, ZQPoint point) {
        auto command = MakeCommand(kZoomCmdBoss);
        InterfacePtr<IZoomCmdData>(command.get(), IID_IZOOMCMDDATA)->Set(v, scale, point, 1, 1);
        return CmdUtils::ProcessCommand(command.get());
    }
    // The command gets the document as the root object of the database and the page through a
    // separate data interface. The page may be a reference to something else, which the refusal
    // test uses.
    ErrorCode FitSpread(ILayoutCmdTarget* v, UIDRef page) {
        auto command = MakeCommand(kFitSpreadInViewCmdBoss);
        InterfacePtr<ILayoutCmdData>(command.get(), IID_ILAYOUTCMDDATA)
            ->Set(UIDRef(d.db, d.db->GetRootUID()), v);
        InterfacePtr<IUIDData>(command.get(), IID_IUIDDATA)->Set(page);
        return CmdUtils::ProcessCommand(command.get());
    }
    // The index counts from 0 through the whole document, not within a spread: page 2 already lies
    // on the second spread.
    UIDRef NthPage(int32 index) {
        InterfacePtr<IPageList> pages(d.doc, IID_IPAGELIST);
        return UIDRef(d.db, pages->GetNthPageUID(index));
    }
    // With an identity matrix the bounds come back in pasteboard coordinates, the space in which
    // the panorama's centre is compared with them.
    ZQRect BoundsOf(const UIDRef& object) {
        return Utils<IBoundsUtils>()->GetBounds(object, kPasteboardSpace, ZQMatrix{}, 0);
    }

    SmallDoc d;
    InterfacePtr<IControlView> view;
    InterfacePtr<IPanorama> panorama;
    InterfacePtr<ITestView> target;
};

TEST_F(ViewCommandTest, ZoomScalesTheViewAndCentresItOnThePoint) {
    auto* host = dynamic_cast<AbstractControlView*>(view.get());
    ASSERT_TRUE(host);
    // Setting the frame in SetUp may have left entries, so the record is emptied to make sure that
    // what is found below comes from the zoom.
    host->ClearInvalidations();
    ASSERT_EQ(Zoom(view.get(), 2.0, {100, 50}), kSuccess);
    EXPECT_EQ(panorama->GetXScaleFactor(1), 2.0);
    EXPECT_EQ(panorama->GetYScaleFactor(1), 2.0);
    EXPECT_EQ(panorama->GetViewCenter(), (ZQPoint{100, 50}));
    // At scale 2 the 400 x 300 frame shows 200 x 150 units. Around {100, 50} that is 0 to 200
    // across and -25 to 125 down.
    EXPECT_EQ(view->GetContentBounds_(), (ZQRect{0, -25, 200, 125}));
    // The whole view is painted again.
    ASSERT_FALSE(host->Invalidations().empty());
    // Reading the last entry is valid only because the assertion above stops the test on an empty
    // record.
    EXPECT_TRUE(host->Invalidations().back().wholeView);
}

TEST_F(ViewCommandTest, ViewCommandsAreNoStepsOfTheDocumentsHistory) {
    auto command = MakeCommand(kZoomCmdBoss);
    EXPECT_EQ(command->GetUndoability(), ICommand::kUndoNotRequired);
    EXPECT_EQ(MakeCommand(kFitSpreadInViewCmdBoss)->GetUndoability(), ICommand::kUndoNotRequired);
    // Both commands must succeed first, or an empty history would prove nothing.
    ASSERT_EQ(Zoom(view.get(), 3.0, {10, 10}), kSuccess);
    ASSERT_EQ(FitSpread(target.get(), NthPage(0)), kSuccess);
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
    // Inside an open sequence of document changes the zoom still adds nothing
    // to undo: undoing the move leaves the view as the zoom left it.
    {
        // The sequence closes at the end of this block, so the undo below meets one finished step.
        SequencePtr sequence;
        ASSERT_EQ(MoveItem(d.db, d.rect1, {5, 5}), kSuccess);
        ASSERT_EQ(Zoom(view.get(), 0.5, {0, 0}), kSuccess);
    }
    ASSERT_TRUE(qvh::UndoHistory(d.db).Undo());
    // Had the zoom been recorded with the move, this undo would have put back the scale that the
    // fit chose.
    EXPECT_EQ(panorama->GetXScaleFactor(1), 0.5);
}

TEST_F(ViewCommandTest, ZoomRefusesWhatWouldLeaveTheViewUnusable) {
    // NaN compares false with every number, so a check for a scale of zero or less does not catch
    // it. Infinity passes such a check too.
    const ZQReal nan = std::numeric_limits<ZQReal>::quiet_NaN();
    const ZQReal inf = std::numeric_limits<ZQReal>::infinity();
    struct Case {
        const char* what;
        bool withView;
        ZQReal scale;
        ZQPoint point;
        const char* error;
    } cases[] = {
        {"no view", false, 2.0, {0, 0}, "no view given"},
        {"zero scale", true, 0.0, {0, 0}, "is not a positive number"},
        {"negative scale", true, -1.0, {0, 0}, "is not a positive number"},
        {"NaN scale", true, nan, {0, 0}, "is not a positive number"},
        {"infinite scale", true, inf, {0, 0}, "is not a positive number"},
        {"NaN point", true, 2.0, {nan, 0}, "the point is not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Zoom(c.withView ? view.get() : nullptr, c.scale, c.point), kFailure);
        EXPECT_NE(ErrorUtils::ZQGetErrorString().find(c.error), std::string::npos) << ErrorUtils::ZQGetErrorString();
        // The error is cleared after each case, so that the next one is judged by its own message.
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        // Scale 1 and the centre of the 400 x 300 frame are the state from SetUp: a refused zoom
        // has changed neither, not even for the NaN point, whose scale is valid.
        EXPECT_EQ(panorama->GetXScaleFactor(1), 1.0);
        EXPECT_EQ(panorama->GetViewCenter(), (ZQPoint{200, 150}));
    }
}

TEST_F(ViewCommandTest, FitSpreadZoomsSoThatThePagesSpreadFillsTheViewAndCentresIt) {
    // The second page of the second spread (two pages).
    const UIDRef page = NthPage(2);
    const ZQRect bounds = BoundsOf(UIDRef(d.db, d.spread2));
    ASSERT_FALSE(bounds.IsEmpty());
    // The spread must be wider than the page, or a command that fitted the page alone could pass.
    ASSERT_GT(bounds.Width(), BoundsOf(page).Width());
    ASSERT_EQ(FitSpread(target.get(), page), kSuccess);
    // The smaller ratio wins, so that both sides fit. A spread of 800 x 400, for example, gives
    // 0.5 and 0.75; at 0.5 the view shows 800 x 600 and holds it whole, at 0.75 the width would be
    // cut.
    const ZQReal expected = std::min(400.0 / bounds.Width(), 300.0 / bounds.Height());
    EXPECT_DOUBLE_EQ(panorama->GetXScaleFactor(1), expected);
    EXPECT_EQ(panorama->GetViewCenter(), bounds.GetCenter());
    EXPECT_TRUE(view->GetContentBounds_().ContainsRect(bounds));
}

TEST_F(ViewCommandTest, FitSpreadKeepsTheScaleWithin5To4000Percent) {
    // In a frame of 1 x 1 a spread with a side longer than 20 units asks for less than 1/20, so
    // the lower limit of 0.05 applies.
    view->SetFrame({0, 0, 1, 1}, 0);
    ASSERT_EQ(FitSpread(target.get(), NthPage(0)), kSuccess);
    EXPECT_EQ(panorama->GetXScaleFactor(1), 0.05);
    // Here a spread with both sides under 25,000 units asks for more than 1e6 / 25,000 = 40, the
    // upper limit.
    view->SetFrame({0, 0, 1e6, 1e6}, 0);
    ASSERT_EQ(FitSpread(target.get(), NthPage(0)), kSuccess);
    EXPECT_EQ(panorama->GetXScaleFactor(1), 40.0);
}

TEST_F(ViewCommandTest, FitSpreadRefusesWhatIsNotAPageOrAViewWithArea) {
    struct Case {
        const char* what;
        bool withView;
        UIDRef page;
        ZQRect frame;
        const char* error;
    } cases[] = {
        {"no view", false, NthPage(0), {0, 0, 400, 300}, "no view with a panorama given"},
        {"a spread", true, UIDRef(d.db, d.spread1), {0, 0, 400, 300}, "is not a page of the document"},
        {"an item", true, UIDRef(d.db, d.rect1), {0, 0, 400, 300}, "is not a page of the document"},
        {"a view without area", true, NthPage(0), {0, 0, 0, 300}, "has no area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own frame, so that the one without area cannot affect another.
        view->SetFrame(c.frame, 0);
        EXPECT_EQ(FitSpread(c.withView ? target.get() : nullptr, c.page), kFailure);
        EXPECT_NE(ErrorUtils::ZQGetErrorString().find(c.error), std::string::npos) << ErrorUtils::ZQGetErrorString();
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        // The spread and the rectangle are real objects of the same database, so the command has
        // to look at what the object is before it touches the scale.
        EXPECT_EQ(panorama->GetXScaleFactor(1), 1.0);
    }
}

} // namespace
