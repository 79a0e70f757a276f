// The host's presentation-mode services: touch mode, the windows in the mode,
// the background colour identifier, the pointer and its notices, the view
// settings of the session and the theme colours.
#include <gtest/gtest.h>

#include "gfx/theme_colors.h"
#include "ids/host_class_ids.h"
#include "om/object_model.h"
#include "om/session.h"
#include "om/utils.h"
#include "runtime/timer.h"
#include "session/default_ref_point.h"
#include "session/pointer_activity.h"
#include "session/presentation_mode.h"
#include "session/view_mode.h"
#include "session/view_mode_scope.h"
#include "session/workspace.h"
#include "testkit/testkit.h"
#include "session/application.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "widgets/widget_ids.h"
#include "testkit/host_hooks.h"

namespace {

using PresentationHostTest = qvh::test::HostTest;

// Reads the services that presentation-mode code asks for: some through Utils, some as interfaces
// on the session, its workspace or its application, some as free functions. Where these tests
// change a value without a setter on the interface, they use a qvh::test hook and read the result
// back through the service. Most tests check the start value first, so they depend on the host
// beginning with its defaults. Two of them also drop fHost and call SetUp again, which shows that
// a value put in by a hook ends with its host.
TEST_F(PresentationHostTest, TouchModeIsOffUntilTurnedOn) {
    Utils<ITouchModeUtils> touch;
    ASSERT_TRUE(touch);
    EXPECT_FALSE(touch->IsTouchModeOn());
    qvh::test::SetTouchMode(true);
    EXPECT_TRUE(touch->IsTouchModeOn());
    qvh::test::SetTouchMode(false);
    EXPECT_FALSE(touch->IsTouchModeOn());
}

TEST_F(PresentationHostTest, TheWindowsInTheModeAreCountedOnceEach) {
    Utils<IPresentationModeUtils> presentation;
    ASSERT_TRUE(presentation);
    InterfacePtr<IControlView> a(CreateObject2<IControlView>(kHostControlViewBoss));
    InterfacePtr<IControlView> b(CreateObject2<IControlView>(kHostControlViewBoss));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(presentation->GetArrangementCount(), 0);
    presentation->SetPresentationMode(0, a.get());  // never entered: nothing
    presentation->SetPresentationMode(1, nullptr);  // no window: nothing
    EXPECT_EQ(presentation->GetArrangementCount(), 0);
    presentation->SetPresentationMode(1, a.get());
    // Entering twice is one entry, not a nested count: the count stays at 1, and the single call
    // with 0 further down is enough to take a out again.
    presentation->SetPresentationMode(1, a.get());
    EXPECT_EQ(presentation->GetArrangementCount(), 1);
    EXPECT_TRUE(presentation->IsPresentationModeOn(a.get()));
    EXPECT_FALSE(presentation->IsPresentationModeOn(b.get()));
    // A null window asks about the host as a whole. It is true here with only a in the mode, and
    // false at the end once a and b have both left.
    EXPECT_TRUE(presentation->IsPresentationModeOn(nullptr));
    // b enters before a leaves, so the count goes 1, 2, 1 and the 1 checked next stands for b
    // alone.
    presentation->SetPresentationMode(1, b.get());
    presentation->SetPresentationMode(0, a.get());
    EXPECT_EQ(presentation->GetArrangementCount(), 1);
    EXPECT_FALSE(presentation->IsPresentationModeOn(a.get()));
    presentation->SetPresentationMode(0, b.get());
    EXPECT_FALSE(presentation->IsPresentationModeOn(nullptr));
}

TEST_F(PresentationHostTest, TheSessionKeepsTheBackgroundColourIdentifier) {
    InterfacePtr<IPresentationBackgroundColor> color(GetExecutionContextSession(), IID_IPRESENTATIONBACKGROUNDCOLOR);
    ASSERT_TRUE(color);
    EXPECT_EQ(color->GetColorIdentifier(), 0u);
    color->SetColorIdentifier(42);
    // 42 is just a value other than the default 0, so a setter that did nothing would show.
    EXPECT_EQ(color->GetColorIdentifier(), 42u);
}

TEST_F(PresentationHostTest, ThePointerStaysWhereATestPutsItForThisHostOnly) {
    EXPECT_EQ(GetGlobalMouseLocation(), (POINT{0, 0}));
    qvh::test::SetGlobalMouseLocation({12, -7});
    EXPECT_EQ(GetGlobalMouseLocation(), (POINT{12, -7}));
    // A new host starts at the origin.
    fHost.reset();
    // gtest ran SetUp once before this body, so it has to be called by hand to make the host that
    // the next read asks.
    SetUp();
    EXPECT_EQ(GetGlobalMouseLocation(), (POINT{0, 0}));
}

TEST_F(PresentationHostTest, TheApplicationCountsPointerNotices) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session->QueryApplication());
    InterfacePtr<IPointerActivity> activity(application.get(), IID_IPOINTERACTIVITY);
    ASSERT_TRUE(activity);
    activity->PointerMoved();
    // One move and two stills give different totals, so a notice counted under the wrong kind
    // would show. The totals are absolute and need both counters to start at zero.
    activity->PointerStill();
    activity->PointerStill();
    EXPECT_EQ(qvh::test::PointerNoticeCounts().moved, 1u);
    EXPECT_EQ(qvh::test::PointerNoticeCounts().still, 2u);
}

