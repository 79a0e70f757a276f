#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The transform reference point: the point every rotate, scale, shear and
// flip of a layout view's selection turns about.
//
// Each layout view keeps one reference-point state (IReferencePointData on
// the view's boss): which of the nine positions of the selection's bounds it
// stands on (or a custom point, or none), the point itself in pasteboard
// coordinates, the custom point's offset from the centre of the selected
// items, the bounds the point was computed from, and whether the symbol is
// shown. The state changes only through the move-reference-point command
// (kMoveReferencePointCmdBoss, which the layout plug-in defines), which the
// reference-point utility creates and processes; the command is not an undo
// step of its own (moving the symbol changes no document).
//
// The item utility answers where a position lies on a list of items; the
// draw utility draws the symbol, invalidates it and measures it.
//
// Main thread only.
#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

struct GraphicsData;
class ILayoutCmdTarget;

constexpr ZQIID IID_IREFERENCEPOINTUTILS{91161};
constexpr ZQIID IID_IITEMREFERENCEPOINTUTILS{90381};
constexpr ZQIID IID_IREFERENCEPOINTDRAWUTILS{90382};
constexpr ZQIID IID_IMOVEREFERENCEPOINTCMDDATA{118814};
// Protocol of the view's subject on which a moved reference point is told.
constexpr ZQIID IID_IREFERENCEPOINTCHANGE{118818};
// The layout view's control data, which the layout plug-in implements; the
// host reaches it as its ILayoutCmdTarget part.
constexpr ZQIID IID_ILAYOUTVIEWCMDTARGET{118796};
// Host-chosen (selection area): the per-view state.
constexpr ZQIID IID_IREFERENCEPOINTDATA{0xF05017};

// The command that moves a view's reference point; its boss is the layout
// plug-in's (with IMoveReferencePointCmdData), the host names it to create it.
constexpr ClassID kMoveReferencePointCmdBoss{118866};
// The message the command broadcasts (on the view's subject, protocol
// IID_IREFERENCEPOINTCHANGE, and on the session workspace's subject for a
// new default position).
constexpr ClassID kReferencePointChangedMessage{118984};

constexpr ImplementationID kHostReferencePointDataImpl{0xF05040};
constexpr ImplementationID kReferencePointUtilsImpl{0xF05041};
constexpr ImplementationID kItemReferencePointUtilsImpl{0xF05042};
constexpr ImplementationID kReferencePointDrawUtilsImpl{0xF05043};

// Reference positions: the nine points of a bounding box row by row from the
// top left, a custom point anywhere, or none.
enum ReferencePosition : uint32 {
    kRefTopLeft = 0,
    kRefTopCenter = 1,
    kRefTopRight = 2,
    kRefLeftCenter = 3,
    kRefCenter = 4,
    kRefRightCenter = 5,
    kRefBottomLeft = 6,
    kRefBottomCenter = 7,
    kRefBottomRight = 8,
    kRefCustom = 9,
    kRefNone = 10,
};
constexpr bool IsHandlePosition(uint32 position) { return position <= kRefBottomRight; }
// The point of `bounds` at a handle position (the centre for any other).
ZQPoint PointOfPosition(const ZQRect& bounds, uint32 position);
// The script enumeration of a handle position ("ANtl" ... "ANbr"), empty for others.
const char* ReferencePositionScriptName(uint32 position);

// A line through two points (a selection that reduces to a line turns
// about a point on it).
struct ZQLine {
    ZQPoint start{0, 0};
    ZQPoint end{1.0, 0.0};
    friend constexpr bool operator==(const ZQLine&, const ZQLine&) = default;
};
// The line a bounding box reduces to: its top edge when it has no height,
// its left edge when it has no width, else its diagonal from the top left.
ZQLine LineOfBounds(const ZQRect& bounds);
// Whether a box has no width or no height but not both, and whether it has neither.
bool BoundsAreLine(const ZQRect& bounds);
bool BoundsArePoint(const ZQRect& bounds);

// The per-view state, on the layout view's boss.
class IReferencePointData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IREFERENCEPOINTDATA;
    virtual void SetPositionAndPoint(uint32 position, const ZQPoint& point) = 0;
    virtual ZQPoint GetPoint() const = 0;
    virtual void SetCustomOffset(const ZQPoint& offset) = 0;
    virtual uint32 GetPosition() const = 0;
    virtual ZQPoint GetCustomOffset() const = 0;
    virtual void SetBounds(const ZQRect& bounds) = 0;
    virtual ZQRect GetBounds() const = 0;
    // Whether the view shows the symbol (the transform tools show it).
    virtual void SetShown(bool16 shown) = 0;
    virtual bool16 GetShown() const = 0;
    // The items the point was last computed for (kept to tell a new
    // selection from the same one).
    virtual void SetItems(const UIDList& items) = 0;
    virtual UIDList GetItems() const = 0;
};

