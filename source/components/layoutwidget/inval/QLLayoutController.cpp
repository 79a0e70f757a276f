#include "inval/QLLayoutController.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "utils/LayoutRectConversions.h"
#include "images/IImageProcessingQueue.h"
#include "public/interfaces/ILayoutControlData.h"
#include "public/libs/publiclib/plugins/ImplementationRegistration.h"
#include "public/ids/LayoutUIImplementationIDs.h"
#include "public/ids/LayoutUIInterfaceIDs.h"
#include "public/ids/LayoutUIInvalHandlerIDs.h"
#include "inval/QLScreenInvalHandler.h"
#include "public/includes/ZQRealHelpers.h"
#include "cmd/inval_handler.h"
#include "doc/database.h"
#include "doc/document.h"
#include "om/session.h"
#include "session/application.h"
#include "runtime/assert.h"
#include "toolkit/ql_utils.h"
#include "widgets/control_view.h"
#include "widgets/smart_guides_view_data.h"

QV_REGISTER_IMPLEMENTATION(QLLayoutController, kQLLayoutControllerImpl)

namespace {

// GDI coordinates of invalidated rectangles stay within this distance of the
// window origin.
constexpr int32 kCoordinateLimit = 16000;

// ZQRealToInt32 with its range reports, saturating: a value above the int32
// range answers INT32_MAX instead of the INT32_MIN of a failed conversion,
// which would turn a rectangle far to the right into one reaching left.
int32 EdgeToInt32(ZQReal v) {
    int32 i = ZQRealToInt32(v);
    if (v > 2147483647.0) return INT32_MAX;
    return i;
}

// The window rectangle of `rect`: left and top truncated, right and bottom
// rounded, then clamped one-sidedly to the coordinate limit. A rectangle
// wholly beyond the limit would come out inverted, and a region made of it
// would cover the pixels between the limit and the rectangle's far edge;
// it gives the empty rectangle instead (no view shows anything there), and
// so do NaN edges.
RECT ToWindowRect(const ZQRect& rect) {
    int32 left = std::max(EdgeToInt32(rect.left), -kCoordinateLimit);
    int32 top = std::max(EdgeToInt32(rect.top), -kCoordinateLimit);
    int32 right = std::min(EdgeToInt32(ZQRealSum(rect.right, 0.5)), kCoordinateLimit);
    int32 bottom = std::min(EdgeToInt32(ZQRealSum(rect.bottom, 0.5)), kCoordinateLimit);
    RECT out{};
    bool nan = std::isnan(rect.left) || std::isnan(rect.top) || std::isnan(rect.right) || std::isnan(rect.bottom);
    if (!nan && left <= right && top <= bottom) SetRect(&out, left, top, right, bottom);
    return out;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

HRGN NewEmptyRegion() { return CreateRectRgn(0, 0, 0, 0); }

// The first window coordinate from `edge` on in `direction` (+1 or -1) that
// lies on a whole device pixel at the screen factor `factor`; `edge` itself
// when none is near.
LONG OnDevicePixel(LONG edge, int direction, float factor) {
    for (LONG step = 0; step < 8; ++step) {
        const double device = static_cast<double>(edge + direction * step) * factor;
        if (std::fabs(device - std::round(device)) < 1e-6) return edge + direction * step;
    }
    return edge;
}

// `region` with each of its rectangles grown outward to whole device pixels
// at the screen factor `factor` (a new region; nil when it is whole already).
// The view draws whole device pixels: an edge inside one would have that
// pixel drawn over what it showed before, blended with it, and leave a line.
HRGN OnDevicePixels(HRGN region, float factor) {
    std::vector<RECT> rectangles;
    if (!GetRegionRectData(region, rectangles)) return nullptr;
    bool whole = true;
    for (RECT& r : rectangles) {
        const RECT grown{OnDevicePixel(r.left, -1, factor), OnDevicePixel(r.top, -1, factor),
                         OnDevicePixel(r.right, 1, factor), OnDevicePixel(r.bottom, 1, factor)};
        whole = whole && grown == r;
        r = grown;
    }
    if (whole) return nullptr;
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rectangles) {
        HRGN part = CreateRectRgnIndirect(&r);
        if (!part) continue;
        if (result) CombineRgn(result, result, part, RGN_OR);
        DeleteObject(part);
    }
    return result;
}

// A pending region of more rectangles than this is kept as its bounding box.
constexpr size_t kPendingRectangles = 64;

HRGN CopyOf(HRGN region) {
    HRGN copy = NewEmptyRegion();
    if (region && copy) CombineRgn(copy, region, nullptr, RGN_COPY);
    return copy;
}

} // namespace

