/*
 * Holds a view's scroll position and its two scales, in window pixels per content unit, and turns
 * both into the view's content bounds. Scroll and scale calls work out a target and apply it
 * inside NotifyingChange, which compares the state before and after and sends a message only for a
 * real difference. MoveToOffset and UpdateContentBounds make the change itself. A panorama can
 * also follow a primary: DoNotify makes the followers copy the primary's scales and line up with
 * it, and their own notifications carry the change down the chain.
 */
#include "widgets/panorama.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"

#include <algorithm>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "runtime/assert.h"
#include "subj/subject.h"
#include "om/session.h"
#include "om/utils.h"
#include "session/application.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"
#include "widgets/widget_ids.h"
#include "tracking/interaction_tunables.h"

namespace {

void ContributePanoramas(qvh::detail::HostBossContribution&) {
    qvh::detail::RegisterHostImplementation<CPanorama>(kHostPanoramaImpl);
}
qvh::detail::HostBossContributorRegistrar gPanoramaContributor(&ContributePanoramas);

} // namespace

CPanorama::CPanorama(IZQUnknown* boss) : CZQUnknown(boss) {}
CPanorama::~CPanorama() {
    // Followers hold a reference to this boss, so none should be left; if the
    // boss goes anyway, they stop following without touching it again.
    for (CPanorama* follower : fFollowers) (void)follower->fPrimary.forget();
    fFollowers.clear();
    // fPrimary still holds its reference during this body, so the primary is alive here. Its list
    // holds plain pointers, and this entry would dangle if it stayed.
    if (auto* primary = dynamic_cast<CPanorama*>(fPrimary.get())) std::erase(primary->fFollowers, this);
}

namespace {

constexpr ZQReal kChangeTolerance = kZQRealTolerance;

} // namespace

// Runs the change and sends the message only if the offset or a scale moved by at least the
// tolerance. The offset is read through GetScrollOffset_neg because it follows from the frame, the
// bounds and the scales, not from one field.
template <typename Change>
void CPanorama::NotifyingChange(const ClassID& message, Change&& change) {
    const ZQPoint before = GetScrollOffset_neg();
    const ZQReal xBefore = fXScale;
    const ZQReal yBefore = fYScale;
    change();
    const ZQPoint after = GetScrollOffset_neg();
    if (std::fabs(after.x - before.x) < kChangeTolerance && std::fabs(after.y - before.y) < kChangeTolerance &&
        std::fabs(fXScale - xBefore) < kChangeTolerance && std::fabs(fYScale - yBefore) < kChangeTolerance)
        return;
    DoNotify(message);
}

// Tells the boss's subject first, then the followers. A follower that moves notifies in turn, so a
// chain is updated from the top down.
void CPanorama::DoNotify(const ClassID& message) {
    InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
    if (subject)
        subject->ModelChange(nullptr, message, IID_IPANORAMA, nullptr,
                             new ListLazyNotificationData<int32>(static_cast<int32>(message.Get())));
    // A follower may stop following from its own notification: walk a copy.
    const std::vector<CPanorama*> followers = fFollowers;
    // The copy may still name a follower that has since left or been destroyed, so its pointer is
    // only compared with the live list before it is used.
    for (CPanorama* follower : followers)
        if (std::find(fFollowers.begin(), fFollowers.end(), follower) != fFollowers.end()) follower->FollowPrimary();
}

// Null stops the following and leaves the present scales and offset as they are. A primary that is
// not a CPanorama is held but keeps no follower list, so this panorama lines up with it only when
// FollowPrimary is called.
void CPanorama::SetPrimaryPanorama(IPanorama* primary) {
    if (primary == static_cast<IPanorama*>(this)) {
        QV_ASSERT_FAIL("CPanorama::SetPrimaryPanorama - a panorama cannot follow itself");
        return;
    }
    // Walks up the chain of primaries to refuse a loop, in which each member would keep the next
    // alive. If B follows A, asking A to follow B visits B, then A itself, and stops.
    for (auto* p = dynamic_cast<CPanorama*>(primary); p; p = dynamic_cast<CPanorama*>(p->fPrimary.get())) {
        if (p == this) {
            QV_ASSERT_FAIL("CPanorama::SetPrimaryPanorama - the primary already follows this panorama");
            return;
        }
    }
    if (primary == fPrimary.get()) return;
    // Leaves the old primary's list before the reset below, which may drop the last reference to
    // that primary.
    if (auto* old = dynamic_cast<CPanorama*>(fPrimary.get())) std::erase(old->fFollowers, this);
    if (primary) primary->AddRef();
    fPrimary.reset(primary);
    if (auto* now = dynamic_cast<CPanorama*>(primary)) now->fFollowers.push_back(this);
    if (primary) FollowPrimary();
}

