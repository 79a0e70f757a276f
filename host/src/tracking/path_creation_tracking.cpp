// The base of item-creating trackers (tracking/path_creation_tracking.h).
#include "tracking/path_creation_tracking.h"

#include <algorithm>
#include <cmath>

#include "doc/database.h"
#include "doc/page_item.h"
#include "gfx/graphics_data.h"
#include "gfx/graphics_port.h"
#include "widgets/control_view.h"
#include "widgets/event_handler.h"
#include "widgets/input_state.h"
#include "tracking_internal.h"

namespace {

// Runs a press, drag and release that ends in a new item, with a dashed band shown meanwhile.
// DoBeginTracking settles the start point; each move, and each key that reaches HandleKey, goes
// through ContinueTracking, which rebuilds the band with MakePath and repaints it; the release
// hides the band and then calls CompletelyCreateItem. The band is held in pasteboard coordinates
// in fBand, and fBandShown tells the area and drawing callbacks whether it counts.
// PushEventHandler puts a handler in place that brings keys to the tracker as well as mouse
// events.
constexpr int32 kEscapeKey = 0x1B;
// The band's grey and dash, window pixels (the look of a marquee).
constexpr ZQReal kBandGray = 0.15;
constexpr ZQReal kBandDash = 3.0;
// Pixels kept around the band when it is drawn again (its antialiased edge).
constexpr LONG kBandInvalMargin = 2;

// The corners may come in any order, as in a drag up or to the left: (5, 2) and (1, 8) give left
// 1, top 2, right 5, bottom 8.
ZQRect Normalized(const ZQPoint& a, const ZQPoint& b) {
    return ZQRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// An empty rectangle is left out, not merged: {0, 0, 0, 0} with {100, 100, 200, 200} gives the
// second one, where a plain minimum would stretch the area to the origin.
RECT Union(const RECT& a, const RECT& b) {
    if (a.right <= a.left || a.bottom <= a.top) return b;
    if (b.right <= b.left || b.bottom <= b.top) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace

// The handler the tracker pushes: as the base's (moves continue, the
// button-up ends, Escape and deactivation abort, every other event is taken),
// and every other key goes to the tracker.
class CPathCreationTracker::KeyForwardingHandler final : public CEventHandler {
public:
    KeyForwardingHandler(IZQUnknown* boss, CPathCreationTracker* tracker) : CEventHandler(boss), fTracker(tracker) {}
    // The comma drops whatever the tracker's call gives back, so the event counts as taken in
    // every case.
    bool16 MouseMove(IEvent* e) override { return fTracker->HandleContinueTracking(e), 1; }
    bool16 MouseDrag(IEvent* e) override { return fTracker->HandleContinueTracking(e), 1; }
    bool16 LButtonUp(IEvent* e) override { return fTracker->EndTracking(e), 1; }
    bool16 RButtonUp(IEvent* e) override { return fTracker->EndTracking(e), 1; }
    bool16 LButtonDn(IEvent*) override { return 1; }
    bool16 RButtonDn(IEvent*) override { return 1; }
    bool16 ButtonDblClk(IEvent*) override { return 1; }
    bool16 ButtonTrplClk(IEvent*) override { return 1; }
    // A null event takes the second branch, where HandleKey ignores it.
    bool16 KeyDown(IEvent* e) override {
        if (e && e->GetVirtualKey() == kEscapeKey) fTracker->AbortTracking(e);
        else fTracker->HandleKey(e);
        return 1;
    }
    bool16 KeyUp(IEvent*) override { return 1; }
    bool16 Deactivate(IEvent* e) override { return fTracker->AbortTracking(e), 1; }

private:
    // Not owned: the tracker owns this handler, through fKeyHandler.
    CPathCreationTracker* fTracker;
};

CPathCreationTracker::CPathCreationTracker(IZQUnknown* boss) : CLayoutTracker(boss) {
    UseFeedback(std::make_unique<OverlayFeedback>(
        *this, [this] { return FeedbackArea(); }, [this](GraphicsData* gd) { DrawBand(gd); }));
}

// The handler is popped here, before fKeyHandler destroys it, so that no pointer to a dead handler
// stays pushed.
CPathCreationTracker::~CPathCreationTracker() {
    if (fKeyHandlerPushed) qvh::detail::PopTrackerEventHandler(fKeyHandler.get());
}

// A second push without a pop does nothing. The handler is made at the first push and kept after a
// pop, so later presses use the same one.
void CPathCreationTracker::PushEventHandler() {
    if (fKeyHandlerPushed) return;
    if (!fKeyHandler) fKeyHandler = std::make_unique<KeyForwardingHandler>(fBoss, this);
    qvh::detail::PushTrackerEventHandler(fKeyHandler.get());
    fKeyHandlerPushed = true;
}

void CPathCreationTracker::PopEventHandler() {
    if (!fKeyHandlerPushed) return;
    qvh::detail::PopTrackerEventHandler(fKeyHandler.get());
    fKeyHandlerPushed = false;
}

// Limits so wide that the clamp in DoBeginTracking leaves ordinary points where they are.
ZQRect CPathCreationTracker::StartBounds() const { return ZQRect{-1e7, -1e7, 1e7, 1e7}; }

bool16 CPathCreationTracker::DoBeginTracking(IEvent* event) {
    // A refusal returns before any field of the press has been set.
    if (!StartCreation(event)) return 0;
    const TrackerModifiers keys = TrackerModifiers::Of(event);
    // At the press the modifiers come from the event; ContinueTracking and DoEndTracking ask for
    // the keys' state instead.
    fShiftDown = keys.shift;
    fCommandDown = keys.command;
    // Snapped as a point of its own (a snapping that measures from the first
    // point leaves the first point where it is).
    fFirstPnt = GetBeginPasteboard();
    fFirstPnt = ComputeAdjustedPoint(fFirstPnt);
    fStartBounds = StartBounds();
    // Only fStartPnt, the band's fixed corner, is held within the bounds; fFirstPnt stays as
    // snapped and is what NotifyCreationContinue is given. With bounds from 0 to 100, a first x of
    // 120 gives a start x of 100.
    fStartPnt = ZQPoint{std::clamp(fFirstPnt.x, fStartBounds.left, fStartBounds.right),
                        std::clamp(fFirstPnt.y, fStartBounds.top, fStartBounds.bottom)};
    fStartGlobalPnt = PasteboardToGlobal(fStartPnt);
    fLastMousePnt = GetBeginPasteboard();
    fBandShown = 0;
    fPendingKey = 0;
    // The base goes last, so that whatever it sets off finds this press's fields filled in and no
    // key left from an earlier press.
    return CLayoutTracker::DoBeginTracking(event);
}

void CPathCreationTracker::ConvertToPasteboardConstrained(const ZQPoint& point, ZQPoint& out) {
    out = ComputeAdjustedPoint(point);
}

// Records the band only; the repaint is left to RefreshFeedback. Normalizing loses which corner
// was the start, so code that needs it must use fStartPnt.
void CPathCreationTracker::MakePath(const ZQPoint& from, const ZQPoint& to) {
    fBand = Normalized(from, to);
    fBandShown = 1;
}

void CPathCreationTracker::ContinueTracking(const ZQPoint& where, bool16 mouseDidMove) {
    fShiftDown = IsShiftKeyPressed();
    fCommandDown = IsCommandKeyPressed();
    // The pointer itself; the corner is made from it.
    fLastMousePnt = GetLastPasteboard();
    ZQPoint corner = fLastMousePnt;
    // Only the corner is adjusted; fLastMousePnt keeps the raw pointer position.
    ConvertToPasteboardConstrained(fLastMousePnt, corner);
    MakePath(fStartPnt, corner);
    NotifyCreationContinue(fFirstPnt, corner, kTrackingEffectContinue);
    CLayoutTracker::ContinueTracking(where, mouseDidMove);
    RefreshFeedback();
}

// A key is offered twice: at once to KeyDuringTracking, and through fPendingKey to whatever calls
// TakePendingKey during the step that follows. A key nobody takes stays pending until the next key
// replaces it or a new press clears it.
void CPathCreationTracker::HandleKey(IEvent* event) {
    if (!event || !IsTracking()) return;
    fPendingKey = event->GetVirtualKey();
    KeyDuringTracking(fPendingKey);
    // The tracker sees the key with the pointer where it is.
    ContinueTracking(fDrag.currentPasteboard, 0);
}

// Reading clears the key, so it is acted on once; 0 means that none is pending.
int32 CPathCreationTracker::TakePendingKey() {
    const int32 key = fPendingKey;
    fPendingKey = 0;
    return key;
}

bool16 CPathCreationTracker::DoEndTracking(IEvent* event) {
    // Read again at the release, so that the item is made with the keys held now and not those of
    // the last move.
    fShiftDown = IsShiftKeyPressed();
    fCommandDown = IsCommandKeyPressed();
    fLastMousePnt = GetLastPasteboard();
    CLayoutTracker::DoEndTracking(event);
    fBandShown = 0;
    Feedback().Hide();
    // Called after the base has ended the tracking and the band has been hidden; its outcome does
    // not change the result, which is 1.
    CompletelyCreateItem(event);
    return 1;
}

void CPathCreationTracker::AbortTracking(IEvent* event) {
    if (!IsTracking()) return;
    fBandShown = 0;
    CLayoutTracker::AbortTracking(event);
}

void CPathCreationTracker::SetUpParentTransforms(const UIDRef& parent) {
    // Both matrices are reset first, so that an early return cannot leave those of an earlier
    // parent in place.
    fPasteboardToParent = ZQMatrix{};
    fParentToPasteboard = ZQMatrix{};
    IDataBase* db = parent.GetDataBase();
    if (!db) return;
    InterfacePtr<ITransform> transform(static_cast<ITransform*>(db->Instantiate(parent.GetUID(), IID_ITRANSFORM)));
    if (!transform) {
        // A spread layer lies in its spread's coordinates.
        InterfacePtr<IHierarchy> tree(static_cast<IHierarchy*>(db->Instantiate(parent.GetUID(), IID_IHIERARCHY)));
        const UID spread = tree ? tree->GetSpreadUID() : kInvalidUID;
        transform.reset(spread != kInvalidUID ? static_cast<ITransform*>(db->Instantiate(spread, IID_ITRANSFORM))
                                              : nullptr);
    }
    if (!transform) return;
    fParentToPasteboard = transform->GetInnerToPasteboardMatrix();
    fPasteboardToParent = fParentToPasteboard.Inverse();
}

RECT CPathCreationTracker::FeedbackArea() const {
    if (!fBandShown || !fView) return CreationFeedbackArea();
    // The band's own pixels, and what a derived tracker draws over it.
    ZQPoint a{fBand.left, fBand.top}, b{fBand.right, fBand.bottom};
    // The view converts the points in place. They are put in order again afterwards, since a view
    // matrix may swap the corners.
    fView->ContentToWindowTransform(a);
    fView->ContentToWindowTransform(b);
    const ZQRect w = Normalized(a, b);
    // Rounded outwards, then widened: a band from 10.2 to 50.6 across gives left 10 - 2 = 8 and
    // right 51 + 2 + 1 = 54.
    const RECT band{static_cast<LONG>(std::floor(w.left)) - kBandInvalMargin,
                    static_cast<LONG>(std::floor(w.top)) - kBandInvalMargin,
                    static_cast<LONG>(std::ceil(w.right)) + kBandInvalMargin + 1,
                    static_cast<LONG>(std::ceil(w.bottom)) + kBandInvalMargin + 1};
    return Union(band, CreationFeedbackArea());
}

// The first step of a drag shows the overlay and later ones refresh it, so callers need not know
// which step they are.
void CPathCreationTracker::RefreshFeedback() {
    if (!fBandShown) return;
    if (Feedback().IsShown()) Feedback().Refresh();
    else Feedback().Show();
}

void CPathCreationTracker::DrawBand(GraphicsData* gd) {
    IGraphicsPort* port = gd ? gd->graphicsPort : nullptr;
    if (!port || !fBandShown) return;
    ZQPoint a{fBand.left, fBand.top}, b{fBand.right, fBand.bottom};
    a = gd->contentToWindow.Transform(a);
    b = gd->contentToWindow.Transform(b);
    const ZQRect w = Normalized(a, b);
    // On the pixel centres, so that the one-pixel line is crisp.
    const auto pixel = [](ZQReal v) { return std::floor(v + 1e-6) + 0.5; };
    // The corners are in window pixels already, so the port's matrix is reset; otherwise they
    // would be transformed twice and the line width and dash would scale with the view.
    port->SetCurrentMatrix(ZQMatrix{});
    port->SetGray(kBandGray);
    port->SetLineWidth(1.0);
    const ZQReal dash[2] = {kBandDash, kBandDash};
    port->SetDash(2, dash, 0);
    port->NewPath();
    // A value of 10.3 becomes 10.5. The small addition catches rounding just below a whole pixel:
    // 10.9999995 becomes 11.5, not 10.5.
    port->RectanglePath(ZQRect{pixel(w.left), pixel(w.top), pixel(w.right), pixel(w.bottom)});
    port->Stroke();
    // Back to a solid line before a derived tracker draws on the same port; the matrix, grey and
    // line width stay as set above.
    port->SetDash(0, nullptr, 0);
    DrawCreationFeedback(gd);
}
