// The application's key focus (267 and 1731), the session's widget-state
// query, event dispatch through a window, and the split panel.
#include <gtest/gtest.h>

#include "session/application.h"
#include "subj/subject.h"
#include "../toolkit/toolkit_test_support.h"
#include "widgets/split_panel.h"
#include "testkit/host_hooks.h"

namespace {

using namespace toolkit_test;
using Call = qvh::test::KeyFocusCall;

class KeyFocusTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        qvh::test::ClearKeyFocusCalls();
        focus = InterfacePtr<IKeyFocusHandler>(QueryKeyFocusHandler(nullptr));
        ASSERT_TRUE(focus);
        a = NewView(kPaintWidgetBoss);
        b = NewView(kPaintWidgetBoss);
    }
    std::vector<Call::Kind> Kinds() {
        std::vector<Call::Kind> kinds;
        for (const Call& c : qvh::test::KeyFocusCalls()) kinds.push_back(c.kind);
        return kinds;
    }
    InterfacePtr<IKeyFocusHandler> focus;
    InterfacePtr<IControlView> a, b;
};

TEST_F(KeyFocusTest, HandingTheFocusToAHandlerAsksAndTellsThePolicy) {
    EXPECT_EQ(focus->GetKeyFocusWidget(), nullptr);
    EXPECT_FALSE(InterfacePtr<IEventHandler>(focus->QueryKeyFocus()));
    InterfacePtr<IEventHandler> ha(a.get(), IID_IEVENTHANDLER), hb(b.get(), IID_IEVENTHANDLER);
    EXPECT_TRUE(focus->SetKeyFocus(ha.get(), 1));
    EXPECT_EQ(focus->GetKeyFocusWidget(), a.get());
    InterfacePtr<IEventHandler> holder(focus->QueryKeyFocus());
    EXPECT_EQ(holder.get(), ha.get());
    EXPECT_EQ(Kinds(), (std::vector<Call::Kind>{Call::Kind::kCanTake, Call::Kind::kTaken}));
    qvh::test::ClearKeyFocusCalls();
    EXPECT_TRUE(focus->SetKeyFocus(hb.get(), 1));
    EXPECT_EQ(Kinds(), (std::vector<Call::Kind>{Call::Kind::kCanTake, Call::Kind::kCanGiveUp, Call::Kind::kGivenUp,
                                                Call::Kind::kTaken}));
    EXPECT_EQ(focus->GetKeyFocusWidget(), b.get());
    EXPECT_FALSE(focus->SetKeyFocus(ha.get(), 0));  // not asked to take it
    EXPECT_FALSE(focus->SetKeyFocus(nullptr, 1));
    focus->ReleaseKeyFocus(0);
    EXPECT_EQ(focus->GetKeyFocusWidget(), b.get());
    focus->ReleaseKeyFocus(1);
    EXPECT_EQ(focus->GetKeyFocusWidget(), nullptr);
}

TEST_F(KeyFocusTest, RefusalsAndDisabledWidgetsKeepTheFocusWhereItIs) {
    InterfacePtr<IEventHandler> ha(a.get(), IID_IEVENTHANDLER), hb(b.get(), IID_IEVENTHANDLER);
    ASSERT_TRUE(focus->SetKeyFocus(ha.get(), 1));
    qvh::test::RefuseKeyFocusGiveUp(a.get(), true);
    EXPECT_FALSE(focus->SetKeyFocus(hb.get(), 1));
    EXPECT_EQ(focus->GetKeyFocusWidget(), a.get());
    focus->ReleaseKeyFocus(1);
    EXPECT_EQ(focus->GetKeyFocusWidget(), a.get());
    qvh::test::RefuseKeyFocusGiveUp(a.get(), false);
    b->Disable(0);
    EXPECT_FALSE(focus->SetKeyFocus(hb.get(), 1));
    b->Enable(1, 0);
    qvh::test::RefuseKeyFocusTake(b.get(), true);
    EXPECT_FALSE(focus->SetKeyFocus(hb.get(), 1));
    // A handler that cannot have the focus passes it up; with no parent, the
    // widget itself is asked.
    HandlerOf(b.get())->wantsFocus = 0;
    qvh::test::RefuseKeyFocusTake(b.get(), false);
    EXPECT_TRUE(focus->SetKeyFocus(hb.get(), 1));
}

