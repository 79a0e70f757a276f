#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Data interfaces of command bosses: a caller creates a command, sets its
// data and item list, and processes it.
//
// Host commands and the data they read:
//   802 kShowActiveLayerCmdBoss  IID_ILAYOUTCMDDATA (document); item list: the layer. Makes
//       it the document's active layer (773) and tells the document's
//       observers (protocol 773); the layer's visibility is left alone.
//   kSetSpreadCmdBoss       IID_ILAYOUTCMDDATA (document, view); item list: the spread
//       (or master spread). Makes it the document's current spread and, with
//       a view, the view's current spread.
//   kSetPageCmdBoss         IID_ILAYOUTCMDDATA, IID_IUIDDATA (the page), IID_IBOOLDATA (a flag the
//       caller passes, kept for the view); item list: the page's spread. As
//       kSetSpreadCmdBoss for the page's spread; the page must belong to it.
//   kNewPageCmdBoss         IID_INEWPAGECMDDATA, IID_IAPPLYMASTERCMDDATA, optional 1373. Inserts pages into
//       a spread; afterwards its item list holds the new pages.
//   kMoveCmdBoss           IID_IMOVECMDDATA; item list: page items. Moves them.
//   kNewMasterSpreadCmdBoss 5123. Inserts a master spread into the
//       document's master-spread list; afterwards its item list holds it.
//   kTransformPageItemsCmdBoss  11304 (the transform), IID_IBOUNDSCONSTRAINTCMDDATA (kept);
//       item list: pages and page items. Transforms them.
//   kSetFillColorCmdBoss         IFillColorCmdData; item list: page items.
//   kZoomCmdBoss            IID_IZOOMCMDDATA (view, scale, point, option, flag).
//       Zooms the view to the scale and centres it on the point.
//   24330 kFitSpreadInViewCmdBoss  IID_ILAYOUTCMDDATA (document, view), IID_IUIDDATA (a page).
//       Zooms the view so that the page's spread fills it, and centres it.
//   The view commands change no document: they are not recorded for undo.
#include "doc/doc_utils.h"
#include "doc/document.h"
#include "doc/page_item.h"
#include "doc/uid.h"
#include "ids/host_iids.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class ICommand;
class IControlView;

// The part of a layout view's state that host commands set. A layout view's
// control data derives its interface from this one, so a command that is
// handed the view (ILayoutCmdData) can make a spread current in it. The three
// operations are the first three of the control data, in its order (the fit
// mode comes before the spread), so deriving keeps the control data's order.
class ILayoutCmdTarget : public IZQUnknown {
public:
    virtual void SetViewFlags(uint32 flags) = 0;
    virtual uint32 GetViewFlags() const = 0;
    virtual void SetSpread(const UIDRef& spread, bool16 resetSelection, bool16 markKind) = 0;
};

// IID_IINTDATA
class IIntData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IINTDATA;
    virtual void Set(int32_t value) = 0;
    virtual int32_t GetInt() const = 0;
};

// IID_IBOOLDATA: a 16-bit value, usually a yes/no flag.
class IBoolData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IBOOLDATA;
    virtual void Set(bool16 value) = 0;
    virtual bool16 GetBool() const = 0;
};

// IID_IUIDDATA: one object. (IID_ILAYOUTCMDDATA is the layout command data, not this interface,
// although one caller names it IID_IUIDDATA.)
class IUIDData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IUIDDATA;
    virtual void Set(const UIDRef& ref) = 0;
    virtual void Set(IDataBase* database, UID uid) = 0;
    virtual UIDRef GetRef() const = 0;
    virtual UID GetUID() const = 0;
};

// IID_ILAYOUTCMDDATA: which document (and which view) a layout command acts on.
class ILayoutCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTCMDDATA;
    // `view` may be nil; it is held without a reference (the command is
    // processed while the caller holds the view).
    virtual void Set(const UIDRef& document, ILayoutCmdTarget* view) = 0;
    virtual UIDRef GetDocument() const = 0;
    virtual ILayoutCmdTarget* GetLayoutControlData() const = 0;
};

// IID_IUIDLISTDATA: a list of objects.
class IUIDListData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IUIDLISTDATA;
    virtual void Set(const UIDList& list) = 0;
    virtual IDataBase* GetDataBase() const = 0;
    virtual UIDRef GetRef(int32_t index) const = 0;
    virtual const UIDList* GetItemList() const = 0;
};

