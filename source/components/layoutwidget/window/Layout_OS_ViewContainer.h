#pragma once
// The toolkit node of the OpenGL surface: a platform child window over the
// layout view that lets the mouse through to the view beneath it.
#include "toolkit/ui_node.h"
#include "window/QV_UI_PanelView.h"

class Layout_OS_ViewContainer : public qelui::ui::OS_ViewContainer {
public:
    Layout_OS_ViewContainer() : OS_ViewContainer(false) {}

    // Never hit: the view beneath takes the mouse.
    int32_t UI_HitTest(const qelui::ui::PointF&) const override { return qelui::ui::kHitTransparent; }

protected:
    ~Layout_OS_ViewContainer() override = default;
};

class QV_UI_LayoutOpenGLView : public QV_UI_PanelView<Layout_OS_ViewContainer>, public qvh::HostAllocated {
public:
    using QV_UI_PanelView<Layout_OS_ViewContainer>::QV_UI_PanelView;

protected:
    ~QV_UI_LayoutOpenGLView() override = default;
};