TEST_F(KeyFocusTest, AWidgetThatGoesNoLongerHoldsTheFocus) {
    InterfacePtr<IEventHandler> ha(a.get(), IID_IEVENTHANDLER);
    ASSERT_TRUE(focus->SetKeyFocus(ha.get(), 1));
    ha.reset();
    a.reset();
    EXPECT_EQ(focus->GetKeyFocusWidget(), nullptr);
    EXPECT_FALSE(InterfacePtr<IEventHandler>(focus->QueryKeyFocus()));
}

TEST_F(KeyFocusTest, DetachingTheHolderReleasesTheFocus) {
    InterfacePtr<IEventHandler> ha(a.get(), IID_IEVENTHANDLER);
    ASSERT_TRUE(focus->SetKeyFocus(ha.get(), 1));
    b->DoAutoDetach();
    EXPECT_EQ(focus->GetKeyFocusWidget(), a.get());
    a->DoAutoDetach();
    EXPECT_EQ(focus->GetKeyFocusWidget(), nullptr);
}

TEST_F(KeyFocusTest, WidgetStateQueryAnswersZeroUnlessSet) {
    InterfacePtr<IWidgetStateQuery> query(GetExecutionContextSession(), IID_IWIDGETSTATEQUERY);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->IsWidgetHidden(a.get()), 0);
    EXPECT_EQ(query->IsWidgetDisabled(a.get()), 0);
    qvh::test::SetWidgetDisabledByHost(a.get(), true);
    EXPECT_EQ(query->IsWidgetDisabled(a.get()), 1);
    EXPECT_EQ(query->IsWidgetHidden(a.get()), 0);
    EXPECT_EQ(query->IsWidgetDisabled(b.get()), 0);
    EXPECT_TRUE(As<QLHostedWidgetView>(a.get())->Get_UI_Node()->UI_IsDisabled());
}

TEST_F(KeyFocusTest, WindowDeliversPressesDownFromThePanelAndOtherPointerEventsUpFromTheTopmostWidget) {
    auto panel = NewView(kRecordingPanelBoss);
    panel->SetFrame({0, 0, 100, 100}, 0);
    Add(panel.get(), a.get(), {10, 10, 50, 50});
    Add(panel.get(), b.get(), {30, 30, 70, 70});
    qelui::ui::UI_Window window(100, 100);
    window.SetContentView(panel.get());
    const POINT origin = As<AbstractControlView>(panel.get())->GetWindowScreenOrigin();
    // A press the panel handles never reaches the widget under the point.
    QLEvent click(IEvent::kLButtonDn, POINT{origin.x + 40, origin.y + 40});
    HandlerOf(panel.get())->handledType = IEvent::kLButtonDn;
    EXPECT_TRUE(window.DispatchEvent(&click));
    EXPECT_EQ(HandlerOf(panel.get())->events, (std::vector<IEvent::EventType>{IEvent::kLButtonDn}));
    EXPECT_TRUE(HandlerOf(b.get())->events.empty());
    EXPECT_TRUE(click.GetUI_DoEventHandledState());
    // One the panel declines goes on to the topmost widget under the point.
    HandlerOf(panel.get())->handledType = IEvent::kNull;
    HandlerOf(b.get())->handledType = IEvent::kLButtonDn;
    QLEvent again(IEvent::kLButtonDn, POINT{origin.x + 40, origin.y + 40});
    EXPECT_TRUE(window.DispatchEvent(&again));
    EXPECT_EQ(HandlerOf(panel.get())->events.size(), 2u);
    EXPECT_EQ(HandlerOf(b.get())->events, (std::vector<IEvent::EventType>{IEvent::kLButtonDn}));
    EXPECT_TRUE(HandlerOf(a.get())->events.empty());  // under b
    // A wheel goes up: the widget under the point first, and a handled
    // event stops at the widget that handled it.
    HandlerOf(panel.get())->handledType = IEvent::kMouseWheel;
    HandlerOf(a.get())->handledType = IEvent::kMouseWheel;
    QLEvent wheel(IEvent::kMouseWheel, POINT{origin.x + 15, origin.y + 15});
    EXPECT_TRUE(window.DispatchEvent(&wheel));
    EXPECT_EQ(HandlerOf(a.get())->events, (std::vector<IEvent::EventType>{IEvent::kMouseWheel}));
    EXPECT_EQ(HandlerOf(panel.get())->events.size(), 2u);
    // One the widget declines goes on to the panel.
    HandlerOf(a.get())->handledType = IEvent::kNull;
    QLEvent unwanted(IEvent::kMouseWheel, POINT{origin.x + 15, origin.y + 15});
    EXPECT_TRUE(window.DispatchEvent(&unwanted));
    EXPECT_EQ(HandlerOf(a.get())->events.size(), 2u);
    EXPECT_EQ(HandlerOf(panel.get())->events.back(), IEvent::kMouseWheel);
    // Key events go to the focus holder.
    InterfacePtr<IEventHandler> ha(a.get(), IID_IEVENTHANDLER);
    ASSERT_TRUE(focus->SetKeyFocus(ha.get(), 1));
    QLEvent key(IEvent::kKeyDown, POINT{0, 0});
    window.DispatchEvent(&key);
    EXPECT_EQ(HandlerOf(a.get())->events.back(), IEvent::kKeyDown);
}