TEST_F(PresentationHostTest, TheViewSettingsOfTheSession) {
    Utils<IViewModeScopeUtils> scope;
    ASSERT_TRUE(scope);
    EXPECT_EQ(scope->GetViewModeScope(), 0);
    qvh::test::SetViewModeScope(2);
    // The same scope pointer was fetched before the hook ran, so it must read the current value
    // and not one kept from when it was made.
    EXPECT_EQ(scope->GetViewModeScope(), 2);

    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<IDefaultRefPointPosition> refPoint(workspace.get(), IID_IDEFAULTREFPOINTPOSITION);
    ASSERT_TRUE(refPoint);
    // The reference point is an interface on the session's workspace and starts at 4, not at 0.
    EXPECT_EQ(refPoint->GetPosition(), 4u);
    refPoint->SetPosition(11);
    EXPECT_EQ(refPoint->GetPosition(), 11u);

    InterfacePtr<IPreviewPrefs> viewMode(QuerySessionPreferences<IPreviewPrefs>());
    ASSERT_TRUE(viewMode);
    EXPECT_EQ(viewMode->GetViewMode(), IPreviewPrefs::kNormal);
    EXPECT_FALSE(viewMode->IsPreviewOn());
    viewMode->SetViewMode(IPreviewPrefs::kSlug);
    // Nothing switches the preview on by itself; it follows from the mode, false for kNormal and
    // true for kSlug.
    EXPECT_TRUE(viewMode->IsPreviewOn());
}

TEST_F(PresentationHostTest, ObjectsAreMadeThroughTheSessionsObjectModel) {
    IObjectModel* om = GetObjectModelInstance();
    ASSERT_TRUE(om);
    // CreateObject returns an untyped interface pointer, so the cast is right only because it
    // names the same interface as the IID passed in.
    InterfacePtr<ITimer> timer(static_cast<ITimer*>(CreateObject(kTimerBoss, IID_ITIMER, om)));
    EXPECT_TRUE(timer);
    // Without an object model nothing is made; the call does not fall back on the session's model.
    EXPECT_EQ(CreateObject(kTimerBoss, IID_ITIMER, nullptr), nullptr);
}

TEST_F(PresentationHostTest, ThemeColoursComeFromTheFixedThemeUnlessATestReplacesThem) {
    EXPECT_EQ(ql_utils::GetThemeColor(11029, nullptr), (ql_utils::ThemeColor{0.86f, 0.86f, 0.86f}));
    // Identifier 1 reads as black, so a caller gets a usable colour here and no failure.
    EXPECT_EQ(ql_utils::GetThemeColor(1, nullptr), (ql_utils::ThemeColor{0.0f, 0.0f, 0.0f}));
    qvh::test::SetThemeColor(11029, {0.1f, 0.2f, 0.3f});
    EXPECT_EQ(ql_utils::GetThemeColor(11029, nullptr), (ql_utils::ThemeColor{0.1f, 0.2f, 0.3f}));
    // The replaced colour belongs to this host. Rebuilding the host brings back the 0.86 grey read
    // at the top.
    fHost.reset();
    SetUp();
    EXPECT_EQ(ql_utils::GetThemeColor(11029, nullptr), (ql_utils::ThemeColor{0.86f, 0.86f, 0.86f}));
}

} // namespace
