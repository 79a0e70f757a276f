/*
 * Answers a tracker's questions about the selected pages, but only for the view whose selection
 * this object belongs to. Each query goes through TargetFor, which compares the selection manager
 * on this boss with the one found for the view and hands out the page target when both are the
 * same object. Nothing is cached, so every call looks the target up again.
 */
#include "pages/PageTrackerAccess.h"

#include "om/utils.h"
#include "pages/PageSelectionCommon.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "sel/selection.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(PageTrackerAccess, kPageTrackerAccessImpl)

PageTrackerAccess::PageTrackerAccess(IZQUnknown* boss) : CZQUnknown(boss) {}

InterfacePtr<ILayoutTarget> PageTrackerAccess::TargetFor(IControlView* view, bool reportNil) {
    if (!view) {
        if (reportNil)
            QV_ASSERT_FAIL("Did this tracker forget to set up the control view?, tracker->QueryControlView returned nil.");
        return {};
    }
    InterfacePtr<ISelectionManager> own(this, IID_ISELECTIONMANAGER);
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> ofView(selections ? selections->QueryViewSelectionManager(view) : nullptr);
    // Must come before the comparison: with no manager on either side, two null pointers would
    // compare equal and pass as a match.
    if (!own) return {};
    // Another view's tracker is told so and gets nothing: an answer from
    // this view's pages would be about pages it is not working on.
    if (ofView.get() != own.get()) {
        QV_ASSERT_FAIL("Tracker is calling the selection from a another view's selection");
        return {};
    }
    return pageselection::QueryPageTarget(pageselection::QuerySpreadCSB(own.get()).get());
}

UIDList PageTrackerAccess::GetSelectedPages(IControlView* view) {
    InterfacePtr<ILayoutTarget> target = TargetFor(view, false);
    return target ? target->GetItemList(0, 0) : UIDList();
}

bool16 PageTrackerAccess::IsPageSelected(IControlView* view, UID page) {
    InterfacePtr<ILayoutTarget> target = TargetFor(view, true);
    return target && target->IsItemSelected(page) ? 1 : 0;
}

int32 PageTrackerAccess::HasSelectedPages(IControlView* view) {
    InterfacePtr<ILayoutTarget> target = TargetFor(view, true);
    // Returns the count itself rather than 0 or 1, so three selected pages give 3.
    return target ? target->GetItemList(0, 0).Length() : 0;
}

UIDRef PageTrackerAccess::GetKeyObject(IControlView* view) {
    InterfacePtr<ILayoutTarget> target = TargetFor(view, false);
    return target ? target->GetKeyObject() : kInvalidUIDRef;
}
