/*
 * Pans a layout view with the pointer, or zooms it out to an overview when a press without Shift
 * rests long enough. StartDrag sets up the rulers, the scroll record and the rest timer;
 * ContinueTracking then scrolls the view or moves the frame, as fState says. TimerMessage enters
 * the overview, and AnimateZoom runs both the zoom out and the zoom back that StopDrag asks for.
 * The event handler passes wheel and arrow keys in through TakeZoomKey. StopDrag and AbortTracking
 * both call CleanupTracking, which undoes the set-up.
 */
#include "hand/GrabberHandTracker.h"

#include <algorithm>
#include <cmath>

#include "cmd/command.h"
#include "cmd/command_data.h"
#include "doc/document.h"
#include "gfx/graphics_context.h"
#include "om/utils.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIWidgetIDs.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/interfaces/ILayoutScrollingInfo.h"
#include "public/interfaces/ILayoutUIUtils.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "runtime/assert.h"
#include "runtime/clock.h"
#include "tracking/interaction_tunables.h"
#include "tracking/resize_tracking.h"
#include "widgets/control_view.h"
#include "widgets/input_state.h"
#include "widgets/panel_control_data.h"
#include "widgets/panorama.h"
#include "widgets/ruler.h"
#include "widgets/widget_parent.h"
#include "win/windows.h"

QV_REGISTER_IMPLEMENTATION(GrabberHandTracker, kGrabberHandTrackerImpl)
QV_REGISTER_IMPLEMENTATION(GrabberHandTrackerEH, kGrabberHandTrackerEHImpl)

namespace {

constexpr ZQReal kEpsilon = kZQRealTolerance;
// The cursors: grabbing, and the overview's.
constexpr int32 kGrabbingCursor = 371;
constexpr int32 kOverviewCursor = 429;
// How far (screen pixels, either axis) the pointer may wander from the
// press and still count as held still for the overview.
constexpr ZQReal kStillDistance = 3.00000001;
// The overview never goes below the smallest zoom, nor below a twentieth of
// the zoom it starts from; a return zoom stays a little above the overview's.
constexpr ZQReal kSmallestScale = 0.05;
constexpr ZQReal kReturnAboveOverview = 1.02;
// An overview that would hardly zoom out zooms out this far instead.
constexpr ZQReal kHardlyZoomsOut = 0.69999999;
constexpr ZQReal kFallbackOverview = 0.6;
// Room (points) beside the spread's pages in the overview.
constexpr ZQReal kOverviewMargin = 72.0;
// The first frame of each animation, by direction; each animation rewrites
// its own with the frames its steps really took, so that a slow view starts
// further along. Only timing: shared by every hand.
int32 gZoomOutStep = 10;
int32 gZoomBackStep = 7;

constexpr int32 kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28;

// Strictly less, so that the tests written with >= kEpsilon elsewhere are its exact opposite.
bool Near(ZQReal a, ZQReal b) { return std::fabs(a - b) < kEpsilon; }

} // namespace

namespace hand {

// The unsigned difference stays right when the tick count wraps past zero, and the 64-bit product
// keeps a long span from overflowing. 16 ms gives 960 / 1000 = 0 frames, 17 ms gives 1.
int32 FramesBetween(uint32_t from, uint32_t to) {
    // In whole numbers: a second is 60 frames, not 59.99.
    return static_cast<int32>((static_cast<uint64_t>(to - from) * 60) / 1000);
}

// Fits the spread's width into the view, then applies the lower limits. At scale 1 with a view 636
// wide, two pages of 600 make 1272 with the margin, so the answer is 0.5. A view 1000 wide would
// give 0.79, which hardly zooms out: the answer is then about 0.98 if the items fit the view's
// height, else 0.6.
ZQReal OverviewScale(ZQReal scale, ZQReal viewWidth, ZQReal viewHeight, int32 pages, ZQReal pageWidth,
                     ZQReal itemsHeight) {
    const ZQReal spreadWidth = std::max(1, pages) * pageWidth + kOverviewMargin;
    ZQReal t = spreadWidth > 0 ? viewWidth / spreadWidth * scale : scale;
    if (t - kEpsilon <= kSmallestScale) t = kSmallestScale;
    // This limit is the higher of the two only above scale 1: at scale 4 it is 0.2.
    if (t < scale * kSmallestScale - kEpsilon) t = scale * kSmallestScale;
    if (scale > 0 && t / scale >= kHardlyZoomsOut) {
        if (itemsHeight - kEpsilon <= viewHeight) {
            t = scale / kReturnAboveOverview;
        } else {
            t = scale * kFallbackOverview;
            // The fallback may fall under the limit applied above: 0.6 of scale 0.06 is 0.036,
            // raised to 0.05.
            if (t < kSmallestScale - kEpsilon) t = kSmallestScale;
        }
    }
    return t;
}

// The factor stays 1 for the first 30 frames and grows evenly from there: 90 frames give 3. A
// negative count is taken as 0.
ZQReal AutoScrollFactor(int32 frames) { return std::max<ZQReal>(1.0, 2.0 * std::max(frames, 0) / 60.0); }

} // namespace hand

