#pragma once
// The layout view's highlight observer: hands each highlight message its
// view's selection relays to the highlighter of the selection that sent it.
#include "sel/selection_messages.h"

class LayoutSelectionHighlightObserver : public SelectionHighlightObserver {
public:
    explicit LayoutSelectionHighlightObserver(IZQUnknown* boss);
    void Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* data) override;
    IControlView* GetView() override;
};
