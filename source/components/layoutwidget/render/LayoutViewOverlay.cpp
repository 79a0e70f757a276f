#include "render/LayoutViewOverlay.h"

#include "handles/AdornmentDrawing.h"
#include "handles/HandleDrawing.h"
#include "gfx/graphics_context.h"
#include "om/object_model.h"
#include "sel/selection.h"
#include "sel/selection_highlight.h"
#include "widgets/control_view.h"
#include "tracking/tracking.h"

namespace layout_overlay {

bool ViewDrawsOverContent(ISelectionManager* selection, IControlView* view) {
    // The whole selection of any kind (scope 2), the badges that show without
    // a selection, and a tracker's feedback while it tracks in this view.
    return (selection && selection->SelectionExists(ClassID{0}, 2)) || handles::ViewShowsAdornments(view) ||
           qvh::HasTrackingFeedback(view);
}

void DrawViewOverlay(IGraphicsContext* context, ISelectionManager* selection, const ZQRect& windowArea) {
    if (!context) return;
    InterfacePtr<ISelectionHighlightSuite> highlight(selection, IID_ISELECTIONHIGHLIGHTSUITE);
    if (highlight) highlight->DrawSelection(context, context->GetViewToContentTransform().Transform(windowArea));
    handles::DrawViewAdornments(context, windowArea);
    if (qvh::HasTrackingFeedback(context->GetView())) {
        handles::ScopedGraphicsData gd(context);
        qvh::DrawTrackingFeedback(gd.get());
    }
}

} // namespace layout_overlay
