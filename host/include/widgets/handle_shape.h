#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Selection handles of page items: the handle shape interface (IID_IHANDLESHAPE), the
// bases plug-ins derive their handle shapes from, the path utilities that
// find an item's handle shape, and the handle drawing utility.
//
// A handle shape draws into the port of a drawing's GraphicsData (the
// selection feedback pass of a view, or a non-marking context for geometry):
//
//   InterfacePtr<IHandleShape> shape(Utils<IPathUtils>()->QueryHandleShape(0, itemRef));
//   if (shape) shape->DrawHandleShape(&gd, concreteSelection, nullptr, 0);
//
// Coordinates: the port's current matrix when a shape is asked to draw is
// the drawing's content (pasteboard) to window matrix; a shape moves it to
// the item's inner coordinates itself (TransformFromRoot) and restores the
// port before it returns. Handle squares are sized in window pixels, so they
// look the same at every zoom; outlines are hairlines.
//
// Host shapes (the classes below, on the page item bosses):
// - every page item that carries IHandleShape gets the rectangle form: its
//   bounding box (path bounds) outlined, eight filled handle squares of side
//   kHandleSize on its corners and edge middles, in the colour of its layer;
// - items with paths (rectangles, ovals, polygons, paths, graphic and text
//   frames) also carry the path form under IID_IPATHHANDLESHAPE: the paths
//   outlined and, while points are selected, a square on every anchor point
//   (filled when selected, hollow otherwise) and a small centre point;
// - both draw the item's other shapes after their own: its text wrap's and
//   text insets' (IID_ISTANDOFFHANDLESHAPE, IID_ITEXTINSETHANDLESHAPE on the
//   item) and, while points are selected, its content's clipping path
//   (IID_ICLIPHANDLESHAPE on its children); their painted bounds count in
//   the item's.
// The plug-in may give a class its own shapes through its resources.
//
// Main thread only.
#include <vector>

#include "doc/page_item.h"
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "sel/layout_target.h"  // PointSelector
#include "tracking/interaction_tunables.h"

struct GraphicsData;
class IControlView;
class IGraphicsPort;
class IRasterPort;
class ITracker;

constexpr ZQIID IID_IHANDLESHAPE{5835};
// The path form of an item's handles (direct selection, path points).
// Host-chosen (handle shapes: 0xF03D00-0xF03DFF).
constexpr ZQIID IID_IPATHHANDLESHAPE{0xF03D01};
// The handle shapes a page item carries besides its own: the clipping path
// of a placed graphic, the text wrap and the text insets of a frame.
constexpr ZQIID IID_ICLIPHANDLESHAPE{0xF03D02};
constexpr ZQIID IID_ISTANDOFFHANDLESHAPE{0xF03D03};
constexpr ZQIID IID_ITEXTINSETHANDLESHAPE{0xF03D04};
constexpr ZQIID IID_IPATHUTILS{11321};
constexpr ZQIID IID_IHANDLEDRAWINGUTILS{23043};

constexpr ImplementationID kRectHandleShapeImpl{0xF03D01};
constexpr ImplementationID kPathHandleShapeImpl{0xF03D02};
constexpr ImplementationID kPathUtilsImpl{0xF03D03};
constexpr ImplementationID kHandleDrawingUtilsImpl{0xF03D04};

// The side of a handle square (window pixels), and how far the painted
// handles reach beyond an item's box on every side.
constexpr ZQReal kHandleReach = kHandleSize / 2 + 1;
// Half the side of the square drawn on a path's anchor point (window
// pixels): within kHandleReach of the point.
constexpr ZQReal kAnchorHalfSize = 3.0;

// The handle kind (a PointSelector's first field) of a page item's box
// handles: a hit on one of the eight squares round the box names it
// (kBoxHandleKind, its handle number, 1). Kind -1 is taken by a frame's
// extra handles (its index 1 the handle of overset text), whose indexes 0,
// 1, 10 and 11 the layout treats as special handles that presses and
// touches leave alone; -3, -5, -6, -7 and -10 to -12 name other handles.
// -2 names nothing else, so a box handle is never mistaken for one of them.
constexpr int32 kBoxHandleKind = -2;

