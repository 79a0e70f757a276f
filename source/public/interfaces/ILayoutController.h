#pragma once
// The invalidation accumulator of one layout view.
//
// Everything that changes what a layout view shows tells the view's controller
// which window area became stale, as a GDI region or as a rectangle in window
// pixels of the view. The controller keeps two accumulated regions, the
// content (the drawing of the spreads) and the overlay (handles and other
// feedback drawn over the content), forwards each invalidation at once to the
// view while updates are enabled, and keeps a pending copy of each region for
// the screen invalidation handler, which takes them at the end of every
// command so that undo and redo can invalidate the same areas again.
//
// Regions passed in are only read: the caller keeps them. Every region handed
// out is a new region that the caller deletes; none is ever nil (nothing to
// give is a new empty region).
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "win/regions.h"

class ILayoutController : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTCONTROLLER;

    // SetUpdateEnabled(enable, false): the usual way to hold and release the view's redraws.
    virtual void EnableUpdates(bool16 enable) = 0;
    virtual bool16 IsUpdateEnabled() const = 0;
    // While 0, the view does not paint the accumulated regions. Setting it
    // again after 0 drops the session offscreen's content token first.
    virtual void SetSecondFlag(bool16 value) = 0;
    virtual bool16 GetSecondFlag() const = 0;

    // Records `region` (nil: the whole view) in the content region and its
    // pending copy; with `redraw`, the view repaints it at its next paint.
    virtual void InvalidateContentRegion(HRGN region, bool redraw) = 0;
    // The rectangle (nil: the whole view) as a region; an empty rectangle records nothing.
    virtual void InvalidateContentRect(const ZQRect* rect, bool redraw) = 0;
    virtual HRGN CopyContentRegion() const = 0;
    virtual void ClearContentRegion() = 0;

    virtual void InvalidateOverlayRegion(HRGN region, bool redraw) = 0;
    virtual void InvalidateOverlayRect(const ZQRect* rect, bool redraw) = 0;
    virtual HRGN CopyOverlayRegion() const = 0;
    virtual void ClearOverlayRegion() = 0;

    // The bounding box of both regions; all zero when both are empty.
    virtual ZQRect GetInvalidBounds() const = 0;
    // The union of both regions.
    virtual HRGN CopyInvalidRegion() const = 0;

    // Moves the view's screen invalidation handler to the database of the
    // view's current document (none without a document, or when its database
    // does not record commands for undo).
    virtual void AttachToDocument() = 0;
    // Sets the update flag; switching from 0 to 1 repaints what accumulated
    // meanwhile. The second argument is not read.
    virtual void SetUpdateEnabled(bool16 enable, bool16 unused) = 0;

    // The pending regions, handed out and forgotten.
    virtual HRGN TakePendingContentRegion() = 0;
    virtual HRGN TakePendingOverlayRegion() = 0;

    // As InvalidateContentRegion and InvalidateOverlayRegion without a pending
    // copy and without starting the handler's collection (undo and redo use
    // these, so that they do not feed the next command's areas).
    virtual void InvalidateContentNow(HRGN region, bool redraw) = 0;
    virtual void InvalidateOverlayNow(HRGN region, bool redraw) = 0;
};
