#pragma once
// The bridge for a panel's node: a QV_UIView<T> that also tells its widget
// when the node is shown or hidden, enabled or disabled.
#include <utility>

#include "runtime/assert.h"
#include "window/QV_UIView.h"

template <typename T>
class QV_UI_PanelView : public QV_UIView<T> {
public:
    template <typename... Args>
    explicit QV_UI_PanelView(IControlView* widget, Args&&... args)
        : QV_UIView<T>(widget, std::forward<Args>(args)...) {
        if (!widget) QV_ASSERT_FAIL("QV_UIView::Constructor nil ControlView parameter");
    }

    void UI_Show(bool show) override {
        T::UI_Show(show);
        if (IControlView* widget = ql_utils::GetWidgetFromUI_Node(this)) widget->ParentsVisibleStateChanged(show ? 1 : 0);
    }

    void UI_SetDisabled(bool disabled) override {
        qelui::ui::UI_Node::UI_SetDisabled(disabled);
        if (IControlView* widget = ql_utils::GetWidgetFromUI_Node(this))
            widget->ParentsEnableStateChanged(disabled ? 0 : 1, 1);
    }

protected:
    ~QV_UI_PanelView() override = default;
};
