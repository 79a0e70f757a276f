#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What spreads, pages, layers and page items offer: their place in the
// hierarchy, their geometry and transform, and the data of each item kind.
//
// Item kinds and their classes: "rect" kRectangleItemBoss, "ellipse"
// kOvalItemBoss, "polygon" kPolygonItemBoss, "path" kPathItemBoss (a graphic
// line or open or closed path), "group" kGroupItemBoss, "image"
// kImageFrameBoss (a graphic frame whose one child, kImageItemBoss, is the
// placed image), "text" kTextFrameBoss (a text frame whose one child,
// kMultiColumnItemBoss, holds one kColumnFrameBoss per column), "guide"
// kGuideItemBoss.
#include <string>
#include <vector>
#include "doc/database.h"
#include "ids/host_iids.h"
#include "runtime/geometry.h"

// IID_IHIERARCHY: an object's place in the tree spread > spread layer > item > child.
class IHierarchy : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IHIERARCHY;
    virtual IHierarchy* QueryChild(int32_t index) const = 0;   // a reference added
    virtual UID GetChildUID(int32_t index) const = 0;          // kInvalidUID out of range
    virtual int32_t GetChildCount() const = 0;
    virtual IHierarchy* QueryParent() const = 0;               // a reference added
    virtual UID GetParentUID() const = 0;
    // The top of the object's hierarchy (for a page item its spread; an
    // object without a parent answers itself).
    virtual UID GetRootUID() const = 0;
    // The spread layer the object lies on (kInvalidUID for spreads, pages and layers themselves).
    virtual UID GetLayerUID() const = 0;
    // The spread the object belongs to (a spread answers itself).
    virtual UID GetSpreadUID() const = 0;
    // The index of `child` among the children, -1 when it is not one.
    virtual int32_t GetChildIndex(UID child) const = 0;
    // Host side: edits of the tree (each PreDirties this object).
    virtual void AddChild(UID child, int32_t index = -1) = 0;
    virtual void RemoveChild(UID child) = 0;
    virtual void SetParent(UID parent) = 0;
};

// IID_IGEOMETRY (also called IID_IPAGEITEM): bounds in the object's inner coordinates.
// Bounds kind 0 is the stroke bounding box (what is painted: the path grown by
// half the stroke weight); kind 1 is the path bounding box (the geometry).
class IGeometry : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGEOMETRY;
    virtual ZQRect GetStrokeBoundingBox() const = 0;                 // kind 0
    virtual ZQRect GetPathBoundingBox() const = 0;                   // kind 1
    // Under a matrix: the box of the inner bounds' transformed corners.
    virtual ZQRect GetStrokeBoundingBox(const ZQMatrix& m) const = 0;
    virtual ZQRect GetPathBoundingBox(const ZQMatrix& m) const = 0;
};

namespace Geometry {
enum BoundsKind : int32_t { kStrokeBounds = 0, kPathBounds = 1 };
// The kind an operation asking for `kind` uses. 0 stays the
// stroke (visible) bounds; 1, the preferred bounds, is the path (geometric)
// bounds; any other kind is answered as given (and finds no bounds).
inline int32_t ResolvePreferredBounds(int32_t kind) { return kind; }
// The bounds of `geometry` for `kind`: the empty rectangle for another kind.
ZQRect GetBounds(const IGeometry* geometry, int32_t kind);
} // namespace Geometry

// IID_ITRANSFORM: the object's transform.
class ITransform : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRANSFORM;
    // Inner coordinates to the parent's inner coordinates.
    virtual ZQMatrix GetInnerToParentMatrix() const = 0;
    // Inner coordinates to the pasteboard (through every ancestor).
    virtual ZQMatrix GetInnerToPasteboardMatrix() const = 0;
    // Inner coordinates to the inner coordinates of the object's spread.
    virtual ZQMatrix GetInnerToSpreadMatrix() const = 0;
    virtual void SetInnerToParentMatrix(const ZQMatrix& m) = 0;
};
ZQMatrix InnerToPasteboardMatrix(const ITransform* transform);
ZQMatrix InnerToParentMatrix(const ITransform* transform);
ZQMatrix InnerToSpreadMatrix(const ITransform* transform);

// A point of a path: the anchor and its two direction points (equal to the
// anchor for a corner without curves). Type 2 is a smooth point.
struct ZQPathPoint {
    ZQPoint anchor, left, right;
    int32_t type = 0;
    const ZQPoint& GetAnchorPoint() const { return anchor; }
    static ZQPathPoint Corner(ZQPoint p) { return {p, p, p, 0}; }
    friend bool operator==(const ZQPathPoint&, const ZQPathPoint&) = default;
};

// IID_IPATHGEOMETRY: the paths of a spline item, in inner coordinates. `left` is the
// direction point towards the previous anchor, `right` towards the next.
class IPathGeometry : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPATHGEOMETRY;
    virtual int32_t GetNumPaths() const = 0;
    virtual int32_t GetNumPoints(int32_t path) const = 0;
    virtual ZQPathPoint GetPathPoint(int32_t path, int32_t index) const = 0;
    virtual bool16 IsPathOpen(int32_t path) const = 0;
    virtual void SetPaths(const std::vector<std::vector<ZQPathPoint>>& paths, const std::vector<bool16>& open) = 0;
};

// A colour of the drawing attributes: none, an RGB value, or a swatch of the
// document (whose colour it then takes).
struct ItemColor {
    enum Kind : int32_t { kNone = 0, kRGB = 1, kSwatch = 2 } kind = kNone;
    uint32_t rgb = 0;        // 0xRRGGBB
    UID swatch{0};
    static ItemColor None() { return {}; }
    static ItemColor RGB(uint32_t rgb) { return {kRGB, rgb, UID{0}}; }
    static ItemColor Swatch(UID uid) { return {kSwatch, 0, uid}; }
    friend bool operator==(const ItemColor&, const ItemColor&) = default;
};

