#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The selection box: one box around several selected page items, with its
// outline and eight handles, drawn instead of the items' own handles. The
// host's selection-box handle shape asks the layout concrete selection's
// suite (ISelectionBoxHandleShapeSuite, 419) for everything: the suite
// recomputes the box from the current selection on every call.
//
//   InterfacePtr<ISelectionBoxHandleShapeSuite> box(csb, IID_ISELECTIONBOXHANDLESHAPESUITE);
//   if (box && box->IsSelectionBoxShown(&gd)) box->DrawSelectionBox(&gd, 0);
//
// Main thread only.
#include <string>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/layout_target.h"  // PointSelector
#include "win/regions.h"

class IControlView;
class ITracker;
struct GraphicsData;

constexpr ZQIID IID_ISELECTIONBOXHANDLESHAPESUITE{419};

// A cursor by ID (-2: no cursor), and where its picture would come from.
struct CursorSpec {
    int32 cursorID = -2;
    int32 reserved = 0;
    std::string file;
    int64_t data1 = 0;
    int64_t data2 = 0;
    friend bool operator==(const CursorSpec&, const CursorSpec&) = default;
};

// What a hit test of the box found: 0 the box's frame or body (move), 1
// outside the box (rotation, for the transform tool), 2 a handle (resize),
// 3 the rotation zone just outside a corner handle, 4 the touch handle.
enum SelectionBoxHitKind : uint32 {
    kSelectionBoxHitBody = 0,
    kSelectionBoxHitOutside = 1,
    kSelectionBoxHitHandle = 2,
    kSelectionBoxHitRotation = 3,
    kSelectionBoxHitTouchHandle = 4,
};

// A quadrilateral in pasteboard coordinates: p0-p1 and p3-p2 its horizontal
// edges, p0-p3 and p1-p2 its vertical ones (a rectangle's corners go
// left-top, right-top, right-bottom, left-bottom).
struct ZQPolygon4 {
    ZQPoint p[4];
    bool empty = true;
    static ZQPolygon4 FromRect(const ZQRect& r) {
        return {{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, false};
    }
    bool IsEmpty() const { return empty; }
};

class ISelectionBoxHandleShapeSuite : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISELECTIONBOXHANDLESHAPESUITE;
    virtual ErrorCode DrawSelectionBox(GraphicsData* gd, uint32 flags) = 0;
    virtual ErrorCode DrawSelectionBoxOutline(GraphicsData* gd, uint32 flags) = 0;
    virtual bool16 IsSelectionBoxShown(GraphicsData* gd) = 0;
    virtual ErrorCode SetSelectionBoxHidden(GraphicsData* gd, bool16 hidden) = 0;
    virtual bool16 IsSelectionBoxHidden() const = 0;
    // The window region the box paints (for `more` items besides
    // the selection's), owned by the caller; nil when the box paints nothing.
    virtual HRGN GetInvalRegionWithItems(GraphicsData* gd, const UIDList& more) = 0;
    virtual HRGN GetInvalRegion(GraphicsData* gd) = 0;
    // The tracker a press on the box starts, a reference added; nil
    // when none.
    virtual ITracker* QueryTracker(IControlView* view, const ZQPoint& pasteboardPoint, PointSelector* selector,
                                   const uint32* hitKind, const UIDList* items) = 0;
    virtual bool16 HitTest(IControlView* view, const ZQPoint& pasteboardPoint, PointSelector* selector,
                           uint32* hitKind, void* unused, int16 rotationTolerance, int16 lineHandleTolerance) = 0;
    virtual bool16 HitTestFrame(IControlView* view, const ZQPoint& pasteboardPoint, uint32* hitKind,
                                int16 tolerance) = 0;
    virtual CursorSpec GetCursor(IControlView* view, const ZQPoint& pasteboardPoint, PointSelector* selector,
                                 const uint32* hitKind) = 0;
    virtual ZQPolygon4 GetSelectionBoxPolygon(GraphicsData* gd) = 0;
};
QVHOST_PUBLIC_END
