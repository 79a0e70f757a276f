#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// The default transform reference point (IID_IDEFAULTREFPOINTPOSITION, on
// the session workspace): one of the nine points of an item's bounds, 0 to 8
// (left top, centre top, right top, left centre, centre, right centre, left
// bottom, centre bottom, right bottom). The setter is plain data; the command
// that sets it broadcasts the change on the workspace's subject.
//
// The position starts at 4 (the centre) and any value is stored
// as given; only 0 to 8 name a point, and readers treat others as the centre.
#include "om/unknown.h"
#include "runtime/geometry.h"

constexpr ZQIID IID_IDEFAULTREFPOINTPOSITION{2077};
// Host-chosen (presentation mode area: 0xF0B100-0xF0B1FF).
constexpr ImplementationID kDefaultRefPointPositionImpl{0xF0B105};

class IDefaultRefPointPosition : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IDEFAULTREFPOINTPOSITION;
    virtual void SetPosition(uint32 position) = 0;
    virtual uint32 GetPosition() const = 0;
};
QVHOST_PUBLIC_END
