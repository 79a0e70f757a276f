#include "tracking/DDMoveTracker.h"

#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "om/object_model.h"
#include "om/session.h"
#include "widgets/control_view.h"

QV_REGISTER_IMPLEMENTATION(DDMoveTracker, kDDMoveTrackerImpl)

DDMoveTracker::DDMoveTracker(IZQUnknown* boss) : CTracker(boss) { fDragDropStarted = 0; }

DDMoveTracker::~DDMoveTracker() = default;

bool16 DDMoveTracker::BeginTracking(IEvent* event) {
    fDragDropStarted = 0;
    // No drag source and controller to hand a drag to: the press moves the
    // items in the window.
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    InterfacePtr<ITracker> move(factory ? factory->QueryTracker(kLayoutWidgetBoss, kMoveTrackerType) : nullptr);
    if (!move) return 0;
    InterfacePtr<IControlView> view(QueryControlView());
    move->SetupTracker(view.get(), nullptr, nullptr);
    // A tracker that starts belongs to the tracking machinery from here on.
    if (move->BeginTracking(event)) move.forget();
    return 0;
}
