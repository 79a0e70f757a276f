#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
#include <memory>

#include "doc/uid.h"
#include "tracking/layout_tracker.h"
#include "win/windows.h"

class ILayoutSelectionSuite;

// The base of the selection trackers: a click selects what lies under the
// press, a drag from empty space is a marquee, a drag from an item moves.
//
// - The press (DoBeginTracking): the item under the start point, found by
//   the view's hit test (widgets/view_hit_test.h) with the tracker's hit-test
//   handler class, is selected alone, unless it is selected already (so
//   that a drag moves the whole selection); with Shift it is added, or
//   taken out of the selection when it was in it. A press on nothing keeps
//   the selection until the release.
// - A drag (once the pointer has moved kDragStartDistance) from an item
//   hands the press to the move tracker (CreateMoveTracker); from nothing it
//   draws a marquee over the view (the tracking feedback below) from the
//   start point to the pointer.
// - The release of a marquee selects what it meets through the layout
//   selection suite (SelectItemsInRect with the tracker's hit-test flags),
//   by the keys held at the press or the release: without Shift the items
//   replace the selection; with Shift they are added and selected ones leave
//   it (toggle); with Option in direct selection (flags bit 2) whole paths
//   are selected. The
//   release of a click on nothing deselects everything, unless Shift is held.
// - Escape or deactivation during a marquee erases it and selects nothing.
// The selection changes go through the selection suites of the view's
// selection (each an undoable step that joins its neighbour); a view
// without them selects nothing.
class CSelectionTracker : public CLayoutTracker {
public:
    // The marquee is overlay feedback.
    explicit CSelectionTracker(IZQUnknown* boss);
    // The selection-iterate flags (1 the selection tool, 2 direct selection,
    // 4 groups, 8 select-through) and the hit-test handler class of a press.
    virtual int32 GetHitTestFlags() const { return 1; }
    // 0: nothing is hit.
    virtual ClassID GetHitTestHandlerBossClass() const { return ClassID{0}; }
    // The in-window move tracker for a press on `item` (any interface
    // of a page item): the view's tracker of kMoveTrackerType, set up like
    // this tracker, with the view's move tracker data (widgets/
    // move_tracker_data.h) set to the items to move, `start`, `flags`,
    // `flag` and `secondItems` (taken over; let go when no tracker
    // results). `flag` false and the item not selected: the press selects it
    // first, added to the selection while Shift is held, else alone. The
    // items to move are the view's selection after that (the item alone when
    // the view has no selection data). Nil without a view, an item of a
    // document, or a move tracker for the view. A guide goes to the tracker
    // of (kGuideItemBoss, kItemDragTrackerType) when one is registered: its
    // move tracker data holds the guide alone, and it is not selected here.
    virtual ITracker* CreateMoveTracker(IZQUnknown* item, const ZQPoint& start, int32 flags, bool16 flag,
                                        std::unique_ptr<UIDList> secondItems);
    // Select-through at `start`: the items under the point front to
    // back, a group standing for its members under the point; the one after
    // the front-most selected one (the first when none is, the first again
    // after the last) becomes the selection alone, and the answer is its move
    // tracker. Nil, with the selection unchanged, when nothing lies there or
    // `suite` is nil.
    virtual ITracker* SelectThrough(IEvent* event, const ZQPoint& start, ILayoutSelectionSuite* suite, int32 flags);
    // What the select-through walks: the hit-test flags and the iteration's own.
    virtual int32 GetSelectThroughIterateFlags() const { return GetHitTestFlags() | 8; }
    // Whether a press on `item` changes the selection (it is not
    // selected; true without a suite).
    virtual bool16 IsDifferentSelection(IZQUnknown* item, ILayoutSelectionSuite* suite) const;

    bool16 DoBeginTracking(IEvent* event) override;
    void DragStarted() override;
    void ContinueDrag(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;
    void AbortTracking(IEvent* event) override;

    // Whether this press dragged out a marquee rather than clicked.
    bool16 IsMarquee() const { return fMarquee; }
    // The marquee's rectangle (pasteboard), empty while there is none.
    ZQRect GetMarqueeRect() const;
    // The start point (pasteboard) of the press.
    const ZQPoint& GetStartPoint() const { return fStartPoint; }

protected:
    // The layout selection suite of the tracker's view, nil without one.
    ILayoutSelectionSuite* QueryLayoutSelectionSuite() const;
    // The item under `point` (pasteboard) as the view's hit test finds it
    // with `handlerClass`; invalid without one.
    UIDRef HitItemAt(const ZQPoint& point, ClassID handlerClass) const;

    ZQPoint fStartPoint{0, 0};

private:
    // The window pixels the marquee's outline paints (empty without one).
    RECT MarqueePixels() const;
    // The marquee's dashed outline, on the window's pixel centres.
    void StrokeMarquee(GraphicsData* gd) const;

    UIDRef fHitItem;
    bool16 fHitWasSelected = 0;
    bool16 fShift = 0;
    bool16 fOption = 0;
    bool16 fMarquee = 0;
    ZQPoint fCurrent{0, 0};
};
QVHOST_PUBLIC_END
