#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The page tool's press in a layout view: selecting pages.
//
// - A press on a page selects it through the view's page selection suite
//   (sel/spread_selection.h) and makes it the key page, the page the others
//   follow; a press on the page that alone is selected changes nothing.
// - With Shift the page is added to the selection, or leaves it when it
//   was selected; the key page stays.
// - A press off every page deselects the pages.
// - The selection changes at the press (each change is undone with the step
//   before it, as every selection change); Escape while the button is held
//   keeps it.
// - Pages are what the view's selection works with from the press on
//   (qvh::TakePartInPageSelection).
// - A view whose selection has no page suite (no layout plug-in) selects
//   nothing: BeginTracking answers false.
// - Main thread only.
#include "doc/uid.h"
#include "tracking/layout_tracker.h"

class ISelectionManager;

namespace qvh {
// Makes the pages' concrete selection one the view's selection works with
// (a change of the view to another spread leaves only the page items'
// one): what was selected of the others is deselected. Nothing when it
// takes part already.
void TakePartInPageSelection(ISelectionManager* manager);
} // namespace qvh

// Host-chosen.
constexpr ImplementationID kHostPageToolTrackerImpl{0xF14009};

class CPageToolTracker : public CLayoutTracker {
public:
    using CLayoutTracker::CLayoutTracker;
    bool16 StartDrag(const ZQPoint& where) override;
    // The page of the view's document under the pasteboard point `where`,
    // the invalid reference off the pages.
    static UIDRef PageAt(IDataBase* database, const ZQPoint& where);
};
QVHOST_PUBLIC_END
