// The host's part of resizing by handles: the resize data, the rectangle
// data, the tracking-feedback utility, the minimum-size utility, the
// rotation cursor and the resize tracker bosses.
#include "tracking/resize_tracking.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "../om/value_data.h"
#include "cmd/command_data.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "ids/host_class_ids.h"
#include "ids/host_impl_ids.h"
#include "om/object_model.h"
#include "om/utils.h"
#include "widgets/sprite.h"
#include "tracking/tracking.h"
#include "tracking_internal.h"

namespace {

// Supplies the host's small objects for resizing by handles and registers them under their
// implementation ids. Contribute adds three utilities to kUtilsBoss and defines two resize tracker
// bosses with the same data interfaces; InstallHostResizeTrackers then ties those bosses to the
// resize tracker type. The feedback state and the label switch are function-local statics, shared
// by the utility objects and the functions in qvh that read or set them.
class ResizeTrackerData final : public CZQUnknown<IResizeTrackerData>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    void Set(std::unique_ptr<UIDList> items, const PointSelector& handle, bool16 flag) override {
        // Takes over the list and destroys the one held before, so a pointer from an earlier
        // GetItemList must not be used after this.
        fItems = std::move(items);
        fHandle = handle;
        fFlag = flag;
    }
    // Lent, not given: the list stays owned here, and it is null until Set has supplied one.
    UIDList* GetItemList() override { return fItems.get(); }
    const PointSelector& GetHandle() const override { return fHandle; }

private:
    std::unique_ptr<UIDList> fItems;
    PointSelector fHandle;
    bool16 fFlag = 0;
};

class RectData final : public qvh::detail::ValueData<IRectData, ZQRect> {
public:
    using ValueData::ValueData;
    void Set(const ZQRect& rect) override { SetValue(rect); }
    ZQRect GetRect() const override { return Value(); }
};

// One state for the whole process, made at the first call and returned by reference so that
// callers change it in place.
qvh::TrackingFeedbackState& FeedbackState() {
    static qvh::TrackingFeedbackState state;
    return state;
}

class TrackingFeedbackUtils final : public CZQUnknown<ITrackingFeedbackUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Destroying the utility clears the shared state, so the counts start from zero for the next
    // one.
    ~TrackingFeedbackUtils() override { FeedbackState() = {}; }
    // Begins and ends are counted but not nested: after two begins a single end already sets
    // tracking to false, with begins at 2 and ends at 1. The kind stays readable after the end.
    void BeginTracking(int32 kind) override {
        auto& state = FeedbackState();
        state.tracking = true;
        state.kind = kind;
        ++state.begins;
    }
    // The cursor passed in is left as it is.
    void AdjustCursor(int32&) override {}
    void EndTracking() override {
        auto& state = FeedbackState();
        state.tracking = false;
        ++state.ends;
    }
};

class MinimumSizeUtils final : public CZQUnknown<IMinimumSizeUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // Width and height share one minimum, chosen only by whether the geometry belongs to a page;
    // the two integers play no part.
    ZQPoint GetMinimumSize(IGeometry* geometry, int32, int32) override {
        if (!geometry) return {};
        const ZQReal size = ::GetClass(geometry) == kPageBoss ? kMinimumPageSize : kMinimumItemSize;
        return {size, size};
    }
};

bool& SpritesDrawLabels() {
    static bool on = false;
    return on;
}

