/*
 * Keeps a control's frame, visible and enabled state, converts points between the screen, the
 * window and the control's content, and passes redraw requests to the window. A frame is relative
 * to its parent, so the place in the window is worked out on demand by walking up the parents, and
 * the content matrices and the pixel box are built on that result. Scale factors come from the
 * panorama on the same boss at the time of the call. A redraw request is first written to a short
 * log and then sent to the window, so the log also holds requests that reach no window or come
 * while screen updates are held.
 */
#include "widgets/control_view.h"
#include "widgets/input_services.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "om/session.h"
#include "session/application.h"
#include "toolkit/ui_window.h"
#include "widgets/event_handler.h"
#include "widgets/panorama.h"
#include "widgets/widget_parent.h"
#include "dispatch_internal.h"

namespace {

// Clamps before the cast, because converting a double outside the range of LONG is undefined in
// C++: 3e9 gives INT32_MAX. The first test is written as a negation so that NaN, which fails every
// comparison, takes that branch too.
LONG ToPixel(double v) {
    if (!(v > static_cast<double>(INT32_MIN))) return INT32_MIN;  // also NaN
    if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<LONG>(v);
}

// Also adds a boss that carries the control view and no other interface.
void ContributeControlViews(qvh::detail::HostBossContribution& contribution) {
    qvh::detail::RegisterHostImplementation<AbstractControlView>(kHostControlViewImpl);
    contribution.bosses.push_back({kHostControlViewBoss, std::nullopt, {{IID_ICONTROLVIEW, kHostControlViewImpl}}});
}
qvh::detail::HostBossContributorRegistrar gControlViewContributor(&ContributeControlViews);

// A usable scale factor: above 0 and finite; anything else counts as 1.
ZQReal UsableScale(ZQReal scale) { return scale > 0.0 && std::isfinite(scale) ? scale : 1.0; }

} // namespace

// Falls back to 1 without a panorama. UsableScale keeps both factors above 0, which
// GetWindowToContentMatrix relies on when it divides by them.
ZQPoint AbstractControlView::ScaleFactors() const {
    // The panorama is on the view's own boss; asked each time, as it zooms.
    InterfacePtr<IPanorama> panorama(fBoss, IID_IPANORAMA);
    if (!panorama) return {1.0, 1.0};
    return {UsableScale(panorama->GetXScaleFactor(1)), UsableScale(panorama->GetYScaleFactor(1))};
}

// With the window's origin at (100, 50) on the screen, the global point (130, 70) becomes (30,
// 20).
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

// Reads from left to right: content edge to 0, scale, then move to the frame. With a content left
// edge of 50, scale 2 and a frame at 10, content x 60 becomes (60 - 50) * 2 + 10 = 30.
ZQMatrix AbstractControlView::GetContentToWindowMatrix() const {
    const ZQPoint s = ScaleFactors();
    const ZQRect frame = GetWindowFrame();
    return ZQMatrix::Translation(-fContentBounds.left, -fContentBounds.top) * ZQMatrix::Scaling(s.x, s.y) *
           ZQMatrix::Translation(frame.left, frame.top);
}

