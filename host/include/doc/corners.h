#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Corners of page items: each corner of a frame made of straight sides (a
// rectangle, a polygon, a graphic or text frame) has a radius and an effect
// kind that shapes it (rounded, inverse rounded, inset, bevel, fancy; kind 0
// for a plain corner). They are kept per item (ICornerData), saved with the
// document and drawn: the item's outline is cut at each shaped corner.
//
// - The corner-effect service (kCornerEffectService) lists the effects the
//   host knows: one provider boss per effect, its class the effect kind,
//   its name from IID_ICORNEREFFECTNAME.
// - The corner utility (IID_ICORNERUTILS on the utilities boss) answers what a
//   live-corner edit asks: the corners of an item, their radius and kind, the
//   greatest radius a corner takes, how a drag on a corner's diamond turns
//   into a radius, and draws and hit-tests those diamonds; and it changes
//   every corner of items at once.
// - The corner commands change one corner or all corners of their items
//   (undoable, told to the document's observers as a change of graphics).
//   IGraphicAttributeUtils makes them for a corner (doc/graphic_attributes.h).
//
// Corners are counted from the first point of the item's outline, as its
// path geometry lists the points (a rectangle: left top, right top, right
// bottom, left bottom). A corner value names a corner of a live-corner drag:
// kCornerValueBase plus the corner's index; the values of the corners after
// the first two (a rectangle's bottom corners) drag the other way.
#include <string>
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"
#include "runtime/zq_string.h"

class IGeometry;
class ICommand;
struct GraphicsData;

constexpr ZQIID IID_ICORNERUTILS{28233};
constexpr ServiceID kCornerEffectService{28163};
constexpr ZQIID IID_ICORNEREFFECTNAME{5670};
// Host-chosen (corners: 0xF16000-0xF1603F).
constexpr ZQIID IID_ICORNERDATA{0xF16000};
constexpr ZQIID IID_ICORNERCMDDATA{0xF16001};
constexpr ImplementationID kCornerDataImpl{0xF16002};
constexpr ImplementationID kCornerUtilsImpl{0xF16003};
constexpr ImplementationID kCornerCmdDataImpl{0xF16004};
constexpr ImplementationID kSetCornerRadiusCmdImpl{0xF16005};
constexpr ImplementationID kSetCornerEffectCmdImpl{0xF16006};
constexpr ImplementationID kCornerEffectProviderImpl{0xF16007};
constexpr ImplementationID kCornerEffectNameImpl{0xF16008};
constexpr ClassID kSetCornerRadiusCmdBoss{0xF16010};
constexpr ClassID kSetCornerEffectCmdBoss{0xF16011};
// The effect kinds: each is the class of its provider boss.
constexpr int32 kNoCornerEffect = 0;
constexpr ClassID kRoundedCornerEffect{0xF16020};
constexpr ClassID kInverseRoundedCornerEffect{0xF16021};
constexpr ClassID kInsetCornerEffect{0xF16022};
constexpr ClassID kBevelCornerEffect{0xF16023};
constexpr ClassID kFancyCornerEffect{0xF16024};

constexpr int32 kCornerValueBase = 200;
// The greatest radius a file may hold (a corner is clamped to its item's
// own maximum when drawn).
constexpr ZQReal kMaxStoredCornerRadius = 100000;

// The corners of one item.
class ICornerData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICORNERDATA;
    // Radius and effect of corner `index` (0 and kind 0 for a corner never
    // set, and for an index out of range).
    virtual ZQReal GetRadius(int32 index) const = 0;
    virtual int32 GetEffect(int32 index) const = 0;
    // Sets corner `index` (index 0 to 255; others are ignored).
    virtual void Set(int32 index, ZQReal radius, int32 effect) = 0;
    // Whether any corner is shaped (an effect and a radius above 0).
    virtual bool16 HasShapedCorners() const = 0;
    // The number of corners set (trailing plain corners count too).
    virtual int32 GetCount() const = 0;
};

// The data of the corner commands: which corner (kAllCorners: every corner
// of each item) and the new radius or effect.
constexpr int32 kAllCorners = -1;
class ICornerCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICORNERCMDDATA;
    virtual void Set(int32 corner, ZQReal radius, int32 effect) = 0;
    virtual int32 GetCorner() const = 0;
    virtual ZQReal GetRadius() const = 0;
    virtual int32 GetEffect() const = 0;
};

