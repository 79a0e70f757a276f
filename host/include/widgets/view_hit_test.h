#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The hit test of a layout view (118801 on the view's boss): which page item
// of the view's document lies under a pasteboard point, as a hit-test
// handler of a given class finds it walking the spread under the point
// front to back (gfx/hit_test.h). The tolerance is in window pixels around
// the point.
//
// - Nil (or an empty list) for a view showing no document, a point off
//   every spread, a handler class that cannot be made, and no hit.
// - Main thread only.
#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_ILAYOUTVIEWHITTEST{118801};
// Host-chosen.
constexpr ImplementationID kHostLayoutViewHitTestImpl{210300};

class ILayoutViewHitTest : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ILAYOUTVIEWHITTEST;
    // The front item hit, as its interface `resultIID` with a reference
    // added; nil when it lacks that interface.
    virtual IZQUnknown* QueryHitItem(const ZQPoint& point, ClassID handlerClass, const ZQIID& resultIID,
                                     int32 tolerance) = 0;
    // The same walk (callers pass the tolerance as their flags).
    virtual IZQUnknown* QueryHitItemAt(const ZQPoint& point, ClassID handlerClass, const ZQIID& resultIID,
                                       int32 flags) = 0;
    // Every item the handler hits under the point, front to back (the walk
    // collects all instead of stopping at the first).
    virtual UIDList HitItems(const ZQPoint& point, ClassID handlerClass, int32 tolerance) = 0;
};
QVHOST_PUBLIC_END
