// The session's drag-and-drop controller (dnd/drag_drop.h).
#include "dnd/drag_drop.h"

#include "drag_drop_internal.h"
#include "../tracking/tracking_internal.h"

#include <map>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_class_ids.h"
#include "om/session.h"
#include "toolkit/ql_utils.h"
#include "toolkit/ui_node.h"
#include "toolkit/ui_window.h"
#include "om/object_model.h"
#include "runtime/timer.h"
#include "tracking/interaction_tunables.h"
#include "tracking/layout_tracker.h"
#include "tracking/tracking.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"

namespace {

// Runs one drag and drop at a time for the session. StartDrag collects the source's content, opens
// an abortable command sequence and puts an event handler in front of the others. From then on
// pointer moves lead to Over, which picks the target and tells it of enter, within and leave,
// while key events and a timer repeat the last position to it. Release asks the target to drop,
// and Finish, the common end of every drag, keeps or aborts the sequence and clears the shared
// state. LeaveTarget comes before Finish on a drop or a cancel, since the target may still need
// the content and the sequence.
constexpr ImplementationID kDragDropControllerImpl{0xF13001};
constexpr int32 kEscapeKey = 0x1B;

// Built on first use, so it is ready whatever the order of static initialization. Callers get a
// reference, through which SetDropListener assigns.
std::function<void(const std::string&)>& DropListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

// The drop target of the widget under the window point, and that widget's
// window; nil when no widget there takes drags.
IDragDropTarget* QueryTargetAt(qelui::ui::UI_Window* window, const ZQPoint& windowPoint) {
    if (!window || !window->GetRootNode()) return nullptr;
    // The far edges are outside: in a window 800 wide, x = 799 passes and x = 800 does not. The
    // test for negatives also turns away the (-1, -1) that Over passes when it has no content view
    // to convert with.
    if (windowPoint.x < 0 || windowPoint.y < 0 || windowPoint.x >= window->GetWidth() ||
        windowPoint.y >= window->GetHeight())
        return nullptr;
    window->SynchronizeNodes();
    // Walks from the node found at the point up through its parents. Nodes without a widget and
    // widgets without a drop target are passed over, so the nearest enclosing target wins. The
    // result carries the reference that QueryInterface added, and the caller has to release it.
    for (qelui::ui::UI_Node* node = window->GetRootNode()->UI_FindNodeAt(
             {static_cast<float>(windowPoint.x), static_cast<float>(windowPoint.y)});
         node; node = node->UI_GetParentNode()) {
        IControlView* widget = ql_utils::GetWidgetFromUI_Node(node);
        if (!widget) continue;
        if (auto* target = static_cast<IDragDropTarget*>(widget->QueryInterface(IID_IDRAGDROPTARGET))) return target;
    }
    return nullptr;
}

class DragDropController;

// Sits in front of every widget's handler while a drag runs.
class DragEventHandler final : public CEventHandler {
public:
    DragEventHandler(IZQUnknown* boss, DragDropController* controller) : CEventHandler(boss), fController(controller) {}
    bool16 MouseMove(IEvent* e) override;
    bool16 MouseDrag(IEvent* e) override { return MouseMove(e); }
    bool16 LButtonUp(IEvent* e) override;
    // From here to MouseWheel the events are taken and change nothing: a right button let go or a
    // turn of the wheel neither ends the drag nor moves it.
    bool16 RButtonUp(IEvent*) override { return 1; }
    bool16 LButtonDn(IEvent*) override { return 1; }
    bool16 RButtonDn(IEvent*) override { return 1; }
    bool16 ButtonDblClk(IEvent*) override { return 1; }
    bool16 ButtonTrplClk(IEvent*) override { return 1; }
    bool16 MouseWheel(IEvent*) override { return 1; }
    bool16 KeyDown(IEvent* e) override;
    bool16 KeyUp(IEvent* e) override;
    bool16 KeyCmd(IEvent*) override { return 1; }

private:
    // Plain back pointer: the controller owns this handler, so it outlives it.
    DragDropController* fController;
};

// While fDragging is set, the sequence is open, the source is held and the handler is pushed.
// Finish undoes all three, and Over, KeysChanged, Release and CancelDrag do nothing without the
// flag.
class DragDropController final : public CZQUnknown<IDragDropController>, public qvh::HostAllocated {
public:
    explicit DragDropController(IZQUnknown* boss)
        : CZQUnknown(boss), fHandler(std::make_unique<DragEventHandler>(boss, this)) {}
    ~DragDropController() override {
        // Returns at once when no drag runs. Otherwise it pops the handler, which is about to be
        // destroyed with the controller, and aborts the sequence.
        Finish(false, "nothing dropped: the session ended");
        // The timer's context is a bare pointer to this object, so it must not fire once the
        // object is gone.
        if (fRestTimer) fRestTimer->Stop();
    }