// The handle points of a rectangle (or the corners of a quadrilateral), as
// the resize trackers and handle shapes number them.
namespace HandlePoints {
enum PointIndex : int32 {
    kTopMiddle = 0,
    kLeftMiddle = 1,
    kBottomMiddle = 2,
    kRightMiddle = 3,
    kLeftTop = 4,
    kRightTop = 5,
    kRightBottom = 6,
    kLeftBottom = 7,
    kCenter = 8,
};
// The plain loop index 0-8 as a point index (the same numbers).
constexpr PointIndex IndexToPointIndex(int32 i) { return static_cast<PointIndex>(i); }
constexpr bool IsMiddle(PointIndex p) { return p <= kRightMiddle; }
// The point of `r` that `p` names; (0, 0) for an index outside 0-8.
ZQPoint GetPoint(const ZQRect& r, PointIndex p);
} // namespace HandlePoints

// The x scale of a matrix: the length of its x axis.
inline ZQReal MatrixXScale(const ZQMatrix& m) { return std::sqrt(m.a * m.a + m.b * m.b); }

class IHandleShape : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHANDLESHAPE;
    // The shape's outline and handles in the colour of the item's layer,
    // unless HandlesDisabled. `concreteSelection` (any interface of the
    // selection drawing, or nil) and `pathPoints` (its path-point selection,
    // or nil) say what is selected; `flags` are the drawing's.
    virtual void DrawHandleShape(GraphicsData* gd, IZQUnknown* concreteSelection, IZQUnknown* pathPoints,
                                 uint32 flags) = 0;
    // The outline alone (the rollover of a path).
    virtual void DrawControlPointPath(GraphicsData* gd, uint32 flags) = 0;
    // Whether `windowRect` (window pixels) touches a badge of the item,
    // a handle or the outline; a hit on a handle fills `selector`
    // (kBoxHandleKind, the handle's number, 1), one on a badge as the badge
    // names it, with the badge's class in its fourth field.
    virtual bool16 HitTest(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector, bool16 pathOnly) = 0;
    // The window area the handles paint under `pasteboardToWindow`: the
    // outline's box grown by kHandleReach and rounded outwards; empty for an
    // item without geometry.
    virtual ZQRect GetPaintedHandleBounds(const ZQMatrix& pasteboardToWindow) = 0;
    // Marks GetPaintedHandleBounds of the drawing's matrix for
    // painting again, through the data's invalidation target (else its view).
    virtual void Inval(GraphicsData* gd, const ClassID& changeClass, int32 value) = 0;
    // The tracker a press at `pasteboardPoint` on the handle `selector`
    // starts, set up with `view`, with the only reference; nil when the shape
    // has no tracker for it. `flags` are the press's selection-iterate flags.
    // A selector that names a badge of the item (its fourth field the badge's
    // class) gets the badge's tracker.
    // An anchor point of the item's paths ((path, point, kAnchorPoint), as
    // the path form's HitTest names it) or one of its segments ((path,
    // segment, kSegment)) answers the path-point drag
    // (tracking/path_point_tracking.h).
    virtual ITracker* QueryTracker(IControlView* view, const ZQPoint& pasteboardPoint, int32 flags,
                                   const PointSelector& selector) = 0;
    // The handles, the outline, in the item's inner coordinates
    // (the port already transformed and coloured).
    virtual void DrawHandlesImmediate(GraphicsData* gd, IZQUnknown* concreteSelection, uint32 flags) = 0;
    virtual void DrawPathImmediate(GraphicsData* gd, uint32 flags) = 0;
    // The hit tests of the handles and of the outline.
    virtual bool16 HitTestHandlesImmediate(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector) = 0;
    virtual bool16 HitTestPathImmediate(GraphicsData* gd, const ZQRect& windowRect) = 0;
    // The port's colour for the handles of layer `layer` (a spread
    // layer's UID; 0: none).
    virtual void SetHandleColor(GraphicsData* gd, UID layer) = 0;
    // Adds the centre point's path (path form only).
    virtual void CreateCenterAnchorPath(GraphicsData* gd) = 0;
    // Adds the outline to the port's current path, inner coordinates.
    virtual void CreateControlPath(GraphicsData* gd) = 0;
};

