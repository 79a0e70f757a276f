#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What the in-window move tracker of a view carries from the press that
// started it: the items to move, the press point, the selection-iterate
// flags of the press, one flag and an optional second item list.
//
// The layout view's boss carries it (IID_IMOVETRACKERDATA): the selection trackers fill it
// when they hand a press to the move tracker (CSelectionTracker::
// CreateMoveTracker, tracking/tracking.h), and the move tracker and the
// rollover feedback read it from the view. The plug-in implements it.
//
// - The data owns both lists: Set takes them over (std::unique_ptr), and
//   they go when the next Set replaces them or the data goes.
// - Main thread only.
#include <memory>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IMOVETRACKERDATA{118803};

class IMoveTrackerData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMOVETRACKERDATA;
    // Lets go of the lists held, takes over the new ones (either may be
    // empty), the start point (pasteboard), the flags and the flag; marks the
    // data set.
    virtual void Set(std::unique_ptr<UIDList> items, const ZQPoint& start, int32 flags, bool16 flag,
                     std::unique_ptr<UIDList> secondItems) = 0;
    // Nil before Set, or when Set was given none.
    virtual const UIDList* GetItemList() const = 0;
    virtual const UIDList* GetSecondItemList() const = 0;
    virtual ZQPoint GetStartPoint() const = 0;
    virtual int32 GetValue() const = 0;         // the flags
    virtual bool16 GetFlag() const = 0;
    // Whether Set ran since the last call; clears the mark.
    virtual bool16 ExchangeIsSet() = 0;
};
QVHOST_PUBLIC_END
