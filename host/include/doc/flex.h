#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Flex items: page items that lay out their children in a row or a column
// with gaps between them. The flex settings of an item (IID_IFLEXSETTINGS on the items
// that are flex items) and the flex utilities (IID_IFLEXUTILS on the utilities boss)
// that find the gaps between its children and test a point against one.
//
// The stand-in host's documents hold no flex item yet: no page item carries
// the settings, and the utilities answer neutrally (a child has no
// rectangle, an item no gap, no point lies in a gap).
#include <cstdint>
#include <vector>

#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IZQUnknown;

constexpr ZQIID IID_IFLEXSETTINGS{11435};
constexpr ZQIID IID_IFLEXUTILS{108132};
// Host-chosen (flex: 211330-211339).
constexpr ImplementationID kFlexUtilsImpl{211330};

// The settings of a flex item as its interface gives them. The direction
// code: 0 and 1 lay out in a row (left to right, right to left), 2 and 3 in
// a column.
struct FlexSettingsRecord {
    int32 version = 0;
    int16 direction = 0;
    int16 wrap = 0;
    ZQReal rowGap = 0;
    ZQReal columnGap = 0;
};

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
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual FlexSettingsRecord GetFlexSettings() const = 0;
};

class IFlexUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IFLEXUTILS;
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
QVHOST_PUBLIC_END