// The base of every handle shape: the drawing order of DrawHandleShape, the
// painted bounds, the invalidation, the layer colour and the hit tests on
// window rectangles. Its boss is the page item.
class CHandleShape : public CZQUnknown<IHandleShape> {
public:
    explicit CHandleShape(IZQUnknown* boss) : CZQUnknown(boss) {}

    void DrawHandleShape(GraphicsData* gd, IZQUnknown* concreteSelection, IZQUnknown* pathPoints,
                         uint32 flags) override;
    void DrawControlPointPath(GraphicsData* gd, uint32 flags) override;
    bool16 HitTest(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector, bool16 pathOnly) override;
    ZQRect GetPaintedHandleBounds(const ZQMatrix& pasteboardToWindow) override;
    void Inval(GraphicsData* gd, const ClassID& changeClass, int32 value) override;
    // The path-point drag for an anchor of an item with paths; nil for any
    // other handle.
    ITracker* QueryTracker(IControlView* view, const ZQPoint& pasteboardPoint, int32 flags,
                           const PointSelector& selector) override;
    void DrawHandlesImmediate(GraphicsData* gd, IZQUnknown* concreteSelection, uint32 flags) override;
    void DrawPathImmediate(GraphicsData* gd, uint32 flags) override;
    bool16 HitTestHandlesImmediate(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector) override;
    bool16 HitTestPathImmediate(GraphicsData* gd, const ZQRect& windowRect) override;
    void SetHandleColor(GraphicsData* gd, UID layer) override;
    void CreateCenterAnchorPath(GraphicsData*) override {}
    void CreateControlPath(GraphicsData* gd) override;

    // Whether `windowRect` meets one of the item's badges (its adornment
    // handle shapes, drawn with the handles and over them); a hit fills
    // `selector` as the badge names it, its fourth field the badge's class.
    bool16 HitTestBadges(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector);
    // Whether the handles are not drawn for this drawing: the item is gone
    // from its database, or the drawing has no port.
    virtual bool16 HandlesDisabled(GraphicsData* gd, uint32 flags);
    // Concatenates the item's inner-to-pasteboard matrix to the port's
    // matrix; false when the item has no transform (the port is unchanged).
    bool TransformFromRoot(IGraphicsPort* port) const;
    // The item's box (path bounds, inner coordinates); empty without one.
    ZQRect InnerBounds() const;
    // The item's inner coordinates to the pasteboard.
    ZQMatrix InnerToPasteboard() const;
    // The item as a reference, and the spread layer it lies on (0: none).
    UIDRef ItemRef() const;
    UID LayerUID() const;
    // The points of the handle squares DrawHandlesImmediate draws, in inner
    // coordinates.
    virtual std::vector<ZQPoint> HandlePointsInner() const;
};

// The rectangle form: the box and eight handles.
class CRectHandleShape : public CHandleShape {
public:
    using CHandleShape::CHandleShape;
};

// The path form: the item's paths (its box when it has none) and, while the
// drawing's concrete selection selects points (its IPathPointSelection is
// in path-selection mode), a square on every anchor point, filled when the
// point is selected and hollow (white inside) when it is not (the wrap's and
// the insets' points show, filled, whenever their paths do). The same base shows the other paths of an item:
// its text wrap (the box grown by the wrap's offsets, doc/text_wrap.h) and
// its text insets (the box shrunk by them), as the kind it is made with says.
class PathHandleShape : public CHandleShape {
public:
    enum PathKind { kItemPaths, kStandOffPath, kTextInsetPath };
    explicit PathHandleShape(IZQUnknown* boss, PathKind kind = kItemPaths) : CHandleShape(boss), fKind(kind) {}
    void CreateControlPath(GraphicsData* gd) override;
    // The outline of a path of many thousand points: a raster port draws
    // it whole at the device's resolution; other ports are given it in runs
    // of at most kStrokeRun segments (a stroke's cost grows faster than its
    // length, and such a path would take seconds as one stroke).
    void DrawPathImmediate(GraphicsData* gd, uint32 flags) override;
    static constexpr size_t kStrokeRun = 512;
    void DrawHandlesImmediate(GraphicsData* gd, IZQUnknown* concreteSelection, uint32 flags) override;
    void CreateCenterAnchorPath(GraphicsData* gd) override;
    std::vector<ZQPoint> HandlePointsInner() const override;
    ZQRect GetPaintedHandleBounds(const ZQMatrix& pasteboardToWindow) override;
    bool16 HitTestPathImmediate(GraphicsData* gd, const ZQRect& windowRect) override;
    // The item's own paths name the anchor hit by its path and index
    // (path, point, kAnchorPoint); the other kinds number their handles as
    // the base does.
    bool16 HitTestHandlesImmediate(GraphicsData* gd, const ZQRect& windowRect, PointSelector* selector) override;
    ITracker* QueryTracker(IControlView* view, const ZQPoint& pasteboardPoint, int32 flags,
                           const PointSelector& selector) override;

