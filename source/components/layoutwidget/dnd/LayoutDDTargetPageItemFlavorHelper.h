#pragma once
// How a layout view takes page items dragged over it: which drags it
// accepts, the live move or copy while the pointer moves, the grid of
// copies the arrow keys lay out, and the drop.
//
// - Live: from enter to leave the dragged items, or copies made for the
//   drag, are really moved in the document by commands inside the drop's
//   command sequence, after a mark set at enter. Each step goes back to the
//   mark set after the items were chosen and moves them from there by the
//   whole offset, so that what the document shows is always exactly the
//   items' start moved by the drag's offset. Leaving without a drop rolls
//   back to the enter mark: the document is as before. A drop keeps it all:
//   one undo step, "Move Item" for a move and "Duplicate" for copies.
// - A drag from this view moves the items ("Move Item"), or copies them
//   when Option/Alt was held at the start; Option/Alt pressed or released
//   during a move swaps the items for copies and back (the originals go
//   back to their place). A drag from another view, of this or another
//   document, copies the items into this view's document, placed where the
//   pointer holds them.
// - Shift keeps the move to the axis it goes further along, or to 45
//   degrees. The items may go until their far edge touches the spread's
//   area, never wholly off it; a pointer over another spread carries them
//   onto that spread.
// - Snapping: the items' edges snap to the rulers' ticks on the axes the
//   move is free on; while the pointer moves slowly the snap-to of the
//   view and the spread's alignment guides have their say too.
// - Auto-scroll: a pointer that rests near the view's edge scrolls the view
//   after about 180 ms, then ever faster; the items ride along.
// - The grid: during a copying drag on its start spread, Up and Down add
//   and take rows, Right and Left columns (the key table in GridKeys); the
//   drop fills the cells between the source items and the dropped ones
//   with copies inside the same undo step. While the grid is on, the view's
//   sprite outlines the cells it will fill.
// - A view whose active layer is locked or hidden takes no copies.
// Main thread only.
#include <string>
#include <vector>

#include "dnd/alignment_guides.h"
#include "dnd/drag_drop.h"
#include "widgets/snap_to.h"

class IControlView;

class LayoutDDTargetPageItemFlavorHelper {
public:
    // The copy grid's state and the arrow keys' rules.
    struct Grid {
        bool active = false;
        bool latch = false;  // a key was handled and is not yet released
        int32 rows = 1;
        int32 columns = 1;
        bool operator==(const Grid&) const = default;
    };
    // The keys held now, in the order they are looked at.
    struct ArrowKeys {
        bool up = false, right = false, left = false, down = false;
        bool Any() const { return up || right || left || down; }
    };
    // One step of the arrow keys: a held key changes the grid once until
    // every arrow key is released. Answers whether a key was handled now.
    static bool GridKeys(Grid& grid, const ArrowKeys& keys);
    // The offsets of the cells to fill (row by row, left to right, without
    // the first cell, which holds the source items, nor the last, which
    // holds the dropped ones), for a drop `total` away from the start.
    static std::vector<ZQPoint> GridCellOffsets(const Grid& grid, const ZQPoint& total);
    // The offset the drag may move items of `start` bounds by so that they
    // still meet `area` (each axis kept to the range that leaves the far
    // edge on the area).
    static ZQPoint KeepOnArea(const ZQRect& start, const ZQRect& area, const ZQPoint& offset);
    // The auto-scroll pace: whether a step is due at `tick` (ticks of
    // about 1/60 s) with the panorama's `amount` for the pointer, and the
    // amount scaled by how long the pointer has rested (`moved`: the
    // pointer moved since the last step). A null amount re-arms the pace.
    struct ScrollPace {
        uint32 interval = 10;
        uint32 lastTick = 0;
        uint32 restStartTick = 0;
        bool armed = false;
        bool operator==(const ScrollPace&) const = default;
    };
    static bool AutoScrollStep(ScrollPace& pace, uint32 tick, bool moved, ZQPoint& amount);
    // The spacing of the grid preview's cells for items dragged from
    // `start` to `now` bounds.
    static ZQPoint GridSpacing(const Grid& grid, const ZQRect& start, const ZQRect& now);

