#pragma once
// What is drawn on a page item besides its content: the selection handles of
// one item in a layout view's foreground, the rollover feedback, the hit
// tests of handles and frame edges, the placement of adornment icons and the
// tip of a handle. A utility on the host's utilities boss:
//
//   Utils<IGenericHandleDrawUtils> handles;
//   if (handles) handles->DrawItemSelectionHandles(view, itemRef);
//
// Stateless; main thread only.
#include <vector>

#include "public/ids/LayoutUIInterfaceIDs.h"
#include "doc/uid.h"
#include "gfx/icons.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"
#include "sel/layout_target.h"
#include "widgets/selection_box.h"  // ZQPolygon4
#include "win/windows.h"

class IControlView;
class IGeometry;
class IGraphicsContext;
class IEvent;
class ITracker;
struct GraphicsData;

// An item under the pointer and the feedback it shows (bits: 0x1 path
// rollover, 0x2 content grab zone, 0x4 edge highlight, 0x8 the handle
// shape's own rollover).
struct RolloverItem {
    UIDRef item;
    uint32 flags = 0;
};

class IGenericHandleDrawUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGENERICHANDLEDRAWUTILS;

    // The item's box and handles into the caller's context (nothing is
    // restored, copied or invalidated).
    virtual void DrawSelectionHandles(IGraphicsContext* context, const UIDRef& item) = 0;
    // The item's handles redrawn in the view's foreground at once: the
    // area they cover restored from the content, the selection drawn again,
    // the handles over it, the area copied to the window.
    virtual void DrawItemSelectionHandles(IControlView* view, const UIDRef& item) = 0;
    // The painted area of the item's handles (handle kind `kind`) marked
    // in the view's overlay; `deferred` false also invalidates it at once.
    virtual void EraseItemSelectionHandles(IControlView* view, const UIDRef& item, bool16 deferred, bool16 kind) = 0;
    // The rollover feedback.
    virtual void DrawItemRollover(IControlView* view, const std::vector<RolloverItem>& items) = 0;
    virtual void EraseItemRollover(IControlView* view, const std::vector<RolloverItem>& items, bool16 deferred) = 0;
    virtual bool16 HitTestRolloverItem(IControlView* view, const POINT& global, const int16& hitFlags,
                                       const bool16& requireItem, UIDRef& item) = 0;
    // Whether the global point is on one of the item's handles (two
    // window pixels of reach); fills `selector` on a hit.
    virtual bool16 HitTestItemHandles(const UIDRef& item, GraphicsData* gd, const POINT& global,
                                      PointSelector* selector) = 0;
    // Whether the point is on the outer edge zone of the item's box
    // (six pixels) and on none of its handles.
    virtual bool16 HitTestBoundingBoxEdge(const UIDRef& item, GraphicsData* gd, const POINT& global) = 0;
    // Whether the point is within `tolerance` pixels of the item's box.
    virtual bool16 HitTestItemFrame(IControlView* view, const POINT& global, const UIDRef& item,
                                    const int32& tolerance) = 0;
    // The special handle a selector names (0, 1, 10, 11 of the frame's
    // extra handles, 700), 99 for none.
    virtual int32 GetSpecialHandleKind(const PointSelector& selector) = 0;
    // Whether the document is in the application's document list.
    virtual bool16 IsDocumentOpen(const UIDRef& document) = 0;
    virtual ITracker* QueryRolloverTracker(IEvent* event, IControlView* view, UIDRef& item, const UIDRef& other,
                                           const ClassID& context, const ClassID& trackerType) = 0;
    virtual bool16 IsRolloverSuppressed() = 0;
    // While a text tool is active, hide and show the item's
    // handles (the view's handles-shown flag).
    virtual void HideItemSelectionHandles(IControlView* view, const UIDRef& item) = 0;
    // The handle shapes of the items invalidate their painted areas.
    virtual void InvalItemHandles(IControlView* view, const UIDList& items, const ClassID& changeClass, int32 value,
                                  bool16 kind) = 0;
    virtual void ShowItemSelectionHandles(IControlView* view, const UIDRef& item) = 0;
    // Every item has a handle shape (false for an empty list).
    virtual bool16 AllItemsHaveHandleShape(const UIDList& items) = 0;
    virtual bool16 IsRolloverToolActive(uint16 flags) = 0;
    virtual void FindRolloverTarget(IControlView* view, const ZQPoint& point, IGeometry** frame, IGeometry** content,
                                    bool16* hitContent) = 0;
    // The content grab zone of a frame, in pasteboard coordinates
    // (empty: none).
    virtual ZQPolygon4 GetContentRolloverPolygon(IControlView* view, IGeometry* frame) = 0;
    virtual bool16 HasRolloverContent(IGeometry* frame) = 0;
    // Selects the items through the layout selection suite; adding
    // deselects their handle-carrying ancestors.
    virtual void SelectItems(IControlView* view, const UIDList& items, int32 action, int32 flags) = 0;
    virtual bool16 IsRolloverContent(IGeometry* item) = 0;
    virtual IGeometry* QueryRolloverContent(IGeometry* frame) = 0;
    virtual IGeometry* QueryContentFrame(IGeometry* item) = 0;
    virtual IGeometry* QueryContentAtPoint(IControlView* view, IGeometry* frame, const ZQPoint& point, int32 flags) = 0;
    virtual bool16 HitTestContentAtPoint(IControlView* view, IGeometry* item, const ZQPoint& point) = 0;
    // The window rectangle of an adornment icon beside the item's
    // top-left corner (empty: no icon).
    virtual ZQRect GetAdornmentIconBounds(IZQUnknown* item, const ZQMatrix& viewMatrix, const ColorizedIcon* icon) = 0;
    // The zoom is below one eighth, or the item is shorter on screen
    // than its adornments need.
    virtual bool16 IsTooSmallForAdornments(IZQUnknown* item, const ZQMatrix& viewMatrix) = 0;
    // The share of the item's size an adornment icon takes.
    virtual ZQReal GetAdornmentIconFraction(IZQUnknown* item, const ZQMatrix& viewMatrix) = 0;
    // The tip over a handle ("kTextOversetTip" over the overset handle).
    virtual ZQString GetHandleTip(IZQUnknown* item, const PointSelector& selector) = 0;
};