class TrackingLabelUtils final : public CZQUnknown<ITrackingLabelUtils>, public qvh::HostAllocated {
public:
    using CZQUnknown::CZQUnknown;
    // The answer is the reverse of the switch: 1 while sprites do not draw labels, which is the
    // starting state.
    bool16 UseSessionFeedback() const override { return SpritesDrawLabels() ? 0 : 1; }
    IZQUnknown* CreateFeedbackObject() override { return nullptr; }
    void DrawLabel(IGraphicsContext* context, ZQRect& bounds, IZQUnknown*, IZQUnknown** out, IZQUnknown** in,
                   const ZQPoint& position, int32) override {
        // The out pointers and the bounds are filled in before the port is looked for, so the
        // caller gets them even when nothing can be drawn.
        if (out) *out = nullptr;
        if (in) *in = nullptr;
        bounds = ZQRect{position.x, position.y, position.x + kTrackingLabelSize.x, position.y + kTrackingLabelSize.y};
        InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
        if (!port) return;
        // Saved and restored so that the matrix, colour and line width set here do not reach the
        // caller's later drawing.
        port->Save();
        port->SetCurrentMatrix(ZQMatrix{});
        port->SetRGBColor(1.0, 1.0, 0.88);
        port->FillRect(bounds);
        port->SetRGBColor(0.3, 0.3, 0.3);
        port->SetLineWidth(1);
        // Inset by half the line's width, so that the frame stays within the bounds: with a left
        // edge at 20 the line is centred on 20.5 and covers 20 to 21.
        port->FrameRect(bounds.Inset(0.5, 0.5));
        port->Restore();
    }
    ZQPoint GetLabelPosition(const ZQPoint& point, const ZQRect& screen) override {
        ZQPoint p{point.x + 12, point.y + 12};
        if (!screen.IsEmpty()) {
            // The inner maximum keeps the upper limit from falling below the lower one, which
            // std::clamp requires; a screen narrower than the label puts it at the left edge. Were
            // the label 40 wide on a screen from 0 to 100, a point at 90 would give 102, held back
            // to 60. An empty screen sets no limits.
            p.x = std::clamp(p.x, screen.left, std::max(screen.left, screen.right - kTrackingLabelSize.x));
            p.y = std::clamp(p.y, screen.top, std::max(screen.top, screen.bottom - kTrackingLabelSize.y));
        }
        return p;
    }
};

// What a resize tracker boss carries of the host's.
std::vector<qvh::InterfaceEntry> ResizeTrackerInterfaces() {
    return {{IID_IRESIZETRACKERDATA, kResizeTrackerDataImpl},
            {IID_IPATHGEOMETRY, kPathGeometryImpl},
            {IID_IPOINTDATA, kPointDataImpl},
            {IID_IRECTDATA, kRectDataImpl},
            {IID_IINTDATA, kIntDataImpl}};
}

void Contribute(qvh::detail::HostBossContribution& all) {
    qvh::detail::RegisterHostImplementation<ResizeTrackerData>(kResizeTrackerDataImpl);
    qvh::detail::RegisterHostImplementation<RectData>(kRectDataImpl);
    qvh::detail::RegisterHostImplementation<TrackingFeedbackUtils>(kTrackingFeedbackUtilsImpl);
    qvh::detail::RegisterHostImplementation<MinimumSizeUtils>(kMinimumSizeUtilsImpl);
    qvh::detail::RegisterHostImplementation<TrackingLabelUtils>(kTrackingLabelUtilsImpl);
    // These interfaces join a boss defined elsewhere, whereas the two entries below define bosses
    // of their own.
    all.addIns.push_back({kUtilsBoss,
                          {{IID_ITRACKINGFEEDBACKUTILS, kTrackingFeedbackUtilsImpl},
                           {IID_IMINIMUMSIZEUTILS, kMinimumSizeUtilsImpl},
                           {IID_ITRACKINGLABELUTILS, kTrackingLabelUtilsImpl}}});
    all.bosses.push_back({kPageItemResizeTrackerBoss, std::nullopt, ResizeTrackerInterfaces(), "PageItemResizeTracker"});
    all.bosses.push_back({kPageResizeTrackerBoss, std::nullopt, ResizeTrackerInterfaces(), "PageResizeTracker"});
}
qvh::detail::HostBossContributorRegistrar gRegistrar(&Contribute);

} // namespace

namespace qvh {
// Returns a copy, so a caller must ask again to see later changes.
TrackingFeedbackState GetTrackingFeedbackState() { return FeedbackState(); }
void SetSpritesDrawTrackingLabels(bool on) { SpritesDrawLabels() = on; }

namespace detail {
void InstallHostResizeTrackers(ITrackerFactory* registry) {
    // The resize tracker type (a class number the layout names).
    constexpr ClassID kResizeType{118802};
    // Both entries use the same tracker type and differ in context: pages have a boss of their
    // own, and the other entry is for any context.
    registry->InstallTracker(kAnyTrackerContext, kResizeType, kPageItemResizeTrackerBoss);
    registry->InstallTracker(kPageBoss, kResizeType, kPageResizeTrackerBoss);
}
} // namespace detail
} // namespace qvh
