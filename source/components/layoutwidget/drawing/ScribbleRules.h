#pragma once
// The drawing tool's rules about the items already on the spreads: the
// features each may offer alignment, and when a scribble has crossed an item
// out.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "runtime/geometry.h"

namespace drawing {

// What the host's tests say of an item, for its alignment features.
struct ItemAlignmentFacts {
    bool page = false;
    bool typeTest = false;        // the page-item type utility's first item test
    bool geometryTest = false;    // the page-item utility's first geometry test
    double width = 0, height = 0;
    double rotationDegrees = 0;   // of its inner-to-pasteboard matrix
};

// The alignment flags of a page or page item.
uint8_t ExistingObjectFlags(const ItemAlignmentFacts& facts);

// One page item a scribble stroke has touched.
struct ScribbleItemRecord {
    UID item{0};
    ZQRect itemBounds{0, 0, 0, 0};
    ZQRect extent{0, 0, 0, 0};       // what the scribble has covered of it so far
    bool16 extentStarted = 0;
    bool16 crossedOnFirstHit = 0;    // an item the first touch crosses out
    bool16 counted = 0;              // found crossed out: never again for this stroke
};

// Whether the scribble's next point over the item crosses it out now: once
// the covered extent reaches 40 % of the item's width or height, or 15 % of
// its area (at once for an item that the first touch crosses out). An item
// is crossed out at most once per stroke.
bool IsCrossedOut(ScribbleItemRecord& record, const ZQPoint& point);

} // namespace drawing
