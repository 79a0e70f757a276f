/*
 * Implements a scroll bar widget and the link that keeps a pair of bars in step with a panorama.
 * Mouse and wheel input goes through the event handler to ScrollBarData, whose TrackTo announces
 * each new value to observers. The sync's observer turns that change into a panorama scroll, then
 * the bars are set again from where the panorama really stands. That way back uses SetRange and
 * SetValue, which announce nothing, so the circle ends there. Init must have run before the sync
 * does anything.
 */
#include "widgets/scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "../om/host_bosses.h"
#include "../om/host_implementation.h"
#include "ids/host_impl_ids.h"
#include "runtime/assert.h"
#include "subj/subject.h"
#include "toolkit/inkloom.h"
#include "widgets/widget_parent.h"

namespace {

// The subject and widget parent implementations are only named in the boss tables here, not
// registered. The sync and its observer share one boss, which is how each reaches the other
// through fBoss.
void ContributeScrollBars(qvh::detail::HostBossContribution& contribution) {
    using qvh::detail::RegisterHostImplementation;
    RegisterHostImplementation<ScrollBarData>(kHostScrollBarDataImpl);
    RegisterHostImplementation<QLScrollBarView>(kHostScrollBarViewImpl);
    RegisterHostImplementation<ScrollBarPanoramaSync>(kHostScrollBarPanoramaSyncImpl);
    RegisterHostImplementation<ScrollBarPanoramaSyncObserver>(kHostScrollBarPanoramaSyncObserverImpl);
    RegisterHostImplementation<ScrollBarEventHandler>(kHostScrollBarEventHandlerImpl);
    contribution.bosses.push_back({kHostScrollBarBoss,
                                   std::nullopt,
                                   {{IID_ICONTROLVIEW, kHostScrollBarViewImpl},
                                    {IID_ISCROLLBARDATA, kHostScrollBarDataImpl},
                                    {IID_ISUBJECT, kHostSubjectImpl},
                                    {IID_IWIDGETPARENT, kHostWidgetParentImpl},
                                    {IID_IEVENTHANDLER, kHostScrollBarEventHandlerImpl}}});
    contribution.bosses.push_back({kHostScrollBarPanoramaSyncBoss,
                                   std::nullopt,
                                   {{IID_ISCROLLBARPANORAMASYNC, kHostScrollBarPanoramaSyncImpl},
                                    {IID_IOBSERVER, kHostScrollBarPanoramaSyncObserverImpl}}});
}
qvh::detail::HostBossContributorRegistrar gScrollBarContributor(&ContributeScrollBars);

constexpr int64_t kMaxInt32 = std::numeric_limits<int32>::max();
constexpr int64_t kMinInt32 = std::numeric_limits<int32>::min();

// Saturates instead of wrapping: 2147483647 + 10, summed in 64 bits, comes back as 2147483647.
int32 ToInt32(int64_t v) { return static_cast<int32>(std::clamp(v, kMinInt32, kMaxInt32)); }

// Rounded to the nearest whole pixel and kept inside the 32-bit range; a
// value that is not a number counts as 0.
int32 RoundPixels(ZQReal v) {
    if (!std::isfinite(v)) return v > 0 ? static_cast<int32>(kMaxInt32) : (v < 0 ? static_cast<int32>(kMinInt32) : 0);
    const ZQReal r = std::round(v);
    // The bounds are tested before the cast because converting a double outside the int32 range is
    // undefined.
    if (r >= static_cast<ZQReal>(kMaxInt32)) return static_cast<int32>(kMaxInt32);
    if (r <= static_cast<ZQReal>(kMinInt32)) return static_cast<int32>(kMinInt32);
    return static_cast<int32>(r);
}

// A scale that is zero, negative, tiny, infinite or not a number is refused, which protects the
// division in UpdatePanorama.
bool UsableScale(ZQReal s) { return s > 1e-8 && std::isfinite(s); }

} // namespace

// --- ScrollBarData ------------------------------------------------------------

ScrollBarData::ScrollBarData(IZQUnknown* boss) : CZQUnknown(boss) {}
ScrollBarData::~ScrollBarData() = default;

