#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What resizing by handles needs of the host beside the tracker base:
// - the resize data of a resize tracker's boss (283): the items and the
//   handle a press hit, filled by whoever asked the factory for the tracker;
// - the rectangle data (IID_IRECTDATA) a tracker and its sprite share;
// - the session's tracking-feedback utility (IID_ITRACKINGFEEDBACKUTILS), told when a tracker
//   begins and ends and asked to adjust its cursors;
// - the minimum-size utility (IID_IMINIMUMSIZEUTILS): how small an item or a page may become;
// - the resize tracker bosses the host declares: one for page items (the
//   answer of the factory for (any context, kResizeTrackerType)) and one for
//   pages ((kPageBoss, kResizeTrackerType)); each carries the data above, an
//   outline path (IID_IPATHGEOMETRY), point data (IID_IPOINTDATA) and integer data (IID_IINTDATA). Their
//   tracker and sprite come from the layout plug-in, which adds them in.
#include <cstdint>
#include <memory>

#include "doc/uid.h"
#include "ids/id_type.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "sel/layout_target.h"  // PointSelector

class IGeometry;

constexpr ZQIID IID_IRESIZETRACKERDATA{283};
constexpr ZQIID IID_IRECTDATA{4131};
constexpr ZQIID IID_ITRACKINGFEEDBACKUTILS{91140};
constexpr ZQIID IID_IMINIMUMSIZEUTILS{11322};
constexpr ZQIID IID_ITRACKINGLABELUTILS{91234};

// Host-chosen numbers (resize tracking: 210100-210119).
constexpr ImplementationID kResizeTrackerDataImpl{210100};
constexpr ImplementationID kRectDataImpl{210101};
constexpr ImplementationID kTrackingFeedbackUtilsImpl{210102};
constexpr ImplementationID kMinimumSizeUtilsImpl{210103};
constexpr ClassID kPageItemResizeTrackerBoss{210105};
constexpr ClassID kPageResizeTrackerBoss{210106};
constexpr ImplementationID kTrackingLabelUtilsImpl{210107};
// The session data key that is set while a resize tracker tracks.
constexpr int32 kResizeTrackingSessionKey = 131;

class IResizeTrackerData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRESIZETRACKERDATA;
    // Takes `items` over (empty: none) and keeps the handle; `flag` is kept.
    virtual void Set(std::unique_ptr<UIDList> items, const PointSelector& handle, bool16 flag) = 0;
    // The items (kept by the data; the caller may change the list in
    // place); nil before Set.
    virtual UIDList* GetItemList() = 0;
    // The handle; its `point` is the handle index 0-8 (the ZQRect point
    // indices of handle_shape.h's HandlePoints).
    virtual const PointSelector& GetHandle() const = 0;
};

// 4131: one rectangle.
class IRectData : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IRECTDATA;
    virtual void Set(const ZQRect& rect) = 0;
    virtual ZQRect GetRect() const = 0;
};

// 91140 on the utilities boss. The host shows no label of its own: it
// keeps what it was told, for whoever shows the tracking state.
class ITrackingFeedbackUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRACKINGFEEDBACKUTILS;
    // A tracking of `kind` began.
    virtual void BeginTracking(int32 kind) = 0;
    // May change the cursor a tracker is about to show (the host's
    // leaves it).
    virtual void AdjustCursor(int32& cursorID) = 0;
    // The tracking ended.
    virtual void EndTracking() = 0;
};

class IGraphicsContext;

// 91234 on the utilities boss: the tracking label a sprite draws beside
// the pointer while the session does not show the tracking state itself.
// Host choice: the label is a small filled box (kTrackingLabelSize) below
// and to the right of the pointer.
constexpr ZQPoint kTrackingLabelSize{72, 18};
class ITrackingLabelUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_ITRACKINGLABELUTILS;
    // Whether the session shows the tracking state (then the sprites
    // draw no label). Host choice: yes, unless
    // qvh::SetSpritesDrawTrackingLabels(true).
    virtual bool16 UseSessionFeedback() const = 0;
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    // An object a sprite keeps for its labels (a reference for the caller).
    virtual IZQUnknown* CreateFeedbackObject() = 0;
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    // Draws the label of `kind` at `position` (window units) with the
    // context's port and answers its box in `bounds`; the in and out
    // objects are the sprite's to keep between calls (the host's leaves
    // them nil).
    virtual void DrawLabel(IGraphicsContext* context, ZQRect& bounds, IZQUnknown* object, IZQUnknown** out,
                           IZQUnknown** in, const ZQPoint& position, int32 kind) = 0;
    // Where the label of a tracker at `point` goes (window units):
    // beside the point, moved inside `screenBounds`.
    virtual ZQPoint GetLabelPosition(const ZQPoint& point, const ZQRect& screenBounds) = 0;
};

// 11322 on the utilities boss.
class IMinimumSizeUtils : public IZQUnknown {
public:
    static constexpr ZQIID kDefaultIID = IID_IMINIMUMSIZEUTILS;
    // The smallest width and height (pasteboard units) the object of
    // `geometry` may be resized to; `kind` and `reserved` are what callers
    // pass (1, 0). Host choice: 1 for page items, kMinimumPageSize for pages;
    // (0, 0) for nil.
    virtual ZQPoint GetMinimumSize(IGeometry* geometry, int32 kind, int32 reserved) = 0;
};
constexpr ZQReal kMinimumItemSize = 1.0;
constexpr ZQReal kMinimumPageSize = 12.0;


namespace qvh {
// What the tracking-feedback utility was told: whether a tracking is
// going on, the kind it began with, and how often it began and ended.
struct TrackingFeedbackState {
    bool tracking = false;
    int32 kind = 0;
    int32 begins = 0;
    int32 ends = 0;
};
TrackingFeedbackState GetTrackingFeedbackState();
// Whether the sprites draw the tracking labels (the label utility's
// UseSessionFeedback then answers false); off at first.
void SetSpritesDrawTrackingLabels(bool on);
} // namespace qvh
QVHOST_PUBLIC_END
