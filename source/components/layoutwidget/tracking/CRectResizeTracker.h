#pragma once
// The base of every tracker that resizes a rectangle by one of its nine
// handle points: one page item (in its inner coordinates, so the handle
// follows the item's own axes), the common bounds of several items (in
// pasteboard coordinates) or a page.
//
// Life of one press: BeginTracking marks the session as resizing (session
// data key 131) and tells the tracking feedback; the drag starts by the
// layout tracker's one slop rule (or once the mouse has been held still
// until the steady timer); from then on every step computes the
// resize matrix and shows the resized outline in the sprite. Once the
// mouse has been held still the resize is live: each step rolls the
// abortable sequence back and processes its flip and resize commands, so
// the document shows it. The button-up processes one compound command
// (flip, then resize) inside the sequence: one undo step. Escape, or the
// tracker let go in any state, aborts the sequence: nothing of the drag
// stays in the document. The keys it reads are the drag state's (the keys
// held at the last step that changed anything).
#include <functional>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/uid.h"
#include "runtime/geometry.h"
#include "tracking/layout_tracker.h"
#include "tracking/scoped_command_sequence.h"

class IGeometry;
class IGraphicsContext;
class IResizeTrackerData;
class ISprite;
class ITransform;

class CRectResizeTracker : public CLayoutTracker {
public:
    // The coordinate spaces a step is computed in.
    enum Space : int32 { kPasteboard = 0, kInner = 2 };

    explicit CRectResizeTracker(IZQUnknown* boss);
    ~CRectResizeTracker() override;

    bool16 BeginTracking(IEvent* event) override;
    // The drag starts later than the press, by the slop rule or a rest; the
    // release's step is EndTracking's.
    bool16 DoBeginTracking(IEvent* event) override;
    bool16 DoEndTracking(IEvent*) override { return 1; }
    void ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 EndTracking(IEvent* event) override;
    void AbortTracking(IEvent* event) override;
    void TimerMessage(uint32_t bits) override;
    bool16 WantTimer() const override;
    void AutoScroll(const ZQPoint& where, bool16 mouseDidMove) override;

    // Takes the sprite down and lets go of the step's commands and the
    // page geometry, after an end or an abort alike.
    virtual void CleanupTracking();
    // The keys of the drag state.
    bool16 IsShiftKeyPressed() const { return fDrag.now.shift; }
    bool16 IsCommandKeyPressed() const { return fDrag.now.command; }
    // Option/Alt: resize about the centre.
    virtual bool16 IsOptionKeyPressed() const { return fDrag.now.option; }
    // The drag started: the resize's start state, the sprite.
    void DragStarted() override;
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;
    virtual bool16 ComputeResizeMatrix(ZQMatrix& m);
    virtual bool16 ConstrainScaleFactors(ZQReal& width, ZQReal& height);
    virtual bool16 ComputeResizeTransform(ZQPoint& innerPoint, ZQMatrix& m, ZQPoint& point);
    virtual void DrawResizeFeedback(bool16 starting);
    virtual void UpdateResizeCursor();

    // The geometry of a step.
    ZQPoint CalculateTransform(ZQPoint& handle, const ZQPoint& point, ZQMatrix& m);
    void ComputeHandleMoveMatrix(ZQPoint& handle, ZQMatrix& m);
    bool16 IsProportionalResize() const;
    bool16 ItemsKeepProportions(const UIDList* items) const;
    ZQRect GetResizedBounds(const ZQMatrix& m) const;
    ErrorCode CheckStrokeBounds(const UIDList* items, const ZQRect& bounds, IBoundsConstraintCmdData* constraint) const;
    static void GetFlipFactors(const ZQMatrix& m, ZQReal& fx, ZQReal& fy);
    void RecordResize();

    // What a test reads of a running resize.
    const ZQMatrix& GetResizeMatrix() const { return fResizeMatrix; }
    const ZQRect& GetResizeRect() const { return fResizeRect; }
    int32 GetCoordinateSpace() const { return fCoordinateSpace; }
    int32 GetMovedPointIndex() const { return fMovedPointIndex; }
    int32 GetFixedPointIndex() const { return fFixedPointIndex; }
    ZQPoint GetLastValidPoint() const { return fLastValidPoint; }
    ZQPoint GetFixedPoint() const { return fFixedPoint; }
    bool IsLive() const;

protected:
    // The resize data of the tracker's boss (nil when it has none).
    IResizeTrackerData* ResizeData() const;
    const UIDList* ItemList() const;
    // The handle's point index as the data names it.
    int32 HandlePointIndex() const;
    // The point of the rectangle an index names (8: the centre).
    static ZQPoint PointOf(const ZQRect& r, int32 index);
    static int32 OppositePointIndex(int32 index);
    static bool IsCorner(int32 index) { return index >= 4 && index <= 7; }
    ZQPoint InnerToPasteboard(const ZQPoint& p) const;
    ZQPoint PasteboardToInner(const ZQPoint& p) const;
    ZQMatrix ItemInnerToPasteboard() const;
    // Ends session data key 131 and the tracking feedback once, after an
    // end or an abort alike.
    void EndSessionTracking();
    void CreateResizeFlipCommand();
    // Fills the commands from fResizeMatrix; false when an axis has no size
    // (no flip can say which way it goes).
    bool SetStepCommandData();
    void ReleaseCommands();
    Transform::TransformOrigin ReferencePoint() const;

    ZQMatrix fResizeMatrix;
    ICommand* fResizeCommand = nullptr;
    ICommand* fFlipCommand = nullptr;
    // Opens when the drag starts; live steps roll it back to its opening.
    ScopedCommandSequence fSequence;
    int32 fMovedPointIndex = 0;
    int32 fFixedPointIndex = 0;
    IGeometry* fSelPageGeometry = nullptr;
    ZQRect fResizeRect;
    bool16 fResized = 0;
    ZQPoint fFixedPointInner;
    ZQPoint fHandleStartInner;
    ZQPoint fHandlePointInner;
    ZQPoint fFixedPoint;
    ZQPoint fHandleStart;
    ZQPoint fLastValidPoint;
    ZQPoint fStartPoint;
    ZQReal fAspectRatio = 1.0;
    int32 fCoordinateSpace = kInner;
    ZQMatrix fSpaceMatrix;

private:
    bool fSessionTracking = false;
    bool fFeedbackBegun = false;
};
