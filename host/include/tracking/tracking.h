#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Trackers: the press-drag-release machinery of tools.
//
// A button-down reaches a widget's event handler, which gets a tracker
// from the session's tracker factory, sets it up (view, snap-to, item
// context) and calls its BeginTracking with the event. A tracker that
// answers true is running: the host's tracking machinery keeps the
// reference the caller had (it no longer belongs to the caller), the
// tracker's own event handler is pushed in front of every widget's, and from
// then on moves reach ContinueTracking, the timers the tracker asked for
// reach TimerMessage, the button-up ends it (EndTracking) and Escape or the
// window's deactivation aborts it (AbortTracking). When it ends the
// machinery pops the handler and drops the tracker.
//
// - One tracker runs at a time. A tracker whose BeginTracking answers false
//   never runs; the caller still holds (and releases) its reference.
// - Whoever wants to see which tracker each press starts sets a listener
//   (SetTrackerStartedListener): it is called once for every tracker the
//   machinery starts, after the tracker's DoBeginTracking said yes.
// - Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ids/host_class_ids.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "tracking/interaction_tunables.h"
#include "doc/uid.h"
#include "widgets/event_handler.h"
#include "win/windows.h"

class IControlView;
class IEvent;
class ILayoutSelectionSuite;
class UIDList;
class IItemContext;
class IPanorama;
class ISnapTo;
struct GraphicsData;

constexpr ZQIID IID_ITRACKER{291};

// What a tracker reports of itself to the machinery (GetTrackingEffect).
enum TrackingEffect : int32 {
    kTrackingEffectNone = 0,
    kTrackingEffectBegin = 3,
    kTrackingEffectContinue = 0x1E00,
    kTrackingEffectEnd = 32768,
};

class ITracker : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRACKER;
    // The view it tracks in, its snap-to and item context (each may be
    // nil); kept with a reference until the tracker goes.
    virtual void SetupTracker(IControlView* view, ISnapTo* snapTo, IItemContext* context) = 0;
    // The view SetupTracker gave, with a reference; nil before.
    virtual IControlView* QueryControlView() = 0;
    // Whether it may track, whether it tracks now; enabling and disabling.
    virtual bool16 IsEnabled() const = 0;
    virtual bool16 IsTracking() const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    // Starts tracking at the event's point; false: nothing runs.
    virtual bool16 BeginTracking(IEvent* event) = 0;
    // A move or drag while tracking: converts the point and calls
    // ContinueTracking (with whether it moved since the last call).
    virtual bool16 HandleContinueTracking(IEvent* event) = 0;
    // The pasteboard point the pointer is at.
    virtual void ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) = 0;
    // The button went up; ends the tracking.
    virtual bool16 EndTracking(IEvent* event) = 0;
    // Ends the tracking without its effect.
    virtual void AbortTracking(IEvent* event) = 0;
    // A timer the tracker started (the class's bits).
    virtual void TimerMessage(uint32_t bits) = 0;
    // What a tracker does at the begin and end.
    virtual bool16 DoBeginTracking(IEvent* event) = 0;
    virtual bool16 DoEndTracking(IEvent* event) = 0;
    // Called once the tracker is made, before it is set up.
    virtual void Initialize() = 0;
    // Whether it wants the mouse-steady timer.
    virtual bool16 WantTimer() const = 0;
    // Told around each phase (the effect of each: begin, continue, end).
    virtual void NotifyBeginTracking() = 0;
    virtual void NotifyContinueTracking() = 0;
    virtual void NotifyEndTracking() = 0;
    // What the tracker reports of itself (a TrackingEffect).
    virtual int32 GetTrackingEffect() const = 0;
    // Puts the tracker's event handler in front of the widgets'
    // handlers, and takes it away.
    virtual void PushEventHandler() = 0;
    virtual void PopEventHandler() = 0;
    // Whether it scrolls the view when the pointer leaves it, and the scroll.
    virtual bool16 WantsToAutoScroll() const = 0;
    virtual void AutoScroll(const ZQPoint& where, bool16 mouseDidMove) = 0;
    // Global (screen) points and pasteboard points of the view.
    virtual ZQPoint GlobalToPasteboard(const ZQPoint& global) const = 0;
    virtual ZQPoint PasteboardToGlobal(const ZQPoint& pasteboard) const = 0;
    // The view's panorama, with a reference; nil without one.
    virtual IPanorama* QueryPanorama() const = 0;
    // Counted: while disabled, the tracker holds back its view's updates.
    virtual void DisableUpdates() = 0;
    virtual void EnableUpdates() = 0;
    // The point after snapping (the snap-to's), in pasteboard units.
    virtual ZQPoint ComputeAdjustedPoint(const ZQPoint& where) = 0;
    // Ms between moves the tracker is told of; ms until the
    // pointer counts as steady.
    virtual int32 GetMoveDelay() const = 0;
    virtual int32 GetSteadyDelay() const = 0;
    // Replaces `where` with ComputeAdjustedPoint's answer.
    virtual void AdjustPoint(ZQPoint& where) = 0;
    // The tracker's data base object (nil when it has none).
    virtual IZQUnknown* GetTrackingDataBase() const = 0;
};