// The data of the move-reference-point command (and of the command that sets
// the session's default position, which reads only the position).
class IMoveReferencePointCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMOVEREFERENCEPOINTCMDDATA;
    // The view (held without a reference; nil for the default), the
    // position, the point and the bounds it goes with.
    virtual void Set(ILayoutCmdTarget* target, uint32 position, const ZQPoint& point, const ZQRect& bounds) = 0;
    virtual void SetPreviousPoint(const ZQPoint& point) = 0;
    virtual ILayoutCmdTarget* GetTarget() const = 0;
    virtual uint32 GetPosition() const = 0;
    virtual ZQPoint GetPreviousPoint() const = 0;
    virtual ZQPoint GetPoint() const = 0;
    virtual ZQRect GetBounds() const = 0;
};

// IID_IREFERENCEPOINTUTILS on the utilities boss. `view` is any interface of a layout view's
// boss: its control data; nil or a view without reference-point data makes
// every call a no-op (false, zeros, kFailure).
class IReferencePointUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IREFERENCEPOINTUTILS;
    // The view's state, a reference added.
    virtual IReferencePointData* QueryReferencePointData(ILayoutCmdTarget* view) = 0;
    virtual void ShowReferencePoint(ILayoutCmdTarget* view) = 0;
    virtual void HideReferencePoint(ILayoutCmdTarget* view) = 0;
    // The symbol is shown: the view shows it and it stands on something
    // (a position other than none, computed for a selection).
    virtual bool16 IsReferencePointShown(ILayoutCmdTarget* view) = 0;
    // The state was computed for the items the view selects now.
    virtual bool16 IsUpToDate(ILayoutCmdTarget* view) = 0;
    // Computes the point again for the view's selection: a handle
    // position stays, a custom point or none becomes the session's default
    // position (its offset belonged to other items); with nothing selected
    // the position stays and the point stands on nothing.
    virtual ErrorCode Refresh(ILayoutCmdTarget* view) = 0;
    // Moves the view's point to `position` of `items` (through the command).
    virtual ErrorCode ChangePosition(ILayoutCmdTarget* view, uint32 position, const UIDList& items) = 0;
    // Sets position, point and bounds (nil: the stored bounds) through
    // the command, with the view's selected items as the command's items.
    virtual ErrorCode ApplyPosition(ILayoutCmdTarget* view, uint32 position, const ZQPoint& point,
                                    const ZQRect* bounds) = 0;
    // The command's setters and the plain getters.
    virtual void SetPositionAndPoint(ILayoutCmdTarget* view, uint32 position, const ZQPoint& point) = 0;
    virtual ZQPoint GetPoint(ILayoutCmdTarget* view) = 0;
    virtual void SetCustomOffset(ILayoutCmdTarget* view, const ZQPoint& offset) = 0;
    virtual void SetBounds(ILayoutCmdTarget* view, const ZQRect& bounds) = 0;
    virtual ZQRect GetBounds(ILayoutCmdTarget* view) = 0;
    // The transform origin at the view's reference point (pasteboard).
    virtual Transform::TransformOrigin GetTransformOrigin(ILayoutCmdTarget* view) = 0;
};

// IID_IITEMREFERENCEPOINTUTILS on the utilities boss.
class IItemReferencePointUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMREFERENCEPOINTUTILS;
    // The point of `items` at `position` in pasteboard coordinates (the
    // centre for a custom point or none; (0, 0) for no items), on the union of
    // their path bounds, which `bounds` receives when given. The last two are
    // kept for callers that pass them; nil is what this host reads.
    virtual ZQPoint GetReferencePoint(uint32 position, const UIDList& items, ZQRect* bounds, int32* unused = nullptr,
                                      const Transform::CoordinateSpace* space = nullptr) = 0;
    // The position of a handle of the items' bounding box; handles count
    // as positions do (0 top left to 8 bottom right); other values: custom.
    virtual uint32 GetPositionOfHandle(uint32 handle) = 0;
    // The handle of a position (-1 for custom or none).
    virtual int32 GetHandleOfPosition(uint32 position) = 0;
};

// IID_IREFERENCEPOINTDRAWUTILS on the utilities boss: the reference-point symbol, a cross in a small
// ring, a fixed size in window pixels wherever the zoom stands.
class IReferencePointDrawUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IREFERENCEPOINTDRAWUTILS;
    // Draws the symbol at the pasteboard point into the drawing's port.
    virtual void DrawReferencePoint(GraphicsData* gd, const ZQPoint& point) = 0;
    // Invalidates the symbol's area at the point (the drawing's
    // invalidation target, else its view); `redraw` is handed on.
    virtual void InvalidateReferencePoint(GraphicsData* gd, const ZQPoint& point, bool16 redraw) = 0;
    // The symbol's area at the point, in pasteboard coordinates.
    virtual ZQRect GetReferencePointBounds(GraphicsData* gd, const ZQPoint& point) = 0;
    // The symbol's area in window pixels around a window point (whole pixels).
    virtual ZQRect GetWindowBounds(const ZQPoint& windowPoint) = 0;
};
QVHOST_PUBLIC_END
