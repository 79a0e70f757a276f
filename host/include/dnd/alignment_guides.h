#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The alignment guides of a spread (ISpreadAlignmentGuides, on every
// spread): what dragged items snap to when they come near the edges and
// centres of the spread's other items, and the feedback lines that show it.
//
// - The stand-in host draws no alignment guides and knows no items to align
//   to: both snaps answer "no snap" and leave the bounds as they are, and
//   the feedback shows nothing. Callers make every call as they would with
//   real guides, so that the drag's snapping rules run end to end.
// - Main thread only.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ISPREADALIGNMENTGUIDES{24327};

class ISpreadAlignmentGuides : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISPREADALIGNMENTGUIDES;
    // Whether `bounds` (pasteboard) snap to a horizontal guide within
    // `tolerance`; `snapped` is the bounds moved onto it (unchanged when not).
    virtual bool16 SnapToHorizontalGuide(const ZQRect& bounds, ZQReal tolerance, ZQRect& snapped) = 0;
    // The same for a vertical guide.
    virtual bool16 SnapToVerticalGuide(const ZQRect& bounds, ZQReal tolerance, ZQRect& snapped) = 0;
    // Shows the guides that the last snaps found (`xChanged`, `yChanged`),
    // or hides them (`hide`).
    virtual void ShowGuideFeedback(bool16 xChanged, bool16 yChanged, int32 kind, bool16 hide) = 0;
};
QVHOST_PUBLIC_END