// Where new pages take their size (IID_INEWPAGECMDDATA's last argument).
enum PageSizeChoice : int32_t {
    kZQPageSizeDefault = 0,   // the document's page setup
    kZQPageSizeNeighbor = 1,  // the page before the insertion point (the first page when inserting at 0)
};

// IID_INEWPAGECMDDATA: insert `count` pages into `spread` before page `position` (at the end
// for a position past the last page). The two zero arguments callers pass
// are kept and change nothing.
class INewPageCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_INEWPAGECMDDATA;
    virtual void Set(const UIDRef& spread, int32_t count, int32_t position, int32_t reserved1, int32_t reserved2,
                     PageSizeChoice size) = 0;
    virtual UIDRef GetSpread() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual int32_t GetPosition() const = 0;
    virtual PageSizeChoice GetPageSizeChoice() const = 0;
};

// IID_IAPPLYMASTERCMDDATA: the master the new pages get (a null UID: none); `pageIndex` 0 applies
// the master's page matching each new page's side, i.e. page index modulo
// the master's page count.
class IApplyMasterCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IAPPLYMASTERCMDDATA;
    virtual void Set(const UIDRef& master, int32_t pageIndex) = 0;
    virtual UIDRef GetMaster() const = 0;
    virtual int32_t GetPageIndex() const = 0;
};

// IID_IPAGELAYOUTPOLICYCMDDATA: the layout policy of new pages.
class IPageLayoutPolicyCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGELAYOUTPOLICYCMDDATA;
    virtual void Set(int32_t policy) = 0;
    virtual int32_t GetLayoutPolicy() const = 0;
    virtual bool16 IsSet() const = 0;
};

// IID_IMOVECMDDATA: the offset of a move, in pasteboard units, and a flag callers pass
// (kept; host choice: it changes nothing).
class IMoveCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMOVECMDDATA;
    virtual void Set(const ZQPoint& offset, bool16 flag) = 0;
    virtual ZQPoint GetOffset() const = 0;
    virtual bool16 GetFlag() const = 0;
};

class IFillColorCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFILLCOLORCMDDATA;
    virtual void Set(const ItemColor& color) = 0;
    virtual ItemColor GetColor() const = 0;
};

// IID_INEWMASTERSPREADCMDDATA: a master spread of `pagesPerSpread` pages (1 to 10) inserted into the
// master-spread list of `document` (the document's UIDRef: its database and
// root) before the master at `position`; a position before the first is the
// first place, one past the last the end. The new master is
// based on no master, its pages have the document's page size and lie left
// to right, and its name is the first free one of "A", "B", ..., "Z", "AA",
// "AB", ... (a gap left by a removed master is filled first).
class INewMasterSpreadCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_INEWMASTERSPREADCMDDATA;
    virtual void Set(const UIDRef& document, int32_t pagesPerSpread, int32_t position) = 0;
    virtual UIDRef GetDocument() const = 0;
    virtual int32_t GetPagesPerSpread() const = 0;
    virtual int32_t GetPosition() const = 0;
};

// What the transform command data is made of.
namespace Transform {

// A coordinate space: the coordinates of `kind` (CoordinateSpaceKind,
// doc/doc_utils.h: 0 the pasteboard, 1 an item's parent, 2 the item's inner
// coordinates, 3 its spread), then mapped by `matrix`. Kinds 1 to 3 are
// taken for each item a command changes.
struct CoordinateSpace {
    int32_t kind = kPasteboardSpace;
    ZQMatrix matrix;
    friend bool operator==(const CoordinateSpace&, const CoordinateSpace&) = default;
};
inline CoordinateSpace PasteboardCoordinates() { return {kPasteboardSpace, {}}; }
inline CoordinateSpace ParentCoordinates() { return {kParentSpace, {}}; }
inline CoordinateSpace InnerCoordinates() { return {kInnerSpace, {}}; }
inline CoordinateSpace SpreadCoordinates() { return {kSpreadSpace, {}}; }

// The point a transform keeps fixed: `point` in `space`. With an item-relative
// space each item has its own origin (the inner space's (0, 0): each item
// turns or scales about its own inner origin). A translation moves every
// point alike, whatever the origin.
struct TransformOrigin {
    CoordinateSpace space;
    ZQPoint point;
    friend bool operator==(const TransformOrigin&, const TransformOrigin&) = default;
};

// The transformation itself, and two flags callers pass (kept; host choice:
// they change nothing).
struct TransformValue {
    ZQMatrix matrix;
    uint32_t flag1 = 0, flag2 = 0;
    friend bool operator==(const TransformValue&, const TransformValue&) = default;
};

} // namespace Transform

