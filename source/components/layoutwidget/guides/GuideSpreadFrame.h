#pragma once
// Where guides of one spread may lie, and how the pointer's pasteboard
// points map to the spread's own coordinates, where guides keep their
// positions.
//
// - The area: the spread's pasteboard (its pages' box grown by the
//   document's pasteboard margins) inset by kGuideSpreadInset on every
//   side, in the spread's inner coordinates. Guides are made and dragged
//   only inside it.
// - A spread turned a quarter either way shows its horizontal guides
//   upright: the trackers swap the two orientations for it.
// - Main thread only.
#include "doc/uid.h"
#include "runtime/geometry.h"

namespace guides {

struct SpreadFrame {
    UIDRef spread;
    ZQMatrix innerToPasteboard;
    ZQMatrix pasteboardToInner;
    ZQRect area{0, 0, 0, 0};
    bool quarterTurned = false;

    // The frame of `spread`; an empty area (and identities) without one.
    static SpreadFrame Of(const UIDRef& spread);
    bool IsUsable() const { return area.right > area.left && area.bottom > area.top; }
    ZQPoint ToInner(const ZQPoint& pasteboard) const { return pasteboardToInner.Transform(pasteboard); }
    ZQPoint ToPasteboard(const ZQPoint& inner) const { return innerToPasteboard.Transform(inner); }
    // Whether the inner point lies inside the area.
    bool Holds(const ZQPoint& inner) const;
    // The inner point moved onto the nearest point of the area.
    ZQPoint Constrain(const ZQPoint& inner) const;
};

// The guide kinds: one horizontal, one vertical, one of each.
enum GuideKind : int32 { kHorizontalKind = 1, kVerticalKind = 2, kBothKinds = 3 };

// The kind a drag makes of `type`: Option/Alt held swaps horizontal and
// vertical, and a quarter-turned spread swaps them once more; any other
// type stays.
int32 EffectiveKind(int32 type, bool option, bool quarterTurned);

// The first page of `spread` whose box (the spread's inner coordinates)
// holds `inner`; kInvalidUID when none does.
UID PageUnder(const UIDRef& spread, const ZQPoint& inner);

// A page's box in its spread's inner coordinates (empty without one).
ZQRect PageBounds(IDataBase* db, UID page);

} // namespace guides