// Host-chosen (tracking: 0xF0F300-0xF0F3FF).
constexpr ZQIID IID_ITRACKERREGISTER{0xF0F303};
constexpr ZQIID IID_ITRACKERFACTORY{308};
constexpr ImplementationID kHostTrackerFactoryImpl{0xF0F304};
constexpr ImplementationID kHostEmptyTrackerImpl{0xF0F305};
// The bases as trackers of their own, for tracker classes whose own tracker
// is not there yet: a layout tracker and a selection tracker.
constexpr ImplementationID kHostLayoutTrackerImpl{0xF0F306};
constexpr ImplementationID kHostSelectionTrackerImpl{0xF0F307};
// The context a triple names to answer for every context that has no
// triple of its own for the type.
constexpr ClassID kAnyTrackerContext{0};
// The context of a press in a layout view (the class of the view the
// host's tools work in): the host's tools' trackers are entered for it.
constexpr ClassID kLayoutViewTrackerContext{118787};
// The tracker type of a drag that starts on an item's rollover (asked with
// the item context 551 or the guide context 13057).
constexpr ClassID kItemDragTrackerType{210400};
// Tracker timers by class: the mouse-steady timer and the rectangle-resize timer.
constexpr ClassID kMouseSteadyTimerClass{265};
constexpr ClassID kRectResizeTimerClass{91148};

class ITrackerFactory;

// A boss carrying it enters its triples into the registry when the session
// builds the registry.
class ITrackerRegister : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRACKERREGISTER;
    // Enters the class's triples.
    virtual void Register(ITrackerFactory* registry) = 0;
};

// 308 on the session: the tracker registry and factory. The registry is
// built on the first use: the host's own triples first, then the
// registers of every class carrying ITrackerRegister, in definition order.
class ITrackerFactory : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRACKERFACTORY;
    // How many triples the registry holds.
    virtual int32 GetTrackerCount() = 0;
    // Enters a triple; a later triple for the same (context, type)
    // replaces the earlier one. Answers whether the tracker class carries
    // ITracker (the triple is entered either way).
    virtual bool16 InstallTracker(ClassID context, ClassID trackerType, ClassID trackerClass) = 0;
    // Removes the triple of (context, type); false when there is none.
    virtual bool16 RemoveTracker(ClassID context, ClassID trackerType) = 0;
    // The class registered for (context, type), else for
    // (kAnyTrackerContext, type); 0 when neither.
    virtual ClassID GetTrackerClass(ClassID context, ClassID trackerType) = 0;
    // A new tracker of that class, with a reference; nil when none is
    // registered or the class cannot be made.
    virtual ITracker* QueryTracker(ClassID context, ClassID trackerType) = 0;
};

namespace qvh {

// A tracker the machinery started: its boss class and the class's name as
// its boss definition gives it (empty when the definition has none).
struct TrackerStarted {
    ClassID trackerClass;
    std::string className;
};
using TrackerStartedListener = std::function<void(const TrackerStarted&)>;
// Replaces the listener (an empty function: none).
void SetTrackerStartedListener(TrackerStartedListener listener);

// The tracker running now, with a reference; nil when none.
ITracker* QueryRunningTracker();

// Lets the running tracker go without ending or aborting it, as when what
// it tracks in goes away under a drag (its window closes): its handler is
// popped, its timers stop, its cursor is put back and the machinery drops
// its reference. What the tracker still holds (an open command sequence, its
// feedback) goes with the tracker itself. Nothing when no tracker runs.
void LetGoOfRunningTracker();

} // namespace qvh