// A negative fOrientation means none was set; the frame then decides. A 20 by 300 bar is vertical,
// and so is a square one. Without a view the answer is horizontal.
int16 ScrollBarData::GetOrientation() const {
    if (fOrientation >= 0) return fOrientation;
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    if (view) {
        const ZQRect frame = view->GetFrame();
        if (frame.Width() <= frame.Height()) return kVerticalScrollBar;
    }
    return kHorizontalScrollBar;
}

void ScrollBarData::SetOrientation(int16 orientation) {
    if (orientation != kHorizontalScrollBar && orientation != kVerticalScrollBar) {
        QV_ASSERT_FAIL("ScrollBarData::SetOrientation - unknown orientation %d", static_cast<int>(orientation));
        return;
    }
    fOrientation = orientation;
}

int32 ScrollBarData::Clamp(int32 value) const { return std::clamp(value, fMinimum, fMaximum); }

void ScrollBarData::SetValue(int32 value) { fValue = Clamp(value); }

// A maximum below the minimum is raised to it, since std::clamp needs ordered bounds. The value is
// pulled into the new range without a broadcast: value 80 with a new range of 0 to 50 becomes 50.
void ScrollBarData::SetRange(int32 minimum, int32 maximum) {
    fMinimum = minimum;
    fMaximum = std::max(minimum, maximum);
    fValue = Clamp(fValue);
}

void ScrollBarData::Broadcast(const ClassID& message, void* data) {
    InterfacePtr<ISubject> subject(fBoss, IID_ISUBJECT);
    if (subject) subject->Change(message, IID_ISCROLLBARDATA, data);
}

// Begin and end are announced once per scroll, however often they are called, so observers see
// them in pairs.
void ScrollBarData::BeginTracking() {
    if (fTracking) return;
    fTracking = true;
    Broadcast(kScrollBarTrackingBeganMsg, nullptr);
}

void ScrollBarData::EndTracking() {
    if (!fTracking) return;
    fTracking = false;
    Broadcast(kScrollBarTrackingEndedMsg, nullptr);
}

// The path for changes made by the user. Nothing is sent when the clamped target equals the
// current value, for instance on a page step at the end of the range.
void ScrollBarData::TrackTo(int32 value) {
    const int32 target = Clamp(value);
    if (target == fValue) return;
    // A single step outside a drag gets its own bracket: began, value changed, ended. The inner
    // call finds fTracking set and so does not recurse again.
    if (!fTracking) {
        BeginTracking();
        TrackTo(target);
        EndTracking();
        return;
    }
    ScrollBarValueChange change;
    change.previous = fValue;
    change.current = target;
    change.orientation = GetOrientation();
    // Stored before the broadcast, so that observers reading the bar see the new value. An
    // observer may also set the value again during the call, as the panorama sync does, and that
    // must not be overwritten afterwards.
    fValue = target;
    // The change record lives on this stack frame; observers have to read it during the call and
    // not keep the pointer.
    Broadcast(kScrollBarValueChangedMsg, &change);
}

// The sum is made in 64 bits and saturated, then TrackTo clamps it to the range. A large step
// therefore stops at the end instead of wrapping to the other side.
void ScrollBarData::StepBy(int64_t amount) { TrackTo(ToInt32(static_cast<int64_t>(fValue) + amount)); }

void ScrollBarData::ScrollLines(int32 count) { StepBy(static_cast<int64_t>(count) * fLineStep); }
void ScrollBarData::ScrollPages(int32 count) { StepBy(static_cast<int64_t>(count) * fPageStep); }

// --- QLScrollBarView ----------------------------------------------------------

QLScrollBarView::QLScrollBarView(IZQUnknown* boss) : QLHostedWidgetView(boss) {}
QLScrollBarView::~QLScrollBarView() = default;

void QLScrollBarView::WindowClosed() {
    // A scroll that began must end, also when its window goes first.
    InterfacePtr<IScrollBarData> data(fBoss, IID_ISCROLLBARDATA);
    // Does nothing when no scroll is under way.
    if (data) data->EndTracking();
    QLHostedWidgetView::WindowClosed();
}