    struct Path {
        std::vector<ZQPathPoint> points;
        bool open = false;
    };
    // The paths the shape shows, in inner coordinates.
    std::vector<Path> ControlPaths() const;

private:
    PathKind fKind;
};

// IID_IPATHUTILS on the utilities boss.
class IPathUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHUTILS;
    // The handle shape of `item`, a reference added: with `pathForm`
    // its path form when it has one, else its IHandleShape; nil when it has
    // neither.
    virtual IHandleShape* QueryHandleShape(bool16 pathForm, const UIDRef& item) = 0;
    // The same for the page item that `item` (any of its interfaces)
    // belongs to; nil for nil.
    virtual IHandleShape* QueryItemHandleShape(bool16 pathForm, IZQUnknown* item) = 0;
    // The cursor index of a handle of the selection box (the point
    // index, turned by the octants the item's transform rotates it when
    // `transform` is given); -1 for a selector that names no handle.
    virtual int32 GetHandleCursorIndex(const PointSelector& selector, IZQUnknown* transform) = 0;
    // Whether the item can be selected point by point rather than only
    // as a whole (it has path geometry and is no guide).
    virtual bool16 IsPointSelectable(const UIDRef& item) = 0;
    // Narrows `pointItems` (items with selected points) to the items
    // that still exist in their database; `targetItems` (the layout
    // target's) is read only.
    virtual void NarrowPointItems(const UIDList& targetItems, UIDList* pointItems) = 0;
    // Whether `selectors` hold every anchor of every path of the item.
    virtual bool16 CoversWholeItem(IPathGeometry* geometry, const std::vector<PointSelector>& selectors) = 0;
    // Whether `selectors` hold every anchor of path `path`.
    virtual bool16 CoversWholePath(IPathGeometry* geometry, int32 path, const std::vector<PointSelector>& selectors) = 0;
};

namespace qvh {
// Whether the painted area of `pathForm` holds that of `rectForm` under
// every matrix: both are the host's own forms of one item (the path form's
// box is the rectangle form's grown by the item's control points, and both
// add the same other shapes). Marking the path form alone then marks the
// area of both.
bool PathFormCoversRectForm(IHandleShape* rectForm, IHandleShape* pathForm);
// Draws the squares of a path's anchor points at window points (the port's
// matrix the identity, its colour the layer's): a selected anchor filled in
// the port's colour, an unselected one white inside an edge of that colour,
// each square of half-side kAnchorHalfSize round the rounded-down point.
void DrawAnchorSquares(IGraphicsPort* port, const std::vector<ZQPoint>& selected,
                       const std::vector<ZQPoint>& unselected);
} // namespace qvh

// IID_IHANDLEDRAWINGUTILS on the utilities boss: handle squares added to a port's current path
// (window pixels: the callers set the identity matrix first).
class IHandleDrawingUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHANDLEDRAWINGUTILS;
    // One square of half-size `halfSize` centred on floor(point).
    virtual void AddHandle(IGraphicsPort* port, const ZQPoint& windowPoint, ZQReal halfSize) = 0;
    // The squares of side `size` at the eight handle points of `box`
    // under `innerToWindow`, each centred on the rounded-down point.
    virtual void AddRectHandles(IRasterPort* raster, IGraphicsPort* port, const ZQMatrix& innerToWindow,
                                const ZQRect& box, ZQReal size, int32 flags) = 0;
};
QVHOST_PUBLIC_END
