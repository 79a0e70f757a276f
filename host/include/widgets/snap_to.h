#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Snap-to: where a tracked point lands. A tracker gets its snap-to and item
// context from the snap-to utilities when it is set up; the snap-to moves a
// pasteboard point onto what it snaps to.
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;

// Host-chosen (snap-to: 0xF0F400-0xF0F4FF).
constexpr ZQIID IID_ISNAPTO{0xF0F401};
constexpr ZQIID IID_IITEMCONTEXT{0xF0F402};

// What a tracked point is about: the view and the point it started at.
class IItemContext : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMCONTEXT;
    // s3: the view, borrowed (nil when none).
    virtual IControlView* GetView() const = 0;
    // s4: the pasteboard point the context was made for.
    virtual ZQPoint GetPoint() const = 0;
    // s5: whether it was made for a creation tool.
    virtual bool16 IsForCreation() const = 0;
};

class ISnapTo : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISNAPTO;
    // s3: the pasteboard point moved onto what it snaps to (unchanged when
    // nothing is near or snapping is off).
    virtual ZQPoint SnapPoint(const ZQPoint& where) = 0;
    // s4/s5: snapping on or off.
    virtual void EnableSnapping(bool16 enable) = 0;
    virtual bool16 IsSnappingEnabled() const = 0;
};
QVHOST_PUBLIC_END