// Takes over the primary's scales and the matching offset, without passing the offset through
// ConstrainScrollOffset. With no primary, or with a scale that is zero, negative, infinite or NaN,
// nothing changes.
void CPanorama::FollowPrimary() {
    IPanorama* primary = fPrimary.get();
    if (!primary) return;
    const ZQReal xScale = primary->GetXScaleFactor(1);
    const ZQReal yScale = primary->GetYScaleFactor(1);
    if (!(xScale > 0.0) || !(yScale > 0.0) || !std::isfinite(xScale) || !std::isfinite(yScale)) return;
    // The offset that shows each content point at the same window position as
    // the primary's view does.
    ZQPoint offset = primary->GetScrollOffset_neg();
    InterfacePtr<IControlView> primaryView(primary, IID_ICONTROLVIEW);
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    if (primaryView && view) {
        const ZQRect there = primaryView->GetWindowFrame();
        const ZQRect here = view->GetWindowFrame();
        // A content point x lies at frame.left + (x + offset) * scale. With the primary's frame at
        // 120, this one at 100 and scale 2, the offset grows by 10 units to make up the 20 pixels.
        offset.x += (there.left - here.left) / xScale;
        offset.y += (there.top - here.top) / yScale;
    }
    bool moved = false;
    NotifyingChange(kPanoramaFollowedMsg, [&] {
        // Read before the scales change, since the offset is computed from them.
        const ZQPoint before = GetScrollOffset_neg();
        const bool rescaled = xScale != fXScale || yScale != fYScale;
        fXScale = xScale;
        fYScale = yScale;
        // The new scales must be in place by now: the offset is turned into a centre with half
        // sizes at those scales.
        MoveToOffset(offset, nullptr);
        const ZQPoint after = GetScrollOffset_neg();
        moved = rescaled || std::fabs(after.x - before.x) >= kChangeTolerance ||
                std::fabs(after.y - before.y) >= kChangeTolerance;
    });
    // What the view shows moved: it paints again.
    if (moved && view) view->InvalidateRect(nullptr);
}

// The view's content bounds decide; fCenter answers only when the boss has no view.
ZQPoint CPanorama::GetViewCenter() const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    return view ? view->GetContentBounds_().GetCenter() : fCenter;
}

// Applies the centre as given, while the overload with a bool16 constrains it first.
void CPanorama::ScrollViewCenterTo(const ZQPoint& center) {
    NotifyingChange(kPanoramaScrolledToMsg, [&] { UpdateContentBounds(center); });
}

void CPanorama::SetScaleFactors(ZQReal xScale, ZQReal yScale) {
    if (!(xScale > 0.0) || !(yScale > 0.0) || !std::isfinite(xScale) || !std::isfinite(yScale)) {
        QV_ASSERT_FAIL("CPanorama::SetScaleFactors - scale (%g, %g) is not above 0", xScale, yScale);
        return;
    }
    NotifyingChange(kPanoramaScaledMsg, [&] {
        // The centre is kept and the bounds shrink or grow around it: a 400-pixel frame showing 0
        // to 400 at scale 1 shows 100 to 300 at scale 2.
        ZQPoint center = GetViewCenter();
        fXScale = xScale;
        fYScale = yScale;
        UpdateContentBounds(center);
    });
}

void CPanorama::UpdateContentBounds(const ZQPoint& center) {
    // Stored even when the bounds cannot be set below, so GetViewCenter has an answer without a
    // view.
    fCenter = center;
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    auto* host = dynamic_cast<AbstractControlView*>(view.get());
    if (!host) return;  // a view of its own keeps its bounds itself
    ZQRect frame = view->GetFrame();
    ZQReal halfWidth = frame.Width() / fXScale / 2.0;
    ZQReal halfHeight = frame.Height() / fYScale / 2.0;
    host->SetContentBounds({center.x - halfWidth, center.y - halfHeight, center.x + halfWidth, center.y + halfHeight});
}