void QLScrollBarView::QL_Draw(inkloom::Inkloom* drawer) const {
    if (!drawer) return;
    const ZQRect frame = GetFrame();
    drawer->FillRect(0.0f, 0.0f, static_cast<float>(frame.Width()), static_cast<float>(frame.Height()), kTrackColor);
    // Nothing to scroll, no thumb; a disabled bar still shows where its
    // view stands.
    InterfacePtr<IScrollBarData> data(fBoss, IID_ISCROLLBARDATA);
    if (!data || data->GetMaximum() <= data->GetMinimum()) return;
    // The drawer puts the thumb's ends on whole device pixels, so a whole
    // repaint and a repaint of a strip of the bar give the same pixels.
    const ZQRect thumb = GetThumbRect();
    drawer->FillRect(static_cast<float>(thumb.left), static_cast<float>(thumb.top), static_cast<float>(thumb.right),
                     static_cast<float>(thumb.bottom), IsEnabled() ? kThumbColor : kDisabledThumbColor);
}

// The thumb in the bar's own coordinates, used for drawing as well as for hit testing and
// dragging. Its length is the page's share of range plus page, its start the value's share of the
// free track. With track 200, range 0 to 300, page 100 and value 150, the length is 200 * 100 /
// 400 = 50 and the start 150 * 150 / 300 = 75, provided kMinThumbLength is no more than 50.
// Without data or range it fills the track.
ZQRect QLScrollBarView::GetThumbRect() const {
    const ZQRect frame = GetFrame();
    const ZQReal width = frame.Width();
    const ZQReal height = frame.Height();
    InterfacePtr<IScrollBarData> data(fBoss, IID_ISCROLLBARDATA);
    const bool horizontal = !data || data->GetOrientation() == kHorizontalScrollBar;
    const ZQReal track = std::max<ZQReal>(0.0, horizontal ? width : height);
    ZQReal length = track;
    ZQReal start = 0.0;
    if (data) {
        const ZQReal range = static_cast<ZQReal>(data->GetMaximum()) - data->GetMinimum();
        const ZQReal page = data->GetPageStep();
        if (range > 0.0) {
            // The lower bound is itself limited to the track, so a bar shorter than
            // kMinThumbLength still gives std::clamp ordered bounds.
            length = std::clamp(track * page / (range + page), std::min(kMinThumbLength, track), track);
            start = (track - length) * (static_cast<ZQReal>(data->GetValue()) - data->GetMinimum()) / range;
        }
    }
    return horizontal ? ZQRect{start, 0.0, start + length, height} : ZQRect{0.0, start, width, start + length};
}

// --- ScrollBarEventHandler ----------------------------------------------------

ScrollBarEventHandler::ScrollBarEventHandler(IZQUnknown* boss) : QLControlEventHandler(boss) {}

// Gives the event's distance from the bar's left or top edge, the same origin GetThumbRect counts
// from. On failure `along` is left untouched.
bool ScrollBarEventHandler::Along(IEvent* e, ZQReal& along) const {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<IScrollBarData> data(fBoss, IID_ISCROLLBARDATA);
    if (!e || !view || !data) return false;
    const POINT global = e->GlobalWhere();
    const ZQPoint window =
        view->GlobalToWindow(ZQPoint{static_cast<ZQReal>(global.x), static_cast<ZQReal>(global.y)});
    const ZQRect frame = view->GetWindowFrame();
    along = data->GetOrientation() == kHorizontalScrollBar ? window.x - frame.left : window.y - frame.top;
    return true;
}

bool16 ScrollBarEventHandler::LButtonDn(IEvent* e) {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<IScrollBarData> data(fBoss, IID_ISCROLLBARDATA);
    auto* bar = dynamic_cast<QLScrollBarView*>(view.get());
    ZQReal along = 0.0;
    if (!bar || !data || !bar->IsEnabled() || !Along(e, along)) return 0;
    const ZQRect thumb = bar->GetThumbRect();
    const bool horizontal = data->GetOrientation() == kHorizontalScrollBar;
    const ZQReal start = horizontal ? thumb.left : thumb.top;
    const ZQReal end = horizontal ? thumb.right : thumb.bottom;
    // The thumb includes its start but not its end: for a thumb from 75 to 125, a press at 74
    // pages back, at 75 grabs and at 125 pages forward.
    if (along < start) {
        data->ScrollPages(-1);
    } else if (along >= end) {
        data->ScrollPages(1);
    } else {
        fGrabbed = true;
        // Remembers where in the thumb the press fell, so that the thumb does not jump to the
        // pointer on the first drag.
        fGrabOffset = along - start;
        data->BeginTracking();
    }
    return 1;
}