// 11304 (IID_ITRANSFORMCMDDATA): the transform of kTransformPageItemsCmdBoss.
// The value's matrix is applied in `space` about the origin: a point p of the
// space goes to (p - o) * matrix + o, o being the origin in that space. Host
// choice for `mode`: callers pass 2 (and 0); both apply the value to each
// item as it stands. Any other mode is refused. Unset, the data is the
// identity in the pasteboard space with mode 2 (the command changes nothing).
class ITransformCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRANSFORMCMDDATA;
    virtual void Set(const Transform::CoordinateSpace& space, const Transform::TransformOrigin& origin,
                     const Transform::TransformValue& value, int32_t mode) = 0;
    virtual Transform::CoordinateSpace GetCoordinateSpace() const = 0;
    virtual Transform::TransformOrigin GetOrigin() const = 0;
    virtual Transform::TransformValue GetValue() const = 0;
    virtual int32_t GetMode() const = 0;
};

// IID_IBOUNDSCONSTRAINTCMDDATA on commands that move or resize items: a constraint on the items'
// bounds. A constraint kind, the object whose bounds constrain
// the items (nil for none) and the coordinate space they are measured in.
// Callers of the transform command pass kind 0 without an object (no
// constraint); the transform command keeps the data and constrains nothing.
class IBoundsConstraintCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IBOUNDSCONSTRAINTCMDDATA;
    virtual void Set(int32_t kind, const UIDRef* owner, const Transform::CoordinateSpace& space) = 0;
    virtual int32_t GetKind() const = 0;
    // UIDRef::gNull without one.
    virtual UIDRef GetOwner() const = 0;
    virtual Transform::CoordinateSpace GetCoordinateSpace() const = 0;
    // The rectangle that constrains `item` (in the inner coordinates of
    // `owner`, which it sets) and how: 0 none, 1 the item's bounds must
    // overlap it, 2 they must lie within it. Host choice: kind 3, which the
    // resize trackers pass, keeps the item on its spread's pasteboard
    // (SpreadPasteboardBounds, doc/document.h: the spread's pages' box grown
    // by the document's pasteboard margins; kind 2 with the spread as owner;
    // 0 for a spread without pages); every other kind constrains nothing.
    virtual int32_t GetConstraint(const UIDRef& item, ZQRect& rect, UIDRef& owner) const = 0;
};
// How far a spread's pasteboard reaches beyond its pages on every side in a
// document that keeps the default margins.
constexpr ZQReal kPasteboardMargin = 500.0;
static_assert(kPasteboardMargin == kDefaultPasteboardMargins.x && kPasteboardMargin == kDefaultPasteboardMargins.y);

// ---- resizing, and commands made of commands

// 11304 kResizeCmdBoss (a command class; 11304 is also the transform data's
// interface ID, another space): data IID_IRESIZECMDDATA, bounds constraint IID_IBOUNDSCONSTRAINTCMDDATA (kept);
// item list: page items, or one page. Resizes the items' common bounds, as
// the space measures them (the inner space: each item's own path bounds;
// the pasteboard: the union of the items' path bounds), to the
// description's width and height (their magnitudes: a flip is the transform
// command's), keeping the origin's point where it is (IResizeCmdData says
// whether the items' content scales too). A page keeps its
// place on the pasteboard but for what the origin asks; its items stay.
// Refused (nothing changes): bounds of no width or height, a size that is
// not finite or below 1e-6, an unknown space.
constexpr ClassID kResizeCmdBoss{11304};
constexpr ZQIID IID_IRESIZECMDDATA{11287};
// kCompoundCmdBoss: processes the commands of its list (IID_ICOMMANDLISTDATA) in order as one step,
// named by the first; the first failure stops it and undoes what it did.
constexpr ClassID kCompoundCmdBoss{4119};
constexpr ZQIID IID_ICOMMANDLISTDATA{4111};
// Host-chosen (210120-210129).
constexpr ImplementationID kResizeCmdImpl{210120};
constexpr ImplementationID kResizeCmdDataImpl{210121};
constexpr ImplementationID kCompoundCmdImpl{210122};
constexpr ImplementationID kCommandListDataImpl{210123};

