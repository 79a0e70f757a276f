#pragma once
// The page navigation panel's view: it brings the widget's state up to date
// just before it draws, and attaches the panel's button observer with the
// window's widgets.
#include "widgets/hosted_widget.h"

class PageNavigateWidgetControlView : public QLPanelView {
public:
    using QLPanelView::QLPanelView;
    ~PageNavigateWidgetControlView() override = default;
    void QL_Draw(inkloom::Inkloom* drawer) const override;
    void DoAutoAttach() override;
    void DoAutoDetach() override;
};

void ReadWritePageNavigateWidgetControlView(IZQUnknown* object, IZQStream* stream, ImplementationID id);
