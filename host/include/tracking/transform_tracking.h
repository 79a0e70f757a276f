#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The base of the trackers that rotate, scale and shear the selection by
// hand. The base runs the press, the drag and the release; a derived
// tracker says what one pointer position means (its transform) by setting
// the transform command's data on each move.
//
// Life of one press:
// - BeginTracking takes the items to transform (the view's selected page
//   items that are not locked; none: no tracking) and the reference point
//   (the centre of their bounds until a derived tracker says otherwise,
//   SetReferencePoint). Option held at the press duplicates.
// - The first move past the slop (DragState::PassesSlop) calls
//   HandleStartDrag, which marks the drag as started and calls StartDrag
//   with the press's pasteboard point; each move then calls ContinueDrag
//   with the pointer and whether Shift constrains.
// - Outline: while the pointer moves the document stays as it was and the
//   boss's sprite (ISprite) shows the items' outlines under the matrix the
//   tracker gives ShowSprite.
// - Live: once the pointer rested (the mouse-steady timer, kLiveTransform
//   in the flag word, kept until the release) the document follows: each
//   move rolls the press's command sequence back to its start and
//   processes the transform command again, so the document always equals
//   one application of the last transform to the items as they were.
// - The release (StopDrag, FinalCommandSequence) applies the transform
//   once more from the start and ends the sequence: one undo step named by
//   GetSequenceName. With Option the copies are transformed instead, and
//   become the selection. No drag: nothing is recorded.
// - Auto-scroll: while the drag is held beyond the view's edges, the view
//   scrolls towards the pointer every kAutoScrollPeriod ms (the loop's
//   clock, so a played wait scrolls too), as far as its panorama says, and
//   the transform follows the pasteboard point the pointer is over now.
// - Escape (AbortTracking), or the tracker let go, aborts the sequence:
//   the document is exactly as before the press.
// Main thread only.
#include <array>
#include <memory>
#include <string>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/uid.h"
#include "runtime/geometry.h"
#include "sel/layout_target.h"
#include "tracking/layout_tracker.h"
#include "tracking/scoped_command_sequence.h"

class ISprite;
class IGraphicsContext;

// 118863 on a transform tracker's boss: what the tracker shows now, for
// whoever follows it (the sprite, the tracking label, scripts).
constexpr ZQIID IID_IDYNAMICTRACKERDATA{118863};
class IDynamicTrackerData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDYNAMICTRACKERDATA;
    // The current transform (pasteboard, or the one item's inner to
    // pasteboard after it).
    virtual void SetMatrix(const ZQMatrix& matrix) = 0;
    virtual ZQMatrix GetMatrix() const = 0;
    // The moved item's outline (its four corners, pasteboard).
    virtual void SetOutline(const std::array<ZQPoint, 4>& outline) = 0;
    virtual std::array<ZQPoint, 4> GetOutline() const = 0;
    // The point the transform keeps fixed.
    virtual void SetReferencePoint(const ZQPoint& point) = 0;
    virtual ZQPoint GetReferencePoint() const = 0;
};
// Host-chosen (transform tracking: 0xF0F380-0xF0F38F).
constexpr ImplementationID kDynamicTrackerDataImpl{0xF0F380};
// A sprite that outlines the items without handles (NoHandleSprite).
constexpr ImplementationID kNoHandleSpriteImpl{0xF0F381};

// Host-chosen: the timer of the auto-scroll.
constexpr ClassID kTransformAutoScrollTimerClass{0xF11040};

class CTransformTracker : public CLayoutTracker {
public:
    // The flag word's bit of the live transform.
    static constexpr uint32_t kLiveTransform = 0x80;

    explicit CTransformTracker(IZQUnknown* boss);
    ~CTransformTracker() override;

    bool16 BeginTracking(IEvent* event) override;
    bool16 DoBeginTracking(IEvent* event) override;
    void ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 DoEndTracking(IEvent* event) override;
    void AbortTracking(IEvent* event) override;
    void TimerMessage(uint32_t bits) override;
    bool16 WantTimer() const override { return 1; }
    void AutoScroll(const ZQPoint& where, bool16 mouseDidMove) override;

    // The drag starts (the first move past the slop): marks it and calls
    // StartDrag with the press's point.
    virtual void HandleStartDrag(const ZQPoint& where);
    // Whether the release copies the items (Option at the press).
    virtual bool16 IsDuplicating() const;
    // The 'VIEW' resource of the tool's dialog.
    virtual int32 GetOptionsDialogID() const = 0;
    // The items as they were at the press (`original`) or the working copy.
    virtual const UIDList& GetItemsToTransform(bool16 original);
    // The command of this tracker's transform (made once, kept by the base).
    // A derived tracker starts from NewTransformCommand, which transforms
    // the items, or their selected path points when that is what the press
    // transforms.
    virtual ICommand* CreateTransformCommand() = 0;
    // After the release's command: records it for scripting while the
    // recorder is on (the user-action category of transforms): the
    // command's space and value, the reference position (or, for a custom
    // point, the origin) and whether copies were transformed.
    virtual void RecordTransform(ICommand* command, int32 referencePosition);
    // The name of the undo step the release leaves.
    virtual std::string GetSequenceName() const = 0;

