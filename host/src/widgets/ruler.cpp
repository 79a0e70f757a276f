/*
 * Draws ruler bars with ticks and numbers, and snaps values to ticks. ChooseSpacing picks round
 * steps for a scale and serves both the drawing, through GetTicks, and the snapping, through
 * TickSpacing. Each ruler boss has a panorama of its own that can follow another, and a ruler
 * lines it up again whenever its frame or size is set. GetTicks then turns the visible content
 * range into positions in window pixels, which QL_Draw shifts to the bar's own coordinates.
 */
#include "widgets/ruler.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../gfx/draw_manager_painter.h"
#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_impl_ids.h"
#include "toolkit/inkloom.h"
#include "tracking/guide_tracking.h"
#include "widgets/event_handler.h"
#include "widgets/panorama.h"
#include "widgets/widget_parent.h"

namespace {

void ContributeRulers(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<RulerSnapping>(kHostRulerSnappingImpl);
    RegisterHostImplementation<RulerLayoutWidget>(kHostRulerLayoutWidgetImpl);
    RegisterHostImplementation<QLHorizontalRulerView>(kHostHorizontalRulerViewImpl);
    RegisterHostImplementation<QLVerticalRulerView>(kHostVerticalRulerViewImpl);
    RegisterHostImplementation<RulerTicksDisplay>(kHostRulerTicksDisplayImpl);
    // The two ruler bosses differ only in their view implementation. They share the press handler,
    // which tells them apart by boss class.
    for (auto [boss, view] : {std::pair{kHostHorizontalRulerBoss, kHostHorizontalRulerViewImpl},
                              std::pair{kHostVerticalRulerBoss, kHostVerticalRulerViewImpl}}) {
        contribution.bosses.push_back({boss,
                                       std::nullopt,
                                       {{IID_ICONTROLVIEW, view},
                                        {IID_IPANORAMA, kHostPanoramaImpl},
                                        {IID_IRULERSNAPPING, kHostRulerSnappingImpl},
                                        {IID_IRULERLAYOUTWIDGET, kHostRulerLayoutWidgetImpl},
                                        {IID_IRULERTICKSDISPLAY, kHostRulerTicksDisplayImpl},
                                        {IID_ISUBJECT, kHostSubjectImpl},
                                        {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                                        {IID_IEVENTHANDLER, kHostRulerPressHandlerImpl}}});
    }
    // The corner box has neither a panorama nor a link to a layout view: its press handler finds
    // the horizontal ruler through the parent panel and uses that ruler's link.
    contribution.bosses.push_back({kHostRulerCornerBoss,
                                   std::nullopt,
                                   {{IID_ICONTROLVIEW, kHostToolkitControlViewImpl},
                                    {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                                    {IID_IEVENTHANDLER, kHostRulerCornerPressHandlerImpl}}});
}
qvh::detail::HostBossContributorRegistrar gRulerContributor(&ContributeRulers);

// NaN is refused too, since it compares false with 0.
bool UsableScale(ZQReal scale) { return scale > 0.0 && std::isfinite(scale); }

} // namespace

namespace qvh::ruler {

namespace {

// 10^n, exact for the whole powers a ruler uses either side of 1.
ZQReal PowerOfTen(int n) { return n >= 0 ? std::pow(10.0, n) : 1.0 / std::pow(10.0, -n); }

} // namespace

// Tries 1, 2 and 5 times rising powers of ten and takes the first step whose major ticks are far
// enough apart, both for the minimum distance and for the longest number. `widest` is the largest
// magnitude to be labelled. An unusable scale gives a default Spacing, and callers test for a
// major step above 0.
Spacing ChooseSpacing(ZQReal pixelsPerUnit, ZQReal widest) {
    if (!UsableScale(pixelsPerUnit)) return {};
    // Keeps the logarithm below at 0 or more, so at least one digit is counted.
    if (!std::isfinite(widest) || widest < 1.0) widest = 1.0;
    // Digits before the point, and a minus sign.
    const int whole = static_cast<int>(std::floor(std::log10(widest))) + 1 + 1;
    constexpr ZQReal kTolerance = 1e-9;
    // Starts a decade early so that rounding in the logarithm cannot skip a step that fits; steps
    // that are too small are passed over in the loop.
    const int first = static_cast<int>(std::floor(std::log10(kRulerMinMajorPixels / pixelsPerUnit))) - 1;
    for (int n = first; n < first + 40; ++n) {
        for (int mantissa : {1, 2, 5}) {
            const ZQReal major = mantissa * PowerOfTen(n);
            const ZQReal pixels = major * pixelsPerUnit;
            if (pixels < kRulerMinMajorPixels - kTolerance) continue;
            // Steps of 0.1, 0.2 and 0.5 have n = -1 and need one decimal, which costs two
            // characters with the point.
            const int decimals = n < 0 ? -n : 0;
            const int characters = whole + (decimals > 0 ? decimals + 1 : 0);
            if (pixels < characters * kRulerLabelCharPixels + kRulerLabelGapPixels - kTolerance) continue;
            // As many subdivisions as stay apart, in steps that are round
            // numbers themselves (a fifth of 5 is 1, a quarter of 2 is 0.5).
            static constexpr int32 kChoices[3][3] = {{10, 5, 2}, {10, 4, 2}, {10, 5, 0}};
            const int32* choices = kChoices[mantissa == 1 ? 0 : mantissa == 2 ? 1 : 2];
            int32 subdivisions = 1;
            for (int c = 0; c < 3; ++c)
                if (const int32 choice = choices[c]; choice > 0 && pixels / choice >= kRulerMinTickPixels - kTolerance) {
                    subdivisions = choice;
                    break;
                }
            // A subdivision of a whole step can need a decimal of its own,
            // but only major ticks carry numbers.
            return {major, subdivisions, decimals};
        }
    }
    return {};
}

std::string Label(ZQReal value, int32 decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(std::clamp(decimals, 0, 12)), value);
    std::string label = text;
    // No "-0" beside the origin.
    if (label.find_first_not_of("-0.") == std::string::npos && label[0] == '-') label.erase(0, 1);
    return label;
}

// The distance between neighbouring ticks in content units, or 0 for an unusable scale.
ZQReal TickSpacing(ZQReal scale) {
    const Spacing spacing = ChooseSpacing(scale);
    return spacing.major > 0.0 ? spacing.Minor() : 0.0;
}

bool SnapValue(ZQReal& value, ZQReal scale, ZQReal offset) {
    (void)offset;  // a distance in window pixels does not depend on the translation
    const ZQReal spacing = TickSpacing(scale);
    if (!(spacing > 0.0) || !std::isfinite(value)) return false;
    const ZQReal tick = std::round(value / spacing) * spacing;
    // The reach is measured in window pixels, so it covers less content as the scale grows. With
    // ticks 10 apart, 47 goes to 50, which is 6 pixels away at scale 2. Out of reach, the value is
    // left as it was.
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
    // Takes the new reference before the reset gives up the old one. Null removes the link.
    if (layoutWidget) layoutWidget->AddRef();
    fLayoutWidget.reset(layoutWidget);
}

QLRulerView::QLRulerView(IZQUnknown* boss, Axis axis) : QLHostedWidgetView(boss), fAxis(axis) {}
QLRulerView::~QLRulerView() = default;

void QLRulerView::SetFrame(const ZQRect& frame, bool16 invalidate) {
    QLHostedWidgetView::SetFrame(frame, invalidate);
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    // The followed offset depends on where this view lies in the window, so it is worked out again
    // once the base class has set the new frame. Without a primary this does nothing.
    if (auto* own = dynamic_cast<CPanorama*>(panorama.get())) own->FollowPrimary();
}

void QLRulerView::Resize(const ZQPoint& size, bool16 invalidate) {
    QLHostedWidgetView::Resize(size, invalidate);
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    // The bounds are recomputed for the new size at the primary's offset, so the scale along the
    // ruler stays true instead of the old range being stretched.
    if (auto* own = dynamic_cast<CPanorama*>(panorama.get())) own->FollowPrimary();
}

void RulerTicksDisplay::ShowTicks() { Set(1); }
void RulerTicksDisplay::HideTicks() { Set(0); }

void RulerTicksDisplay::Set(bool16 shown) {
    // Repeated calls with the same state cause no repaint.
    if (fShown == shown) return;
    fShown = shown;
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (view) view->InvalidateRect(nullptr);
}

void QLRulerView::QL_Draw(inkloom::Inkloom* drawer) const {
    if (!drawer) return;
    const ZQRect frame = GetFrame();
    const float width = static_cast<float>(frame.Width());
    const float height = static_cast<float>(frame.Height());
    drawer->FillRect(0.0f, 0.0f, width, height, kBarColor);
    InterfacePtr<IRulerTicksDisplay> display(fBoss, IID_IRULERTICKSDISPLAY);
    // The bar is already filled, so hidden ticks leave it blank. A boss without this interface
    // shows its ticks.
    if (display && !display->AreTicksShown()) return;
    const bool horizontal = fAxis == Axis::kHorizontal;
    const ZQRect window = GetWindowFrame();
    const float across = horizontal ? height : width;
    const std::vector<Tick> ticks = GetTicks();
    for (const Tick& tick : ticks) {
        // From window pixels to the node's coordinates.
        const float at = static_cast<float>(tick.position - (horizontal ? window.left : window.top));
        // Major ticks cross the whole bar, middle ones reach 40 percent of it and the others a
        // quarter.
        const float length = tick.isLong ? across : across * (tick.isMiddle ? 0.4f : 0.25f);
        // The ticks stand on the edge next to the view (bottom or right).
        if (horizontal) drawer->FillRect(at, height - length, at + 1.0f, height, kTickColor);
        else drawer->FillRect(width - length, at, width, at + 1.0f, kTickColor);
    }

    // The numbers, just after their ticks, clipped to the bar.
    cairo_t* cr = drawer->GetCairo();
    if (!cr) return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    // Holds until the matching restore at the end, so numbers near the ends are cut off at the
    // bar.
    cairo_clip(cr);
    qvh::gfx::detail::SetTextFace(cr, kRulerLabelSize);
    const qvh::gfx::detail::RGB color = qvh::gfx::detail::RGB::FromHex(kTickColor);
    cairo_set_source_rgb(cr, color.red, color.green, color.blue);
    // The baseline lies a little past the middle of the bar, so that the
    // numbers stand clear of the middle and minor ticks at the view's edge.
    const double baseline = across * 0.55;
    for (const Tick& tick : ticks) {
        if (tick.label.empty()) continue;
        const double at = tick.position - (horizontal ? window.left : window.top);
        if (horizontal) {
            cairo_move_to(cr, at + 3.0, baseline);
            cairo_show_text(cr, tick.label.c_str());
        } else {
            // Turned to read upwards, starting below the tick.
            cairo_text_extents_t extents;
            cairo_text_extents(cr, tick.label.c_str(), &extents);
            cairo_save(cr);
            // After the quarter turn the text runs upwards from its origin, so the origin goes one
            // text length further down. For a tick at 100 and an advance of 20 it is at 123, and
            // the number ends at 103, just below the tick.
            cairo_translate(cr, baseline, at + 3.0 + extents.x_advance);
            cairo_rotate(cr, -M_PI / 2.0);
            cairo_move_to(cr, 0, 0);
            cairo_show_text(cr, tick.label.c_str());
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

std::vector<QLRulerView::Tick> QLRulerView::GetTicks() const {
    std::vector<Tick> ticks;
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    const bool horizontal = fAxis == Axis::kHorizontal;
    // Without a panorama, one content unit counts as one pixel.
    const ZQReal scale = panorama ? (horizontal ? panorama->GetXScaleFactor(1) : panorama->GetYScaleFactor(1)) : 1.0;
    // The content range the view shows along its axis.
    const ZQRect frame = GetWindowFrame();
    const ZQRect shown = GetContentBounds_();
    const ZQReal lo = horizontal ? shown.left : shown.top;
    const ZQReal hi = horizontal ? shown.right : shown.bottom;
    const ZQReal windowLo = horizontal ? frame.left : frame.top;
    // The end further from 0 has the longest number, so it decides how much room the labels need.
    const qvh::ruler::Spacing spacing = qvh::ruler::ChooseSpacing(scale, std::max(std::fabs(lo), std::fabs(hi)));
    if (!(spacing.major > 0.0)) return ticks;
    const ZQReal minor = spacing.Minor();
    // Too many ticks to be of use (a frame far larger than any screen).
    if (!std::isfinite(lo) || !std::isfinite(hi) || (hi - lo) / minor > 100000.0) return ticks;
    const int64_t subdivisions = spacing.subdivisions;
    // The index counts minor steps from the content's origin, so ticks stay fixed to the content
    // as it scrolls. With a range from -25 and steps of 10 it starts at -2, the tick at -20.
    // Multiplying by the index keeps rounding errors from building up.
    for (int64_t i = static_cast<int64_t>(std::ceil(lo / minor)); i * minor <= hi; ++i) {
        Tick tick;
        tick.position = windowLo + (i * minor - lo) * scale;
        // The remainder of a negative index is negative or 0 in C++; adding the count brings it
        // into range. With 5 subdivisions, index -1 gives 4.
        const int64_t within = ((i % subdivisions) + subdivisions) % subdivisions;
        tick.isLong = within == 0;
        // Only an even count has a tick halfway: the 5th of 10 or the 2nd of 4. With 2
        // subdivisions the halfway tick stays a plain one.
        tick.isMiddle = subdivisions >= 4 && subdivisions % 2 == 0 && within == subdivisions / 2;
        // The number from the major tick's index, so that no rounding of
        // the minor steps adds up.
        if (tick.isLong) tick.label = qvh::ruler::Label(static_cast<ZQReal>(i / subdivisions) * spacing.major, spacing.decimals);
        ticks.push_back(tick);
    }
    return ticks;
}
