#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Hit testing: which page items lie under a point or inside a small
// rectangle of a view.
//
// A hit-test handler boss (the plug-in's, or a test's) carries the handler
// (IBaseHandler, IID_IBASEHANDLER), its hit rectangle (IBaseSelectionHandlerData,
// IID_IBASESELECTIONHANDLERDATA) and the list it records hits in (IUIDListData, IID_IUIDLISTDATA). The walk
// (class kHitTestDriverBoss, driver interface IID_IHITTESTDRIVER) is set up with the handler and then
// started on each object to test through the object's visit entry (IID_IHITTESTVISIT):
//
//   InterfacePtr<IHitTestDriver> walk(CreateObject2<IHitTestDriver>(kHitTestDriverBoss));
//   walk->Setup(database, handler, 0);
//   handler->InitHandler(&graphicsData, shape);
//   InterfacePtr<IHitTestVisit> entry(shape, IID_IHITTESTVISIT);
//   bool16 hit = entry->Visit(walk);
//   handler->TerminateHandler();
//
// The walk (host choices):
// - It goes front to back. A spread's children are walked in this order:
//   the guide layers of its document layers, top layer first (guides are
//   drawn above everything); then its item layers, top layer first; then,
//   for each page in page order, the layers of the masters the page shows
//   (the applied master first, then the one it is based on, and so on),
//   guides before items, top layer first, each seen through the page as it
//   is drawn. A layer's or a group's children go from the last (front-most)
//   to the first.
// - Each node goes to the handler operation of its kind: spreads to
//   HandleSpread, spread layers (and master layers) to HandleSpreadLayer,
//   rectangles, ellipses, polygons, paths, graphic frames and text frames
//   to HandleSplineItem, groups to HandleGroupItem, guides to
//   HandleGuideItem, placed images to HandleImageItem, a text frame's
//   columns to HandleMultiColumnFrameItem and each column to
//   HandleFrameItem, pages to HandlePage, anything else to
//   HandleUnknownItem.
// - Before it hands a page item (or a layer) to the handler, the walk
//   rejects it by its bounds: an object whose bounds (its children's
//   included, grown by kHitTestSlop window pixels) do not meet the hit
//   rectangle is not visited at all, nor is anything under it. Layers and
//   containers with many children keep a spatial index of them, so a walk
//   over a spread costs about what the items near the rectangle cost. The
//   index is rebuilt after any change of the database.
// - A master layer seen on a page is walked only where the hit rectangle
//   meets that page (master items show clipped to their pages).
// - The walk answers non-zero when the handler answered non-zero. While it
//   does not collect every hit (IBaseVisitor::IsCollectAll), the first child
//   that answers non-zero ends the walk of its siblings.
//
// Coordinates: the hit rectangle and the graphics data's port are in window
// pixels of the view (the graphics data's content-to-window matrix); the
// base handler's SetupHitTestHandlerPort puts the port into the item's inner
// coordinates as the view shows the item.
//
// Main thread only.
#include <cstdint>

#include "doc/main_item_top_data.h"
#include "doc/uid.h"
#include "gfx/graphics_data.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IBaseHandler;
class IBaseVisitor;
class IGraphicsPort;
class IHierarchy;
class IShape;
class IUIDListData;
class IViewPort;

constexpr ClassID kHitTestDriverBoss{11334};
constexpr ZQIID IID_IHITTESTDRIVER{11307};
constexpr ZQIID IID_IBASEHANDLER{11308};
constexpr ZQIID IID_IBASESELECTIONHANDLERDATA{11309};
constexpr ZQIID IID_IHITTESTVISIT{11310};
constexpr ZQIID IID_IPATHHITTEST{5664};
constexpr ZQIID IID_IFRAMEDATA{5837};
constexpr ZQIID IID_IBOUNDSFIRST{11290};
constexpr ZQIID IID_IPAGEITEMTYPEUTILS{11320};
constexpr ZQIID IID_IOWNERITEMUTILS{11311};
constexpr ZQIID IID_IVISIBILITYUTILS{11359};
constexpr ZQIID IID_ISPREADPOINTUTILS{11323};
// Host-chosen (hit testing: 0xF0E600-0xF0E63F).
constexpr ZQIID IID_IHITTESTQUERY{0xF0E601};
constexpr ClassID kNonMarkingPortBoss{0xF0E601};
constexpr ImplementationID kHitTestDriverImpl{0xF0E601};
constexpr ImplementationID kHitTestQueryImpl{0xF0E602};
constexpr ImplementationID kHitTestVisitImpl{0xF0E603};
constexpr ImplementationID kPathHitTestImpl{0xF0E604};
constexpr ImplementationID kFrameDataImpl{0xF0E605};
constexpr ImplementationID kBoundsFirstImpl{0xF0E606};
constexpr ImplementationID kPageItemTypeUtilsImpl{0xF0E607};
constexpr ImplementationID kVisibilityUtilsImpl{0xF0E608};
constexpr ImplementationID kSpreadPointUtilsImpl{0xF0E609};
// Host-chosen.
constexpr ImplementationID kOwnerItemUtilsImpl{211350};