    bool16 StartDrag(IDragDropSource* source, IEvent* event, bool16 flag, EndedCallback ended) override {
        // A second drag is refused while one runs, and the running one is left as it was.
        if (fDragging || !source) return 0;
        fContent.clear();
        fFlavors.clear();
        // Opens GetContent for creating entries, just for the length of the source's call. The
        // sequence is begun later, so a source that offers nothing leaves none to abort.
        fFilling = true;
        const bool16 filled = source->DoAddDragContent(this);
        fFilling = false;
        if (!filled) {
            fContent.clear();
            fFlavors.clear();
            return 0;
        }
        // The press's tracker, if one runs, stays behind the drag (its
        // handler sees nothing while the drag's is in front) and goes when
        // the drag is over.
        {
            InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
            fPressTracker = running.get();
        }
        fSequence = CmdUtils::BeginAbortableCmdSeq();
        if (!fSequence) return 0;
        // fSource takes over a reference without adding one, so one is added for it here and the
        // caller keeps its own.
        source->AddRef();
        fSource.reset(source);
        fFlag = flag;
        fEnded = std::move(ended);
        // Has to be set before the call to Over below, which ignores the pointer when no drag
        // runs.
        fDragging = true;
        fCursor = CursorSpec{};
        fReport.clear();
        fLast = event ? event->GlobalWhere() : GetGlobalMouseLocation();
        fLastWindow = qelui::ui::UI_Window::GetDispatchingWindow();
        // Paired with the pop in Finish.
        qvh::detail::PushTrackerEventHandler(fHandler.get());
        // A pointer at rest is told to the target again and again, so that
        // a drag held near a view's edge scrolls it.
        if (!fRestTimer) fRestTimer.reset(CreateObject2<ITimer>(kTimerBoss));
        // The timer is made once and used again by later drags. Each tick reaches the target
        // through PointerRests and KeysChanged. Without a timer the drag still works, but a
        // resting pointer is not repeated.
        if (fRestTimer) fRestTimer->Start(&DragDropController::PointerRests, kAutoScrollPeriod, this);
        // The press's point is the first place the drag is over.
        Over(fLastWindow, fLast);
        return 1;
    }
    bool16 IsDragging() const override { return fDragging ? 1 : 0; }
    // Leads to the same Over and Release as the event handler, for callers that know the window
    // and point themselves.
    void PointerAt(qelui::ui::UI_Window* window, const POINT& global, bool released) override {
        if (released) Release(window, global);
        else Over(window, global);
    }
    void CancelDrag() override {
        if (!fDragging) return;
        LeaveTarget();
        Finish(false, "nothing dropped: cancelled");
    }

    // While the source fills the drag, asking for a flavor creates its content. Afterwards this is
    // a pure lookup that gives nullptr for a flavor the source never asked for. The map owns the
    // content, so the pointer is good only until Finish clears it.
    DragPageItemContent* GetContent(PMFlavor flavor) override {
        auto it = fContent.find(flavor);
        if (it != fContent.end()) return it->second.get();
        if (!fFilling) return nullptr;
        return (fContent[flavor] = std::make_unique<DragPageItemContent>()).get();
    }
    // Repeats are not filtered: a flavor promised twice is listed twice by GetPromisedFlavors,
    // while HasFlavor answers the same.
    void PromiseFlavor(PMFlavor flavor, int32 flags) override { fFlavors.emplace_back(flavor, flags); }
    bool16 HasFlavor(PMFlavor flavor) const override {
        for (const auto& [f, flags] : fFlavors)
            if (f == flavor) return 1;
        return 0;
    }
    std::vector<PMFlavor> GetPromisedFlavors() const override {
        std::vector<PMFlavor> all;
        for (const auto& [f, flags] : fFlavors) all.push_back(f);
        return all;
    }

