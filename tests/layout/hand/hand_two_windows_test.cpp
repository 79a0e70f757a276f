// The hand panning one window while a press reaches another window of the
// document: the second window's press is swallowed (neither view moves for
// it, and no second tracker starts), and the first pan goes on to its
// release by the pointer's whole offset.
#include "../handles/handles_test_support.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "toolkit/window_input.h"
#include "tracking/tracking.h"
#include "widgets/panorama.h"
#include "widgets/tools.h"

namespace handles_test {
namespace {

class HandTwoWindowsTest : public HandlesTest {};

ZQPoint CentreOf(IControlView* view) {
    InterfacePtr<IPanorama> panorama(view, IID_IPANORAMA);
    return panorama ? panorama->GetViewCenter() : ZQPoint{-1e9, -1e9};
}

TEST_F(HandTwoWindowsTest, APressInASecondWindowWhileTheFirstPansChangesNeither) {
    Utils<IToolboxUtils> toolbox;
    ASSERT_TRUE(toolbox && toolbox->SetActiveTool(kGrabberHandToolBoss));
    IDocumentPresentation* second = Open(fDocument);
    ASSERT_TRUE(second);
    DocumentPresentation::From(second)->SetSize({700, 620});
    IControlView* secondView = LayoutWidgetOf(second, kDocStatusPanelWidgetID);
    InterfacePtr<IWindow> platform(second, IID_IWINDOW);
    qelui::ui::UI_Window* secondUI = platform ? platform->GetUIWindow() : nullptr;
    ASSERT_TRUE(secondView && secondUI);
    Paint();
    // The window in front pans; the press comes to the one behind it.
    IControlView* panned = secondView;
    IControlView* pressed = view;
    InterfacePtr<IPanorama> panorama(panned, IID_IPANORAMA);
    ASSERT_TRUE(panorama);
    const ZQReal zoom = panorama->GetXScaleFactor(1);
    const ZQPoint firstBefore = CentreOf(panned), secondBefore = CentreOf(pressed);

    qvh::WindowInput first(*secondUI), other(*ui);
    using Button = qvh::WindowInput::Button;
    int64_t now = 1000;
    first.Press(Button::kLeft, {300, 300}, {}, now);
    first.Move({320, 310}, {}, true, now += 20);
    InterfacePtr<ITracker> panning(qvh::QueryRunningTracker());
    ASSERT_TRUE(panning) << "the hand does not run";

    other.Press(Button::kLeft, {200, 200}, {}, now += 20);
    other.Move({240, 230}, {}, true, now += 20);
    other.Release(Button::kLeft, {240, 230}, {}, now += 20);
    EXPECT_EQ(CentreOf(pressed), secondBefore) << "the pressed window moved";
    InterfacePtr<ITracker> still(qvh::QueryRunningTracker());
    EXPECT_EQ(still.get(), panning.get()) << "the first window's pan was ended or replaced";

    first.Move({360, 330}, {}, true, now += 20);
    first.Release(Button::kLeft, {360, 330}, {}, now += 20);
    const ZQPoint firstAfter = CentreOf(panned);
    EXPECT_NEAR(firstBefore.x - firstAfter.x, 60 / zoom, 1e-6);
    EXPECT_NEAR(firstBefore.y - firstAfter.y, 30 / zoom, 1e-6);
    EXPECT_EQ(CentreOf(pressed), secondBefore);
    InterfacePtr<ITracker> after(qvh::QueryRunningTracker());
    EXPECT_FALSE(after) << "a tracker still runs after the release";
    toolbox->SetActiveTool(kPointerToolBoss);
}

} // namespace
} // namespace handles_test
