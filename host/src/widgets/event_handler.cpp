/*
 * Keeps track of which widget has the key focus and passes events to the handler method for their
 * type. The focus is one process-wide pointer that the policy sets in KeyFocusTaken and clears in
 * KeyFocusGivenUp. The focus handler never writes it itself: it goes through the widget's UI node
 * or, where there is none, asks the policy directly. The policy and the state query also consult
 * sets that test functions fill, and each policy call is logged for tests. A widget that goes must
 * be passed to ForgetKeyFocusWidget, because nothing here holds a reference to it.
 */
#include "widgets/event_handler.h"

#include <algorithm>
#include <set>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "session/application.h"
#include "toolkit/gesture_capture.h"
#include "toolkit/ui_node.h"
#include "widgets/control_view.h"
#include "widgets/hosted_widget.h"
#include "widgets/widget_parent.h"
#include "dispatch_internal.h"
#include "testkit/hooks/widgets/event_handler.h"

namespace {

// The key focus and the test settings are process-wide: one application per
// process, and a widget that goes clears its own entries.
struct FocusState {
    const IControlView* focus = nullptr;  // not counted
    std::set<const IControlView*> refuseTake, refuseGiveUp, hidden, disabled;
    std::vector<qvh::test::KeyFocusCall> calls;
};

FocusState& State() {
    static FocusState state;
    return state;
}

void Log(qvh::test::KeyFocusCall::Kind kind, const IControlView* widget, int32 reason) {
    auto& calls = State().calls;
    // The log keeps the latest 10000 calls: the oldest goes before a new one is added, so a long
    // run cannot grow it without end.
    if (calls.size() >= 10000) calls.erase(calls.begin());
    calls.push_back({kind, widget, reason});
}

// Null for a view that is not a QLHostedWidgetView, and for a hosted one that has no node at the
// moment. Callers then fall back to the policy.
qelui::ui::UI_Node* NodeOf(IControlView* view) {
    auto* hosted = dynamic_cast<QLHostedWidgetView*>(view);
    return hosted ? hosted->Get_UI_Node() : nullptr;
}

class HostKeyFocusPolicy final : public CZQUnknown<IKeyFocusPolicy>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    bool16 CanTakeKeyFocus(IControlView* widget, int32 reason) const override {
        Log(qvh::test::KeyFocusCall::Kind::kCanTake, widget, reason);
        // Logged above even when refused, so tests see each question and not only the successful
        // ones.
        if (!widget || State().refuseTake.count(widget)) return 0;
        return widget->IsVisible(1) && widget->IsEnabled() ? 1 : 0;
    }
    void KeyFocusTaken(IControlView* widget, int32 reason) override {
        Log(qvh::test::KeyFocusCall::Kind::kTaken, widget, reason);
        // This is the only place where a widget becomes the focus. SetKeyFocus reads this pointer
        // afterwards to learn whether a node took the focus.
        State().focus = widget;
    }
    bool16 CanGiveUpKeyFocus(IControlView* widget) const override {
        Log(qvh::test::KeyFocusCall::Kind::kCanGiveUp, widget, 0);
        return State().refuseGiveUp.count(widget) ? 0 : 1;
    }
    void KeyFocusGivenUp(IControlView* widget) override {
        Log(qvh::test::KeyFocusCall::Kind::kGivenUp, widget, 0);
        // Compared first, so a late notice from an earlier widget does not clear the focus of the
        // one that has it now.
        if (State().focus == widget) State().focus = nullptr;
    }
};