ZQMatrix AbstractControlView::GetWindowToContentMatrix() const {
    // Built directly rather than inverted, so that a round trip at a whole
    // scale stays exact.
    const ZQPoint s = ScaleFactors();
    const ZQRect frame = GetWindowFrame();
    // The same three steps undone in reverse order: window x 30 becomes (30 - 10) / 2 + 50 = 60. A
    // change to one of the two matrices needs the matching change in the other.
    return ZQMatrix::Translation(-frame.left, -frame.top) * ZQMatrix::Scaling(1.0 / s.x, 1.0 / s.y) *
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

// UnionRect ignores an empty rectangle, so starting from zeros adds nothing to the result. A
// record with no rectangles, such as one for the whole view, gives an empty box.
RECT ControlViewInvalidation::Box() const {
    RECT box{};
    for (const RECT& r : rects) UnionRect(&box, &box, &r);
    return box;
}

AbstractControlView::AbstractControlView(IZQUnknown* boss) : CZQUnknown(boss) {}
// Clears this view from the key focus and the cursor bookkeeping, which know it by its address and
// would otherwise outlive it.
AbstractControlView::~AbstractControlView() {
    qvh::detail::ForgetKeyFocusWidget(this);
    qvh::ForgetViewCursor(this);
}

// The new frame is stored first, so the invalidation covers the new place.
void AbstractControlView::SetFrame(const ZQRect& frame, bool16 invalidate) {
    fFrame = frame;
    if (invalidate) InvalidateRect(nullptr);
}

// Rounds outwards so that partly covered pixels are included: edges at 10.2 and 20.1 give 10 and
// 21.
RECT AbstractControlView::GetBBox() const {
    const ZQRect frame = GetWindowFrame();
    return RECT{ToPixel(std::floor(frame.left)), ToPixel(std::floor(frame.top)), ToPixel(std::ceil(frame.right)),
                ToPixel(std::ceil(frame.bottom))};
}

namespace {
// The control view of the panel (or window) that holds `boss`, borrowed; nil
// at the top of the tree.
IControlView* ParentView(IZQUnknown* boss) {
    InterfacePtr<IWidgetParent> parent(boss, IID_IWIDGETPARENT);
    if (!parent || !parent->GetParent()) return nullptr;
    InterfacePtr<IControlView> view(parent->GetParent(), IID_ICONTROLVIEW);
    return view.get();  // the parent's boss keeps it
}
} // namespace

ZQRect AbstractControlView::GetWindowFrame() const {
    // A frame is in its parent's coordinates; the window's own panel sits at
    // the window's origin, so adding every ancestor's left-top gives window
    // coordinates.
    ZQRect frame = fFrame;
    for (IControlView* parent = ParentView(fBoss); parent;) {
        // A view at left 5 in a panel at 20, itself in a window panel at 0, comes out at 25. Only
        // frame offsets are added; an ancestor's scale has no part in it.
        const ZQRect p = parent->GetFrame();
        frame = frame.MoveRel(p.left, p.top);
        // The walk goes on from the parent's boss, as ParentView looks for the widget parent
        // there.
        InterfacePtr<IZQUnknown> parentBoss(parent, IID_IZQUNKNOWN);
        parent = ParentView(parentBoss.get());
    }
    return frame;
}

// With includeParents, one hidden ancestor is enough to make the view invisible, though its own
// flag stays as it is.
bool16 AbstractControlView::IsVisible(bool16 includeParents) const {
    if (!fVisible) return 0;
    if (!includeParents) return 1;
    for (IControlView* parent = ParentView(fBoss); parent;) {
        if (!parent->GetVisibleState()) return 0;
        InterfacePtr<IZQUnknown> parentBoss(parent, IID_IZQUNKNOWN);
        parent = ParentView(parentBoss.get());
    }
    return 1;
}

void AbstractControlView::Enable(bool16 enable, bool16 invalidate) {
    // Reduced to 0 or 1 so that two different true values compare equal and cause no redraw.
    const bool16 value = enable ? 1 : 0;
    if (value == fEnabled) return;
    fEnabled = value;
    if (invalidate) InvalidateRect(nullptr);
}

// Keeps the left-top corner: a frame of (10, 10, 30, 30) resized to (50, 20) becomes (10, 10, 60,
// 30).
void AbstractControlView::Resize(const ZQPoint& size, bool16 invalidate) {
    SetFrame(ZQRect{fFrame.left, fFrame.top, fFrame.left + size.x, fFrame.top + size.y}, invalidate);
}

IZQUnknown* AbstractControlView::QueryParentFor(const ZQIID& id) const {
    InterfacePtr<IWidgetParent> parent(fBoss, IID_IWIDGETPARENT);
    return parent ? parent->QueryParentFor(id) : nullptr;
}

// A region takes precedence over a rectangle, and with neither the view's whole pixel box is used.
// Without a window, or while updates are held, nothing is sent and an immediate request doesn't
// paint either.
void AbstractControlView::InvalidateWindow(const RECT* rect, HRGN region, bool16 immediate) {
    qelui::ui::UI_Window* window = qelui::ui::UI_Window::FindForView(this);
    if (!window || ScreenUpdatesHeld()) return;
    if (region) {
        window->InvalidateRegion(region);
    } else {
        const RECT box = rect ? *rect : GetBBox();
        window->Invalidate(&box);
    }
    if (immediate) window->Paint();
}

void AbstractControlView::ForceRedraw(HRGN region, bool16 immediate) {
    ControlViewInvalidation record;
    record.kind = ControlViewInvalidation::Kind::kForceRedraw;
    record.wholeView = region == nullptr;
    // The log keeps the region as rectangles, so the record doesn't depend on the caller's region
    // handle.
    if (region) GetRegionRectData(region, record.rects);
    record.immediate = immediate;
    Record(std::move(record));
    InvalidateWindow(nullptr, region, immediate);
}

// Null and empty mean different things here: null asks for the whole view, while an empty
// rectangle is logged without rectangles and not sent on.
void AbstractControlView::InvalidateRect(const RECT* rect) {
    ControlViewInvalidation record;
    record.wholeView = rect == nullptr;
    if (rect && !IsRectEmpty(rect)) record.rects.push_back(*rect);
    Record(std::move(record));
    if (!rect || !IsRectEmpty(rect)) InvalidateWindow(rect, nullptr, 0);
}

void AbstractControlView::InvalidateRegion(HRGN region) {
    ControlViewInvalidation record;
    record.wholeView = region == nullptr;
    if (region) GetRegionRectData(region, record.rects);
    Record(std::move(record));
    InvalidateWindow(nullptr, region, 0);
}

// Drops the oldest record once the log is full, so its size stays bounded however often a view
// redraws.
void AbstractControlView::Record(ControlViewInvalidation invalidation) {
    if (fInvalidations.size() >= kInvalidationLogSize) fInvalidations.pop_front();
    fInvalidations.push_back(std::move(invalidation));
}