namespace Transform {
// What a resize makes of the bounds: `value1` the width and `value2` the
// height in `space`; `flags` are what callers pass (kept; host choice: the
// resize command reads only the values).
struct ResizeValue {
    CoordinateSpace space;
    uint32_t flags[5] = {0, 0, 0, 0, 0};
    ZQReal value1 = 0.0, value2 = 0.0;
    friend bool operator==(const ResizeValue&, const ResizeValue&) = default;
};
} // namespace Transform

class IResizeCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRESIZECMDDATA;
    // `reserved` and `flag` are kept and change nothing.
    virtual void Set(const Transform::CoordinateSpace& space, int32_t reserved, const Transform::TransformOrigin& origin,
                     const Transform::ResizeValue& value, bool16 flag) = 0;
    virtual Transform::CoordinateSpace GetCoordinateSpace() const = 0;
    virtual Transform::TransformOrigin GetOrigin() const = 0;
    virtual Transform::ResizeValue GetValue() const = 0;
    virtual bool16 GetFlag() const = 0;
    // Host side: whether what lies inside the items (a frame's picture or
    // text, a stroke's weight) scales with them. Not by default: an item
    // with paths takes the new size in its paths and keeps its transform,
    // so a frame's content keeps its size and place; with it, and for
    // groups, the items' transforms take the change.
    virtual void SetScalesContent(bool16 scales) = 0;
    virtual bool16 ScalesContent() const = 0;
};

class ICommandListData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICOMMANDLISTDATA;
    // Appends the command (a reference is taken).
    virtual void Append(ICommand* command) = 0;
    virtual int32_t Length() const = 0;
    // Borrowed; nil out of range.
    virtual ICommand* GetCommand(int32_t index) const = 0;
};

// ---- view commands

// Their classes and data (the numbers callers use), and the host-chosen
// numbers of their implementations (0xF07000-0xF070FF).
constexpr ClassID kZoomCmdBoss{1607};
constexpr ClassID kFitSpreadInViewCmdBoss{24330};
// Two more fit modes of a view (data IID_IFITCMDDATA): the page at the view's centre,
// and every spread of the document.
constexpr ClassID kFitPageCmdBoss{1608};
constexpr ClassID kFitAllCmdBoss{1609};
constexpr ZQIID IID_IZOOMCMDDATA{1565};
constexpr ZQIID IID_IFITCMDDATA{1566};
constexpr ZQIID IID_IPOINTDATA{4118};

constexpr ImplementationID kZoomCmdImpl{0xF07001};
constexpr ImplementationID kZoomCmdDataImpl{0xF07002};
constexpr ImplementationID kFitSpreadInViewCmdImpl{0xF07003};
constexpr ImplementationID kPointDataImpl{0xF07004};
// The data IID_IFITCMDDATA of the commands that fit something into a view.
constexpr ImplementationID kFitCmdDataImpl{0xF07005};
constexpr ImplementationID kFitPageCmdImpl{0xF07006};
constexpr ImplementationID kFitAllCmdImpl{0xF07007};

// IID_IZOOMCMDDATA: zoom `view` to `scale` (1.0 is 100%) with `point` (content
// coordinates) at its centre. `option` and `flag` are what callers pass
// (kept; host choice: they change nothing). The view is held without a
// reference (the command is processed while the caller holds the view).
class IZoomCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IZOOMCMDDATA;
    virtual void Set(IControlView* view, ZQReal scale, const ZQPoint& point, uint16 option, int32_t flag) = 0;
    virtual IControlView* GetView() const = 0;
    virtual ZQReal GetScale() const = 0;
    virtual ZQPoint GetPoint() const = 0;
    virtual uint16 GetOption() const = 0;
    virtual int32_t GetFlag() const = 0;
};

// IID_IFITCMDDATA: the view a fit command acts on (held without a reference).
class IFitCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFITCMDDATA;
    virtual void Set(IControlView* view) = 0;
    virtual IControlView* GetView() const = 0;
};

// IID_IPOINTDATA: one point.
class IPointData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPOINTDATA;
    virtual void Set(const ZQPoint& point) = 0;
    virtual ZQPoint GetPoint() const = 0;
};
QVHOST_PUBLIC_END