    // The transform command, made on first use; a reference for the caller.
    ICommand* QueryTransformCommand();
    // Opens the press's sequence (with a mark at its start).
    void InitialCommandSequence();
    // Rolls back, applies the command once from the start and ends the
    // sequence as one undo step; false (and nothing recorded) when the
    // command failed.
    bool FinalCommandSequence();
    // The live step: first (before the new transform is worked out, so that
    // the command's checker sees the items as they were) the document goes
    // back to the start, then the command (on the items, or on copies of
    // them) is processed again.
    void RollBackLive();
    ErrorCode ApplyLive();
    // Copies the items at the start (inside the sequence) and gives the
    // copies to the command.
    void DuplicateItems_();
    bool16 HasDuplicated() const { return fDuplicated; }

    bool IsLive() const { return (fFlags & kLiveTransform) != 0; }
    uint32_t GetFlags() const { return fFlags; }
    // Whether the press transforms the selected path points of the items
    // (the view's selection holds points in path-selection mode) rather
    // than the items; then GetItemsToTransform names the items with
    // selected points, and Option copies nothing.
    bool16 IsPathPointsTransformation() const { return fPathPoints; }
    void SetIsPathPointsTransformation(bool16 on) { fPathPoints = on; }
    const PathSelectionList& GetPathPointsToTransform() const { return fPoints; }
    // Whether an item's matrix is taken to the pasteboard (else to its parent).
    bool16 TransformsToPasteboard() const { return 1; }

    // The point the transform keeps fixed (pasteboard) and its position
    // (0-8 the handle points of the items' bounds, 9 a custom point).
    bool16 HasReferencePoint() const { return fHasReferencePoint; }
    ZQPoint GetReferencePoint() const { return fReferencePoint; }
    int32 GetReferencePosition() const { return fReferencePosition; }
    void SetReferencePoint(const ZQPoint& point, int32 position);
    void SetReferencePosition(int32 position) { fReferencePosition = position; }
    // The point the drag starts from (pasteboard): the press, unless the
    // tracker moved it (a handle's own point).
    ZQPoint GetStartPoint() const { return fDrag.pressPasteboard; }
    void SetStartPoint(const ZQPoint& point) { fDrag.pressPasteboard = point; }
    // Whether Shift is held now (the drag state's).
    bool16 IsShiftKeyPressed() const { return fDrag.now.shift; }
    bool16 IsOptionAltKeyPressed() const { return fDrag.now.option; }
    // How many moves ContinueDrag was told of since StartDrag.
    int32 GetMoveCount() const { return fMoves; }

    // The sprite of the boss (the tracker's feedback channel): created over
    // the items (`withItems`), shown and erased under a matrix
    // (pasteboard), destroyed at the end.
    void CreateSprite(bool16 withItems);
    void ShowSprite(const ZQMatrix& matrix);
    void EraseSprite(const ZQMatrix& matrix);
    void DestroySprite(const ZQMatrix& matrix);
    // The dynamic data of the boss: the shown matrix, for one item its
    // outline after it.
    void UpdateDynamicData(const ZQMatrix& pasteboardMatrix);

protected:
    // A new command (a reference for the caller) over the items to
    // transform: kTransformPathPointsCmdBoss with the selected points for a
    // path-point transform, else kTransformPageItemsCmdBoss.
    ICommand* NewTransformCommand() const;
    // Sets the command's value (its space, origin and mode kept).
    void SetCommandValue(const ZQMatrix& matrix);
    Transform::TransformValue GetCommandValue();
    // Asks the command's checker about its data as it is: kSuccess when the
    // command may run (also without a checker).
    ErrorCode CheckCommand();

    // What a derived tracker's ContinueDrag does once the transform is set:
    // the live step or the outline. ContinueDrag begins with RollBackLive
    // while IsLive.
    void ShowStep(const ZQMatrix& pasteboardMatrix);

    bool16 fMoved = 0;

private:
    void TurnLive();
    void EndFeedback();
    void ReleaseCommands();

    UIDList fOriginal;
    UIDList fWorking;
    bool fItemsCached = false;
    ICommand* fCommand = nullptr;
    std::unique_ptr<ScopedCommandSequence> fSequence;
    uint32_t fFlags = 0;
    bool16 fPathPoints = 0;
    PathSelectionList fPoints;
    bool16 fDuplicated = 0;
    bool16 fDuplicating = 0;
    bool16 fHasReferencePoint = 0;
    ZQPoint fReferencePoint{0, 0};
    int32 fReferencePosition = 4;
    ZQMatrix fShown;
    bool fSpriteMade = false;
    UIDList fSpriteItems;
    bool fSpriteWithItems = false;
    int32 fMoves = 0;
    bool fFeedbackBegun = false;
};
QVHOST_PUBLIC_END
