/*
 * Ties the hover feedback to the events that start it, stop it or make it stale. The event
 * watcher, mouse watcher, observer and live-corner data are reached as interfaces of one tool
 * object, by querying `this`. StartWatching attaches the observer and StopWatching detaches it; in
 * between, Command and pen events switch the mouse watcher, and the observer's Update erases what
 * that watcher drew. The two meet in the process-wide PointerHoverState.
 */
#include "tools/PointerToolHoverObservers.h"

#include "om/session.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/interfaces/IGenericHandleDrawUtils.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILiveShapeData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "session/active_context.h"
#include "subj/subject.h"
#include "tools/PointerToolMouseWatcher.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "widgets/panorama.h"

QV_REGISTER_IMPLEMENTATION(PointerToolEventWatcher, kPointerToolEventWatcherImpl)
QV_REGISTER_IMPLEMENTATION(PointerToolObserver, kPointerToolObserverImpl)

namespace {

// The events the watcher follows: keys down and up, and the pen.
constexpr uint64_t kWatchedEvents = (uint64_t{1} << IEvent::kKeyDown) | (uint64_t{1} << IEvent::kKeyUp) |
                                    (uint64_t{1} << IEvent::kTablet);

bool RolloverToolActive(uint16 flags) {
    Utils<IGenericHandleDrawUtils> utils;
    return utils && utils->IsRolloverToolActive(flags);
}

// Puts the live-corner mode at 0. The second argument keeps CLiveShapeData::SetMode from returning
// early when the mode is 0 already, so it still records the selected item when exactly one is
// selected.
void SetLiveMode(IZQUnknown* tool) {
    InterfacePtr<ILiveShapeData> live(tool, IID_ILIVESHAPEDATA);
    if (live) live->SetMode(0, 1);
}

InterfacePtr<IControlView> ActiveLayoutView() {
    IActiveContext* context = GetExecutionContextSession()->GetActiveContext();
    InterfacePtr<IControlView> view(
        context ? static_cast<IControlView*>(context->QueryContextInterface(IID_ICONTROLVIEW)) : nullptr);
    InterfacePtr<ILayoutControlData> data(view.get(), IID_ILAYOUTCONTROLDATA);
    // A context view without layout control data counts as no view.
    return data ? std::move(view) : InterfacePtr<IControlView>{};
}

} // namespace

// --- the event watcher -----------------------------------------------------------

PointerToolEventWatcher::PointerToolEventWatcher(IZQUnknown* boss) : CEventWatcher(boss, kWatchedEvents) {}

// A tool that goes while it watches (the session ends) leaves the
// dispatcher without it.
PointerToolEventWatcher::~PointerToolEventWatcher() { CEventWatcher::StopWatching(); }

void PointerToolEventWatcher::StartWatching() {
    // A repeated start must not reset the live-corner mode again.
    if (IsWatching()) return;
    CEventWatcher::StartWatching();
    SetLiveMode(this);
    InterfacePtr<IObserver> observer(this, IID_IPOINTERTOOLOBSERVER);
    if (observer) observer->AutoAttach();
}

void PointerToolEventWatcher::StopWatching() {
    if (!IsWatching()) return;
    // The dispatcher forgets this very watcher.
    CEventWatcher::StopWatching();
    InterfacePtr<IObserver> observer(this, IID_IPOINTERTOOLOBSERVER);
    if (observer) observer->AutoDetach();
    SetLiveMode(this);
}

bool16 PointerToolEventWatcher::WatchEvent(IEvent* event) {
    if (!event) return 0;
    InterfacePtr<IEventWatcher> mouse(this, IID_IPOINTERTOOLMOUSEWATCHER);
    if (!mouse) return 0;
    const bool command = event->GetVirtualKey() == kVirtualKeyControl;
    const uint16 flags = static_cast<uint16>(event->GetModifiers());
    switch (event->GetType()) {
        case IEvent::kKeyDown:
            // A held key can repeat its down event; the mark lets only the first one through until
            // the key comes up.
            if (command && !fCommandDown) {
                fCommandDown = 1;
                if (RolloverToolActive(flags)) mouse->StartWatching();
            }
            break;
        case IEvent::kKeyUp:
            if (command && fCommandDown) {
                fCommandDown = 0;
                // Asked with the modifiers left after the release: the hover goes on if they still
                // allow it.
                if (!RolloverToolActive(flags)) mouse->StopWatching();
            }
            break;
        case IEvent::kTablet:
            if (RolloverToolActive(0)) {
                // Stopping first erases the feedback and resets the hover state, so the pen starts
                // afresh. If the mouse watcher was not running, the stop does nothing and the
                // start still takes effect.
                mouse->StopWatching();
                mouse->StartWatching();
            }
            break;
        default: break;
    }
    return 0;
}

