#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Flex items: page items that lay out their children in a row or a column
// with gaps between them. The flex settings of an item (IID_IFLEXSETTINGS on the items
// that are flex items) and the flex utilities (IID_IFLEXUTILS on the utilities boss)
// that find the gaps between its children and test a point against one.
//
// A flex container is a group with flex settings (the file's "flex" on a
// group; such a group also has the trait "flexLayout"): its frame (the
// group's bounds, kept with the settings rather than taken from its
// children), its direction, the insets on its four sides and the gaps
// between its children. Its children are laid out by them, in their order:
// along the direction from the inset edge, each the gap after the one
// before, their tops (in a row; their left sides in a column) on the inset
// edge across; each keeps its size. Changing the settings by the flex apply
// utility (IID_IFLEXAPPLYUTILS) lays the children out again, as one undoable command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cmd/command.h"
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IZQUnknown;

constexpr ZQIID IID_IFLEXSETTINGS{11435};
constexpr ZQIID IID_IFLEXUTILS{108132};
constexpr ZQIID IID_IFLEXAPPLYUTILS{11440};
// Host-chosen (flex: 211330-211339, 0xF16060-0xF1606F).
constexpr ImplementationID kFlexUtilsImpl{211330};
constexpr ImplementationID kFlexSettingsImpl{0xF16060};
constexpr ImplementationID kFlexApplyUtilsImpl{0xF16061};
constexpr ImplementationID kSetFlexSettingsCmdImpl{0xF16062};
constexpr ImplementationID kFlexSettingsCmdDataImpl{0xF16063};
constexpr ClassID kSetFlexSettingsCmdBoss{0xF16064};
constexpr ZQIID IID_IFLEXSETTINGSCMDDATA{0xF16065};

// The settings of a flex item as its interface gives them. The direction
// code: 0 and 1 lay out in a row (left to right, right to left), 2 and 3 in
// a column.
// The header (16 bytes) is kept as it is by whoever changes the values
// after it; `insetsTogether` asks that the four insets change as one.
struct FlexSettingsRecord {
    int32 version = 0;
    int16 direction = 0;
    int16 wrap = 0;
    int16 insetsTogether = 0;
    int16 reserved16 = 0;
    int32 reserved = 0;
    ZQReal topInset = 0;
    ZQReal rightInset = 0;
    ZQReal bottomInset = 0;
    ZQReal leftInset = 0;
    ZQReal verticalGap = 0;
    ZQReal horizontalGap = 0;
    bool operator==(const FlexSettingsRecord&) const = default;
};
static_assert(offsetof(FlexSettingsRecord, direction) == 4 && offsetof(FlexSettingsRecord, topInset) == 16 &&
              offsetof(FlexSettingsRecord, horizontalGap) == 56);
// The direction codes.
constexpr int16 kFlexRow = 0, kFlexRowReverse = 1, kFlexColumn = 2, kFlexColumnReverse = 3;

// One gap of a flex item: the four edge gaps (left, right, top, bottom) come
// first, then the gaps between children.
struct FlexGapRecord {
    ZQRect rect;          // inner coordinates of the item
    int16 edge = 0;       // non-zero for an edge gap
    int16 direction = 0;  // non-zero: the gap's value runs along the item's x axis
    int16 cross = 0;      // which of the two gap values an inner gap stands for
};

class IFlexSettings : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFLEXSETTINGS;
    // Whether the group is a flex container (SetContainer made it one).
    virtual bool16 IsContainer() const = 0;
    // The frame (inner coordinates); empty when not a container.
    virtual ZQRect GetFrame() const = 0;
    virtual FlexSettingsRecord GetFlexSettings() const = 0;
    // Makes the group a container with `frame` and `settings` (no layout:
    // see qvh::flex::LayOut).
    virtual void SetContainer(const ZQRect& frame, const FlexSettingsRecord& settings) = 0;
    virtual void SetFlexSettings(const FlexSettingsRecord& settings) = 0;
};

// 11440 on the utilities boss.
class IFlexApplyUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFLEXAPPLYUTILS;
    // Gives the container `item` the settings and lays its children out
    // again, as one command (a step of its own outside a sequence). Refused
    // (kFailure, nothing changed) for an item that is no container or has
    // no geometry, and for a value that is not a number or is below 0.
    virtual ErrorCode ApplyFlexSettings(const UIDRef& item, const FlexSettingsRecord& settings) = 0;
};

// The data of kSetFlexSettingsCmdBoss (its item list: the container).
class IFlexSettingsCmdData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFLEXSETTINGSCMDDATA;
    virtual void Set(const FlexSettingsRecord& settings) = 0;
    virtual FlexSettingsRecord Get() const = 0;
};

class IFlexUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFLEXUTILS;
    // Whether the four insets of `settings` change together.
    virtual bool16 InsetsChangeTogether(const FlexSettingsRecord& settings) = 0;
    // The gaps of an item with `bounds` and `settings` whose children
    // lie at `children` (inner coordinates), into `gaps`.
    virtual void GetGaps(const ZQRect& bounds, const FlexSettingsRecord& settings, bool16 rowDirection,
                         const std::vector<ZQRect>& children, std::vector<FlexGapRecord>* gaps) = 0;
    // The rectangle of the child `child` in its flex parent's inner
    // coordinates (empty when it takes no place).
    virtual ZQRect GetChildRect(IZQUnknown* child) = 0;
    // Whether `point` (inner coordinates) lies in `gap`, grown to at
    // least `minimum` across and by `slop` on every side.
    virtual bool16 HitTestGap(const ZQPoint& point, const FlexGapRecord& gap, int16 direction, ZQReal minimum,
                              ZQReal slop) = 0;
};

namespace qvh::flex {
// Lays the children of the container out by its settings (each child
// moved, not resized); nothing for an item that is no container.
void LayOut(const UIDRef& container);
// The value of `record` a gap target stands for (0 left inset, 1 right,
// 2 top, 3 bottom, 4 the horizontal gap, 5 the vertical gap); 0 for another.
ZQReal ValueOfTarget(const FlexSettingsRecord& record, int32 target);
// The directions codes as the file names them ("row", "rowReverse",
// "column", "columnReverse").
bool DirectionOfName(const std::string& name, int16* direction);
std::string NameOfDirection(int16 direction);
} // namespace qvh::flex
QVHOST_PUBLIC_END
