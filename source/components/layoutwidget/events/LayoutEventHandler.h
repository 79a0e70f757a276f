#pragma once
// The event handler of the layout widget. A left button-down picks a tracker
// from the active tool and the modifier keys, asks the session's tracker
// factory for it, sets it up with the view and a snap-to, takes the key
// focus, announces it on the widget's subject and starts it; the tracker's
// own handler then has the events until the button goes up. In presentation
// mode clicks step through the spreads instead. A right click shows the
// selection's context menu.
//
// Choosing the tracker type (GetTrackerType, which makes nothing):
// - Command held, the locale allows it and the active tool permits it: the
//   selection tools lend themselves. Command+Space: the temporary zoom
//   tool's type; the last selection tool being the selection tool: the
//   selection tool; a drag starting: the direct selection tool; Option/Alt:
//   the group selection tool (the direct selection tool stays when active);
//   otherwise the direct selection tool.
// - Otherwise Command+Space: the zoom type; Space: the hand tool; Option/Alt
//   on the host tools 99600 or 99594: 99601; else the active tool's class.
// A creation tool on a hidden or locked active layer asks first (OK shows
// and unlocks the layer, Cancel tracks nothing).
#include "widgets/event_handler.h"

class ITracker;

class LayoutEventHandler : public QLControlEventHandler {
public:
    explicit LayoutEventHandler(IZQUnknown* boss);
    ~LayoutEventHandler() override;

    bool16 LButtonDn(IEvent* e) override;
    bool16 RButtonDn(IEvent* e) override;
    bool16 ButtonDblClk(IEvent* e) override;
    bool16 ButtonTrplClk(IEvent* e) override;
    bool16 TabletEvent(IEvent* e) override;
    bool16 MultiTouchEvent(IEvent* e) override;
    bool16 CanHaveKeyFocus() const override { return 1; }

    // True when a tracker was obtained and began tracking.
    bool16 StartTracking(IEvent* e);
    // The set-up tracker for a button-down (the caller's reference), or nil.
    ITracker* QueryTracker(IEvent* e);
    // The tracker type QueryTracker would choose, without making anything.
    ClassID& GetTrackerType(ClassID& type, IEvent* e);

private:
    // The presentation-mode step of a click: previous or next spread.
    bool16 StepSpread(bool16 previous);
    // Hands the click's point on to the view's point receiver, when it has one.
    void HandOnClickPoint(IEvent* e);
    // Whether a creation tool may go on: the active layer takes new items, or
    // the user agreed to show and unlock it.
    bool ActiveLayerAllowsCreation(IZQUnknown* tool);

    bool16 fPresentationLeftClick = 1;
};
