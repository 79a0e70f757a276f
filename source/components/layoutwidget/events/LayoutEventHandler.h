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
//   on the host tools kHostToolB or kHostToolA: kHostToolAlternate; else the active tool's class.
// A creation tool on a hidden or locked active layer asks first (OK shows
// and unlocks the layer, Cancel tracks nothing).
//
// The wheel scrolls the view, or with its zoom flag zooms it about the
// pointer (LayoutEventHandlerWheel.cpp). Touch gestures rotate or scale
// the selected items or turn and zoom the document view, pan it, or step
// through the spreads (LayoutEventHandlerGestures.cpp, LayoutGestureSteps.cpp):
// the handler takes a gesture capture at the gesture's begin, which brings
// it every step until the end.
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/uid.h"
#include "sel/transform_suite.h"
#include "tracking/scoped_command_sequence.h"
#include "widgets/event_handler.h"
#include "widgets/input_services.h"
#include "widgets/selection_box.h"

class ITracker;
class LayoutGestureCapture;
namespace qelui::ui {
class UI_Node;
}

class LayoutEventHandler : public QLControlEventHandler {
public:
    explicit LayoutEventHandler(IZQUnknown* boss);
    ~LayoutEventHandler() override;

    bool16 LButtonDn(IEvent* e) override;
    bool16 RButtonDn(IEvent* e) override;
    bool16 ButtonDblClk(IEvent* e) override;
    bool16 ButtonTrplClk(IEvent* e) override;
    bool16 MouseWheel(IEvent* e) override;
    bool16 TabletEvent(IEvent* e) override;
    bool16 GestureEvent(IEvent* e) override;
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

    // --- Gestures (their state below).
    bool16 BeginGesture(IEvent* e);
    // At the start of a gesture: the front document window (the dialog
    // manager's) takes the key focus from its widgets while it shows the
    // widget that asks for it.
    void ReleaseFrontWindowKeyFocus();
    bool16 EndGesture(IEvent* e);
    void ResetGesture();
    bool16 FailGesture(IEvent* e, ErrorCode code);
    // The point of the fingers on the screen.
    void GetGesturePoint(POINT& out, IEvent* e) const;
    void StartGestureCapture(IEvent* e);
    // The node of the view (borrowed), nil without one.
    qelui::ui::UI_Node* QueryGestureNode() const;
    bool FindContentTarget(IEvent* e, UIDRef& target);
    // The selected items that have a shape; true when there are any.
    bool GetSelectedShapeItems(UIDList& items) const;
    void DirectionalGesture(IEvent* e);
    // The node manager's capture when it is this view's kind, else nil.
    static LayoutGestureCapture* CurrentCapture();

    bool16 RotateGestureStep(IEvent* e);
    bool16 MagnifyGestureStep(IEvent* e);
    bool16 PanGestureStep(IEvent* e);
    bool16 FinishDocumentMagnify();
    bool16 FinishDocumentPan();
    // Zoom percentages of panorama scales and back (1.0 = 100 %).
    double& ZoomScaleToPercent(double& out, const double& scale) const;
    double& ZoomPercentToScale(double& out, const double& factor) const;
    bool16 IsNearActualSize(double percent) const;
    bool16 IsNearFitPage(double percent) const;
    // The scale at which the visible page fits the view, or -1.0.
    double& GetFitPageScale(double& out) const;
    bool16 SuppressesGestureSprite() const;
    // Zooms the view to `scale` keeping the content under `global` where
    // it is when the content overflows the view both ways, else through the
    // zoom command about the view's centre.
    void ZoomAboutPoint(double scale, const POINT& global);

    void CreateGestureSpriteForItems(const UIDList& items);
    void CreateGestureSpriteForItem(const UIDRef& item);
    void DestroyGestureSprite();
    void RefreshGestureSprite();

    bool16 fPresentationLeftClick = 1;
    // The gesture's state. While the session shows the tracking state, a
    // rotation holds the cursor it began with (fGestureCursor, owned).
    // The rotation's sequence: opened by its first step, committed when the
    // gesture ends, aborted when the handler goes with a gesture under way.
    ScopedCommandSequence fGestureCmdSequence;
    ModalCursor* fGestureCursor = nullptr;
    CursorSpec fSavedCursor{};
    ZQPoint fMagnifyCentre{0, 0};
    const Transform::ReferencePoint fGestureReference{};
    ITransformSuite* fGestureTarget = nullptr;
    float fGestureAngle = 0;
    uint8_t fRotateAllowed = 1;
    uint8_t fMagnifyAllowed = 1;
    uint8_t fGestureFresh = 0;
    uint8_t fMagnifyFirstStep = 1;
    uint8_t fPanAllowed = 1;
    float fSnapAngle = -1.0f;
    float fSnapBase = 0;
    UID fGestureStartPage{0};
};
