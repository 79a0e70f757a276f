#pragma once
// The layout view utilities on the host's utilities boss (ILayoutViewUtils).
// Holds nothing but its boss.
#include "utils/ILayoutViewUtils.h"
#include "runtime/alloc.h"

class LayoutViewUtils : public CZQUnknown<ILayoutViewUtils>, public qvh::HostAllocated {
public:
    explicit LayoutViewUtils(IZQUnknown* boss);
    ~LayoutViewUtils() override;
    LayoutViewUtils(const LayoutViewUtils&) = delete;
    LayoutViewUtils& operator=(const LayoutViewUtils&) = delete;

    void SplitWindow(IZQUnknown* window) override;
    void UnsplitWindow(IZQUnknown* window) override;
    void ToggleSplitWindow(IZQUnknown* window) override;
    bool16 IsWindowSplit(IZQUnknown* window) override;
    void GetLayoutViewsOfDocument(std::vector<IControlView*>& views, IControlView* leaveOut,
                                  IDocument* document) override;
    void ZoomViews(const std::vector<IControlView*>& views, const std::vector<ZQPoint>& centres, int16 direction,
                   ZQReal scale, int32 zoomKind) override;
    void GetSpreadBounds(std::vector<ZQRect>& bounds, IDocument* document) override;
    ZQPoint& MapPointBetweenSpreads(ZQPoint& out, const ZQPoint& source, const ZQPoint& destination,
                                    const std::vector<ZQRect>& spreadBounds) override;
};

// The index of the rectangle of `rects` meant for `point`: the first that
// contains it, else the nearest (an earlier one wins unless a later one is
// nearer by more than 1e-8); -1 for an empty list.
int32 NearestSpreadBoundsIndex(const std::vector<ZQRect>& rects, const ZQPoint& point);