// --- the observer --------------------------------------------------------------

PointerToolObserver::PointerToolObserver(IZQUnknown* boss) : ActiveSelectionObserver(boss, IID_IPOINTERTOOLOBSERVER) {}

// Drops the view reference if AutoDetach has not already done so and cleared the pointer.
PointerToolObserver::~PointerToolObserver() {
    if (fView) fView->Release();
}

void PointerToolObserver::AutoAttach() {
    if (fAttached) return;
    fAttached = true;
    ActiveSelectionObserver::AutoAttach();
    InterfacePtr<ISubject> tools(static_cast<ISubject*>(UtilsBoss::QueryUtils(IID_ITOOLMANAGERSUBJECT)));
    if (tools) tools->AttachObserver(this, IID_ITOOLCHANGE, IID_IPOINTERTOOLOBSERVER);
    // Update calls this only on a context change, so the view that is already active has to be
    // picked up here.
    WatchView();
}

void PointerToolObserver::AutoDetach() {
    if (!fAttached) return;
    fAttached = false;
    InterfacePtr<ISubject> tools(static_cast<ISubject*>(UtilsBoss::QueryUtils(IID_ITOOLMANAGERSUBJECT)));
    if (tools) tools->DetachObserver(this, IID_ITOOLCHANGE, IID_IPOINTERTOOLOBSERVER);
    if (fView) {
        InterfacePtr<ISubject> subject(fView, IID_ISUBJECT);
        if (subject) subject->DetachObserver(this, IID_IPANORAMA, IID_IPOINTERTOOLOBSERVER);
        fView->Release();
        fView = nullptr;
    }
    ActiveSelectionObserver::AutoDetach();
}

// Moves the panorama attachment to the active layout view. The same view returns early and so is
// not attached twice; with no layout view the old one is let go and fView stays null.
void PointerToolObserver::WatchView() {
    InterfacePtr<IControlView> now = ActiveLayoutView();
    if (now.get() == fView) return;
    if (fView) {
        InterfacePtr<ISubject> subject(fView, IID_ISUBJECT);
        if (subject) subject->DetachObserver(this, IID_IPANORAMA, IID_IPOINTERTOOLOBSERVER);
        fView->Release();
        fView = nullptr;
    }
    if (!now) return;
    InterfacePtr<ISubject> subject(now.get(), IID_ISUBJECT);
    if (subject) subject->AttachObserver(this, IID_IPANORAMA, IID_IPOINTERTOOLOBSERVER);
    fView = now.get();
    // `now` gives up its own reference on return, so the kept pointer needs one of its own.
    fView->AddRef();
}

// The order matters: erasing reads the document, frame and content from the hover state, and after
// a Reset it would find no valid document and leave the drawing on screen.
void PointerToolObserver::EraseAndReset() {
    PointerToolMouseWatcher::EraseRolloverFeedback();
    PointerHoverState::Get().Reset();
}

void PointerToolObserver::Update(const ClassID& message, ISubject* subject, const ZQIID& protocol, void* changedBy) {
    // `changedBy` is read as an interface ID only under the active-context protocol, and only
    // after the null check.
    if (protocol == IID_IACTIVECONTEXT && changedBy && *static_cast<const ZQIID*>(changedBy) == IID_ICONTROLVIEW)
        WatchView();
    // The feedback was drawn over the view as it stood: a scroll or a zoom,
    // another tool, or a request to clear it takes it away at once.
    if (message == kToolChangedMessage || protocol == IID_IPANORAMA || message == kClearRolloverMessage)
        EraseAndReset();
    // The base class gets every message, including those handled above.
    ActiveSelectionObserver::Update(message, subject, protocol, changedBy);
}

void PointerToolObserver::HandleSelectionChanged(ISelectionManager*) {
    InterfacePtr<ILiveShapeData> live(this, IID_ILIVESHAPEDATA);
    // Reads the raw mode because GetMode looks at the selection and may itself change the mode.
    // Passing 0 for the record leaves the recorded item as it was.
    if (live && live->GetRawMode() != 0) live->SetMode(0, 0);
}