class HostKeyFocusHandler final : public CZQUnknown<IKeyFocusHandler>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;

    // The result comes from QueryInterface, so the caller releases it. It is null when no widget
    // has the focus.
    IEventHandler* QueryKeyFocus() const override {
        IControlView* focus = GetKeyFocusWidget();
        return focus ? static_cast<IEventHandler*>(focus->QueryInterface(IID_IEVENTHANDLER)) : nullptr;
    }

    IControlView* GetKeyFocusWidget() const override { return const_cast<IControlView*>(State().focus); }

    // Does nothing unless release is set. The widget may refuse, so a caller that needs the focus
    // gone must look at it afterwards, as SetKeyFocus does.
    void ReleaseKeyFocus(bool16 release) override {
        if (!release) return;
        IControlView* focus = GetKeyFocusWidget();
        if (!focus) return;
        if (qelui::ui::UI_Node* node = NodeOf(focus)) {
            // The node asks the policy and tells it.
            node->UI_LoseKeyboardFocus();
            return;
        }
        if (Policy()->CanGiveUpKeyFocus(focus)) Policy()->KeyFocusGivenUp(focus);
    }

    // Returns 1 only if the widget has the focus at the end. With takeFocus at 0 nothing changes,
    // and a handler whose boss has no control view is refused.
    bool16 SetKeyFocus(IEventHandler* handler, bool16 takeFocus) override {
        if (!handler || !takeFocus) return 0;
        InterfacePtr<IControlView> widget(handler, IID_ICONTROLVIEW);
        if (!widget) return 0;
        // Already focused: the policy is neither asked nor told again.
        if (State().focus == widget.get()) return 1;
        if (qelui::ui::UI_Node* node = NodeOf(widget.get())) {
            node->UI_GainKeyboardFocus(qelui::ui::kFocusReasonRequest);
            // The node's call gives no answer that is used here, so the result is read from the
            // shared state, which changes only if the policy was told.
            return State().focus == widget.get() ? 1 : 0;
        }
        // A widget without a node: the policy alone decides.
        if (IControlView* previous = GetKeyFocusWidget()) {
            // The previous widget must let go first. If it refuses, it is still the focus and the
            // request fails before the new widget is asked.
            ReleaseKeyFocus(1);
            if (State().focus == previous) return 0;
        }
        if (!Policy()->CanTakeKeyFocus(widget.get(), qelui::ui::kFocusReasonRequest)) return 0;
        Policy()->KeyFocusTaken(widget.get(), qelui::ui::kFocusReasonRequest);
        return 1;
    }

private:
    IKeyFocusPolicy* Policy() const {
        // The policy is on the same boss, which keeps it; always present
        // since both come from one contribution.
        InterfacePtr<IKeyFocusPolicy> policy(fBoss, IID_IKEYFOCUSPOLICY);
        return policy.get();
    }
};

// Answers from the sets that the test functions below fill, and does not look at the widget's own
// visible or enabled state. A widget in neither set gives 0 for both.
class HostWidgetStateQuery final : public CZQUnknown<IWidgetStateQuery>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    int32 IsWidgetDisabled(const IControlView* widget) const override { return State().disabled.count(widget) ? 1 : 0; }
    int32 IsWidgetHidden(const IControlView* widget) const override { return State().hidden.count(widget) ? 1 : 0; }
};

void ContributeEventHandling(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<HostKeyFocusHandler>(kHostKeyFocusHandlerImpl);
    qvh::detail::RegisterHostImplementation<HostKeyFocusPolicy>(kHostKeyFocusPolicyImpl);
    qvh::detail::RegisterHostImplementation<HostWidgetStateQuery>(kHostWidgetStateQueryImpl);
    qvh::detail::RegisterHostImplementation<QLHostedWidgetEH>(kHostEventHandlerImpl);
    // Handler and policy must go on the same boss, because the handler looks the policy up through
    // its own fBoss.
    contribution.addIns.push_back(
        {kApplicationBoss, {{IID_IKEYFOCUSHANDLER, kHostKeyFocusHandlerImpl}, {IID_IKEYFOCUSPOLICY, kHostKeyFocusPolicyImpl}}});
    contribution.addIns.push_back({kSessionBoss, {{IID_IWIDGETSTATEQUERY, kHostWidgetStateQueryImpl}}});
}
qvh::detail::HostBossContributorRegistrar gEventHandlingContributor(&ContributeEventHandling);

} // namespace

// Builds an event from the toolkit's pointer event, as a gesture or else as a mouse move. A null
// pointer leaves the members at their defaults.
QLEvent::QLEvent(qelui::ui::PointerEvent* pointerEvent, void*) {
    pointer = pointerEvent;
    if (!pointerEvent) return;
    type = pointerEvent->isGesture ? kGesture : kMouseMove;
    global = POINT{pointerEvent->screenX, pointerEvent->screenY};
    window = ZQPoint{pointerEvent->position.x, pointerEvent->position.y};
    time = pointerEvent->time;
    osEvent = OS_Event(pointerEvent->osMessage, pointerEvent->osLParam, pointerEvent->osWindow);
    // Copied for gestures only; for a mouse move these members keep their defaults.
    if (pointerEvent->isGesture) {
        gesture = static_cast<GestureKind>(pointerEvent->gestureKind);
        degrees = pointerEvent->degrees;
        magnify = pointerEvent->magnify;
        direction = pointerEvent->direction;
    }
}

