#pragma once
// The adornments of the items a view shows (badges, labels) drawn over the
// selection in the view's foreground: every redraw of a foreground area
// draws them again, so that neither the selection nor the hover feedback
// covers them and no redraw wipes them off.
#include "runtime/geometry.h"

class IControlView;
class IGraphicsContext;

namespace handles {

// The flags a view's adornments draw with: shown (0x800) while the
// document's adornment preference is on, and preview (0x1000) in a preview
// view mode.
int32 ViewAdornmentFlags(IControlView* view);

// Draws, at the draw orders over the item and over the selection, the
// adornments of every visible item of the spreads the context's view shows
// (groups' members too), each under its item's inner-to-view transform.
// `windowArea` (view units) bounds what needs drawing; the context's clip
// holds the rest.
void DrawViewAdornments(IGraphicsContext* context, const ZQRect& windowArea);

// Whether some item the view shows has an adornment that would draw now
// (its WillDraw answers true with the view's flags).
bool ViewShowsAdornments(IControlView* view);

} // namespace handles
