#pragma once
// The event handler of a layout pane. A click in a pane that is not the
// session's current view only switches to that pane; a click in the current
// pane is announced on the layout widget's subject and goes on to the widget.
// A wheel over an inactive pane scrolls or zooms that pane all the same.
#include "widgets/event_handler.h"

class LayoutPanelEH : public QLControlEventHandler {
public:
    explicit LayoutPanelEH(IZQUnknown* boss);
    ~LayoutPanelEH() override;

    bool16 LButtonDn(IEvent* e) override;
    bool16 MouseWheel(IEvent* e) override;
};
