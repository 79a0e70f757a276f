// The sprite base: a tracker's feedback in its window's overlay layer.
#include "widgets/sprite.h"

#include <cmath>

#include "doc/database.h"
#include "doc/page_item.h"
#include "gfx/graphics_context.h"
#include "gfx/graphics_port.h"
#include "gfx/view_port.h"
#include "toolkit/inkloom.h"
#include "toolkit/ui_window.h"
#include "widgets/control_view.h"

namespace {

using qelui::ui::UI_Window;

// How far a hairline and its antialiasing reach beyond the outline's box.
constexpr ZQReal kLineReach = 2.0;

// Maps the four corners of the item's box one by one, so a rotated item gives a rotated outline
// and not the upright box around it. The corners run around the box from the left top. An item
// without geometry or transform gives no points, and Outlines leaves it out.
std::vector<ZQPoint> ItemOutline(const UIDRef& item) {
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    if (!geometry || !transform) return {};
    const ZQRect box = geometry->GetPathBoundingBox();
    const ZQMatrix m = InnerToPasteboardMatrix(transform.get());
    return {m.Transform(box.LeftTop()), m.Transform(ZQPoint{box.right, box.top}), m.Transform(box.RightBottom()),
            m.Transform(ZQPoint{box.left, box.bottom})};
}

// Rounds outward so that no partly covered pixel is lost: 10.2 to 20.1 becomes 10 to 21.
RECT ToRect(const ZQRect& r) {
    return RECT{static_cast<int32>(std::floor(r.left)), static_cast<int32>(std::floor(r.top)),
                static_cast<int32>(std::ceil(r.right)), static_cast<int32>(std::ceil(r.bottom))};
}

} // namespace

CSprite::CSprite(IZQUnknown* boss) : CZQUnknown(boss) {}

CSprite::~CSprite() { DropView(); }

// The overlay goes first, because its window can only be found through fView. Calling this again
// does nothing, since both fields are cleared.
void CSprite::DropView() {
    if (fOverlay) {
        if (UI_Window* window = fView ? UI_Window::FindForView(fView) : nullptr) window->RemoveOverlay(fOverlay);
        fOverlay = 0;
    }
    if (fView) fView->Release();
    fView = nullptr;
}

// May be called on a sprite already in use: the old overlay and view are dropped before the new
// ones are taken. The item list is copied, so the caller's list need not outlive the call.
void CSprite::CreateSprite(IGraphicsContext* context, const UIDList* items, const ZQPoint& offset, bool16) {
    DropView();
    fView = context ? context->GetView() : nullptr;
    // The sprite holds its own reference on the view; DropView gives it back.
    if (fView) fView->AddRef();
    fItems = items ? *items : UIDList();
    fHasItems = items != nullptr;
    fOffset = offset;
    fHasMatrix = false;
    fValid = true;
    fBoundsValid = false;
}

void CSprite::DestroySprite(IGraphicsContext* context) {
    // Hide must come before DropView, since Erase needs both the view and the overlay.
    Hide(context, 0, nullptr);
    DropView();
    fItems = UIDList();
    fHasItems = false;
    fValid = false;
}

// A path on the sprite's own boss wins over the items, provided its first path has points. Such a
// path is taken as it stands, without fOffset or fMatrix, and only by its anchors, so curves show
// as straight lines.
std::vector<std::vector<ZQPoint>> CSprite::Outlines() const {
    std::vector<std::vector<ZQPoint>> outlines;
    InterfacePtr<IPathGeometry> path(const_cast<CSprite*>(this), IID_IPATHGEOMETRY);
    if (path && path->GetNumPaths() > 0 && path->GetNumPoints(0) > 0) {
        for (int32 p = 0; p < path->GetNumPaths(); ++p) {
            std::vector<ZQPoint> points;
            for (int32 i = 0; i < path->GetNumPoints(p); ++i) points.push_back(path->GetPathPoint(p, i).anchor);
            outlines.push_back(std::move(points));
        }
        return outlines;
    }
    const ZQMatrix move = (fHasMatrix ? fMatrix : ZQMatrix{}) * ZQMatrix::Translation(fOffset.x, fOffset.y);
    for (int32 i = 0; i < fItems.Length(); ++i) {
        std::vector<ZQPoint> outline = ItemOutline(fItems.GetRef(i));
        for (ZQPoint& p : outline) p = move.Transform(p);
        if (!outline.empty()) outlines.push_back(std::move(outline));
    }
    return outlines;
}

// The result is in window coordinates and reaches kLineReach past the points: points spanning 10,
// 10 to 50, 30 give 8, 8 to 52, 32. With no view or no points it stays the default rectangle.
void CSprite::GetTrackerBounds(ZQRect& bounds, IGraphicsContext*, uint32) {
    bounds = ZQRect{};
    if (!fView) return;
    const ZQMatrix toWindow = fView->GetContentToWindowMatrix();
    bool any = false;
    for (const auto& outline : Outlines())
        for (const ZQPoint& p : outline) {
            const ZQPoint w = toWindow.Transform(p);
            // The first point seeds all four edges; otherwise the box would also take in the
            // window's origin.
            if (!any) bounds = ZQRect{w.x, w.y, w.x, w.y};
            bounds.left = std::min(bounds.left, w.x);
            bounds.top = std::min(bounds.top, w.y);
            bounds.right = std::max(bounds.right, w.x);
            bounds.bottom = std::max(bounds.bottom, w.y);
            any = true;
        }
    if (any) bounds = bounds.Inset(-kLineReach, -kLineReach);
}