// Calls the one handler method that fits the event's type and returns its answer. A null handler
// or event, or a type not listed, gives 0, the same as an event nobody took.
bool16 DeliverEvent(IEventHandler* handler, IEvent* e) {
    if (!handler || !e) return 0;
    switch (e->GetType()) {
        case IEvent::kLButtonDn: return handler->LButtonDn(e);
        case IEvent::kLButtonUp: return handler->LButtonUp(e);
        case IEvent::kRButtonDn: return handler->RButtonDn(e);
        case IEvent::kRButtonUp: return handler->RButtonUp(e);
        case IEvent::kButtonDblClk: return handler->ButtonDblClk(e);
        case IEvent::kButtonTrplClk: return handler->ButtonTrplClk(e);
        case IEvent::kMouseMove: return handler->MouseMove(e);
        case IEvent::kMouseDrag: return handler->MouseDrag(e);
        case IEvent::kMouseWheel: return handler->MouseWheel(e);
        case IEvent::kGesture: return handler->GestureEvent(e);
        case IEvent::kMultiTouch: return handler->MultiTouchEvent(e);
        case IEvent::kKeyDown: return handler->KeyDown(e);
        case IEvent::kKeyCmd: return handler->KeyCmd(e);
        case IEvent::kKeyUp: return handler->KeyUp(e);
        case IEvent::kTablet: return handler->TabletEvent(e);
        default: return 0;
    }
}

// The caller releases the result, as TabletEvent does by putting it in an InterfacePtr. It is null
// for a widget without a parent interface.
IEventHandler* QLHostedWidgetEH::QueryParentHandler() const {
    InterfacePtr<IWidgetParent> parent(fBoss, IID_IWIDGETPARENT);
    return parent ? static_cast<IEventHandler*>(parent->QueryParentFor(IID_IEVENTHANDLER)) : nullptr;
}

// Not handled here but passed up. Parents with this same handler pass it on in turn, until one
// overrides the method or no parent is left and the answer is 0.
bool16 QLHostedWidgetEH::TabletEvent(IEvent* e) {
    InterfacePtr<IEventHandler> parent(QueryParentHandler());
    return parent ? parent->TabletEvent(e) : 0;
}

bool16 QLHostedWidgetEH::MultiTouchEvent(IEvent* e) {
    InterfacePtr<IEventHandler> parent(QueryParentHandler());
    return parent ? parent->MultiTouchEvent(e) : 0;
}

// The argument is not used: the focus handler sits on the application's boss and is the same for
// every widget. Null without a session or application; otherwise the caller releases the result.
IKeyFocusHandler* QueryKeyFocusHandler(IEventHandler*) {
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    InterfacePtr<IApplication> application(session->QueryApplication());
    return application ? static_cast<IKeyFocusHandler*>(application->QueryInterface(IID_IKEYFOCUSHANDLER)) : nullptr;
}

namespace qvh::detail {
// Uses the pointer only as a key and never follows it, so it can be called while the widget is
// being destroyed. Clearing the sets also keeps a later widget at the same address from inheriting
// these settings.
void ForgetKeyFocusWidget(const IControlView* widget) {
    FocusState& state = State();
    if (state.focus == widget) state.focus = nullptr;
    state.refuseTake.erase(widget);
    state.refuseGiveUp.erase(widget);
    state.hidden.erase(widget);
    state.disabled.erase(widget);
}
} // namespace qvh::detail

namespace qvh::test {
namespace {
// Setting the same widget twice has no further effect, so a single call with on at false undoes
// it.
void SetIn(std::set<const IControlView*>& set, const IControlView* widget, bool on) {
    if (on) set.insert(widget);
    else set.erase(widget);
}
} // namespace
void SetWidgetHiddenByHost(const IControlView* widget, bool hidden) { SetIn(State().hidden, widget, hidden); }
void SetWidgetDisabledByHost(const IControlView* widget, bool disabled) { SetIn(State().disabled, widget, disabled); }
void RefuseKeyFocusTake(const IControlView* widget, bool refuse) { SetIn(State().refuseTake, widget, refuse); }
void RefuseKeyFocusGiveUp(const IControlView* widget, bool refuse) { SetIn(State().refuseGiveUp, widget, refuse); }
std::vector<KeyFocusCall> KeyFocusCalls() { return State().calls; }
void ClearKeyFocusCalls() { State().calls.clear(); }
} // namespace qvh::test
