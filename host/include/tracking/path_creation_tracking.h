#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The base of the trackers that make a new item by a press and a drag: a
// rubber band from the press to the pointer, drawn over the view, and the
// item made at the release.
//
// - The press: the first point is the press's pasteboard point after
//   snapping (ComputeAdjustedPoint); the start point is the first point kept
//   inside the start bounds (StartBounds: the whole pasteboard unless a
//   derived tracker narrows it), also in global coordinates. Shift and
//   Command are recorded as held at the press, then as held at each move.
//   StartCreation is asked first: false and nothing runs.
// - Each move: the pointer's point (the last mouse point) is converted to
//   the rubber band's corner by ConvertToPasteboardConstrained (snapping
//   through ComputeAdjustedPoint; a derived tracker may keep proportions),
//   the band (MakePath) goes from the start point to the corner, and what
//   the band covered and covers is drawn again (the band is the tracker's
//   overlay feedback, tracking/tracker_feedback.h). NotifyCreationContinue tells
//   a derived tracker of each corner with the tracking effect.
// - Keys while the button is held reach KeyDuringTracking (the key stays
//   pending until taken with TakePendingKey), then ContinueTracking runs
//   again at the last point; Escape aborts.
// - The release: the band goes from the view and CompletelyCreateItem makes
//   the item. Escape or the window's deactivation (AbortTracking) takes the
//   band away and makes nothing.
// - The parent transforms: SetUpParentTransforms(parent) reads the matrices
//   between the pasteboard and the inner coordinates of the object new items
//   go into (a spread layer: its spread's), identities without one.
// - Main thread only.
#include <memory>
#include <vector>

#include "doc/uid.h"
#include "runtime/geometry.h"
#include "tracking/layout_tracker.h"

class CPathCreationTracker : public CLayoutTracker {
public:
    explicit CPathCreationTracker(IZQUnknown* boss);
    ~CPathCreationTracker() override;

    bool16 DoBeginTracking(IEvent* event) override;
    void ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 DoEndTracking(IEvent* event) override;
    void AbortTracking(IEvent* event) override;
    void PushEventHandler() override;
    void PopEventHandler() override;

    // -- hooks, in the order the tracking calls them
    // Whether the press starts a creation at all (before anything is drawn).
    virtual bool16 StartCreation(IEvent* event) { return 1; }
    // Where the start point may lie (pasteboard).
    virtual ZQRect StartBounds() const;
    // The pointer's pasteboard point `point` as the band's corner `out`:
    // snapped (ComputeAdjustedPoint).
    virtual void ConvertToPasteboardConstrained(const ZQPoint& point, ZQPoint& out);
    // The band from `from` to `to` (pasteboard).
    virtual void MakePath(const ZQPoint& from, const ZQPoint& to);
    // Told of each corner the band takes, with the tracking effect
    // (kTrackingEffectContinue while it moves, kTrackingEffectEnd at the
    // release).
    virtual void NotifyCreationContinue(const ZQPoint& first, const ZQPoint& corner, int32 effect) {}
    // A key went down while the button is held (Escape never comes here).
    virtual void KeyDuringTracking(int32 virtualKey) {}
    // Makes the item at the release.
    virtual void CompletelyCreateItem(IEvent* event) {}
    // Whether the two corners make an item worth making.
    virtual bool16 SufficientSize(const std::vector<ZQPoint>& points) const { return 1; }
    // What a derived tracker draws over the band (its port as the band's:
    // gd's matrix the content-to-window matrix).
    virtual void DrawCreationFeedback(GraphicsData* gd) {}
    // The window area (pixels) the derived tracker's feedback covers beyond
    // the band; empty by default.
    virtual RECT CreationFeedbackArea() const { return RECT{0, 0, 0, 0}; }

    // The matrices between the pasteboard and `parent`'s inner coordinates.
    void SetUpParentTransforms(const UIDRef& parent);
    const ZQMatrix& GetPasteboardToParent() const { return fPasteboardToParent; }
    const ZQMatrix& GetParentToPasteboard() const { return fParentToPasteboard; }
    // The rubber band's rectangle (pasteboard); empty before the first move
    // and after the release.
    ZQRect GetRubberBand() const { return fBand; }
    bool16 HasRubberBand() const { return fBandShown; }
    // The key pending since the last KeyDuringTracking, 0 when none; taking
    // it clears it.
    int32 PeekPendingKey() const { return fPendingKey; }
    int32 TakePendingKey();
    // Draws again what the feedback covered and covers (the band, and what a
    // derived tracker draws over it).
    void RefreshFeedback();

protected:
    ZQPoint fFirstPnt{0, 0};
    ZQPoint fStartPnt{0, 0};
    ZQPoint fLastMousePnt{0, 0};
    ZQPoint fStartGlobalPnt{0, 0};
    ZQRect fStartBounds{-1e7, -1e7, 1e7, 1e7};
    bool16 fShiftDown = 0;
    bool16 fCommandDown = 0;
    uint32_t fSmartSnapFlags = 0;
    ZQMatrix fPasteboardToParent{};
    ZQMatrix fParentToPasteboard{};

private:
    class KeyForwardingHandler;
    friend class KeyForwardingHandler;
    RECT FeedbackArea() const;
    void DrawBand(GraphicsData* gd);
    void HandleKey(IEvent* event);

    std::unique_ptr<KeyForwardingHandler> fKeyHandler;
    bool fKeyHandlerPushed = false;
    ZQRect fBand{0, 0, 0, 0};
    bool16 fBandShown = 0;
    int32 fPendingKey = 0;
};
QVHOST_PUBLIC_END
