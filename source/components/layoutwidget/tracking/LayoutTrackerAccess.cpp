/*
 * Answers a tracker's questions about selected page items from the selection manager on this
 * object's own boss. Both public methods go through LayoutTargetFor, which checks the caller and
 * then walks from the manager to the concrete layout selection and its layout target. A failed
 * check gives an empty list or 0, so callers need no separate error path.
 */
#include "tracking/LayoutTrackerAccess.h"

#include <vector>

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/utils.h"
#include "runtime/assert.h"
#include "sel/concrete_selection.h"
#include "sel/layout_target.h"
#include "sel/selection.h"
#include "widgets/control_view.h"
#include "tracking/tracking.h"

QV_REGISTER_IMPLEMENTATION(LayoutTrackerAccess, kLayoutTrackerAccessImpl)

namespace {

// The texts of the two operations' assertions.
struct Texts {
    const char* notATracker;
    const char* noView;
    const char* otherView;
};
constexpr Texts kListTexts{"LayoutTrackerAccess::GetUIDList, must pass an actual tracker!",
                           "Did this tracker forget to set up the control view?, tracker->QueryControlView returned nil.",
                           "Tracker is calling the selection from a another view's selection"};
constexpr Texts kSelectedTexts{"LayoutTrackerAccess::IsSelected, must pass an actual tracker!",
                               "Did this tracker forget to set up the control view?, tracker->QueryControlView returned nil.",
                               "Tracker is calling the selection from a another view's selection"};

// The layout target of the selection `boss` belongs to, once the caller is
// known to be a tracker with a view; nil (after the assertion that says why)
// otherwise. A tracker of another view is answered with this selection.
InterfacePtr<ILayoutTarget> LayoutTargetFor(IZQUnknown* boss, IZQUnknown* caller, const Texts& texts) {
    InterfacePtr<ITracker> tracker(caller, IID_ITRACKER);
    if (!tracker) {
        QV_ASSERT_FAIL("%s", texts.notATracker);
        return {};
    }
    InterfacePtr<IControlView> view(tracker->QueryControlView());
    if (!view) {
        QV_ASSERT_FAIL("%s", texts.noView);
        return {};
    }
    InterfacePtr<ISelectionManager> own(boss, IID_ISELECTIONMANAGER);
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> viewSelection(selections ? selections->QueryViewSelectionManager(view.get())
                                                             : nullptr);
    // A mismatch only raises the assertion; control goes on with the boss's own selection.
    if (viewSelection.get() != own.get()) QV_ASSERT_FAIL("%s", texts.otherView);
    // Two nil managers compare equal above, so this test is still needed before own is used.
    if (!own) return {};
    InterfacePtr<IConcreteSelection> concrete(own->QueryConcreteSelectionBoss(kConcreteLayoutSelectionBoss));
    return InterfacePtr<ILayoutTarget>(concrete.get(), IID_ILAYOUTTARGET);
}

// The second list option's default: never written.
const int32 kNoNarrowing = 0;

} // namespace

UIDList& LayoutTrackerAccess::GetUIDList(UIDList& out, IZQUnknown* tracker, const int32* option1,
                                         const int32* option2) {
    InterfacePtr<ISelectionManager> own(fBoss, IID_ISELECTIONMANAGER);
    // The list is replaced before any check, so the caller's old contents never survive a failure:
    // it gets an empty list on the selection's database, or on none without a manager.
    out = UIDList(own ? own->GetDataBase() : nullptr);
    InterfacePtr<ILayoutTarget> target(LayoutTargetFor(fBoss, tracker, kListTexts));
    if (!target) return out;
    UIDList working = target->GetItemList(option1 ? *option1 : 0, kNoNarrowing);
    // A non-zero second option replaces the list fetched with the first option rather than
    // filtering it. Options 1 and 0, as LockTracker passes them, keep the result of GetItemList(1,
    // 0); a null pointer counts as 0.
    if (option2 && *option2 != 0) working = target->GetNarrowedItemList({static_cast<uint32_t>(*option2)});
    out = working;
    return out;
}

bool16 LayoutTrackerAccess::IsSelected(IZQUnknown* tracker, UID item) {
    InterfacePtr<ILayoutTarget> target(LayoutTargetFor(fBoss, tracker, kSelectedTexts));
    // Without a target the answer is 0, the same as for an item that isn't selected.
    return target && target->IsItemSelected(item) ? 1 : 0;
}
