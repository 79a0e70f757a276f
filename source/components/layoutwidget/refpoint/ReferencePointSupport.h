#pragma once
// What the reference-point suites, observers and tracker share: the front
// layout view, the session's default position, and the suite that answers
// for a selection (its page items' when it holds some, else the empty
// selection's).
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/IReferencePointSuite.h"
#include "sel/reference_point.h"
#include "sel/selection.h"

class IControlView;

namespace refpoint {

// The control data of the front layout view, a reference added; nil when no
// layout window is in front.
ILayoutControlData* QueryFrontLayoutView();

// The session's default position; a stored value that names no handle
// counts as `fallback`. Without the session's interface `missingText` is
// reported and the fallback answered.
uint32 SessionDefaultPosition(const char* missingText, uint32 fallback);

// The reference-point suite for `manager`'s selection, a reference added:
// the page items' suite when page items are selected, else the suite of the
// empty selection. Nil for a nil manager.
IReferencePointSuite* QueryReferencePointSuite(ISelectionManager* manager);

// Whether a press at the pasteboard point reaches the symbol of the
// reference point that `view` shows.
bool PressHitsReferencePoint(IControlView* view, const ZQPoint& pasteboard);

// Whether two points are the same within the reals' tolerance.
bool SamePoint(const ZQPoint& a, const ZQPoint& b);

} // namespace refpoint