void QLDeleteRegion(HRGN region) {
    if (region && !DeleteObject(region))
        QV_ASSERT_FAIL("The GDI object was not deleted. Error code: %d", static_cast<int>(GetLastError()));
}

QLLayoutController::QLLayoutController(IZQUnknown* boss) : CZQUnknown(boss) {
    // Both belong to the same boss, which outlives this object: no references kept.
    if (InterfacePtr<IControlView> view(boss, IID_ICONTROLVIEW); view) fControlView = view.get();
    if (InterfacePtr<ISmartGuidesViewData> guides(boss, IID_ISMARTGUIDESVIEWDATA); guides)
        fSmartGuides = guides.get();
    fTarget = new (std::nothrow) QLScreenInvalTarget(fControlView, this);
}

QLLayoutController::~QLLayoutController() {
    // A view that goes away while its document stays open must not leave its
    // handler in the database: the handler would reach this object at the
    // end of the next command.
    DetachScreenInvalHandler(false);
    if (fTarget) {
        // Cookies still kept in undo histories do nothing from now on.
        fTarget->Sever();
        fTarget->Release();
    }
    QLDeleteRegion(fContentRegion);
    QLDeleteRegion(fOverlayRegion);
    QLDeleteRegion(fPendingContentRegion);
    QLDeleteRegion(fPendingOverlayRegion);
}

void QLLayoutController::SetSecondFlag(bool16 value) {
    // Switching the flag back on must also drop the content token of the
    // session's offscreen cache (the shared offscreen no longer holds this
    // view's drawing); the session carries no such cache yet.
    fSecondFlag = value;
}

void QLLayoutController::InvalidateContentRegion(HRGN region, bool redraw) {
    Record({Layer::kContent, true, true, true}, region, redraw);
}

void QLLayoutController::InvalidateOverlayRegion(HRGN region, bool redraw) {
    Record({Layer::kOverlay, true, false, true}, region, redraw);
}

void QLLayoutController::InvalidateContentNow(HRGN region, bool redraw) {
    Record({Layer::kContent, false, false, false}, region, redraw);
}

void QLLayoutController::InvalidateOverlayNow(HRGN region, bool redraw) {
    Record({Layer::kOverlay, false, false, false}, region, redraw);
}

void QLLayoutController::InvalidateContentRect(const ZQRect* rect, bool redraw) {
    InvalidateRect(rect, redraw, &QLLayoutController::InvalidateContentRegion);
}

void QLLayoutController::InvalidateOverlayRect(const ZQRect* rect, bool redraw) {
    InvalidateRect(rect, redraw, &QLLayoutController::InvalidateOverlayRegion);
}

void QLLayoutController::InvalidateRect(const ZQRect* rect, bool redraw,
                                        void (QLLayoutController::*operation)(HRGN, bool)) {
    if (!rect) {
        (this->*operation)(nullptr, redraw);
        return;
    }
    if (rect->IsEmpty()) return;
    RECT windowRect = ToWindowRect(*rect);
    HRGN region = CreateRectRgnIndirect(&windowRect);
    if (!region) return;
    (this->*operation)(region, redraw);
    QLDeleteRegion(region);
}

