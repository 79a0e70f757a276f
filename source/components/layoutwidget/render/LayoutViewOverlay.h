#pragma once
// What a layout view draws over its rendered content, on the processor (in
// the foreground offscreen) and on the GPU (over the compositor's image)
// alike: the selection's feedback, the items' badges and labels, and the
// feedback of a tracker running in the view (a marquee). Both paths ask the
// one question and draw through the one function, so that neither shows
// what the other leaves out.
#include "runtime/geometry.h"

class IControlView;
class IGraphicsContext;
class ISelectionManager;

namespace layout_overlay {

// Whether anything is to be drawn over the view's content now.
bool ViewDrawsOverContent(ISelectionManager* selection, IControlView* view);

// Draws it into the context (its view the layout view), in this order: the
// selection, the badges over it, the running tracker's feedback above all.
// `windowArea` (view units) bounds what needs drawing; the context's clip
// holds the rest.
void DrawViewOverlay(IGraphicsContext* context, ISelectionManager* selection, const ZQRect& windowArea);

} // namespace layout_overlay