class SplitPanelTest : public ToolkitTest {};

TEST_F(SplitPanelTest, StateAndPaneContainerLayOutOneOrTwoPanes) {
    auto split = NewView(kHostSplitPanelBoss);
    auto first = NewView(kRecordingPanelBoss);
    auto second = NewView(kRecordingPanelBoss);
    split->SetFrame({0, 0, 200, 100}, 0);
    Add(split.get(), first.get(), {0, 0, 200, 100});
    Add(split.get(), second.get(), {0, 0, 200, 100});
    second->Hide();
    InterfacePtr<ISplitState> state(split.get(), IID_ISPLITSTATE);
    InterfacePtr<IPaneContainer> panes(split.get(), IID_IPANECONTAINER);
    ASSERT_TRUE(state && panes);
    EXPECT_TRUE(state->IsSingle());
    EXPECT_EQ(state->GetPaneIndex(), 0);
    InterfacePtr<IPanelControlData> data(panes->QueryPanelData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetWidget(state->GetPaneIndex()), first.get());
    state->SetState(ISplitState::kPaneState, 1);
    EXPECT_FALSE(state->IsSingle());
    EXPECT_FALSE(second->GetVisibleState());  // the container applies it
    panes->UpdatePanes(1, 1);
    EXPECT_TRUE(second->GetVisibleState());
    EXPECT_EQ(first->GetFrame(), (ZQRect{0, 0, 100, 100}));
    EXPECT_EQ(second->GetFrame(), (ZQRect{100, 0, 200, 100}));
    split->SetFrame({0, 0, 300, 50}, 0);  // the panes follow the panel
    EXPECT_EQ(second->GetFrame(), (ZQRect{150, 0, 300, 50}));
    // Each change of state is announced on the panel's subject.
    struct Listener : IObserver {
        IZQUnknown* QueryInterface(ZQIID) override { return nullptr; }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
        void Update(const ClassID& message, ISubject*, const ZQIID& protocol, void*) override {
            if (message == kSplitStateChangedMsg && protocol == IID_ISPLITSTATE) ++heard;
        }
        void LazyUpdate(ISubject*, const ZQIID&, const LazyNotificationData*) override {}
        void AutoAttach() override {}
        void AutoDetach() override {}
        void SetEnabled(bool16) override {}
        bool16 IsEnabled() const override { return 1; }
        void SetAttachIID(const ZQIID&) override {}
        ZQIID GetAttachIID() const override { return IID_IOBSERVER; }
        int heard = 0;
    } listener;
    InterfacePtr<ISubject> subject(split.get(), IID_ISUBJECT);
    ASSERT_TRUE(subject);
    subject->AttachObserver(&listener, IID_ISPLITSTATE, IID_IOBSERVER);
    state->SetState(ISplitState::kPaneState, 0);
    state->SetState(ISplitState::kPaneState, 0);  // no change: nothing announced
    EXPECT_EQ(listener.heard, 1);
    subject->DetachObserver(&listener, IID_ISPLITSTATE, IID_IOBSERVER);
    state->SetState(7, 1);  // another kind: ignored
    panes->UpdatePanes(1, 1);
    EXPECT_TRUE(state->IsSingle());
    EXPECT_FALSE(second->GetVisibleState());
    EXPECT_EQ(first->GetFrame(), (ZQRect{0, 0, 300, 50}));
}

} // namespace
