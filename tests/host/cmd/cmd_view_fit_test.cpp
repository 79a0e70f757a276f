// The fit-page and fit-all view commands, and how a panorama snaps pixel
// amounts to whole device pixels at the view scale factors.
#include <cmath>

#include "cmd_test_support.h"
#include "doc/doc_utils.h"
#include "host/host.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "widgets/control_view.h"
#include "widgets/panorama.h"
#include "widgets/widget_ids.h"
#include "testkit/host_hooks.h"

namespace {

using namespace qvh::test;

// A view with a panorama and the view selection that names its document.
constexpr ClassID kFitTestViewBoss{0xF0A2F7};

// The view starts without a document. A test calls ShowDocument to name one, which leaves the case
// of a view with nothing to fit open to the last test.
class FitCommandTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        // Unlike the test view's boss, this one builds on an existing one, the host's control
        // view, and adds a panorama and a view selection to it.
        fBosses.Define({{kFitTestViewBoss,
                         kHostControlViewBoss,
                         {{IID_IPANORAMA, kHostPanoramaImpl}, {IID_IVIEWSELECTION, kViewSelectionImpl}}}});
        d = SmallDoc::Make();
        view.reset(CreateObject2<IControlView>(kFitTestViewBoss));
        ASSERT_TRUE(view);
        // The fit test computes its expected scale from this size, 400 by 300, so the two must
        // change together.
        view->SetFrame({0, 0, 400, 300}, 0);
        panorama = InterfacePtr<IPanorama>(view.get(), IID_IPANORAMA);
        ASSERT_TRUE(panorama);
    }
    void TearDown() override {
        // A command that failed leaves the global error set, and no command runs while it stands,
        // so it is cleared before the next test.
        ErrorUtils::ZQSetGlobalErrorCode(kSuccess);
        view.reset();
        CmdTest::TearDown();
    }
    void ShowDocument() {
        InterfacePtr<IViewSelection> selection(view.get(), IID_IVIEWSELECTION);
        ASSERT_TRUE(selection);
        selection->SetDataBase(d.db);
    }
    ErrorCode Fit(ClassID commandClass) {
        auto command = MakeCommand(commandClass);
        InterfacePtr<IFitCmdData>(command.get(), IID_IFITCMDDATA)->Set(view.get());
        return CmdUtils::ProcessCommand(command.get());
    }
    ZQRect Bounds(const UIDList& objects) const {
        Utils<IBoundsUtils> bounds;
        return bounds->GetBounds(objects, kPasteboardSpace, ZQMatrix{}, 1);
    }
    UIDList PagesOf(UID spread) const {
        InterfacePtr<ISpread> s(UIDRef(d.db, spread), IID_ISPREAD);
        UIDList pages(d.db);
        // If the UID names no spread the loop does not run and the list stays empty, which the
        // caller finds by checking the length.
        for (int32_t i = 0; s && i < s->GetNumPages(); ++i) pages.Append(s->GetNthPageUID(i));
        return pages;
    }

    SmallDoc d;
    InterfacePtr<IControlView> view;
    InterfacePtr<IPanorama> panorama;
};

TEST_F(FitCommandTest, FitPageZoomsTheNearestPageToTheViewsCentreIntoTheView) {
    ShowDocument();
    // The second spread's pages: a centre on the right-hand page fits that page.
    const UIDList pages = PagesOf(d.spread2);
    // Stops the test before pages[1] is read if the spread does not have its two pages.
    ASSERT_EQ(pages.Length(), 2);
    const ZQRect right = Bounds(UIDList(UIDRef(d.db, pages[1])));
    panorama->ScrollViewCenterTo(right.GetCenter());
    EXPECT_EQ(Fit(kFitPageCmdBoss), kSuccess);
    // The smaller of the two ratios makes the whole page fit. A page of 600 by 800, for example,
    // gives 400 / 600 = 0.667 and 300 / 800 = 0.375, and 0.375 is used.
    EXPECT_DOUBLE_EQ(panorama->GetXScaleFactor(1), std::min(400.0 / right.Width(), 300.0 / right.Height()));
    EXPECT_EQ(panorama->GetViewCenter(), right.GetCenter());
    // Fitting changes only the view, so it leaves no step in the document's history.
    EXPECT_FALSE(qvh::UndoHistory(d.db).CanUndo());
}

TEST_F(FitCommandTest, FitAllShowsEverySpread) {
    ShowDocument();
    UIDList spreads(d.db);
    spreads.Append(d.spread1);
    spreads.Append(d.spread2);
    Utils<IBoundsUtils> bounds;
    const ZQRect all = bounds->GetBounds(spreads, kPasteboardSpace, ZQMatrix{}, 0);
    EXPECT_EQ(Fit(kFitAllCmdBoss), kSuccess);
    EXPECT_TRUE(view->GetContentBounds_().ContainsRect(all)) << "every spread in view";
    // Containment alone would also hold for a view zoomed out too far to one side, so the centre
    // is checked as well.
    EXPECT_EQ(panorama->GetViewCenter(), all.GetCenter());
}

TEST_F(FitCommandTest, AViewWithoutADocumentStaysAndAViewlessCommandFails) {
    // Nothing to fit: the view is left as it was, and that is no error.
    EXPECT_EQ(Fit(kFitPageCmdBoss), kSuccess);
    EXPECT_EQ(Fit(kFitAllCmdBoss), kSuccess);
    EXPECT_EQ(panorama->GetXScaleFactor(1), 1.0);
    // A command that names no view cannot do anything sensible.
    auto command = MakeCommand(kFitPageCmdBoss);
    // Comes last because a failure sets the global error, and the fits above would then be
    // refused.
    EXPECT_EQ(CmdUtils::ProcessCommand(command.get()), kFailure);
}

// --- Whole device pixels ------------------------------------------------------

TEST(DevicePixelSnapTest, PixelAmountsSnapToWholeDevicePixelsAtEachScaleFactor) {
    // A pixel amount is good if it gives a whole number of device pixels when multiplied by the
    // factor. At 1.5 those are the multiples of 2: 6 gives 9, while 7 would give 10.5. At 1.25
    // they are the multiples of 4, so 6 goes to 8 and 5 goes to 4.
    struct Case {
        float factor;
        // Halfway values go away from zero: at 1.5, 7 becomes 8, -7 becomes -8 and 1 becomes 2.
        // The result must still fit in an int16, so 32767 goes down to 32766 at 1.5 and to 32764
        // at 1.25, as 32768 is out of range.
        int16 pixels, expected;
    } cases[] = {
        {1.0f, 7, 7},       {1.0f, -32768, -32768}, {2.0f, 7, 7},
        {1.5f, 7, 8},       {1.5f, 6, 6},           {1.5f, -7, -8},     {1.5f, 1, 2},
        {1.5f, 32767, 32766}, {1.5f, -32768, -32768},
        {1.25f, 6, 8},      {1.25f, 5, 4},          {1.25f, 32767, 32764},
    };
    for (const Case& c : cases) {
        qvh::HostConfig config;
        config.printAssertions = false;
        config.viewScaleFactor = c.factor;
        // Each case needs its own host, because the panorama has no view and takes the factor from
        // the host. The host is made first and so outlives the panorama.
        qvh::Host host(config);
        CPanorama panorama(nullptr);  // no view: the host's default factor
        EXPECT_EQ(panorama.GetNearestValueBasedOnScaleFactor(c.pixels), c.expected)
            << c.factor << " " << c.pixels;
    }
}

} // namespace