// How far (window pixels) the walk's bounds rejection reaches past an
// object's bounds, and how near a guide the hit rectangle must come.
constexpr ZQReal kHitTestSlop = 3.0;
constexpr ZQReal kGuideHitDistance = 2.0;

// IHitTestDriver::Setup flags.
constexpr uint16 kHitTestCollectAll = 0x1;

// The hit-test query of a port (on the non-marking port's boss): tests of
// the port's current path against a rectangle in view units.
class IHitTestQuery : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHITTESTQUERY;
    // The port's current matrix (user space to view units).
    virtual ZQMatrix GetCurrentMatrix() const = 0;
    // Whether the area the current path fills (non-zero winding, every
    // subpath closed) meets the rectangle. An empty path or rectangle: no.
    virtual bool16 FillHitTest(const ZQRect& rect) const = 0;
    // The same test, for a path that is one rectangle.
    virtual bool16 RectPathHitTest(const ZQRect& rect) const = 0;
    // Whether the current path stroked `lineWidth` user units wide (at
    // least one view unit) meets the rectangle. Open subpaths stay open.
    virtual bool16 StrokeHitTest(const ZQRect& rect, ZQReal lineWidth) const = 0;
};

// A port that keeps the whole graphics state and its path but paints no
// pixels, with the hit-test query; for geometry and hit tests. One reference
// for the caller.
namespace qvh::gfx {
IViewPort* CreateNonMarkingPort();
// Brings the walk's bounds of `spread` (a spread or master spread of `db`)
// up to date: measured whole the first time, and then again only for what
// changed since. A view calls it as it draws a spread, so that the first
// click on a large spread finds the bounds ready instead of measuring every
// item, and each edit's items are measured once, in the frame that shows
// them. Main thread.
void PrepareHitTestBounds(IDataBase* db, UID spread);
} // namespace qvh::gfx

// IID_IBASESELECTIONHANDLERDATA: the hit rectangle of a walk.
class IBaseSelectionHandlerData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IBASESELECTIONHANDLERDATA;
    virtual void SetHitRect(const ZQRect& rect) = 0;
    virtual const ZQRect& GetHitRect() const = 0;
};

// The walk standing on one node. QueryInterface answers the node's
// interface with a reference added; the helper itself is not counted.
class IVisitorHelper {
public:
    virtual IZQUnknown* QueryInterface(ZQIID id) const = 0;
    // The node.
    virtual UIDRef GetNodeRef() const = 0;
    // Whether the node lies on a master shown on a document page (a master
    // layer or an item under one), and that page.
    virtual bool16 IsMasterNode() const = 0;
    virtual UID GetMasterContextPage() const = 0;
    // Whether the spread being walked is a master spread.
    virtual bool16 IsOnMasterSpread() const = 0;

protected:
    ~IVisitorHelper() = default;
};

// The walk.
class IBaseVisitor : public IZQUnknown {
public:
    // The walk collects every hit (no first hit wins).
    virtual bool16 IsCollectAll() const = 0;
    // Walks the children of the helper's node with the walk's handler,
    // front to back; non-zero when a child was hit.
    virtual bool16 WalkChildren(IVisitorHelper* helper) = 0;
    // What an object's visit entry (IID_IHITTESTVISIT) calls: walks `node` (any
    // interface of a spread, spread layer or page item) with the handler.
    virtual bool16 VisitNode(IZQUnknown* node) = 0;
    // The matrix from the inner coordinates of `node` (any interface of it)
    // to window pixels, as the walk shows it now (through the master page
    // while a master is walked).
    virtual ZQMatrix GetInnerToWindowMatrix(IZQUnknown* node) const = 0;
    // The graphics data the handler was given.
    virtual GraphicsData* GetGraphicsData() const = 0;
};

