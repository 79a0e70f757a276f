#pragma once
// The drawing data on which the symbol of a view's reference point is
// invalidated: a context on the view that draws nothing, with the view's
// controller as the invalidation target of its overlay (the symbol is
// drawn with the selection feedback, above the content).
#include "gfx/graphics_data.h"
#include "om/unknown.h"

class IControlView;
class ILayoutController;

namespace refpoint {

class OverlayInvalidation final : private IInvalidationTarget {
public:
    // `boss` is any interface of the layout widget's boss.
    explicit OverlayInvalidation(IZQUnknown* boss);
    ~OverlayInvalidation();
    OverlayInvalidation(const OverlayInvalidation&) = delete;
    OverlayInvalidation& operator=(const OverlayInvalidation&) = delete;

    // Nil without a view.
    GraphicsData* Get();
    // Invalidates the symbol at the pasteboard point.
    void InvalidateSymbol(const ZQPoint& point);

private:
    void InvalidateRect(const ZQRect* windowRect, bool redraw) override;
    struct Members;
    Members* fMembers;
};

} // namespace refpoint