    void PrepareHelperForDrag();
    // `sameView`: the drag comes from this view's own drag source.
    DragDrop::TargetResponse CouldAcceptTypes(IControlView* view, IDragDropController* controller, bool sameView);
    void DoDragEnter(IControlView* view, IDragDropController* controller);
    // `where`: the pointer, pasteboard units.
    void DoDragWithin(IControlView* view, IDragDropController* controller, const ZQPoint& where);
    void DoDragLeave(IControlView* view, IDragDropController* controller);
    ErrorCode ProcessDragDropCommand(IControlView* view, IDragDropController* controller, int32 command);
    ZQRect GetDragDataBounds() const { return fDragBounds; }

    // What the drag is doing, for the view's subject and tests.
    bool IsLive() const { return fLiveDrag; }
    bool CopiesMade() const { return fCopiesMade; }
    const Grid& GetGrid() const { return fGrid; }
    const UIDList& GetMovedItems() const { return fMoveItems; }

private:
    // The copies the drag works on (nil list when none could be made).
    UIDList MakeCopies(IControlView* view, const DragPageItemContent& content, bool inPlace);
    // Moves the live items to the offset from the start (and onto the
    // target spread) from the mark set after they were chosen.
    bool ApplyLiveMove(IAbortableCmdSeq* sequence, const ZQPoint& offset);
    // Option/Alt swaps the items of a move drag for copies and back.
    bool SwapCopies(IControlView* view, IDragDropController* controller, bool wantCopies);
    bool CanChangeSpread() const;
    void BuildGrid(IControlView* view, IAbortableCmdSeq* sequence);
    void Reset();
    // Scrolls the view when the pointer rests near its edge; answers the
    // amount scrolled (content units; null when it did not).
    ZQPoint AutoScroll(IControlView* view, IDragDropController* controller, const ZQPoint& where);
    // Snaps the offset of the items from their start to the rulers (on the
    // free axes of `constraint`), the snap-to and the alignment guides.
    ZQPoint Snap(IControlView* view, const ZQPoint& offset, int32 constraint, bool near);
    bool SnapToAlignmentGuides(ZQRect& bounds, int32 constraint);
    // The snap-to and the alignment guides of the items over `spread`.
    void SetUpSnapping(IControlView* view, const UIDRef& spread);
    // The grid preview of the view's sprite follows the grid.
    void UpdateGridPreview(IControlView* view, bool wasActive);
    void EndGridPreview(IControlView* view);

    DragDrop::TargetResponse fResponse;
    bool fLiveDrag = false;
    bool fMoveDrag = false;       // from this view, moving
    bool fDuplicateDrag = false;  // from this view, copying from the start
    bool fFromElsewhere = false;  // from another view
    bool fMoved = false;
    bool fCopiesMade = false;
    bool fDropped = false;
    Grid fGrid;
    ZQPoint fStartPoint{0, 0};
    ZQPoint fCurrentPoint{0, 0};
    ZQPoint fOffset{0, 0};
    UIDRef fSourceSpread;
    UIDRef fTargetSpread;
    ZQRect fDragBounds{0, 0, 0, 0};
    ZQRect fStartBounds{0, 0, 0, 0};
    ZQRect fStartPathBounds{0, 0, 0, 0};  // what snaps
    ZQRect fSpreadArea{0, 0, 0, 0};
    UIDList fDraggedItems;  // the drag's own items
    UIDList fMoveItems;     // what moves now: the items or their copies
    ZQPoint fLastRawPoint{0, 0};
    bool fHasLastRawPoint = false;
    int32 fSnapKind = 0;
    InterfacePtr<ISnapTo> fSnapTo;
    InterfacePtr<ISpreadAlignmentGuides> fGuides;
    ScrollPace fScrollPace;
    POINT fLastMousePosition{-32767, -32767};
    bool fSpriteMade = false;
    SequenceMark fEnterMark = kSequenceStart;
    SequenceMark fItemsMark = kSequenceStart;
    bool fMarkSet = false;
    std::string fName;
};