bool16 ScrollBarEventHandler::MouseDrag(IEvent* e) {
    if (!fGrabbed) return 0;
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<IScrollBarData> data(fBoss, IID_ISCROLLBARDATA);
    auto* bar = dynamic_cast<QLScrollBarView*>(view.get());
    ZQReal along = 0.0;
    if (!bar || !data || !Along(e, along)) return 0;
    const ZQRect frame = bar->GetFrame();
    const ZQRect thumb = bar->GetThumbRect();
    const bool horizontal = data->GetOrientation() == kHorizontalScrollBar;
    const ZQReal travel = (horizontal ? frame.Width() - thumb.Width() : frame.Height() - thumb.Height());
    // A thumb as long as the bar has nowhere to go; this also avoids dividing by zero below.
    if (!(travel > 0.0)) return 1;
    const ZQReal range = static_cast<ZQReal>(data->GetMaximum()) - data->GetMinimum();
    // The inverse of the start computed in GetThumbRect. With a travel of 150 and range 0 to 300,
    // a thumb start of 75 gives share 0.5 and value 150. Pointers beyond either end are held at 0
    // or 1.
    const ZQReal share = std::clamp((along - fGrabOffset) / travel, 0.0, 1.0);
    data->TrackTo(ToInt32(static_cast<int64_t>(data->GetMinimum()) + static_cast<int64_t>(std::llround(share * range))));
    return 1;
}

bool16 ScrollBarEventHandler::LButtonUp(IEvent*) {
    if (!fGrabbed) return 0;
    // Cleared before the end is announced, so a drag event arriving during that broadcast is
    // ignored.
    fGrabbed = false;
    InterfacePtr<IScrollBarData> data(fBoss, IID_ISCROLLBARDATA);
    if (data) data->EndTracking();
    return 1;
}

bool16 ScrollBarEventHandler::MouseWheel(IEvent* e) {
    InterfacePtr<IControlView> view(fBoss, IID_ICONTROLVIEW);
    InterfacePtr<IScrollBarData> data(fBoss, IID_ISCROLLBARDATA);
    if (!e || !view || !data || !view->IsEnabled()) return 0;
    ZQPoint amount;
    e->GetMouseWheelAmount(amount);
    // A horizontal bar prefers the sideways amount but falls back to the vertical one, so a plain
    // wheel scrolls it too.
    const ZQReal notches = data->GetOrientation() == kHorizontalScrollBar && amount.x != 0.0 ? amount.x : amount.y;
    if (notches == 0.0 || !std::isfinite(notches)) return 0;
    // A notch towards the user (negative) scrolls forward.
    data->ScrollLines(ToInt32(-std::llround(notches) * kWheelLines));
    return 1;
}

// --- ScrollBarPanoramaSync ----------------------------------------------------

ScrollBarPanoramaSync::ScrollBarPanoramaSync(IZQUnknown* boss) : CZQUnknown(boss) {}
ScrollBarPanoramaSync::~ScrollBarPanoramaSync() = default;

namespace {

// Adds the reference that the returned pointer will release; the caller's own reference stays with
// the caller.
InterfacePtr<IControlView> Retained(IControlView* view) {
    if (view) view->AddRef();
    return InterfacePtr<IControlView>(view);
}

} // namespace

// Detaching comes first, while the old bars and panorama are still held. Attaching comes after the
// new ones are stored, because AutoAttach asks this object for them. Any of the three may be null.
void ScrollBarPanoramaSync::Init(IControlView* xBar, IControlView* yBar, IPanorama* panorama, int16 /*flag*/) {
    InterfacePtr<IObserver> observer(fBoss, IID_IOBSERVER);
    if (observer) observer->AutoDetach();
    fXBar = Retained(xBar);
    fYBar = Retained(yBar);
    if (panorama) panorama->AddRef();
    fPanorama.reset(panorama);
    for (auto [bar, orientation] : {std::pair{xBar, kHorizontalScrollBar}, std::pair{yBar, kVerticalScrollBar}}) {
        InterfacePtr<IScrollBarData> data(bar, IID_ISCROLLBARDATA);
        if (data) data->SetOrientation(orientation);
    }
    if (observer) observer->AutoAttach();
    UpdateScrollBars();
}