    IDragDropSource* GetSource() const override { return fSource.get(); }
    IDragDropTarget* GetTarget() const override { return fTarget.get(); }
    bool16 IsInternalDrag() const override { return fSource ? 1 : 0; }
    bool16 IsLiveTracking() const override { return 1; }
    bool16 IsTrackingDrag() const override { return 1; }
    // Reads the key as it is now, not as it was at the start, so the answer can change in
    // mid-drag. KeysChanged lets the target notice.
    bool16 IsCopyDrag() const override { return IsOptionAltKeyPressed(); }
    bool16 IsPositioningDrag() const override { return 0; }
    // Null outside a drag, and already null when the drop listener and the ended callback run.
    IAbortableCmdSeq* GetDropSequence() const override { return fSequence; }
    POINT GetGlobalMousePosition() const override { return fLast; }
    void SetDragCursor(const CursorSpec& cursor) override { fCursor = cursor; }
    CursorSpec GetDragCursor() const override { return fCursor; }
    // Release reads this after the target has processed the drop, so the target can set it from
    // there. StartDrag clears it.
    void SetDropReport(const std::string& report) override { fReport = report; }

    // The pointer is at `global` in `window`.
    void Over(qelui::ui::UI_Window* window, const POINT& global) {
        if (!fDragging) return;
        fLast = global;
        fLastWindow = window;
        ZQPoint windowPoint{-1, -1};
        if (window && window->GetContentView())
            windowPoint = window->GetContentView()->GlobalToWindow(ZQPoint{ZQReal(global.x), ZQReal(global.y)});
        InterfacePtr<IDragDropTarget> outer(QueryTargetAt(window, windowPoint));
        // Just off the target's widget (over a ruler beside a view, say),
        // the pointer is still in its hot area: the drag stays with it.
        if (!outer && fOuter && window && window == fOuterWindow && fOuter->HitTest_OutsideBounds(global))
            outer = InterfacePtr<IDragDropTarget>(fOuter.get(), IID_IDRAGDROPTARGET);
        // Queried anew rather than moved, because outer is still needed for the window below and
        // as the fallback target.
        fOuter = outer ? InterfacePtr<IDragDropTarget>(outer.get(), IID_IDRAGDROPTARGET) : InterfacePtr<IDragDropTarget>();
        fOuterWindow = outer ? window : nullptr;
        // A target may hand the drag on to one inside it, such as a page item's. If it names none,
        // it takes the drag itself.
        InterfacePtr<IDragDropTarget> under(outer ? outer->QueryInternalDropTarget(this, global) : nullptr);
        if (!under) under = std::move(outer);
        // Compared by identity: as long as the same target stays under the pointer, it is not
        // entered again and its first answer in fResponse stands.
        if (under.get() != fTarget.get()) {
            LeaveTarget();
            if (under) {
                fTarget = std::move(under);
                fTargetWindow = window;
                fTarget->PrepareTargetForDrag();
                fResponse = fTarget->CouldAcceptTypes(this);
                // Enter is sent only to a target that accepts, and LeaveTarget makes the same
                // test, so enters and leaves stay paired.
                if (fResponse.Accepts()) fTarget->DoDragEnter(this);
            }
        }
        if (!fTarget || !fResponse.Accepts()) {
            fCursor = CursorSpec{};
            return;
        }
        // Set before DoDragWithin, so a target that calls SetDragCursor from there has the last
        // word.
        if (!fResponse.providesCursor && fSource)
            fCursor = fSource->GetDragCursor(fResponse.response, fResponse.drawsFeedback);
        fTarget->DoDragWithin(this, global);
    }
    // The pointer stays: the target sees the keys held now.
    void KeysChanged() {
        if (fDragging && fTarget && fResponse.Accepts()) fTarget->DoDragWithin(this, fLast);
    }
    void Release(qelui::ui::UI_Window* window, const POINT& global) {
        if (!fDragging) return;
        // Brings the target up to date with the release point first, as the button may come up
        // somewhere no move was reported.
        Over(window, global);
        if (!fTarget || !fResponse.Accepts()) {
            LeaveTarget();
            return Finish(false, "nothing dropped: released where nothing takes the drag");
        }
        // Held as it is: a target inside a widget's (a page item's) may share
        // the widget's boss, whose query would answer the widget's target.
        fTarget->AddRef();
        InterfacePtr<IDragDropTarget> target(fTarget.get());
        // Just kDropWillMove turns into a move; any other accepted response is carried out as a
        // copy.
        const int32 command =
            fResponse.response == DragDrop::kDropWillMove ? DragDrop::kMoveDrop : DragDrop::kCopyDrop;
        const ErrorCode dropped = target->ProcessDragDropCommand(this, command);
        // Done before Finish, so the target's leave still finds the source, the content and the
        // open sequence.
        LeaveTarget();
        if (dropped != kSuccess) return Finish(false, "nothing dropped: the target refused the drop");
        Finish(true, fReport.empty() ? "dropped" : fReport);
    }
    // The window is compared by address only. The drag itself runs on without a target until the
    // next Over finds one.
    void WindowClosing(const qelui::ui::UI_Window& window) {
        if (fLastWindow == &window) fLastWindow = nullptr;
        if (fOuterWindow == &window) {
            fOuter.reset();
            fOuterWindow = nullptr;
        }
        if (fTargetWindow == &window) LeaveTarget();
    }

private:
    void LeaveTarget() {
        if (!fTarget) return;
        // Taken out of fTarget before the call, so that code run by DoDragLeave does not come upon
        // the old target there. The local keeps it alive until the end.
        InterfacePtr<IDragDropTarget> target(std::move(fTarget));
        fTargetWindow = nullptr;
        if (fResponse.Accepts()) target->DoDragLeave(this);
        fResponse = DragDrop::TargetResponse{};
    }
    // The timer takes a plain function, so the controller travels as the context given to Start.
    static int32 PointerRests(void* context) {
        static_cast<DragDropController*>(context)->KeysChanged();
        return -1;
    }
    // Ends the drag: the drop's sequence is kept (`dropped`) or aborted.
    void Finish(bool dropped, const std::string& report) {
        if (!fDragging) return;
        // Cleared first: the calls below can lead back into this object, and a nested Finish or
        // Over then returns at once.
        fDragging = false;
        if (fRestTimer) fRestTimer->Stop();
        if (fHandler) qvh::detail::PopTrackerEventHandler(fHandler.get());
        IAbortableCmdSeq* sequence = fSequence;
        fSequence = nullptr;
        if (sequence) {
            if (dropped) {
                // A sequence that fails to end counts as no drop, and the ended callback is told
                // false.
                if (CmdUtils::EndCommandSequence(sequence) != kSuccess) dropped = false;
            } else {
                CmdUtils::AbortCommandSequence(sequence);
            }
        }
        fOuter.reset();
        fOuterWindow = nullptr;
        InterfacePtr<IDragDropSource> source(std::move(fSource));
        // Moved to a local so that the members are clear before it is called. A moved-from
        // std::function has no specified state, hence the explicit nullptr.
        EndedCallback ended = std::move(fEnded);
        fEnded = nullptr;
        fContent.clear();
        fFlavors.clear();
        fCursor = CursorSpec{};
        if (DropListener()) DropListener()(dropped ? report : (report.empty() ? "nothing dropped" : report));
        if (ended) ended(dropped);
        InterfacePtr<ITracker> running(qvh::QueryRunningTracker());
        // Lets go only of the tracker that was running when the drag began; one started since then
        // is left alone. The remembered pointer is compared and never followed, as nothing keeps
        // that tracker alive.
        if (running && running.get() == fPressTracker) qvh::LetGoOfRunningTracker();
        fPressTracker = nullptr;
    }

