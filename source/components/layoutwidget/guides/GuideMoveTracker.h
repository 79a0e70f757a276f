#pragma once
// The tracker that drags ruler guides already made: the pressed guide, or
// every selected guide with it, horizontal and vertical together.
//
// - The press (the view's move tracker data names the pressed guide): a
//   guide not selected becomes the selection (with Shift, joins it); the
//   selected guides are what moves. A click that does not become a drag
//   changes only the selection: Shift on a guide that was selected takes
//   it out again.
// - The drag (once past the kit's slop): the guides follow the pointer live,
//   horizontal ones by its vertical offset, vertical ones by its horizontal
//   offset, snapped where the view's snap-to snaps the pointer, and they stop
//   kGuideSpreadInset inside their spread's pasteboard. Option/Alt held at a
//   move leaves copies where the guides were (from that move on; let go, the
//   copies go again). Guides on locked layers do not move.
// - The release over no part of the view (a ruler) deletes the dragged
//   guides; elsewhere they stay. Either way one undo step "Move Guide"; a
//   drag that ends where it began records nothing. Escape puts everything
//   back and records nothing.
// - Main thread only.
#include <memory>

#include "doc/uid.h"
#include "guides/GuideSpreadFrame.h"
#include "runtime/geometry.h"
#include "tracking/layout_tracker.h"
#include "tracking/scoped_command_sequence.h"

class GuideMoveTracker : public CLayoutTracker {
public:
    using CLayoutTracker::CLayoutTracker;

    bool16 StartDrag(const ZQPoint& where) override;
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;
    void AbortTracking(IEvent* event) override;
    bool16 DoEndTracking(IEvent* event) override;

    // The guides being dragged (empty before the press is tracked).
    const UIDList& GetGuides() const { return fGuides; }
    // The offset the guides show at, in their spread's coordinates.
    ZQPoint GetShownOffset() const { return fShown; }
    // The offset the guides take for the pointer at `inner` (the spread's
    // coordinates): from the press, kept so that every guide stays inside
    // the spread's area.
    ZQPoint ConstrainedOffset(const ZQPoint& inner) const;

private:
    void SelectPressedGuide(bool add);
    bool MoveTo(const ZQPoint& offset);
    bool SetCopying(bool copying);

    guides::SpreadFrame fFrame;
    UIDRef fPressed;
    UIDList fGuides;
    bool fWasSelected = false;
    bool fLocked = false;
    bool fCopying = false;
    ZQPoint fStartInner{0, 0};
    ZQPoint fShown{0, 0};
    // The extents of the dragged guides' positions in the spread: the least
    // and greatest y of the horizontal ones and x of the vertical ones.
    ZQRect fExtent{0, 0, 0, 0};
    bool fHasHorizontal = false, fHasVertical = false;
    ScopedCommandSequence fSequence{"Move Guide"};
    POINT fReleaseGlobal{0, 0};
};