namespace {

// The view's size in content units at the given scale; (0, 0) without a view.
ZQPoint HalfContentSize(IControlView* view, ZQReal xScale, ZQReal yScale) {
    if (!view) return {0.0, 0.0};
    ZQRect frame = view->GetFrame();
    return {frame.Width() / xScale / 2.0, frame.Height() / yScale / 2.0};
}

} // namespace

// The negated left and top of the shown content. A 400-pixel frame at scale 2 centred on 150 has a
// half width of 100, so the offset is -50 and the view starts at 50.
ZQPoint CPanorama::GetScrollOffset_neg() const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    ZQPoint center = GetViewCenter();
    ZQPoint half = HalfContentSize(view.get(), fXScale, fYScale);
    return {half.x - center.x, half.y - center.y};
}

ZQRect CPanorama::GetBounds() const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    if (view) return view->GetContentBounds_();
    return {fCenter.x, fCenter.y, fCenter.x, fCenter.y};
}

void CPanorama::ScrollViewCenterTo(const ZQPoint& center, bool16) {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    ZQPoint half = HalfContentSize(view.get(), fXScale, fYScale);
    const ZQPoint target = ConstrainScrollOffset({half.x - center.x, half.y - center.y});
    NotifyingChange(kPanoramaScrolledToMsg, [&] { MoveToOffset(target, nullptr); });
}

// Returns the offset reached, which differs from the one asked for when the constraint cuts it
// back.
ZQPoint CPanorama::ScrollTo_neg(const ZQPoint& offset, bool16, HRGN exposed) {
    ZQPoint target = ConstrainScrollOffset(offset);
    NotifyingChange(kPanoramaScrolledToMsg, [&] { MoveToOffset(target, exposed); });
    return GetScrollOffset_neg();
}

ZQPoint CPanorama::ScrollBy(const ZQPoint& delta, bool16, HRGN exposed) {
    ZQPoint d = ConstrainScrollDelta(delta);
    ZQPoint current = GetScrollOffset_neg();
    // A positive delta lowers the offset, so the content moves left or up: from -50, a delta of 10
    // leads to -60. The constrained delta is what the caller gets back.
    NotifyingChange(kPanoramaScrolledByMsg, [&] { MoveToOffset({current.x - d.x, current.y - d.y}, exposed); });
    return d;
}

namespace {

// A window-pixel amount rounded half away from zero, within 16 bits.
int16 RoundPixels(double pixels) {
    const double rounded = pixels < 0 ? std::ceil(pixels - 0.5) : std::floor(pixels + 0.5);
    // Clamped while still a double, because converting an out-of-range double to an integer is
    // undefined.
    return static_cast<int16>(std::clamp(rounded, -32768.0, 32767.0));
}

} // namespace