// IID_IHITTESTDRIVER on class 11334.
class IHitTestDriver : public IBaseVisitor {
public:
    static constexpr ZQIID kDefaultIID = IID_IHITTESTDRIVER;
    // The database walked, the handler (the walk keeps a reference) and
    // the flags (kHitTestCollectAll).
    virtual void Setup(IDataBase* database, IBaseHandler* handler, uint16 flags) = 0;
    // How many page items the walk handed to the handler since Setup.
    virtual int32 GetVisitedCount() const = 0;
};

// IID_IHITTESTVISIT on spreads, spread layers and page items: the visit entry.
class IHitTestVisit : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHITTESTVISIT;
    // Walks this object with `visitor`; non-zero on a hit.
    virtual bool16 Visit(IBaseVisitor* visitor) = 0;
};

// What the master treatment of DoHandleSpreadLayer means (host choice):
// 0 master items are not hit; 2 they are; 1 and 3 they are hit only where
// the spread walked is itself a master spread (the items of the master it
// is based on), not on document pages.
enum MasterPageHandlerTreatment : int32 {
    kMasterItemsNotHit = 0,
    kMasterItemsOnMastersOnly = 1,
    kMasterItemsHit = 2,
    kMasterItemsOnMastersOnlyAlt = 3,
};
// 0: a locked layer's items are not hit; 1: they are.
enum LockedLayerTreatment : int32 { kLockedLayersSkipped = 0, kLockedLayersHit = 1 };
// 0: locked items are not hit; 1: they are.
enum LockedItemTreatment : int32 { kLockedItemsSkipped = 0, kLockedItemsHit = 1 };
// The draw orders at which handlers test adornments.
constexpr int32 kAdornmentDrawOrderBeforeItem = 256;
constexpr int32 kAdornmentDrawOrderAfterItem = 16383;

// IID_IBASEHANDLER: the handler. Every Handle operation takes the walk standing on the
// node and the walk, and answers non-zero when the node is hit (or handled)
// and the walk is to stop.
class IBaseHandler : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IBASEHANDLER;
    virtual void InitHandler(GraphicsData* data, IShape* shape) = 0;
    virtual void TerminateHandler() = 0;
    virtual ZQRect GetHandlerIntersectionRect() const = 0;
    virtual GraphicsData* GetHandlerGraphicsDataPtr() const = 0;
    virtual bool16 HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleInlineItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleMultiColumnFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleGuideItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandlePage(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleImageItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleHTMLItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleEPSTextItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleEPSItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandlePICTItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleWMFItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandlePDFItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleWaxAnchoredElementItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleParcelItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleUnknownItem(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HandleAdornments(int32 drawOrder, IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 StandardPageItemHandler(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 StandardLeafNodeHandler(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 HitTestTextOnPath(IShape* shape, int32 drawOrder, GraphicsData* data,
                                     const ZQRect& rect) const = 0;
    virtual bool16 HandleSpreadOMP(IVisitorHelper* helper, IBaseVisitor* visitor) = 0;
    virtual bool16 DoHandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor, int32 masterTreatment,
                                       int32 lockedLayerTreatment) = 0;
    virtual bool16 DoHandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor,
                                      int32 lockedItemTreatment) = 0;
    virtual bool16 IsItemLocked(IShape* shape) const = 0;
    // Host side: the walk the handler is set up with (kept uncounted while
    // the walk lives).
    virtual void SetWalk(IBaseVisitor* walk) = 0;
};

// IID_IPATHHITTEST on spline items: their paths in a port.
class IPathHitTest : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHHITTEST;
    // Appends the item's paths (inner coordinates) to the port's path.
    virtual void PutPathIntoPort(IGraphicsPort* port) const = 0;
    // Whether the rectangle (view units) meets the item's outline as
    // stroked (its stroke weight, the thinnest line when it has none; the
    // outline is hit whether or not a stroke is painted).
    virtual bool16 StrokeHitTest(IGraphicsPort* port, const ZQRect& rect) const = 0;
    // Whether the rectangle meets the fill the item paints (a closed
    // path with a fill colour); false for an item that paints no fill.
    virtual bool16 PaintedFillHitTest(IGraphicsPort* port, const ZQRect& rect) const = 0;
};

class ICommand;
// IID_IFRAMEDATA on spline items: the frame's content.
class IFrameData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFRAMEDATA;
    // Whether the frame is hit anywhere inside (graphic and text frames).
    virtual bool16 IsFillWanted() const = 0;
    // A graphic frame: a frame that holds (or can hold) a placed item
    // rather than text.
    virtual bool16 IsGraphicFrame() const = 0;
    // The frame holds text (a text frame).
    virtual bool16 HasTextContent() const = 0;
    // The frame's content (the placed image, the text columns), 0 for none.
    virtual UID GetContentUID() const = 0;
    // The frame's text kind (`which` is kept as given): 1 for a text
    // frame, whose path cannot be parted within it, 0 otherwise.
    virtual int32 GetTextFrameKind(int32 which) const = 0;
    // Whether the item may hold several paths (every spline item but a
    // text frame).
    virtual bool16 TakesSeveralPaths() const = 0;
    // The command that copies the frame's content to the scrap under
    // `parent`; host choice: a content travels with its frame, so none (nil).
    virtual ICommand* CreateScrapCopyCommand(const UIDRef& parent) = 0;
};

