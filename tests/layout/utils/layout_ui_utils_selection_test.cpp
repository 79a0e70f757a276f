// The layout utility service's selection questions, the path-selection mode
// of the application's tool manager and the snap-to object of a drag, on a
// document opened in a layout window as the host opens it.
#include <gtest/gtest.h>

#include "../hittest/fixture_window_support.h"
#include "om/session.h"
#include "runtime/assert.h"
#include "session/application.h"
#include "subj/subject.h"
#include "testkit/subject_spy.h"
#include "widgets/panorama.h"
#include "widgets/snap_to.h"
#include "widgets/tool_manager.h"
#include "testkit/host_hooks.h"

namespace {

constexpr UID kSpread{100};
constexpr UID kPage{101};
constexpr UID kRect{320};

// Runs each test on the containers document in the fixture's layout window. The assertion log is
// reached through static calls and so is shared between tests.
class LayoutUIUtilsSelectionTest : public fixture_window::FixtureWindowTest {
protected:
    LayoutUIUtilsSelectionTest() : FixtureWindowTest("containers.qvdoc.json") {}
    void TearDown() override {
        // Without this, entries one test leaves behind would still be there for a later test that
        // expects a log size of 0.
        qvh::AssertionLog::Clear();
        FixtureWindowTest::TearDown();
    }
};

TEST_F(LayoutUIUtilsSelectionTest, TheSelectionIsVisibleWhileItsBoundsMeetWhatTheViewShows) {
    Utils<ILayoutUIUtils> utils;
    EXPECT_FALSE(utils->IsSelectionVisible(main.view)) << "nothing selected";
    Select({kRect});
    EXPECT_TRUE(utils->IsSelectionVisible(main.view));
    // Scrolled far away from the item, at a close zoom.
    InterfacePtr<IPanorama> panorama(main.view, IID_IPANORAMA);
    ASSERT_TRUE(panorama);
    // The scale stays at 8 for both scrolls below, so only the centre differs between the false
    // answer and the true one.
    panorama->SetScaleFactors(8.0, 8.0);
    panorama->ScrollViewCenterTo(OnPasteboard(kRect, ZQPoint{2000, 2000}));
    EXPECT_FALSE(utils->IsSelectionVisible(main.view));
    panorama->ScrollViewCenterTo(OnPasteboard(kRect, ZQPoint{150, 350}));
    EXPECT_TRUE(utils->IsSelectionVisible(main.view));
    // A null view gets a plain false and no assertion, which the empty log on the next line
    // confirms.
    EXPECT_FALSE(utils->IsSelectionVisible(nullptr));
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutUIUtilsSelectionTest, ThePathSelectionModeIsTheToolManagersAndOnlyAChangeIsTold) {
    Utils<ILayoutUIUtils> utils;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session->QueryApplication());
    InterfacePtr<ISubject> subject(application.get(), IID_ISUBJECT);
    ASSERT_TRUE(subject);
    qvh::test::RecordingObserver observer;
    // The observer is a local of this test while the subject belongs to the application, so the
    // attachment has to be undone at the end of the test.
    subject->AttachObserver(&observer, kToolManagerProtocol, IID_IOBSERVER);

    EXPECT_EQ(utils->GetPathSelectionMode(), 0);
    utils->SetPathSelectionMode(1);
    EXPECT_EQ(utils->GetPathSelectionMode(), 1);
    // ASSERT rather than EXPECT, because the next line indexes the first received message.
    ASSERT_EQ(observer.ImmediateCount(), 1u);
    EXPECT_EQ(observer.Received()[0].message, kPathSelectionModeChangedMsg);
    utils->SetPathSelectionMode(1);
    EXPECT_EQ(observer.ImmediateCount(), 1u) << "the same mode again is no change";
    // Going back to 0 is a second real change, so the count rises from 1 to 2. It also leaves the
    // mode as the test found it.
    utils->SetPathSelectionMode(0);
    EXPECT_EQ(utils->GetPathSelectionMode(), 0);
    EXPECT_EQ(observer.ImmediateCount(), 2u);
    subject->DetachObserver(&observer, kToolManagerProtocol, IID_IOBSERVER);
    EXPECT_EQ(qvh::AssertionLog::Size(), 0u) << qvh::test::AssertionTexts();
}

TEST_F(LayoutUIUtilsSelectionTest, ADragOnItsOwnSpreadSnapsThroughTheSnapToUtility) {
    Utils<ILayoutUIUtils> utils;
    InterfacePtr<IZQUnknown> spread(db->Instantiate(kSpread, IID_ISPREAD));
    ASSERT_TRUE(spread);
    const UIDList items(db, kRect);
    // The start reference names the same spread as the object passed in, and in that case the
    // returned object can be queried for ISnapTo.
    InterfacePtr<IZQUnknown> onOwnSpread(
        utils->CreateItemCommand(main.view, spread.get(), items, UIDRef(db, kSpread), ZQPoint{10, 10}));
    InterfacePtr<ISnapTo> snapTo(onOwnSpread.get(), IID_ISNAPTO);
    ASSERT_TRUE(snapTo);
    // The point comes back unchanged: (12, 14) in, (12, 14) out.
    EXPECT_EQ(snapTo->SnapPoint(ZQPoint{12, 14}), (ZQPoint{12, 14}));
    // Started on another object: the spread's own snap-to, which the host's
    // spreads do not carry.
    EXPECT_EQ(utils->CreateItemCommand(main.view, spread.get(), items, UIDRef(db, kPage), ZQPoint{10, 10}), nullptr);
    // With a null spread the result is null, even though the start reference still names the
    // spread.
    EXPECT_EQ(utils->CreateItemCommand(main.view, nullptr, items, UIDRef(db, kSpread), ZQPoint{10, 10}), nullptr);
}

} // namespace
