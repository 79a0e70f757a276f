#pragma once
// The bridge from a toolkit node class T to the widget it stands for.
//
// QV_UIView<T> is a T (a toolkit node) that draws through its widget's
// QL_Draw, lets the host hide or disable the widget beyond the node's own
// state, and asks the widget's event handler and the application's key-focus
// policy before it takes or gives up the keyboard focus. Reference counting
// and invalidation reach the object through T's secondary bases
// (RefCountedObjectWithWeakPtr, InvalidateComponent).
#include <utility>

#include "om/session.h"
#include "om/unknown.h"
#include "runtime/assert.h"
#include "session/application.h"
#include "toolkit/ql_utils.h"
#include "toolkit/ui_node.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/hosted_widget.h"

class QV_UI_ViewBase {
public:
    explicit QV_UI_ViewBase(IControlView* widget) : fWidget(widget) {
        if (!widget) QV_ASSERT_FAIL("QV_UI_ViewBase::Constructor nil ControlView parameter");
    }
    virtual ~QV_UI_ViewBase() = default;
    QV_UI_ViewBase(const QV_UI_ViewBase&) = delete;
    QV_UI_ViewBase& operator=(const QV_UI_ViewBase&) = delete;

    // The widget, not owned.
    IControlView* GetControlView() const { return fWidget; }
    // Whether the widget draws over its children (true) or under them.
    bool GetDrawWidgetAfterChildren() const { return fDrawWidgetAfterChildren; }
    void SetDrawWidgetAfterChildren(bool after) { fDrawWidgetAfterChildren = after; }

protected:
    IControlView* fWidget;
    bool fDrawWidgetAfterChildren = false;
};

namespace qv_ui_detail {

// The session's widget-state query, with a reference; nil without one.
inline IWidgetStateQuery* QueryWidgetStateQuery() {
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IWidgetStateQuery*>(session->QueryInterface(IID_IWIDGETSTATEQUERY)) : nullptr;
}

// The application's key-focus policy, with a reference; nil without one.
inline IKeyFocusPolicy* QueryKeyFocusPolicy() {
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    InterfacePtr<IApplication> application(session->QueryApplication());
    return application ? static_cast<IKeyFocusPolicy*>(application->QueryInterface(IID_IKEYFOCUSPOLICY)) : nullptr;
}

inline void DrawWidget(const IControlView* widget, inkloom::Inkloom* drawer) {
    if (auto* hosted = dynamic_cast<const QLHostedWidgetView*>(widget)) hosted->QL_Draw(drawer);
}

} // namespace qv_ui_detail

template <typename T>
class QV_UIView : public T, public QV_UI_ViewBase {
public:
    // Arguments after the widget go to T's constructor.
    template <typename... Args>
    explicit QV_UIView(IControlView* widget, Args&&... args)
        : T(std::forward<Args>(args)...), QV_UI_ViewBase(widget) {
        if (widget) this->SetUserData(widget);
    }

    qelui::ui::UI_Matrix UI_GetSelfToParentMatrix() const override { return T::UI_GetSelfToParentMatrix(); }

    bool UI_IsShown() const override {
        if (!T::UI_IsShown()) return false;
        if (!ql_utils::IsUI_NodeMappedToAWidget(this)) return true;
        InterfacePtr<IWidgetStateQuery> query(qv_ui_detail::QueryWidgetStateQuery());
        return !(query && query->IsWidgetHidden(ql_utils::GetWidgetFromUI_Node(this)) == 1);
    }

    bool UI_IsDisabled() const override {
        if (qelui::ui::UI_Node::UI_IsDisabled()) return true;
        if (!ql_utils::IsUI_NodeMappedToAWidget(this)) return false;
        InterfacePtr<IWidgetStateQuery> query(qv_ui_detail::QueryWidgetStateQuery());
        return query && query->IsWidgetDisabled(ql_utils::GetWidgetFromUI_Node(this)) == 1;
    }

    // The widget drawn is the one the node stands for (nil once the widget
    // went while someone else still holds the node).
    void UI_Draw(inkloom::Inkloom* drawer) override {
        if (!fDrawWidgetAfterChildren) {
            qv_ui_detail::DrawWidget(ql_utils::GetWidgetFromUI_Node(this), drawer);
            T::UI_Draw(drawer);
        } else {
            T::UI_Draw(drawer);
            qv_ui_detail::DrawWidget(ql_utils::GetWidgetFromUI_Node(this), drawer);
        }
    }

    bool UI_CanTakeKeyboardFocus() const override {
        InterfacePtr<IEventHandler> handler(ql_utils::GetWidgetFromUI_Node(this), IID_IEVENTHANDLER);
        return handler && handler->CanHaveKeyFocus() != 0;
    }

    bool UI_TakesKeyboardFocusOnTab() const override {
        InterfacePtr<IEventHandler> handler(ql_utils::GetWidgetFromUI_Node(this), IID_IEVENTHANDLER);
        return handler && handler->WantsTabKeyFocus() != 0;
    }

    bool UI_GainKeyboardFocus(int32_t reason) override {
        if (reason == qelui::ui::kFocusReasonTab && !UI_TakesKeyboardFocusOnTab()) return false;
        if (!UI_CanTakeKeyboardFocus()) {
            if (qelui::ui::UI_Node* parent = this->UI_GetParentNode()) return parent->UI_GainKeyboardFocus(reason);
        }
        IControlView* widget = ql_utils::GetWidgetFromUI_Node(this);
        InterfacePtr<IKeyFocusPolicy> policy(qv_ui_detail::QueryKeyFocusPolicy());
        // Without the application's policy nothing stands in the way.
        if (!policy) return qelui::ui::UI_Node::UI_GainKeyboardFocus(reason);
        if (!policy->CanTakeKeyFocus(widget, reason)) return reason == qelui::ui::kFocusReasonTab;
        const bool gained = qelui::ui::UI_Node::UI_GainKeyboardFocus(reason);
        policy->KeyFocusTaken(widget, reason);
        return gained;
    }

    void UI_LoseKeyboardFocus() override {
        IControlView* widget = ql_utils::GetWidgetFromUI_Node(this);
        InterfacePtr<IKeyFocusPolicy> policy(qv_ui_detail::QueryKeyFocusPolicy());
        if (!policy) {
            qelui::ui::UI_Node::UI_LoseKeyboardFocus();
            return;
        }
        if (!policy->CanGiveUpKeyFocus(widget)) return;
        qelui::ui::UI_Node::UI_LoseKeyboardFocus();
        policy->KeyFocusGivenUp(widget);
    }

protected:
    ~QV_UIView() override = default;
};
