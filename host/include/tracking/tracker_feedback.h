#pragma once
#include "host/export.h"
QVHOST_PUBLIC_BEGIN
// What a tracker shows of itself while it runs, through one channel of
// three, chosen once per tracker class (CLayoutTracker::UseFeedback):
//
// - none (TrackerFeedback itself): the document shows the change as it
//   goes, and nothing is drawn over it (the move and path-point trackers'
//   live moves);
// - OverlayFeedback: the tracker paints over its view whenever the view
//   paints its overlay (the marquee); the channel invalidates the window
//   pixels it painted and is to paint, so that the view draws them again;
// - SpriteFeedback: the sprite on the tracker's own boss (widgets/sprite.h)
//   draws on the window's overlay layer and puts back what it covered (the
//   resize outline).
//
// The tracker only says when: Show as the feedback appears, Refresh when
// what it shows changed, Erase before it changes the document under a
// sprite, Scroll when the view scrolled, Hide when it is done. Each call is
// harmless when it does not apply (Hide twice, Refresh before Show). The
// kit hides the feedback when the tracking ends or is aborted, and a
// tracker let go in any state leaves nothing of it on the window.
//
// Example: a tracker that drags out a rectangle paints it as overlay.
//
//     CBandTracker::CBandTracker(IZQUnknown* boss) : CLayoutTracker(boss) {
//         UseFeedback(std::make_unique<OverlayFeedback>(
//             *this, [this] { return BandPixels(); },
//             [this](GraphicsData* gd) { StrokeBand(gd); }));
//     }
//     void CBandTracker::DragStarted() { Feedback().Show(); }
//     void CBandTracker::ContinueDrag(const ZQPoint&, bool16) { Feedback().Refresh(); }
//
// Main thread only.
#include <cstdint>
#include <functional>

#include "doc/uid.h"
#include "om/unknown.h"
#include "runtime/alloc.h"
#include "runtime/geometry.h"
#include "win/windows.h"

class CTracker;
class IControlView;
struct GraphicsData;

class TrackerFeedback : public qvh::HostAllocated {
public:
    virtual ~TrackerFeedback() = default;
    // The feedback appears, as the tracker is now; `items`: what a sprite
    // outlines (nil: none).
    virtual void Show(const UIDList* items = nullptr) {}
    // What the tracker shows changed: drawn again where it is now.
    virtual void Refresh() {}
    // Takes the feedback off the window until the next Refresh (a sprite,
    // before the document under it changes).
    virtual void Erase() {}
    // The view's content scrolled under the tracker.
    virtual void Scroll() {}
    // The feedback goes until the next Show.
    virtual void Hide() {}
    virtual bool IsShown() const { return false; }
    // Whether the view's overlay pass asks this channel to draw.
    virtual bool DrawsOverlay() const { return false; }
    // Draws into the graphics data's port (its matrix the content-to-window
    // matrix); only while DrawsOverlay.
    virtual void DrawOverlay(GraphicsData* gd) {}
};

// Feedback the tracker paints in the view's overlay pass.
class OverlayFeedback : public TrackerFeedback {
public:
    // The window pixels the feedback paints now (empty: none), and its painting.
    using Area = std::function<RECT()>;
    using Paint = std::function<void(GraphicsData*)>;
    OverlayFeedback(CTracker& tracker, Area area, Paint paint);
    // What it painted is drawn again without it.
    ~OverlayFeedback() override;
    void Show(const UIDList* items = nullptr) override;
    void Refresh() override;
    void Hide() override;
    bool IsShown() const override { return fShown; }
    bool DrawsOverlay() const override { return fShown; }
    void DrawOverlay(GraphicsData* gd) override;

private:
    CTracker& fTracker;
    Area fArea;
    Paint fPaint;
    // The view it paints in, kept while shown.
    InterfacePtr<IControlView> fView;
    RECT fPainted{0, 0, 0, 0};
    bool fShown = false;
};

// Feedback the sprite on the tracker's boss draws; nothing when the boss
// carries no sprite or the tracker has no view.
class SpriteFeedback : public TrackerFeedback {
public:
    // `drawFlags`: the flags the sprite's drawing hooks are given (with the
    // tracking-state word's bits as Show and Refresh are called).
    SpriteFeedback(CTracker& tracker, uint32_t drawFlags);
    // `matrix`: what moves the items' outlines each time the sprite is
    // shown (pasteboard; nil from it: none), for a tracker that turns,
    // scales or shears them.
    using Matrix = std::function<const ZQMatrix*()>;
    SpriteFeedback(CTracker& tracker, uint32_t drawFlags, Matrix matrix);
    void Show(const UIDList* items = nullptr) override;
    void Refresh() override;
    void Erase() override;
    void Scroll() override;
    void Hide() override;
    bool IsShown() const override;

private:
    CTracker& fTracker;
    uint32_t fDrawFlags;
    Matrix fMatrix;
};
QVHOST_PUBLIC_END
