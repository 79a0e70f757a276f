// The page tool's tracker (tracking/page_tool_tracking.h).
#include "tracking/page_tool_tracking.h"

#include <algorithm>
#include <vector>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "doc/database.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/spread.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "sel/spread_selection.h"
#include "widgets/control_view.h"

// Selects pages by pressing on them in a layout view. A press finds the view's selection manager,
// makes sure that spread selections take part in it, looks up the page under the point and then
// changes the page selection. All of this happens in StartDrag.
void qvh::TakePartInPageSelection(ISelectionManager* manager) {
    if (!manager) return;
    std::vector<ClassID> classes = manager->GetConcreteSelectionClasses();
    // Adding the class twice is avoided, so this can be called at every press.
    if (std::find(classes.begin(), classes.end(), kConcreteSpreadSelectionBoss) != classes.end()) return;
    classes.push_back(kConcreteSpreadSelectionBoss);
    manager->SetConcreteSelectionClasses(classes);
}

// Tests the pages in pasteboard coordinates, spread by spread, and returns the first that contains
// the point.
UIDRef CPageToolTracker::PageAt(IDataBase* db, const ZQPoint& where) {
    InterfacePtr<ISpreadList> spreads(db ? static_cast<ISpreadList*>(db->Instantiate(db->GetRootUID(), IID_ISPREADLIST))
                                         : nullptr);
    // The loop condition also covers a null list, so without a database the result is the invalid
    // reference.
    for (int32_t s = 0; spreads && s < spreads->GetSpreadCount(); ++s) {
        InterfacePtr<ISpread> spread(spreads->QueryNthSpread(s));
        for (int32_t p = 0; spread && p < spread->GetNumPages(); ++p) {
            const UIDRef page(db, spread->GetNthPageUID(p));
            InterfacePtr<IGeometry> geometry(page, IID_IGEOMETRY);
            InterfacePtr<ITransform> transform(page, IID_ITRANSFORM);
            if (!geometry || !transform) continue;
            const ZQRect bounds = InnerToPasteboardMatrix(transform.get()).Transform(geometry->GetPathBoundingBox());
            // The edges belong to the page. A point on an edge shared by two pages therefore goes
            // to the one that comes first in the spread.
            if (where.x >= bounds.left && where.x <= bounds.right && where.y >= bounds.top && where.y <= bounds.bottom)
                return page;
        }
    }
    return kInvalidUIDRef;
}

bool16 CPageToolTracker::StartDrag(const ZQPoint& where) {
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> manager(utils && fView ? utils->QueryViewSelectionManager(fView) : nullptr);
    InterfacePtr<ISpreadSelectionSuite> pages(
        manager ? static_cast<ISpreadSelectionSuite*>(manager->QuerySuite(IID_ISPREADSELECTIONSUITE)) : nullptr);
    // Without a view, a manager or the suite the press is refused before anything is changed.
    if (!pages) return 0;
    // Has to come before the selecting calls below, which work on spread selections.
    qvh::TakePartInPageSelection(manager.get());
    const UIDRef page = PageAt(manager->GetDataBase(), where);
    if (page.GetUID() == kInvalidUID) {
        // Tested before shift, so a press beside the pages clears the selection even with shift
        // held.
        pages->DeselectAllPages();
    } else if (GetDragState().atPress.shift) {
        // Shift toggles the page and leaves the others as they are. It is the shift state of the
        // press that counts, not the current one.
        if (pages->IsPageSelected(page.GetUID())) pages->DeselectPages(UIDList(page));
        else pages->SelectPages(UIDList(page), ISpreadSelectionSuite::kAddTo, Selection::kDontScroll);
    } else {
        pages->SelectPages(UIDList(page), ISpreadSelectionSuite::kReplace, Selection::kDontScroll);
        // The page becomes the key object only after the selection has been replaced by it; a
        // shift press leaves the key object alone.
        pages->SetKeyObject(page);
    }
    // Accepted also when no page was hit, since clearing the selection is a result too.
    return 1;
}

namespace {
// Adds no boss or add-in; it only ties the tracker class to its implementation ID.
void Contribute(qvh::detail::HostBossContribution&) {
    qvh::detail::RegisterHostImplementation<CPageToolTracker>(kHostPageToolTrackerImpl);
}
qvh::detail::HostBossContributorRegistrar gPageToolTracker(&Contribute);
} // namespace
