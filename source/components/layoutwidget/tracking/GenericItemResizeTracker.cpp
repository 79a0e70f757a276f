/*
 * Surrounds the base's rectangle resize with a selection snapshot and a change notice.
 * BeginTracking fills fSelectionSnapshot and fFirstItem before it hands the press to the base.
 * EndTracking lets the base finish and then uses both, so it relies on a BeginTracking on the same
 * object.
 */
#include "tracking/GenericItemResizeTracker.h"

#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "gfx/hit_test.h"
#include "sel/selection.h"
#include "sel/selection_suites.h"
#include "subj/subject.h"
#include "widgets/control_view.h"
#include "tracking/resize_tracking.h"

QV_REGISTER_IMPLEMENTATION(GenericItemResizeTracker, kGenericItemResizeTrackerImpl)

namespace {

// The protocol on which the view tells that a resize changed an item that
// has a frame.
constexpr ZQIID kResizeEndedProtocol{118811};

InterfacePtr<ISelectionSnapshotSuite> SnapshotSuite(IControlView* view) {
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> manager(selection && view ? selection->QueryViewSelectionManager(view) : nullptr);
    return InterfacePtr<ISelectionSnapshotSuite>(manager ? static_cast<ISelectionSnapshotSuite*>(
                                                               manager->QuerySuite(IID_ISELECTIONSNAPSHOTSUITE))
                                                         : nullptr);
}

} // namespace

GenericItemResizeTracker::GenericItemResizeTracker(IZQUnknown* boss) : CRectResizeTracker(boss) {}

GenericItemResizeTracker::~GenericItemResizeTracker() = default;

bool16 GenericItemResizeTracker::BeginTracking(IEvent* event) {
    if (InterfacePtr<ISelectionSnapshotSuite> snapshots = SnapshotSuite(fView))
        fSelectionSnapshot.reset(snapshots->CreateSnapshot());
    const UIDList* items = ItemList();
    if (items && !items->IsEmpty()) {
        // Kept by reference for EndTracking, which looks the item up again to decide on the
        // notice.
        fFirstItem = items->GetRef(0);
        Utils<IGenericHandleDrawUtils> handles;
        if (handles) handles->EraseItemSelectionHandles(fView, fFirstItem, 1, 0);
    }
    return CRectResizeTracker::BeginTracking(event);
}

bool16 GenericItemResizeTracker::EndTracking(IEvent* event) {
    // The view goes with the tracking's end: held for what follows.
    InterfacePtr<IControlView> view(QueryControlView());
    // Read ahead of the base's EndTracking, so that the answer is about the drag now ending.
    const bool16 started = IsDragStarted();
    const bool16 result = CRectResizeTracker::EndTracking(event);
    // A press released without a drag stops here: the selection is not restored and no notice goes
    // out.
    if (!started) return result;
    InterfacePtr<ISelectionSnapshotSuite> snapshots = SnapshotSuite(view.get());
    if (!snapshots || !fSelectionSnapshot) return result;
    snapshots->RestoreSelection(fSelectionSnapshot.get(), 1, 1);
    IDataBase* db = fFirstItem.GetDataBase();
    // The item is checked again, as it may not exist after the drag; one without a class in its
    // database is not asked for frame data.
    if (!db || fFirstItem.GetUID() == kInvalidUID || db->GetClass(fFirstItem.GetUID()) == ClassID{0}) return result;
    InterfacePtr<IFrameData> frame(fFirstItem, IID_IFRAMEDATA);
    if (!frame || frame->GetContentUID() == kInvalidUID) return result;
    InterfacePtr<ISubject> subject(view.get(), IID_ISUBJECT);
    // Sent last, so observers find the selection already restored. A frame without content, whose
    // content UID is kInvalidUID, sends nothing.
    if (subject) subject->Change(::GetClass(this), kResizeEndedProtocol, nullptr);
    return result;
}
