#pragma once
// The drag of the front view's transform reference point: a press on the
// symbol (with a transform tool, while the view shows it) starts it. The
// symbol follows the pointer in the view's overlay; the release puts the
// point where it was dropped: onto the position of a handle of the
// selection's bounds when it falls within reach of one (the handle's point
// exactly, and it becomes the session's default), else a custom point
// there. A click without a move leaves the point as it was, and Escape
// leaves it too. A release may open the options dialog a starter named in
// the tracker's integer data (the resource number; 0 opens nothing), when
// the selection can be transformed.
#include "tracking/layout_tracker.h"

class ReferencePointTracker : public CLayoutTracker {
public:
    explicit ReferencePointTracker(IZQUnknown* boss);
    ~ReferencePointTracker() override;

    bool16 StartDrag(const ZQPoint& where) override;
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;

    // Told once at the press.
    virtual void TrackingStarted() {}
    // Every tracked point passes through it (pasteboard).
    virtual ZQPoint AdjustTrackedPoint(const ZQPoint& point) { return point; }

    // The point as last tracked, and whether the symbol followed the pointer.
    ZQPoint GetTrackedPoint() const { return fPoint; }
    bool FeedbackShown() const { return fFeedbackShown; }

private:
    // The symbol's window pixels at the tracked point.
    RECT SymbolPixels() const;
    void PaintSymbol(GraphicsData* gd) const;
    // The handle position within reach of the window point, else custom.
    uint32 PositionAt(const ZQPoint& pasteboard, ZQPoint* snapped) const;
    void OpenOptionsDialog() const;

    ZQPoint fPoint{0, 0};
    bool fFeedbackShown = false;
};
