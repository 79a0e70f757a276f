#pragma once
// The hand's drag of a layout view (the tracker of the hand tool, and of a
// press with Space held over another tool).
//
// - Panning: the view follows the pointer, the point under the press staying
//   under the pointer. With Shift held the pan keeps to the axis of its first
//   movement (horizontal only when that went further across than down; a tie
//   is vertical); letting Shift go frees it again.
// - The overview: a press held still (Shift up at the press) zooms the view
//   out in a short animation onto the whole spread, and a frame shows where
//   the view will return to. The frame follows the pointer; the arrows and
//   the wheel choose the zoom to return to along the zoom ladder (Down and
//   Left larger, Up and Right smaller, a wheel turned towards the user as
//   Down). The release zooms back in onto the frame. Escape in the overview
//   puts the view back as it was before the press: its zoom, its centre and
//   its view flags.
// - While the hand drags, the rulers show only their bars and the view
//   blits its content (its scrolling record is on); both come back at the
//   end. The cursor is the grabbing hand, and the overview's own cursor in
//   the overview.
// - The state (panning or overview) belongs to each tracker: two windows
//   never share it.
#include <cstdint>

#include "tracking/layout_tracker.h"
#include "widgets/event_handler.h"

// Interfaces of the hand tracker's boss: the frame of the overview
// (pasteboard units, IRectData) and the arrow or wheel key waiting to be
// applied (IIntData; 0: none).
constexpr ZQIID IID_IHANDPENDINGKEY{1638};

class GrabberHandTracker : public CLayoutTracker {
public:
    enum class HandState { kTranslate, kOverview };

    explicit GrabberHandTracker(IZQUnknown* boss);
    ~GrabberHandTracker() override;

    // Remembers the window the press came from: the pan follows that
    // window's pointer only.
    bool16 BeginTracking(IEvent* event) override;
    bool16 StartDrag(const ZQPoint& where) override;
    void ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) override;
    bool16 StopDrag(const ZQPoint& where) override;
    void AbortTracking(IEvent* event) override;
    void TimerMessage(uint32_t bits) override;
    bool16 WantTimer() const override { return 0; }
    bool16 WantsToAutoScroll() const override { return fState == HandState::kOverview; }
    // In the overview, the pointer held at the view's edge scrolls the view
    // that way (the frame going with the pointer), faster the longer it is
    // held there with the same request: twice the panorama's step per
    // second held, never less than the step.
    void AutoScroll(const ZQPoint& where, bool16 mouseDidMove) override;
    // The hand goes where the pointer goes: no snapping.
    void AdjustPoint(ZQPoint&) override {}
    void DisableUpdates() override {}
    void EnableUpdates() override {}
    int32 GetMoveDelay() const override { return kHandEventDelay; }
    int32 GetSteadyDelay() const override { return kHandEventDelay; }

    HandState GetHandState() const { return fState; }
    // The key an arrow or the wheel stands for, applied at once in the
    // overview (ignored while panning); answers whether it was taken.
    bool TakeZoomKey(int32 virtualKey);
    // The zoom the release returns to.
    ZQReal GetReturnScale() const { return fReturnScale; }
    // Whether `event` comes from another window than the press (a press in
    // a second window while this one pans): such events are swallowed.
    bool IsFromAnotherWindow(const IEvent* event) const;

    // The overview's auto-scroll ticks (the loop's clock, so a played wait
    // scrolls too).
    static constexpr ClassID kAutoScrollTimerClass{0xF19001};

    // Frames (1/60 s) an overview zoom takes at most.
    static constexpr int32 kMaxAnimationFrames = 30;
    static constexpr int32 kHandEventDelay = 50;

private:
    void EnterOverview();
    void CleanupTracking();
    void AnimateZoom(ZQReal target, bool back);
    ZQReal InterpolateScale(int32 frame, ZQReal from, ZQReal to) const;
    void UpdateViewFrame();
    void ZoomAbout(ZQReal scale, const ZQPoint& centre);
    void SetFrame(const ZQRect& frame);
    ZQRect GetFrame() const;
    void ShowRulerTicks(bool16 show);
    ZQReal CurrentScale() const;

    HandState fState = HandState::kTranslate;
    ZQPoint fLastWindowPoint{0, 0};
    int32 fAxis = 0;  // Shift's axis: 0 none yet, 1 horizontal, 2 vertical
    ZQReal fReturnScale = 1.0;
    ZQPoint fRelativePosition{0.5, 0.5};
    uint32 fSavedViewFlags = 0;
    ZQPoint fAnchor{0, 0};
    int32 fFrameCount = kMaxAnimationFrames;
    bool fSetUp = false;
    // What Escape in the overview puts back.
    ZQReal fScaleBefore = 1.0;
    ZQPoint fCentreBefore{0, 0};
    uint32 fViewFlagsBefore = 0;
    void* fPressWindow = nullptr;
    // The auto-scroll request and the tick it began at.
    ZQPoint fLastAutoScroll{0, 0};
    uint32_t fAutoScrollStart = 0;
};

// The event handler the hand tracker pushes: the wheel and the arrows choose
// the overview's return zoom and never reach the view while the hand runs.
class GrabberHandTrackerEH : public CTrackerEventHandler {
public:
    explicit GrabberHandTrackerEH(IZQUnknown* boss) : CTrackerEventHandler(boss) {}
    bool16 MouseMove(IEvent* e) override;
    bool16 MouseDrag(IEvent* e) override;
    bool16 LButtonUp(IEvent* e) override;
    bool16 MouseWheel(IEvent* e) override;
    bool16 KeyDown(IEvent* e) override;
};

namespace hand {
// The frames (1/60 s) between the tick counts `from` and `to`, rounded down.
int32 FramesBetween(uint32_t from, uint32_t to);
// How many times the panorama's step an auto-scroll request held for
// `frames` frames (1/60 s) scrolls: 2 per second held, at least 1.
ZQReal AutoScrollFactor(int32 frames);
// The zoom of the overview for a view showing `viewWidth` units of content
// at `scale`, a spread of `pages` pages `pageWidth` wide, and the spread's
// items `itemsHeight` high against the view's `viewHeight`.
ZQReal OverviewScale(ZQReal scale, ZQReal viewWidth, ZQReal viewHeight, int32 pages, ZQReal pageWidth,
                     ZQReal itemsHeight);
} // namespace hand
