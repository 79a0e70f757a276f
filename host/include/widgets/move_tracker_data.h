#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What the in-window move tracker of a layout view carries (118803, on the
// view's boss, implemented by the plug-in that makes layout views): the items
// to move, where the press was, the selection-iterate flags of the press, a
// flag (the items were selected before the press) and an optional second
// list. The selection trackers fill it (CSelectionTracker::CreateMoveTracker)
// before the move tracker begins; the move tracker reads it.
//
// Main thread only.
#include <cstdint>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IMOVETRACKERDATA{118803};

class IMoveTrackerData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMOVETRACKERDATA;
    // s3: takes the lists (owned from now on; the ones held before are
    // freed), the start point (pasteboard), the value and the flag.
    virtual void Set(UIDList* items, const ZQPoint& start, uint32_t value, bool16 flag, UIDList* second) = 0;
    // s4: the items Set stored last (kept by the data); nil when none.
    virtual const UIDList* GetItemList() const = 0;
};
QVHOST_PUBLIC_END