// The name of a corner effect, on its provider boss.
class ICornerEffectName : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICORNEREFFECTNAME;
    virtual void Reserved3() {}
    virtual void GetName(ZQString* name) = 0;
};

class ICornerUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICORNERUTILS;
    // The corner of an index (corners are their indices).
    virtual int32 IndexToCorner(int32 index) = 0;
    // Every corner of each item gets `kind` / `radius` (radius below 0
    // becomes 0, above the corner's maximum the maximum), as one command.
    // `reserved` and `notify` are what callers pass (1, true).
    virtual ErrorCode ApplyCornerEffect(int32 kind, const UIDList& items, int32 reserved, bool16 notify) = 0;
    virtual ErrorCode ApplyCornerRadius(ZQReal radius, const UIDList& items, int32 reserved, bool16 notify) = 0;
    // The number of corners of `item` (0 for an item without them).
    virtual int32 GetNumCorners(const UIDRef& item) = 0;
    // Draws the diamonds of the item's corners into the view of `gd`
    // (window pixels through its content-to-window matrix): `fill` inside,
    // `frame` around, each `size` window pixels across.
    virtual void DrawLiveCornerAdornments(GraphicsData* gd, IGeometry* geometry, const std::vector<ZQReal>& fill,
                                          const std::vector<ZQReal>& frame, bool16 fillThem, bool16 frameThem,
                                          ZQReal size) = 0;
    // Whether the item of `geometry` has corners a live-corner edit shapes.
    virtual bool16 CanHaveLiveCorners(IGeometry* geometry) = 0;
    // The corner a corner value names (-1 for a value naming none).
    virtual int32 CornerValueToCorner(int32 cornerValue) = 0;
    // The radius and effect of a corner of `item`: false (and the outs
    // untouched) for an item without that corner.
    virtual bool16 GetCornerRadius(const UIDRef& item, int32 corner, ZQReal* radius) = 0;
    virtual bool16 GetCornerEffect(const UIDRef& item, int32 corner, int32* kind) = 0;
    // The corner value of the diamond under `windowPoint` (window pixels,
    // `innerToWindow` the item's inner coordinates to the window), -1 when
    // none is within `size` / 2 + 1 of it.
    virtual int32 HitTestLiveCorner(IGeometry* geometry, const ZQMatrix& innerToWindow, const ZQPoint& windowPoint,
                                    ZQReal size) = 0;
    // Where the diamond of `corner` sits, in the item's inner coordinates,
    // for a view at `innerToWindow`.
    virtual ZQPoint GetLiveCornerPosition(IGeometry* geometry, int32 corner, const ZQMatrix& innerToWindow) = 0;
    // How a drag along the pasteboard grows the radius of the item's corners:
    // 0 leftwards, 1 upwards, 3 rightwards, 4 downwards (for the first two
    // corners; the others the other way). The direction the item's own
    // y axis runs on the pasteboard.
    virtual int32 GetDragDirection(IGeometry* geometry) = 0;
    // The greatest radius of `corner`: half its shorter side.
    virtual bool16 GetMaxRadius(IGeometry* geometry, int32 corner, ZQReal* radius) = 0;
};

namespace qvh::corners {
// The outline of a closed path of straight sides with its corners shaped:
// a list of cubic pieces as points (each piece: from the previous end, two
// controls and an end; a straight piece has both controls at its end).
// `radii` and `effects` are indexed by corner; a corner without both keeps
// its point.
struct Piece {
    ZQPoint c1, c2, end;
};
struct ShapedOutline {
    ZQPoint start;
    std::vector<Piece> pieces;
};
ShapedOutline ShapeCorners(const std::vector<ZQPoint>& corners, const std::vector<ZQReal>& radii,
                           const std::vector<int32>& effects);
// The names of the effect kinds in files: "none", "rounded",
// "inverseRounded", "inset", "bevel", "fancy"; an unknown kind is written
// as "none".
bool EffectOfName(const std::string& name, int32* kind);
std::string NameOfEffect(int32 kind);
// The names, for messages.
std::string EffectNames();
// The corners of an item whose outline they shape: the anchors of its one
// closed path of straight sides; empty for other items.
std::vector<ZQPoint> ItemCorners(const UIDRef& item);
} // namespace qvh::corners
QVHOST_PUBLIC_END