// Whether a tracker runs or a drag is under way.
bool16 IsDragOrTrackInProgress();

// The event handler a running tracker pushes: moves continue the tracking,
// the button-up ends it, Escape and deactivation abort it; every other event
// is taken so that nothing under the pointer reacts while the tracker runs.
// A tracker's boss may carry a handler of its own under
// IID_ITRACKEREVENTHANDLER (derived from this one, for the events it treats
// otherwise): the tracker pushes that one instead.
constexpr ZQIID IID_ITRACKEREVENTHANDLER{0xF15002};
class CTrackerEventHandler : public CEventHandler {
public:
    // The tracker is the boss's ITracker, or `tracker` when given.
    explicit CTrackerEventHandler(IZQUnknown* boss, ITracker* tracker = nullptr)
        : CEventHandler(boss), fTracker(tracker) {}
    bool16 MouseMove(IEvent* e) override;
    bool16 MouseDrag(IEvent* e) override;
    bool16 LButtonUp(IEvent* e) override;
    bool16 RButtonUp(IEvent* e) override;
    bool16 LButtonDn(IEvent*) override { return 1; }
    bool16 RButtonDn(IEvent*) override { return 1; }
    bool16 ButtonDblClk(IEvent*) override { return 1; }
    bool16 ButtonTrplClk(IEvent*) override { return 1; }
    bool16 KeyDown(IEvent* e) override;
    bool16 Deactivate(IEvent* e) override;

    static constexpr int32 kEscapeVirtualKey = 0x1B;

protected:
    // The tracker it drives (no reference added; nil when the boss has none).
    ITracker* Tracker() const;

private:
    ITracker* fTracker;
};

// The host's tracker base. Derived trackers override the Do* operations and
// ContinueTracking; BeginTracking, EndTracking and AbortTracking run the
// machinery around them.
class CTracker : public CZQUnknown<ITracker>, public qvh::HostAllocated {
public:
    // The tracking-state word's bits.
    static constexpr uint32_t kMouseSteady = 0x80;
    static constexpr uint32_t kTrackingStateMoved = 0x100;

    explicit CTracker(IZQUnknown* boss);
    ~CTracker() override;

