/*
 * Does its work at the release: the press only changes the cursor, and StopDrag goes from the view
 * to its selection manager, from there to the tracker access suite, and unlocks the first item
 * listed. Any missing link ends the release quietly with 1.
 */
#include "tracking/LockTracker.h"

#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/ILayoutTrackerAccess.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "doc/unlock_utils.h"
#include "gfx/hit_test.h"
#include "om/utils.h"
#include "sel/selection.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(LockTracker, kLockTrackerImpl)

namespace {
// The cursor of a press on a lock.
constexpr int32 kUnlockCursor = 389;
} // namespace

bool16 LockTracker::DoBeginTracking(IEvent*) {
    ChangeModalCursor(kUnlockCursor);
    return 1;
}

bool16 LockTracker::StopDrag(const ZQPoint&) {
    InterfacePtr<IControlView> view(QueryControlView());
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> manager(selections && view ? selections->QueryViewSelectionManager(view.get())
                                                               : nullptr);
    InterfacePtr<ILayoutTrackerAccess> access(
        manager && selections ? static_cast<ILayoutTrackerAccess*>(selections->QuerySuite(IID_ILAYOUTTRACKERACCESS, manager.get()))
                              : nullptr);
    // A non-null access implies that the manager was found, which is why the manager is used below
    // without another test.
    if (!access) return 1;
    const int32 first = 1, second = 0;
    UIDList items(manager->GetDataBase());
    access->GetUIDList(items, this, &first, &second);
    // Index 0 is valid only once the list is known to hold something.
    if (items.IsEmpty()) return 1;
    const UIDRef item = items.GetRef(0);
    InterfacePtr<IZQUnknown> object(item, IID_IHIERARCHY);
    Utils<IPageItemTypeUtils> types;
    // Items that are neither paths nor groups are left as they are.
    const bool qualifies = object && types && (types->IsPathItem(object.get()) || types->IsGroupItem(object.get()));
    Utils<IUnlockItemUtils> unlock;
    if (qualifies && unlock) unlock->UnlockItem(item);
    return 1;
}