// The drawing attributes, state and traits of a page item. Traits are named
// booleans the item kind's predicates answer from ("nonPrinting", ...).
class IPageItemData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPAGEITEMDATA;
    // "rect", "ellipse", "polygon", "path", "group", "image", "text" or "guide".
    virtual std::string GetKind() const = 0;
    virtual ItemColor GetFillColor() const = 0;
    virtual ItemColor GetStrokeColor() const = 0;
    virtual ZQReal GetStrokeWeight() const = 0;
    virtual bool16 IsLocked() const = 0;
    virtual bool16 IsVisible() const = 0;
    virtual bool16 HasTrait(const std::string& trait) const = 0;
    // Sorted by name.
    virtual std::vector<std::string> GetTraits() const = 0;
    virtual void SetKind(const std::string& kind) = 0;
    virtual void SetFillColor(const ItemColor& color) = 0;
    virtual void SetStroke(const ItemColor& color, ZQReal weight) = 0;
    virtual void SetLocked(bool16 locked) = 0;
    virtual void SetVisible(bool16 visible) = 0;
    virtual void SetTrait(const std::string& trait, bool16 on) = 0;
};

// 13057 on a guide item.
class IGuideData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IGUIDEDATA;
    virtual bool16 IsHorizontal() const = 0;
    // y of a horizontal guide, x of a vertical one, in spread coordinates.
    virtual ZQReal GetPosition() const = 0;
    virtual void Set(bool16 horizontal, ZQReal position) = 0;
    // The page a page guide spans (its width, or its height), kInvalidUID
    // for a guide across its whole spread.
    virtual UID GetOwnerPage() const = 0;
    bool16 IsPageGuide() const { return GetOwnerPage() != kInvalidUID ? 1 : 0; }
    // The smallest view scale the guide shows at (1.0 is 100 %; 0 shows it
    // at every scale).
    virtual ZQReal GetViewThreshold() const = 0;
    // The swatch the guide is drawn in, kInvalidUID for the default colour.
    virtual UID GetColor() const = 0;
    // The ends of the guide's line in spread coordinates.
    virtual ZQPoint GetStartPoint() const = 0;
    virtual ZQPoint GetEndPoint() const = 0;
    virtual void SetOwnerPage(UID page) = 0;
    virtual void SetViewThreshold(ZQReal threshold) = 0;
    virtual void SetColor(UID swatch) = 0;
};

// The placed image of a graphic frame (on kImageItemBoss). One
// pixel is one point; the image lies at its frame's inner left top unless its
// transform places it elsewhere.
class IPlacedImage : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IPLACEDIMAGE;
    // The link as the file gives it (relative to the document's folder).
    virtual std::string GetLinkPath() const = 0;
    // The linked file (absolute), "" when the document has no folder yet.
    virtual std::string GetResolvedPath() const = 0;
    // Pixel size read from the linked PNG when the document was opened; 0 x 0
    // when the file was missing or not a PNG.
    virtual int32_t GetPixelWidth() const = 0;
    virtual int32_t GetPixelHeight() const = 0;
    virtual bool16 IsLinkFound() const = 0;
    virtual void SetLink(const std::string& linkPath, int32_t pixelWidth, int32_t pixelHeight, bool16 found) = 0;
};

// IID_IMULTICOLUMNTEXTFRAME on the multi-column item of a text frame.
class IMultiColumnTextFrame : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMULTICOLUMNTEXTFRAME;
    virtual int32_t GetColumnCount() const = 0;
    virtual ZQReal GetGutter() const = 0;
    // The story whose text flows through this frame.
    virtual UID GetStoryUID() const = 0;
    virtual void SetColumns(int32_t count, ZQReal gutter) = 0;
    virtual void SetStoryUID(UID story) = 0;
    // The frame's columns: its column frames (its children), in order.
    virtual UIDList GetColumnList() const = 0;
    // A column of the story's frames (its IFrameList): `which` 1 the
    // last, where the story's text ends; any other value the first.
    // kInvalidUID without a story or without frames.
    virtual UID GetStoryColumn(int32_t which) const = 0;
};

// The text of a story (kTextStoryBoss): plain UTF-8 text.
class ITextStory : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITEXTSTORY;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

// The frames a story flows through, in reading order: the column frames of
// its text frames (on kTextStoryBoss).
class IFrameList : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFRAMELIST;
    virtual int32_t GetFrameCount() const = 0;
    virtual UID GetNthFrameUID(int32_t index) const = 0;
    // 0xFFFFFFFF when `frame` is not one of the story's frames.
    virtual uint32_t GetFrameIndex(UID frame) const = 0;
    virtual IDataBase* GetDataBase() const = 0;
    virtual void SetFrames(const std::vector<UID>& frames) = 0;
};

// kSetLockCmdBoss (IIntData 1 lock, 0 unlock) locks or unlocks the
// items (doc/lock_state.h answers whether an item is locked).
constexpr ClassID kSetLockCmdBoss{11297};
// kShowHideCmdBoss (IBoolData 1 show, 0 hide) shows or hides the items,
// "Show" or "Hide". Both commands tell the document's subject when they are
// done, the command as the change: the lock under IID_ILOCKSTATE, the show
// and hide under IID_ISHOWHIDEPROTOCOL.
constexpr ClassID kShowHideCmdBoss{210681};
constexpr ZQIID IID_ISHOWHIDEPROTOCOL{11358};
QVHOST_PUBLIC_END
