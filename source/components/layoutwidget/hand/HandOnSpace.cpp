/*
 * Swaps the running tracker for the hand's when Space is pressed before a drag has started.
 * KeyDown decides whether the key applies, and HandOver aborts the running tracker, builds a
 * left-button press at the pointer's present place and begins the hand's tracker with it.
 */
#include "hand/HandOnSpace.h"

#include "om/session.h"
#include "public/ids/LayoutUIClassIDs.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/clock.h"
#include "tracking/layout_tracker.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "win/windows.h"

QV_REGISTER_IMPLEMENTATION(HandOnSpaceTrackerEH, kHandOnSpaceTrackerEHImpl)

bool16 HandOnSpaceTrackerEH::KeyDown(IEvent* e) {
    ITracker* tracker = Tracker();
    auto* layout = dynamic_cast<CLayoutTracker*>(tracker);
    // Other keys, and Space once the drag has started, go to the base handler.
    if (!e || e->GetVirtualKey() != kVirtualKeySpace || !layout || layout->IsDragStarted())
        return CTrackerEventHandler::KeyDown(e);
    InterfacePtr<IControlView> view(tracker->QueryControlView());
    // This handler goes with the tracker it ends: nothing of it is touched
    // after the hand-over.
    HandOver(view.get(), e);
    return 1;
}

bool16 HandOnSpaceTrackerEH::HandOver(IControlView* view, IEvent* e) {
    InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
    InterfacePtr<ITrackerFactory> factory(GetExecutionContextSession(), IID_ITRACKERFACTORY);
    if (!running || !view || !factory) return 0;
    // The hand's tracker is obtained before the running one is aborted, so that when there is none
    // the press goes on undisturbed.
    InterfacePtr<ITracker> hand(factory->QueryTracker(kLayoutWidgetBoss, kGrabberHandToolBoss));
    if (!hand) return 0;
    running->AbortTracking(e);
    // The hand's press is where the pointer rests now, the button held.
    QLEvent press(IEvent::kLButtonDn, GetGlobalMouseLocation());
    press.buttons = IEvent::kLeftButton;
    press.time = GetTickCount();
    press.shift = IsShiftKeyPressed();
    press.hWnd = e ? e->GetHWnd() : nullptr;
    press.SetWindowWhere(view->GlobalToWindow(
        ZQPoint{static_cast<ZQReal>(press.global.x), static_cast<ZQReal>(press.global.y)}));
    hand->SetupTracker(view, nullptr, nullptr);
    // The old tracker has already ended here, so a hand that does not begin is aborted if enabled,
    // and the answer is 0.
    if (!hand->BeginTracking(&press)) {
        if (hand->IsEnabled()) hand->AbortTracking(&press);
        return 0;
    }
    // The running tracker keeps the reference.
    hand.forget();
    return 1;
}