    void SetupTracker(IControlView* view, ISnapTo* snapTo, IItemContext* context) override;
    IControlView* QueryControlView() override;
    bool16 IsEnabled() const override { return fEnabled; }
    bool16 IsTracking() const override { return fTracking; }
    void Enable() override { fEnabled = 1; }
    void Disable() override { fEnabled = 0; }
    bool16 BeginTracking(IEvent* event) override;
    bool16 HandleContinueTracking(IEvent* event) override;
    void ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) override {}
    bool16 EndTracking(IEvent* event) override;
    void AbortTracking(IEvent* event) override;
    void TimerMessage(uint32_t bits) override {}
    bool16 DoBeginTracking(IEvent* event) override { return 1; }
    bool16 DoEndTracking(IEvent* event) override { return 1; }
    void Initialize() override {}
    bool16 WantTimer() const override { return 0; }
    void NotifyBeginTracking() override {}
    void NotifyContinueTracking() override {}
    void NotifyEndTracking() override {}
    int32 GetTrackingEffect() const override { return fEffect; }
    void PushEventHandler() override;
    void PopEventHandler() override;
    bool16 WantsToAutoScroll() const override { return fAutoScroll; }
    void AutoScroll(const ZQPoint& where, bool16 mouseDidMove) override {}
    ZQPoint GlobalToPasteboard(const ZQPoint& global) const override;
    ZQPoint PasteboardToGlobal(const ZQPoint& pasteboard) const override;
    IPanorama* QueryPanorama() const override;
    void DisableUpdates() override { ++fUpdatesDisabled; }
    void EnableUpdates() override {
        if (fUpdatesDisabled > 0) --fUpdatesDisabled;
    }
    ZQPoint ComputeAdjustedPoint(const ZQPoint& where) override;
    int32 GetMoveDelay() const override { return 0; }
    int32 GetSteadyDelay() const override { return kSteadyDelay; }
    void AdjustPoint(ZQPoint& where) override { where = ComputeAdjustedPoint(where); }
    IZQUnknown* GetTrackingDataBase() const override { return nullptr; }

    // The feedback the tracker draws over its view while it tracks (none by
    // default); a tracker that draws some invalidates what it painted.
    virtual bool16 HasTrackingFeedback() const { return 0; }
    virtual void DrawTrackingFeedback(GraphicsData* gd) {}

    // The tracking-state and snap-state words.
    uint32_t GetTrackingState() const { return fTrackingState; }
    void SetTrackingState(uint32_t state) { fTrackingState = state; }
    uint32_t GetSnapState() const { return fSnapState; }
    void SetSnapState(uint32_t state) { fSnapState = state; }
    // Where the press was and where the pointer was last, in global, window
    // and pasteboard coordinates.
    ZQPoint GetBeginGlobal() const { return fBeginGlobal; }
    ZQPoint GetBeginWindow() const { return fBeginWindow; }
    ZQPoint GetBeginPasteboard() const { return fBeginPasteboard; }
    ZQPoint GetLastGlobal() const { return fLastGlobal; }
    ZQPoint GetLastWindow() const { return fLastWindow; }
    ZQPoint GetLastPasteboard() const { return fLastPasteboard; }
    ISnapTo* GetSnapTo() const { return fSnapTo; }
    IItemContext* GetItemContext() const { return fItemContext; }
    bool16 UpdatesDisabled() const { return fUpdatesDisabled > 0 ? 1 : 0; }

    // A timer of `timerClass`: the first call after `firstDelay` ms, then
    // every `period` ms, delivered as TimerMessage(timerClass's number).
    // `minimum` is the shortest period it may run at. Restarting a running
    // class restarts it. The mouse-steady timer also sets kMouseSteady in
    // the tracking-state word (a move clears it). Every timer stops when the
    // tracking ends.
    void StartTimer(ClassID timerClass, int32 firstDelay, int32 period, int32 minimum);
    void StopTimer(ClassID timerClass);
    bool IsTimerRunning(ClassID timerClass) const;
    // Milliseconds since BeginTracking.
    uint32_t GetElapsedTime() const;
    // The cursor of the tracker's view while it tracks (widgets/input_services.h
    // IDs); the view's cursor before comes back when the tracking ends.
    void ChangeModalCursor(int32 cursorID);

protected:
    friend void qvh::LetGoOfRunningTracker();
    // Records the event's point as the last (and, with `begin`, the first) point.
    void RecordPoint(IEvent* event, bool begin);
    // The machinery lets the tracker go (handler popped, state cleared);
    // with `showCursor` the view then shows the cursor of a press as things
    // stand (not when the view goes with its window).
    void FinishTracking(bool showCursor = true);

    IControlView* fView = nullptr;
    ISnapTo* fSnapTo = nullptr;
    IItemContext* fItemContext = nullptr;
    uint32_t fSnapState = 0;
    uint32_t fTrackingState = 0;
    ZQPoint fBeginGlobal{0, 0}, fBeginWindow{0, 0}, fBeginPasteboard{0, 0};
    ZQPoint fLastGlobal{0, 0}, fLastWindow{0, 0}, fLastPasteboard{0, 0};
    bool16 fAlternateCursor = 0;
    bool16 fAutoScroll = 0;
    bool16 fEnabled = 1;
    bool16 fTracking = 0;
    int32 fEffect = kTrackingEffectNone;
    int32 fUpdatesDisabled = 0;

private:
    struct Timers;
    std::unique_ptr<CTrackerEventHandler> fHandler;
    // The handler pushed: the boss's own or fHandler.
    IEventHandler* fPushed = nullptr;
    std::unique_ptr<Timers> fTimers;
    bool fHandlerPushed = false;
    uint32_t fBeginTime = 0;
    int32 fCursorBefore = 0;
    bool fCursorChanged = false;
};

// What a tracker draws over its view while it tracks (a marquee, an
// outline), asked by the view when it paints its overlay: the running
// tracker's feedback when it tracks in `view`.
namespace qvh {
bool16 HasTrackingFeedback(IControlView* view);
// Draws into the graphics data's port (its matrix the content-to-window
// matrix); the port is left as it was.
void DrawTrackingFeedback(GraphicsData* gd);
} // namespace qvh

QVHOST_PUBLIC_END
