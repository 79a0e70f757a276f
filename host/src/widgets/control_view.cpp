#include "widgets/control_view.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "widgets/panorama.h"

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

// A usable scale factor: above 0 and finite; anything else counts as 1.
ZQReal UsableScale(ZQReal scale) { return scale > 0.0 && std::isfinite(scale) ? scale : 1.0; }

} // namespace

ZQPoint AbstractControlView::ScaleFactors() const {
    // The panorama is on the view's own boss; asked each time, as it zooms.
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    if (!panorama) return {1.0, 1.0};
    return {UsableScale(panorama->GetXScaleFactor(1)), UsableScale(panorama->GetYScaleFactor(1))};
}

ZQPoint AbstractControlView::GlobalToWindow(const ZQPoint& global) const {
    return {global.x - fWindowOrigin.x, global.y - fWindowOrigin.y};
}

ZQRect AbstractControlView::GlobalToWindow(const ZQRect& global) const {
    return global.MoveRel(-static_cast<ZQReal>(fWindowOrigin.x), -static_cast<ZQReal>(fWindowOrigin.y));
}

ZQPoint AbstractControlView::WindowToGlobal(const ZQPoint& window) const {
    return {window.x + fWindowOrigin.x, window.y + fWindowOrigin.y};
}

ZQRect AbstractControlView::WindowToGlobal(const ZQRect& window) const {
    return window.MoveRel(static_cast<ZQReal>(fWindowOrigin.x), static_cast<ZQReal>(fWindowOrigin.y));
}

ZQMatrix AbstractControlView::GetContentToWindowMatrix() const {
    const ZQPoint s = ScaleFactors();
    return ZQMatrix::Translation(-fContentBounds.left, -fContentBounds.top) * ZQMatrix::Scaling(s.x, s.y) *
           ZQMatrix::Translation(fFrame.left, fFrame.top);
}

ZQMatrix AbstractControlView::GetWindowToContentMatrix() const {
    // Built directly rather than inverted, so that a round trip at a whole
    // scale stays exact.
    const ZQPoint s = ScaleFactors();
    return ZQMatrix::Translation(-fFrame.left, -fFrame.top) * ZQMatrix::Scaling(1.0 / s.x, 1.0 / s.y) *
           ZQMatrix::Translation(fContentBounds.left, fContentBounds.top);
}

void AbstractControlView::WindowToContentTransform(ZQPoint& point) const {
    point = GetWindowToContentMatrix().Transform(point);
}

void AbstractControlView::WindowToContentTransform(ZQRect& rect) const {
    rect = GetWindowToContentMatrix().Transform(rect);
}

void AbstractControlView::ContentToWindowTransform(ZQPoint& point) const {
    point = GetContentToWindowMatrix().Transform(point);
}

void AbstractControlView::ContentToWindowTransform(ZQRect& rect) const {
    rect = GetContentToWindowMatrix().Transform(rect);
}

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