void ScrollBarPanoramaSync::SizeChanged() { UpdateScrollBars(); }

// Turns content coordinates into bar pixels. For content 0 to 1000 seen from 250 at scale 2 in a
// 600 pixel view, the total is 2000, the maximum 1400, the value 500 and the page 600. With an
// unusable scale or empty bounds only the page is filled in.
ScrollBarPanoramaSync::AxisState ScrollBarPanoramaSync::ComputeAxis(ZQReal lo, ZQReal hi, ZQReal visibleLo,
                                                                    ZQReal extent, ZQReal scale) {
    AxisState state;
    state.page = std::max(1, RoundPixels(extent));
    if (!UsableScale(scale) || !(hi > lo)) return state;
    const ZQReal total = (hi - lo) * scale;
    state.maximum = std::max(0, RoundPixels(total - extent));
    // Content scrolled past either edge is shown as standing at that edge.
    state.value = std::clamp(RoundPixels((visibleLo - lo) * scale), 0, state.maximum);
    return state;
}

void ScrollBarPanoramaSync::SetBar(IControlView* bar, const AxisState& state) {
    InterfacePtr<IScrollBarData> data(bar, IID_ISCROLLBARDATA);
    if (!data) return;
    // Compared before the setters run, since afterwards the old numbers are gone.
    const bool changed = data->GetMaximum() != state.maximum || data->GetMinimum() != 0 ||
                         data->GetPageStep() != state.page || data->GetValue() != state.value;
    // The range must precede the value, which is clamped against whatever range is in force.
    data->SetRange(0, state.maximum);
    data->SetPageStep(state.page);
    data->SetValue(state.value);
    // One scroll step of the panorama, in the bar's pixels.
    if (fPanorama) {
        const ZQPoint step = fPanorama->GetPanoramaDelta();
        const bool horizontal = data->GetOrientation() == kHorizontalScrollBar;
        const ZQReal scale = horizontal ? fPanorama->GetXScaleFactor(1) : fPanorama->GetYScaleFactor(1);
        // At least 1, so that a line step still moves the bar when the scaled delta rounds to 0.
        data->SetLineStep(std::max(1, RoundPixels((horizontal ? step.x : step.y) * scale)));
    }
    const bool16 enable = state.maximum > 0 ? 1 : 0;
    // An unchanged bar is neither enabled again nor repainted.
    if (bar->IsEnabled() != enable) bar->Enable(enable, 1);
    else if (changed) bar->InvalidateRect(nullptr);
}

void ScrollBarPanoramaSync::UpdateScrollBars() {
    if (!fPanorama) return;
    InterfacePtr<IControlView> view(fPanorama.get(), IID_ICONTROLVIEW);
    if (!view) return;
    const ZQRect frame = view->GetFrame();
    const ZQRect bounds = fPanorama->GetBounds();
    const ZQPoint offset = fPanorama->GetScrollOffset_neg();
    if (fXBar)
        SetBar(fXBar.get(), ComputeAxis(bounds.left, bounds.right, -offset.x, frame.Width(), fPanorama->GetXScaleFactor(1)));
    if (fYBar)
        SetBar(fYBar.get(), ComputeAxis(bounds.top, bounds.bottom, -offset.y, frame.Height(), fPanorama->GetYScaleFactor(1)));
}

