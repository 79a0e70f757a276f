#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The container utility (IID_ICONTAINERUTILS, on the utilities boss): containers are page
// items that lay out their children themselves (the trait "flexLayout"), so
// that a change of one child's selection or place shows on the container
// too.
#include <vector>

#include "doc/flex.h"
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IHierarchy;

constexpr ZQIID IID_ICONTAINERUTILS{11437};
// Host-chosen.
constexpr ImplementationID kContainerUtilsImpl{211415};

class IContainerUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ICONTAINERUTILS;
    // The nearest container among the object of `item` and its
    // ancestors (the object itself when it is one), as its IHierarchy with a
    // reference added; nil when it lies in none (and for nil).
    virtual IHierarchy* QueryContainer(IHierarchy* item) = 0;
    // Where items dropped into `container` can go among its children,
    // in the container's inner coordinates: one line (two points) across
    // the container for each place, in the order of the places along the
    // container's direction (its flex settings; a row without them):
    // before the first child (at the container's edge), halfway between
    // each two neighbours, after the last (at the other edge). The children
    // are taken by their bounds, in the order those lie along the
    // direction. Nothing for a container without children and for anything
    // that is not a container. `dragPoint` is kept as callers pass it: every
    // place is answered, whatever the pointer.
    virtual std::vector<std::vector<ZQPoint>> GetInsertionSlots(const UIDRef& container, const ZQPoint& dragPoint) = 0;
    // The place of `slots` (as GetInsertionSlots answers them) nearest to
    // `point` (inner coordinates) along the container's direction (the
    // record's; nothing at all: a row), as the box of its line (empty when
    // there are no places). `reserved` is what callers pass (an empty list).
    virtual ZQRect GetInsertionMarker(const std::vector<std::vector<ZQPoint>>& slots, const ZQPoint& point,
                                      const FlexSettingsRecord& settings, const UIDList& reserved);
};
QVHOST_PUBLIC_END
