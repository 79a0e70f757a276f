// Input into a split layout window as a person gives it, through the
// window's own dispatch: a press in the inactive pane only makes it the
// active one, the next press there tracks, and a wheel over the inactive
// pane reaches that pane's layout event handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../window/layout_open_window_test_support.h"
#include "events/LayoutEventHandler.h"
#include "om/implementation_procs.h"
#include "session/active_context.h"
#include "toolkit/ui_window.h"
#include "toolkit/window_input.h"
#include "utils/ILayoutViewUtils.h"
#include "widgets/input_state.h"
#include "tracking/tracking.h"
#include "win/document_window.h"
#include "testkit/host_hooks.h"

namespace {

using open_window_test::OpenWindowTest;
using open_window_test::RegisterTestImplementation;
using Button = qvh::WindowInput::Button;

constexpr ImplementationID kWheelRecordingHandlerImpl{0xF0EA01};

// The layout event handler, noting the views whose handler got a wheel.
class WheelRecordingHandler : public LayoutEventHandler {
public:
    using LayoutEventHandler::LayoutEventHandler;
    bool16 MouseWheel(IEvent* e) override {
        InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
        Wheeled().push_back(view.get());
        return LayoutEventHandler::MouseWheel(e);
    }
    static std::vector<IControlView*>& Wheeled() {
        static std::vector<IControlView*> views;
        return views;
    }
};

class SplitWindowInputTest : public OpenWindowTest {
protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        InterfacePtr<IObjectModel> om(GetExecutionContextSession(), IID_IOBJECTMODEL);
        RegisterTestImplementation<WheelRecordingHandler>(om.get(), kWheelRecordingHandlerImpl);
        fBosses.AddIn(kLayoutWidgetBoss, {{IID_IEVENTHANDLER, kWheelRecordingHandlerImpl}});
        WheelRecordingHandler::Wheeled().clear();
        qvh::SetTrackerStartedListener([this](const qvh::TrackerStarted& s) { started.push_back(s.className); });

        window = Open(document);
        ASSERT_TRUE(window);
        DocumentPresentation::From(window)->SetSize({1000, 700});
        Utils<ILayoutViewUtils> viewUtils(IID_ISPLITWINDOWUTILS);
        ASSERT_TRUE(viewUtils);
        viewUtils->SplitWindow(window);
        first = LayoutWidgetOf(window, kDocStatusPanelWidgetID);
        second = LayoutWidgetOf(window, kSecondLayoutPaneWidgetID);
        ASSERT_TRUE(first && second && second->IsVisible(1));
        ui = qelui::ui::UI_Window::FindForView(first);
        ASSERT_TRUE(ui);
        input = std::make_unique<qvh::WindowInput>(*ui);
        ASSERT_EQ(ContextView(), first) << "the first pane is the active one";
        ASSERT_FALSE(second->IsEnabled());
    }
    void TearDown() override {
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        if (running) running->AbortTracking(nullptr);
        qvh::SetTrackerStartedListener({});
        input.reset();
        qvh::test::ClearInputState();
        OpenWindowTest::TearDown();
    }

    static IControlView* ContextView() {
        InterfacePtr<IControlView> view(
            static_cast<IControlView*>(SessionContext()->QueryContextInterface(IID_ICONTROLVIEW)));
        return view.get();
    }
    // The middle of a view, in window points.
    static ZQPoint MiddleOf(IControlView* view) {
        const ZQRect frame = view->GetWindowFrame();
        return ZQPoint{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    }
    // A press and its release, far enough in time from the last to be a
    // click of its own; answers whether the press was handled.
    bool Click(const ZQPoint& where) {
        now += 2000;
        const bool handled = input->Press(Button::kLeft, where, {}, now);
        input->Release(Button::kLeft, where, {}, now + 50);
        return handled;
    }

    IDocumentPresentation* window = nullptr;
    IControlView *first = nullptr, *second = nullptr;
    qelui::ui::UI_Window* ui = nullptr;
    std::unique_ptr<qvh::WindowInput> input;
    std::vector<std::string> started;
    int64_t now = 0;
};

TEST_F(SplitWindowInputTest, APressInTheInactivePaneOnlySwitchesToItAndTheNextOneTracks) {
    const ZQPoint where = MiddleOf(second);
    now += 2000;
    EXPECT_TRUE(input->Press(Button::kLeft, where, {}, now)) << "the pane took the press";
    EXPECT_EQ(ContextView(), second);
    EXPECT_TRUE(second->IsEnabled());
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_TRUE(started.empty()) << started.front();
    EXPECT_FALSE(InterfacePtr<ITracker>(qvh::QueryRunningTracker()));
    EXPECT_FALSE(IsDragOrTrackInProgress());
    input->Release(Button::kLeft, where, {}, now + 50);

    // Now the pane is the active one: its layout widget gets the press.
    now += 2000;
    EXPECT_TRUE(input->Press(Button::kLeft, where, {}, now));
    EXPECT_EQ(started, (std::vector<std::string>{"PointerTracker"}));
    InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
    ASSERT_TRUE(running);
    InterfacePtr<IControlView> tracked(running->QueryControlView());
    EXPECT_EQ(tracked.get(), second);
    EXPECT_EQ(ContextView(), second);
    input->Release(Button::kLeft, where, {}, now + 50);

    // And a press back in the first pane only switches back.
    started.clear();
    EXPECT_TRUE(Click(MiddleOf(first)));
    EXPECT_EQ(ContextView(), first);
    EXPECT_TRUE(started.empty());
}

TEST_F(SplitWindowInputTest, AWheelOverTheInactivePaneReachesThatPanesLayoutEventHandler) {
    now += 2000;
    input->Wheel(MiddleOf(second), {}, ZQPoint{0, -3}, now);
    ASSERT_FALSE(WheelRecordingHandler::Wheeled().empty());
    for (IControlView* view : WheelRecordingHandler::Wheeled()) EXPECT_EQ(view, second);
    // The wheel moves no pane and starts nothing.
    EXPECT_EQ(ContextView(), first);
    EXPECT_TRUE(started.empty());
}

} // namespace
