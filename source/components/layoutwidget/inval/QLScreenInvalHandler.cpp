/*
 * Turns the areas a command invalidated in a view into a cookie that can invalidate them again.
 * The controller calls StartCollecting while recording an invalidation, which captures the content
 * bounds; EndCollectingInvals then takes the controller's pending regions, reduces them to boxes
 * and resets the handler for the next command. On undo or redo the cookie passes through
 * Reinvalidate, which reaches the controller through the shared target and does nothing once that
 * is severed.
 */
#include "inval/QLScreenInvalHandler.h"

#include <cmath>
#include <new>

#include "inval/QLLayoutController.h"
#include "public/includes/ZQRealHelpers.h"
#include "runtime/assert.h"
#include "widgets/control_view.h"

namespace {

// Content bounds are view geometry: equal within the tolerance.
bool SameBounds(const ZQRect& a, const ZQRect& b) {
    // The comparison is strict, and a NaN edge makes it false, so doubtful bounds lead to a redraw
    // of the whole view.
    return std::fabs(a.left - b.left) < kZQPointTolerance && std::fabs(a.top - b.top) < kZQPointTolerance &&
           std::fabs(a.right - b.right) < kZQPointTolerance && std::fabs(a.bottom - b.bottom) < kZQPointTolerance;
}

// The box of a taken region, which is then deleted.
RECT BoxAndDelete(HRGN region) {
    RECT box{};
    if (region) GetRgnBox(region, &box);
    QLDeleteRegion(region);
    return box;
}

} // namespace

// QLScreenInvalTarget

QLScreenInvalTarget::QLScreenInvalTarget(IControlView* view, QLLayoutController* controller)
    : fView(view), fController(controller) {}

void QLScreenInvalTarget::Release() {
    if (--fRefs == 0) delete this;
}

ILayoutController* QLScreenInvalTarget::Controller() const { return fController; }

void QLScreenInvalTarget::Sever() {
    fView = nullptr;
    fController = nullptr;
}

void QLScreenInvalTarget::HandlerDestroyed(QLScreenInvalHandler* handler) {
    if (fController) fController->ScreenInvalHandlerDestroyed(handler);
}

// QLScreenInvalHandler

QLScreenInvalHandler::QLScreenInvalHandler(QLScreenInvalTarget* target, IDataBase* database)
    : fTarget(target), fDatabase(database) {
    if (fTarget) fTarget->AddRef();
}

QLScreenInvalHandler::~QLScreenInvalHandler() {
    if (!fTarget) return;
    // The target must be told before the reference is released, since Release may delete it.
    fTarget->HandlerDestroyed(this);
    fTarget->Release();
}

void QLScreenInvalHandler::StartCollecting() {
    if (fCollecting) return;
    fCollecting = DBUtils::StartCollectingInvals(fDatabase, this) != 0;
    if (fCollecting) {
        IControlView* view = fTarget ? fTarget->View() : nullptr;
        // These are the bounds at the first invalidation the database accepts, because later calls
        // return early.
        fStartBounds = view ? view->GetContentBounds_() : ZQRect{};
    }
}

IInvalCookie* QLScreenInvalHandler::EndCollectingInvals() {
    if (!fCollecting) {
        QV_ASSERT_FAIL("Unbalanced inval handler Start/End recording");
        fStartBounds = ZQRect{};
        return nullptr;
    }
    IInvalCookie* cookie = nullptr;
    IControlView* view = fTarget ? fTarget->View() : nullptr;
    ILayoutController* controller = fTarget ? fTarget->Controller() : nullptr;
    // A view that has gone meanwhile has nothing to redraw on undo.
    if (view && controller) {
        ZQRect boundsAfter = view->GetContentBounds_();
        // Taking a region hands over its ownership and leaves the controller's pending one nil, so
        // the next command starts from nothing.
        RECT contentBox = BoxAndDelete(controller->TakePendingContentRegion());
        RECT overlayBox = BoxAndDelete(controller->TakePendingOverlayRegion());
        cookie = new (std::nothrow) QLScreenInvalCookie(contentBox, overlayBox, fStartBounds, boundsAfter, fTarget);
    }
    // Reset even when no cookie was made; otherwise StartCollecting would return early for later
    // commands.
    fCollecting = false;
    fStartBounds = ZQRect{};
    return cookie;
}

void QLScreenInvalHandler::AfterChange() {
    ILayoutController* controller = fTarget ? fTarget->Controller() : nullptr;
    if (!controller) return;
    controller->InvalidateContentNow(nullptr, true);
    controller->InvalidateOverlayNow(nullptr, true);
}

// QLScreenInvalCookie

QLScreenInvalCookie::QLScreenInvalCookie(const RECT& contentBox, const RECT& overlayBox, const ZQRect& boundsBefore,
                                         const ZQRect& boundsAfter, QLScreenInvalTarget* target)
    : fContentBox(contentBox),
      fOverlayBox(overlayBox),
      fBoundsBefore(boundsBefore),
      fBoundsAfter(boundsAfter),
      fTarget(target) {
    if (fTarget) fTarget->AddRef();
}

QLScreenInvalCookie::~QLScreenInvalCookie() {
    if (fTarget) fTarget->Release();
}

void QLScreenInvalCookie::Merge(IInvalCookie* later) {
    auto* next = dynamic_cast<QLScreenInvalCookie*>(later);
    if (!next) return;
    // UnionRect ignores an empty box. Boxes (0,0,10,10) and (20,0,30,10) become (0,0,30,10), so
    // the gap between them is redrawn too.
    UnionRect(&fContentBox, &fContentBox, &next->fContentBox);
    UnionRect(&fOverlayBox, &fOverlayBox, &next->fOverlayBox);
    // fBoundsBefore stays that of the earlier command, because undo takes back the whole merged
    // step.
    fBoundsAfter = next->fBoundsAfter;
}

void QLScreenInvalCookie::Reinvalidate(const ZQRect& recorded) {
    IControlView* view = fTarget ? fTarget->View() : nullptr;
    ILayoutController* controller = fTarget ? fTarget->Controller() : nullptr;
    if (!view || !controller) return;
    if (!SameBounds(view->GetContentBounds_(), recorded)) {
        controller->InvalidateContentNow(nullptr, true);
        controller->InvalidateOverlayNow(nullptr, true);
        return;
    }
    HRGN content = CreateRectRgnIndirect(&fContentBox);
    HRGN overlay = CreateRectRgnIndirect(&fOverlayBox);
    // A nil region would mean the whole view, so a failed creation is skipped. An empty box gives
    // an empty region, not nil, and invalidates nothing.
    if (content) controller->InvalidateContentNow(content, true);
    if (overlay) controller->InvalidateOverlayNow(overlay, true);
    // The controller only combines or copies the regions, so they are still owned here.
    QLDeleteRegion(content);
    QLDeleteRegion(overlay);
}