    bool fDragging = false;
    // True only during the source's DoAddDragContent.
    bool fFilling = false;
    bool16 fFlag = 0;
    std::map<PMFlavor, std::unique_ptr<DragPageItemContent>> fContent;
    std::vector<std::pair<PMFlavor, int32>> fFlavors;
    InterfacePtr<IDragDropSource> fSource;
    InterfacePtr<IDragDropTarget> fTarget;
    // The target of the widget under the pointer (fTarget, or the one a
    // target inside it belongs to) and its window.
    InterfacePtr<IDragDropTarget> fOuter;
    const qelui::ui::UI_Window* fOuterWindow = nullptr;
    const qelui::ui::UI_Window* fTargetWindow = nullptr;
    qelui::ui::UI_Window* fLastWindow = nullptr;
    // What fTarget answered when it was entered. LeaveTarget reads it before resetting it.
    DragDrop::TargetResponse fResponse;
    IAbortableCmdSeq* fSequence = nullptr;
    EndedCallback fEnded;
    // Made once: it may be the one handling the event that ends the drag.
    std::unique_ptr<DragEventHandler> fHandler;
    POINT fLast{0, 0};
    CursorSpec fCursor;
    std::string fReport;
    // The tracker of the press that started the drag (not held).
    ITracker* fPressTracker = nullptr;
    InterfacePtr<ITimer> fRestTimer;
};

bool16 DragEventHandler::MouseMove(IEvent* e) {
    if (e) fController->Over(qelui::ui::UI_Window::GetDispatchingWindow(), e->GlobalWhere());
    return 1;
}
bool16 DragEventHandler::LButtonUp(IEvent* e) {
    // Holds the controller through the drop. The controller owns this handler, so without the
    // reference both could go while Release is still running.
    InterfacePtr<IDragDropController> keep(fController, IID_IDRAGDROPCONTROLLER);
    if (e) fController->Release(qelui::ui::UI_Window::GetDispatchingWindow(), e->GlobalWhere());
    return 1;
}
bool16 DragEventHandler::KeyDown(IEvent* e) {
    // Escape cancels. Any other key may be a modifier that turns a move into a copy, so the target
    // is asked again at the same point.
    if (e && e->GetVirtualKey() == kEscapeKey) fController->CancelDrag();
    else fController->KeysChanged();
    return 1;
}
bool16 DragEventHandler::KeyUp(IEvent*) {
    fController->KeysChanged();
    return 1;
}

DragDropController* SessionController() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IDragDropController> controller(session, IID_IDRAGDROPCONTROLLER);
    // The cast holds only while the class above is what the session boss has behind
    // IID_IDRAGDROPCONTROLLER.
    return static_cast<DragDropController*>(controller.get());
}

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<DragDropController>(kDragDropControllerImpl);
    all.addIns.push_back({kSessionBoss, {{IID_IDRAGDROPCONTROLLER, kDragDropControllerImpl}}});
}
qvh::detail::HostBossContributorRegistrar gDragDrop(&Contribute);

} // namespace

bool16 IsUserStartingDrag(IEvent* event, bool16& controllerFlag, const CursorSpec&) {
    controllerFlag = 0;
    if (!event) return 0;
    const IEvent::EventType type = event->GetType();
    // Takes a move as well as a drag event, provided the left button is down. Other buttons may be
    // held too, as just the one bit is tested. There is no minimum distance.
    return (type == IEvent::kMouseDrag || type == IEvent::kMouseMove) && (event->GetButtons() & IEvent::kLeftButton)
               ? 1
               : 0;
}

namespace qvh {
// There is one listener for the process: a new one replaces the old, and an empty function turns
// the reports off.
void SetDropListener(std::function<void(const std::string& report)> listener) {
    DropListener() = std::move(listener);
}
namespace detail {
void DragWindowClosing(const qelui::ui::UI_Window& window) {
    if (DragDropController* controller = SessionController()) controller->WindowClosing(window);
}
bool IsDragInProgress() {
    DragDropController* controller = SessionController();
    return controller && controller->IsDragging();
}
void CancelDragInProgress() {
    if (DragDropController* controller = SessionController()) controller->CancelDrag();
}
} // namespace detail
} // namespace qvh
