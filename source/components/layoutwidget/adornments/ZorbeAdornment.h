#pragma once
// The content-service badge: a small cart (or, once the placed asset is the
// service's current one, an in-sync mark) inside the top right corner of a
// graphic frame whose content is an asset of the Zorbe content service,
// while the frame is the only selected item, a selection tool is active and
// the frame is at least 70 by 100 window units. A click on the cart starts
// the purchase of the asset. Main thread only.
#include <memory>

#include "gfx/icons.h"
#include "runtime/alloc.h"
#include "runtime/zq_string.h"
#include "widgets/adornment_handle_shape.h"
#include "widgets/tips.h"
#include "tracking/tracking.h"

class IConcreteSelection;

// Handle kinds a hit on the badge writes.
constexpr int32 kZorbeCartHandle = -10;
constexpr int32 kZorbeInSyncHandle = -11;

// What the item's link says of its asset, for one question: whether the
// badge shows, and with which picture.
struct ZorbeBadgeState {
    bool hidden = true;
    bool inSync = false;
};

class ZorbeAdornment : public CAdornmentHandleShape<>, public qvh::HostAllocated {
public:
    using CAdornmentHandleShape::CAdornmentHandleShape;

    int32 GetDrawOrderFlags() const override { return 2; }
    bool16 HitTest(IHandleShape* item, int32 drawOrder, GraphicsData* gd, const ZQRect& hit, PointSelector* selector,
                   bool16 flag) override;
    ZQRect GetPaintedAdornmentBounds(IHandleShape* item, int32 drawOrder, const ZQRect& bounds,
                                     const ZQMatrix& matrix) override;
    ITracker* QueryTracker(IHandleShape* item, int32 drawOrder, IControlView* view, const ZQPoint& point,
                           int32 flags, const PointSelector& selector) override;
    ITip* QueryTip(const PointSelector* selector) override;
    void DrawAdornmentHandleShapeImmediate(IHandleShape* item, int32 drawOrder, GraphicsData* gd,
                                           IConcreteSelection* selection) override;

    ColorizedIcon* QueryBadgeIcon(bool inSync);
    // The badge icon's top left in window units for an item of inner
    // `bounds` under `innerToWindow`.
    ZQPoint GetBadgePosition(const ZQRect& bounds, const ZQMatrix& innerToWindow, bool inSync);
    // Whether the badge of `item` is hidden, and its picture. Asks the item's
    // link and the service; changes nothing.
    static ZorbeBadgeState GetBadgeState(IZQUnknown* item, const ZQMatrix& innerToWindow, const ZQRect& bounds,
                                         IConcreteSelection* selection);

private:
    std::unique_ptr<ColorizedIcon> fCartIcon;
    std::unique_ptr<ColorizedIcon> fInSyncIcon;
};

// The tip's text for a tip boss whose in-sync flag says `inSync`: the
// in-sync or the cart text while a selection tool is active, else none.
ZQString ZorbeTipText(IZQUnknown* tipBoss);

// The tip over the badge; it shares the badge's boss and so its in-sync
// flag.
class ZorbePurchaseCartHandleTip : public AbstractTip, public qvh::HostAllocated {
public:
    using AbstractTip::AbstractTip;
    ZQString GetTipText() override { return ZorbeTipText(this); }
};

// A click on the cart: the purchase of the clicked frame's asset, when the
// service sells it and it is not bought yet.
class ZorbeTracker : public CTracker {
public:
    using CTracker::CTracker;
    bool16 BeginTracking(IEvent* event) override;
};

class ZorbeTrackerRegister : public CZQUnknown<ITrackerRegister>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Register(ITrackerFactory* registry) override;
};
