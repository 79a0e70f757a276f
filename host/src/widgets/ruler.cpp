#include "widgets/ruler.h"

#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_impl_ids.h"
#include "toolkit/inkloom.h"
#include "widgets/panorama.h"
#include "widgets/widget_parent.h"

namespace {

void ContributeRulers(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<RulerSnapping>(kHostRulerSnappingImpl);
    RegisterHostImplementation<RulerLayoutWidget>(kHostRulerLayoutWidgetImpl);
    RegisterHostImplementation<QLHorizontalRulerView>(kHostHorizontalRulerViewImpl);
    RegisterHostImplementation<QLVerticalRulerView>(kHostVerticalRulerViewImpl);
    for (auto [boss, view] : {std::pair{kHostHorizontalRulerBoss, kHostHorizontalRulerViewImpl},
                              std::pair{kHostVerticalRulerBoss, kHostVerticalRulerViewImpl}}) {
        contribution.bosses.push_back({boss,
                                       std::nullopt,
                                       {{IID_ICONTROLVIEW, view},
                                        {IID_IPANORAMA, kHostPanoramaImpl},
                                        {IID_IRULERSNAPPING, kHostRulerSnappingImpl},
                                        {IID_IRULERLAYOUTWIDGET, kHostRulerLayoutWidgetImpl},
                                        {IID_ISUBJECT, kHostSubjectImpl},
                                        {IID_IWIDGETPARENT, kHostWidgetParentImpl}}});
    }
    contribution.bosses.push_back({kHostRulerCornerBoss,
                                   std::nullopt,
                                   {{IID_ICONTROLVIEW, kHostToolkitControlViewImpl},
                                    {IID_IWIDGETPARENT, kHostWidgetParentImpl}}});
}
qvh::detail::HostBossContributorRegistrar gRulerContributor(&ContributeRulers);

bool UsableScale(ZQReal scale) { return scale > 0.0 && std::isfinite(scale); }

} // namespace

namespace qvh::ruler {

ZQReal TickSpacing(ZQReal scale) {
    if (!UsableScale(scale)) return 0.0;
    // The smallest power of ten (in points) that is not below the minimum
    // distance, then the smallest of 1, 2 and 5 times the one below it.
    const ZQReal minimum = kRulerMinTickPixels / scale;
    ZQReal decade = std::pow(10.0, std::floor(std::log10(minimum)));
    for (ZQReal factor : {1.0, 2.0, 5.0, 10.0}) {
        const ZQReal spacing = decade * factor;
        if (spacing * scale >= kRulerMinTickPixels - 1e-9) return spacing;
    }
    return decade * 10.0;
}

bool SnapValue(ZQReal& value, ZQReal scale, ZQReal offset) {
    (void)offset;  // a distance in window pixels does not depend on the translation
    const ZQReal spacing = TickSpacing(scale);
    if (!(spacing > 0.0) || !std::isfinite(value)) return false;
    const ZQReal tick = std::round(value / spacing) * spacing;
    if (std::fabs(tick - value) * scale > kRulerSnapPixels + 1e-9) return false;
    value = tick;
    return true;
}

} // namespace qvh::ruler

RulerSnapping::RulerSnapping(IZQUnknown* boss) : CZQUnknown(boss) {}

bool16 RulerSnapping::SnapXValue(ZQReal& x, const ZQReal& scale, const ZQReal& offset) const {
    return qvh::ruler::SnapValue(x, scale, offset) ? 1 : 0;
}

bool16 RulerSnapping::SnapYValue(ZQReal& y, const ZQReal& scale, const ZQReal& offset) const {
    return qvh::ruler::SnapValue(y, scale, offset) ? 1 : 0;
}

RulerLayoutWidget::RulerLayoutWidget(IZQUnknown* boss) : CZQUnknown(boss) {}
RulerLayoutWidget::~RulerLayoutWidget() = default;

void RulerLayoutWidget::SetLayoutWidget(IControlView* layoutWidget) {
    if (layoutWidget == fLayoutWidget.get()) return;
    if (layoutWidget) layoutWidget->AddRef();
    fLayoutWidget.reset(layoutWidget);
}

QLRulerView::QLRulerView(IZQUnknown* boss, Axis axis) : QLHostedWidgetView(boss), fAxis(axis) {}
QLRulerView::~QLRulerView() = default;

void QLRulerView::SetFrame(const ZQRect& frame, bool16 invalidate) {
    QLHostedWidgetView::SetFrame(frame, invalidate);
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    if (auto* own = dynamic_cast<CPanorama*>(panorama.get())) own->FollowPrimary();
}

void QLRulerView::Resize(const ZQPoint& size, bool16 invalidate) {
    QLHostedWidgetView::Resize(size, invalidate);
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    if (auto* own = dynamic_cast<CPanorama*>(panorama.get())) own->FollowPrimary();
}

void QLRulerView::QL_Draw(inkloom::Inkloom* drawer) const {
    if (!drawer) return;
    const ZQRect frame = GetFrame();
    const float width = static_cast<float>(frame.Width());
    const float height = static_cast<float>(frame.Height());
    drawer->FillRect(0.0f, 0.0f, width, height, kBarColor);
    const bool horizontal = fAxis == Axis::kHorizontal;
    const ZQRect window = GetWindowFrame();
    const float across = horizontal ? height : width;
    for (const Tick& tick : GetTicks()) {
        // From window pixels to the node's coordinates.
        const float at = static_cast<float>(tick.position - (horizontal ? window.left : window.top));
        const float length = tick.isLong ? across : across / 3.0f;
        // The ticks stand on the edge next to the view (bottom or right).
        if (horizontal) drawer->FillRect(at, height - length, at + 1.0f, height, kTickColor);
        else drawer->FillRect(width - length, at, width, at + 1.0f, kTickColor);
    }
}

std::vector<QLRulerView::Tick> QLRulerView::GetTicks() const {
    std::vector<Tick> ticks;
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    const bool horizontal = fAxis == Axis::kHorizontal;
    const ZQReal scale = panorama ? (horizontal ? panorama->GetXScaleFactor(1) : panorama->GetYScaleFactor(1)) : 1.0;
    const ZQReal spacing = qvh::ruler::TickSpacing(scale);
    if (!(spacing > 0.0)) return ticks;
    // The content range the view shows along its axis.
    const ZQRect frame = GetWindowFrame();
    const ZQRect shown = GetContentBounds_();
    const ZQReal lo = horizontal ? shown.left : shown.top;
    const ZQReal hi = horizontal ? shown.right : shown.bottom;
    const ZQReal windowLo = horizontal ? frame.left : frame.top;
    // Too many ticks to be of use (a frame far larger than any screen).
    if ((hi - lo) / spacing > 100000.0) return ticks;
    for (ZQReal i = std::ceil(lo / spacing); i * spacing <= hi; i += 1.0) {
        Tick tick;
        tick.position = windowLo + (i * spacing - lo) * scale;
        tick.isLong = std::fmod(std::fabs(i), static_cast<ZQReal>(kRulerLongTickEvery)) == 0.0;
        ticks.push_back(tick);
    }
    return ticks;
}
