#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// Snap-to: where a tracked point lands. A tracker gets its snap-to and item
// context from the snap-to utilities (IID_ISNAPTOUTILS) when it is set up; the snap-to
// moves a pasteboard point onto what it snaps to.
//
// - The utilities make one item context per call, for a view and the
//   pasteboard point of the press; its boss also carries the snap-to of
//   that press, which QuerySnapTo answers.
// - The host's snap-to knows no snap targets of its own (guides, grids and
//   items snap through the callers that add them): it answers every point
//   unchanged, also with snapping on.
// - Main thread only.
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/geometry.h"

class IControlView;

// Host-chosen (snap-to: 0xF0F400-0xF0F4FF).
constexpr ZQIID IID_ISNAPTO{0xF0F401};
constexpr ZQIID IID_IITEMCONTEXT{0xF0F402};
constexpr ZQIID IID_ISNAPTOUTILS{11317};
constexpr ImplementationID kHostItemContextImpl{0xF0F403};
constexpr ImplementationID kHostSnapToImpl{0xF0F404};
constexpr ImplementationID kHostSnapToUtilsImpl{0xF0F405};
constexpr ClassID kHostItemContextBoss{0xF0F403};

// What a tracked point is about: the view and the point it started at.
class IItemContext : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IITEMCONTEXT;
    // The view, borrowed (nil when none).
    virtual IControlView* GetView() const = 0;
    // The pasteboard point the context was made for.
    virtual ZQPoint GetPoint() const = 0;
    // Whether it was made for a creation tool.
    virtual bool16 IsForCreation() const = 0;
};

class ISnapTo : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISNAPTO;
    // The pasteboard point moved onto what it snaps to (unchanged when
    // nothing is near or snapping is off).
    virtual ZQPoint SnapPoint(const ZQPoint& where) = 0;
    // Snapping on or off.
    virtual void EnableSnapping(bool16 enable) = 0;
    virtual bool16 IsSnappingEnabled() const = 0;
};

// IID_ISNAPTOUTILS on the utilities boss.
class ISnapToUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ISNAPTOUTILS;
    // Not used by the stand-in host's callers.
    virtual void Reserved3() {}
    // A new item context (with a reference) for a press at the
    // pasteboard point `where` of `view`, for a creation tool (the first) or
    // any other (the second); nil without a view.
    virtual IItemContext* QueryCreationItemContext(IControlView* view, const ZQPoint& where) = 0;
    virtual IItemContext* QueryItemContext(IControlView* view, const ZQPoint& where) = 0;
    // The snap-to of `context` (with a reference); nil for nil.
    virtual ISnapTo* QuerySnapTo(IItemContext* context) = 0;
};
QVHOST_PUBLIC_END
