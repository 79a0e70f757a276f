// The channels of a tracker's feedback (tracking/tracker_feedback.h).
#include "tracking/tracker_feedback.h"

#include <utility>

#include "gfx/graphics_context.h"
#include "gfx/hit_test.h"
#include "gfx/view_port.h"
#include "tracking/tracking.h"
#include "widgets/control_view.h"
#include "widgets/sprite.h"

namespace {

// Both a width and a height are needed, so an empty or inverted rectangle counts as nothing to
// redraw: {5, 5, 5, 9} has width 0 and fails, {5, 5, 6, 9} passes.
bool HasPixels(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

} // namespace

OverlayFeedback::OverlayFeedback(CTracker& tracker, Area area, Paint paint)
    : fTracker(tracker), fArea(std::move(area)), fPaint(std::move(paint)) {}

OverlayFeedback::~OverlayFeedback() { Hide(); }

// The view is fetched once per showing and kept until Hide; a second Show with no Hide between
// just refreshes. The item list is not used, since the area comes from fArea.
void OverlayFeedback::Show(const UIDList*) {
    if (!fShown) fView.reset(fTracker.QueryControlView());
    fShown = true;
    Refresh();
}

void OverlayFeedback::Refresh() {
    if (!fShown || !fView) return;
    // What was painted goes, what is to be painted comes: both areas are
    // drawn again from the view's content.
    const RECT now = fArea ? fArea() : RECT{0, 0, 0, 0};
    if (HasPixels(fPainted)) fView->InvalidateRect(&fPainted);
    if (HasPixels(now)) fView->InvalidateRect(&now);
    // Kept as the old area for the next call. A move from {0, 0, 10, 10} to {20, 0, 30, 10}
    // invalidates both, so no trace stays at the left.
    fPainted = now;
}

void OverlayFeedback::Hide() {
    if (!fShown) return;
    // Cleared before the invalidation, so a redraw that follows from it finds DrawOverlay with
    // nothing to paint.
    fShown = false;
    const RECT painted = std::exchange(fPainted, RECT{0, 0, 0, 0});
    if (fView && HasPixels(painted)) fView->InvalidateRect(&painted);
    fView.reset();
}

void OverlayFeedback::DrawOverlay(GraphicsData* gd) {
    if (fShown && fPaint && gd) fPaint(gd);
}

namespace {

// Calls `call` with the sprite of the tracker's boss and a graphics context
// of its view that marks nothing (a sprite draws on the window itself).
template <typename Call>
void WithSprite(CTracker& tracker, Call&& call) {
    InterfacePtr<ISprite> sprite(&tracker, IID_ISPRITE);
    InterfacePtr<IControlView> view(tracker.QueryControlView());
    // Without a sprite or a view the call is skipped altogether, which lets the lambdas below use
    // both pointers unchecked.
    if (!sprite || !view) return;
    InterfacePtr<IViewPort> port(qvh::gfx::CreateNonMarkingPort());
    ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> context(port.get(), view.get(), nullptr);
    call(sprite.get(), &context);
}

} // namespace

SpriteFeedback::SpriteFeedback(CTracker& tracker, uint32_t drawFlags) : fTracker(tracker), fDrawFlags(drawFlags) {}

SpriteFeedback::SpriteFeedback(CTracker& tracker, uint32_t drawFlags, Matrix matrix)
    : fTracker(tracker), fDrawFlags(drawFlags), fMatrix(std::move(matrix)) {}

void SpriteFeedback::Show(const UIDList* items) {
    const uint32_t flags = fTracker.GetTrackingState() | fDrawFlags;
    WithSprite(fTracker, [&](ISprite* sprite, IGraphicsContext* context) {
        sprite->CreateSprite(context, items, ZQPoint{0, 0}, 0);
        // The matrix is asked for at the time of drawing, so it can change between Show and
        // Refresh; with no fMatrix the sprite gets null.
        sprite->Show(context, ZQPoint{0, 0}, flags, fMatrix ? fMatrix() : nullptr);
    });
}

void SpriteFeedback::Refresh() {
    const uint32_t flags = fTracker.GetTrackingState() | fDrawFlags;
    WithSprite(fTracker, [&](ISprite* sprite, IGraphicsContext* context) {
        // Refresh does not create a sprite: before Show, or after Hide, there is nothing to
        // redraw.
        if (!sprite->ValidSprite()) return;
        sprite->InvalidateBBox();
        sprite->Show(context, ZQPoint{0, 0}, flags, fMatrix ? fMatrix() : nullptr);
    });
}

void SpriteFeedback::Erase() {
    WithSprite(fTracker, [&](ISprite* sprite, IGraphicsContext* context) {
        if (sprite->ValidSprite()) sprite->Erase(context, ZQPoint{0, 0}, fDrawFlags, nullptr);
    });
}

void SpriteFeedback::Scroll() {
    WithSprite(fTracker, [&](ISprite* sprite, IGraphicsContext* context) {
        if (!sprite->ValidSprite()) return;
        sprite->InvalidateBBox();
        sprite->Scroll(context, ZQPoint{0, 0}, fDrawFlags, nullptr);
    });
}

void SpriteFeedback::Hide() {
    WithSprite(fTracker, [](ISprite* sprite, IGraphicsContext* context) {
        if (!sprite->ValidSprite()) return;
        // Hide works on the sprite that DestroySprite then takes away, so it has to come first.
        sprite->Hide(context, 0, nullptr);
        sprite->DestroySprite(context);
    });
}

bool SpriteFeedback::IsShown() const {
    InterfacePtr<ISprite> sprite(&fTracker, IID_ISPRITE);
    return sprite && sprite->ValidSprite();
}
