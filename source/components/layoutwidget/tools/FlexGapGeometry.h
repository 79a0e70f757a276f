#pragma once
// The gaps of a selected flex item as the pointer meets them, one reading
// for everything that answers the pointer over them: the selection tool's
// cursor and size tip, its hover record and the press that drags a gap.
// Everything is in the item's inner coordinates, so a turned item's gaps
// turn with it.
#include <cstdint>
#include <vector>

#include "doc/flex.h"
#include "doc/uid.h"
#include "runtime/geometry.h"

namespace flexgaps {

// How near a gap (inner units) the pointer counts as over it, and the
// least width a gap is tested at: a gap of 0 can still be taken.
constexpr ZQReal kGapMinimum = 12.0;
constexpr ZQReal kGapSlop = 3.0;

// A flex item's layout as the pointer meets it.
struct ItemGaps {
    UIDRef item;
    ZQRect bounds;                     // the item's path bounds, inner
    ZQMatrix innerToPasteboard;
    FlexSettingsRecord record;
    bool16 row = 0;                    // children laid out along x
    bool quarterTurned = false;        // its x axis runs up and down on screen
    std::vector<ZQRect> children;      // non-empty children, inner
    std::vector<FlexGapRecord> gaps;   // the four edges first
};

// The layout of `item` when it is a flex item whose gaps may be dragged
// (an unlocked flex layout with its settings and geometry); false otherwise.
bool GapsOf(const UIDRef& item, ItemGaps* out);

// The first gap under `inner`, an edge winning over a gap between children
// that reaches into it; -1 when none.
int32 GapUnder(const ItemGaps& item, const ZQPoint& inner);

// The bits of every gap under `inner`: 1, 2, 4, 8 for the left, right, top
// and bottom edges; 0x10 for a gap between children without the cross
// mark, 0x20 with it.
uint32_t GapMaskAt(const ItemGaps& item, const ZQPoint& inner);

// The setting the gap `index` stands for (0 left inset, 1 right, 2 top,
// 3 bottom, 4 the horizontal gap, 5 the vertical gap), as a press on it
// drags it; -1 for an edge beyond the four.
int32 TargetOfGap(const ItemGaps& item, size_t index);

// Whether the value of gap `index` runs across the screen.
bool RunsAcrossScreen(const ItemGaps& item, size_t index);

} // namespace flexgaps