// IID_IBOUNDSFIRST on spline items: test the painted bounds first.
class IBoundsFirst : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IBOUNDSFIRST;
    virtual bool16 TestBoundsFirst() const = 0;
};

// IID_IPAGEITEMTYPEUTILS on the utilities boss: classifications of page items.
class IPageItemTypeUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGEITEMTYPEUTILS;
    // A frame that the hover feedback takes whole when the pointer is
    // over one of its contents (the trait "wholeRollover").
    virtual bool16 IsWholeRolloverFrame(IZQUnknown* item) = 0;
    // A text frame.
    virtual bool16 IsTextFrame(IZQUnknown* item) = 0;
    // The item is drawn from a path geometry (a spline item).
    virtual bool16 IsSplineItem(IZQUnknown* item) = 0;
    // An item whose rollover hands out a tracker of its own kind (the
    // trait "ownRolloverTracker").
    virtual bool16 HasOwnRolloverTracker(IZQUnknown* item) = 0;
    // A group.
    virtual bool16 IsGroup(IZQUnknown* item) = 0;
    // An item that stands for content another object holds (the trait
    // "represented"): that object may draw the item's selection feedback
    // (doc/feedback_owners.h).
    virtual bool16 IsRepresentedItem(IZQUnknown* item) = 0;
    // A text column of a text frame (its multi-column item or a column).
    virtual bool16 IsTextColumn(IZQUnknown* item) = 0;
    // Text set on a path (the trait "textOnPath").
    virtual bool16 IsTextOnPath(IZQUnknown* item) = 0;
    // A container other than a group (the trait "container").
    virtual bool16 IsOtherContainer(IZQUnknown* item) = 0;
    // A hit on the item's content counts as a hit on the item itself
    // (a text frame: its columns).
    virtual bool16 ContentHitIsItemHit(IZQUnknown* itemHierarchy) = 0;
    // Counts the guides among `items` into `*guides` (the other
    // arguments are kept as callers pass them: 0, 0, nil, nil, nil, the
    // counter, nil, nil).
    virtual void CountItemKinds(const UIDList& items, int32_t, int32_t, void*, void*, void*, int32_t* guides, void*,
                                void*) = 0;
    // The item is a ruler guide (no handles, no rollover of its own).
    virtual bool16 IsGuideItem(const UIDRef& item) = 0;
    // The item's points are not edited one by one (a guide: its
    // selected points stand for the whole item).
    virtual bool16 KeepsPointsWhole(IZQUnknown* item) = 0;
    // The item cannot be stepped and repeated (it carries the trait
    // "noRepeat").
    virtual bool16 CannotRepeat(const UIDRef& item) = 0;
    // The item lays out its children itself (trait "flexLayout").
    virtual bool16 IsFlexLayoutItem(const UIDRef& item) = 0;
    // The gaps of the item's layout may be dragged on the page: an
    // unlocked flex layout item. A locked one keeps its spacing.
    virtual bool16 HasEditableFlexGaps(const UIDRef& item) = 0;
    // The item sits inside another page item (a group member, a
    // frame's placed content) rather than on a spread layer. A Shift press
    // with the selection tools takes such an item with the page item that
    // holds it (IOwnerItemUtils).
    virtual bool16 IsNestedItem(IZQUnknown* item) = 0;
    // A group of page items.
    virtual bool16 IsGroupItem(IZQUnknown* item) = 0;
    // A page item drawn from a path of its own (a shape, path, image or
    // text frame); not a group, a guide or a frame's content. (The lock
    // tracker's question.)
    virtual bool16 IsPathItem(IZQUnknown* item) = 0;
    // A graphic frame (an image frame, whose content is placed).
    virtual bool16 IsGraphicFrameItem(IZQUnknown* item) = 0;
    // Placed content of a graphic frame (its image).
    virtual bool16 IsPlacedContent(const UIDRef& item) = 0;
    // The multi-column item of a text frame.
    virtual bool16 IsMultiColumnItem(const UIDRef& item) = 0;

    // How a changed item is invalidated in a layout view. Where the
    // document asks that items inside a parent be invalidated through it:
    // the parent (its shape) is invalidated in place of a changed child.
    virtual bool16 InvalidatesInPlaceOfChildren(IShape* parent) = 0;
    // An item outside any parent (just deleted or not yet placed) still
    // invalidates its own shape.
    virtual bool16 IsDrawnWithoutParent(IHierarchy* item) = 0;
    // The first of the changed items draws in a view although it lies on
    // no spread.
    virtual bool16 IsDrawnOffSpread(IHierarchy* item) = 0;
    // The item invalidates its own shape although the changed items lie
    // on no spread.
    virtual bool16 IsDrawnWithoutSpread(const UIDRef& item) = 0;
};