// Sets the offset without constraining or notifying, which is left to the callers. With a region
// passed in, it also works out which part of the view's box the move uncovers and may blit the
// window.
void CPanorama::MoveToOffset(const ZQPoint& offset, HRGN exposed) {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    ZQPoint before = GetScrollOffset_neg();
    ZQPoint half = HalfContentSize(view.get(), fXScale, fYScale);
    UpdateContentBounds({half.x - offset.x, half.y - offset.y});
    if (!exposed) return;
    HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
    if (view && uncovered) {
        RECT r = view->GetBBox();
        // Content moving left (offset decreasing) uncovers the right edge.
        const double px = (before.x - offset.x) * fXScale;
        const double py = (before.y - offset.y) * fYScale;
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        // With scroll flag 0x2 the window's pixels are blitted, by the window
        // pixels the view's pixel scrolling moves its offscreen by: rounded,
        // then snapped to whole device pixels.
        Utils<IScrollDrawFlagsUtils> flags;
        const bool blit = flags && (flags->GetScrollFlags() & 0x2) != 0;
        qelui::ui::UI_Window* window = blit ? qelui::ui::UI_Window::FindForView(view.get()) : nullptr;
        // A move by the whole width or height leaves no pixels to reuse, so the full box counts as
        // uncovered and nothing is blitted.
        if (std::fabs(px) >= width || std::fabs(py) >= height) {
            HRGN all = CreateRectRgnIndirect(&r);
            CombineRgn(uncovered, all, nullptr, RGN_COPY);
            DeleteObject(all);
            if (window && !ScreenUpdatesHeld()) window->InvalidateRegion(uncovered);
        } else {
            const int32_t bx = GetNearestValueBasedOnScaleFactor(RoundPixels(px));
            const int32_t by = GetNearestValueBasedOnScaleFactor(RoundPixels(py));
            // The strips cover both what the content uncovers and what the
            // blit leaves unfilled.
            const int ix = std::max<int>(static_cast<int>(std::ceil(std::fabs(px))), std::abs(bx)) * (px < 0 ? -1 : 1);
            const int iy = std::max<int>(static_cast<int>(std::ceil(std::fabs(py))), std::abs(by)) * (py < 0 ? -1 : 1);
            RECT strips[2];
            int n = 0;
            if (ix > 0) SetRect(&strips[n++], r.right - ix, r.top, r.right, r.bottom);
            if (ix < 0) SetRect(&strips[n++], r.left, r.top, r.left - ix, r.bottom);
            if (iy > 0) SetRect(&strips[n++], r.left, r.bottom - iy, r.right, r.bottom);
            if (iy < 0) SetRect(&strips[n++], r.left, r.top, r.right, r.top - iy);
            for (int i = 0; i < n; ++i) {
                HRGN strip = CreateRectRgnIndirect(&strips[i]);
                // The two strips overlap in a corner when both axes move; the union counts it
                // once.
                CombineRgn(uncovered, uncovered, strip, RGN_OR);
                DeleteObject(strip);
            }
            if (window && !ScreenUpdatesHeld()) {
                // The window's pixels move with the content; what the move
                // leaves to paint (and the strips) is painted next.
                window->ScrollArea(r, -bx, -by, view.get());
                window->InvalidateRegion(uncovered);
            }
        }
    }
    // Replaces what the caller's region held. If the region could not be created, the caller's
    // stays untouched.
    if (uncovered) CombineRgn(exposed, uncovered, nullptr, RGN_COPY);
    DeleteObject(uncovered);
}

// A fixed number of window pixels in content units, so a step looks equally long at any scale: a
// scroll factor of 3 is 12 pixels, or 6 units at scale 2.
ZQPoint CPanorama::GetPanoramaDelta() const {
    const ZQReal pixels = GetScrollFactor() * 4.0;
    return {pixels / fXScale, pixels / fYScale};
}

ZQPoint CPanorama::GetPanoramaPageDelta() const {
    const ZQPoint step = GetPanoramaDelta();
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    if (!view) return step;
    const ZQRect frame = view->GetFrame();
    // A page is the visible size less one step, so some content stays in sight. A 400-pixel frame
    // at scale 2 with a step of 6 gives 194; a very small frame still moves by one step.
    const ZQReal width = std::fabs(frame.Width()) / fXScale - step.x;
    const ZQReal height = std::fabs(frame.Height()) / fYScale - step.y;
    return {width > step.x ? width : step.x, height > step.y ? height : step.y};
}

int16 CPanorama::GetNearestValueBasedOnScaleFactor(int16 pixels) const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    const double factor = QV::os_utils::GetViewScaleFactorReal(view.get());
    // The fewest window pixels that cover whole device pixels at the factor.
    int32_t step = 1;
    while (step < 8 && std::fabs(step * factor - std::round(step * factor)) > 1e-6) ++step;
    if (step == 1 || step == 8) return pixels;
    // Rounds the magnitude to the nearest multiple, halves away from zero: with step 4, 9 becomes
    // 8, 10 becomes 12 and -10 becomes -12.
    const int32_t magnitude = (std::abs(static_cast<int32_t>(pixels)) + step / 2) / step * step;
    const int32_t snapped = pixels < 0 ? -magnitude : magnitude;
    // The limits are themselves multiples of the step, so clamping cannot undo the snapping: for
    // step 3 they are -32766 and 32766.
    return static_cast<int16>(std::clamp<int32_t>(snapped, -32768 / step * step, 32767 / step * step));
}
