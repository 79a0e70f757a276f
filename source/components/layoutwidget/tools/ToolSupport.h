#pragma once
// What the selection tools' trackers share: the objects a press looks up
// once (the view's selection and its suites), the click on a lock icon, the
// click on an alt-text icon, and making the clicked spread the view's
// current one.
#include "doc/uid.h"
#include "om/unknown.h"
#include "public/interfaces/ILayoutHitTestSuite.h"
#include "public/interfaces/ILayoutTrackerAccess.h"
#include "runtime/geometry.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "widgets/selection_box.h"

class IControlView;
class IEvent;
class CTracker;
class ITracker;
class IGeometry;
class ISelectionManager;

namespace tools {

// The view's selection manager and the suites a press asks; any may be nil.
struct PressContext {
    explicit PressContext(IControlView* view);
    InterfacePtr<ISelectionManager> manager;
    InterfacePtr<ILayoutSelectionSuite> layoutSuite;
    InterfacePtr<IPathSelectionSuite> pathSuite;
    InterfacePtr<ISelectionBoxHandleShapeSuite> selectionBox;
    InterfacePtr<ILayoutHitTestSuite> hitTest;
    InterfacePtr<ILayoutTrackerAccess> trackerAccess;
};

// Unlocks the item, keeps only the layout selection active and selects the
// item (added with `shift`, else alone).
void SelectClickedItem(ILayoutSelectionSuite* suite, const UIDRef& item, bool16 shift);

// A click on the alt-text icon of `item`: the item is selected (added with
// `shift`); with `option` the alt-text panel is brought up or focused, as far
// as the application has one.
void ActivateAltTextIcon(ILayoutSelectionSuite* suite, const UIDRef& item, bool16 shift, bool16 option);

// Whether the alt-text mark of `item` covers the item's middle in `view` (a
// small item at a small zoom: the mark keeps its size in window pixels while
// the item shrinks). Then the press a person aims at the item lands on the
// mark, so a press on the mark also carries the item's move.
bool16 AltTextMarkCoversItemMiddle(IControlView* view, const UIDRef& item);

// Whether `below` lies below `above` in stacking order (false for items of
// two databases or an invalid one).
bool16 LiesBelow(const UIDRef& below, const UIDRef& above);

// Makes the spread of `item` (or, without one, the spread under `start`) the
// view's current spread; true when it changed, and then `start` is the
// event's point again in the view's pasteboard coordinates.
bool MakeClickedSpreadCurrent(ITracker* tracker, IControlView* view, IEvent* event, const UIDRef& item,
                              ZQPoint& start);

// A press settles the adornment object under it (the document's current
// one): the one hit becomes current and is told it was activated, a press on
// none clears the current one. The press goes on either way.
void SettleAdornmentObject(IControlView* view, const ZQPoint& start);

// The clicks on the two adornments the layout utilities find under a point:
// the first (FindAdornedItemAtPoint) is handled by its service, and true
// answers that the press is done; the second (FindAdornedItemAtPointAlt) is
// handled by its own, and `altHandled` tells whether it was.
bool HandleAdornmentClick(IControlView* view, const ZQPoint& start, ILayoutSelectionSuite* suite, bool16 shift,
                          bool16 option, bool* altHandled);

// A Shift press (without Command) on `item` when it sits inside another page
// item: the item holding it, which the press moves instead (AddRef'd).
// Nil when the item lies on its layer, or when the view's selection is one
// such inner item alone, so that a second inner item can join it.
IGeometry* QueryOuterItemToMove(ITracker* tracker, ISelectionManager* manager, IGeometry* item);

// Hands the press to `sub` (its reference is handed over; set up with the
// view, snap-to and item context of `owner` when it has no view yet): one
// that begins belongs to the tracking machinery, one that does not is
// released. Nil is fine.
void HandOver(CTracker* owner, ITracker* sub, IEvent* event);

} // namespace tools