// IID_IOWNERITEMUTILS on the utilities boss: which item a press on a page item moves.
class IOwnerItemUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IOWNERITEMUTILS;
    // The outermost page item holding `item` (the one on its spread
    // layer), or `item` itself when it lies on a layer; AddRef'd, nil for
    // nil.
    virtual IHierarchy* QueryItemToMove(IHierarchy* item) = 0;
};

// IID_IVISIBILITYUTILS on the utilities boss.
class IVisibilityUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IVISIBILITYUTILS;
    // The item is hidden: it, a group around it or its document layer
    // is hidden. False for a null reference.
    virtual bool16 IsHidden(const UIDRef& item) = 0;
};

// IID_ISPREADPOINTUTILS on the utilities boss.
class IControlView;
class IHierarchy;
class ICommand;
class ISpreadPointUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADPOINTUTILS;
    // The spread of the view's document under `point` (pasteboard
    // coordinates): the first spread of the spread list whose pages' bounds,
    // grown by half the gap between spreads, hold the point; 0 for none, for
    // a view without a document and for a nil view.
    virtual UID GetSpreadUnderPoint(IControlView* view, const ZQPoint& point) = 0;
    // The object that holds `item` for selection purposes (the
    // arguments after it are kept as given): its spread, as IHierarchy with
    // a reference added; nil for nil or an object on no spread.
    virtual IHierarchy* QuerySelectionContainer(IHierarchy* item, void* context, int32 flag) = 0;
    // The spread `item` lies on; UIDRef() for nil or none.
    virtual UIDRef GetItemSpread(IHierarchy* item) = 0;
};

// The host's base of hit-test handlers: every standard operation, and the
// state of one walk that derived handlers read and write.
//
// Standard operations (host choices):
// - HandleSpread and HandleSpreadOMP walk the spread's children.
// - HandleSpreadLayer is DoHandleSpreadLayer(0, 0), which skips hidden
//   layers, master layers the treatment leaves out, and locked layers
//   unless the locked-layer treatment is 1; otherwise it walks the layer.
// - HandleSplineItem is DoHandleSplineItem(0): the item's own test as the
//   direct selection makes it (adornments before; the stroke; a frame with
//   content through its children, which stay recorded; the fill when the
//   frame wants it, then the painted fill; adornments after).
// - Groups, frames and text columns go to StandardPageItemHandler: an item
//   with children is hit through its children (which stay recorded); one
//   without, by its bounds.
// - Placed images and the other leaves go to StandardLeafNodeHandler: the
//   item's bounds.
// - A guide is hit within kGuideHitDistance window pixels of its line.
// - Every item operation first asks the guard: the item's shape, the
//   graphics data's item filter (draw event 10526: hidden items), and
//   IsItemLocked (the item or a group around it is locked).
// - Text on path, owned items and anchored elements: none of the host's
//   items has them; the operations answer 0.
// - HandleAdornments asks the item's adornments of that draw order
//   (doc/adornments.h) whether the hit rectangle meets them.
class BaseHitTestHandlerImpl : public CZQUnknown<IBaseHandler> {
public:
    explicit BaseHitTestHandlerImpl(IZQUnknown* boss);
    ~BaseHitTestHandlerImpl() override;
    BaseHitTestHandlerImpl(const BaseHitTestHandlerImpl&) = delete;
    BaseHitTestHandlerImpl& operator=(const BaseHitTestHandlerImpl&) = delete;