void QLLayoutController::Record(const Recording& how, HRGN region, bool redraw) {
    if (how.pending && ScreenUpdatesHeld()) return;

    if (how.smartGuides && fSmartGuides) {
        bool wholeView = region == nullptr;
        if (!wholeView && fControlView) {
            RECT box;
            GetRgnBox(region, &box);
            wholeView = Contains(box, fControlView->GetBBox());
        }
        if (wholeView) fSmartGuides->ViewContentChanged();
    }

    if (how.collect && fHandler && !fHandler->IsCollecting()) fHandler->StartCollecting();

    if (!region) {
        RecordWholeView(how, redraw);
        return;
    }
    if (!fControlView) return;

    // What the view draws of its content is whole device pixels.
    HRGN grown = how.layer == Layer::kContent
                     ? OnDevicePixels(region, QV::os_utils::GetViewScaleFactorReal(fControlView))
                     : nullptr;
    if (grown) region = grown;
    RecordWithin(how, region, redraw);
    QLDeleteRegion(grown);
}

void QLLayoutController::RecordWithin(const Recording& how, HRGN region, bool redraw) {
    RECT view = fControlView->GetBBox();
    RECT box;
    if (GetRgnBox(region, &box) == ERROR) return;
    RECT inside;
    if (!IntersectRect(&inside, &box, &view)) return;
    if (inside == box) {
        Accumulate(how, region);
        Redraw(region, redraw);
        return;
    }
    HRGN clipped = CreateRectRgnIndirect(&inside);
    if (!clipped) return;
    CombineRgn(clipped, clipped, region, RGN_AND);
    Accumulate(how, clipped);
    Redraw(clipped, redraw);
    QLDeleteRegion(clipped);
}

void QLLayoutController::RecordWholeView(const Recording& how, bool redraw) {
    // A whole-view change also makes this view's queued image-processing
    // requests pointless: the view draws every item again anyway.
    RemoveImageRequestsOfView(this);
    RECT view = ClampedViewRect();
    if (IsRectEmpty(&view)) return;
    HRGN whole = CreateRectRgnIndirect(&view);
    if (!whole) return;
    Accumulate(how, whole);
    Redraw(whole, redraw);
    QLDeleteRegion(whole);
}

void QLLayoutController::Accumulate(const Recording& how, HRGN region) {
    auto into = [region](HRGN& target) {
        if (target) {
            CombineRgn(target, target, region, RGN_OR);
        } else {
            target = CopyOf(region);
        }
    };
    // The pending copies last until the next recorded command, however many
    // invalidations come before it (a hover erases its feedback at every
    // move): one grown to many rectangles is kept as its bounding box, which
    // is all the handler reads of it, so that adding to it stays cheap.
    auto intoPending = [&](HRGN& target) {
        into(target);
        if (GetRegionData(target, 0, nullptr) <= sizeof(RGNDATAHEADER) + kPendingRectangles * sizeof(RECT)) return;
        RECT box{};
        GetRgnBox(target, &box);
        if (HRGN simple = CreateRectRgnIndirect(&box)) {
            CombineRgn(target, simple, nullptr, RGN_COPY);
            QLDeleteRegion(simple);
        }
    };
    if (how.layer == Layer::kContent) {
        into(fContentRegion);
        if (how.pending) intoPending(fPendingContentRegion);
    } else {
        into(fOverlayRegion);
        if (how.pending) intoPending(fPendingOverlayRegion);
    }
}

void QLLayoutController::Redraw(HRGN region, bool redraw) {
    if (redraw && fUpdateEnabled && fControlView && fControlView->IsVisible(0)) fControlView->ForceRedraw(region, 0);
}

RECT QLLayoutController::ClampedViewRect() const {
    return fControlView ? ToWindowRect(ToZQRect(fControlView->GetBBox())) : RECT{};
}

