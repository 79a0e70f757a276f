#pragma once
// The toolkit node of a layout pane. It draws the pane's children itself:
// only those whose bounds meet an area the paint repairs, each through its
// own transform.
#include "runtime/alloc.h"
#include "toolkit/ui_node.h"
#include "window/QV_UI_PanelView.h"

// Allocated through the host, like every object of the plug-in.
class QV_UI_LayoutPanelView : public QV_UI_PanelView<qelui::ui::UI_SubView>, public qvh::HostAllocated {
public:
    explicit QV_UI_LayoutPanelView(IControlView* panel);

    void UI_Draw(inkloom::Inkloom* drawer) override;

protected:
    ~QV_UI_LayoutPanelView() override;
};