GrabberHandTracker::GrabberHandTracker(IZQUnknown* boss) : CLayoutTracker(boss) {
    UseFeedback(std::make_unique<SpriteFeedback>(*this, 0));
}

GrabberHandTracker::~GrabberHandTracker() = default;

ZQReal GrabberHandTracker::CurrentScale() const {
    InterfacePtr<IPanorama> panorama(QueryPanorama());
    return panorama ? panorama->GetXScaleFactor(1) : 1.0;
}

// The frame lives on the tracker's boss, not in a member. Without that interface the write is
// dropped and GetFrame answers a default rectangle.
void GrabberHandTracker::SetFrame(const ZQRect& frame) {
    InterfacePtr<IRectData> data(this, IID_IRECTDATA);
    if (data) data->Set(frame);
}

ZQRect GrabberHandTracker::GetFrame() const {
    InterfacePtr<IRectData> data(const_cast<GrabberHandTracker*>(this), IID_IRECTDATA);
    return data ? data->GetRect() : ZQRect{};
}

void GrabberHandTracker::ShowRulerTicks(bool16 show) {
    InterfacePtr<IWidgetParent> parent(fView, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> panel(
        parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    if (!panel) return;
    for (WidgetID id : {kHorizontalRulerWidgetID, kVerticalRulerWidgetID}) {
        IControlView* ruler = panel->FindWidget(id, 9999);
        InterfacePtr<IRulerTicksDisplay> display(ruler, IID_IRULERTICKSDISPLAY);
        if (!display) continue;
        // Hiding is asked of both rulers, but only a visible ruler is told to show its ticks
        // again.
        if (!show) display->HideTicks();
        else if (ruler->GetVisibleState()) display->ShowTicks();
    }
}

bool16 GrabberHandTracker::BeginTracking(IEvent* event) {
    fPressWindow = event ? event->GetHWnd() : nullptr;
    return CLayoutTracker::BeginTracking(event);
}

// Only two known, different windows count as different. When the press or the event has no window,
// the event is treated as the press's own.
bool GrabberHandTracker::IsFromAnotherWindow(const IEvent* event) const {
    return event && fPressWindow && event->GetHWnd() && event->GetHWnd() != fPressWindow;
}

bool16 GrabberHandTracker::StartDrag(const ZQPoint&) {
    if (!fView) return 0;
    // The press is the first reference point, so Shift's axis is chosen from the first movement
    // away from it.
    fLastWindowPoint = GetBeginWindow();
    fState = HandState::kTranslate;
    fAxis = 0;
    ChangeModalCursor(kGrabbingCursor);
    ShowRulerTicks(0);
    InterfacePtr<ILayoutScrollingInfo> scrolling(fView, IID_ILAYOUTSCROLLINGINFO);
    if (scrolling) scrolling->SetRecording(1);
    // Tells CleanupTracking that the rulers and the scroll record have been changed and must be
    // put back.
    fSetUp = true;
    // Shift-drags never enter the overview: the rest timer runs without it.
    if (!IsShiftKeyPressed()) StartTimer(kMouseSteadyTimerClass, kSteadyDelay, kSteadyRepeat, kSteadyMinimumPeriod);
    return 1;
}

void GrabberHandTracker::ContinueTracking(const ZQPoint& where, bool16 moved) {
    if (!fView) return;
    const ZQPoint window = GetLastWindow();
    if (fState == HandState::kTranslate) {
        // The wander is measured on screen because the pan brings the pressed pasteboard point
        // back under the pointer, so pasteboard distance would stay near zero. Once stopped here,
        // the rest timer is not started again before the next StartDrag.
        const ZQPoint global = PasteboardToGlobal(where);
        if (std::fabs(global.x - GetBeginGlobal().x) > kStillDistance ||
            std::fabs(global.y - GetBeginGlobal().y) > kStillDistance)
            StopTimer(kMouseSteadyTimerClass);
        if (moved && !(Near(window.x, fLastWindowPoint.x) && Near(window.y, fLastWindowPoint.y))) {
            // What is still missing to bring the pressed point back under the pointer, not a step
            // since the last event. Pressed at x 100 and now over 90, the view scrolls by 10; the
            // pointer is then over 100 again, and the next delta holds only new movement.
            ZQPoint delta{GetBeginPasteboard().x - where.x, GetBeginPasteboard().y - where.y};
            if (IsShiftKeyPressed()) {
                if (fAxis == 0)
                    fAxis = std::fabs(window.x - fLastWindowPoint.x) > std::fabs(window.y - fLastWindowPoint.y) + kEpsilon
                                ? 1
                                : 2;
                // The other axis is dropped from the scroll only. Its offset stays in the distance
                // to the press point, so the view catches up with it once Shift is let go.
                if (fAxis == 1) delta.y = 0;
                else delta.x = 0;
            } else {
                fAxis = 0;
            }
            InterfacePtr<IPanorama> panorama(QueryPanorama());
            if (panorama) panorama->ScrollBy(delta, 1, nullptr);
        }
        ChangeModalCursor(kGrabbingCursor);
    } else {
        // TakeZoomKey leaves the key on the boss and calls this method; a plain pointer move finds
        // 0 here.
        InterfacePtr<IIntData> pending(this, IID_IHANDPENDINGKEY);
        const int32 key = pending ? pending->GetInt() : 0;
        if (moved || key) {
            // The frame is erased before its rectangle changes and refreshed once it has its new
            // place. AutoScroll keeps the same order around its scroll.
            Feedback().Erase();
            if (key) {
                Utils<ILayoutUIUtils> utils;
                const bool larger = key == kKeyDown || key == kKeyLeft;
                ZQReal next = utils ? utils->GetNextZoomStep(fReturnScale, larger ? 1 : 0) : fReturnScale;
                const ZQReal now = CurrentScale();
                // The return zoom must stay above the overview's, or the release would not zoom
                // in. With the overview at 0.5, a ladder step down to 0.5 becomes 0.51.
                if (!(next > now + kEpsilon)) next = now * kReturnAboveOverview;
                if (std::fabs(next - fReturnScale) >= kEpsilon) {
                    // The frame shows what the view will hold at the new zoom.
                    const ZQRect frame = GetFrame();
                    // A larger zoom shows less of the page: going from 1 to 2 gives k = 0.5, so a
                    // frame 800 wide shrinks to 400 about its centre.
                    const ZQReal k = fReturnScale / next;
                    const ZQPoint c = frame.GetCenter();
                    const ZQReal hw = frame.Width() * k / 2, hh = frame.Height() * k / 2;
                    SetFrame(ZQRect{c.x - hw, c.y - hh, c.x + hw, c.y + hh});
                    fReturnScale = next;
                    // After a zoom chosen by key, StopDrag sets the view flags to 0 instead of
                    // those found at the start. fViewFlagsBefore still holds those for Escape.
                    fSavedViewFlags = 0;
                }
                // Cleared so that the next pointer move does not take the same step again.
                pending->Set(0);
            }
            fAnchor = where;
            UpdateViewFrame();
            Feedback().Refresh();
        }
        ChangeModalCursor(kOverviewCursor);
    }
    // Kept up to date in both states; EnterOverview reads it to find where in the view the pointer
    // rests.
    fLastWindowPoint = window;
}

// False while panning and for keys other than the arrows, so that KeyDown hands those to the base
// handler.
bool GrabberHandTracker::TakeZoomKey(int32 virtualKey) {
    if (fState != HandState::kOverview) return false;
    if (virtualKey != kKeyLeft && virtualKey != kKeyUp && virtualKey != kKeyRight && virtualKey != kKeyDown)
        return false;
    InterfacePtr<IIntData> pending(this, IID_IHANDPENDINGKEY);
    if (!pending) return false;
    pending->Set(virtualKey);
    // The pointer's screen place is converted afresh, since the view may have zoomed or scrolled
    // under it since the last event.
    ContinueTracking(GlobalToPasteboard(GetLastGlobal()), 1);
    return true;
}

void GrabberHandTracker::TimerMessage(uint32_t bits) {
    // The auto-scroll tick is dealt with here and does not reach the base class. For other
    // messages the base class runs first, and the steady state is read after it.
    if (bits == kAutoScrollTimerClass.Get()) {
        if (fState == HandState::kOverview) AutoScroll(GlobalToPasteboard(GetLastGlobal()), 0);
        return;
    }
    CLayoutTracker::TimerMessage(bits);
    if ((GetTrackingState() & kMouseSteady) && fState == HandState::kTranslate) EnterOverview();
}

void GrabberHandTracker::EnterOverview() {
    StopTimer(kMouseSteadyTimerClass);
    InterfacePtr<IPanorama> panorama(QueryPanorama());
    InterfacePtr<ILayoutControlData> data(fView, IID_ILAYOUTCONTROLDATA);
    if (!panorama || !fView) return;
    fReturnScale = panorama->GetXScaleFactor(1);
    // Keys may change fReturnScale and fSavedViewFlags during the overview; the copies made here
    // stay as they are, for AbortTracking.
    fScaleBefore = fReturnScale;
    fCentreBefore = panorama->GetViewCenter();
    const RECT r = fView->GetBBox();
    fSavedViewFlags = data ? data->GetViewFlags() : 0;
    fViewFlagsBefore = fSavedViewFlags;
    ZQRect content{static_cast<ZQReal>(r.left), static_cast<ZQReal>(r.top), static_cast<ZQReal>(r.right),
                   static_cast<ZQReal>(r.bottom)};
    fView->WindowToContentTransform(content);

    // Without page setup preferences the spread counts as one page as wide as the view's content.
    int32 pages = 1;
    ZQReal pageWidth = content.Width();
    IDocument* document = data ? data->GetDocument() : nullptr;
    InterfacePtr<IWorkspace> workspace(document ? document->GetDocWorkSpace() : UIDRef{}, IID_IWORKSPACE);
    InterfacePtr<IPageSetupPrefs> setup(
        workspace ? static_cast<IPageSetupPrefs*>(workspace->QueryPreferences(IID_IPAGESETUPPREFS)) : nullptr);
    if (setup) {
        pages = setup->GetPagesPerSpread();
        pageWidth = setup->GetPageSize().x;
    }
    const ZQReal width = static_cast<ZQReal>(r.right - r.left), height = static_cast<ZQReal>(r.bottom - r.top);
    // Where the pointer lies in the view, as a fraction: 200 pixels into a width of 800 is 0.25.
    // UpdateViewFrame keeps the pointer at that fraction of the frame. A view without size counts
    // as its middle.
    fRelativePosition = ZQPoint{width > 0 ? (fLastWindowPoint.x - r.left) / width : 0.5,
                                height > 0 ? (fLastWindowPoint.y - r.top) / height : 0.5};
    Utils<ILayoutUIUtils> utils;
    const ZQReal itemsHeight = utils ? utils->GetSpreadItemsBounds(fView).Height() : 0.0;
    const ZQReal target =
        hand::OverviewScale(fReturnScale, content.Width(), content.Height(), pages, pageWidth, itemsHeight);

    // The frame starts as the content the view shows now, so this must come before the zoom out
    // changes it.
    SetFrame(content);
    Feedback().Show();
    ChangeModalCursor(kOverviewCursor);
    fAnchor = GetBeginPasteboard();
    fState = HandState::kOverview;

    // The zoom out is planned over the full count. The frames it really took then become the count
    // for the zoom back: 12 frames out give 12 back, 0 becomes 1, and 30 or more leave 30.
    fFrameCount = kMaxAnimationFrames;
    const uint32_t start = GetTickCount();
    AnimateZoom(target, false);
    const int32 took = hand::FramesBetween(start, GetTickCount());
    if (took >= 0 && took < kMaxAnimationFrames) fFrameCount = std::max(took, 1);
    fLastAutoScroll = ZQPoint{0, 0};
    // The state is tested again after the animation, because a timer started after CleanupTracking
    // would miss its StopTimer.
    if (fState == HandState::kOverview)
        StartTimer(kAutoScrollTimerClass, kAutoScrollPeriod, kAutoScrollPeriod, kAutoScrollPeriod);
}

void GrabberHandTracker::AutoScroll(const ZQPoint& where, bool16) {
    InterfacePtr<IPanorama> panorama(QueryPanorama());
    if (!panorama || !fView || fState != HandState::kOverview) return;
    const ZQPoint requested = panorama->GetAutoScrollDelta(where);
    const uint32_t now = GetTickCount();
    // Any change of the request starts the hold afresh, so the speed builds up only while the
    // pointer keeps asking for the same scroll.
    if (std::fabs(requested.x - fLastAutoScroll.x) >= kEpsilon || std::fabs(requested.y - fLastAutoScroll.y) >= kEpsilon)
        fAutoScrollStart = now;
    // Noted before the return for a zero request, so that leaving the edge and coming back starts
    // again at the plain step.
    fLastAutoScroll = requested;
    if (Near(requested.x, 0) && Near(requested.y, 0)) return;
    const ZQReal k = hand::AutoScrollFactor(hand::FramesBetween(fAutoScrollStart, now));
    Feedback().Erase();
    panorama->ScrollBy(ZQPoint{requested.x * k, requested.y * k}, 1, nullptr);
    // The pointer stays where it is in the window, over another point now:
    // the frame goes with it.
    fAnchor = GlobalToPasteboard(GetLastGlobal());
    UpdateViewFrame();
    Feedback().Refresh();
}

// Even steps from `from` to `to`: with 30 frames from 1.0 to 0.4, frame 10 gives 0.8. At or past
// the last frame the answer is exactly `to`, which lets AnimateZoom's loop end.
ZQReal GrabberHandTracker::InterpolateScale(int32 frame, ZQReal from, ZQReal to) const {
    if (frame < 0) return from;
    if (frame >= fFrameCount) return to;
    return from + frame * (to - from) / fFrameCount;
}

// `centre` is the pasteboard point that the view's centre moves to. The command takes a pointer to
// a changeable point, hence the copy.
void GrabberHandTracker::ZoomAbout(ZQReal scale, const ZQPoint& centre) {
    Utils<ILayoutUIUtils> utils;
    ZQPoint point = centre;
    InterfacePtr<ICommand> zoom(utils ? utils->CreateZoomCmd(fView, scale, 0, 1, &point, 0) : nullptr);
    if (zoom) CmdUtils::ProcessCommand(zoom.get());
}

// Steps by elapsed time rather than by a fixed number of redraws: a slow view skips frames but
// takes about as long.
void GrabberHandTracker::AnimateZoom(ZQReal target, bool back) {
    InterfacePtr<IPanorama> panorama(QueryPanorama());
    if (!panorama || !fView) return;
    const ZQReal start = panorama->GetXScaleFactor(1);
    const bool zoomingOut = target < start - kEpsilon;
    int32 frame = back ? gZoomBackStep : gZoomOutStep;
    ZQReal scale = InterpolateScale(frame, start, target);
    ZQReal previous = start;
    if (back) {
        // The point of the frame that lies where the pointer lies in the view.
        const ZQRect frameRect = GetFrame();
        const ZQRect shown = fView->GetContentBounds_();
        const ZQPoint pointer = GlobalToPasteboard(GetLastGlobal());
        const ZQPoint rel{shown.Width() > 0 ? (pointer.x - shown.left) / shown.Width() : 0.5,
                          shown.Height() > 0 ? (pointer.y - shown.top) / shown.Height() : 0.5};
        fAnchor = ZQPoint{frameRect.left + rel.x * frameRect.Width(), frameRect.top + rel.y * frameRect.Height()};
    }
    // The loop ends once the target has been drawn, since the next scale then equals the previous
    // one. A zoom that is already at its target draws nothing.
    uint32_t stepStart = GetTickCount();
    // A release during the zoom out ends it at once; the zoom back always
    // runs to its end.
    for (int32 guard = 0; std::fabs(previous - scale) >= kEpsilon && (back || IsMouseButtonDown()) &&
                          guard <= kMaxAnimationFrames;
         ++guard) {
        const ZQPoint c = fView->GetContentBounds_().GetCenter();
        // Moves the centre so that the anchor keeps its place in the window. From 1.0 to 0.8 with
        // the anchor at 100 and the centre at 300, the new centre is 100 + 200 * 1.25 = 350, and
        // the anchor is 200 pixels from the centre before and after.
        const ZQPoint centre{fAnchor.x + (c.x - fAnchor.x) * previous / scale,
                             fAnchor.y + (c.y - fAnchor.y) * previous / scale};
        ZoomAbout(scale, centre);
        fView->ForceRedraw(nullptr, 1);
        // Zooming out puts another point under the pointer, so the anchor and the frame follow it.
        // Zooming back keeps the anchor chosen above.
        if (zoomingOut) {
            fAnchor = GlobalToPasteboard(GetLastGlobal());
            UpdateViewFrame();
        }
        Feedback().Refresh();
        const uint32_t now = GetTickCount();
        // At least one frame, so that a step shorter than 17 ms still moves the animation on.
        const int32 passed = std::max(1, hand::FramesBetween(stepStart, now));
        stepStart = now;
        (zoomingOut ? gZoomOutStep : gZoomBackStep) = passed;
        frame = std::min(frame + passed, fFrameCount);
        previous = scale;
        scale = InterpolateScale(frame, start, target);
    }
}

// Moves the frame without changing its size. With the anchor at x 500, a width of 800 and the
// fraction 0.25, it runs from 300 to 1100.
void GrabberHandTracker::UpdateViewFrame() {
    const ZQRect frame = GetFrame();
    const ZQReal w = frame.Width(), h = frame.Height();
    const ZQPoint lt{fAnchor.x - fRelativePosition.x * w, fAnchor.y - fRelativePosition.y * h};
    SetFrame(ZQRect{lt.x, lt.y, lt.x + w, lt.y + h});
}

bool16 GrabberHandTracker::StopDrag(const ZQPoint&) {
    if (fState == HandState::kOverview) {
        // The zoom back comes before CleanupTracking because it still reads the frame and
        // refreshes the feedback that the cleanup hides.
        AnimateZoom(fReturnScale, true);
        InterfacePtr<ILayoutControlData> data(fView, IID_ILAYOUTCONTROLDATA);
        if (data) data->SetViewFlags(fSavedViewFlags);
    }
    CleanupTracking();
    return 1;
}

void GrabberHandTracker::AbortTracking(IEvent* event) {
    // Read first, because CleanupTracking sets the state back to panning.
    const bool inOverview = fState == HandState::kOverview;
    CleanupTracking();
    // Escape in the overview puts the view back as the press found it.
    if (inOverview) {
        ZoomAbout(fScaleBefore, fCentreBefore);
        InterfacePtr<ILayoutControlData> data(fView, IID_ILAYOUTCONTROLDATA);
        if (data) data->SetViewFlags(fViewFlagsBefore);
    }
    CLayoutTracker::AbortTracking(event);
}

void GrabberHandTracker::CleanupTracking() {
    Feedback().Hide();
    StopTimer(kMouseSteadyTimerClass);
    StopTimer(kAutoScrollTimerClass);
    fState = HandState::kTranslate;
    // The cleanup may run without a StartDrag, or twice. The feedback and timers are stopped each
    // time, the rulers and the scroll record put back once.
    if (!fSetUp) return;
    fSetUp = false;
    ShowRulerTicks(1);
    InterfacePtr<ILayoutScrollingInfo> scrolling(fView, IID_ILAYOUTSCROLLINGINFO);
    if (scrolling) scrolling->SetRecording(0);
}

bool16 GrabberHandTrackerEH::MouseMove(IEvent* e) {
    auto* hand = dynamic_cast<GrabberHandTracker*>(Tracker());
    return hand && hand->IsFromAnotherWindow(e) ? 1 : CTrackerEventHandler::MouseMove(e);
}

bool16 GrabberHandTrackerEH::MouseDrag(IEvent* e) {
    auto* hand = dynamic_cast<GrabberHandTracker*>(Tracker());
    return hand && hand->IsFromAnotherWindow(e) ? 1 : CTrackerEventHandler::MouseDrag(e);
}

bool16 GrabberHandTrackerEH::LButtonUp(IEvent* e) {
    auto* hand = dynamic_cast<GrabberHandTracker*>(Tracker());
    // A button released over another window must not end this drag, so the event is answered as
    // handled.
    return hand && hand->IsFromAnotherWindow(e) ? 1 : CTrackerEventHandler::LButtonUp(e);
}

bool16 GrabberHandTrackerEH::MouseWheel(IEvent* e) {
    auto* hand = dynamic_cast<GrabberHandTracker*>(Tracker());
    if (hand && e && hand->GetHandState() == GrabberHandTracker::HandState::kOverview) {
        ZQPoint amount{0, 0};
        e->GetMouseWheelAmount(amount);
        // A turn with a vertical part one way stands for the Down arrow,
        // any other for the Up arrow.
        hand->TakeZoomKey(amount.y > kEpsilon ? kKeyDown : kKeyUp);
    }
    // Handled even while panning, so that the wheel does not scroll the view under the hand.
    return 1;
}

bool16 GrabberHandTrackerEH::KeyDown(IEvent* e) {
    auto* hand = dynamic_cast<GrabberHandTracker*>(Tracker());
    if (hand && e && hand->TakeZoomKey(e->GetVirtualKey())) return 1;
    return CTrackerEventHandler::KeyDown(e);
}
