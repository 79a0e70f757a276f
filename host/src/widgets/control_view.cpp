#include "widgets/control_view.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"

namespace {

LONG ToPixel(double v) {
    if (!(v > static_cast<double>(INT32_MIN))) return INT32_MIN;  // also NaN
    if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<LONG>(v);
}

void ContributeControlViews(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<AbstractControlView>(kHostControlViewImpl);
    contribution.bosses.push_back({kHostControlViewBoss, std::nullopt, {{IID_ICONTROLVIEW, kHostControlViewImpl}}});
}
qvh::detail::HostBossContributorRegistrar gControlViewContributor(&ContributeControlViews);

} // namespace

RECT ControlViewInvalidation::Box() const {
    RECT box{};
    for (const RECT& r : rects) UnionRect(&box, &box, &r);
    return box;
}

AbstractControlView::AbstractControlView(IZQUnknown* boss) : CZQUnknown(boss) {}
AbstractControlView::~AbstractControlView() = default;

void AbstractControlView::SetFrame(const ZQRect& frame, bool16 invalidate) {
    fFrame = frame;
    if (invalidate) InvalidateRect(nullptr);
}

RECT AbstractControlView::GetBBox() const {
    return RECT{ToPixel(std::floor(fFrame.left)), ToPixel(std::floor(fFrame.top)), ToPixel(std::ceil(fFrame.right)),
                ToPixel(std::ceil(fFrame.bottom))};
}

void AbstractControlView::ForceRedraw(HRGN region, bool16 immediate) {
    ControlViewInvalidation record;
    record.kind = ControlViewInvalidation::Kind::kForceRedraw;
    record.wholeView = region == nullptr;
    if (region) GetRegionRectData(region, record.rects);
    record.immediate = immediate;
    Record(std::move(record));
}

void AbstractControlView::InvalidateRect(const RECT* rect) {
    ControlViewInvalidation record;
    record.wholeView = rect == nullptr;
    if (rect && !IsRectEmpty(rect)) record.rects.push_back(*rect);
    Record(std::move(record));
}

void AbstractControlView::InvalidateRegion(HRGN region) {
    ControlViewInvalidation record;
    record.wholeView = region == nullptr;
    if (region) GetRegionRectData(region, record.rects);
    Record(std::move(record));
}

void AbstractControlView::Record(ControlViewInvalidation invalidation) {
    if (fInvalidations.size() >= kInvalidationLogSize) fInvalidations.erase(fInvalidations.begin());
    fInvalidations.push_back(std::move(invalidation));
}