void CSprite::DrawSprite(IGraphicsContext* context, uint32) {
    InterfacePtr<IGraphicsPort> port(context ? context->GetViewPort() : nullptr, IID_IGRAPHICSPORT);
    if (!port) return;
    port->Save();
    port->SetRGBColor(fColor[0], fColor[1], fColor[2]);
    port->SetLineWidth(0);
    for (const auto& outline : Outlines()) {
        port->PolygonPath(outline.data(), static_cast<int32>(outline.size()));
        port->Stroke();
    }
    port->Restore();
}

ZQRect CSprite::ClipToView(const ZQRect& bounds) {
    if (!fView) return ZQRect{};
    const RECT v = fView->GetBBox();
    const ZQRect view{static_cast<ZQReal>(v.left), static_cast<ZQReal>(v.top), static_cast<ZQReal>(v.right),
                      static_cast<ZQReal>(v.bottom)};
    ZQRect r{std::max(bounds.left, view.left), std::max(bounds.top, view.top), std::min(bounds.right, view.right),
             std::min(bounds.bottom, view.bottom)};
    // Rectangles that do not meet leave crossed edges here, which are turned into the default
    // rectangle.
    return r.IsEmpty() ? ZQRect{} : r;
}

RECT CSprite::ClipToView(const RECT& bounds) {
    if (!fView) return RECT{};
    const RECT v = fView->GetBBox();
    RECT r{};
    IntersectRect(&r, &bounds, &v);
    return r;
}

// Places the feedback, measures it again only if needed, and hands the window a callback that
// draws it. It does nothing before CreateSprite or when the view has no window.
void CSprite::Show(IGraphicsContext* context, const ZQPoint& offset, uint32 flags, const ZQMatrix* matrix) {
    if (!fValid || !fView) return;
    UI_Window* window = UI_Window::FindForView(fView);
    if (!window) return;
    // The comparison must come before the fields are overwritten. An unchanged offset and matrix
    // keep the cached bounds.
    if (offset != fOffset || (matrix != nullptr) != fHasMatrix || (matrix && *matrix != fMatrix)) fBoundsValid = false;
    fOffset = offset;
    fHasMatrix = matrix != nullptr;
    if (matrix) fMatrix = *matrix;
    if (!fBoundsValid) {
        GetTrackerBounds(fBounds, context, flags);
        fBoundsValid = true;
    }
    const RECT bounds = ClipToView(ToRect(fBounds));
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
        // Scrolled or dragged out of sight: the picture is erased, but the overlay is kept for the
        // next Show.
        if (fOverlay) window->EraseOverlay(fOverlay);
        return;
    }
    if (!fOverlay) fOverlay = window->AddOverlay();
    IControlView* view = fView;
    // The callback holds this sprite and the view as plain pointers, which is why DropView removes
    // the overlay before it releases the view.
    window->ShowOverlay(fOverlay, bounds, [this, view, flags](inkloom::Inkloom* drawer) {
        InterfacePtr<IViewPort> port(qvh::gfx::CreateRasterPort(drawer));
        if (!port) return;
        ZEBGraphicsContextWith<QLZEBAcquireCoordSys, QLZEBAcquireClip> onWindow(port.get(), view, nullptr);
        DrawSprite(&onWindow, flags);
        DrawTrackerExtra(&onWindow, flags);
    });
}

// Only the picture goes; fOverlay stays, so a later Show uses the same overlay.
void CSprite::Erase(IGraphicsContext*, const ZQPoint&, uint32, const ZQMatrix*) {
    UI_Window* window = fView && fOverlay ? UI_Window::FindForView(fView) : nullptr;
    if (window) window->EraseOverlay(fOverlay);
}

void CSprite::Hide(IGraphicsContext* context, bool16, const ZQMatrix*) { Erase(context, fOffset, 0, nullptr); }

void CSprite::Scroll(IGraphicsContext* context, const ZQPoint&, uint32 flags, const ZQMatrix* matrix) {
    // The overlay stayed put on the window while the content moved under it:
    // shown again at the content's new place.
    fBoundsValid = false;
    // A hidden sprite stays hidden and measures itself at its next Show. Without a matrix from the
    // caller the last one is kept.
    if (IsShown()) Show(context, fOffset, flags, matrix ? matrix : (fHasMatrix ? &fMatrix : nullptr));
}

bool16 CSprite::IsShown() const {
    UI_Window* window = fView && fOverlay ? UI_Window::FindForView(fView) : nullptr;
    return window && window->IsOverlayShown(fOverlay) ? 1 : 0;
}

RECT CSprite::GetShownBounds() const {
    UI_Window* window = fView && fOverlay ? UI_Window::FindForView(fView) : nullptr;
    return window ? window->GetOverlayBounds(fOverlay) : RECT{};
}
