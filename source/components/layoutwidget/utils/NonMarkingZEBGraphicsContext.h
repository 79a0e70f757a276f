#pragma once
// A graphics context on a layout view that marks nothing: it answers the
// view's matrices (content to window) and its view, and has no port, so
// measuring, hit testing and working out invalidation areas through it
// never touch a pixel. Made on the stack for one operation.
#include "gfx/graphics_context.h"
#include "widgets/control_view.h"

class NonMarkingZEBGraphicsContext final : public ViewPortGraphicsContext {
public:
    explicit NonMarkingZEBGraphicsContext(IControlView* view)
        : ViewPortGraphicsContext(nullptr, view ? view->GetContentToWindowMatrix() : ZQMatrix{}, view, nullptr) {}
};