    void InitHandler(GraphicsData* data, IShape* shape) override;
    void TerminateHandler() override;
    ZQRect GetHandlerIntersectionRect() const override { return fHitRect; }
    GraphicsData* GetHandlerGraphicsDataPtr() const override { return fGraphicsData; }
    bool16 HandleSpread(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleInlineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleMultiColumnFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleFrameItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleGroupItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleGuideItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandlePage(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleImageItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleHTMLItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleEPSTextItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleEPSItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandlePICTItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleWMFItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandlePDFItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleTOPItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleOwnedItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleWaxAnchoredElementItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleParcelItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleUnknownItem(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HandleAdornments(int32 drawOrder, IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 StandardPageItemHandler(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 StandardLeafNodeHandler(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 HitTestTextOnPath(IShape* shape, int32 drawOrder, GraphicsData* data, const ZQRect& rect) const override;
    bool16 HandleSpreadOMP(IVisitorHelper* helper, IBaseVisitor* visitor) override;
    bool16 DoHandleSpreadLayer(IVisitorHelper* helper, IBaseVisitor* visitor, int32 masterTreatment,
                               int32 lockedLayerTreatment) override;
    bool16 DoHandleSplineItem(IVisitorHelper* helper, IBaseVisitor* visitor, int32 lockedItemTreatment) override;
    bool16 IsItemLocked(IShape* shape) const override;
    void SetWalk(IBaseVisitor* walk) override { fWalk = walk; }

protected:
    // Reloads the hit rectangle (IID_IBASESELECTIONHANDLERDATA) and the hit list (IID_IUIDLISTDATA) from the boss.
    void InitAssociatedData();
    // Saves the port's state and puts it into the item's inner coordinates
    // as the walk shows it (or under `innerToWindow`).
    void SetupHitTestHandlerPort(IShape* shape);
    void SetupHitTestHandlerPort(const ZQMatrix& innerToWindow);
    // Puts back the state the last setup saved.
    void CleanupHitTestHandlerPort();

    // The walk's port and its hit-test query (nil when the graphics data has none).
    IGraphicsPort* Port() const;
    IHitTestQuery* Query() const;
    // Whether the draw-event dispatcher filters the item out of this walk.
    bool16 IsFilteredOut(IShape* shape) const;
    // The item's painted bounds in window pixels as the walk shows it.
    ZQRect PaintedWindowBounds(IShape* shape) const;
    // Whether the item's bounds, as a rectangle path in its inner
    // coordinates, meet the hit rectangle (the port set up for the item).
    bool16 BoundsHitTest(IShape* shape) const;

    // The hit list: appends, the list's length, and a copy. The item-list
    // data (IID_IUIDLISTDATA) of the boss holds the list; `fHitList` points at it while
    // it is the walk's (nil after a handler took it away).
    void RecordItem(const UIDRef& item);
    void RecordItemIfFirst(const UIDRef& item, IBaseVisitor* visitor);
    int32 HitCount() const;
    IUIDListData* ListData() const;

    GraphicsData* fGraphicsData = nullptr;
    ZQRect fHitRect;
    const UIDList* fHitList = nullptr;
    IShape* fSavedShape = nullptr;   // one reference, the item last handed to InitHandler
    IBaseVisitor* fWalk = nullptr;   // not counted

private:
    bool16 WalkChildrenIfAny(IVisitorHelper* helper, IBaseVisitor* visitor);
    bool16 StandardItemTest(IVisitorHelper* helper, IBaseVisitor* visitor, bool throughChildren);
    int32 fPortDepth = 0;
};
QVHOST_PUBLIC_END