HRGN QLLayoutController::CopyContentRegion() const { return CopyOf(fContentRegion); }

void QLLayoutController::ClearContentRegion() {
    QLDeleteRegion(fContentRegion);
    fContentRegion = nullptr;
}

HRGN QLLayoutController::CopyOverlayRegion() const { return CopyOf(fOverlayRegion); }

void QLLayoutController::ClearOverlayRegion() {
    QLDeleteRegion(fOverlayRegion);
    fOverlayRegion = nullptr;
}

ZQRect QLLayoutController::GetInvalidBounds() const {
    RECT bounds{};
    for (HRGN region : {fContentRegion, fOverlayRegion}) {
        if (!region) continue;
        RECT box;
        GetRgnBox(region, &box);
        UnionRect(&bounds, &bounds, &box);
    }
    return ToZQRect(bounds);
}

HRGN QLLayoutController::CopyInvalidRegion() const {
    if (fContentRegion && fOverlayRegion) {
        HRGN both = NewEmptyRegion();
        if (both) CombineRgn(both, fContentRegion, fOverlayRegion, RGN_OR);
        return both;
    }
    return CopyOf(fContentRegion ? fContentRegion : fOverlayRegion);
}

void QLLayoutController::SetUpdateEnabled(bool16 enable, bool16 unused) {
    bool flush = fUpdateEnabled == 0 && enable == 1;
    fUpdateEnabled = enable;
    if (!flush) return;
    if (GetInvalidBounds().IsEmpty() || !fControlView || !fControlView->IsVisible(0)) return;
    // The paint clears the regions; they stay as they are here.
    if (fContentRegion) fControlView->ForceRedraw(fContentRegion, 0);
    if (fOverlayRegion) fControlView->ForceRedraw(fOverlayRegion, 0);
}

HRGN QLLayoutController::TakePendingContentRegion() {
    HRGN taken = fPendingContentRegion ? fPendingContentRegion : NewEmptyRegion();
    fPendingContentRegion = nullptr;
    return taken;
}

HRGN QLLayoutController::TakePendingOverlayRegion() {
    HRGN taken = fPendingOverlayRegion ? fPendingOverlayRegion : NewEmptyRegion();
    fPendingOverlayRegion = nullptr;
    return taken;
}

void QLLayoutController::AttachToDocument() {
    DetachScreenInvalHandler(true);

    InterfacePtr<ILayoutControlData> controlData(fBoss, IID_ILAYOUTCONTROLDATA);
    IDocument* document = controlData ? controlData->GetDocument() : nullptr;
    if (!document || !fTarget) return;
    // Without undo nothing would ever be re-invalidated.
    IDataBase* database = ::GetDataBase(document);
    if (!database || !database->KeepsUndo()) return;
    auto* handler = new (std::nothrow) QLScreenInvalHandler(fTarget, database);
    if (!handler) return;
    DBUtils::AttachInvalHandler(database, handler, kScreenInvalHandlerID);
    fHandler = handler;
    fDatabase = database;
}

void QLLayoutController::DetachScreenInvalHandler(bool renewTarget) {
    QLScreenInvalHandler* handler = fHandler;
    if (!handler) return;
    if (fDatabase) DBUtils::DetachInvalHandler(fDatabase, handler);
    fHandler = nullptr;
    fDatabase = nullptr;
    // Detaching hands the handler back: it is ours to destroy.
    delete handler;
    // The cookies of the old document's steps no longer reach this view,
    // which no longer shows that document.
    if (!renewTarget) return;
    if (fTarget) {
        fTarget->Sever();
        fTarget->Release();
    }
    fTarget = new (std::nothrow) QLScreenInvalTarget(fControlView, this);
}

void QLLayoutController::ScreenInvalHandlerDestroyed(QLScreenInvalHandler* handler) {
    if (handler != fHandler) return;
    fHandler = nullptr;
    fDatabase = nullptr;
}