// `difference` is in bar pixels and is divided by the scale to get content units: 50 pixels at
// scale 2 scroll by 25.
void ScrollBarPanoramaSync::UpdatePanorama(int16 orientation, int32 difference) {
    if (!fPanorama || difference == 0) return;
    if (orientation != kHorizontalScrollBar && orientation != kVerticalScrollBar) {
        QV_ASSERT_FAIL("ScrollBarPanoramaSync::UpdatePanorama - unknown orientation %d", static_cast<int>(orientation));
        return;
    }
    const bool horizontal = orientation == kHorizontalScrollBar;
    const ZQReal scale = horizontal ? fPanorama->GetXScaleFactor(1) : fPanorama->GetYScaleFactor(1);
    if (!UsableScale(scale)) return;
    const ZQReal d = difference / scale;
    {
        // The panorama's own notifications arrive while it moves; the bars are
        // set once, below, from where it got to.
        const bool was = fMovingPanorama;
        fMovingPanorama = true;
        // Holds the panorama through the call, in case something notified by the scroll makes this
        // object let go of it.
        InterfacePtr<IPanorama> keep(fPanorama.get(), IID_IPANORAMA);
        fPanorama->ScrollBy(horizontal ? ZQPoint{d, 0.0} : ZQPoint{0.0, d}, 1, nullptr);
        // The earlier state is put back rather than 0, so a nested call does not lift the guard of
        // the outer one.
        fMovingPanorama = was;
    }
    // The panorama may have moved less than asked; reading it again brings the bars to its actual
    // position.
    UpdateScrollBars();
}

// --- ScrollBarPanoramaSyncObserver --------------------------------------------

ScrollBarPanoramaSyncObserver::ScrollBarPanoramaSyncObserver(IZQUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}

ScrollBarPanoramaSyncObserver::~ScrollBarPanoramaSyncObserver() { AutoDetach(); }

void ScrollBarPanoramaSyncObserver::AutoAttach() {
    AutoDetach();
    InterfacePtr<IScrollBarPanoramaSync> sync(fBoss, IID_ISCROLLBARPANORAMASYNC);
    if (!sync) return;
    auto attach = [&](IZQUnknown* object, const ZQIID& protocol) {
        InterfacePtr<ISubject> subject(object, IID_ISUBJECT);
        // Also covers one object passed as both bars, which is attached once. Only attachments
        // made here are recorded, so AutoDetach undoes no others.
        if (!subject || subject->IsAttached(this, protocol, GetAttachIID())) return;
        subject->AttachObserver(this, protocol, GetAttachIID(), kImmediateAttachment);
        fAttached.push_back({std::move(subject), protocol});
    };
    attach(sync->GetScrollBarX(), IID_ISCROLLBARDATA);
    attach(sync->GetScrollBarY(), IID_ISCROLLBARDATA);
    attach(sync->GetPanorama(), IID_IPANORAMA);
}

void ScrollBarPanoramaSyncObserver::AutoDetach() {
    // The list is emptied before any detaching, so a repeated or nested call finds nothing left to
    // detach.
    std::vector<Attachment> attached = std::move(fAttached);
    fAttached.clear();
    for (Attachment& a : attached) a.subject->DetachObserver(this, a.protocol, GetAttachIID(), kImmediateAttachment);
}

void ScrollBarPanoramaSyncObserver::Update(const ClassID& message, ISubject* /*subject*/, const ZQIID& protocol,
                                           void* data) {
    InterfacePtr<IScrollBarPanoramaSync> sync(fBoss, IID_ISCROLLBARPANORAMASYNC);
    if (!sync) return;
    if (protocol == IID_ISCROLLBARDATA) {
        if (message == kScrollBarValueChangedMsg && data) {
            const auto* change = static_cast<const ScrollBarValueChange*>(data);
            if (change->current != change->previous)
                sync->UpdatePanorama(change->orientation,
                                     ToInt32(static_cast<int64_t>(change->current) - change->previous));
        }
        return;
    }
    // An inclusive range of ids: any message numbered between these two also refreshes the bars.
    if (protocol == IID_IPANORAMA && message.Get() >= kPanoramaScrolledByMsg.Get() &&
        message.Get() <= kPanoramaFollowedMsg.Get()) {
        auto* host = dynamic_cast<ScrollBarPanoramaSync*>(sync.get());
        // UpdatePanorama refreshes the bars itself once its scroll is done. A sync of another
        // class has no such flag and is refreshed each time.
        if (host && host->IsMovingPanorama()) return;
        sync->UpdateScrollBars();
    }
}
